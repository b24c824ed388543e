/*
 * Turns the finger into tank movement, volleys and the swipe that uses the active skill. Update
 * first filters out input that belongs to the interface or comes in the wrong game state, then
 * runs either the full control or the swipe-only one of the guide. Dragging moves `caterpillar`
 * and, after a short delay, calls Fire each frame, which paces itself; lifting the finger resets
 * the drag and tests for a swipe. The isOver flag keeps a pending return to the idle look from
 * covering the win or lose look.
 */
#include "battle/tank/Player101.h"

#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/BulletType.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/AudioMgr.h"

VT_REGISTER_COMPONENT(Player101)

using engine::GameObject;
using engine::Input;
using engine::Vector3;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

// A missing child is logged and yields null instead of stopping the tank, which is why later code
// tests these references before use.
GameObject* Child(GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    if (!t) {
        engine::Debug::LogError(std::string("Player101: the tank template has no child \"") + path + "\"");
        return nullptr;
    }
    return t->gameObject();
}

// A swipe counts when the finger has risen more than this since a recorded frame.
constexpr float kSwipeRise = 3.0f;
constexpr float kRowGap = 0.25f;
constexpr float kMuzzleY = 1.5f;

}  // namespace

// ----- volley layout ----------------------------------------------------------------------

float Player101::FanAngle(int n, int i) {
    // For five bullets the angles run from 20 to -20 with the middle one straight; for four, both
    // middle ones are straight. Zero matters beyond the look: such a bullet slides onto its row,
    // while an angled one ignores DesX.
    static constexpr float five[] = {20.0f, 10.0f, 0.0f, -10.0f, -20.0f};
    static constexpr float four[] = {10.0f, 0.0f, 0.0f, -10.0f};
    static constexpr float three[] = {10.0f, 0.0f, -10.0f};
    if (i < 0 || i >= n) return 0.0f;
    switch (n) {
        case 5: return five[i];
        case 4: return four[i];
        case 3: return three[i];
        default: return 0.0f;
    }
}

// Centres the row on x: three bullets at x = 1 get 0.75, 1 and 1.25, and two get 0.875 and 1.125.
float Player101::RowX(float x, int n, int i) { return x + (float(i) - float(n - 1) / 2.0f) * kRowGap; }

// ----- life -------------------------------------------------------------------------------

void Player101::Awake() {
    GameObject* root = gameObject();
    caterpillar = Child(root, "caterpillar");
    npc = Child(root, "player");
    gun = Child(root, "caterpillar/gun");
    lun1 = Child(root, "caterpillar/lun/Dummy03");
    lun2 = Child(root, "caterpillar/lun/Dummy04");
    if (gun)
        if (engine::Transform* fx = gun->transform()->Find("fireEffect"))
            effectfire = fx->gameObject()->GetComponent<engine::ParticleSystem>();
    if (!effectfire) engine::Debug::LogError("Player101: the tank template has no gun/fireEffect particles");
    if (GameObject* skin = Child(root, "player/NPC"))
        if (auto* r = skin->GetComponent<engine::Renderer>()) body = r->material();
    if (npc) npcAnimator_ = npc->GetComponent<engine::Animator>();
    if (gun) gunAnimator_ = gun->GetComponent<engine::Animator>();

    // The director has put the camera's edges into the bounds by now.
    leftPos = BattleModel::SCREEN_LEFT + halfWidth;
    rightPos = BattleModel::SCREEN_RIGHT - halfWidth;
    camera_ = BattleModel::Instance()->MainCamera.get();
    // Dragging moves this child and not the root, so others must read the tank's position from it.
    player = caterpillar;
}

void Player101::OnInit() {
    // Registered under `this`, the key by which OnDestroy drops the listener; the lambda would
    // otherwise outlive the tank it captures.
    EventMgr::AddEventListener(EventName::PLAYER_MOVE_TO_CENTER, this,
                               [this](const EventArg&) { StartCoroutine(OnPlayerMoveToCenter()); });
    if (SkillMgr* skills = SkillMgr::Instance()) {
        skills->AddSkill("LightSkill", caterpillar.get());
        skills->AddActiveSkill(Id, caterpillar.get());
    }
    // Tells OnDestroy that skills were added; a tank destroyed before OnInit has none to take out.
    initialised_ = true;
}

void Player101::OnDestroy() {
    EventMgr::RemoveDialogAllEvent(this);
    // A replaced tank had its skills removed by the manager already; only a tank destroyed
    // while current still has its own to take out.
    BasePlayer* current = PlayerMgr::Player();
    if (initialised_ && (!current || current == this))
        if (SkillMgr* skills = SkillMgr::Instance()) skills->RemoveSkill(caterpillar.get());
}

