#pragma once
// The per-layer cameras. Waits for the render layers' issue: no camera is added yet.
class LayerControl {
public:
    static void LayerCameraCheck(int /*layer*/) {}
};
