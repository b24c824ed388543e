/*
 * Drives a helper tank along x behind its leader and fires a bullet on each FIRE event. Start
 * finds the child parts and registers the listener; Update moves the tank through Follow, whose
 * speed also turns the wheels. Fire sets the gun's status to 1 and Update puts it back to 0 while
 * MouseUping is set. Parts that were not found are skipped.
 */
#include "battle/buffs/SeparationView.h"

#include <cmath>

#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/BulletType.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(SeparationView)

using engine::Vector3;

namespace {

// Gives null for a missing child, so callers can store the result and test it later.
engine::GameObject* Child(engine::Transform* t, const char* path) {
    engine::Transform* c = t->Find(path);
    return c ? c->gameObject() : nullptr;
}

}  // namespace

void SeparationView::Start() {
    engine::Transform* t = transform();
    t->set_localScale(Vector3(0.75f));
    fireEffect = Child(t, "fireEffect");
    if (fireEffect) {
        fireEffect->transform()->set_localScale(Vector3(0.75f));
        fireEffectPS = fireEffect->GetComponent<engine::ParticleSystem>();
        // Kept hidden until the first shot; Fire activates it before playing the particles.
        fireEffect->SetActive(false);
    }
    if (engine::GameObject* g = Child(t, "Player4_2/gun")) gun = g->GetComponent<engine::Animator>();
    lun1 = Child(t, "Player4_2/lun/05_lun01");
    lun2 = Child(t, "Player4_2/lun/05_lun02");
    lun3 = Child(t, "Player4_2/lun/05_lun013");
    EventMgr::AddEventListener(EventName::FIRE, this, [this](const EventArg&) { Fire(); });
}

// The listener captures this object, so it must not outlive its active time.
void SeparationView::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

// The error e is the distance to the leader beyond the wanted spacing, and s is the leader's side.
// With x 0, leader 3, spacing 1 and a 0.02 s frame, e is 2 and the step is 0.4 towards the leader.
// With the leader at 0.5, e is -0.5 and the step is -0.06, away from it. At equal positions s is
// -1, so the helper backs off to the right.
float SeparationView::Follow(float x, float leaderX, float deltaTime) {
    const float e = std::fabs(leaderX - x) - distance - gap;
    const float s = leaderX > x ? 1.0f : -1.0f;
    if (e > BattleModel::EPSILON) {
        speed = deltaTime * e * s * 10.0f;
        x += speed;
    } else if (e < -BattleModel::EPSILON) {
        speed = deltaTime * speedRaise * e * s;  // too close: back away
        x += speed;
    }
    return x;
}

void SeparationView::Update() {
    if (BattleModel::Instance()->MouseUping && gun) gun->SetInteger("status", 0);
    if (player) {
        engine::Transform* t = transform();
        Vector3 p = t->position();
        p.x = Follow(p.x, player->transform()->position().x, engine::Time::deltaTime());
        t->set_position(p);
    }
    // The step is signed, so the wheels reverse with the direction of travel; lun2 turns against
    // the other two.
    if (lun1) lun1->transform()->Rotate(Vector3(0.0f, -100.0f * speed, 0.0f));
    if (lun2) lun2->transform()->Rotate(Vector3(0.0f, 100.0f * speed, 0.0f));
    if (lun3) lun3->transform()->Rotate(Vector3(0.0f, -100.0f * speed, 0.0f));
}

void SeparationView::Fire() {
    const float x = transform()->position().x;
    // Without a bullet the muzzle effect and gun animation still run. The bullet starts at a fixed
    // height of 1 and depth of 0, whatever the helper's own are, and its target x equals its start
    // x. Fire power is read at each shot, so later changes reach the next bullet.
    if (BulletBase* b = BulletMgr::CreateBullet(BulletType::NormalBullet, 1.0f, 0.0f)) {
        b->transform()->set_position(Vector3(x, 1.0f, 0.0f));
        b->SetDesX(x);
        b->transform()->set_rotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        b->FirePower = PlayerMgr::GetFirePower();
    }
    if (fireEffect) {
        fireEffect->SetActive(true);
        if (fireEffectPS) fireEffectPS->Play();
    }
    if (gun) gun->SetInteger("status", 1);
}

void SeparationView::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // Raised when the contact ends, not when it begins. The helper only reports itself as the
    // event's argument; it does not remove itself here.
    if (go->CompareTag("ball") || go->CompareTag("boss"))
        EventMgr::DispachEvent(EventName::SEPARATION_DAED, EventArg(gameObject()));
}
