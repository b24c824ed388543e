#pragma once
// The boss of every boss stage. It enters from above, wanders, dodges and uses its two
// normal skills; at half hit points it retreats once behind a shield and charges from wall
// to wall into a stun; from 30 % (or once the field is empty and no fire-attack ball is
// left) it rages with its own skills. Its behaviour is the thirteen states of
// HelmetBossStates.h; this class holds their data and the steps they call.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "bosses/BaseBoss.h"
#include "bosses/BossState.h"
#include "bosses/BossSteering.h"
#include "bosses/Skill.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "framework/core/SceneObjectPool.h"

namespace engine {
class Animator;
class LineRenderer;
class Material;
class Texture2D;
class Collider;
}  // namespace engine
class BattleControl;

class HelmetBoss : public BaseBoss, public BossSteering {
    VT_COMPONENT(HelmetBoss)
public:
    using State = BossState<HelmetBoss>;

    State* bossState = nullptr;
    State* bossPreviousState = nullptr;

    std::array<std::vector<Skill>, 2> skillList;  // [0] normal, [1] rage
    int ballAmount = 0;       // fire-attack balls left
    int createBallCount = 0;  // balls the boss keeps on the field
    bool isDodge = true;
    int dodgeCount = 9;  // a dodge happens when the hit-point tenths drop below it
    bool isHideMyself = true;
    float createBallStopTime = 1.0f;
    float hideMyselfSpeed = 0.0f;
    float trembleTime = 10.0f;
    float dizzinessTime = 0.0f;
    bool isRage = false;
    float moveStopTime = 1.0f;
    float rotT = 0.0f;

    engine::Ref<engine::GameObject> shield;
    engine::GameObject* shieldTemplate = nullptr;
    engine::Ref<engine::GameObject> stunnedCirclingStars;
    engine::Ref<engine::Animator> animator;
    engine::Material* material = nullptr;
    std::vector<std::string> texturePaths;  // the template's body textures, by chapter
    std::vector<engine::Texture2D*> textures;
    engine::Ref<engine::GameObject> hitedEffect;
    engine::GameObject* bossCreateBallEffTemplate = nullptr;
    engine::Ref<BattleControl> battleControl;
    float detail = 0.1f;
    float displacement = 2.0f;

    SceneObjectPool skillIndicatorPool{SceneObjectPool::Factory{}};
    engine::GameObject* skillIndicatorTemplate = nullptr;
    engine::GameObject* iceWallTemplate = nullptr;
    engine::GameObject* blastFireBallTemplate = nullptr;
    engine::GameObject* thunderCloudTemplate = nullptr;
    engine::Ref<engine::GameObject> thunderCloudTarget;
    engine::Ref<engine::LineRenderer> lineRender;
    std::vector<engine::Vector3> linePosList;
    engine::Sequence attackSequence;
    engine::Sequence fireSequence;

    // Engine callbacks.
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // BaseBoss.
    void DamageState(bool isDamage) override;
    void BossDead() override;
    void OnHitEffect(const engine::Vector3& hitPoint) override;
    void StateUpdate() override;
    void OnPlayerDead(const EventArg& param) override;

    // State machine: old Exit, then new Enter.
    void BossChangeState(State* newState);
    void RevertToPreviousState() { BossChangeState(bossPreviousState); }

    // Set-up steps, public so tests can rebuild them from a table.
    void SetSkills(const std::vector<std::pair<int, int>>& idAndCdMs);
    void SetChapterTexture(int chapter);

    // Steering.
    float SlowFactor() const;
    void Move();
    void Look(const engine::Vector3& pos);
    void GetMovePoint();
    void Idle();
    void Rage();
    void Dodge();
    void RandomImpact();
    void MoveStopEnter(float time) { moveStopTime = time; }
    void MoveStop();

    // Phase tests.
    bool CanHideMyself() const;
    bool CanRage() const;
    bool CanDodge() const;
    float BloodRate() const { return MaxBlood() > 0.0f ? Blood() / MaxBlood() : 0.0f; }

    // The steps the states run.
    void MoveToCenter();
    void HideMyselfEnter();
    void HideMyselfStep();
    void TrembleStep();
    void TrembleExit();
    void DizzinessEnter();
    void DizzinessStep();
    void DizzinessExit();
    void AwakenEnter();
    void Spin(int topUp);  // 0 entry, 1 retreat, 2 rage
    void CreateBall(int topUp);
    void MakeShield();
    void DropShield();

    // Attacks.
    void FireAttack();
    void DashAttack();
    void CreateIceWall();
    void CreateBlastFireBall();
    void CreateThunderCloudStart();
    void CreateThunderCloud();
    void CreateLin(const engine::Vector3& start, const engine::Vector3& end);
    void CollectLinPos(const engine::Vector3& a, const engine::Vector3& b, float d);
    void FirestMeetBossTimeStop();
    void BossDie();

    // Every dash marker this boss has made, idle or on the ground.
    const std::vector<engine::Ref<engine::GameObject>>& Markers() const { return markers_; }

    static int LiveBallCount();
    engine::Transform* Body() const;  // the child "boss"

protected:
    engine::Coroutine CreateRoutine(std::string_view name) override;

private:
    bool Ready(Skill& s) const { return s.time >= s.cd; }
    bool ReadyFor(int id, Skill& s);
    void SpawnEntries(int quantity, const std::function<engine::Vector3(int)>& where, float speedx);
    void Effect(engine::GameObject* tpl, const engine::Vector3& pos, float scale);
    engine::GameObject* PlayerBody() const;

    engine::Coroutine FireAttack_CreateBall(int count);
    engine::Coroutine FirestMeetBossSkillIndicatorColor(engine::Ref<engine::GameObject> marker);
    engine::Coroutine UsingBlastFireBall();
    engine::Coroutine Sweepgems();
    engine::Coroutine BossDieDropGold();
    engine::Coroutine PlayerDeadDelay();

    std::vector<engine::Ref<engine::GameObject>> markers_;  // every marker made, to go with the boss
    std::deque<int> queue_;
};