// ----- finger control ---------------------------------------------------------------------

void Player101::Update() {
    BattleModel* model = BattleModel::Instance();
    // Slow motion unless a held finger clears it below.
    model->MouseUping = true;

    const bool held = Input::GetMouseButton(0);
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!held && !up) {
        pressOverWidget_ = false;
        return;
    }
    // Must come before both controls, since it also cleans up the drag state when it swallows the
    // input.
    if (InputIgnored(held, down, up)) return;

    BallMgr* balls = BallMgr::instance.get();
    // At this guide step the finger neither moves the tank nor fires; only the swipe is read.
    if (balls && balls->guideSteps == 3) {
        SwipeOnlyControl(held, up);
        return;
    }
    FingerControl(held, down, up);
}

bool Player101::InputIgnored(bool held, bool down, bool up) {
    // A press that begins on the interface belongs to it until the finger lifts, on every
    // platform; a finger that passes over the interface is not ours while it is there.
    const bool overWidget = Input::IsPointerOverWidget(-1);
    // Fixed at the moment of the press, so sliding off a widget later does not hand the press over
    // to the tank.
    if (down) pressOverWidget_ = overWidget;
    const GAME_STATE state = BattleModel::Instance()->gameState;
    const bool stateAccepts = state == GAME_STATE::PLAYING || state == GAME_STATE::WIN;
    if (!overWidget && !pressOverWidget_ && stateAccepts) return false;

    if (up) {
        // The finger left while we were not listening: the next press starts afresh, with
        // no jump of the body and no volley before its delay.
        ForgetDrag();
        pressOverWidget_ = false;
    } else if (held) {
        // The press goes on, but sideways movement made meanwhile is not ours: pick the
        // finger up again where it is when input is accepted again.
        hasPosX = false;
        posX = 0.0f;
    }
    return true;
}

void Player101::ForgetDrag() {
    downMouseTime = 0.0f;
    posX = 0.0f;
    hasPosX = false;
    // Drops the recorded heights as well, or a later release could read a swipe out of a press
    // that was ignored.
    mousePosQueue.Clear();
}

bool Player101::FingerToWorld() {
    engine::Camera* cam = camera_.get();
    if (!cam) {
        cam = engine::Camera::main();
        camera_ = cam;
    }
    if (!cam) return false;
    playerScreenPos = cam->WorldToScreenPoint(transform()->position());
    Vector3 mouse = Input::mousePosition();
    // Takes the depth from the tank's own screen point, so the finger is projected onto the plane
    // the tank stands in.
    mouseScreenPos = Vector3(mouse.x, mouse.y, playerScreenPos.z);
    mouseWorldPos = cam->ScreenToWorldPoint(mouseScreenPos);
    return true;
}

void Player101::FingerControl(bool held, bool down, bool up) {
    BattleModel* model = BattleModel::Instance();
    if (down) model->MouseUping = false;
    if (held) {
        // The first held frame only records where the finger is. Movement is the difference
        // between frames, so the tank does not jump to the point touched.
        if (!hasPosX) {
            FingerToWorld();
        } else {
            model->MouseUping = false;
            FingerToWorld();
            // Holding must last downMouseSpeed seconds before the first shot, so a brief tap or
            // swipe does not fire. The time is not reset between volleys, only on release.
            if (downMouseTime >= downMouseSpeed) {
                PlayAnimation(stateAni::attack);
                Fire();
            } else {
                downMouseTime += engine::Time::deltaTime();
            }
            const float dx = mouseWorldPos.x - posX;
            if (dx != 0.0f && caterpillar) {
                engine::Transform* body = caterpillar->transform();
                Vector3 p = body->position();
                // Only the body is clamped; posX below keeps following the finger. When the finger
                // turns back after overrunning the edge, the body leaves the edge at once.
                p.x = std::clamp(p.x + dx, leftPos, rightPos);
                body->set_position(p);
                if (lun1) lun1->transform()->Rotate(Vector3(0.0f, 0.0f, dx * 100.0f));
                if (lun2) lun2->transform()->Rotate(Vector3(0.0f, 0.0f, dx * 100.0f));
                mousePosQueue.Enqueue(mouseWorldPos.y);
            }
        }
        posX = mouseWorldPos.x;
        hasPosX = true;
    }
    if (up) {
        // Idle goes first and the swipe test last: a successful swipe starts the skill animation,
        // which this would otherwise replace.
        PlayAnimation(stateAni::idle);
        downMouseTime = 0.0f;
        posX = 0.0f;
        hasPosX = false;
        SwipeTest();
    }
}

void Player101::SwipeOnlyControl(bool held, bool up) {
    if (held && FingerToWorld()) mousePosQueue.Enqueue(mouseWorldPos.y);
    if (up) SwipeTest();
}

