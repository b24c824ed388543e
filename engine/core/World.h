#pragma once
// The scene and its frame loop. One world per process; tests reset it between cases.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace engine {

class MonoBehaviour;

// Points of the frame where engine modules (physics, tweens, animation, rendering, input)
// plug in their work.
enum class FramePhase {
    BeginFrame,   // input is sampled
    FixedStep,    // after each FixedUpdate: trigger contacts
    AfterUpdate,  // after Update and its routines and delayed calls: tweens, animation
    Render,       // after LateUpdate
    EndFrame,     // after end-of-frame routines, before deferred destruction
};

class World {
public:
    static World& Get();

    // Destroys every scene object at once and clears all schedules and time.
    void Reset();

    // One frame of `dt` seconds of unscaled time, in the order the game relies on.
    void Step(double dt);

    void AddSystem(FramePhase phase, std::string name, std::function<void()> fn);
    void RemoveSystem(const std::string& name);
    // Engine modules drop their per-world state here (pooled tweens and the like); run at the
    // end of Reset, after every object is gone. A hook of the same name replaces the old one.
    void AddResetHook(std::string name, std::function<void()> fn);

    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<GameObject*>& allObjects() const { return objects_; }
    // Calls Start on components that are due before the next Update.
    void RunPendingStarts();
    // Deferred destruction now (end of frame).
    void FlushDestroyed();
    // Runs fn once the current frame is over (after deferred destruction).
    void AtFrameEnd(std::function<void()> fn);

    // Routines.
    CoroutineHandle StartRoutine(MonoBehaviour* owner, Coroutine c, std::string name);
    void StopRoutine(CoroutineHandle h);
    void StopRoutines(MonoBehaviour* owner, std::string_view name = {}, bool byName = false);
    void StopRoutinesOfObject(GameObject* go);
    size_t routineCount() const;

    // Delayed calls.
    void AddInvoke(MonoBehaviour* owner, std::string_view method, double delay, double rate);
    void CancelInvokes(const MonoBehaviour* owner, std::string_view method, bool all);
    bool IsInvoking(const MonoBehaviour* owner, std::string_view method) const;

    // Internal, used by GameObject and Component.
    void Register(GameObject* go);
    void Unregister(GameObject* go);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void ScheduleStart(Component* c);
    void AddToUpdate(Component* c);
    void RemoveComponent(Component* c);
    void QueueDestroy(Object* o, double delay);
    void DestroyNow(Object* o);
    bool stepping() const { return stepping_; }
    // True while Reset tears the scene down (modules skip their callbacks then).
    bool resetting() const { return resetting_; }

private:
    World() = default;
    struct Routine {
        uint64_t id = 0;
        uint32_t ownerSlot = 0, ownerGen = 0;
        uint32_t objSlot = 0, objGen = 0;
        std::string name;
        Coroutine::Handle root{};
        Coroutine::Handle current{};  // innermost running routine
        double deadline = 0.0;
        bool done = false;
        ~Routine();
    };
    struct InvokeEntry {
        uint32_t ownerSlot = 0, ownerGen = 0;
        std::string method;
        double at = 0.0;
        double rate = -1.0;
        uint64_t order = 0;
        bool cancelled = false;
    };
    void RunPhase(FramePhase p);
    void ResumeRoutines(WaitKind kind);
    bool Resume(Routine& r);
    void RunInvokes();
    void RunFixedSteps();
    void CompactUpdateList();

    std::vector<GameObject*> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;
    std::vector<Component*> pendingStart_;
    struct Timed {
        uint32_t slot, gen;
        double at;
    };
    std::vector<Timed> timedDestroy_;
    std::vector<std::pair<uint32_t, uint32_t>> destroyQueue_;
    std::vector<std::function<void()>> atFrameEnd_;
    struct System {
        FramePhase phase;
        std::string name;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    std::vector<std::pair<std::string, std::function<void()>>> resetHooks_;
    std::vector<std::unique_ptr<Routine>> routines_;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextRoutineId_ = 1;
    uint64_t nextInvokeOrder_ = 1;
    bool stepping_ = false;
    bool resetting_ = false;
    bool updateListDirty_ = false;
};

}  // namespace engine
