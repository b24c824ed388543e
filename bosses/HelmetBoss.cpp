/*
 * Drives the helmet boss as a state machine whose states call back into the methods here. After
 * the entry it wanders, attacks by cooldown, retreats once at half its hit points, charges between
 * the walls, is stunned, and finally rages with a second skill list. An attack first brakes
 * through MoveStop, which clears `canStateUpdate` when the wind-up is over; the attack then does
 * its work and must set the flag again before it reverts to the previous state. Tweens, timers and
 * callbacks hold a Ref to the boss and check it, since they can outlast it.
 */
#include "bosses/HelmetBoss.h"

#include <algorithm>
#include <cmath>

#include "battle/balls/BallData.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BallType.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/GoldMgr.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/tank/ShieldView.h"
#include "bosses/BaseBossSkill.h"
#include "bosses/BossMgr.h"
#include "bosses/HelmetBossStates.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/UIMgr.h"

VT_REGISTER_COMPONENT(HelmetBoss)

using engine::GameObject;
using engine::Ref;
using engine::Time;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Tweens = engine::Tweens;
using engine::Ease;

namespace {
// The hint panel's SHOW_TIME has the same value; change both together.
constexpr float kFirstMeetSeconds = 3.167f;
constexpr float kBallSpeedX = 0.03f;
// Both marker colours have the same alpha, so the blinking changes the hue and not the strength.
const engine::Color kMarkerWhite(1.0f, 1.0f, 1.0f, 52.0f / 255.0f);
const engine::Color kMarkerRed(1.0f, 0.0f, 0.0f, 52.0f / 255.0f);

// What the spin is for. RAGE enters the rage state once the balls are out; RETREAT spawns its
// balls without the spawn effect.
enum TopUp { ENTRY = 0, RETREAT = 1, RAGE = 2 };
}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up

void HelmetBoss::Fields(engine::FieldVisitor& v) {
    BaseBoss::Fields(v);
    v.Field("textures", texturePaths);
}

void HelmetBoss::Awake() {
    // Keeps wander and charge targets one unit inside the screen edges.
    leftPos = BattleModel::SCREEN_LEFT + 1.0f;
    rightPos = BattleModel::SCREEN_RIGHT - 1.0f;
}

void HelmetBoss::Start() {
    StageMgr* stage = StageMgr::Instance();
    std::vector<std::pair<int, int>> skills;
    if (stage)
        for (const auto& s : stage->BossData().Skills) skills.emplace_back(s.SkillId, s.Cd);
    SetSkills(skills);
    const std::array<int, 2>* order = stage ? stage->GetChapter() : nullptr;
    // One number serves twice: as the quota of live balls and, below, as the chapter that picks
    // the texture. Without a stage it is 0, so no top-up is made and the fire attack is not
    // chosen.
    createBallCount = order ? (*order)[0] : 0;

    shieldTemplate = engine::Resources::TryLoad<GameObject>("Buff/BuffShield2");
    if (engine::Transform* t = transform()->Find("StunnedCirclingStars")) {
        stunnedCirclingStars = t->gameObject();
        t->gameObject()->SetActive(false);
    }
    if (auto* tpl = ResourceMgr::Load<GameObject>("Effect/prefab/BulletFatExplosionFire 1")) {
        GameObject* e = engine::Instantiate(tpl, transform());
        e->transform()->set_localScale(Vector3(1.0f));
        if (auto* ps = e->GetComponent<engine::ParticleSystem>()) ps->Stop();
        hitedEffect = e;
    }
    if (engine::Transform* t = transform()->Find("boss/gangkuiboos")) animator = t->GetComponent<engine::Animator>();
    skillIndicatorTemplate = ResourceMgr::Load<GameObject>("Skill/SkillIndicator");
    Ref<HelmetBoss> self(this);
    // Each marker the pool makes is also noted in `markers_`, because one that is out on the
    // ground is not in the pool when the boss is destroyed.
    skillIndicatorPool.SetNewObjectFunc([self]() -> GameObject* {
        HelmetBoss* b = self.get();
        if (!b || !b->skillIndicatorTemplate) return nullptr;
        GameObject* m = engine::Instantiate(b->skillIndicatorTemplate);
        b->markers_.emplace_back(m);
        return m;
    });
    iceWallTemplate = ResourceMgr::Load<GameObject>("BossSkills/BossSkillIceWall/BossSkillIceWall");
    blastFireBallTemplate = ResourceMgr::Load<GameObject>("BossSkills/BossSkillBlastFireBall/BossSkillBlastFireBall");
    thunderCloudTemplate = ResourceMgr::Load<GameObject>("BossSkills/BossSkillThunderCloud/BossSkillThunderCloud");
    bossCreateBallEffTemplate = ResourceMgr::Load<GameObject>("Effect/prefab/eff_bossCreateBall");

    // Set directly, without Enter. Filling both gives the previous state a value before the first
    // change.
    bossState = bossPreviousState = HelmetBossMoveToCenter::Instance();

    // Its own copy of the body material: the red flash and the chapter's texture stay on it.
    if (auto* body = GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) material = body->material();
    canStateUpdate = true;
    // Start-up adds the director to "GameControl".
    if (GameObject* gc = GameObject::Find("GameControl")) battleControl = gc->GetComponent<BattleControl>();
    lineRender = GetComponent<engine::LineRenderer>();
    linePosList.clear();

    textures.clear();
    // A failed load still takes its place in the list, so the chapter number keeps matching its
    // path.
    for (const std::string& path : texturePaths) textures.push_back(ResourceMgr::Load<engine::Texture2D>(path));
    SetChapterTexture(createBallCount);
}

