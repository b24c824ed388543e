#pragma once
// Base of the buff components on the tank's root. BuffMgr attaches them by class name and
// lists them; each kind starts its effect on creation and ends it in OnRemove, which also
// takes it off BuffMgr's list and destroys the component.
#include <string>

#include "engine/core/MonoBehaviour.h"

class BaseBuff : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBuff)
public:
    float cdTime = 10.0f;     // seconds a timed buff lasts
    bool isForever = false;   // survives the end of a stage (only a forced removal ends it)
    std::string type;         // class name, set by BuffMgr::AddBuff

    float CdTime() const { return cdTime; }

    // Starts the effect, or starts it again on a second pickup.
    virtual void OnInit() = 0;
    // Ends the effect, takes the buff off BuffMgr's list and destroys the component.
    virtual void OnRemove() = 0;

protected:
    // True the first time only: a buff is ended once even when it is asked twice, and does no
    // more work in the rest of the frame before the engine destroys it.
    bool BeginRemove();
    bool removed() const { return removed_; }

    // The timed kinds: true once more than CdTime has run since the last start. Counted in
    // frame time, so slow motion (which slows the balls, not the clock) does not stretch it.
    bool Expired(float& timeTemp) const;

private:
    bool removed_ = false;
};
