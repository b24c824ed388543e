#pragma once
// A ball that, when a hit leaves it alive (at most once a period), zaps one ball near it for
// a twentieth of that ball's hit points, drawing a jagged bolt between them for 0.2 s.
#include <vector>

#include "battle/balls/BaseBall.h"

namespace engine {
class LineRenderer;
}

class LightningBall : public BaseBall {
    VT_COMPONENT(LightningBall)
public:
    static constexpr float RANGE = 15.0f;  // against the squared distance: about 4 units
    static constexpr float BOLT_TIME = 0.2f;

    void MyAwake() override;
    void MyInit() override;
    void MyUpdate() override;
    void MyDamage() override;

    void StartSkill();
    void ChainLightningAttack(const std::vector<BaseBall*>& targets);
    // Midpoint displacement: appends the start of each of the line's pieces, halving the
    // displacement until it is below `detail` (2 and 0.1 give 32 pieces).
    void CollectLinPos(const engine::Vector3& startPos, const engine::Vector3& destPos, float displace);
    void LineOn();
    void LineOff();
    void DelayLineOff(float time);

    // Damage of a zap on a ball of `maxBlood` hit points.
    static int ZapDamage(int maxBlood) { return maxBlood / 20; }

    engine::LineRenderer* Line() const { return _lineRender.get(); }
    bool IsSkill() const { return isSkill; }
    const std::vector<engine::Vector3>& LinePoints() const { return _linePosList; }

    engine::Vector3 EndPostion{0.0f};
    engine::Vector3 StartPosition{0.0f};
    float detail = 0.1f;
    float displacement = 2.0f;
    float yOffset = 0.0f;

private:
    engine::Coroutine LineOffAfter(float time);

    std::vector<BaseBall*> chainLightningTargets;  // filled and used within one call
    engine::Ref<engine::LineRenderer> _lineRender;
    std::vector<engine::Vector3> _linePosList;
    float cd = 0.0f;
    float timetemp = 0.0f;
    bool isSkill = false;
    int chainPower = 30;  // carried, never read
};
