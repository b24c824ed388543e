#pragma once
// Base of every enemy ball: spawn set-up, the bounce with slow motion, contacts, damage and
// death with splitting. Kinds change behaviour only through the virtual hooks.
#include <span>
#include <string>
#include <vector>

#include "battle/balls/BallData.h"
#include "battle/balls/BallDieType.h"
#include "battle/balls/BallMotion.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/EventCallback.h"

namespace engine {
class ParticleSystem;
class TextMesh;
}  // namespace engine

class BaseBall : public engine::MonoBehaviour, public BallMotion {
    VT_ABSTRACT_COMPONENT(BaseBall)
public:
    BaseBall() = default;
    BaseBall(const BaseBall&) = default;

    // The motion fields (speedx, speedy, canMove, absSpeedx, BallSpeed, slow, upMouseSpeed,
    // downMouseSpeed, diameter, movingToCenter, opposit, leftPos, rightPos, level) live in
    // BallMotion.
    engine::Ref<engine::GameObject> ball;      // child "ball", the visible sphere
    engine::Ref<engine::TextMesh> text_num;    // 3D text of the child "text_num", the hit points
    int maxBlood = 0;
    int blood = 0;
    int ballindex = -1;
    std::string type;
    int layer = 0;
    bool dead = false;
    BallData ballData;
    int coincidenceCount = 0;
    std::vector<engine::Ref<BaseBall>> LowOverlapList;
    std::vector<engine::Ref<BaseBall>> HighOverlapList;
    float height = 0.0f;
    engine::Ref<engine::GameObject> hitedEffect;  // hit spark, a child of the sphere
    engine::Ref<engine::ParticleSystem> hitedEffectPS;
    float _shake = 0.0f;
    bool isPlayerDead = false;
    bool isBallHittingTheGround = false;
    float cdTime = 0.0f;
    float interval = 0.0f;
    float skillTime = 0.0f;
    bool hasSkill = false;
    float skillRange = 0.0f;
    bool isSkilling = false;
    bool canSkill = false;
    BallDieType dieType = BallDieType::Null;
    int dragEnergy = 0;
    int id = 0;
    bool isActive = false;
    std::string code;

    // Properties.
    int Blood() const { return blood; }
    void set_Blood(int v);  // capped at maxBlood, the number refreshed
    int MaxBlood() const { return maxBlood; }
    int Level() const { return level; }
    int Ballindex() const { return ballindex; }
    int Layer() const { return layer; }
    void set_Layer(int v);

    // Virtual hooks, in slot order.
    virtual void OnDie();
    virtual void MyAwake() {}
    virtual void MyInit() {}
    virtual void MyUpdate() {}
    virtual void HasSkill() {}
    virtual void OnSkill(std::span<BaseBall* const> lists) { (void)lists; }
    virtual void OffSkill();
    virtual void EnterBall(engine::Collider& other) { (void)other; }
    virtual void EnterBullet(engine::Collider& other);
    virtual void EnterPlayer(engine::Collider& other);
    virtual void OnMove();
    virtual void MyDamage() {}
    virtual void MyDie() {}

    void OnInit(const BallData& data);
    void OnDamage(int booldNum, const engine::Vector3& pos);
    void DivideBall();
    void ShrinkBall();
    void PlayHited(const engine::Vector3& _bullet);
    void SetActive(bool active);
    void MovingCenterStage();
    void MovingStage();
    void CheckSkill();

    // Gold of a level-1 kill: DropGold times the whole hundreds of hit points, cut toward
    // zero, at least 1.
    static int KillGold(double dropGold, int maxBlood);

    // The number as it is shown now, and the colour of its material.
    const std::string& NumberText() const { return numberText_; }
    engine::Color NumberColor() const;

    // The ball went back to its pool: its routines end, and what they would have undone
    // at their end is undone now, so the next spawn does not inherit a pause or a skill.
    void OnReturnedToPool();

    // Engine callbacks.
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void ShowNumber();
    void PlayerDead(const EventArg&);
    void OnBallMoveStop(const EventArg&);

private:
    engine::Coroutine CloseSkill(float delay);
    engine::Coroutine PlayerDeadFor(float seconds);
    engine::Coroutine MoveStopFor(float seconds);
    engine::Coroutine WRLoop(int steps, float tankX);
    void SetNumberColor(const engine::Color& c);

    std::string numberText_;
    std::vector<BaseBall*> rangeScratch_;  // reused by CheckSkill, so armed skills do not allocate
    bool dying_ = false;                   // OnDie is running: a nested death does nothing
    double groundPauseEnd_ = 0.0;          // game time at which a ground pause ends
};
