#pragma once
// Trigger contacts, ray casts, sphere overlap and the layer collision matrix.
//
// Contacts. Every fixed step, after FixedUpdate, every pair of enabled colliders on active
// objects whose shapes overlap or touch (exactly: geometry::kTouchTolerance only absorbs
// float rounding) is a contact, when
//   - at least one of the two is a trigger (no rigidbody is needed: our objects are all
//     trigger colliders moved by their transforms),
//   - the layer collision matrix lets the layers of the two objects collide (all do by
//     default, so a layer change alone never changes contacts), and
//   - they are not on the same object or under the same rigidbody.
// A contact's first step calls OnTriggerEnter, each later step OnTriggerStay, and the step
// after it ends OnTriggerExit. It ends when the shapes part (teleports included), when a
// collider is disabled or its object deactivated (each such change ends the contact even if
// undone before the next step), or when a collider is destroyed: that exit comes at once,
// from the destruction, while the leaving collider can still be read. Tearing the whole
// world down (App::ResetWorld) makes no calls.
// The calls go to every enabled component on the collider's object (and on its rigidbody's
// object), the side registered earlier first, with the other collider as the argument. A
// collider registers each time it is enabled. In one step all exits come first, then all
// enters, then all stays, each in registration order of the pairs.
// A callback may move, deactivate, pool or destroy anything. The rest of the step goes on
// with what the step found: a moved object still gets its calls, with valid handles; enters
// and stays of a collider that was disabled, deactivated or destroyed meanwhile are skipped,
// as are calls to receivers that are gone, disabled or inactive; an enter that was skipped
// is never followed by an exit.
// Colliders further than kWorldLimit from the origin on any axis (the pools park objects at
// 10000 and 20000) take part in neither contacts nor queries, so parked objects leave their
// contacts and cost nothing.
//
// Queries use the transforms as they are at the call, hit triggers too, and ignore the
// collision matrix (they have their own layer mask).
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float kWorldLimit = 5000.0f;

    // The first collider the ray enters within maxDistance (a ray starting inside a
    // collider does not hit that one). Equal distances go to the earlier registered.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY,
                        int layerMask = AllLayers);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITY, int layerMask = AllLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITY, int layerMask = AllLayers);
    // Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY,
                                              int layerMask = AllLayers);
    // Colliders overlapping or touching the sphere, in order of registration.
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius,
                                                    int layerMask = AllLayers);

    // The 32x32 layer collision matrix (symmetric).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void ResetLayerCollisionMatrix();

    // One step of contacts now; the world's fixed step runs it.
    static void Simulate();

    struct StepStats {
        int colliders = 0;       // taking part this step
        int candidatePairs = 0;  // passed the broad phase
        int contacts = 0;        // overlapping pairs that report
        int enters = 0, stays = 0, exits = 0;
    };
    static const StepStats& lastStep();
};

}  // namespace engine
