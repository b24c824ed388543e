#pragma once
// Easing curves: the usual closed forms, each mapping 0 to 0 and 1 to 1.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

// The overshoot of the back eases unless a tween sets its own.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t in [0, 1] (t outside is clamped).
float EaseValue(Ease e, float t, float overshoot = kDefaultOvershoot);

// "OutQuad" and so on; "" for Count.
std::string_view EaseName(Ease e);
// The ease of that name; false when there is none.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
