/*
 * Runs one ball from spawn to death. OnInit resets a new or reused object; Update then eases the
 * slow motion, moves the ball through BallMotion and drives its skill. A bullet contact goes
 * through EnterBullet to OnDamage, which takes off blood and calls OnDie when none is left, and
 * OnDie splits, shrinks or finishes the ball by its dieType. Death can put the object back into
 * the pool, so OnReturnedToPool stops what is still running and clears state that the next spawn
 * would inherit.
 */
#include "battle/balls/BaseBall.h"

#include <algorithm>
#include <cmath>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BallType.h"
#include "battle/balls/LayerControl.h"
#include "battle/balls/LayerMgr.h"
#include "battle/balls/TagType.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/Playfield.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "debug/keyCode.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameClock.h"
#include "framework/core/TaskCheck.h"
#include "framework/core/Util.h"
#include "framework/host/AppMgr.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/EffectMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/NumShow.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Seconds for which a ball above level 1 skips its motion after landing.
constexpr float GROUND_PAUSE = 0.0625f;
const Vector3 HIDDEN_POS(50.0f, 50.0f, 50.0f);
const Vector3 SHOWN_POS(0.0f, 10.0f, 0.0f);

void SetLayerRecursive(GameObject* go, int layer) {
    go->set_layer(layer);
    for (engine::Transform* c : go->transform()->children()) SetLayerRecursive(c->gameObject(), layer);
}

BallBounds Bounds() {
    BallBounds b;
    b.left = BattleModel::SCREEN_LEFT;
    b.right = BattleModel::SCREEN_RIGHT;
    b.bottom = BattleModel::SCREEN_BOTTON;
    b.top = PLAYFIELD_TOP;
    b.gravity = BattleModel::GRAVITY;
    return b;
}

}  // namespace

// ----- properties -----------------------------------------------------------------------

void BaseBall::set_Blood(int v) {
    // Capped at the top only. OnInit, OnDamage and ShrinkBall write the field directly and call
    // ShowNumber themselves.
    blood = std::min(v, maxBlood);
    ShowNumber();
}

void BaseBall::set_Layer(int v) {
    // Anything above 30 becomes 30. The layer then goes to the whole subtree, since the sphere and
    // the number are child objects.
    layer = std::min(v, 30);
    if (LayerControl* control = LayerControl::user.get()) control->LayerCameraCheck(layer);
    if (gameObject()) SetLayerRecursive(gameObject(), layer);
}

void BaseBall::ShowNumber() {
    numberText_ = NumShow::GetNumShow(blood, 1);
    if (text_num) text_num->text = numberText_;
}

void BaseBall::SetNumberColor(const engine::Color& c) {
    if (!text_num) return;
    if (auto* r = text_num->GetComponent<engine::MeshRenderer>())
        if (engine::Material* m = r->material()) m->set_color(c);
}

engine::Color BaseBall::NumberColor() const {
    if (text_num)
        if (auto* r = text_num->GetComponent<engine::MeshRenderer>())
            if (const engine::Material* m = r->sharedMaterial()) return m->color();
    return engine::Color::White();
}

// ----- creation and spawn -----------------------------------------------------------------

