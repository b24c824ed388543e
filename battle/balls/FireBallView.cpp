/*
 * Flies a pooled fireball from Init to OnDie and keeps a shared list of the flights under way. A
 * fresh component counts as dead, so Update and the trigger do nothing until Init has run.
 * Borders, ground, tank and EndAll all finish through OnDie, which takes the flight off the list
 * and returns the object.
 */
#include "battle/balls/FireBallView.h"

#include <algorithm>

#include "battle/balls/TagType.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "framework/resources/EffectMgr.h"
#include "merge/CarObjectPool.h"

using engine::Vector3;

void FireBallView::Awake() {
    if (engine::Transform* t = transform()->Find("ball")) ball = t->gameObject();
}

void FireBallView::Init() {
    // At scale 1, half is 0.5: the flight ends below y 0.5, or 0.5 beyond either side of the
    // screen.
    const float half = transform()->localScale().y * 0.5f;
    border_up = 15.0f;
    border_down = half;
    border_left = BattleModel::SCREEN_LEFT - half;
    border_right = BattleModel::SCREEN_RIGHT + half;
    if (ball) ball->set_tag(std::string(TagType::enemy));
    isDead = false;
    speed = START_SPEED;
    // A second Init during a flight must not list the same fireball twice.
    if (std::find(flying_.begin(), flying_.end(), engine::Ref<FireBallView>(this)) == flying_.end())
        flying_.emplace_back(this);
}

void FireBallView::Update() {
    if (isDead) return;
    const float dt = engine::Time::deltaTime();
    // At 0.02 s a frame, 6 becomes 5.92; the gap to 2 shrinks by a share each frame.
    speed = engine::Mathf::Lerp(speed, END_SPEED, dt);
    engine::Transform* t = transform();
    t->set_position(t->position() + t->up() * (dt * speed));
    const Vector3 p = t->position();
    if (p.y > border_up || p.x < border_left || p.x > border_right) {
        OnDie();
    } else if (p.y < border_down) {
        if (EffectMgr* effects = EffectMgr::Instance())
            if (engine::GameObject* fx = effects->CreateEffect("eff_firehit", 2.0f)) {
                fx->transform()->set_position(p);
                fx->transform()->set_rotation(engine::Quat::Identity());
            }
        OnDie();
    } else {
        // The turn is per frame, so its rate follows the frame rate.
        t->Rotate(Vector3(0.0f, SPIN_DEGREES, 0.0f));
    }
}

void FireBallView::OnTriggerEnter(engine::Collider& other) {
    if (isDead) return;
    if (other.gameObject()->CompareTag(TagType::Player)) OnDie();
}

void FireBallView::OnDie() {
    if (isDead) return;
    // Set before the return, so a border and a contact in one frame cannot return the object
    // twice.
    isDead = true;
    Forget();
    if (CarObjectPool* p = CarObjectPool::Instance()) p->Return(gameObject());
}

void FireBallView::EndAll() {
    // Walk a copy: each end takes itself off the list.
    std::vector<engine::Ref<FireBallView>> now = flying_;
    for (auto& r : now)
        if (FireBallView* f = r.get()) f->OnDie();
    std::erase_if(flying_, [](const engine::Ref<FireBallView>& r) { return !r; });
}

void FireBallView::Forget() {
    std::erase_if(flying_, [this](const engine::Ref<FireBallView>& r) { return !r || r == this; });
}

// An object destroyed in flight leaves no entry behind.
void FireBallView::OnDestroy() { Forget(); }

VT_REGISTER_COMPONENT(FireBallView)
