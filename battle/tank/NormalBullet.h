#pragma once
// The tank's bullet: a straight one rises and slides onto its row, an angled one flies along
// its turned up direction; both leave play above the field. Motion is per frame, not slowed
// by the slow motion.
#include "battle/tank/BulletBase.h"

namespace engine {
class Material;
class Renderer;
}

class NormalBullet : public BulletBase {
    VT_COMPONENT(NormalBullet)
public:

    float speedx = 0.3f;  // sideways slide per frame
    engine::Ref<engine::Renderer> meshRenderer;
    float m_multiple = 0.0f;  // the multiple whose material it shows

    // The material of a multiple 1..4; null for any other.
    static const char* MaterialPath(float multiple);

    void Awake() override;
    void Update() override;

    void OnInit(float multiple, float angle) override;
    void OnMove() override;
    void OnDie() override;

private:
    engine::Material* materials_[4] = {};  // by multiple, as loaded
};
