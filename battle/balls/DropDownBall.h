#pragma once
// A ball that falls straight down before its first bounce, by frame time, then bounces like
// the plain ball (without its top limit). Coloured by hit points like the plain ball; its
// final death moves the first-battle guide on.
#include "battle/balls/BaseBall.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class DropDownBall : public BaseBall {
    VT_COMPONENT(DropDownBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void OnMove() override;
    void MyDamage() override;
    void MyDie() override;

    void ChangeColor();
    void MovingStage(float slow);
    void MovingCenterStage(float slow);

    bool IsDropDown() const { return isDropDown; }
    int ColorType() const { return colorType; }

    // Fall speeds in units per second at full time factor: above `height`, and below it.
    static constexpr float FAST_FALL = 2.0f;
    static constexpr float SLOW_FALL = 0.5f;

private:
    engine::Material* ballMaterial = nullptr;
    engine::Color oldColor{1, 1, 1, 1};
    engine::Color newColor{1, 1, 1, 1};
    bool isBallHittingGround = false;
    bool isDropDown = false;
    bool isDownStop = false;
    float downStopTime = 0.0f;  // nothing sets it: the stop at `height` lasts one frame
    int colorType = 0;
    int oldColorType = 0;
    engine::Ref<engine::MeshRenderer> m_mesh;
    double groundPauseEnd_ = 0.0;
};
