#pragma once
// An on/off control: a click flips it; its graphic (the check mark) shows while it is on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    VT_COMPONENT(Toggle)
public:
    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* g);
    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace engine
