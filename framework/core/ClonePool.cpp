/*
 * Reuses copies of templates instead of making new ones. Return files a copy under its own name
 * and parks it, Take hands back the one that has been idle longest, and Get falls back to
 * instantiating the template. The pool holds Ref handles, so a copy destroyed while idle reads as
 * null and is passed over. The caller must place a reused copy, since it is still parked.
 */
#include "framework/core/ClonePool.h"

#include <algorithm>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"

using engine::GameObject;

// Walks the hierarchy in place: pools take objects back every frame, and must not allocate.
void ClonePool::Quiet(GameObject* o) {
    if (!o) return;
    for (auto& c : o->components())
        if (!c->destroying_)
            if (auto* mb = dynamic_cast<engine::MonoBehaviour*>(c.get())) mb->StopAllCoroutines();
    for (engine::Transform* child : o->transform()->children()) Quiet(child->gameObject());
}

GameObject* ClonePool::Take(std::string_view templateName) {
    // The key is built in a buffer kept between calls, so a take allocates nothing.
    static std::string key;
    key.assign(templateName);
    key.append("(Clone)");
    auto it = pools_.find(key);
    if (it == pools_.end()) return nullptr;
    auto& idle = it->second;
    while (!idle.empty()) {
        GameObject* o = idle.front().get();
        idle.erase(idle.begin());
        if (o) return o;  // copies destroyed while idle drop out
    }
    return nullptr;
}

GameObject* ClonePool::Get(std::string_view folder, std::string_view templateName,
                           engine::Transform* parent) {
    // A reused copy keeps the parent that Return gave it; `parent` applies to a new copy only.
    if (GameObject* o = Take(templateName)) return o;
    std::string path = std::string(folder) + std::string(templateName);
    auto* proto = engine::Resources::Load<GameObject>(path);
    if (!proto) return nullptr;
    return engine::Instantiate(proto, parent);
}

bool ClonePool::Return(GameObject* o, engine::Transform* parent, const engine::Vector3& parking,
                       const engine::Vector3& scale) {
    // A copy filed twice could be handed to two callers, so the second Return is refused before
    // anything changes.
    if (!o || IsIdle(o)) return false;
    Quiet(o);
    // Take("NormalBall") searches "NormalBall(Clone)", so the object must still bear that name
    // here to be found again.
    pools_[o->name()].push_back(engine::Ref<GameObject>(o));
    o->transform()->SetParent(parent, true);
    o->transform()->set_position(parking);
    o->transform()->set_localScale(scale);
    return true;
}

// Expects the full copy name with "(Clone)", unlike Take, and leaves out destroyed copies that are
// still filed.
int ClonePool::IdleCount(std::string_view copyName) const {
    auto it = pools_.find(copyName);
    if (it == pools_.end()) return 0;
    return int(std::count_if(it->second.begin(), it->second.end(),
                             [](const engine::Ref<GameObject>& r) { return bool(r); }));
}

bool ClonePool::IsIdle(const GameObject* o) const {
    if (!o) return false;
    auto it = pools_.find(o->name());
    if (it == pools_.end()) return false;
    engine::Ref<GameObject> r(o);
    return std::find(it->second.begin(), it->second.end(), r) != it->second.end();
}
