/*
 * Turns the sampled mouse state into press, release, hover and drag callbacks. Process refreshes
 * the position and the raycast first, then runs Press, Release, Move and Drag in that order on the
 * front hit. These steps share pointer_, which carries a gesture from one frame to the next.
 * Callbacks can destroy objects or change that state, so targets are held as Ref and read again
 * after a callback where they are still needed.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

EventSystem* EventSystem::current() {
    static EventSystem es;
    return &es;
}

// Sends no up, end-drag or deselect callbacks. Clearing havePosition_ gives the next Process a
// zero delta instead of a jump from the old position.
void EventSystem::Reset() {
    pointer_ = PointerEventData{};
    selected_.reset();
    havePosition_ = false;
    held_ = false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before the callbacks so that handlers already see the new selection. If OnDeselect
    // selects something else, the check below skips the outdated OnSelect.
    selected_ = Ref<GameObject>(go);
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RaycastAll(const Vector2& sp, std::vector<RaycastResult>& out) { CanvasRegistry::RaycastAll(sp, out); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    Vector2 p;
    if (pointerId <= 0) {
        p = Vector2(Input::mousePosition());
    } else {
        bool found = false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == pointerId) {
                p = t.position;
                found = true;
            }
        if (!found) return false;
    }
    static std::vector<RaycastResult> hits;
    RaycastAll(p, hits);
    return !hits.empty();
}

void EventSystem::Process() {
    if (!enabled) return;
    PointerEventData& d = pointer_;
    Vector2 pos(Input::mousePosition());
    d.delta = havePosition_ ? pos - d.position : Vector2(0.0f);
    d.position = pos;
    havePosition_ = true;
    d.pointerId = -1;
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    RaycastAll(pos, hits_);
    d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    GameObject* go = d.pointerCurrentRaycast.gameObject;
    // Both can be true in one frame; pressing first lets a tap shorter than a frame still click.
    if (pressed) Press(go);
    if (released) Release(go);
    // A button that is down without a press having been seen here does not count as held, so it
    // cannot start a drag.
    held_ = Input::GetMouseButton(0) && (held_ || pressed);
    Move(go);
    if (held_ && !released) Drag();
}

void EventSystem::Press(GameObject* go) {
    PointerEventData& d = pointer_;
    d.used = false;
    d.eligibleForClick = true;
    d.delta = Vector2(0.0f);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Pressing anything that cannot be selected drops the selection.
    if (GetEventHandler<ISelectHandler>(go) != currentSelectedGameObject()) SetSelectedGameObject(nullptr);
    GameObject* pressedGo = ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no down handler in the chain, the nearest click handler takes the press, so that
    // Release can match it.
    if (!pressedGo) pressedGo = GetEventHandler<IPointerClickHandler>(go);
    float now = Time::unscaledTime();
    // The gap is measured between presses: presses on one object at 0.0, 0.2 and 0.4 s count 1, 2,
    // 3, and one at 0.8 s starts again at 1.
    if (pressedGo && pressedGo == d.lastPress.get() && now - d.clickTime < 0.3f) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Ref<GameObject>(pressedGo);
    d.rawPointerPress = Ref<GameObject>(go);
    d.lastPress = Ref<GameObject>(pressedGo);
    // The drag target is fixed at press time. Its OnInitializePotentialDrag may clear
    // useDragThreshold to make the drag start without the minimum distance.
    d.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(go));
    if (GameObject* dg = d.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(dg, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(GameObject* go) {
    PointerEventData& d = pointer_;
    GameObject* pressed = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(go);
    pressed = d.pointerPress.get();  // the up handler may have destroyed it
    // The object that took the press must itself be the nearest click handler under the release. A
    // child with just a down handler therefore blocks the click of its clickable parent.
    if (pressed && pressed == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // OnDrop comes before OnEndDrag, and pointerDrag is still set, so the drop target can read
    // what is being dropped.
    if (d.pointerDrag && d.dragging)
        ExecuteHierarchy<IDropHandler>(go, [&](IDropHandler& h) { h.OnDrop(d); });
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    if (GameObject* dg = d.pointerDrag.get(); dg && d.dragging)
        Execute<IEndDragHandler>(dg, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.reset();
    held_ = false;
}

void EventSystem::Move(GameObject* go) {
    PointerEventData& d = pointer_;
    GameObject* old = d.pointerEnter.get();
    if (old == go) return;
    // Exit the old chain and enter the new one, below their common ancestor.
    auto contains = [](GameObject* chainStart, GameObject* x) {
        for (Transform* t = chainStart ? chainStart->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == x) return true;
        return false;
    };
    static std::vector<Ref<GameObject>> exits, enters;
    exits.clear();
    enters.clear();
    // Moving from A/B/C to A/D exits C and B and enters D, while A hears nothing. Both lists are
    // complete before the first callback, so a handler that reparents objects cannot disturb the
    // walk.
    for (Transform* t = old ? old->transform() : nullptr; t; t = t->parent()) {
        if (contains(go, t->gameObject())) break;
        exits.emplace_back(t->gameObject());
    }
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (contains(old, t->gameObject())) break;
        enters.emplace_back(t->gameObject());
    }
    d.pointerEnter = Ref<GameObject>(go);
    for (auto& r : exits) Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    for (auto& r : enters) Execute<IPointerEnterHandler>(r.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Drag() {
    PointerEventData& d = pointer_;
    GameObject* dg = d.pointerDrag.get();
    if (!dg) return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        float th = float(pixelDragThreshold);
        // Squared lengths avoid a square root: with a threshold of 10, a move of (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (d.useDragThreshold && glm::dot(moved, moved) < th * th) return;
        Execute<IBeginDragHandler>(dg, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        dg = d.pointerDrag.get();
        if (!dg) return;
    }
    // The drag takes the pointer from a different pressed control: it gets its up, no click.
    if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != dg) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
    }
    if (d.delta != Vector2(0.0f)) Execute<IDragHandler>(dg, [&](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace engine
