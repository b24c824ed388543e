#pragma once
// A ball that heals itself every period, showing a rising green "+n"; its final death drops
// the helper-tank item.
#include "battle/balls/BaseBall.h"

namespace engine {
class ParticleSystem;
class TextMesh;
}  // namespace engine

class TreatmentBall : public BaseBall {
    VT_COMPONENT(TreatmentBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void MyUpdate() override;
    void MyDie() override;

    // Hit points of one heal: 1 below 100 hit points, else the whole hundreds.
    static int Reply(int maxBlood) { return maxBlood < 100 ? 1 : maxBlood / 100; }

    int ReplyAmount() const { return reply; }
    bool LabelShowing() const { return isSkill; }
    engine::TextMesh* Label() const { return text_add.get(); }

private:
    engine::Ref<engine::ParticleSystem> healOnce;
    int reply = 1;
    float timetemp = 0.0f;
    float cd = 0.0f;
    engine::Ref<engine::TextMesh> text_add;
    bool isSkill = false;
    float alpha = 0.0f;
    float posY = 0.0f;
    float dis = 0.0f;
};