void Player101::SwipeTest() {
    // A height of 1 recorded earlier and a last height of 4.5 differ by 3.5, more than kSwipeRise,
    // so it counts. The queue ends empty either way, and no heights carry over to the next press.
    if (!mousePosQueue.TakeSwipe(mouseWorldPos.y, kSwipeRise)) return;
    SkillMgr* skills = SkillMgr::Instance();
    // The skill is asked for only after a real swipe, and if it is refused the tank keeps its idle
    // look.
    if (!skills || !skills->UseActiveSkill()) return;
    PlayAnimation(stateAni::skill);
    StartCoroutine(ShowBackHead());
    SetTexture(kSkillTexture);
}

// ----- volleys ----------------------------------------------------------------------------

void Player101::Fire() {
    count = PlayerMgr::GetFireNum();
    const float interval = PlayerMgr::GetFireTime();
    const int power = PlayerMgr::GetFirePower();
    const std::span<const int> pattern = BulletMgr::Pattern(count);
    // Time adds up only while Fire is being called. With an interval of 0.1 and frames of 0.016 s,
    // the seventh call reaches 0.112 and shoots; the surplus is dropped by the reset to zero.
    timeTemp += engine::Time::deltaTime();
    if (!(interval < timeTemp)) return;
    timeTemp = 0.0f;
    if (pattern.empty() || !caterpillar) return;  // no volley table or no pattern: nothing to fire

    const float x = caterpillar->transform()->position().x;
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const int multiple = pattern[size_t(i)];
        BulletBase* bullet = BulletMgr::CreateBullet(BulletType::NormalBullet, float(multiple), FanAngle(n, i));
        if (!bullet) continue;
        // The whole volley leaves from one point at the tank's middle and spreads in flight, by
        // sliding or by angle.
        bullet->transform()->set_position(Vector3(x, kMuzzleY, 0.0f));
        bullet->SetDesX(RowX(x, n, i));
        // With a power of 10, the pattern {1, 3, 1} deals 10, 30 and 10.
        bullet->FirePower = power * multiple;
        if (effectfire) effectfire->Play();
    }
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("shootAudio");
    EventMgr::DispachEvent(EventName::FIRE);
}

// ----- looks ------------------------------------------------------------------------------

void Player101::PlayAnimation(stateAni state) {
    int driver = int(state);
    // The gun knows just two states, firing or not, while the figure receives the state's own
    // number.
    int gunStatus = state == stateAni::attack ? 1 : 0;
    if (state == stateAni::lose || state == stateAni::win) isOver = true;
    if (npcAnimator_) npcAnimator_->SetInteger("status", driver);
    if (gunAnimator_) gunAnimator_->SetInteger("status", gunStatus);
    status = state;
}

void Player101::SetTexture(const char* path) {
    if (!body) return;
    body->SetTexture("_MainTex", engine::Resources::Load<engine::Texture2D>(path));
}

engine::Coroutine Player101::ShowBackHead() {
    co_await engine::WaitForSeconds(0.2f);
    PlayAnimation(stateAni::idle);
    co_await engine::WaitForSeconds(2.0f);
    // If the battle was won or lost during the wait, the win or lose texture must stay.
    if (!isOver) SetTexture(kIdleTexture);
}

engine::Coroutine Player101::OnPlayerMoveToCenter() {
    for (;;) {
        engine::Transform* t = transform();
        Vector3 p = t->position();
        // Stops close to the centre, or as soon as a held finger clears MouseUping, so it does not
        // pull against the player.
        if (!(std::fabs(p.x) > 0.00015f) || !BattleModel::Instance()->MouseUping) co_return;
        // The step is a share of the distance left, so the tank slows as it nears the centre. With
        // speedRaise 4, x = 2 and a frame of 0.02 s it moves by -0.08.
        speed = speedRaise * -p.x * engine::Time::deltaTime() * 0.5f;
        p.x += speed;
        t->set_position(p);
        co_await engine::NextFrame();
    }
}

// ----- battle moments ---------------------------------------------------------------------

void Player101::OnReset() {
    isOver = false;
    // A finger held across the reset is picked up afresh where it is, without a jump of the body.
    posX = 0.0f;
    hasPosX = false;
    PlayAnimation(stateAni::idle);
    SetTexture(kIdleTexture);
}

void Player101::OnWin() {
    isOver = true;
    PlayAnimation(stateAni::win);
    SetTexture(kWinTexture);
}

void Player101::OnDie() {
    // Stays set until OnReset, so a skill look still waiting to end cannot bring the idle texture
    // back.
    isOver = true;
    PlayAnimation(stateAni::lose);
    SetTexture(kLoseTexture);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("suilieAudio");
}
