/*
 * Bridges the handler interfaces that EventSystem looks for to listeners added at run time. Each
 * override passes its event to Fire with the matching type, and Fire looks that type up in
 * triggers, the one piece of state.
 */
#pragma once
// Calls listeners for pointer events on its object, by event type.
#include <deque>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EventTriggerType {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
    Scroll = 7, UpdateSelected = 8, Select = 9, Deselect = 10, Move = 11, InitializePotentialDrag = 12,
    BeginDrag = 13, EndDrag = 14, Submit = 15, Cancel = 16
};

// Having the component is enough to count as a handler for these interfaces, even with no listener
// for the event. EventSystem's search up the hierarchy stops at this object, so a handler higher
// up does not get that press, click, drag or drop.
class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
    VT_COMPONENT(EventTrigger)
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };
    // Appending to a deque leaves references to existing elements valid, so a running callback is
    // not moved; a vector could reallocate under it.
    std::deque<Entry> triggers;  // stable while a listener adds entries

    // Adds a listener to the entry of that type, making the entry if needed.
    void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    // The event goes on by reference, so what one listener changes, such as calling Use, is seen
    // by whoever reads it next.
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }

private:
    void Fire(EventTriggerType t, PointerEventData& e);
};

}  // namespace engine
