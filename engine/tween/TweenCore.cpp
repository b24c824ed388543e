// The tween pool and its frame step: timing, loops, sequences, callbacks and control.
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenData.h"

namespace engine::detail {

namespace {

// The tween records behind all handles. Each sits in its own allocation and slots only grows, so a
// TweenData reference stays valid while callbacks create more tweens.
struct Pool {
    std::vector<std::unique_ptr<TweenData>> slots;  // slot 0 stays unused: a zero id never resolves
    std::vector<uint32_t> free;
    std::vector<uint32_t> roots;  // outermost tweens, in creation order
    // Indices of killed records whose captured state still exists; Flush empties the list.
    std::vector<uint32_t> pendingRecycle;
    int depth = 0;  // > 0 while stepping or inside a callback: recycling waits
    // Set when a kill or a sequence add leaves an entry in roots that no longer belongs there.
    bool rootsDirty = false;
    bool installed = false;
};

Pool& P() {
    static Pool* p = new Pool();  // lives for the process, like the world
    return *p;
}

void Flush();

// Recycling only happens once no step and no callback is running, so a callback may kill its
// own tween and a step never touches a recycled record.
struct Scope {
    Scope() { ++P().depth; }
    ~Scope() {
        // Only the outermost Scope flushes, so a callback nested in a step leaves the recycling to
        // that step.
        if (--P().depth == 0) Flush();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// What a step of a nested tween checks besides itself: its outermost sequence.
struct Guard {
    TweenData* root;
    // The root's stamp when the step began. Killing, rewinding, restarting or completing the root
    // from a callback makes the two differ.
    uint32_t rootStamp;
};

// Does no range or liveness check, so index must come from the pool's own lists or links; handles
// go through Resolve.
TweenData& At(uint32_t index) {
    return *P().slots[index];
}

// A lifeSlot of 0 means the tween is tied to no object and counts as alive. Otherwise the slot and
// generation are looked up, so no pointer to a destroyed object is followed.
bool Alive(const TweenData& d) {
    return d.lifeSlot == 0 || Object::Resolve(d.lifeSlot, d.lifeGen) != nullptr;
}

// True when the tween or its root has been killed, or its stamp raised, since the step began.
// Steps test this after running callbacks and return at once, so an outdated step does not write
// over the state the callback left.
bool Stop(const TweenData& d, uint32_t stamp, const Guard& g) {
    return d.killed || d.stamp != stamp || g.root->killed || g.root->stamp != g.rootStamp;
}

// Runs a callback under a Scope and logs whatever it throws, so one failing callback does not end
// the frame step for the other tweens.
void Fire(const SharedCallback& cb) {
    if (!cb || !*cb) return;
    SharedCallback keep = cb;  // the callback may replace itself
    Scope scope;
    try {
        (*keep)();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Tween callback threw an unknown exception");
    }
}

// Runs a sequence's timeline callback in place, without holding a copy. It cannot move or vanish
// meanwhile: a started sequence takes no new elements, and recycling waits for the Scope.
void FirePlain(std::function<void()>& fn) {
    if (!fn) return;
    Scope scope;
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Tween callback threw an unknown exception");
    }
}

// Gives a record its defaults for the next user; Alloc sets only a few fields and relies on this.
// The index, generation and stamp are left alone. Dropping the callbacks can run destructors of
// captured state, which may call into this module.
void ResetData(TweenData& d) {
    d.killed = d.playing = d.started = d.complete = d.targetDead = false;
    d.isSequence = d.relative = d.unscaled = false;
    d.autoKill = true;
    d.ease = Ease::OutQuad;
    d.overshoot = kDefaultOvershoot;
    d.loopType = LoopType::Restart;
    d.loops = 1;
    d.delay = 0.0f;
    d.duration = d.elapsed = 0.0;
    d.loopsDone = 0;
    d.holdFrame = -1;
    d.parent = kNoParent;
    d.key = nullptr;
    d.lifeSlot = d.lifeGen = 0;
    d.target = nullptr;
    d.kind = ValueKind::Float;
    d.rotateMode = RotateMode::Fast;
    d.start = d.end = d.change = Vector4(0.0f);
    d.rawGet = nullptr;
    d.rawSet = nullptr;
    d.fnGet = nullptr;
    d.fnSet = nullptr;
    d.property.clear();
    d.shakeStrength = Vector3(0.0f);
    d.vibrato = 10;
    d.randomness = 90.0f;
    d.fadeOut = true;
    d.points.clear();
    d.onStart = d.onUpdate = d.onStepComplete = d.onComplete = nullptr;
    d.items.clear();
    d.callbacks.clear();
    d.lastAt = d.intervalEnd = 0.0;
    // Lies before the timeline, so a callback at time 0 still counts as ahead and fires on the
    // first move.
    d.seqPos = -1.0;
}

// Frees a record and, for a sequence, everything nested in it. Clearing inUse first turns a second
// visit into a no-op. The slot joins the free list last, so a tween created by a destructor during
// the reset cannot be given this record half cleared.
void Recycle(TweenData& d) {
    if (!d.inUse) return;
    d.inUse = false;
    for (const SeqItem& it : d.items)
        if (it.callback < 0) Recycle(At(it.child));
    ResetData(d);
    // Old handles stop matching here. A wrapped counter goes on to 1, because 0 is the generation
    // of a default TweenId.
    if (++d.gen == 0) d.gen = 1;
    P().free.push_back(d.index);
}

// Squeezes killed and nested entries out of roots, keeping creation order. FrameStep and
// ForEachRoot walk roots by position, so this runs only from Flush, after their Scope has closed.
void CompactRoots() {
    Pool& p = P();
    if (!p.rootsDirty) return;
    size_t w = 0;
    for (size_t r = 0; r < p.roots.size(); ++r) {
        TweenData& d = At(p.roots[r]);
        if (d.inUse && !d.killed && d.parent == kNoParent) p.roots[w++] = p.roots[r];
    }
    p.roots.resize(w);
    p.rootsDirty = false;
}

void Flush() {
    Pool& p = P();
    ++p.depth;  // destructors of captured state may call back in
    // Entries of killed tweens must leave roots before their slots are freed. Otherwise a slot
    // reused during the loop below would be listed twice and stepped twice a frame.
    CompactRoots();
    // Indexed, with the size read on each pass, because a destructor run by Recycle may kill
    // another tween and append to this list.
    for (size_t i = 0; i < p.pendingRecycle.size(); ++i) Recycle(At(p.pendingRecycle[i]));
    p.pendingRecycle.clear();
    CompactRoots();
    --p.depth;
}

// Marks a tween dead: its handle stops resolving at once and a running step stops at its next Stop
// test. The record itself survives until the outermost Scope closes. Children are not marked;
// Recycle reaches them through their sequence.
void KillData(TweenData& d) {
    if (d.killed) return;
    d.killed = true;
    d.playing = false;
    ++d.stamp;
    P().rootsDirty = true;
    P().pendingRecycle.push_back(d.index);
}

void FrameStep();
void ResetAll();

// The installed flag lets this be called on each allocation while registering the frame step and
// reset hook once.
void EnsureInstalled() {
    Pool& p = P();
    if (p.installed) return;
    p.installed = true;
    // Tweens run first in the after-update phase; the animation module adds itself after them.
    World::Get().AddSystem(FramePhase::AfterUpdate, "tweens", &FrameStep);
    World::Get().AddResetHook("tweens", &ResetAll);
}

// Takes a free slot or appends one, and lists the tween as a root. Each tween starts out as a
// root; SequenceAdd makes it a child later.
TweenData* Alloc() {
    EnsureInstalled();
    Pool& p = P();
    if (p.slots.empty()) p.slots.push_back(std::make_unique<TweenData>());
    uint32_t idx;
    if (!p.free.empty()) {
        idx = p.free.back();
        p.free.pop_back();
    } else {
        idx = uint32_t(p.slots.size());
        p.slots.push_back(std::make_unique<TweenData>());
        p.slots.back()->index = idx;
    }
    TweenData& d = At(idx);
    d.inUse = true;
    d.playing = true;
    // FrameStep skips a tween whose holdFrame is the current frame, so one made in frame 10 first
    // moves in frame 11.
    d.holdFrame = Time::frameCount();
    p.roots.push_back(idx);
    return &d;
}

// Turns a handle into its record. Null comes back for a default handle, an index outside the pool,
// an outdated generation, and a tween that is killed but not yet recycled.
TweenData* Resolve(TweenId id) {
    Pool& p = P();
    if (id.index == 0 || id.index >= p.slots.size()) return nullptr;
    TweenData& d = At(id.index);
    if (!d.inUse || d.gen != id.gen || d.killed) return nullptr;
    return &d;
}

// Climbs the parent links; a tween without a parent is its own root. The climb ends because
// SequenceAdd refuses to nest a sequence inside itself.
TweenData& RootOf(TweenData& d) {
    TweenData* x = &d;
    while (x->parent != kNoParent) x = &At(x->parent);
    return *x;
}

// A handle call that only makes sense on a tween the caller controls.
TweenData* ResolveControllable(TweenId id, const char* what) {
    // A dead handle gives null without a log line; only a nested tween is worth a warning.
    TweenData* d = Resolve(id);
    if (d && d->parent != kNoParent) {
        Debug::LogWarning(std::string("Tween: ") + what +
                          " on a tween inside a sequence does nothing; control the sequence");
        return nullptr;
    }
    return d;
}

// Loops that actually run: a zero-length tween plays once, and so does an endless one nested
// in a sequence (which needs an end).
int EffLoops(const TweenData& d) {
    if (d.duration <= kTimeEps) return 1;
    if (d.loops < 0) return d.parent != kNoParent ? 1 : -1;
    return d.loops < 1 ? 1 : d.loops;
}

double SpanOf(TweenData& s);

// Delay plus every loop; for a sequence, its span is worked out first.
double Length(TweenData& d) {
    // Until the sequence starts, elements may still be added, so the span is worked out afresh on
    // each call. After the start the stored duration stands.
    if (d.isSequence && !d.started) d.duration = SpanOf(d);
    // An endless count is taken as one loop, since a sequence needs a finite length. A delay of
    // 0.5 with 3 loops of 2 s gives 6.5.
    int loops = d.duration <= kTimeEps ? 1 : (d.loops < 0 ? 1 : std::max(1, d.loops));
    return double(d.delay) + d.duration * loops;
}

// The time at which the last element ends, but no less than intervalEnd, so a trailing interval
// counts. Callbacks take no time. A 1 s tween at 0 and a 2 s tween at 0.5 span 2.5 s.
double SpanOf(TweenData& s) {
    double span = s.intervalEnd;
    for (const SeqItem& it : s.items) {
        double end = it.callback >= 0 ? it.at : it.at + Length(At(it.child));
        span = std::max(span, end);
    }
    return span;
}

// Splits pt, the time since the delay ended, into a loop index and a position within that loop.
// With 3 loops of 2 s, pt 3 is loop 1 at 1 s. At pt 6 the run is done and reported as loop 2 at 2
// s, so the value rests at the end instead of wrapping to a new start.
void Locate(const TweenData& d, double pt, int& loopIdx, double& pos, bool& done) {
    int loops = EffLoops(d);
    double dur = d.duration;
    done = false;
    // There is no length to divide by, so a zero-length tween is done the moment its delay is
    // over.
    if (dur <= kTimeEps) {
        loopIdx = 0;
        pos = dur;
        done = pt >= -kTimeEps;
        return;
    }
    if (pt <= 0.0) {
        loopIdx = 0;
        pos = 0.0;
        return;
    }
    if (loops > 0 && pt >= dur * loops - kTimeEps) {
        done = true;
        loopIdx = loops - 1;
        pos = dur;
        return;
    }
    // The tolerance makes a time just short of a loop boundary count as the next loop; the clamp
    // below then lifts the slightly negative position to 0.
    double q = std::floor((pt + kTimeEps) / dur);
    // Converting a double beyond the int range is undefined, and an endless tween with a tiny
    // duration can get there.
    if (q > 2.0e9) q = 2.0e9;
    loopIdx = int(q);
    pos = std::clamp(pt - q * dur, 0.0, dur);
}

// Loops count from 0, so a yoyo plays loops 0 and 2 forwards and loops 1 and 3 backwards.
bool BackwardLoop(const TweenData& d, int loopIdx) {
    return d.loopType == LoopType::Yoyo && (loopIdx & 1);
}

// ----- values ----------------------------------------------------------------------------

float WrapShortest(float a) {
    // fmod keeps the sign and leaves less than one full turn, so a single correction reaches the
    // range above -180 up to 180. For example, 270 becomes -90 and -180 becomes 180.
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// Gives 1 for an axis that shakes and 0 for one that does not; a negative strength counts as
// shaking.
Vector3 Mask(const Vector3& s) {
    return {s.x != 0.0f ? 1.0f : 0.0f, s.y != 0.0f ? 1.0f : 0.0f, s.z != 0.0f ? 1.0f : 0.0f};
}

// The fallback covers a vector too short to divide by, such as a random direction lying almost
// wholly along masked-out axes.
Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : fallback;
}

// Shake points: each direction roughly opposite the last (randomness strays from it), scaled by
// the strength per axis and shrinking with fade-out. The path runs start -> points -> start.
void BuildShake(TweenData& d) {
    Vector3 mask = Mask(d.shakeStrength);
    int axes = int(mask.x + mask.y + mask.z);
    // Vibrato is points per second, so 10 over 0.75 s gives 7 points after truncation. At least
    // one is kept so that a very short shake still moves.
    int n = std::max(1, int(float(d.vibrato) * float(d.duration)));
    n = std::min(n, 100000);
    d.points.resize(size_t(n));
    // With no strength on any axis the points are all zero; the tween still runs its full time and
    // fires its callbacks.
    if (axes == 0) {
        std::fill(d.points.begin(), d.points.end(), Vector3(0.0f));
        return;
    }
    Vector3 firstAxis = mask.x > 0 ? Vector3(1, 0, 0) : (mask.y > 0 ? Vector3(0, 1, 0) : Vector3(0, 0, 1));
    Vector3 dir = NormalizedOr(Random::onUnitSphere() * mask, firstAxis);
    float spread = std::clamp(d.randomness, 0.0f, 180.0f);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            Vector3 base = -dir;
            if (axes == 1) {
                // A single axis offers no other direction to stray to, so the shake just swaps
                // sides and randomness has no effect.
                dir = base;
            } else {
                // With two axes, turning about their plane's normal keeps the direction within
                // that plane. With three, the axis is taken perpendicular to base, so the
                // direction turns by the whole angle.
                Vector3 axis;
                if (axes == 2)
                    axis = Vector3(1.0f) - mask;  // the plane's normal
                else
                    axis =
                        NormalizedOr(glm::cross(base, Random::onUnitSphere()), glm::cross(base, firstAxis));
                float angle = Random::Range(-spread, spread);
                dir = NormalizedOr((Quat::AngleAxis(angle, axis) * base) * mask, base);
            }
        }
        // The first point keeps full strength and the last gets 1/n: four points are scaled by 1,
        // 0.75, 0.5 and 0.25.
        float fade = d.fadeOut ? 1.0f - float(i) / float(n) : 1.0f;
        d.points[size_t(i)] = dir * d.shakeStrength * fade;
    }
}

// Walks n + 1 equal straight segments, from zero through the points and back to zero. With 3
// points, e = 0.5 gives u = 2, which is exactly the second point. Eases that overshoot are clamped
// to the ends.
Vector3 ShakeOffset(const TweenData& d, float e) {
    size_t n = d.points.size();
    if (n == 0) return Vector3(0.0f);
    float u = std::clamp(e, 0.0f, 1.0f) * float(n + 1);
    // At e = 1, u is n + 1; holding seg at n makes f 1, so the offset is exactly zero and the
    // target ends on its start value.
    size_t seg = std::min(size_t(u), n);
    float f = std::clamp(u - float(seg), 0.0f, 1.0f);
    Vector3 from = seg == 0 ? Vector3(0.0f) : d.points[seg - 1];
    Vector3 to = seg == n ? Vector3(0.0f) : d.points[seg];
    return from + (to - from) * f;
}

// Computes the value at a position within one loop and writes it to the target. The result depends
// only on the stored start and change, so it works for jumps and backward moves alike.
void Apply(TweenData& d, int loopIdx, double pos) {
    if (d.targetDead) return;
    // A zero-length tween goes straight to its end value.
    float t = d.duration > kTimeEps ? float(pos / d.duration) : 1.0f;
    if (BackwardLoop(d, loopIdx)) t = 1.0f - t;
    float e = EaseValue(d.ease, t, d.overshoot);
    switch (d.kind) {
        case ValueKind::ShakePosition: {
            Vector3 off = ShakeOffset(d, e);
            d.Write(d.start + Vector4(off, 0.0f));
            break;
        }
        case ValueKind::ShakeRotation: {
            // The packed value holds x, y, z, w, while the constructor takes w first. Multiplying
            // the offset on the right shakes about the start rotation's own axes.
            Quaternion s(d.start.w, d.start.x, d.start.y, d.start.z);
            Quaternion q = s * Quat::Euler(ShakeOffset(d, e));
            d.Write(Vector4(q.x, q.y, q.z, q.w));
            break;
        }
        default: {
            // Each finished incremental loop adds one whole change. From 0 with a change of 10,
            // halfway through loop 2 of a linear tween k is 2.5 and the value 25.
            float k = e + (d.loopType == LoopType::Incremental ? float(loopIdx) : 0.0f);
            d.Write(d.start + d.change * k);
            break;
        }
    }
}

// Takes the start value. False when the tween cannot go on (its target is gone, or a start
// callback stopped it).
bool StartTweener(TweenData& d, bool fire, const Guard& g) {
    uint32_t stamp = d.stamp;
    // Rewinding and restarting leave this set, so the start value, the shake points and onStart
    // belong to the first start only.
    d.started = true;
    if (!Alive(d) || !d.HasValueAccess()) {
        // Remembered so that later steps return early and the frame step kills an outermost tween;
        // a sequence plays on without the element.
        d.targetDead = true;
        return false;
    }
    Vector4 cur(0.0f);
    // Read when the delay is over, not at creation, so the tween sets out from wherever the target
    // is by then.
    d.Read(cur);
    d.start = cur;
    switch (d.kind) {
        case ValueKind::Euler:
            for (int i = 0; i < 3; ++i) {
                // From 350 to 10 degrees the difference is -340. Fast turns that into 20, while
                // Beyond360 keeps it; a relative end is already the change.
                float delta = d.end[i] - cur[i];
                if (d.relative)
                    delta = d.end[i];
                else if (d.rotateMode == RotateMode::Fast)
                    delta = WrapShortest(delta);
                d.change[i] = delta;
            }
            d.change.w = 0.0f;
            break;
        case ValueKind::ShakePosition:
        case ValueKind::ShakeRotation:
            d.change = Vector4(0.0f);
            BuildShake(d);
            break;
        default:
            // From 3 with an end of 5, a relative tween changes by 5 and reaches 8; otherwise it
            // changes by 2.
            d.change = d.relative ? d.end : d.end - cur;
            break;
    }
    if (fire) {
        Fire(d.onStart);
        if (Stop(d, stamp, g)) return false;
    }
    return true;
}

// A nested tween is left alone because its sequence may play it again or backwards. An outermost
// one is killed, or stays paused at its end with its handle still active.
void AfterComplete(TweenData& d) {
    if (d.parent != kNoParent) return;
    if (d.autoKill)
        KillData(d);
    else
        d.playing = false;
}

void GotoAny(TweenData& d, double to, bool fire, const Guard& g);

// Moves a tween to an absolute time, delay included, forwards or backwards. The value is written
// first, then update, step and complete callbacks fire in that order. Any of them may stop or
// restart the tween, hence the Stop test after each.
void GotoTweener(TweenData& d, double to, bool fire, const Guard& g) {
    uint32_t stamp = d.stamp;
    d.elapsed = to;
    if (!d.started) {
        if (to < double(d.delay) - kTimeEps) return;
        if (!StartTweener(d, fire, g)) return;
    }
    if (d.targetDead) return;
    int loopIdx;
    double pos;
    bool done;
    Locate(d, to - d.delay, loopIdx, pos, done);
    int prevDone = d.loopsDone;
    // Unless the run is done, the loop index equals the number of finished loops. A jump from loop
    // 0 to loop 3 thus fires onStepComplete three times, and a move backwards fires none.
    int newDone = done ? EffLoops(d) : loopIdx;
    d.loopsDone = newDone;
    Apply(d, loopIdx, pos);
    if (fire) {
        Fire(d.onUpdate);
        if (Stop(d, stamp, g)) return;
        for (int k = prevDone; k < newDone; ++k) {
            Fire(d.onStepComplete);
            if (Stop(d, stamp, g)) return;
        }
    }
    if (!done) {
        // Clearing this on the way back lets onComplete fire again when a yoyo sequence plays the
        // tween to its end once more.
        d.complete = false;
        return;
    }
    if (d.complete) return;
    d.complete = true;
    if (fire) {
        Fire(d.onComplete);
        if (Stop(d, stamp, g)) return;
    }
    AfterComplete(d);
}

void RewindData(TweenData& d);

void RewindChildren(TweenData& s) {
    for (size_t i = s.items.size(); i-- > 0;)
        if (s.items[i].callback < 0) RewindData(At(s.items[i].child));
}

// Back to the start values without callbacks; later elements first, so that the earliest start
// values are the ones left standing.
void RewindData(TweenData& d) {
    // Makes a step of this tween that is still on the call stack give up at its next Stop test.
    ++d.stamp;
    if (d.isSequence) {
        RewindChildren(d);
        d.seqPos = -1.0;
    } else if (d.started && !d.targetDead && Alive(d)) {
        Apply(d, 0, 0.0);
    }
    d.elapsed = 0.0;
    d.loopsDone = 0;
    d.complete = false;
}

// Tested before an element is stepped, so a destroyed target drops that element out while the rest
// of the sequence goes on.
bool ChildAlive(TweenData& c) {
    if (c.targetDead) return false;
    if (!Alive(c)) {
        c.targetDead = true;
        return false;
    }
    return true;
}

// Moves a sequence's timeline within one loop, stepping its elements and firing the callbacks
// passed on the way, in time order (reverse order when going backwards).
void MoveSequence(TweenData& s, double target, bool fire, const Guard& g) {
    uint32_t stamp = s.stamp;
    double cur = s.seqPos;
    if (target >= cur) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            const SeqItem it = s.items[i];
            // Items are kept sorted by time, so nothing after this one has begun either.
            if (it.at > target + kTimeEps) break;
            if (it.callback >= 0) {
                // Forwards, a callback fires when it lies after the old position and up to the new
                // one, so the one the last move ended on does not fire twice.
                if (fire && it.at > cur + kTimeEps) {
                    FirePlain(s.callbacks[size_t(it.callback)]);
                    if (Stop(s, stamp, g)) return;
                }
                continue;
            }
            TweenData& c = At(it.child);
            if (!ChildAlive(c)) continue;
            // An element's clock stops at its own length: for a 1 s tween placed at 2, a target of
            // 5 gives 1, so a long frame still lands it on its end.
            double local = std::clamp(target - it.at, 0.0, Length(c));
            // Skips an element already at this time, so finished ones neither write nor fire
            // again. One that has not started passes even at time 0, because it must still take
            // its start value.
            if ((c.started || c.elapsed > 0.0) && c.elapsed == local) continue;
            GotoAny(c, local, fire, g);
            if (Stop(s, stamp, g)) return;
        }
    } else {
        for (size_t i = s.items.size(); i-- > 0;) {
            const SeqItem it = s.items[i];
            if (it.at > cur + kTimeEps) continue;
            if (it.callback >= 0) {
                // Backwards the range is mirrored: the new position is included and the old one is
                // not. A callback at the very end of a yoyo therefore fires once at the turn.
                if (fire && it.at >= target - kTimeEps && it.at < cur - kTimeEps) {
                    FirePlain(s.callbacks[size_t(it.callback)]);
                    if (Stop(s, stamp, g)) return;
                }
                continue;
            }
            TweenData& c = At(it.child);
            if (!ChildAlive(c)) continue;
            // An element that was not reached has nothing to undo.
            if (!c.started && c.elapsed <= 0.0) continue;
            double local = std::clamp(target - it.at, 0.0, Length(c));
            if (c.elapsed == local) continue;
            GotoAny(c, local, fire, g);
            if (Stop(s, stamp, g)) return;
        }
    }
    // Set last, and skipped by the early returns, so a callback that rewinds the sequence keeps
    // the position the rewind set.
    s.seqPos = target;
}