void HelmetBoss::SetSkills(const std::vector<std::pair<int, int>>& idAndCdMs) {
    skillList[0].clear();
    skillList[1].clear();
    ballAmount = 0;
    for (size_t k = 0; k < idAndCdMs.size(); ++k) {
        const int id = idAndCdMs[k].first;
        if (id < 1001 || id > 1005) continue;  // still uses up its place in the list
        Skill s(id, 0.0f, float(idAndCdMs[k].second / 1000.0));
        auto& list = skillList[k <= 1 ? 0 : 1];
        const size_t index = list.size();
        const int which = k <= 1 ? 0 : 1;
        Ref<HelmetBoss> self(this);
        // Captures the list number and index instead of the skill's address, which changes when
        // the skill is moved into the list and when the list grows. The index is checked again in
        // case the lists were rebuilt.
        s.UseSkillCondition = [self, which, index]() {
            HelmetBoss* b = self.get();
            if (!b || index >= b->skillList[which].size()) return false;
            Skill& me = b->skillList[which][index];
            return b->ReadyFor(me.id, me);
        };
        list.push_back(std::move(s));
        // The fire attack in either list gives five charges. Without it the count stays 0, and
        // CanRage then needs no more than an empty field.
        if (id == 1001) ballAmount = 5;
    }
}

void HelmetBoss::SetChapterTexture(int chapter) {
    if (!material || textures.empty()) return;
    // Chapter 3 with five textures uses index 2. Chapter 0, chapter 6 or a chapter without a
    // texture falls back to the first.
    const size_t i = chapter >= 1 && chapter <= 5 && size_t(chapter) <= textures.size() ? size_t(chapter - 1) : 0;
    material->set_mainTexture(textures[i]);
}

// Asking is also acting: a true answer means the cooldown is reset and the attack's state already
// entered. When the skill's own condition fails, its time is kept, so it can be tried again on a
// later step without waiting anew.
bool HelmetBoss::ReadyFor(int id, Skill& s) {
    if (!Ready(s)) return false;
    State* next = nullptr;
    switch (id) {
        case 1001:
            if (LiveBallCount() >= createBallCount) return false;
            next = HelmetBossFireAttack::Instance();
            break;
        case 1002: next = HelmetBossDashAttack::Instance(); break;
        case 1003: next = HelmetBossIceWall::Instance(); break;
        case 1004: next = HelmetBossBlastFireBall::Instance(); break;
        case 1005: {
            BallMgr* balls = BallMgr::Instance();
            if (!balls) return false;
            BaseBall* weak = nullptr;
            for (const auto& r : balls->balls) {
                BaseBall* b = r.get();
                // Takes the first live level 1 ball at 30% of its hit points or less: of 100, 25
                // qualifies and 40 does not.
                if (b && !b->dead && b->Level() == 1 && float(b->Blood()) <= 0.3f * float(b->MaxBlood())) {
                    weak = b;
                    break;
                }
            }
            if (!weak) return false;
            // Stored before the state change, because the attack's start takes its target from
            // here.
            thunderCloudTarget = weak->gameObject();
            next = HelmetBossThunderCloud::Instance();
            break;
        }
        default: return false;
    }
    s.time = 0.0f;
    BossChangeState(next);
    return true;
}

// ---------------------------------------------------------------------------------------
// The frame step, hits and states

void HelmetBoss::StateUpdate() {
    // Unslowed and uncapped: the slow motion of a lifted finger does not stretch cooldowns.
    const float dt = Time::deltaTime();
    // Just the list in use gains time, so rage skills do not charge up before the rage begins.
    for (Skill& s : skillList[isRage ? 1 : 0]) s.time += dt;
    if (bossState) bossState->Execute(*this);
}

// The old state exits before the new one enters, and a null state changes nothing. Every change
// overwrites the previous state, so after an attack reverts, that attack is the previous one.
// Entering the current state again still runs its Exit and Enter.
void HelmetBoss::BossChangeState(State* newState) {
    if (!newState) return;
    bossPreviousState = bossState;
    if (bossState) bossState->Exit(*this);
    bossState = newState;
    newState->Enter(*this);
}

void HelmetBoss::DamageState(bool isDamage) {
    if (isDamage) {
        if (material) material->set_color(engine::Color::Red());
        // The hit animation is held back while `canStateUpdate` is off, so it does not break into
        // an attack under way. The red flash shows either way, and the animation flag is cleared
        // without this test.
        if (canStateUpdate && animator) animator->SetBool("isDamage", true);
    } else {
        if (animator) animator->SetBool("isDamage", false);
        if (material) material->set_color(engine::Color::White());
    }
}

