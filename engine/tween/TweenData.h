#pragma once
// The pooled record behind a tween handle (engine-internal: Tween.h is the public face).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::detail {

inline constexpr uint32_t kNoParent = UINT32_MAX;
// Accumulated frame times are not exact; times this close count as reached.
inline constexpr double kTimeEps = 1e-6;

using SharedCallback = std::shared_ptr<std::function<void()>>;

struct SeqItem {
    double at = 0.0;
    uint32_t child = 0;     // pool index of the nested tween, when callback < 0
    int32_t callback = -1;  // index into TweenData::callbacks
};

struct TweenData {
    uint32_t index = 0;
    uint32_t gen = 1;
    bool inUse = false;
    bool killed = false;
    bool playing = false;
    bool started = false;
    bool complete = false;
    bool targetDead = false;
    bool isSequence = false;
    bool relative = false;
    bool autoKill = true;
    bool unscaled = false;

    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    float delay = 0.0f;
    double duration = 0.0;  // one loop; a sequence's span once it is built
    double elapsed = 0.0;   // own clock, delay included
    int loopsDone = 0;
    int holdFrame = -1;  // no step in this frame (the one it was made, restarted or resumed in)
    uint32_t stamp = 0;  // bumped by every control call, so a step notices one made from a callback
    uint32_t parent = kNoParent;

    // Target.
    const void* key = nullptr;
    uint32_t lifeSlot = 0, lifeGen = 0;
    void* target = nullptr;

    // Value.
    ValueKind kind = ValueKind::Float;
    RotateMode rotateMode = RotateMode::Fast;
    Vector4 start{0.0f}, end{0.0f}, change{0.0f};
    RawGet rawGet = nullptr;
    RawSet rawSet = nullptr;
    std::function<void(Vector4&)> fnGet;
    std::function<void(const Vector4&)> fnSet;
    std::string property;

    // Shake.
    Vector3 shakeStrength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    std::vector<Vector3> points;

    SharedCallback onStart, onUpdate, onStepComplete, onComplete;

    // Sequence.
    std::vector<SeqItem> items;  // ordered by time, ties in the order added
    std::vector<std::function<void()>> callbacks;
    double lastAt = 0.0;       // start of the element added last (Join)
    double intervalEnd = 0.0;  // end of the intervals added so far
    double seqPos = -1.0;      // timeline position reached in this loop; -1 before its start

    bool HasValueAccess() const { return rawGet ? rawSet != nullptr : (fnGet && fnSet); }
    void Read(Vector4& out) {
        if (rawGet)
            rawGet(*this, target, out);
        else
            fnGet(out);
    }
    void Write(const Vector4& v) {
        if (rawSet)
            rawSet(*this, target, v);
        else
            fnSet(v);
    }
};

// A fresh value tween from the spec (typed helpers then fill in what else they need); null,
// with a logged error, when the spec cannot be driven.
TweenData* CreateValueData(ValueSpec&& spec);
TweenId IdOf(const TweenData& d);

}  // namespace engine::detail
