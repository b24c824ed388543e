#pragma once
// Pointer press, drag and release on colliders; the mouse (which the first touch drives)
// is the pointer.
//
// On the frame the button goes down, the collider under the pointer takes the press and hears
// OnMouseDown, unless the pointer is over a widget. While the button stays down, that
// collider hears OnMouseDrag every frame, wherever the pointer is. On the frame it goes up it
// hears OnMouseUpAsButton when the pointer is still over it (not over a widget, touch not
// cancelled), then OnMouseUp in any case.
// The collider under the pointer: the ray through the pointer of the main camera first, then
// of the other enabled cameras from the highest depth down, each only where its viewport
// covers the pointer, against its culling mask and up to its far plane; the first camera
// whose ray hits anything decides, and its nearest hit is the collider.
// The calls go to the enabled components of the collider's object and of its rigidbody's
// object. They run inside Input's sampling at the start of the frame, right after the new
// input state is made, before the frame's Start, FixedUpdate and Update calls.
#include "engine/core/Math.h"

namespace engine {

class Collider;

class PointerEvents {
public:
    static void Dispatch();
    // The collider that holds the press, or null.
    static Collider* pressed();
    // The collider under a screen point by the camera rule above (widgets not considered).
    static Collider* Pick(const Vector2& screenPoint);
    static void Reset();
};

}  // namespace engine
