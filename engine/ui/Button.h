#pragma once
// A control that calls its click listeners when pressed and released on it while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    VT_COMPONENT(Button)
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // A click from code (same rules as a real one).
    void Press();
};

}  // namespace engine
