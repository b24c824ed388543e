/*
 * Drives a tank from the held finger and plays its death and revival. Awake fixes the board level,
 * which OnInit needs to pick the visible parts and skills and before it hooks the battle events.
 * While the battle is PLAYING, Update moves the tank, fires, and on release tests the queued
 * finger heights for a swipe. OnDie flashes the materials and DieLater then hides the renderers;
 * OnPlayerResurgence shows them again.
 */
#include "battle/tank/PlayerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/BulletType.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"

VT_REGISTER_COMPONENT(PlayerView)

using engine::GameObject;
using engine::Input;
using engine::Vector3;
using GAME_STATE = BattleModel::GAME_STATE;

void PlayerView::Awake() {
    const PlayerModel* record = BattleModel::Instance()->playerModel.get();
    // Without a record the level is 1; the clamp keeps a saved level inside the range the part
    // names are built from.
    level = std::clamp(record ? record->level : 1, 1, GlobalConfig::MaxLevel);
    bullet1 = engine::Resources::Load<engine::Texture2D>("Bullet/bullet_1");
    bullet2 = engine::Resources::Load<engine::Texture2D>("Bullet/bullet_1_2");
    texture = bullet1;
}

void PlayerView::OnInit() {
    engine::Transform* t = transform();
    auto show = [t](const std::string& name) {
        if (engine::Transform* c = t->Find(name)) c->gameObject()->SetActive(true);
    };
    // Level 13 shows the single child "13_flight", while level 7 shows "big07_guan", "big07_lun"
    // and the engine effect. A child that is not found is skipped silently.
    if (level > 12) {
        show(std::to_string(level) + "_flight");
    } else {
        show("big0" + std::to_string(level) + "_guan");
        show("big0" + std::to_string(level) + "_lun");
        show("eff_engine");
    }
    auto* anim = GetComponentInChildren<engine::Animation>(true);
    if (anim)
        if (auto* fire = anim->GetState("Fire")) fire->speed = 2.0f;
    // Held as a Ref so the listener can tell whether the animation still exists when FIRE arrives;
    // a raw pointer could dangle.
    engine::Ref<engine::Animation> gun = anim;
    EventMgr::AddEventListener(EventName::FIRE, this, [gun](const EventArg&) {
        if (gun) gun->Play("Fire");
    });
    EventMgr::AddEventListener(EventName::PLAYER_MOVE_TO_CENTER, this,
                               [this](const EventArg&) { StartCoroutine(MoveToCenter()); });
    EventMgr::AddEventListener(EventName::PLAYER_RESURGENCE, this, [this](const EventArg&) { OnPlayerResurgence(); });
    if (level > 9)
        if (SkillMgr* skills = SkillMgr::Instance()) {
            skills->AddSkill("LightSkill", gameObject());
            skills->AddActiveSkill(101, gameObject());
        }
}