// The sequence's own ease bends the timeline as a whole: halfway through a 4 s InQuad sequence its
// elements stand at 1 s. A backward yoyo loop is mirrored before easing.
double SeqPosFor(const TweenData& s, int loopIdx, double pos) {
    double span = s.duration;
    if (span <= kTimeEps) return span;
    float t = float(pos / span);
    if (BackwardLoop(s, loopIdx)) t = 1.0f - t;
    return double(EaseValue(s.ease, t, s.overshoot)) * span;
}

void GotoSequence(TweenData& s, double to, bool fire, const Guard& g) {
    uint32_t stamp = s.stamp;
    s.elapsed = to;
    if (!s.started) {
        if (to < double(s.delay) - kTimeEps) return;
        // The span is fixed here; from now on ResolveBuildable refuses new elements.
        s.duration = SpanOf(s);
        s.started = true;
        s.seqPos = -1.0;
        if (fire) {
            Fire(s.onStart);
            if (Stop(s, stamp, g)) return;
        }
    }
    int loopIdx;
    double pos;
    bool done;
    Locate(s, to - s.delay, loopIdx, pos, done);
    int loops = EffLoops(s);
    int targetLoop = done ? loops : loopIdx;
    if (targetLoop < s.loopsDone) {
        // Backwards over a loop end (a yoyo parent playing this one back): replay silently.
        RewindData(s);
        stamp = s.stamp;
        // The rewind set loopsDone to 0, so the inner call cannot take this branch again.
        GotoSequence(s, to, false, g);
        return;
    }
    // Loop ends passed on the way: each loop is played out to its end (its elements' callbacks
    // fire in order), then the next begins; the step callbacks follow the update, as for tweens.
    int steps = 0;
    while (s.loopsDone < targetLoop) {
        // A long frame plays through each boundary. A linear 1 s restart sequence going from 0.9
        // to 2.3 finishes loop 0, plays the whole of loop 1, then moves to 0.3 in loop 2.
        MoveSequence(s, BackwardLoop(s, s.loopsDone) ? 0.0 : s.duration, fire, g);
        if (Stop(s, stamp, g)) return;
        ++s.loopsDone;
        ++steps;
        // After the last loop the elements stay at their end instead of being rewound for another.
        if (loops > 0 && s.loopsDone >= loops) break;
        // Restart loops put the elements back and set the position before 0, so callbacks at 0
        // fire again. A yoyo turns round where it stands.
        if (s.loopType != LoopType::Yoyo) {
            RewindChildren(s);
            s.seqPos = -1.0;
        }
    }
    if (!done) {
        MoveSequence(s, SeqPosFor(s, loopIdx, pos), fire, g);
        if (Stop(s, stamp, g)) return;
    }
    if (fire) {
        Fire(s.onUpdate);
        if (Stop(s, stamp, g)) return;
        for (int k = 0; k < steps; ++k) {
            Fire(s.onStepComplete);
            if (Stop(s, stamp, g)) return;
        }
    }
    if (!done) {
        s.complete = false;
        return;
    }
    if (s.complete) return;
    s.complete = true;
    if (fire) {
        Fire(s.onComplete);
        if (Stop(s, stamp, g)) return;
    }
    AfterComplete(s);
}

