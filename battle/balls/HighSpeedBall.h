#pragma once
// A plain ball on faster time factors, coloured by hit points like the plain ball.
#include "battle/balls/BaseBall.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class HighSpeedBall : public BaseBall {
    VT_COMPONENT(HighSpeedBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void MyDamage() override;

    void ChangeColor();
    int ColorType() const { return colorType; }

private:
    engine::Material* ballMaterial = nullptr;
    engine::Color oldColor{1, 1, 1, 1};
    engine::Color newColor{1, 1, 1, 1};
    engine::Ref<engine::MeshRenderer> m_mesh;
    int colorType = 0;
    int oldColorType = 0;
};
