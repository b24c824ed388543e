#pragma once
// Base of the panels opened by name through UIMgr. A panel is created once, on its first
// opening; later openings of a panel already in the stack call OnReStart, closings OnExit.
#include "engine/core/MonoBehaviour.h"

class BasePanel : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BasePanel)
public:
    // Opened again while it already exists.
    virtual void OnReStart() = 0;
    // Closed through UIMgr.ClosePanel.
    virtual void OnExit() = 0;
};
