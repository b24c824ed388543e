#pragma once
// Base of the hazards a boss leaves on the field (ice wall, blast fireballs, thunder cloud).
// A hazard has integer hit points, shown on its label when the template has one, starts
// invincible, stops every bullet that meets it and goes at "clear_chapter" (the player left
// the stage). It dies once: a second lethal hit or a "clear_chapter" in its last frame does
// nothing more.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class TextMesh;
class ParticleSystem;
}  // namespace engine
class EventArg;

class BaseBossSkill : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBossSkill)
public:
    engine::Ref<engine::TextMesh> textMesh;  // optional label of the hit points
    engine::Ref<engine::GameObject> hitedEffect;
    engine::Ref<engine::ParticleSystem> hitedEffectPS;
    int maxBlood = 0;
    int blood = 0;
    bool IsInvincible = true;

    static constexpr const char* HIT_EFFECT_PATH = "Effect/prefab/BulletFatExplosionFire 1";

    int MaxBlood() const { return maxBlood; }
    void set_MaxBlood(int v) { maxBlood = v > 0 ? v : 0; }

    // Virtual operations, in slot order.
    virtual int Blood() const { return blood; }
    // Never below 0; the label shows the new value.
    virtual void set_Blood(int v);
    // Nothing for damage <= 0; else the hit points drop, and at 0 the hazard is killed,
    // otherwise the hit effect plays at the point.
    virtual void OnDamage(const engine::Vector3& hitPoint, int damage);
    virtual void OnInitBlood(int value);
    // Destroys the hazard (once); also the "clear_chapter" handler.
    virtual void OnKill(const EventArg& param);

    void OnHitEffect(const engine::Vector3& hitPoint);
    // Killed or ended this frame: its object goes at the end of the frame.
    bool IsDying() const { return dying_; }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A bullet: damage when labelled or no longer invincible, else the hit effect only; the
    // bullet is removed either way.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Destroys the object once; false when it was already going.
    bool End();

private:
    bool dying_ = false;
};
