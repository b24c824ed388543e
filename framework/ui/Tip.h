#pragma once
// A floating tip (template "Group/Tip"): rises, fades in, holds, rises further and fades
// out in 1.5 s, then destroys itself.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Tip : public engine::MonoBehaviour {
    VT_COMPONENT(Tip)
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;

    void ShowTip(const std::string& str);
    void Fields(engine::FieldVisitor& v) override;

    engine::Sequence sequence;  // the running show
};