// The listeners capture this, so they must go before the object does.
void PlayerView::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void PlayerView::Update() {
    BattleModel* model = BattleModel::Instance();
    if (model->gameState != GAME_STATE::PLAYING) return;
    engine::Camera* cam = model->MainCamera.get();
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* t = transform();
    const float dt = engine::Time::deltaTime();
    if (Input::GetMouseButton(0)) {
        const Vector3 mouse = Input::mousePosition();
        // Unprojecting at the tank's own depth puts the finger's world point level with the tank,
        // so their x values can be compared.
        const float depth = cam->WorldToScreenPoint(t->position()).z;
        lastFinger_ = cam->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, depth));
        Vector3 p = t->position();
        // A finger beyond the side edges stops the movement, but the hold time still runs and the
        // tank keeps firing.
        const bool onScreen = mouse.x >= 0.0f && mouse.x <= float(engine::Screen::width());
        if (onScreen && std::fabs(lastFinger_.x - p.x) > BattleModel::EPSILON) {
            // The limits are drawn in by half the tank's width, so its sides, not its centre, stop
            // at the screen edge.
            const float left = BattleModel::SCREEN_LEFT + halfWidth, right = BattleModel::SCREEN_RIGHT - halfWidth;
            const float aim = std::clamp(lastFinger_.x, left, right);
            // velocity_ carries the speed from frame to frame; SmoothDamp needs its last value to
            // ease smoothly.
            p.x = engine::Mathf::SmoothDamp(p.x, aim, velocity_, 0.1f, dt, 500.0f);
            t->set_position(p);
            mousePosQueue.Enqueue(lastFinger_.y);
        }
        downMouseTime_ += dt;
        if (downMouseTime_ > downMouseSpeed) {
            for (int i = 0; i < 4; ++i) {
                BulletBase* b = BulletMgr::CreateBullet(BulletType::NormalBullet, 1.0f, 0.0f);
                // A bullet that could not be made is skipped together with its FIRE event; the
                // rest of the row still goes out.
                if (!b) continue;
                b->transform()->set_position(Vector3(p.x, 1.5f, 0.0f));
                // Centred on the tank: for i = 0 to 3 the offsets are -0.375, -0.125, 0.125 and
                // 0.375.
                b->SetDesX(p.x + (float(i) - 1.5f) * 0.25f);
                b->FirePower = PlayerMgr::GetFirePower();
                EventMgr::DispachEvent(EventName::FIRE);
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        downMouseTime_ = 0.0f;
        // lastFinger_ still holds the point of the last held frame, which serves as the end height
        // of the swipe.
        if (mousePosQueue.TakeSwipe(lastFinger_.y, 3.0f)) engine::Debug::Log("大招: 上");
        else engine::Debug::Log("游戏暂停");
    }
}

void PlayerView::OnTriggerEnter(engine::Collider& other) {
    GameObject* go = other.gameObject();
    if (go->CompareTag("ball")) BuffMgr::AddBuff("ShieldBuff");
    else if (go->CompareTag("boss") || go->CompareTag("bossSkill") || go->CompareTag("enemy"))
        EventMgr::DispachEvent(EventName::LOSE);
}

void PlayerView::OnDie() {
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        for (engine::Material* m : r->materials())
            engine::Tweens::MaterialColor(m, engine::Color::Red(), 0.1f, r).SetLoops(4, engine::LoopType::Yoyo);
    StartCoroutine(DieLater());
}

engine::Coroutine PlayerView::DieLater() {
    co_await engine::WaitForSeconds(0.4f);
    EventMgr::DispachEvent(EventName::CAR_DEAD_MODEL, EventArg(transform()));
    EventMgr::DispachEvent(EventName::PLAYER_DEAD_CAMERA_VIBRATION);
    // Only the renderers are switched off; the object stays active, so its listeners can still
    // hear the revival.
    ShowRenderers(false);
}

void PlayerView::OnPlayerResurgence() {
    ShowRenderers(true);
    // ShowRenderers also enables renderers on inactive children, so the wreck is hidden by
    // deactivating its object.
    if (engine::Transform* wreck = transform()->Find("bigposui")) wreck->gameObject()->SetActive(false);
}

void PlayerView::ShowRenderers(bool show) {
    for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->set_enabled(show);
}

engine::Coroutine PlayerView::MoveToCenter() {
    for (;;) {
        engine::Transform* t = transform();
        Vector3 p = t->position();
        // The tank nears the centre without landing exactly on 0, so a small threshold ends the
        // loop; MouseUping turning false ends it early.
        if (!(std::fabs(p.x) > 0.00015f) || !BattleModel::Instance()->MouseUping) co_return;
        // Each frame covers a share of the remaining distance: from x = 1 with speedRaise 5 and a
        // 0.02 s frame, the step is -0.05.
        p.x += speedRaise * -p.x * engine::Time::deltaTime() * 0.5f;
        t->set_position(p);
        co_await engine::NextFrame();
    }
}
