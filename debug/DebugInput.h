#pragma once
// What the developer panels share: reading a typed number and refusing a bad one with a
// floating tip.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Transform.h"

struct DebugInput {
    // The whole number a field holds (an optional sign, then digits; spaces around are
    // allowed); nothing for any other text or a number beyond int.
    static std::optional<int> WholeNumber(std::string_view text);
    // A floating tip ("Group/Tip") over `parent` with `text`; logged as well, so a headless
    // run shows why a field was ignored.
    static void Refuse(engine::Transform* parent, const std::string& text);
};
