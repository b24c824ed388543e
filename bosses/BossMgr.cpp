/*
 * Spawns a battle's boss from a template and holds it by a Ref, so a boss destroyed elsewhere
 * reads as null.
 */
#include "bosses/BossMgr.h"

#include "bosses/BaseBoss.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/resources/ResourceMgr.h"

VT_REGISTER_COMPONENT(BossMgr)

namespace {
engine::Ref<BossMgr> g_instance;
}

BossMgr* BossMgr::Instance() { return g_instance.get(); }

void BossMgr::Awake() {
    g_instance = this;
    parent = engine::GameObject::Find("GameMain");
}

void BossMgr::OnDestroy() {
    // A newer manager may have taken the slot in its Awake; only the current holder may empty it.
    if (g_instance.get() == this) g_instance.reset();
}

engine::GameObject* BossMgr::CreateBoss(const std::string& templateName, const engine::Vector3& pos, int blood) {
    auto* tpl = ResourceMgr::Load<engine::GameObject>("Boss/" + templateName);
    if (!tpl) {
        engine::Debug::LogError("BossMgr: no boss template \"Boss/" + templateName + "\"");
        return nullptr;
    }
    engine::GameObject* o = engine::Instantiate(tpl, parent ? parent->transform() : nullptr);
    // A template without a BaseBoss is still placed and kept, only no hit points are set.
    if (auto* b = o->GetComponent<BaseBoss>()) {
        b->_maxBlood = blood > 0 ? float(blood) : 0.0f;
        b->set_Blood(float(blood));
    }
    o->transform()->set_position(pos);
    boss_ = o;
    return o;
}

void BossMgr::ClearBoss() {
    if (engine::GameObject* o = boss_.get()) engine::Destroy(o);
    boss_.reset();
}

// The stored boss is forgotten even when the argument is null or another object.
void BossMgr::RemoveBoss(engine::GameObject* o) {
    if (o) engine::Destroy(o);
    boss_.reset();
}
