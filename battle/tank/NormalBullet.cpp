/*
 * Flies the tank's bullet and dresses it by its multiple. OnInit makes a pooled bullet live again,
 * Update moves it until it passes the top of the field, and BulletMgr then calls OnDie and parks
 * it.
 */
#include "battle/tank/NormalBullet.h"

#include <cmath>

#include "battle/flow/BattleModel.h"
#include "battle/flow/Playfield.h"
#include "battle/tank/BulletMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

VT_REGISTER_COMPONENT(NormalBullet)

using engine::Vector3;

// Exact comparison works because the multiples are small whole numbers turned into floats. The
// null for other values also keeps OnInit's index within its four slots.
const char* NormalBullet::MaterialPath(float multiple) {
    if (multiple == 1.0f) return "Bullet/Materials/NormalBullet_1";
    if (multiple == 2.0f) return "Bullet/Materials/NormalBullet_2";
    if (multiple == 3.0f) return "Bullet/Materials/NormalBullet_3";
    if (multiple == 4.0f) return "Bullet/Materials/NormalBullet_4";
    return nullptr;
}

void NormalBullet::Awake() { meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true); }

void NormalBullet::OnInit(float multiple, float angle) {
    if (multiple != m_multiple && meshRenderer) {
        if (const char* path = MaterialPath(multiple)) {
            // Each bullet looks its materials up once; reused bullets change look without a
            // load (or the allocations of one).
            engine::Material*& m = materials_[size_t(multiple) - 1];
            if (!m) m = engine::Resources::Load<engine::Material>(path);
            if (m) meshRenderer->set_sharedMaterial(m);
        }
    }
    dead = false;
    m_multiple = multiple;
    Angle = angle;
    // A straight bullet keeps its rotation: the pool cleared it.
    if (angle != 0.0f) transform()->set_eulerAngles(Vector3(0.0f, 0.0f, angle));
}

void NormalBullet::Update() {
    if (dead || BattleModel::Instance()->gameState == BattleModel::GAME_STATE::PAUSE) return;
    OnMove();
}

void NormalBullet::OnMove() {
    engine::Transform* t = transform();
    Vector3 p = t->position();
    if (Angle == 0.0f) {
        const float d = desX - p.x;
        if (std::fabs(d) <= BattleModel::EPSILON || std::fabs(d) <= speedx) p.x = desX;
        else p.x += d > 0.0f ? speedx : -speedx;
        p.y += BattleModel::BULLET_SPEED;
    } else {
        // Speed is measured along the tilted direction, so an angled bullet climbs a little slower
        // than a straight one; desX plays no part.
        p += t->up() * BattleModel::BULLET_SPEED;
    }
    t->set_position(p);
    // Comes after the position is written: removal parks the object, and a later write would pull
    // it back into the field.
    if (p.y > PLAYFIELD_TOP) BulletMgr::RemoveBullet(gameObject());
}

void NormalBullet::OnDie() { dead = true; }
