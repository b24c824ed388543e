/*
 * Runs a coin through throw, landing, pickup and the flight to the counter. Init or SetGold
 * readies it, then Update moves it on each unpaused frame and places its shadow. Contact with the
 * tank starts GoldMoveToPlayer, which ends in GoldPickup, where the gold is credited and a tween
 * takes over; the coin is removed from GoldMgr when that tween completes. jumpIndex holds the
 * landing stage, while picking_ and dead mark the two flights and block a second credit.
 */
#include "battle/items/GoldView.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/BattleModel.h"
#include "battle/flow/GoldMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/core/ConfigMgr.h"
#include "battle/flow/DropConfig.h"
#include "battle/balls/BallLevelConfig.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/AudioMgr.h"

VT_REGISTER_COMPONENT(GoldView)

using engine::GameObject;
using engine::Vector3;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

constexpr float kShadowY = -0.7f;   // the ground line the shadow lies on
constexpr float kGroundDrop = 0.38f;  // a coin lands this far below the field's bottom

GameObject* Child(engine::Transform* t, const char* name) {
    engine::Transform* c = t->Find(name);
    return c ? c->gameObject() : nullptr;
}

}  // namespace

void GoldView::Awake() {
    engine::Transform* t = transform();
    gold1 = Child(t, "gold1");
    gold2 = Child(t, "gold2");
    gold3 = Child(t, "gold3");
    gold4 = Child(t, "gold4");
    if (gold4) _meshRenderer = gold4->GetComponentInChildren<engine::MeshRenderer>(true);
    m_collider = GetComponent<engine::SphereCollider>();
    goldToastTemplate = engine::Resources::Load<GameObject>("Gold/GoldToast");
    if (auto* proto = engine::Resources::Load<GameObject>("Gold/shadow")) {
        GameObject* parent = GameObject::Find("GameMain");
        // The shadow is not a child of the coin, so the coin's roll and shrinking don't reach it;
        // for the same reason OnDestroy has to remove it.
        _shadow = engine::Instantiate(proto, parent ? parent->transform() : nullptr);
    }
}

void GoldView::OnDestroy() {
    if (_shadow) engine::Destroy(_shadow.get());
}

void GoldView::Init() {
    _lifeDown = false;
    _life = 7.0f;
    _fadeAwayTime = 2.0f;
    decSpeedX = 0.0f;
    jumpIndex = 0;
    const auto& levels = ConfigMgr::Instance()->Get<BallLevelConfig>();
    opposit = levels.empty() ? 0.0f : levels[0].opposite * 0.5f;
    for (const DropConfig& row : ConfigMgr::Instance()->Get<DropConfig>())
        if (row.id == type) {
            gold = row.gold;
            ShowLook();
            break;
        }
    if (_meshRenderer) _meshRenderer->set_enabled(true);
    // A coin cleared while flying to the tank had its trigger off.
    if (m_collider) m_collider->set_enabled(true);
    picking_ = false;
    dead = false;
}

// type goes in first because Init looks up the row by it; m_gold goes in last because Init writes
// the row's gold over the field.
void GoldView::SetGold(int t, int m_gold) {
    type = t;
    Init();
    gold = m_gold;
}

void GoldView::ShowLook() {
    GameObject* looks[4] = {gold1.get(), gold2.get(), gold3.get(), gold4.get()};
    for (GameObject* l : looks)
        if (l) l->SetActive(false);
    // Types 100 to 103 pick gold1 to gold4: 102 gives index 2, so gold3 shows. Other types leave
    // all four hidden.
    const int i = type - 100;
    if (i >= 0 && i < 4 && looks[i]) looks[i]->SetActive(true);
}

void GoldView::Update() {
    if (!dead) {
        const GAME_STATE state = BattleModel::Instance()->gameState;
        if (state == GAME_STATE::PAUSE) return;
        Move(state == GAME_STATE::DEAD ? 0.1f : 1.0f);
    }
    UpdateShadow();
}

