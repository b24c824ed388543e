/*
 * Runs the life of scene objects: creation, activation, lookup, messages, cloning and destruction.
 * An object owns its components, and its transform sits in slot 0 with transform_ pointing at it.
 * Activation passes through Awake, OnEnable and the world's start schedule, with flags on each
 * component that keep a step from running twice. Copies are built silently under building_, have
 * their inner references redirected, are registered, and only then are activated. Callbacks may
 * change the object or its tree, so the loops around them check the state again.
 */
#include "engine/core/GameObject.h"

#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

// The object is live at once: it is active and not building, so a component attached later gets
// its Awake inside Attach.
GameObject* GameObject::Create(std::string name) {
    auto* go = new GameObject();
    go->name_ = std::move(name);
    go->transform_ = new Transform();
    go->components_.emplace_back(go->transform_);
    go->transform_->gameObject_ = go;
    World::Get().Register(go);
    World::Get().AddRoot(go);
    return go;
}

GameObject::~GameObject() {
    // Children go first, then our own components.
    auto children = transform_ ? transform_->children_ : std::vector<Transform*>{};
    // The loop runs over a copy because each child's destructor erases its own transform from this
    // object's children_.
    for (Transform* c : children) delete c->gameObject();
    if (transform_ && transform_->parent_) {
        auto& v = transform_->parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), transform_), v.end());
    }
    // SIZE_MAX is the starting value and marks an object the world does not hold, such as a copy
    // that was never registered. The parent link is still set here, so it tells whether the object
    // was a root.
    if (worldIndex_ != SIZE_MAX) {
        if (!transform_ || !transform_->parent_) World::Get().RemoveRoot(this);
        World::Get().Unregister(this);
    }
    // Components are then dropped from the back, so the transform in slot 0 is destroyed after the
    // others.
    if (transform_) transform_->children_.clear();
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

// Brings one object and its active descendants into the given state. The caller must have settled
// activeSelf_ first, since the checks after each callback read it through activeInHierarchy. When
// deactivating, only components that had OnEnable get OnDisable.
static void ApplyActive(GameObject* go, bool active) {
    World& w = World::Get();
    if (active) {
        // Index loop: Awake may add components.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->destroying_) continue;
            if (!c->awakened_) {
                // Set before the call, so an activation triggered from inside Awake does not run
                // it a second time.
                c->awakened_ = true;
                c->Awake();
                // Awake switched the object or an ancestor off, so the remaining components and
                // the children are left alone.
                if (!go->activeInHierarchy()) return;
            }
            // Awake may have removed this component. Comparing the pointer with the slot, without
            // following it, shows whether it is still there.
            if (i >= go->components().size() || go->components()[i].get() != c) continue;
            if (c->IsEnabledFlag() && !c->enableCalled_) {
                c->enableCalled_ = true;
                c->OnEnable();
                if (!go->activeInHierarchy()) return;
            }
            if (!c->started_) w.ScheduleStart(c);
        }
    } else {
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->enableCalled_) {
                // Cleared first, so a nested deactivation from OnDisable does not call it again.
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
        w.StopRoutinesOfObject(go);
    }
    // A copy, because callbacks may reparent or add children during the walk.
    auto children = go->transform()->children();
    for (Transform* ch : children) {
        GameObject* cg = ch->gameObject();
        // A child that is off itself sees no change, and neither does anything below it: with A
        // over B (off) over C (on), toggling A stops at B. A child that a callback moved to
        // another parent is skipped too.
        if (cg->activeSelf() && cg->transform()->parent() == go->transform()) ApplyActive(cg, active);
    }
}

// Templates, half-built copies and objects being destroyed get no lifecycle calls.
void PropagateActivation(GameObject* go, bool active) {
    if (go->prototype_ || go->building_ || go->destroying_) return;
    ApplyActive(go, active);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the object stays inactive in the hierarchy whichever way the flag
    // goes, so the flag is stored and no callback runs. The parent's own activation picks it up
    // later.
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive) PropagateActivation(this, active);
}

