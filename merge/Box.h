#pragma once
// A gift box in a board slot: it wobbles every 1.5 to 2.5 s and, at each fifth wobble while
// the board (not the battle) is in view, opens by itself into a tank; a tap opens it at once.
#include <functional>

#include "engine/animation/Animation.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"

class Box : public engine::MonoBehaviour {
    VT_COMPONENT(Box)
public:
    // The pause before the next wobble, drawn in [min, max]; tests may replace it.
    static inline std::function<float(float, float)> drawPause;

    int MyIndex = 0;
    engine::Ref<engine::Animation> ani;
    bool isStart = false;
    int boxCount = 0;
    engine::Sequence act;

    void Init(int index);
    void OnMouseDown() override;
    void OnDestroy() override { act.Kill(); }

private:
    void Wobble();
    void Open();
};
