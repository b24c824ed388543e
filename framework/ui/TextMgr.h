#pragma once
// A counter drawn one character per slot (children "Text1" to "Text7"); a slot whose digit
// changes gives a short pulse.
#include <array>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Text.h"

class TextMgr : public engine::MonoBehaviour {
    VT_COMPONENT(TextMgr)
public:
    static constexpr int kSlots = 7;
    std::array<engine::Ref<engine::Text>, kSlots> textArr;
    std::array<char32_t, kSlots> oldText{};  // the character last shown per slot

    void Start() override;
    // One character per slot; slots past the end are hidden, characters past the seventh dropped.
    void SetText(const std::string& tex);

private:
    void FindSlots();
    bool found_ = false;
};