void BaseBall::Awake() {
    engine::Transform* t = transform();
    if (engine::Transform* b = t->Find("ball")) ball = b->gameObject();
    if (engine::Transform* n = t->Find("text_num")) text_num = n->gameObject()->GetComponent<engine::TextMesh>();
    if (ball) {
        // The effect is made once per object and reused by all its later spawns. It is stopped and
        // cleared at once so that it does not play before the first hit.
        if (auto* fx = ResourceMgr::Load<GameObject>("Effect/prefab/BulletFatExplosionFire 1")) {
            GameObject* copy = engine::Instantiate(fx, ball->transform());
            hitedEffect = copy;
            hitedEffectPS = copy->GetComponentInChildren<engine::ParticleSystem>(true);
            if (hitedEffectPS) hitedEffectPS->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
    }
    MyAwake();
}

void BaseBall::OnInit(const BallData& data) {
    code = std::to_string(Util::Random(0, 999999999)) + std::to_string(Util::Random(0, 999999999)) + GameClock::NowText();

    speedx = data.speedx;
    speedy = data.speedy;
    movingToCenter = data.movingCenter;
    ballindex = data.ballindex;
    height = data.height;
    opposit = BounceSpeed(BattleModel::GRAVITY, data.OppositeHigh);

    BallMgr* mgr = BallMgr::Instance();
    // The id comes from type, so type must be set by now. An unknown name gives id 0, no row and
    // therefore no dragEnergy.
    id = mgr ? mgr->KindId(type) : 0;
    const BallJsonData* row = mgr ? mgr->FindRow(id) : nullptr;
    dragEnergy = row ? row->DropEnergy : 0;
    dead = false;
    canMove = true;
    blood = maxBlood;

    // Sets diameter and the walls from level, so it must come before the scale that uses diameter.
    SetSize(BattleModel::SCREEN_LEFT, BattleModel::SCREEN_RIGHT);
    transform()->set_localScale(Vector3(diameter));

    ShowNumber();

    BallSpeed = 1.0f;
    // The walls and the ground give back this magnitude in place of the current speedx, so it has
    // to be taken after speedx is set.
    absSpeedx = std::fabs(speedx);
    LowOverlapList.clear();
    HighOverlapList.clear();
    set_Layer(9);
    isActive = true;
    if (ball) ball->SetActive(true);
    if (text_num) text_num->gameObject()->SetActive(true);

    // Registered at every spawn. RemoveBall and Clear in BallMgr drop these listeners again, which
    // keeps a reused ball from reacting more than once to one event.
    EventMgr::AddEventListener(EventName::PLAYER_DEAD, this, [this](const EventArg& a) { PlayerDead(a); }, 1);
    EventMgr::AddEventListener(EventName::BALL_MOVE_STOP, this, [this](const EventArg& a) { OnBallMoveStop(a); }, 1);

    // Runs last so that a kind can change the defaults set above. The exception is opposit, which
    // CreateBall replaces afterwards when the table has a row.
    MyInit();
}

void BaseBall::SetActive(bool active) {
    if (ball) ball->SetActive(active);
    if (text_num) text_num->gameObject()->SetActive(active);
    // The object is moved away instead of being switched off. Showing it again puts it at
    // SHOWN_POS, not where it was before it was hidden.
    transform()->set_position(active ? SHOWN_POS : HIDDEN_POS);
    isActive = active;
}

// ----- per frame -------------------------------------------------------------------------

void BaseBall::Update() {
    if (dead) return;
    BattleModel* bm = BattleModel::Instance();
    // Pausing stops motion, jitter and skill charging alike, as all of them are stepped below.
    if (bm->gameState == BattleModel::GAME_STATE::PAUSE) return;
    const float dt = engine::Time::deltaTime();

    UpdateSlow(bm->MouseUping, dt);
    OnMove();

    // Squash: a hit leaves 0.2 s of shrinking jitter.
    _shake -= dt;
    // One draw serves all three axes, so the ball stays round. With 0.1 s left the factor is 0.5,
    // and a draw of 0.2 adds 0.1 to the scale.
    const float r = engine::Random::Range(-0.35f, 0.35f);
    transform()->set_localScale(Vector3(diameter) + engine::Vec3::Lerp(Vector3(0.0f), Vector3(r), _shake * 5.0f));

    CheckSkill();
    MyUpdate();
}

void BaseBall::OnMove() {
    // The side entry goes first and does not look at canMove, so a move stop holds a ball only
    // once it has finished entering.
    if (movingToCenter) MovingCenterStage();
    else if (canMove) MovingStage();
}

void BaseBall::MovingCenterStage() {
    Vector3 pos = transform()->position();
    const float turn = BallMotion::MovingCenterStage(pos, BattleModel::SCREEN_LEFT, BattleModel::SCREEN_RIGHT);
    transform()->set_position(pos);
    if (ball) ball->transform()->Rotate(Vector3(0.0f, turn, 0.0f));
}

void BaseBall::MovingStage() {
    if (isBallHittingTheGround) {
        // The pause runs on engine time and is not stretched by slow or BallSpeed. The rebound
        // speed is already set, so the ball rises with the first step after the deadline.
        if (engine::Time::timeAsDouble() < groundPauseEnd_) return;
        isBallHittingTheGround = false;
    }
    Vector3 pos = transform()->position();
    const float turn = BallMotion::MovingStage(
        pos, Bounds(),
        [&] {
            // Level 1 balls bounce without the event and without the pause.
            if (level <= 1) return;
            transform()->set_position(pos);  // listeners see where it landed
            EventMgr::DispachEvent(EventName::BALL_HIT_GROUND, gameObject());
            // A deadline rather than a routine: landings are frequent and must not allocate.
            isBallHittingTheGround = true;
            groundPauseEnd_ = engine::Time::timeAsDouble() + GROUND_PAUSE;
        },
        [](int min, int max) { return Util::Random(min, max); });
    // Written after the step, so it replaces any position that a BALL_HIT_GROUND listener gave the
    // object.
    transform()->set_position(pos);
    if (ball) ball->transform()->Rotate(Vector3(0.0f, turn, 0.0f));
}

// Alternates between charging and being armed. While charging, interval grows to cdTime, and
// HasSkill is called on each frame of the last half second: with cdTime 5 that starts above 4.5.
// Once armed, the skill waits until another ball is in range, and OffSkill sends it back to
// charging.
void BaseBall::CheckSkill() {
    if (!canSkill) return;
    if (hasSkill) {
        if (!BallMgr::Instance()) return;
        BallMgr::Instance()->GetRangeBall(gameObject(), skillRange, false, rangeScratch_);
        if (rangeScratch_.empty()) return;
        OnSkill(rangeScratch_);
        // A skillTime of 0 fires once and recharges. With 3, OnSkill runs on every frame that
        // finds a ball in range until CloseSkill ends it 3 s after the first; isSkilling keeps a
        // second CloseSkill from being started.
        if (skillTime == 0.0f) {
            OffSkill();
        } else if (!isSkilling) {
            isSkilling = true;
            StartCoroutine(CloseSkill(skillTime));
        }
    } else {
        interval += engine::Time::deltaTime();
        if (interval > cdTime - 0.5f) HasSkill();
        if (interval > cdTime) {
            hasSkill = true;
            interval = 0.0f;
        }
    }
}

void BaseBall::OffSkill() {
    isSkilling = false;
    // Charging starts over from zero, because interval was reset when the skill became armed.
    hasSkill = false;
}

engine::Coroutine BaseBall::CloseSkill(float delay) {
    co_await engine::WaitForSeconds(delay);
    OffSkill();
}

// ----- events ----------------------------------------------------------------------------

void BaseBall::PlayerDead(const EventArg&) {
    if (dead) return;
    StartCoroutine(PlayerDeadFor(0.8f));
}

engine::Coroutine BaseBall::PlayerDeadFor(float seconds) {
    isPlayerDead = true;
    co_await engine::WaitForSeconds(seconds);
    isPlayerDead = false;
}

void BaseBall::OnBallMoveStop(const EventArg&) {
    if (dead) return;
    StartCoroutine(MoveStopFor(3.167f));
}

engine::Coroutine BaseBall::MoveStopFor(float seconds) {
    canMove = false;
    co_await engine::WaitForSeconds(seconds);
    canMove = true;
}

void BaseBall::OnReturnedToPool() {
    LayerMgr::Instance().LeavePlay(this);
    // This cuts off CloseSkill and the blinking of WRLoop wherever they stand, so their endings
    // are made up for below: OffSkill is called directly and the number is set back to white.
    StopAllCoroutines();
    CancelInvoke();
    isBallHittingTheGround = false;
    isPlayerDead = false;
    if (isSkilling) OffSkill();
    SetNumberColor(engine::Color::White());
}

// ----- contacts --------------------------------------------------------------------------

void BaseBall::OnTriggerEnter(engine::Collider& other) {
    // Once the blood is gone, further contacts are ignored, even if the ball has not been marked
    // dead yet.
    if (blood <= 0 || dead) return;
    GameObject* go = other.gameObject();
    if (go->CompareTag(TagType::ball)) {
        // The collider sits on a child of the ball object, so the component is looked up on the
        // parent. A collider without a parent changes no layers.
        engine::Transform* p = go->transform()->parent();
        BaseBall* otherBall = p ? p->gameObject()->GetComponent<BaseBall>() : nullptr;
        if (otherBall) LayerMgr::Instance().ReSetLayerUp(otherBall, this);
        EnterBall(other);
    } else if (go->CompareTag(TagType::bullet)) {
        EnterBullet(other);
    } else if (go->CompareTag(TagType::Player)) {
        if (BattleModel::Instance()->gameState == BattleModel::GAME_STATE::PLAYING) EnterPlayer(other);
    }
}

void BaseBall::OnTriggerExit(engine::Collider& other) {
    // Blood is not checked here, unlike on entry, so an overlap is still undone while the ball is
    // dying.
    if (dead) return;
    GameObject* go = other.gameObject();
    if (!go->CompareTag(TagType::ball)) return;
    engine::Transform* p = go->transform()->parent();
    BaseBall* otherBall = p ? p->gameObject()->GetComponent<BaseBall>() : nullptr;
    if (otherBall) LayerMgr::Instance().ReSetLayerDown(otherBall, this);
}

void BaseBall::EnterBullet(engine::Collider& other) {
    GameObject* go = other.gameObject();
    BulletBase* bullet = go->GetComponentInParent<BulletBase>();
    if (!bullet || bullet->dead) return;
    BattleModel::Instance()->Energy += 1.0f;
    OnDamage(bullet->FirePower, bullet->transform()->position());
    // From here on only the bullet is touched, since OnDamage may have killed this ball and
    // returned it to the pool.
    BulletMgr::RemoveBullet(bullet->gameObject());
}

void BaseBall::EnterPlayer(engine::Collider& other) {
    // The tank's x is passed by value, so the routine does not hold on to the collider.
    StartCoroutine(WRLoop(4, other.transform()->position().x));
}

engine::Coroutine BaseBall::WRLoop(int steps, float tankX) {
    if (BuffMgr::BuffExit("ShieldBuff")) {
        // Off the shield: away from the tank, upward.
        speedx = transform()->position().x >= tankX ? absSpeedx : -absSpeedx;
        // Turns a fall into a weaker rise: -0.5 becomes 0.4, and a ball that was already rising
        // also keeps 80 percent.
        speedy = std::fabs(speedy) * 0.8f;
        co_return;
    }
    // Four steps of 0.2 s show red, white, red, white, so the number is white again when the loop
    // ends.
    for (int i = 0; i < steps; ++i) {
        SetNumberColor(i % 2 == 0 ? engine::Color::Red() : engine::Color::White());
        co_await engine::WaitForSeconds(0.2f);
    }
}

// ----- damage and death ------------------------------------------------------------------

void BaseBall::PlayHited(const Vector3& _bullet) {
    // The zero vector stands for a hit without a position and plays no effect.
    if (_bullet == Vector3(0.0f)) return;
    if (hitedEffect) hitedEffect->transform()->set_position(_bullet);
    if (hitedEffectPS) hitedEffectPS->Play();
}

void BaseBall::OnDamage(int booldNum, const Vector3& pos) {
    if (blood <= 0 || dead) return;
    PlayHited(pos);
    blood -= booldNum;
    ShowNumber();
    _shake = 0.2f;
    // Blood may drop below zero on a strong hit, hence the test for <= 0. MyDamage runs only for
    // hits the ball survives.
    if (blood <= 0) OnDie();
    else MyDamage();
}

// For dropGold 1.5 and maxBlood 250 the division gives 2 and the result is 3. With maxBlood 99 the
// product is 0 and the minimum of 1 applies, as it also does for values that are not finite or do
// not fit an int.
int BaseBall::KillGold(double dropGold, int maxBlood) {
    // maxBlood / 100 is an integer division: below 100 hit points the product is 0.
    const double g = dropGold * double(maxBlood / 100);
    // A table value far out of range must not overflow the cut to int.
    const int gold = std::isfinite(g) && g < 2147483647.0 && g > -2147483648.0 ? int(g) : 0;
    return std::max(1, gold);
}

void BaseBall::OnDie() {
    // dying_ keeps a second call out while the first is still running its listeners and hooks.
    if (dead || dying_) return;
    dying_ = true;
    code.clear();
    AppMgr::Instance()->Vibrate(15);

    // Listeners read what they need now: a split or final death pools this object before
    // the call chain returns, and the pool hands it out again.
    EventMgr::DispachEvent(EventName::BALL_DEAD, gameObject());

    if (EffectMgr* effects = EffectMgr::Instance()) effects->CreateExplosion(transform()->position(), level);

    // Tested before the switch, because ShrinkBall lowers level: a ball shrinking from 2 to 1 pays
    // no gold yet, but does when it dies at level 1.
    if (level == 1) {
        const BallJsonData* row = BallMgr::Instance() ? BallMgr::Instance()->FindRow(id) : nullptr;
        BattleModel::Instance()->goldCount += KillGold(row ? row->DropGold : 0.0, maxBlood);
    }

    switch (dieType) {
        case BallDieType::Shrink: ShrinkBall(); break;
        case BallDieType::Divide: DivideBall(); break;
        // In this case OnDie itself neither raises killBalls nor removes the ball, unlike the
        // other two.
        case BallDieType::Null: MyDie(); break;
    }

    EventMgr::DispachEvent(EventName::KILL_BALL);
    TaskCheck::Get().CheckWipeOutBall(id);
    // Neither OnInit nor OnReturnedToPool resets this flag, so a reused ball would be unable to
    // die if it stayed set.
    dying_ = false;
}

void BaseBall::DivideBall() {
    EventMgr::RemoveDialogAllEvent(this);
    canMove = false;
    LayerMgr::Instance().LeavePlay(this);
    set_Layer(9);

    if (level > 1) {
        AppMgr::Instance()->Vibrate(level * 10);
        const int m = maxBlood;
        const Vector3 at = ball ? ball->transform()->position() : transform()->position();
        // Shares out maxBlood with at least 1 for each child: 7 gives 3 and 4, and 3 gives 1 and
        // 2. A ball with 1 gives 1 and 1, so the sum can exceed the parent's.
        const int h1 = m < 4 ? 1 : m / 2;
        const int h2 = std::max(1, m - h1);

        BallData right;
        right.speedx = BattleModel::BALL_SPEED_X;
        right.speedy = 0.12f;
        // A child born beyond the margin is first brought in sideways. One born well inside leaves
        // the entry stage after its first step and then starts the bounce with speedy.
        right.movingCenter = true;
        BallData left;
        left.speedx = -BattleModel::BALL_SPEED_X;
        left.speedy = 0.12f;
        left.movingCenter = true;
        if (BallMgr* mgr = BallMgr::Instance()) {
            const std::string kind = type;  // this ball may be reused by the spawns below
            const int childLevel = level - 1;
            if (!mgr->CreateBall(kind, Vector3(at.x + 0.45f, at.y, 0.0f), childLevel, h1, &right))
                BallMgr::CountUnspawned(kind, childLevel);
            if (!mgr->CreateBall(kind, Vector3(at.x - 0.45f, at.y, 0.0f), childLevel, h2, &left))
                BallMgr::CountUnspawned(kind, childLevel);
        }
    } else {
        // Called before RemoveBall parks the object, so the kind's hook still finds the ball where
        // it died.
        MyDie();
    }

    // Each ball of a split counts by itself: a level 3 ball is worth 1 + 2 + 4 = 7 kills in all.
    BattleModel::Instance()->killBalls += 1;
    if (keyCode::instance) keyCode::instance->killCount += 1;
    if (BallMgr::Instance()) BallMgr::Instance()->RemoveBall(this);
    else dead = true;
}

void BaseBall::ShrinkBall() {
    BattleModel* bm = BattleModel::Instance();
    // A level 3 ball takes three kills: it drops to 2, then to 1, each time with full blood, and
    // is removed on the third. Each of them raises killBalls and calls MyDie.
    if (level >= 2) {
        level -= 1;
        blood = maxBlood;
        ShowNumber();
        // The smaller diameter also moves the walls outward, so the scale and the walls have to be
        // renewed together.
        SetSize(BattleModel::SCREEN_LEFT, BattleModel::SCREEN_RIGHT);
        transform()->set_localScale(Vector3(diameter));
        EffectMgr* effects = EffectMgr::Instance();
        if (GameObject* fx = effects ? effects->CreateEffect("ball_Debris", 2.0f, nullptr) : nullptr)
            fx->transform()->set_position(transform()->position());
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("suiliAudio");
        bm->killBalls += 1;
        if (effects) effects->CreateExplosion(transform()->position(), 1);
        MyDie();
    } else {
        EventMgr::RemoveDialogAllEvent(this);
        canMove = false;
        set_Layer(9);
        // As in a split, the hook runs before the ball is parked.
        MyDie();
        if (BallMgr::Instance()) BallMgr::Instance()->RemoveBall(this);
        else dead = true;
        bm->killBalls += 1;
    }
}