// Takes ownership and, on an active object, runs Awake and OnEnable before returning. On an
// inactive one they wait until ApplyActive reaches the component.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Counted before the early returns, so adding to an inactive object moves the count too.
    ++attachCount_;
    if (prototype_ || building_ || destroying_) return;
    if (!activeInHierarchy()) return;
    raw->awakened_ = true;
    raw->Awake();
    // Awake may have destroyed the component or switched the object off; enabling then must not
    // follow.
    if (raw->destroying_ || !activeInHierarchy()) return;
    if (raw->IsEnabledFlag() && !raw->enableCalled_) {
        raw->enableCalled_ = true;
        raw->OnEnable();
    }
    if (!raw->started_) World::Get().ScheduleStart(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) {
        Debug::LogError("AddComponent: no component class named \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const auto* e = ComponentRegistry::Find(typeName);
    for (auto& c : components_) {
        if (c->destroying_) continue;
        // A registered name matches whatever its cast accepts, while an unregistered one must
        // equal TypeName exactly.
        if (e ? e->cast(c.get()) != nullptr : c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

// Erasing the slot destroys the component and shifts later ones down, which is why loops that run
// callbacks go by index. An unknown pointer changes nothing.
void GameObject::DetachComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            components_.erase(it);
            return;
        }
    }
}

bool GameObject::SendMessage(std::string_view method, std::string_view arg) {
    bool any = false;
    // A handler may add components and make the vector reallocate, so no iterator is held.
    // Components added during the loop get the message as well.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroying_ && c->CallMethod(method, arg)) any = true;
    }
    return any;
}

// Both the links held by the new transform and the links pointing at the old one must be moved
// before the old one is destroyed.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    for (Transform* c : t->children_) c->parent_ = t.get();
    if (old->parent_) {
        // The entry is overwritten in place, so the object keeps its position among its siblings.
        for (auto& ch : old->parent_->children_)
            if (ch == old) ch = t.get();
    }
    // The old transform is emptied so that it no longer names relatives that now belong to the new
    // one.
    old->parent_ = nullptr;
    old->children_.clear();
    t->gameObject_ = this;
    transform_ = t.get();
    // This assignment destroys the old transform; transform_ already points at the new one.
    components_[0] = std::move(t);
    transform_->MarkDirty();
}

// Compares the last name first and then climbs. For "/a/b" the parts are a and b: an object b is
// taken if its parent is a and, because of the leading slash, a has no parent. A lone "/" leaves
// no parts and gives null, and a trailing slash is ignored.
GameObject* GameObject::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    bool rootOnly = path[0] == '/';
    if (rootOnly) path.remove_prefix(1);
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t s = path.find('/');
        parts.push_back(path.substr(0, s));
        path = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
    }
    if (parts.empty()) return nullptr;
    for (GameObject* go : World::Get().allObjects()) {
        if (go->destroying_ || go->name() != parts.back() || !go->activeInHierarchy()) continue;
        const Transform* t = go->transform();
        bool ok = true;
        for (int i = int(parts.size()) - 2; i >= 0; --i) {
            t = t->parent();
            if (!t || t->gameObject()->name() != parts[size_t(i)]) {
                ok = false;
                break;
            }
        }
        // After the climb t is the transform matched to the first part, so this checks that the
        // path began at a root.
        if (ok && rootOnly && t->parent()) ok = false;
        if (ok) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Get().allObjects())
        if (!go->destroying_ && go->tag_ == tag && go->activeInHierarchy()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Get().allObjects())
        if (!go->destroying_ && go->tag_ == tag && go->activeInHierarchy()) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------------------------------
// Cloning

namespace {
// Leads from each copied object, transform and component to its copy.
struct CloneMaps {
    std::unordered_map<const Object*, Object*> map;
};

// Redirects references after a copy. A target outside the copied hierarchy is not in the map, so
// the copy goes on sharing it with the original.
class RemapVisitor : public NullFieldVisitor {
public:
    explicit RemapVisitor(const CloneMaps& m) : m_(m) {}
    using NullFieldVisitor::Field;
    void Field(std::string_view, Ref<GameObject>& r) override { Remap(r); }
    void Field(std::string_view, std::vector<Ref<GameObject>>& v) override {
        for (auto& r : v) Remap(r);
    }
    // A component reference is stored as a slot and generation pair, so it is resolved to an
    // object for the lookup and both numbers are replaced together.
    void ComponentField(std::string_view, uint32_t& slot, uint32_t& gen, Component* (*)(Component*)) override {
        Object* o = Object::Resolve(slot, gen);
        auto it = m_.map.find(o);
        if (o && it != m_.map.end()) {
            slot = it->second->slot();
            gen = it->second->generation();
        }
    }

private:
    void Remap(Ref<GameObject>& r) {
        GameObject* g = r.get();
        auto it = m_.map.find(g);
        // The cast holds because a GameObject key is mapped only to a GameObject.
        if (g && it != m_.map.end()) r = Ref<GameObject>(static_cast<GameObject*>(it->second));
    }
    const CloneMaps& m_;
};

}  // namespace