void GotoAny(TweenData& d, double to, bool fire, const Guard& g) {
    if (d.isSequence)
        GotoSequence(d, to, fire, g);
    else
        GotoTweener(d, to, fire, g);
}

// Jumps an outermost tween to its end with its callbacks.
void CompleteRoot(TweenData& d) {
    if (d.killed || d.complete) return;
    if (!Alive(d)) {
        KillData(d);
        return;
    }
    // Cancels a step of this tween that may be on the call stack, as when its own callback
    // completes it. The guard is taken afterwards, so it matches the new stamp.
    ++d.stamp;
    Guard g{&d, d.stamp};
    uint32_t stamp = d.stamp;
    if (EffLoops(d) > 0) {
        GotoAny(d, Length(d), true, g);
        return;
    }
    // Endless: finish the loop it is in.
    if (!d.started) {
        // Going to the end of the delay takes the start value, which the Apply below builds on.
        GotoAny(d, d.delay, true, g);
        if (Stop(d, stamp, g)) return;
    }
    if (d.isSequence) {
        MoveSequence(d, BackwardLoop(d, d.loopsDone) ? 0.0 : d.duration, true, g);
        if (Stop(d, stamp, g)) return;
        Fire(d.onUpdate);
    } else {
        if (d.targetDead) return;
        // Apply mirrors a backward yoyo loop, so completing during one leaves the start value.
        Apply(d, d.loopsDone, d.duration);
        Fire(d.onUpdate);
    }
    if (Stop(d, stamp, g)) return;
    ++d.loopsDone;
    Fire(d.onStepComplete);
    if (Stop(d, stamp, g)) return;
    d.complete = true;
    Fire(d.onComplete);
    if (Stop(d, stamp, g)) return;
    AfterComplete(d);
}

