#pragma once
// Routes the one pointer (touch 0, which is the mouse) to the widgets: the topmost raycast
// target under it gets the press; a click is a press and a release on the same target; a
// move past the drag threshold starts a drag on the nearest drag handler, which then takes
// the pointer from the pressed control (no click follows). It also keeps the selected object.
// Runs at the start of each frame, right after the input is sampled.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

class PointerEventData {
public:
    int pointerId = -1;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool used = false;
    void Use() { used = true; }
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
};

// Handler interfaces; a component receives an event by deriving from the matching one.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    static EventSystem* current();

    bool enabled = true;
    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // A fresh raycast at the pointer's current position (touch id, or -1 / 0 for the mouse).
    bool IsPointerOverGameObject(int pointerId = -1);
    // Every widget under the point, front to back.
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out);
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) { RaycastAll(e.position, out); }
    const PointerEventData& pointer() const { return pointer_; }

    // One frame of pointer routing.
    void Process();
    // Drops presses, drags and the selection (a fresh world).
    void Reset();

    // The object at or above `go` that has a component implementing I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
            if (HasHandler<I>(g)) return g;
        return nullptr;
    }
    template <class I>
    static bool HasHandler(GameObject* go) {
        if (!go) return false;
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }
    // Calls fn on every enabled component of `go` implementing I; true if any.
    template <class I, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go) return false;
        static thread_local std::vector<std::vector<Ref<Component>>> pool;
        static thread_local size_t depth = 0;
        if (pool.size() <= depth) pool.resize(depth + 1);
        auto& list = pool[depth];
        list.clear();
        for (auto& c : go->components())
            if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get());
        ++depth;
        bool any = false;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = pool[depth - 1][i].get();
            if (!c || !c->isActiveAndEnabled()) continue;
            any = true;
            fn(*dynamic_cast<I*>(c));
        }
        --depth;
        return any;
    }
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* h = GetEventHandler<I>(go);
        if (h) Execute<I>(h, fn);
        return h;
    }

private:
    void Press(GameObject* go);
    void Release(GameObject* go);
    void Move(GameObject* go);
    void Drag();
    PointerEventData pointer_;
    Ref<GameObject> selected_;
    std::vector<RaycastResult> hits_;
    bool havePosition_ = false;
    bool held_ = false;
};

}  // namespace engine
