#pragma once
// A stack of idle scene objects with a factory for when it runs dry. Objects are held by
// weak handles: one destroyed while idle simply drops out.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

class SceneObjectPool {
public:
    using Factory = std::function<engine::GameObject*()>;

    explicit SceneObjectPool(Factory factory);

    const Factory& NewObjectFunc() const { return NewObjectFunc_; }
    void SetNewObjectFunc(Factory f) { NewObjectFunc_ = std::move(f); }

    // Parks `o` at (10000, 10000, 10000), still active, on top of the stack.
    void Push(engine::GameObject* o);
    // The last object pushed, where it was parked; a new one from the factory when empty.
    engine::GameObject* Pop();
    // Hides `o` and puts it on top of the stack.
    void UIPush(engine::GameObject* o);
    // The last object pushed, shown again; when empty, the factory's object as it made it.
    engine::GameObject* UIPop();

    int Count() const;
    // The top idle object without taking it, or null.
    engine::GameObject* Peek() const;

private:
    // Adds `o` unless it is already idle here: a second return has no effect.
    bool Add(engine::GameObject* o);
    engine::GameObject* TakeTop();

    std::vector<engine::Ref<engine::GameObject>> list;
    Factory NewObjectFunc_;
};
