/*
 * Moves a pickup in per-frame steps that use no delta time, and turns the tank's touch into a
 * buff. OnInit renews the bounce speed, Type sets both the picture and the buff name, and Update
 * keeps the item moving between walls and floor. A touch counts only while BuffMgr::propsList
 * holds the item; the stored name then goes to BuffMgr.
 */
#include "battle/items/BattleItemView.h"

#include <algorithm>

#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "framework/core/ConfigMgr.h"
#include "battle/balls/BallLevelConfig.h"
#include "framework/resources/ParticleAutoDestruction.h"

VT_REGISTER_COMPONENT(BattleItemView)

using GAME_STATE = BattleModel::GAME_STATE;

float BattleItemView::BounceSpeed() {
    const auto& rows = ConfigMgr::Instance()->Get<BallLevelConfig>();
    return rows.empty() ? 0.0f : rows[0].opposite * 0.5f;
}

void BattleItemView::Awake() {
    effStarsTemplate = engine::Resources::Load<engine::GameObject>("Effect/prefab/Stars01");
    // The child named icon is preferred; the item's own renderer serves when that child, or its
    // renderer, is absent.
    if (engine::Transform* t = transform()->Find("icon")) icon_ = t->gameObject()->GetComponent<engine::Renderer>();
    if (!icon_) icon_ = GetComponent<engine::Renderer>();
}

void BattleItemView::Start() { opposit = BounceSpeed(); }

void BattleItemView::OnInit() { opposit = BounceSpeed(); }

void BattleItemView::Type(std::string_view v) {
    type = std::string(v);
    auto* tex = engine::Resources::Load<engine::Texture2D>("BattleItem/" + type);  // a missing one is logged
    if (icon_)
        if (engine::Material* m = icon_->material()) m->SetTexture("_MainTex", tex);
}

void BattleItemView::Update() {
    const GAME_STATE state = BattleModel::Instance()->gameState;
    if (state == GAME_STATE::PAUSE) return;
    // After the tank's death the step shrinks to a tenth, while gravity below still adds its full
    // amount each frame.
    const float f = state == GAME_STATE::DEAD ? 0.1f : 1.0f;
    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    p.x += f * speedx;
    p.y += f * speedy_;
    t->set_position(p);
    speedy_ += BattleModel::GRAVITY;
    // The sign is set from absSpeedx instead of flipped, so an item still beyond the wall on the
    // next frame keeps heading inward.
    if (p.x >= BattleModel::SCREEN_RIGHT) speedx = -absSpeedx;
    else if (p.x <= BattleModel::SCREEN_LEFT) speedx = absSpeedx;
    // Setting the speed instead of negating it discards the gravity just added and the speed of
    // the fall, so bounces neither fade nor grow.
    if (p.y <= BattleModel::SCREEN_BOTTON) speedy_ = opposit;
    t->Rotate(engine::Vector3(0.0f, 0.0f, speedx > 0.0f ? -2.0f : 2.0f));
}

void BattleItemView::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    engine::Ref<engine::GameObject> self(gameObject());
    if (std::find(BuffMgr::propsList.begin(), BuffMgr::propsList.end(), self) == BuffMgr::propsList.end()) return;
    if (effStarsTemplate) {
        engine::Transform* t = transform();
        engine::GameObject* stars = engine::Instantiate(effStarsTemplate, t->position(), t->rotation());
        // The copy goes when its sparkle is over.
        if (!stars->GetComponent<ParticleAutoDestruction>()) stars->AddComponent<ParticleAutoDestruction>();
    }
    const std::string granted = type;  // RemoveProps may hand the item out again before AddBuff
    BuffMgr::RemoveProps(gameObject());
    BuffMgr::AddBuff(granted);
}
