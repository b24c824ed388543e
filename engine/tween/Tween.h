#pragma once
// Tweens: values driven over time by an ease, run by the frame loop after Update (and its
// routines and delayed calls), before LateUpdate, on scaled time unless a tween says otherwise.
// In that after-update phase the system "tweens" runs first and "animation" (engine/animation)
// right after it, so a clip that drives the same value as a tween has the last word.
//
// A Tween or Sequence is a small handle (slot + generation) into a pool. A handle to a tween
// that has finished and been killed is simply inactive: every call on it does nothing.
//
// Timing: a tween's clock starts in the frame that creates (or restarts, or resumes) it; its
// first step is the next frame's. A 1 s tween made in an Update therefore ends in the first
// frame whose time is 1 s later, like a 1 s delayed call.
//
// Targets: every typed tween has a target (a transform, a material, any object). A tween whose
// target object has been destroyed dies silently. The by-target calls (Tweens::Kill(target) ...)
// act on every tween of that target; a tween inside a sequence is reached through its outermost
// sequence, which is what the call then acts on, so after Kill(t) nothing animates t any more.
// Tweens keep running while their target's object is inactive.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class Material;
class Tween;
class Sequence;

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop goes on from where the last ended by the same change
};

enum class RotateMode : uint8_t {
    Fast,       // the shortest way on each axis, never more than 180 degrees
    Beyond360,  // the Euler angles as given: a tween from z 0 to z 360 turns a full circle
};

struct TweenId {
    uint32_t index = 0;
    uint32_t gen = 0;
    bool operator==(const TweenId&) const = default;
};

namespace detail {
struct TweenData;
enum class Callback : uint8_t { Start, Update, StepComplete, Complete };
enum class Placement : uint8_t { Append, Join, Insert, Prepend };

bool IsActive(TweenId id);
bool IsPlaying(TweenId id);
bool IsComplete(TweenId id);
bool IsSequenced(TweenId id);
float Duration(TweenId id, bool includeLoops);
float Elapsed(TweenId id, bool includeLoops);
int CompletedLoops(TweenId id);
void SetDelay(TweenId id, float seconds);
void SetEase(TweenId id, Ease e, float overshoot);
void SetLoops(TweenId id, int loops, LoopType type);
void SetRelative(TweenId id, bool relative);
void SetAutoKill(TweenId id, bool autoKill);
void SetTimeScaleIndependent(TweenId id, bool independent);
void SetTarget(TweenId id, const void* key, const Object* life);
void SetCallback(TweenId id, Callback which, std::function<void()> fn);
void Play(TweenId id);
void Pause(TweenId id);
void Restart(TweenId id);
void Rewind(TweenId id);
void Complete(TweenId id);
void Kill(TweenId id, bool complete);
TweenId NewSequence();
void SequenceAdd(TweenId seq, TweenId child, Placement where, float at);
void SequenceInterval(TweenId seq, float seconds, bool prepend);
void SequenceCallback(TweenId seq, std::function<void()> fn, Placement where, float at);

// By-target identity: objects by their Object base, anything else by its address.
template <class T>
const void* TargetKey(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const void*>(static_cast<const Object*>(p));
    else
        return static_cast<const void*>(p);
}
template <class T>
const Object* TargetLife(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const Object*>(p);
    else
        return nullptr;
}
}  // namespace detail

// Options and control shared by tweens and sequences; setters return the handle for chaining.
template <class Self>
class TweenControl {
public:
    TweenId id() const { return id_; }
    // False once the tween has been killed (or never existed).
    bool IsActive() const { return detail::IsActive(id_); }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const { return detail::IsPlaying(id_); }
    bool IsComplete() const { return detail::IsComplete(id_); }
    // True for a tween that was added to a sequence (the sequence controls it).
    bool IsSequenced() const { return detail::IsSequenced(id_); }
    // Delay excluded; with loops, the whole run (infinity for endless loops).
    float Duration(bool includeLoops = true) const { return detail::Duration(id_, includeLoops); }
    float Elapsed(bool includeLoops = true) const { return detail::Elapsed(id_, includeLoops); }
    int CompletedLoops() const { return detail::CompletedLoops(id_); }