// A completed tween does not resume; it needs a restart. Holding it for this frame keeps time
// spent paused in the current frame from being added.
void PlayRoot(TweenData& d) {
    if (d.playing || d.complete) return;
    d.playing = true;
    d.holdFrame = Time::frameCount();
}

// Elapsed time returns to 0, so the delay runs again, but the start value from the first start is
// kept.
void RestartRoot(TweenData& d) {
    RewindData(d);
    d.playing = true;
    d.holdFrame = Time::frameCount();
}

void RewindRoot(TweenData& d) {
    RewindData(d);
    d.playing = false;
}

void FrameStep() {
    Pool& p = P();
    Scope scope;
    int frame = Time::frameCount();
    double scaled = Time::delta_, unscaled = Time::unscaledDelta_;
    // Fixed up front: tweens that callbacks create are appended to roots and wait for the next
    // frame. Entries do not shift meanwhile, because compaction waits for the Scope.
    size_t n = p.roots.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData& d = At(p.roots[i]);
        if (!d.inUse || d.killed || d.parent != kNoParent) continue;
        if (!Alive(d) || d.targetDead) {
            KillData(d);  // its target is gone: no callbacks
            continue;
        }
        if (!d.playing || d.complete || d.holdFrame == frame) continue;
        double dt = d.unscaled ? unscaled : scaled;
        // With time standing still a started tween neither writes nor fires updates. One not yet
        // started goes on, so without a delay it takes its start value even at time scale 0.
        if (dt <= 0.0 && d.started) continue;
        Guard g{&d, d.stamp};
        // Elapsed time includes the delay, so nothing is lost at its end: a 0.5 s delay and two
        // frames of 0.3 s leave the tween 0.1 s in.
        GotoAny(d, d.elapsed + dt, true, g);
    }
}