void HelmetBoss::OnHitEffect(const Vector3& hitPoint) {
    GameObject* e = hitedEffect.get();
    if (!e) return;
    e->transform()->set_position(hitPoint);
    if (auto* ps = e->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void HelmetBoss::OnTriggerEnter(engine::Collider& other) {
    // While shielded or out of hit points the boss ignores the bullet and does not remove it here.
    if (shield || Blood() <= 0.0f) return;
    GameObject* go = other.gameObject();
    if (!go->CompareTag("bullet")) return;
    auto* bullet = go->GetComponent<BulletBase>();
    // Both of the boss's colliders may meet one bullet: it hits once.
    if (!bullet || bullet->dead || !BulletMgr::IsLive(go)) return;
    // Damage comes first, while the bullet still has its own position and power; after
    // RemoveBullet the object may no longer be used.
    OnDamage(go->transform()->position(), float(bullet->FirePower));
    BulletMgr::RemoveBullet(go);
}

void HelmetBoss::OnPlayerDead(const EventArg&) { StartCoroutine(PlayerDeadDelay()); }

// Freezes a running dash or fire sequence for 0.8 seconds and then lets it go on from the same
// point. Each handle is tested first, as that attack may not have been used yet.
engine::Coroutine HelmetBoss::PlayerDeadDelay() {
    isPlayerDead = true;
    if (attackSequence) attackSequence.Pause();
    if (fireSequence) fireSequence.Pause();
    co_await engine::WaitForSeconds(0.8f);
    if (attackSequence) attackSequence.Play();
    if (fireSequence) fireSequence.Play();
}

void HelmetBoss::OnDestroy() {
    BaseBoss::OnDestroy();
    // The markers go with their boss, idle or still on the ground.
    for (auto& m : markers_)
        if (GameObject* o = m.get()) engine::Destroy(o);
    markers_.clear();
}

int HelmetBoss::LiveBallCount() {
    BallMgr* balls = BallMgr::Instance();
    if (!balls) return 0;
    int n = 0;
    for (const auto& r : balls->balls)
        if (BaseBall* b = r.get(); b && !b->dead) ++n;
    return n;
}

engine::Transform* HelmetBoss::Body() const { return transform()->Find("boss"); }

// Null when there is no tank: the dash then ends at once, and the trembling boss just does not
// turn.
GameObject* HelmetBoss::PlayerBody() const {
    BasePlayer* tank = PlayerMgr::Player();
    return tank ? tank->player.get() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Steering

float HelmetBoss::SlowFactor() const {
    BattleModel* model = BattleModel::Instance();
    // The lifted finger is tested first, so it gives 0.2 even when the battle state is DEAD.
    if (model->MouseUping) return 0.2f;
    if (model->gameState == BattleModel::GAME_STATE::DEAD) return 0.1f;
    return 1.0f;
}

void HelmetBoss::Move() {
    bool turned = false;
    Vector3 facing(0.0f);
    Vector3 p = Step(transform()->position(), Time::deltaTime(), SlowFactor(), turned, facing);
    transform()->set_position(p);
    // A zero vector has no direction to face, so the old facing is kept.
    if (turned && Vec3::SqrMagnitude(facing) > 1e-8f) transform()->set_forward(facing);
}

// `rotT` grows by one a second up to 1, and half of it is the blend: after 0.4 seconds the boss is
// turned by 0.2 of the way, and at most by half. Reset `rotT` to 0 before a new turn. The timer
// runs on even while the boss is too slow to turn.
void HelmetBoss::Look(const Vector3& pos) {
    rotT = std::min(rotT + Time::deltaTime(), 1.0f);
    if (Vec3::SqrMagnitude(velocity) <= 0.1f) return;
    Vector3 f = -Slerp(Vec3::back, pos - transform()->position(), rotT * 0.5f);
    if (Vec3::SqrMagnitude(f) > 1e-8f) transform()->set_forward(f);
}

void HelmetBoss::GetMovePoint() {
    targetPosition = Vector3(engine::Random::Range(leftPos, rightPos), engine::Random::Range(7.0f, 11.0f), 0.0f);
}

void HelmetBoss::Idle() {
    // This returns before any steering, so the boss stays where it is. Rage makes no such test.
    if (BuffMgr::BuffExit("FrozenBuff")) return;
    const Vector3 pos = transform()->position();
    if (Vec3::Magnitude(targetPosition - pos) < 1.0f) {
        // This step still steers by the old target.
        const Vector3 old = targetPosition;
        GetMovePoint();
        const Vector3 next = targetPosition;
        targetPosition = old;
        Seek(pos);
        targetPosition = next;
    } else {
        Seek(pos);
    }
    // Dodge overwrites the velocity, so it has to come after Seek and before Move to take effect
    // in this step.
    Dodge();
    Move();
}

void HelmetBoss::Rage() {
    const Vector3 pos = transform()->position();
    if (Vec3::Magnitude(targetPosition - pos) < 1.0f) {
        const Vector3 old = targetPosition;
        GetMovePoint();
        const Vector3 next = targetPosition;
        targetPosition = old;
        Seek(pos);
        targetPosition = next;
    } else {
        Seek(pos);
    }
    Move();
}

// Allows one dodge for each tenth of hit points lost. With `dodgeCount` 7, a rate of 0.65 gives
// 6.5 and passes; Dodge then stores 6, so the next one waits until the rate is below 0.6.
bool HelmetBoss::CanDodge() const { return isDodge && !isRage && BloodRate() * 10.0f < float(dodgeCount); }

void HelmetBoss::Dodge() {
    if (!CanDodge()) return;
    // A jump toward the middle.
    velocity = (transform()->position().x < 0.0f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(-1.0f, 0.0f, 0.0f)) * maxSpeed;
    dodgeCount = int(BloodRate() * 10.0f);
}

// HideMyselfEnter clears the flag, so falling to half hit points starts the retreat once.
bool HelmetBoss::CanHideMyself() const { return isHideMyself && BloodRate() <= 0.5f; }

bool HelmetBoss::CanRage() const {
    // Two ways in: 30% of hit points or less, or no fire charges left and no live ball on the
    // field. AwakenEnter sets `isRage`, which keeps the rage from starting again.
    return !isRage && (BloodRate() <= 0.3f || (ballAmount == 0 && LiveBallCount() == 0));
}

void HelmetBoss::RandomImpact() {
    // A count that differs from the one last seen means a wall was hit. The target then flips to
    // the other side at a new height, so a target at x = -4 becomes `rightPos`.
    if (impactWallCount != oldImpactWallCount) {
        oldImpactWallCount = impactWallCount;
        targetPosition =
            Vector3(targetPosition.x < 0.0f ? rightPos : leftPos, engine::Random::Range(7.0f, 11.0f), 0.0f);
    }
    Charge(transform()->position());
    Move();
    if (impactWallCount <= 0) BossChangeState(HelmetBossDizziness::Instance());
}

// Brakes by accelerating against the current velocity until the time is up, then clears
// `canStateUpdate`. Attacks call this first on every step and read the cleared flag as the sign to
// begin.
void HelmetBoss::MoveStop() {
    if (moveStopTime > 0.0f) {
        moveStopTime -= Time::deltaTime();
        acceleration = -velocity;
        Move();
    } else {
        canStateUpdate = false;
    }
}

// ---------------------------------------------------------------------------------------
// Entry, retreat, stun, rage

void HelmetBoss::MakeShield() {
    // An existing shield is kept, so the entry, the retreat and an attack can each ask for one
    // without stacking them.
    if (shield || !shieldTemplate) return;
    GameObject* s = engine::Instantiate(shieldTemplate, transform());
    s->transform()->set_localPosition(Vector3(0.0f));
    s->transform()->set_localScale(s->transform()->localScale() * 2.0f);
    if (auto* view = s->GetComponent<ShieldView>()) view->shieldType = ShieldView::ShieldType::BOSS_SHIELD;
    shield = s;
}

void HelmetBoss::DropShield() {
    if (GameObject* s = shield.get()) engine::Destroy(s);
    // Emptied at once, so that hits count again without waiting for the object to be gone.
    shield.reset();
}

void HelmetBoss::MoveToCenter() {
    canStateUpdate = false;
    MakeShield();
    Ref<HelmetBoss> self(this);
    // Rises to 3, then to 9, and the spin starts together with the second move. The spin takes 0.8
    // of that move's 1.5 seconds, so the balls are out before Idle begins. The shield goes last,
    // which keeps the boss unhurt during the whole entry.
    Tweens::MoveY(transform(), 3.0f, 1.2f).SetEase(Ease::OutSine).OnComplete([self] {
        HelmetBoss* b = self.get();
        if (!b) return;
        Tweens::MoveY(b->transform(), 9.0f, 1.5f).SetEase(Ease::InOutCubic).OnComplete([self] {
            HelmetBoss* b2 = self.get();
            if (!b2) return;
            b2->canStateUpdate = true;
            b2->BossChangeState(HelmetBossIdle::Instance());
            b2->DropShield();
        });
        b->Spin(ENTRY);
    });
}

// The balls come when the turn ends, and `topUp` is handed on unchanged to CreateBall.
void HelmetBoss::Spin(int topUp) {
    const engine::Quaternion q = transform()->localRotation();
    Ref<HelmetBoss> self(this);
    // "Beyond 360": two whole turns from yaw 0, whatever yaw steering has left otherwise.
    Tweens::LocalRotate(transform(), Vector3(q.x, -720.0f, q.z), 0.8f, engine::RotateMode::Beyond360)
        .SetEase(Ease::InCubic)
        .OnComplete([self, topUp] {
            if (HelmetBoss* b = self.get()) b->CreateBall(topUp);
        });
}

void HelmetBoss::SpawnEntries(int quantity, const std::function<Vector3(int)>& where, float speedx) {
    StageMgr* stage = StageMgr::Instance();
    BallMgr* balls = BallMgr::Instance();
    if (!stage || !balls || quantity <= 0) return;
    stage->PreloadBall(queue_, stage->WaveCount(), quantity);
    int i = 0;
    for (int index : queue_) {
        const StageJsonData_Wave_BallData* entry = stage->GetBallData(index);
        // Ball ids start at 1001, so 1003 is index 2 in the name list. A missing entry or unknown
        // id makes no ball, but `i` still advances, so the others keep their places.
        const int kind = entry ? entry->BallID - 1001 : -1;
        if (entry && kind >= 0 && kind < int(BallType::BALL_NAME.size())) {
            BallData d;
            d.speedx = speedx;
            balls->CreateBall(BallType::BALL_NAME[size_t(kind)], where(i), entry->BallLevel, entry->BallBlood, &d);
        }
        ++i;
    }
}

void HelmetBoss::Effect(GameObject* tpl, const Vector3& pos, float scale) {
    if (!tpl) return;
    GameObject* e = engine::Instantiate(tpl, pos, transform()->rotation());
    e->transform()->set_localScale(Vector3(scale));
}

void HelmetBoss::CreateBall(int topUp) {
    // Fills up to the quota: with 5 allowed and 2 alive, three balls are made.
    const int n = createBallCount - LiveBallCount();
    if (n > 0) {
        const Vector3 p = transform()->position();
        SpawnEntries(
            n,
            [p](int i) {
                // Places pairs left and right, each pair two units higher: balls 0 and 1 at the
                // boss's height, 2 and 3 at two above it.
                return i % 2 == 0 ? Vector3(p.x - 2.0f, p.y + float(i), 0.0f)
                                  : Vector3(p.x + 2.0f, p.y + float(i - 1), 0.0f);
            },
            -kBallSpeedX);
        if (topUp != RETREAT) Effect(bossCreateBallEffTemplate, transform()->position(), 1.0f);
    }
    // Outside the test above, so the rage begins even when the field is already full.
    if (topUp == RAGE) BossChangeState(HelmetBossRage::Instance());
}

void HelmetBoss::HideMyselfEnter() {
    // Picks the far side, so the retreat crosses the screen.
    targetPosition = Vector3(transform()->position().x < 0.0f ? rightPos : leftPos, 11.0f, 0.0f);
    MakeShield();
    // The wait outlasts the 0.8-second spin, so the balls appear where the boss stood before it
    // leaves.
    createBallStopTime = 1.0f;
    isHideMyself = false;
    Spin(RETREAT);
}

void HelmetBoss::HideMyselfStep() {
    const float dt = Time::deltaTime();
    createBallStopTime -= dt;
    if (createBallStopTime > 0.0f) return;
    // The speed grows by 10 units a second for each second of flight, so half a second in it is
    // about 5.
    hideMyselfSpeed += dt * 10.0f;
    const Vector3 p = Vec3::MoveTowards(transform()->position(), targetPosition, hideMyselfSpeed * dt);
    transform()->set_position(p);
    // MoveTowards ends exactly on the target instead of passing it, which makes the exact
    // comparison work. Turn and speed are cleared for their next use.
    if (p == targetPosition) {
        BossChangeState(HelmetBossTremble::Instance());
        rotT = 0.0f;
        hideMyselfSpeed = 0.0f;
    }
}

void HelmetBoss::TrembleStep() {
    trembleTime -= Time::deltaTime();
    if (GameObject* tank = PlayerBody()) Look(tank->transform()->position());
    if (animator) animator->SetBool("isTremble", true);
    // Clearing the field ends the trembling early; otherwise its time runs out.
    if (LiveBallCount() == 0 || trembleTime <= 0.0f) BossChangeState(HelmetBossRandomImpact::Instance());
}

void HelmetBoss::TrembleExit() {
    if (animator) animator->SetBool("isTremble", false);
    // The shield raised for the retreat lasts through the trembling and falls here.
    DropShield();
    // Sets the charge at three wall hits. Both counts must be equal, or the first step of the
    // charge would take the difference for a hit.
    impactWallCount = oldImpactWallCount = 3;
}

void HelmetBoss::DizzinessEnter() {
    dizzinessTime = 2.0f;
    if (animator) animator->SetBool("isDizziness", true);
    if (GameObject* s = stunnedCirclingStars.get()) s->SetActive(true);
    const Vector3 p = transform()->position();
    // Three balls stand in a column two units towards the middle, at one below, level with and one
    // above the boss. They come whatever the quota says.
    const float x = p.x < 0.0f ? p.x + 2.0f : p.x - 2.0f;
    SpawnEntries(3, [x, p](int j) { return Vector3(x, p.y + float(j - 1), 0.0f); }, -kBallSpeedX);
    Effect(bossCreateBallEffTemplate, p, 1.0f);
}

void HelmetBoss::DizzinessStep() {
    // Braking against the velocity lets the boss drift to rest while it is stunned.
    acceleration = -velocity;
    dizzinessTime -= Time::deltaTime();
    Move();
    if (dizzinessTime <= 0.0f) BossChangeState(HelmetBossIdle::Instance());
}

void HelmetBoss::DizzinessExit() {
    if (animator) animator->SetBool("isDizziness", false);
    if (GameObject* s = stunnedCirclingStars.get()) s->SetActive(false);
}

void HelmetBoss::AwakenEnter() {
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->set_enabled(true);
    DropShield();
    // From here on StateUpdate charges the rage skills, even during the spin. The rage state
    // itself follows when the spin ends, through CreateBall.
    isRage = true;
    if (animator) animator->SetBool("isAnger", true);
    Spin(RAGE);
}

// ---------------------------------------------------------------------------------------
// Attacks

void HelmetBoss::FireAttack() {
    // Runs on every step of the state, but the part below the test starts once the braking is
    // over. `canStateUpdate` then stays off until the sequence's last callback.
    MoveStop();
    if (canStateUpdate) return;
    // Each use costs a charge, stopping at 0, where CanRage can let the rage begin on an empty
    // field.
    if (ballAmount > 0) --ballAmount;
    MakeShield();
    engine::Transform* body = Body();
    if (!body) {
        canStateUpdate = true;
        RevertToPreviousState();
        return;
    }
    Ref<HelmetBoss> self(this);
    fireSequence = Tweens::NewSequence();
    fireSequence.SetTarget(transform());
    // One second to turn, 1.4 seconds for two shots of 0.7 each, one second to turn back. The
    // number of shots and the interval must change together.
    fireSequence.Append(Tweens::LocalRotate(body, Vector3(0.0f, 180.0f, 0.0f), 1.0f))
        .AppendCallback([self] {
            if (HelmetBoss* b = self.get()) b->StartCoroutine(b->FireAttack_CreateBall(2));
        })
        .AppendInterval(1.4f)
        .Append(Tweens::LocalRotate(body, Vector3(0.0f), 1.0f))
        .AppendCallback([self] {
            HelmetBoss* b = self.get();
            if (!b) return;
            b->DropShield();
            b->canStateUpdate = true;
            b->RevertToPreviousState();
        });
}

engine::Coroutine HelmetBoss::FireAttack_CreateBall(int count) {
    StageMgr* stage = StageMgr::Instance();
    if (!stage) co_return;
    // Uses its own queue, since the routine sleeps between shots and SpawnEntries could refill the
    // shared one meanwhile.
    std::deque<int> queue;
    stage->PreloadBall(queue, stage->WaveCount(), count);
    for (int index : queue) {
        if (animator) animator->Play("Fire");
        co_await engine::WaitForSeconds(0.7f);
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("lashiAudio");
        // Looked up again after the wait, as either manager may have gone in those 0.7 seconds.
        StageMgr* st = StageMgr::Instance();
        BallMgr* balls = BallMgr::Instance();
        const StageJsonData_Wave_BallData* entry = st ? st->GetBallData(index) : nullptr;
        const int kind = entry ? entry->BallID - 1001 : -1;
        if (!balls || kind < 0 || kind >= int(BallType::BALL_NAME.size())) continue;
        BallData d;
        d.speedx = Util::Random(0, 2) > 0 ? kBallSpeedX : -kBallSpeedX;
        const Vector3 p = transform()->position();
        balls->CreateBall(BallType::BALL_NAME[size_t(kind)], Vector3(p.x, p.y - 2.0f, 0.0f), entry->BallLevel,
                          entry->BallBlood, &d);
    }
}

void HelmetBoss::FirestMeetBossTimeStop() {
    if (BattleControl* director = battleControl.get()) director->TimeStop(kFirstMeetSeconds);
}

void HelmetBoss::DashAttack() {
    MoveStop();
    if (canStateUpdate) return;
    GameObject* tank = PlayerBody();
    if (!tank) {  // nothing to dash at
        canStateUpdate = true;
        RevertToPreviousState();
        return;
    }
    // The target is fixed here and the marker shows it, so a tank that moves on is not followed.
    const Vector3 p = tank->transform()->position();
    GameObject* marker = skillIndicatorPool.Pop();
    if (marker) marker->transform()->set_position(p);

    PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    // Without a player record the dash counts as an ordinary one.
    const bool first = record && record->isFirstMeetBoss;
    if (first) {
        UIMgr::Instance()->OpenPanel("FirestMeetBossSkillPanel");
        FirestMeetBossTimeStop();
    }
    Ref<HelmetBoss> self(this);
    Ref<GameObject> markerRef(marker);
    if (marker) StartCoroutine(FirestMeetBossSkillIndicatorColor(markerRef));
    BattleControl* director = battleControl.get();
    // Looks up both the boss and the marker when the timer ends, as either may be gone by then. An
    // ordinary dash lands after 2.1 seconds, so its marker stays down until well after the impact.
    auto backToPool = [self, markerRef] {
        HelmetBoss* b = self.get();
        GameObject* m = markerRef.get();
        if (b && m) b->skillIndicatorPool.Push(m);
    };
    if (marker) {
        if (director) director->PlayTimeDelay(backToPool, first ? 2.0f * kFirstMeetSeconds : kFirstMeetSeconds);
        else StartCoroutine(BattleControl::TimeDelay(backToPool, first ? 2.0f * kFirstMeetSeconds : kFirstMeetSeconds));
    }

    const float y0 = transform()->position().y;
    auto springback = [self] {
        HelmetBoss* b = self.get();
        if (b && b->animator) b->animator->Play("Springback1Anger");
    };
    if (first) {
        if (director) director->PlayTimeDelay(springback, kFirstMeetSeconds);
        else StartCoroutine(BattleControl::TimeDelay(springback, kFirstMeetSeconds));
    } else {
        springback();
    }

    attackSequence = Tweens::NewSequence();
    attackSequence.SetTarget(transform());
    if (first) {
        attackSequence.AppendInterval(kFirstMeetSeconds);
        // The delays above used the copy in `first`, so clearing the record does not alter this
        // dash.
        record->isFirstMeetBoss = false;  // saved with the next save
    }
    // Winds up for 0.4 seconds, rises five units in 0.5, hangs for 0.2 and strikes in 1.0. The
    // landing point is 0.833 above the tank's recorded position. After 0.3 seconds on the ground
    // the boss climbs back to 11.5.
    attackSequence.AppendInterval(0.4f)
        .Append(Tweens::MoveY(transform(), y0 + 5.0f, 0.5f).SetEase(Ease::OutCubic))
        .AppendInterval(0.2f)
        .Append(Tweens::Move(transform(), p + Vector3(0.0f, 0.833f, 0.0f), 1.0f).SetEase(Ease::InQuart))
        .AppendCallback([self] {
            HelmetBoss* b = self.get();
            if (!b) return;
            // The boss's landing is announced with the event for a ball hitting the ground,
            // carrying the boss's own object.
            EventMgr::DispachEvent(EventName::BALL_HIT_GROUND, EventArg(b->gameObject()));
            if (b->animator) b->animator->Play("Springback2Anger");
            if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("qiuluodiAudio");
        })
        .AppendInterval(0.3f)
        .Append(Tweens::MoveY(transform(), 11.5f, 1.0f).SetEase(Ease::OutCubic))
        .AppendCallback([self] {
            HelmetBoss* b = self.get();
            if (!b) return;
            b->canStateUpdate = true;
            b->RevertToPreviousState();
        });
}

// Waits half a second, then shows white and red three times for half a second each. The marker is
// passed by value, so the routine keeps its own Ref across the waits; if the marker is gone, the
// tint does nothing.
engine::Coroutine HelmetBoss::FirestMeetBossSkillIndicatorColor(Ref<GameObject> marker) {
    auto tint = [&marker](const engine::Color& c) {
        GameObject* m = marker.get();
        auto* r = m ? m->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
        if (engine::Material* mat = r ? r->material() : nullptr) mat->SetColor("_TintColor", c);
    };
    co_await engine::WaitForSeconds(0.5f);
    for (int i = 0; i < 3; ++i) {
        tint(kMarkerWhite);
        co_await engine::WaitForSeconds(0.5f);
        tint(kMarkerRed);
        co_await engine::WaitForSeconds(0.5f);
    }
}

void HelmetBoss::CreateIceWall() {
    MoveStop();
    if (canStateUpdate) return;
    if (iceWallTemplate) {
        const Vector3 p = transform()->position();
        // The wall appears 2.5 units below the boss and the attack ends in the same step, whether
        // or not the prefab was loaded.
        engine::Instantiate(iceWallTemplate, Vector3(p.x, p.y - 2.5f, 0.0f), engine::Quat::Identity());
    }
    canStateUpdate = true;
    RevertToPreviousState();
}

void HelmetBoss::CreateBlastFireBall() {
    MoveStop();
    if (canStateUpdate) return;
    // Started by a name that CreateRoutine must know. The routine, not this step, turns
    // `canStateUpdate` back on.
    StartCoroutine("UsingBlastFireBall");
}

// Throws right, upper left, upper right and left, half a second apart, so the attack takes two
// seconds. With no prefab the waits still run and the attack ends as usual.
engine::Coroutine HelmetBoss::UsingBlastFireBall() {
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = transform()->position();
        if (blastFireBallTemplate) {
            GameObject* f = engine::Instantiate(blastFireBallTemplate, p, engine::Quat::Identity());
            engine::Transform* t = f->transform();
            switch (i) {
                case 0: Tweens::MoveX(t, p.x + 3.0f, 0.5f); break;
                case 1: Tweens::Move(t, Vector3(p.x - 1.5f, p.y + 2.0f, 0.0f), 0.5f); break;
                case 2: Tweens::Move(t, Vector3(p.x + 1.5f, p.y + 2.0f, 0.0f), 0.5f); break;
                default: Tweens::MoveX(t, p.x - 3.0f, 0.5f); break;
            }
        }
        co_await engine::WaitForSeconds(0.5f);
    }
    canStateUpdate = true;
    RevertToPreviousState();
}

void HelmetBoss::CreateThunderCloudStart() {
    rotT = 0.0f;
    GameObject* weak = thunderCloudTarget.get();
    // The same reference first holds the weak ball and then the cloud. It is emptied in between so
    // that an early return leaves nothing for the next step to aim at.
    thunderCloudTarget.reset();
    // Without a cloud the weak ball is left alone and the attack ends on the next step.
    if (!thunderCloudTemplate || !weak) return;
    GameObject* cloud =
        engine::Instantiate(thunderCloudTemplate, weak->transform()->position(), engine::Quat::Identity());
    // The ball dies after the cloud is made, because its position is needed first.
    if (auto* ball = weak->GetComponent<BaseBall>()) ball->OnDie();
    thunderCloudTarget = cloud;
    // The cloud gets a tenth of the boss's full hit points, rounded down: 1234 gives 123.
    if (auto* hazard = cloud->GetComponent<BaseBossSkill>()) hazard->OnInitBlood(int(std::floor(double(MaxBlood()) / 10.0)));
}

void HelmetBoss::CreateThunderCloud() {
    MoveStop();
    GameObject* cloud = thunderCloudTarget.get();
    // Covers both a start that made no cloud and a cloud destroyed during the wind-up.
    if (!cloud) {
        canStateUpdate = true;
        RevertToPreviousState();
        return;
    }
    Look(cloud->transform()->position());
    // The lightning is drawn anew on every step of the wind-up, which makes it flicker.
    CreateLin(transform()->position(), cloud->transform()->position());
    if (canStateUpdate) return;  // still winding up
    Look(transform()->position() + Vector3(0.0f, 0.0f, -1.0f));
    canStateUpdate = true;
    RevertToPreviousState();
}

void HelmetBoss::CreateLin(const Vector3& start, const Vector3& end) {
    // With time stopped, the last shape of the bolt is left standing.
    if (Time::timeScale() == 0.0f) return;
    linePosList.clear();
    CollectLinPos(start, end, displacement);
    // The recursion adds just the start of each piece, so the far end has to be added here.
    linePosList.push_back(end);
    if (engine::LineRenderer* line = lineRender.get()) line->SetPositions(linePosList);
}

// Splits the line at a midpoint moved by up to half of `d` on each axis, then halves `d` for both
// parts until it is below `detail`, which must be above 0. With `d` 4 and `detail` 1 it splits at
// 4, 2 and 1, giving eight pieces.
void HelmetBoss::CollectLinPos(const Vector3& a, const Vector3& b, float d) {
    if (d < detail) {
        linePosList.push_back(a);
        return;
    }
    const float r1 = engine::Random::value(), r2 = engine::Random::value(), r3 = engine::Random::value();
    const Vector3 m = (a + b) * 0.5f + Vector3((r1 - 0.5f) * d, (r2 - 0.5f) * d, (r3 - 0.5f) * d);
    CollectLinPos(a, m, d / 2.0f);
    CollectLinPos(m, b, d / 2.0f);
}

// ---------------------------------------------------------------------------------------
// Death

void HelmetBoss::BossDead() {
    // A dash still running would pull against the death move below.
    if (attackSequence) attackSequence.Kill();
    if (auto* tpl = ResourceMgr::Load<GameObject>("Effect/prefab/eff_baoza003")) {
        GameObject* e = engine::Instantiate(tpl, transform());
        e->transform()->set_localPosition(Vector3(0.0f));
        e->transform()->set_localScale(Vector3(3.0f));
        for (auto* ps : e->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            GameObject* part = ps->gameObject();
            if (part != e && part->name() != "xin") part->transform()->set_localScale(Vector3(3.0f));
        }
    }
    Tweens::Move(transform(), Vector3(0.0f, 7.5f, 0.0f), 1.0f);
    // Shrinks the body child and not the root, so the blast attached to the root keeps its size.
    if (engine::Transform* body = Body()) Tweens::Scale(body, 0.0f, 0.5f);
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->StopMusic();
        audio->PlayOneShot("bossDeadAudio");
    }
    // These strings must match CreateRoutine's names, which carry the class name in just this one
    // case.
    StartCoroutine("HelmetBoss.Sweepgems");
    StartCoroutine("BossDieDropGold");
    EventMgr::DispachEvent(EventName::GAME_PAUSE, false);
    Ref<HelmetBoss> self(this);
    // The gold shower lasts about as long as this delay, so the final burst follows its end.
    StartCoroutine(BattleControl::TimeDelay(
        [self] {
            if (HelmetBoss* b = self.get()) b->BossDie();
        },
        2.0f));
}

engine::Coroutine HelmetBoss::Sweepgems() {
    BallMgr* mgr = BallMgr::Instance();
    if (!mgr) co_return;
    // A snapshot: the halves a split makes now wait for the next pass.
    std::vector<Ref<BaseBall>> pass = mgr->balls;
    for (auto it = pass.rbegin(); it != pass.rend(); ++it)
        if (BaseBall* b = it->get(); b && !b->dead) b->OnDie();
    // Passes repeat a tenth of a second apart until no live ball is left, which also catches the
    // halves made by splitting.
    co_await engine::WaitForSeconds(0.1f);
    if (LiveBallCount() > 0) StartCoroutine("HelmetBoss.Sweepgems");
}

// Drops two pieces every tenth of a second, forty in two seconds. The position is read each time,
// so the gold follows the boss as it moves to the middle.
engine::Coroutine HelmetBoss::BossDieDropGold() {
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < 2; ++k)
            if (auto* g = GoldMgr::Instance()) g->CreateGold(transform()->position());
        co_await engine::WaitForSeconds(0.1f);
    }
}