    Self& SetDelay(float seconds) {
        return Do([&] { detail::SetDelay(id_, seconds); });
    }
    Self& SetEase(Ease e, float overshoot = kDefaultOvershoot) {
        return Do([&] { detail::SetEase(id_, e, overshoot); });
    }
    // loops: 1 plays once, -1 endlessly.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Do([&] { detail::SetLoops(id_, loops, type); });
    }
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true) {
        return Do([&] { detail::SetRelative(id_, relative); });
    }
    // Off: a completed tween stays (paused at its end) until killed.
    Self& SetAutoKill(bool autoKill) {
        return Do([&] { detail::SetAutoKill(id_, autoKill); });
    }
    // Runs on unscaled time, so time scale 0 does not freeze it.
    Self& SetTimeScaleIndependent(bool independent = true) {
        return Do([&] { detail::SetTimeScaleIndependent(id_, independent); });
    }
    // Ties the tween to an object for the by-target calls and for its lifetime.
    template <class T>
    Self& SetTarget(const T* target) {
        return Do([&] { detail::SetTarget(id_, detail::TargetKey(target), detail::TargetLife(target)); });
    }

    // Once, when the tween starts after its delay.
    Self& OnStart(std::function<void()> fn) { return Cb(detail::Callback::Start, std::move(fn)); }
    // After every step that moved the tween.
    Self& OnUpdate(std::function<void()> fn) { return Cb(detail::Callback::Update, std::move(fn)); }
    // At the end of each loop (the last included).
    Self& OnStepComplete(std::function<void()> fn) {
        return Cb(detail::Callback::StepComplete, std::move(fn));
    }
    // Once, when the whole tween is complete.
    Self& OnComplete(std::function<void()> fn) { return Cb(detail::Callback::Complete, std::move(fn)); }

    void Play() const { detail::Play(id_); }
    void Pause() const { detail::Pause(id_); }
    // Back to the start (delay included) and playing.
    void Restart() const { detail::Restart(id_); }
    // Back to the start values, paused, without callbacks.
    void Rewind() const { detail::Rewind(id_); }
    // Jumps to the end, firing the callbacks on the way; an endless tween ends its current loop.
    void Complete() const { detail::Complete(id_); }
    void Kill(bool complete = false) const { detail::Kill(id_, complete); }

    bool operator==(const TweenControl& o) const { return id_ == o.id_; }

protected:
    TweenControl() = default;
    explicit TweenControl(TweenId id) : id_(id) {}
    template <class F>
    Self& Do(F&& f) {
        f();
        return static_cast<Self&>(*this);
    }
    Self& Cb(detail::Callback which, std::function<void()> fn) {
        detail::SetCallback(id_, which, std::move(fn));
        return static_cast<Self&>(*this);
    }
    TweenId id_{};
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenControl(id) {}
};

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControl(id) {}
    operator Tween() const { return Tween(id_); }

    // At the end of the sequence so far.
    template <class S>
    Sequence& Append(const TweenControl<S>& t) {
        detail::SequenceAdd(id_, t.id(), detail::Placement::Append, 0.0f);
        return *this;
    }
    // At the start time of the element added last.
    template <class S>
    Sequence& Join(const TweenControl<S>& t) {
        detail::SequenceAdd(id_, t.id(), detail::Placement::Join, 0.0f);
        return *this;
    }
    // At a time from the sequence's start (its delay not counted).
    template <class S>
    Sequence& Insert(float atSeconds, const TweenControl<S>& t) {
        detail::SequenceAdd(id_, t.id(), detail::Placement::Insert, atSeconds);
        return *this;
    }
    // At the start, moving everything else later by its length.
    template <class S>
    Sequence& Prepend(const TweenControl<S>& t) {
        detail::SequenceAdd(id_, t.id(), detail::Placement::Prepend, 0.0f);
        return *this;
    }
    Sequence& AppendInterval(float seconds) {
        detail::SequenceInterval(id_, seconds, false);
        return *this;
    }
    Sequence& PrependInterval(float seconds) {
        detail::SequenceInterval(id_, seconds, true);
        return *this;
    }
    Sequence& AppendCallback(std::function<void()> fn) {
        detail::SequenceCallback(id_, std::move(fn), detail::Placement::Append, 0.0f);
        return *this;
    }
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn) {
        detail::SequenceCallback(id_, std::move(fn), detail::Placement::Insert, atSeconds);
        return *this;
    }
    Sequence& PrependCallback(std::function<void()> fn) {
        detail::SequenceCallback(id_, std::move(fn), detail::Placement::Prepend, 0.0f);
        return *this;
    }
};

// ---------------------------------------------------------------------------------------
// Values through a getter and a setter