// Kills each outermost tween without callbacks; nested ones are recycled along with their
// sequence.
void ResetAll() {
    Pool& p = P();
    Scope scope;
    for (auto& s : p.slots)
        if (s && s->inUse && s->parent == kNoParent) KillData(*s);
}

bool Matches(TweenData& d, const void* key) {
    // Alive is tested as well, since the address of a destroyed target may by now belong to
    // another object.
    if (d.key == key && Alive(d)) return true;
    if (d.isSequence)
        for (const SeqItem& it : d.items)
            if (it.callback < 0 && Matches(At(it.child), key)) return true;
    return false;
}

template <class F>
int ForEachRoot(const void* key, bool all, F&& f) {
    // Tweens without a target hold a null key, so a null key would match them all; it is refused
    // unless the caller wants every tween.
    if (!key && !all) return 0;
    Pool& p = P();
    Scope scope;
    int count = 0;
    size_t n = p.roots.size();
    for (size_t i = 0; i < n; ++i) {
        TweenData& d = At(p.roots[i]);
        if (!d.inUse || d.killed || d.parent != kNoParent) continue;
        if (!all && !Matches(d, key)) continue;
        ++count;
        f(d);
    }
    return count;
}

// Keeps items sorted by time, which MoveSequence relies on. A new item goes after those with an
// equal time, so callbacks sharing a time fire forwards in the order they were added.
void InsertItem(TweenData& s, const SeqItem& item) {
    auto it = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                               [](double at, const SeqItem& x) { return at < x.at; });
    s.items.insert(it, item);
}

