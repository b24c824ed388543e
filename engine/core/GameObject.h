#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // A new, active scene object at the root.
    static GameObject* Create(std::string name = "GameObject");
    // Finds an active object by name, or by path "a/b" (b whose parent is a).
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // A template held by Resources: never updated, only copied.
    bool isPrototype() const { return prototype_; }
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // By registered class name; null (and a logged error) when no such class exists.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // TriggerCallback bits of every component on the object.
    uint8_t triggerCallbacks() const {
        uint8_t m = 0;
        for (auto& c : components_) m |= c->triggerCallbacks();
        return m;
    }
    // Counts components added to live objects (AddComponent): cached listening stays valid
    // while it does not move.
    static uint64_t attachCount() { return attachCount_; }

    // Sends a message to every component that lists the method; false if none did.
    bool SendMessage(std::string_view method, std::string_view arg = {});

    // Replaces the transform with a derived kind (rect transforms), keeping pose and hierarchy.
    void ReplaceTransform(std::unique_ptr<Transform> t);

private:
    friend class World;
    friend class Object;
    friend void PropagateActivation(GameObject*, bool);
    friend GameObject* CloneHierarchy(const GameObject*, bool);
    friend void FinishBuild(GameObject*);
    friend class TemplateBuilder;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void DetachComponent(Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_->children())
            ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool prototype_ = false;
    bool destroying_ = false;
    bool building_ = false;  // being assembled: no lifecycle calls yet
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = SIZE_MAX;
    static inline uint64_t attachCount_ = 0;
};

// The object's active-in-hierarchy state changed: runs Awake/OnEnable or OnDisable down
// the tree (engine-internal).
void PropagateActivation(GameObject* go, bool active);

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// Copies an object (a template or a live object) with its children and components; the copy
// is named "<name>(Clone)". References inside the copied hierarchy point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Engine-internal: copies a hierarchy without registering it; registers a built hierarchy
// in the world and runs its Awake/OnEnable.
GameObject* CloneHierarchy(const GameObject* src, bool asPrototype);
void FinishBuild(GameObject* go);
void AdoptHierarchy(GameObject* root, Transform* parent, bool worldPositionStays);

inline void Destroy(Object* o, float delay = 0.0f) { Object::Destroy(o, delay); }
inline void DestroyImmediate(Object* o) { Object::DestroyImmediate(o); }

}  // namespace engine