namespace detail {
enum class ValueKind : uint8_t { Float, Int, Vec2, Vec3, Vec4, Color, Euler, ShakePosition, ShakeRotation };

// Read and write a packed value on the target handed to the tween. Typed tweens use plain
// functions; a captureless lambda is reached through a function too, so neither allocates.
using RawGet = void (*)(TweenData& d, void* target, Vector4& out);
using RawSet = void (*)(TweenData& d, void* target, const Vector4& in);

struct ValueSpec {
    ValueKind kind = ValueKind::Float;
    void* target = nullptr;        // handed to rawGet and rawSet
    const void* key = nullptr;     // by-target identity
    const Object* life = nullptr;  // the tween dies with this object
    RawGet rawGet = nullptr;
    RawSet rawSet = nullptr;
    std::function<void(Vector4&)> fnGet;  // used when rawGet is null
    std::function<void(const Vector4&)> fnSet;
    Vector4 end{0.0f};
    float duration = 0.0f;
    RotateMode rotateMode = RotateMode::Fast;
};
Tween CreateValueTween(ValueSpec&& spec);

template <class V>
struct Value;
template <>
struct Value<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static Vector4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const Vector4& v) { return v.x; }
};
template <>
struct Value<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static Vector4 Pack(int v) { return {float(v), 0.0f, 0.0f, 0.0f}; }
    static int Unpack(const Vector4& v) {
        // Nearest whole number, halves away from zero; out-of-range values are clamped.
        double r = std::round(double(v.x));
        if (!(r > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
        if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return int(r);
    }
};
template <>
struct Value<Vector2> {
    static constexpr ValueKind kind = ValueKind::Vec2;
    static Vector4 Pack(const Vector2& v) { return {v.x, v.y, 0.0f, 0.0f}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
};
template <>
struct Value<Vector3> {
    static constexpr ValueKind kind = ValueKind::Vec3;
    static Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct Value<Vector4> {
    static constexpr ValueKind kind = ValueKind::Vec4;
    static Vector4 Pack(const Vector4& v) { return v; }
    static Vector4 Unpack(const Vector4& v) { return v; }
};
template <>
struct Value<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    static Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};

template <class F>
inline constexpr bool kStateless = std::is_empty_v<F>&& std::is_default_constructible_v<F>;
}  // namespace detail

namespace Tweens {

// A value of type float, int, Vector2/3/4 or Color (the getter's return type) through a getter
// and a setter, with no target: it lives until it completes or is killed by handle.
template <class Get, class Set>
Tween To(Get getter, Set setter, const std::decay_t<std::invoke_result_t<Get&>>& end, float duration) {
    using V = std::decay_t<std::invoke_result_t<Get&>>;
    using VT = detail::Value<V>;
    detail::ValueSpec s;
    s.kind = VT::kind;
    s.end = VT::Pack(end);
    s.duration = duration;
    if constexpr (detail::kStateless<Get> && detail::kStateless<Set>) {
        s.rawGet = [](detail::TweenData&, void*, Vector4& out) { out = VT::Pack(Get{}()); };
        s.rawSet = [](detail::TweenData&, void*, const Vector4& in) { Set{}(VT::Unpack(in)); };
    } else {
        s.fnGet = [g = std::move(getter)](Vector4& out) mutable { out = VT::Pack(g()); };
        s.fnSet = [st = std::move(setter)](const Vector4& in) mutable { st(VT::Unpack(in)); };
    }
    return detail::CreateValueTween(std::move(s));
}

// The same bound to a target: getter(T&) and setter(T&, value) are only called while the
// target lives, the tween dies with it, and the by-target calls reach it. Widget tweens are
// one-line wrappers over this, e.g. an image fade:
//   TargetTo(img, [](Image& i) { return i.color().a; },
//            [](Image& i, float a) { auto c = i.color(); c.a = a; i.set_color(c); }, 0.0f, 1.0f);
template <class T, class Get, class Set>
Tween TargetTo(T* target, Get getter, Set setter, const std::decay_t<std::invoke_result_t<Get&, T&>>& end,
               float duration) {
    using V = std::decay_t<std::invoke_result_t<Get&, T&>>;
    using VT = detail::Value<V>;
    detail::ValueSpec s;
    s.kind = VT::kind;
    s.target = static_cast<void*>(const_cast<std::remove_const_t<T>*>(target));
    s.key = detail::TargetKey(target);
    s.life = detail::TargetLife(target);
    s.end = VT::Pack(end);
    s.duration = duration;
    if constexpr (detail::kStateless<Get> && detail::kStateless<Set>) {
        s.rawGet = [](detail::TweenData&, void* t, Vector4& out) {
            out = VT::Pack(Get{}(*static_cast<T*>(t)));
        };
        s.rawSet = [](detail::TweenData&, void* t, const Vector4& in) {
            Set{}(*static_cast<T*>(t), VT::Unpack(in));
        };
    } else {
        s.fnGet = [g = std::move(getter), target](Vector4& out) mutable { out = VT::Pack(g(*target)); };
        s.fnSet = [st = std::move(setter), target](const Vector4& in) mutable {
            st(*target, VT::Unpack(in));
        };
    }
    if (!target) {  // refused, with a log line, by CreateValueTween
        s.rawGet = nullptr;
        s.rawSet = nullptr;
        s.fnGet = nullptr;
        s.fnSet = nullptr;
    }
    return detail::CreateValueTween(std::move(s));
}

// Transform tweens (the target is the transform).
Tween Move(Transform* t, const Vector3& worldEnd, float duration);
Tween MoveX(Transform* t, float worldX, float duration);
Tween MoveY(Transform* t, float worldY, float duration);
Tween MoveZ(Transform* t, float worldZ, float duration);
Tween LocalMove(Transform* t, const Vector3& localEnd, float duration);
Tween LocalMoveX(Transform* t, float x, float duration);
Tween LocalMoveY(Transform* t, float y, float duration);
Tween LocalMoveZ(Transform* t, float z, float duration);
Tween Scale(Transform* t, const Vector3& end, float duration);
Tween Scale(Transform* t, float uniformEnd, float duration);
Tween ScaleX(Transform* t, float x, float duration);
Tween ScaleY(Transform* t, float y, float duration);
Tween ScaleZ(Transform* t, float z, float duration);
Tween Rotate(Transform* t, const Vector3& worldEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, const Vector3& localEuler, float duration,
                  RotateMode mode = RotateMode::Fast);

// Shakes of the local position and local rotation (degrees) about the start value: each
// offset stays within the strength on every axis, vibrato is the number of shake points per
// second, randomness (0 to 180 degrees) how far each new direction may stray from the
// opposite of the last, and fade-out shrinks the offsets towards the end. Random numbers come
// from engine::Random, so a seeded run repeats. A shake ends exactly at its start value.
Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

// Material tweens (the target is the material). An empty property name means the main colour.
// Pass the owner (a renderer, its object) when the material belongs to it: the tween then dies
// with the owner; without one the material must outlive the tween (shared assets do).
Tween MaterialColor(Material* m, const Color& end, float duration, const Object* owner = nullptr,
                    const std::string& property = {});
Tween MaterialFade(Material* m, float alpha, float duration, const Object* owner = nullptr,
                   const std::string& property = {});
Tween MaterialFloat(Material* m, const std::string& property, float end, float duration,
                    const Object* owner = nullptr);
Tween MaterialVector(Material* m, const std::string& property, const Vector4& end, float duration,
                     const Object* owner = nullptr);

// An empty sequence, playing.
Sequence NewSequence();

// By target: each returns how many tweens (outermost sequences counted once) it acted on.
int KillTarget(const void* key, bool complete);
int CompleteTarget(const void* key);
int PauseTarget(const void* key);
int PlayTarget(const void* key);
int RestartTarget(const void* key);
int RewindTarget(const void* key);
bool IsTweeningTarget(const void* key);
template <class T>
int Kill(const T* target, bool complete = false) {
    return KillTarget(detail::TargetKey(target), complete);
}
template <class T>
int Complete(const T* target) {
    return CompleteTarget(detail::TargetKey(target));
}
template <class T>
int Pause(const T* target) {
    return PauseTarget(detail::TargetKey(target));
}
template <class T>
int Play(const T* target) {
    return PlayTarget(detail::TargetKey(target));
}
template <class T>
int Restart(const T* target) {
    return RestartTarget(detail::TargetKey(target));
}
template <class T>
int Rewind(const T* target) {
    return RewindTarget(detail::TargetKey(target));
}
// True while a live tween (or a sequence holding one) animates the target.
template <class T>
bool IsTweening(const T* target) {
    return IsTweeningTarget(detail::TargetKey(target));
}

// Every tween at once.
int KillAll(bool complete = false);
// Live outermost tweens and sequences.
int ActiveCount();
// Tween objects held by the pool (live and idle); grows on demand, never shrinks.
int PoolSize();
void Reserve(int tweens);

// Installs the frame system (idempotent; also done on first use and by App::Boot).
void Install();

}  // namespace Tweens
}  // namespace engine