void HelmetBoss::BossDie() {
    // Read once at the start and used for both the explosion and the last twenty pieces, which
    // scatter up to five units to each side.
    const Vector3 p = transform()->position();
    if (auto* tpl = ResourceMgr::Load<GameObject>("Effect/prefab/eff_yanbao_gwl")) {
        GameObject* e = engine::Instantiate(tpl, p, transform()->rotation());
        e->transform()->set_localScale(Vector3(2.0f));
    }
    for (int i = 0; i < 20; ++i) {
        const Vector3 at = p + Vector3(engine::Random::Range(-5.0f, 5.0f), 0.0f, 0.0f);
        if (auto* g = GoldMgr::Instance()) g->CreateGold(at);
    }
    StartCoroutine("HelmetBoss.Sweepgems");
    if (BossMgr* bosses = BossMgr::Instance()) bosses->ClearBoss();
    // Sent last, after the gold is out and the boss has been cleared from its manager.
    EventMgr::DispachEvent(EventName::WIN);
}

// Turns the names used with StartCoroutine into routines; an unknown name gives an empty one. A
// new routine started by name needs a line here.
engine::Coroutine HelmetBoss::CreateRoutine(std::string_view name) {
    if (name == "HelmetBoss.Sweepgems") return Sweepgems();
    if (name == "BossDieDropGold") return BossDieDropGold();
    if (name == "UsingBlastFireBall") return UsingBlastFireBall();
    if (name == "PlayerDeadDelay") return PlayerDeadDelay();
    return {};
}