void GoldView::Move(float f) {
    engine::Transform* t = transform();
    Vector3 p = t->position();
    p.x += f * speedx;
    p.y += f * speedy_ * 3.0f;
    t->set_position(p);
    t->Rotate(Vector3(0.0f, 0.0f, f * speedx * -100.0f));
    speedy_ += BattleModel::GRAVITY;  // full gravity even at a tenth of the step

    if (p.x >= BattleModel::SCREEN_RIGHT) {
        speedx = -std::fabs(speedx);
        decSpeedX = ADDSPEEDX;
    } else if (p.x <= BattleModel::SCREEN_LEFT) {
        speedx = std::fabs(speedx);
        decSpeedX = -ADDSPEEDX;
    }
    // At rest the gravity just added is wiped before the landing test, so the coin doesn't count
    // as falling and jumpIndex stays at kAtRest.
    if (jumpIndex == kAtRest) speedy_ = 0.0f;
    // The speed test keeps a coin that is still under the line but already rising from counting as
    // landed again. A first landing at -0.05 leaves at 0.02, a second at -0.02 leaves at 0.01, and
    // the third stops the coin.
    if (p.y <= BattleModel::SCREEN_BOTTON - kGroundDrop && speedy_ < -0.01f) {
        const int n = jumpIndex++;
        if (n == 0) {
            speedy_ *= -0.4f;
            if (speedx > ADDSPEEDX) decSpeedX = -ADDSPEEDX;
            else if (speedx < -ADDSPEEDX) decSpeedX = ADDSPEEDX;
            t->Rotate(Vector3(0.0f, 1.0f, 0.0f), 2.0f, engine::Space::World);
        } else if (n == 1) {
            speedy_ *= -0.5f;
        } else {
            speedy_ = 0.0f;
            _lifeDown = true;
            jumpIndex = kAtRest;
        }
    }
    if (jumpIndex > 0) {
        // Friction acts from the first landing on. The cut-off is two friction steps wide, so the
        // speed can't swing past zero: 0.0012 becomes 0.0007, then 0.
        if (std::fabs(speedx) > 0.001f) speedx += decSpeedX;
        else speedx = 0.0f;
    }
}

void GoldView::UpdateShadow() {
    if (!_shadow) return;
    engine::Transform* s = _shadow->transform();
    const Vector3 p = transform()->position();
    if (dead) {
        s->set_position(Vector3(p.x, -20.0f, p.z));
        return;
    }
    const float h = p.y - kShadowY;
    s->set_position(Vector3(p.x, kShadowY, p.z));
    // With the coin at y -0.2, h is 0.5 and the scale 0.025; from h = 1 upward the shadow has no
    // size.
    s->set_localScale(Vector3(h > 1.0f ? 0.0f : 0.05f * (1.0f - h)));
}

void GoldView::OnTriggerEnter(engine::Collider& other) {
    GameObject* go = other.gameObject();
    if (dead || picking_ || go->name() == gameObject()->name()) return;
    GoldMgr* mgr = GoldMgr::Instance();
    if (!mgr || !go->CompareTag("Player")) return;
    engine::Ref<GameObject> self(gameObject());
    if (std::find(mgr->golds.begin(), mgr->golds.end(), self) == mgr->golds.end()) return;
    StartCoroutine(GoldMoveToPlayer(engine::Ref<GameObject>(go)));
}

engine::Coroutine GoldView::GoldMoveToPlayer(engine::Ref<GameObject> tank) {
    picking_ = true;
    if (m_collider) m_collider->set_enabled(false);
    engine::Transform* t = transform();
    const Vector3 start = t->position();
    Vector3 target = tank ? tank->transform()->position() : start;
    // Each step is measured from the fixed start, so what Move adds meanwhile is overwritten. If
    // the tank goes away, its last position stays the target. At 0.2 s the scale is 0.75.
    for (float elapsed = 0.0f; elapsed < 0.4f; elapsed += engine::Time::deltaTime()) {
        if (tank) target = tank->transform()->position();
        const float k = elapsed / 0.4f;
        t->set_position(engine::Vec3::Lerp(start, Vector3(target.x, 0.0f, target.z), k));
        t->set_localScale(Vector3(engine::Mathf::Lerp(1.0f, 0.5f, k)));
        co_await engine::NextFrame();
    }
    GoldPickup();
}

void GoldView::GoldPickup() {
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("pickAudio");
    GoldMgr* mgr = GoldMgr::Instance();
    if (mgr) mgr->CreateGoldToast(kCredit, transform()->position());
    // Credited before the event, so a listener that reads goldCount finds the new total.
    BattleModel::Instance()->goldCount += kCredit;
    EventMgr::DispachEvent(EventName::UPDATE_GOLD_PANEL);
    engine::Ref<GameObject> self(gameObject());
    engine::Tweens::Move(transform(), CounterPoint(), 1.0f)
        .SetEase(engine::Ease::InCubic)
        .OnComplete([self] {
            if (self)
                if (GoldMgr* m = GoldMgr::Instance()) m->RemoveGold(self.get());
        });
    // dead stops Move, leaving the position to the tween, and still turns contacts away once the
    // trigger is back on.
    dead = true;
    picking_ = false;
    if (m_collider) m_collider->set_enabled(true);
}
