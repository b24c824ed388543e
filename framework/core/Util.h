#pragma once

struct Util {
    // A whole number in [min, max) (min when max <= min), from a generator made fresh for
    // this call. Its seed comes from the engine's random service, so --seed repeats a run.
    static int Random(int min, int max);
    // True when the pointer (the mouse, which follows the first finger) is over a widget;
    // callers ignore clicks on world objects under the interface.
    static bool IsPointerOverUI();
};
