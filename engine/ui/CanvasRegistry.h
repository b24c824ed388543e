#pragma once
// The widget module: the live canvases and layout controllers, the layout pass, the draw lists
// handed to the renderer, and the raycast of widgets under a screen point.
//
// The renderer gets this frame's lists with BuildDrawLists (one list per root canvas, in draw
// order: camera canvases by camera depth then sorting order, overlay canvases last). It may call
// it once per presented frame; the vector's storage is reused, so steady frames do not allocate.
#include <cstdint>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;
class LayoutController;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // the root canvas
    Camera* eventCamera = nullptr;
    int depth = 0;              // draw index within its canvas
    Vector2 screenPosition{0.0f};
};

class CanvasRegistry {
public:
    static void BuildDrawLists(std::vector<UIDrawList>& out);
    // One root canvas into one list (cleared first).
    static void BuildDrawList(Canvas* canvas, UIDrawList& out);
    // Scalers and canvas poses, then the layout controllers if any is dirty.
    static void UpdateLayout();
    // Every raycast target under the point, front to back (the first is what a press hits).
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out);

    static const std::vector<Canvas*>& canvases();
    static bool layoutDirty();
    static uint64_t structureVersion();
    static int layoutPasses();  // how many layout passes have run (tests, benchmarks)

    // Engine-internal.
    static void AddCanvas(Canvas* c);
    static void RemoveCanvas(Canvas* c);
    static void AddLayoutController(LayoutController* c);
    static void RemoveLayoutController(LayoutController* c);
    static void StructureChanged();
    static void LayoutChanged();
};

}  // namespace engine
