/*
 * Keeps timed speed factors for single balls. AddIceDebuff appends a factor and a duration to the
 * ball's list in a static table; Tick, run from Update, counts the durations down, drops those
 * that have run out and writes the product of the rest into the ball's BallSpeed. The table is
 * static, so entries can be added without a manager, but they take effect and expire only while
 * one ticks.
 */
#include "battle/balls/BallBuffMgr.h"

#include <algorithm>

#include "battle/balls/BaseBall.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"

engine::Ref<BallBuffMgr> BallBuffMgr::instance;
std::vector<BallBuffMgr::Entry> BallBuffMgr::iceDebuffDic;

void BallBuffMgr::Awake() { instance = this; }

void BallBuffMgr::OnDestroy() {
    // A newer manager may already have taken over the instance, so it is cleared only by its
    // current holder.
    if (instance == this) instance.reset();
}

void BallBuffMgr::AddIceDebuff(engine::GameObject* ball, float value, float time) {
    if (!ball) return;
    auto it = std::find_if(iceDebuffDic.begin(), iceDebuffDic.end(),
                           [ball](const Entry& e) { return e.first == ball; });
    if (it == iceDebuffDic.end()) {
        iceDebuffDic.emplace_back(engine::Ref<engine::GameObject>(ball), std::vector<IceDebuff>{});
        it = iceDebuffDic.end() - 1;
    }
    it->second.push_back({value, time});
}

void BallBuffMgr::RemoveBall(engine::GameObject* ball) {
    std::erase_if(iceDebuffDic, [ball](const Entry& e) { return e.first == ball; });
}

// Slow-downs run out also while the battle is paused.
void BallBuffMgr::Update() { Tick(engine::Time::deltaTime()); }

void BallBuffMgr::Tick(float deltaTime) {
    if (iceDebuffDic.empty()) {
        isIceDebuff = false;
        return;
    }
    // The flag reflects the table as this tick starts: it stays true in the tick that drops the
    // last entry and turns false in the next.
    isIceDebuff = true;
    // Last to first, so dropping an entry leaves the ones still to visit in place.
    for (size_t i = iceDebuffDic.size(); i-- > 0;) {
        auto& [obj, list] = iceDebuffDic[i];
        engine::GameObject* go = obj.get();
        if (!go) {  // the object itself is gone
            iceDebuffDic.erase(iceDebuffDic.begin() + long(i));
            continue;
        }
        for (auto& d : list) d.time -= deltaTime;
        std::erase_if(list, [](const IceDebuff& d) { return d.time <= 0.0f; });
        BaseBall* b = go->GetComponent<BaseBall>();
        if (list.empty()) {
            if (b) b->BallSpeed = 1.0f;
            iceDebuffDic.erase(iceDebuffDic.begin() + long(i));
            continue;
        }
        // Factors multiply: 0.5 and 0.8 together give 0.4, and once the 0.5 has run out the ball
        // goes back up to 0.8.
        float product = 1.0f;
        for (auto& d : list) product *= d.value;
        if (b) b->BallSpeed = product;
    }
}

VT_REGISTER_COMPONENT(BallBuffMgr)

VT_STATIC_RESET([] { BallBuffMgr::iceDebuffDic.clear(); });