TweenData* ResolveBuildable(TweenId seq) {
    TweenData* s = Resolve(seq);
    if (!s) return nullptr;
    if (!s->isSequence) {
        Debug::LogError("Tween: only a sequence takes other tweens, intervals and callbacks");
        return nullptr;
    }
    // The flag outlasts a rewind, so a sequence that has once run takes no more elements even when
    // back at its start.
    if (s->started) {
        Debug::LogError("Sequence: elements cannot be added once it has started");
        return nullptr;
    }
    return s;
}

// lastAt moves along so that a Join after a prepended interval still meets the same element.
void Shift(TweenData& s, double by) {
    for (SeqItem& it : s.items) it.at += by;
    s.lastAt += by;
}

// Callers replace a NaN or infinite time with 0, which would otherwise spread into the spans and
// positions worked out from it.
bool SaneTime(float v) {
    return std::isfinite(v);
}

}  // namespace

// ----- handle calls ----------------------------------------------------------------------

TweenId IdOf(const TweenData& d) {
    return {d.index, d.gen};
}

bool IsActive(TweenId id) {
    return Resolve(id) != nullptr;
}

bool IsPlaying(TweenId id) {
    TweenData* d = Resolve(id);
    if (!d) return false;
    TweenData& r = RootOf(*d);
    // The sequence's flag decides for a nested tween, whose own playing flag does not follow it;
    // an element that has finished early reports false.
    return r.playing && !r.complete && !d->complete;
}

bool IsComplete(TweenId id) {
    TweenData* d = Resolve(id);
    return d && d->complete;
}

bool IsSequenced(TweenId id) {
    TweenData* d = Resolve(id);
    return d && d->parent != kNoParent;
}

float Duration(TweenId id, bool includeLoops) {
    TweenData* d = Resolve(id);
    if (!d) return 0.0f;
    if (d->isSequence && !d->started) d->duration = SpanOf(*d);
    if (!includeLoops) return float(d->duration);
    int loops = EffLoops(*d);
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return float(d->duration * loops);
}

float Elapsed(TweenId id, bool includeLoops) {
    TweenData* d = Resolve(id);
    if (!d) return 0.0f;
    // Elapsed time counts from before the delay, so during the delay the difference is negative
    // and reads as 0.
    double pt = std::max(0.0, d->elapsed - d->delay);
    if (includeLoops) return float(pt);
    int loopIdx;
    double pos;
    bool done;
    Locate(*d, pt, loopIdx, pos, done);
    return float(pos);
}