// Works in two passes because a reference may point at an object that the walk reaches later;
// remapping has to wait until the map is complete. The result is neither registered nor activated,
// and building_ stays set until FinishBuild.
GameObject* CloneHierarchy(const GameObject* src, bool asPrototype) {
    CloneMaps maps;
    std::vector<std::pair<const GameObject*, GameObject*>> order;
    // Structure first.
    std::function<GameObject*(const GameObject*, Transform*)> build = [&](const GameObject* s,
                                                                           Transform* parent) -> GameObject* {
        auto* go = new GameObject();
        go->building_ = true;
        go->prototype_ = asPrototype;
        go->name_ = s->name_;
        go->tag_ = s->tag_;
        go->layer_ = s->layer_;
        go->activeSelf_ = s->activeSelf_;
        auto tclone = s->transform_->Clone();
        // Ownership is released here and taken up again when the pointer enters components_ as
        // slot 0.
        auto* t = static_cast<Transform*>(tclone.release());
        t->gameObject_ = go;
        go->transform_ = t;
        go->components_.emplace_back(t);
        maps.map[s] = go;
        maps.map[s->transform_] = t;
        // Starts at 1 because the transform in slot 0 is already cloned.
        for (size_t i = 1; i < s->components_.size(); ++i) {
            const Component* sc = s->components_[i].get();
            if (sc->destroying_) continue;
            auto cc = sc->Clone();
            cc->gameObject_ = go;
            maps.map[sc] = cc.get();
            go->components_.push_back(std::move(cc));
        }
        if (parent) {
            t->parent_ = parent;
            parent->children_.push_back(t);
        }
        order.emplace_back(s, go);
        for (Transform* ch : s->transform_->children()) build(ch->gameObject(), t);
        return go;
    };
    GameObject* root = build(src, nullptr);
    RemapVisitor remap(maps);
    for (auto& [s, d] : order)
        for (auto& c : d->components_) c->Fields(remap);
    return root;
}

// Runs no callbacks, so the whole tree is registered before the first Awake can search for any of
// it.
void FinishBuild(GameObject* go) {
    go->building_ = false;
    World::Get().Register(go);
    for (Transform* c : go->transform()->children()) FinishBuild(c->gameObject());
}

// Registers a freshly built hierarchy in the world and runs its Awake/OnEnable.
void AdoptHierarchy(GameObject* root, Transform* parent, bool worldPositionStays) {
    FinishBuild(root);
    World::Get().AddRoot(root);
    if (parent) root->transform()->SetParent(parent, worldPositionStays);
    // Checked after parenting: under an inactive parent the copy gets no Awake yet.
    if (root->activeInHierarchy()) PropagateActivation(root, true);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    GameObject* root = CloneHierarchy(original, false);
    root->set_name(original->name() + "(Clone)");
    if (!original->isPrototype() || original->transform()->parent() == nullptr) {
        // Keep the original's world pose when it lives in the scene and we are not parenting.
        if (!parent && original->transform()->parent()) {
            // The clone carries the original's local pose, which is relative to a parent the clone
            // lacks. A root's local pose is its world pose, so a child at (1,0,0) under an
            // unrotated, unscaled parent at (10,0,0) yields a clone at (11,0,0).
            root->transform()->set_localPosition(original->transform()->position());
            root->transform()->set_localRotation(original->transform()->rotation());
            root->transform()->set_localScale(original->transform()->lossyScale());
        }
    }
    AdoptHierarchy(root, parent, worldPositionStays);
    return root;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    GameObject* root = CloneHierarchy(original, false);
    root->set_name(original->name() + "(Clone)");
    // Set while the copy is still a root, so the values act as a world pose, and before
    // activation, so Awake already sees them.
    root->transform()->set_localPosition(position);
    root->transform()->set_localRotation(rotation);
    FinishBuild(root);
    World::Get().AddRoot(root);
    // Passing true keeps the world pose just set when the parent is applied.
    if (parent) root->transform()->SetParent(parent, true);
    if (root->activeInHierarchy()) PropagateActivation(root, true);
    return root;
}

}  // namespace engine
