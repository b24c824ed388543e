#pragma once
// The plain ball: bounces, splits, and is coloured by its hit points against the tank's
// firepower.
#include <string>

#include "battle/balls/BaseBall.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class NormalBall : public BaseBall {
    VT_COMPONENT(NormalBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void MyDamage() override;

    void ChangeColor();

    // Colour band of the hit points: 1 (most) to 4 (least) against range r.
    static int ColorBand(int blood, float r);
    // The material of a band.
    static const char* BandMaterial(int band);
    // The colour rule the normal, falling and fast balls share. FindSphere takes the sphere's
    // renderer and template material from the child "ball"; Recolour loads the band's material
    // only when the band of `blood` differs from the last one shown.
    static void FindSphere(engine::GameObject* ball, engine::Ref<engine::MeshRenderer>& mesh,
                           engine::Material*& material);
    static void Recolour(int blood, int& colorType, int& oldColorType, engine::MeshRenderer* mesh);

    int ColorType() const { return colorType; }

private:
    engine::Material* ballMaterial = nullptr;  // the template's material of the sphere
    engine::Ref<engine::MeshRenderer> m_mesh;
    engine::Color oldColor{1, 1, 1, 1};
    engine::Color newColor{1, 1, 1, 1};
    int colorType = 0;
    int oldColorType = 0;
};