int CompletedLoops(TweenId id) {
    TweenData* d = Resolve(id);
    return d ? d->loopsDone : 0;
}

void SetDelay(TweenId id, float seconds) {
    TweenData* d = Resolve(id);
    if (!d) return;
    // Steps subtract the delay from elapsed time, so changing it midway would make the value jump.
    if (d->started) {
        Debug::LogWarning("Tween: the delay of a tween that has started does not change");
        return;
    }
    d->delay = SaneTime(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

void SetEase(TweenId id, Ease e, float overshoot) {
    TweenData* d = Resolve(id);
    if (!d) return;
    d->ease = e < Ease::Count ? e : Ease::OutQuad;
    d->overshoot = std::isfinite(overshoot) ? overshoot : kDefaultOvershoot;
}

void SetLoops(TweenId id, int loops, LoopType type) {
    TweenData* d = Resolve(id);
    if (!d) return;
    if (d->isSequence && type == LoopType::Incremental) {
        Debug::LogWarning("Sequence: incremental loops are played as restart loops");
        type = LoopType::Restart;
    }
    // Any negative count is stored as -1, endless, and 0 becomes 1.
    d->loops = loops < 0 ? -1 : std::max(1, loops);
    d->loopType = type;
}

void SetRelative(TweenId id, bool relative) {
    TweenData* d = Resolve(id);
    if (!d) return;
    // StartTweener has already worked the change out from this flag.
    if (d->started) {
        Debug::LogWarning("Tween: SetRelative after the tween started has no effect");
        return;
    }
    d->relative = relative;
}

void SetAutoKill(TweenId id, bool autoKill) {
    if (TweenData* d = Resolve(id)) d->autoKill = autoKill;
}

void SetTimeScaleIndependent(TweenId id, bool independent) {
    if (TweenData* d = Resolve(id)) d->unscaled = independent;
}

// Changes which by-target calls reach the tween and which object it dies with, but not the object
// its values are written to. A null life unties it from any object.
void SetTarget(TweenId id, const void* key, const Object* life) {
    TweenData* d = Resolve(id);
    if (!d) return;
    d->key = key;
    d->lifeSlot = life ? life->slot() : 0;
    d->lifeGen = life ? life->generation() : 0;
}

void SetCallback(TweenId id, Callback which, std::function<void()> fn) {
    TweenData* d = Resolve(id);
    if (!d) return;
    // An empty function clears the callback. Each call makes a new shared function, so the one
    // being replaced can finish running on the copy that Fire holds.
    SharedCallback cb = fn ? std::make_shared<std::function<void()>>(std::move(fn)) : nullptr;
    switch (which) {
        case Callback::Start:
            d->onStart = std::move(cb);
            break;
        case Callback::Update:
            d->onUpdate = std::move(cb);
            break;
        case Callback::StepComplete:
            d->onStepComplete = std::move(cb);
            break;
        case Callback::Complete:
            d->onComplete = std::move(cb);
            break;
    }
}

void Play(TweenId id) {
    if (TweenData* d = ResolveControllable(id, "Play")) PlayRoot(*d);
}

void Pause(TweenId id) {
    if (TweenData* d = ResolveControllable(id, "Pause")) d->playing = false;
}

void Restart(TweenId id) {
    // Rewinding writes through the target's setter, which may call back in and kill tweens; the
    // Scope keeps the record until the restart is finished.
    Scope scope;
    if (TweenData* d = ResolveControllable(id, "Restart")) RestartRoot(*d);
}

void Rewind(TweenId id) {
    Scope scope;
    if (TweenData* d = ResolveControllable(id, "Rewind")) RewindRoot(*d);
}

void Complete(TweenId id) {
    Scope scope;
    if (TweenData* d = ResolveControllable(id, "Complete")) CompleteRoot(*d);
}

void Kill(TweenId id, bool complete) {
    Scope scope;
    TweenData* d = ResolveControllable(id, "Kill");
    if (!d) return;
    if (complete) CompleteRoot(*d);
    // CompleteRoot may already have killed the tween through autoKill. The open Scope keeps the
    // record in place, and a second KillData does nothing.
    KillData(*d);
}

TweenId NewSequence() {
    TweenData* d = Alloc();
    d->isSequence = true;
    // Linear lets the elements run at their own pace, where the pool's default of OutQuad would
    // bend the whole timeline.
    d->ease = Ease::Linear;
    return IdOf(*d);
}

void SequenceAdd(TweenId seq, TweenId child, Placement where, float at) {
    TweenData* s = ResolveBuildable(seq);
    if (!s) return;
    TweenData* c = Resolve(child);
    if (!c) {
        Debug::LogWarning("Sequence: the tween to add is not active any more");
        return;
    }
    if (c == s || c->parent != kNoParent || c->started || c->elapsed > 0.0) {
        Debug::LogError(
            "Sequence: a tween that has started or already belongs to a sequence cannot be added");
        return;
    }
    // c has no parent here, so a cycle can only arise when s already sits somewhere inside c;
    // climbing from s finds that.
    for (TweenData* x = s; x->parent != kNoParent; x = &At(x->parent))
        if (x->parent == c->index) {
            Debug::LogError("Sequence: a sequence cannot be nested inside itself");
            return;
        }
    if (c->loops < 0) Debug::LogWarning("Sequence: an endless tween inside a sequence plays once");
    double length = Length(*c);
    double pos = 0.0;
    switch (where) {
        case Placement::Append:
            // The end of whichever element ends last, not of the one added last: after a 3 s tween
            // joined by a 1 s one, the next goes at 3.
            pos = SpanOf(*s);
            break;
        case Placement::Join:
            pos = s->lastAt;
            break;
        case Placement::Insert:
            pos = SaneTime(at) ? std::max(0.0, double(at)) : 0.0;
            break;
        case Placement::Prepend:
            // Everything present moves before the new element goes in at 0, so the new one is not
            // shifted itself.
            Shift(*s, length);
            // An interval is stored as an absolute end time and has to move too: one ending at 3
            // ends at 5 after a 2 s prepend.
            if (s->intervalEnd > 0.0) s->intervalEnd += length;
            break;
    }
    InsertItem(*s, {pos, c->index, -1});
    s->lastAt = pos;
    // From here on the sequence controls the tween: handle calls such as Pause are refused, and
    // the next compaction takes it out of roots.
    c->parent = s->index;
    P().rootsDirty = true;
}

void SequenceInterval(TweenId seq, float seconds, bool prepend) {
    TweenData* s = ResolveBuildable(seq);
    if (!s) return;
    double d = SaneTime(seconds) ? std::max(0.0, double(seconds)) : 0.0;
    if (prepend) {
        Shift(*s, d);
        s->intervalEnd += d;
    } else {
        // An interval is no item, only a later end for the span. After a 2 s tween, two intervals
        // of 1 s give 3 and then 4, and the next Append starts there.
        s->intervalEnd = SpanOf(*s) + d;
    }
}

void SequenceCallback(TweenId seq, std::function<void()> fn, Placement where, float at) {
    TweenData* s = ResolveBuildable(seq);
    if (!s || !fn) return;
    double pos = 0.0;
    if (where == Placement::Append)
        pos = SpanOf(*s);
    else if (where == Placement::Insert)
        pos = SaneTime(at) ? std::max(0.0, double(at)) : 0.0;
    s->callbacks.push_back(std::move(fn));
    // A callback index of 0 or more marks the item as a callback, while tweens carry -1. lastAt is
    // unchanged, so a later Join still lines up with the last tween added.
    InsertItem(*s, {pos, 0, int32_t(s->callbacks.size() - 1)});
}

TweenData* CreateValueData(ValueSpec&& spec) {
    // Getter and setter must be of the same kind; a plain getter paired with a stored setter is
    // refused.
    bool access = spec.rawGet ? spec.rawSet != nullptr : (spec.fnGet && spec.fnSet);
    if (!access) {
        Debug::LogError("Tween: no target to animate");
        return nullptr;
    }
    TweenData* d = Alloc();
    d->kind = spec.kind;
    d->target = spec.target;
    d->key = spec.key;
    d->lifeSlot = spec.life ? spec.life->slot() : 0;
    d->lifeGen = spec.life ? spec.life->generation() : 0;
    d->rawGet = spec.rawGet;
    d->rawSet = spec.rawSet;
    d->fnGet = std::move(spec.fnGet);
    d->fnSet = std::move(spec.fnSet);
    d->end = spec.end;
    d->rotateMode = spec.rotateMode;
    d->duration = SaneTime(spec.duration) ? std::max(0.0, double(spec.duration)) : 0.0;
    return d;
}

Tween CreateValueTween(ValueSpec&& spec) {
    TweenData* d = CreateValueData(std::move(spec));
    // A refused tween comes back as a default handle, on which chained setters do nothing.
    return d ? Tween(IdOf(*d)) : Tween();
}

}  // namespace engine::detail

// ----- by target and the whole pool -----------------------------------------------------

namespace engine::Tweens {

using namespace engine::detail;

Sequence NewSequence() {
    return Sequence(detail::NewSequence());
}

int KillTarget(const void* key, bool complete) {
    return ForEachRoot(key, false, [&](TweenData& d) {
        if (complete) CompleteRoot(d);
        KillData(d);
    });
}
int CompleteTarget(const void* key) {
    return ForEachRoot(key, false, [](TweenData& d) { CompleteRoot(d); });
}
int PauseTarget(const void* key) {
    return ForEachRoot(key, false, [](TweenData& d) { d.playing = false; });
}
int PlayTarget(const void* key) {
    return ForEachRoot(key, false, [](TweenData& d) { PlayRoot(d); });
}
int RestartTarget(const void* key) {
    return ForEachRoot(key, false, [](TweenData& d) { RestartRoot(d); });
}
int RewindTarget(const void* key) {
    return ForEachRoot(key, false, [](TweenData& d) { RewindRoot(d); });
}
bool IsTweeningTarget(const void* key) {
    // Paused tweens count, and so do completed ones kept by autoKill being off.
    return ForEachRoot(key, false, [](TweenData&) {}) > 0;
}

int KillAll(bool complete) {
    return ForEachRoot(nullptr, true, [&](TweenData& d) {
        if (complete) CompleteRoot(d);
        KillData(d);
    });
}

int ActiveCount() {
    int n = 0;
    for (uint32_t idx : P().roots) {
        TweenData& d = At(idx);
        // Until the next Flush roots may still list killed or nested tweens, so each entry is
        // tested.
        if (d.inUse && !d.killed && d.parent == kNoParent) ++n;
    }
    return n;
}

int PoolSize() {
    Pool& p = P();
    // Slot 0 holds no tween and is left out of the count.
    return p.slots.empty() ? 0 : int(p.slots.size() - 1);
}

// The argument is the total the pool should hold, not a number to add; asking for fewer than it
// has adds no slots.
void Reserve(int tweens) {
    Pool& p = P();
    if (p.slots.empty()) p.slots.push_back(std::make_unique<TweenData>());
    while (int(p.slots.size()) - 1 < tweens) {
        uint32_t idx = uint32_t(p.slots.size());
        p.slots.push_back(std::make_unique<TweenData>());
        p.slots.back()->index = idx;
        p.free.push_back(idx);
    }
    p.roots.reserve(size_t(tweens));
    p.pendingRecycle.reserve(size_t(tweens));
    p.free.reserve(size_t(tweens));
}

void Install() {
    EnsureInstalled();
}

namespace {
// Installed at boot along with the other engine modules (and on first use otherwise).
const bool kInstaller = [] {
    App::AddModuleInstaller([] { EnsureInstalled(); });
    return true;
}();
}  // namespace

}  // namespace engine::Tweens
