#pragma once
// Keyframed clips on transform and material properties, shared by the state machine
// (Animator) and the clip player (Animation). A clip is authored in template JSON:
//
//   { "length": 1.0, "wrap": "loop",                 // once (default), loop, pingpong, clamp
//     "curves": [
//       { "path": "body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]] },
//       { "property": "localScale", "interpolation": "smooth",
//         "keys": [[0, [1, 1, 1]], [0.2, [1.2, 1.2, 1]]] },
//       { "path": "body", "property": "material._Color", "keys": [[0, [1, 1, 1, 1]], [0.1, [1, 0, 0, 1]]] },
//       { "property": "material._Glow", "materialIndex": 1, "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 2}]} ] }
//
// Properties: localPosition, localEulerAngles (or localRotation), localScale, whole (keys of
// three numbers) or one axis (.x .y .z); material.NAME, a float (one number), a colour (four
// numbers, or "kind": "vector" for a vector), or one channel of it (.r .g .b .a / .x .y .z .w).
// "path" is the child path from the animated object ("" or absent: the object itself).
// Interpolation: linear (default), constant, or smooth (slopes through the neighbouring keys,
// flat at the ends). Length defaults to the last key's time.
//
// Rotation axes a clip does not animate keep the object's current Euler angles.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Material;
class Transform;

enum class WrapMode : uint8_t { Once, Loop, PingPong, ClampForever };

struct AnimationCurve {
    enum class Interpolation : uint8_t { Linear, Constant, Smooth };
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float slope = 0.0f;  // smooth interpolation only
    };
    std::vector<Key> keys;  // ordered by time
    Interpolation interpolation = Interpolation::Linear;

    float Evaluate(float t) const;
};

enum class ClipTarget : uint8_t {
    LocalPosition,
    LocalEuler,
    LocalScale,
    MaterialFloat,
    MaterialColor,
    MaterialVector
};

struct ClipCurve {
    std::string path;
    ClipTarget target = ClipTarget::LocalPosition;
    int channel = 0;       // axis or colour/vector channel
    std::string property;  // material property
    int materialIndex = 0;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;

    // Reads a clip; false with a logged error naming `where` when it is unusable. Bad curves
    // and keys are skipped with a logged error; the rest of the clip stays.
    static bool FromJson(const nlohmann::json& j, const std::string& name, const std::string& where,
                         AnimationClip& out);
    // Clip time for a play time under a wrap mode.
    float WrapTime(float t, WrapMode mode) const;
};

bool WrapModeFromName(const std::string& name, WrapMode& out);

// A clip's curves bound to the objects of one animated hierarchy.
class ClipBinding {
public:
    // Resolves the curves' paths under root; a missing child is logged once and skipped.
    void Bind(const AnimationClip* clip, Transform* root, const std::string& where);
    // Writes the clip's values at a clip time (already wrapped).
    void Sample(float clipTime) const;
    const AnimationClip* clip() const { return clip_; }

private:
    struct TransformTrack {
        Ref<Transform> transform;
        int32_t curve[9];  // position xyz, Euler xyz, scale xyz; -1 where the clip has none
    };
    struct MaterialTrack {
        Ref<GameObject> object;
        int materialIndex = 0;
        const std::string* property = nullptr;  // owned by the clip
        ClipTarget target = ClipTarget::MaterialFloat;
        int32_t curve[4];
    };
    const AnimationClip* clip_ = nullptr;
    std::vector<TransformTrack> transforms_;
    std::vector<MaterialTrack> materials_;
};

// How clips reach the material of an object's renderer; the renderer module installs it.
// Without one, material curves do nothing (logged once).
using MaterialResolver = Material* (*)(GameObject& object, int materialIndex);
void SetAnimationMaterialResolver(MaterialResolver resolver);
MaterialResolver GetAnimationMaterialResolver();

}  // namespace engine
