/*
 * Hands out idle copies by template name, loading and copying the template only when none is idle,
 * and ends the tweens of the whole hierarchy before an object is parked.
 */
#include "merge/CarObjectPool.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "framework/resources/ResourceMgr.h"

using engine::GameObject;

namespace {
// Nothing left over from its last use goes on moving it.
void KillTweens(engine::Transform* t) {
    // A tween may be keyed by the transform or by its object, so both are cleared.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(t->gameObject());
    for (engine::Transform* c : t->children()) KillTweens(c);
}
}  // namespace

void CarObjectPool::Awake() {
    instance = this;
    parent = GameObject::Find("GameMain");
}

void CarObjectPool::OnDestroy() {
    // Only the current holder clears the shared reference, so destroying an older component leaves
    // its successor in place.
    if (instance == this) instance.reset();
}

GameObject* CarObjectPool::Get(std::string_view templateName, std::string_view path) {
    if (GameObject* o = pool.Take(templateName)) return o;
    const std::string full = path.empty() ? "Group/Car/" + std::string(templateName) : std::string(path);
    auto* proto = ResourceMgr::Load<GameObject>(full);
    if (!proto) return nullptr;
    return engine::Instantiate(proto, parent ? parent->transform() : nullptr);
}

GameObject* CarObjectPool::Return(GameObject* o) {
    if (!o || pool.IsIdle(o)) return o;
    KillTweens(o->transform());
    pool.Return(o, parent ? parent->transform() : nullptr);
    return o;
}

VT_REGISTER_COMPONENT(CarObjectPool)
