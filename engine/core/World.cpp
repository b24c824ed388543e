/*
 * Runs the frame loop and holds what it schedules: starts, updates, coroutines, delayed calls and
 * destruction. Step advances the clock, starts new components, runs fixed steps, updates, routines
 * and invokes, then late updates and rendering, and destroys queued objects near the end.
 * Callbacks may add or remove things in the middle of a loop, so several removals only mark or
 * null an entry and a later sweep erases it. Routines, invokes and queued destroys refer to
 * objects by slot and generation and check that these still resolve. The MonoBehaviour methods at
 * the end forward here.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

namespace engine {

double Time::delta_ = 0, Time::unscaledDelta_ = 0, Time::timeScale_ = 1, Time::fixedDeltaTime_ = 0.02,
       Time::time_ = 0, Time::unscaledTime_ = 0, Time::maxDelta_ = 1.0 / 3.0, Time::fixedTime_ = 0;
int Time::frameCount_ = 0;
bool Time::inFixed_ = false;

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02;
    time_ = unscaledTime_ = fixedTime_ = 0;
    frameCount_ = 0;
    inFixed_ = false;
}

World& World::Get() {
    static World* w = new World();  // lives for the process; never destroyed at exit
    return *w;
}

// Frees the innermost coroutine first and then its callers. The parent handle must be read before
// destroy, which frees the promise holding it.
World::Routine::~Routine() {
    Coroutine::Handle h = current ? current : root;
    while (h) {
        Coroutine::Handle p = h.promise().parent;
        h.destroy();
        h = p;
    }
}

void World::Register(GameObject* go) {
    if (go->worldIndex_ != SIZE_MAX) return;
    go->worldIndex_ = objects_.size();
    objects_.push_back(go);
}

void World::Unregister(GameObject* go) {
    size_t i = go->worldIndex_;
    if (i == SIZE_MAX || i >= objects_.size() || objects_[i] != go) return;
    // Moves the last entry into the gap, so removal takes constant time. If go is itself the last,
    // the next line writes its index again, so SIZE_MAX must be set after that.
    objects_[i] = objects_.back();
    objects_[i]->worldIndex_ = i;
    objects_.pop_back();
    go->worldIndex_ = SIZE_MAX;
}

void World::AddRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
}

void World::ScheduleStart(Component* c) {
    if (c->started_) return;
    pendingStart_.push_back(c);
}

// An updateIndex_ of SIZE_MAX means not listed, which prevents a double entry.
void World::AddToUpdate(Component* c) {
    if (c->updateIndex_ != SIZE_MAX || !c->WantsFrameCalls()) return;
    c->updateIndex_ = updateList_.size();
    updateList_.push_back(c);
}

// Nulls the slots instead of erasing them, because a frame loop may be walking the list by index.
// CompactUpdateList closes the gaps at the end of Step.
void World::RemoveComponent(Component* c) {
    if (c->updateIndex_ != SIZE_MAX && c->updateIndex_ < updateList_.size() && updateList_[c->updateIndex_] == c) {
        updateList_[c->updateIndex_] = nullptr;
        updateListDirty_ = true;
    }
    c->updateIndex_ = SIZE_MAX;
    for (auto& p : pendingStart_)
        if (p == c) p = nullptr;
}

void World::CompactUpdateList() {
    if (!updateListDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < updateList_.size(); ++r) {
        Component* c = updateList_[r];
        if (!c) continue;
        // Survivors keep their order, and the stored index must follow them, or RemoveComponent
        // would no longer find them.
        c->updateIndex_ = w;
        updateList_[w++] = c;
    }
    updateList_.resize(w);
    updateListDirty_ = false;
}

void World::RunPendingStarts() {
    // Starts may create further objects; those join the list and start in this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component scheduled twice starts once, because its second entry finds started_ set.
        if (!c || c->started_ || c->destroying_ || !c->awakened_) continue;
        if (!c->isActiveAndEnabled()) continue;  // starts when next enabled
        // Set before Start runs, so scheduling the component again from inside Start has no
        // effect.
        c->started_ = true;
        AddToUpdate(c);
        c->Start();
    }
    // Keep the ones that could not start yet (disabled); they are scheduled again on enable.
    pendingStart_.clear();
}

// Names are unique: adding one again drops the old system and puts the new one last. Within a
// phase, systems run in the order of the list.
void World::AddSystem(FramePhase phase, std::string name, std::function<void()> fn) {
    RemoveSystem(name);
    systems_.push_back({phase, std::move(name), std::move(fn)});
}

void World::RemoveSystem(const std::string& name) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const System& s) { return s.name == name; }),
                   systems_.end());
}

// Unlike AddSystem, a repeated name replaces the function in place and keeps its turn.
void World::AddResetHook(std::string name, std::function<void()> fn) {
    for (auto& h : resetHooks_)
        if (h.first == name) {
            h.second = std::move(fn);
            return;
        }
    resetHooks_.emplace_back(std::move(name), std::move(fn));
}

void World::RunPhase(FramePhase p) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == p) systems_[i].fn();
}

void World::AtFrameEnd(std::function<void()> fn) { atFrameEnd_.push_back(std::move(fn)); }

// ---------------------------------------------------------------------------------------
// Routines

namespace {
uint64_t g_pass = 0;
}  // namespace

// An empty coroutine or a null owner gives an empty handle silently; an inactive or dying owner
// also logs a warning. Otherwise the Routine takes over the coroutine frame.
CoroutineHandle World::StartRoutine(MonoBehaviour* owner, Coroutine c, std::string name) {
    if (!c || !owner) return {};
    GameObject* go = owner->gameObject();
    if (!go || !go->activeInHierarchy() || owner->destroying_) {
        Debug::LogWarning("Coroutine couldn't be started because the the game object '" +
                          (go ? go->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->ownerSlot = owner->slot();
    r->ownerGen = owner->generation();
    r->objSlot = go->slot();
    r->objGen = go->generation();
    r->name = std::move(name);
    r->root = c.release();
    r->current = r->root;
    // The list may grow while the routine runs, but the Routine itself is on the heap, so this
    // pointer stays valid.
    Routine* raw = r.get();
    routines_.push_back(std::move(r));
    CoroutineHandle h{raw->id};
    // Runs to its first suspension now. The entry stays in the list; finished ones are
    // swept in the next resume pass.
    Resume(*raw);
    return h;
}

// Drives a chain of nested coroutines as a loop, with current as the innermost one. Waiting on a
// child moves current down; a finished child is freed and current moves back up. Both go on
// without a frame's delay, while other waits end the loop.
bool World::Resume(Routine& r) {
    // Returns true while the routine goes on.
    while (!r.done) {
        Coroutine::Handle h = r.current;
        auto& p = h.promise();
        p.wait = WaitKind::None;
        h.resume();
        if (r.done) return false;  // stopped from inside
        // An error ends the whole routine, including the coroutines waiting on this one; it is not
        // passed to the parent.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("Coroutine threw an unknown exception");
            }
            r.done = true;
            return false;
        }
        if (h.done()) {
            // Copied out first, since p lies in the frame that destroy frees.
            Coroutine::Handle parent = p.parent;
            if (!parent) {
                r.done = true;
                return false;
            }
            h.destroy();
            parent.promise().child = {};
            r.current = parent;
            continue;  // the parent goes on at once
        }
        if (p.wait == WaitKind::Child) {
            r.current = p.child;
            continue;
        }
        // One deadline per routine is enough, as only the innermost coroutine waits on time.
        // Seconds follows the scaled clock and Realtime the unscaled one.
        if (p.wait == WaitKind::Seconds) r.deadline = Time::timeAsDouble() + p.waitValue;
        else if (p.wait == WaitKind::Realtime) r.deadline = Time::unscaledTimeAsDouble() + p.waitValue;
        // Remember when it suspended so one pass never resumes it twice.
        p.suspendFrame = Time::frameCount();
        p.suspendPass = g_pass;
        return true;
    }
    return false;
}

void World::ResumeRoutines(WaitKind kind) {
    ++g_pass;
    // Routines added during the pass lie past n and wait for a later pass.
    size_t n = routines_.size();
    if (n == 0) return;
    int frame = Time::frameCount();
    bool sweep = false;
    for (size_t i = 0; i < n; ++i) {
        Routine* r = routines_[i].get();
        if (r->done) {
            sweep = true;
            continue;
        }
        auto& p = r->current.promise();
        if (p.suspendPass == g_pass) continue;  // suspended during this very pass
        bool due = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                // The frame test holds back a routine that suspended earlier in this frame: one
                // started from Update in frame 10 goes on in frame 11.
                due = kind == WaitKind::NextFrame && frame > p.suspendFrame;
                break;
            case WaitKind::Seconds:
                due = kind == WaitKind::NextFrame && frame > p.suspendFrame &&
                      Time::timeAsDouble() >= r->deadline - 1e-6;
                break;
            case WaitKind::Realtime:
                due = kind == WaitKind::NextFrame && frame > p.suspendFrame &&
                      Time::unscaledTimeAsDouble() >= r->deadline - 1e-6;
                break;
            case WaitKind::Until:
                // The predicate is tested last, so it is not called in the frame of the
                // suspension. An empty one counts as true.
                due = kind == WaitKind::NextFrame && frame > p.suspendFrame && (!p.predicate || p.predicate());
                break;
            case WaitKind::EndOfFrame:
                due = kind == WaitKind::EndOfFrame;
                break;
            case WaitKind::FixedStep:
                // There is no frame test here, so a routine that waits again can resume in each of
                // several fixed steps of one frame.
                due = kind == WaitKind::FixedStep;
                break;
            default:
                break;
        }
        if (!due) continue;
        // Deactivation and destruction stop routines as they happen; this is the safety net.
        auto* owner = static_cast<MonoBehaviour*>(Object::Resolve(r->ownerSlot, r->ownerGen));
        auto* go = static_cast<GameObject*>(Object::Resolve(r->objSlot, r->objGen));
        if (!owner || !go || owner->destroying_ || !go->activeInHierarchy()) {
            r->done = true;
        } else {
            Resume(*r);
        }
        if (r->done) sweep = true;
    }
    if (!sweep) return;
    // Sweep finished routines (stable order).
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<Routine>& r) { return !r || r->done; }),
                    routines_.end());
}

// Only marks the routine, because it may be the one running, and its frame must not be freed while
// it executes. A later ResumeRoutines pass frees it.
void World::StopRoutine(CoroutineHandle h) {
    for (auto& r : routines_)
        if (r && r->id == h.id) r->done = true;
}

void World::StopRoutines(MonoBehaviour* owner, std::string_view name, bool byName) {
    for (auto& r : routines_) {
        if (!r || r->ownerSlot != owner->slot() || r->ownerGen != owner->generation()) continue;
        if (byName && r->name != name) continue;
        r->done = true;
    }
}

void World::StopRoutinesOfObject(GameObject* go) {
    for (auto& r : routines_)
        if (r && r->objSlot == go->slot() && r->objGen == go->generation()) r->done = true;
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (r && !r->done) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void World::AddInvoke(MonoBehaviour* owner, std::string_view method, double delay, double rate) {
    InvokeEntry e;
    e.ownerSlot = owner->slot();
    e.ownerGen = owner->generation();
    e.method = std::string(method);
    // Negative delays count as zero, and the time is on the scaled clock.
    e.at = Time::timeAsDouble() + std::max(0.0, delay);
    e.rate = rate;
    e.order = nextInvokeOrder_++;
    invokes_.push_back(std::move(e));
}

// Only marks entries, since an invoked method may cancel while RunInvokes is looping; they are
// erased after that loop.
void World::CancelInvokes(const MonoBehaviour* owner, std::string_view method, bool all) {
    for (auto& e : invokes_)
        if (e.ownerSlot == owner->slot() && e.ownerGen == owner->generation() && (all || e.method == method))
            e.cancelled = true;
}

bool World::IsInvoking(const MonoBehaviour* owner, std::string_view method) const {
    for (auto& e : invokes_)
        if (!e.cancelled && e.ownerSlot == owner->slot() && e.ownerGen == owner->generation() &&
            (method.empty() || e.method == method))
            return true;
    return false;
}

void World::RunInvokes() {
    double now = Time::timeAsDouble();
    uint64_t limit = nextInvokeOrder_;  // calls scheduled from here on wait for the next frame
    for (;;) {
        // Earliest due entry first; ties in scheduling order.
        InvokeEntry* best = nullptr;
        for (auto& e : invokes_) {
            if (e.cancelled || e.order >= limit || e.at > now + 1e-6) continue;
            if (!best || e.at < best->at || (e.at == best->at && e.order < best->order)) best = &e;
        }
        if (!best) break;
        auto* owner = static_cast<Component*>(Object::Resolve(best->ownerSlot, best->ownerGen));
        // The method may add invokes and move the vector's storage, so the name is copied and the
        // entry fully updated before the call; best is not used after it.
        std::string method = best->method;
        if (best->rate > 0.0) {
            best->at += best->rate;
            // The new order is at or above limit, so this entry cannot be picked again in this
            // pass. With a rate of 0.1, due at 1.0 and now at 1.35, the next time 1.1 is already
            // past and becomes 1.45.
            best->order = nextInvokeOrder_++;
            // A repeating call reschedules itself once per frame at most.
            if (best->at <= now) best->at = now + best->rate;
        } else {
            // Marked before the call, so inside the method IsInvoking no longer counts this entry.
            best->cancelled = true;
        }
        if (!owner || owner->destroying_) continue;
        if (!owner->CallMethod(method))
            Debug::LogError("Trying to Invoke method: " + std::string(owner->TypeName()) + "." + method +
                            " couldn't be called.");
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

// ---------------------------------------------------------------------------------------
// Destruction

void World::QueueDestroy(Object* o, double delay) {
    // The delay counts in scaled game time. Without one the object goes straight to the queue and
    // lives until the next flush.
    if (delay > 0.0) {
        timedDestroy_.push_back({o->slot(), o->generation(), Time::timeAsDouble() + delay});
        return;
    }
    destroyQueue_.emplace_back(o->slot(), o->generation());
}

static void MarkDestroying(GameObject* go) {
    for (auto& c : go->components()) c->destroying_ = true;
    for (Transform* ch : go->transform()->children()) MarkDestroying(ch->gameObject());
}

// Clears enableCalled_ before the call, so OnDisable does not run twice for one enable. The child
// list is copied because a callback may change it.
static void DisableTree(GameObject* go, World& w) {
    for (auto& c : go->components()) {
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    w.StopRoutinesOfObject(go);
    auto ch = go->transform()->children();
    for (Transform* t : ch) DisableTree(t->gameObject(), w);
}

static void DestroyCallbacks(GameObject* go) {
    // Indexed with the size read afresh on each turn, as OnDestroy may change the component list.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->awakened_) c->OnDestroy();
    }
    auto ch = go->transform()->children();
    for (Transform* t : ch) DestroyCallbacks(t->gameObject());
}

// For an object, the whole tree is disabled before the first OnDestroy runs, and deletion follows
// the last callback. A single component gets the same order and is then detached. Prototypes are
// left alone.
void World::DestroyNow(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->isPrototype() || go->destroying_) return;
        // Set before the callbacks, so destroying the object again from one of them returns at
        // once.
        go->destroying_ = true;
        DisableTree(go, *this);
        DestroyCallbacks(go);
        MarkDestroying(go);
        delete go;
        return;
    }
    auto* c = dynamic_cast<Component*>(o);
    if (!c || !c->gameObject()) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy the object instead");
        return;
    }
    if (c->gameObject()->isPrototype()) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) StopRoutines(mb);
    if (c->awakened_) c->OnDestroy();
    c->destroying_ = true;
    c->gameObject()->DetachComponent(c);
}

void World::FlushDestroyed() {
    double now = Time::timeAsDouble();
    for (size_t i = 0; i < timedDestroy_.size();) {
        if (timedDestroy_[i].at <= now + 1e-6) {
            destroyQueue_.emplace_back(timedDestroy_[i].slot, timedDestroy_[i].gen);
            // The last entry takes this place and i is not advanced, since that entry is still
            // unchecked.
            timedDestroy_[i] = timedDestroy_.back();
            timedDestroy_.pop_back();
        } else {
            ++i;
        }
    }
    // Repeats until nothing is queued, so objects queued from OnDestroy go in the same flush. The
    // batch is moved out because those callbacks append to the queue.
    while (!destroyQueue_.empty()) {
        auto q = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Resolving just before each destroy skips entries whose object has already gone, for
        // instance one queued twice.
        for (auto& [s, g] : q)
            if (Object* o = Object::Resolve(s, g)) DestroyNow(o);
    }
}

// ---------------------------------------------------------------------------------------
// The frame

void World::RunFixedSteps() {
    // Runs whole steps only and carries the rest over. With a step of 0.02, fixedTime_ at 0 and
    // time_ at 0.05, steps run at 0.02 and 0.04, and 0.01 is left for a later frame.
    while (Time::fixedTime_ + Time::fixedDeltaTime_ <= Time::time_ + 1e-9) {
        Time::fixedTime_ += Time::fixedDeltaTime_;
        // While this is set, Time::deltaTime returns the fixed step.
        Time::inFixed_ = true;
        size_t n = updateList_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updateList_[i];
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        RunPhase(FramePhase::FixedStep);
        ResumeRoutines(WaitKind::FixedStep);
        Time::inFixed_ = false;
    }
}

void World::Step(double dt) {
    stepping_ = true;
    if (dt < 0) dt = 0;
    // A long stall is cut to maxDelta_, which also limits the fixed steps that follow. At the
    // initial limit of 1/3, a dt of 2 counts as 1/3.
    if (dt > Time::maxDelta_) dt = Time::maxDelta_;
    Time::unscaledDelta_ = dt;
    Time::delta_ = dt * Time::timeScale_;
    Time::time_ += Time::delta_;
    Time::unscaledTime_ += dt;
    ++Time::frameCount_;

    RunPhase(FramePhase::BeginFrame);
    RunPendingStarts();
    RunFixedSteps();
    // Lets components created in the fixed steps start before the first Update of this frame.
    RunPendingStarts();

    // Components listed during the loop lie past n and are first updated in a later one.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    ResumeRoutines(WaitKind::NextFrame);
    RunInvokes();
    RunPhase(FramePhase::AfterUpdate);

    n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    RunPhase(FramePhase::Render);
    ResumeRoutines(WaitKind::EndOfFrame);
    RunPhase(FramePhase::EndFrame);
    // Comes after rendering and the end-of-frame routines, so an object queued for destruction in
    // this frame still exists for them.
    FlushDestroyed();
    if (!atFrameEnd_.empty()) {
        // Functions that call AtFrameEnd again add to the emptied list and so run next frame.
        auto fns = std::move(atFrameEnd_);
        atFrameEnd_.clear();
        for (auto& f : fns) f();
    }
    // Indices may shift only here, once the loops over the list are over.
    CompactUpdateList();
    stepping_ = false;
}

// Destroys the roots while routines and invokes still exist for their callbacks, then clears
// whatever those callbacks left behind. The hooks run last, on an emptied world with the clock
// back at zero.
void World::Reset() {
    resetting_ = true;
    // Works on a copy, because destroying a root may change roots_. A callback may also destroy
    // another root, hence the Resolve below.
    auto roots = roots_;
    for (GameObject* go : roots)
        if (Object::Resolve(go->slot(), go->generation())) DestroyNow(go);
    roots_.clear();
    // Objects not reachable from the roots (should be none) go too.
    while (!objects_.empty()) {
        GameObject* go = objects_.back();
        objects_.pop_back();
        go->worldIndex_ = SIZE_MAX;
    }
    updateList_.clear();
    pendingStart_.clear();
    timedDestroy_.clear();
    destroyQueue_.clear();
    atFrameEnd_.clear();
    routines_.clear();
    invokes_.clear();
    Time::Reset();
    for (auto& h : resetHooks_) h.second();
    resetting_ = false;
}

// ---------------------------------------------------------------------------------------
// MonoBehaviour

void MonoBehaviour::Invoke(std::string_view method, float delay) { World::Get().AddInvoke(this, method, delay, -1.0); }
void MonoBehaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    // RunInvokes treats a rate of zero or less as a single call, so such a rate is refused here.
    if (rate <= 0.0f) {
        Debug::LogError("InvokeRepeating: the repeat rate must be greater than zero");
        return;
    }
    World::Get().AddInvoke(this, method, delay, rate);
}
void MonoBehaviour::CancelInvoke() { World::Get().CancelInvokes(this, {}, true); }
void MonoBehaviour::CancelInvoke(std::string_view method) { World::Get().CancelInvokes(this, method, false); }
bool MonoBehaviour::IsInvoking(std::string_view method) const { return World::Get().IsInvoking(this, method); }

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    // Stored without a name, so StopCoroutine with a routine's name will not match it; the handle
    // or StopAllCoroutines stops it.
    return World::Get().StartRoutine(this, std::move(routine), {});
}
CoroutineHandle MonoBehaviour::StartCoroutine(std::string_view name) {
    Coroutine c = CreateRoutine(name);
    if (!c) {
        Debug::LogError("Coroutine '" + std::string(name) + "' couldn't be started!");
        return {};
    }
    return World::Get().StartRoutine(this, std::move(c), std::string(name));
}
void MonoBehaviour::StopCoroutine(CoroutineHandle h) { World::Get().StopRoutine(h); }
void MonoBehaviour::StopCoroutine(std::string_view name) { World::Get().StopRoutines(this, name, true); }
void MonoBehaviour::StopAllCoroutines() { World::Get().StopRoutines(this); }
void MonoBehaviour::print(std::string_view msg) { Debug::Log(msg); }

}  // namespace engine
