#pragma once
// An animation state machine: named states playing clips, parameters, and transitions on them.
// One layer (layer 0). Authored in the template as the field "controller":
//
//   { "type": "Animator", "speed": 1,
//     "controller": {
//       "parameters": [ {"name": "isDamage", "type": "bool"}, {"name": "status", "type": "int", "default":
//       0},
//                       {"name": "blend", "type": "float"}, {"name": "hit", "type": "trigger"} ],
//       "clips": { "Idle": { ...clip, see AnimationClip.h... }, "Fire": { ... } },
//       "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Fire", "clip": "Fire", "speed": 1.5},
//                   {"name": "Empty"} ],
//       "default": "Idle",                                   // else the first state
//       "transitions": [
//         {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "status", "mode": "equals", "value":
//         1}]},
//         {"from": "Fire", "to": "Idle", "exitTime": 1},     // when Fire has played once
//         {"from": "*", "to": "Hurt", "conditions": [{"parameter": "hit"}]} ] } }
//
// Condition modes: bool "true" (default) / "false"; int "equals", "notEqual", "greater", "less";
// float "greater", "less"; a trigger needs no mode and is used up by the transition it fires.
// Transitions from "*" (any state) are tried first, then the current state's, each in list
// order (an any-state transition never re-enters the current state); at most one fires per
// step, and the new state begins at time 0. "exitTime" (in normalised time) holds a
// transition back until the state has played that far; a transition without conditions must
// have one (1 if not given). Transitions switch at once (no blending).
//
// Each step the current state's time advances by the scaled frame time times the animator's and
// the state's speed and its clip is sampled (looping when the clip loops, else held at its end);
// then transitions are tried, and a state entered is sampled at its start. A state without a clip lasts 1 s.
// Normalised time is time / length and goes on past 1. Re-enabling a disabled animator starts over from the
// default state with default parameters.
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animated.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorController {
    enum class ParamType : uint8_t { Float, Int, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float value = 0.0f;  // default (bools and triggers as 0/1)
    };
    enum class Mode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        int parameter = 0;
        Mode mode = Mode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
    };
    struct State {
        std::string name;
        int clip = -1;
        float speed = 1.0f;
    };
    std::vector<Parameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;  // any-state ones first
    int defaultState = 0;

    // Null (and logged errors naming `where`) when the machine is unusable; bad parts are
    // skipped with a logged error.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                              const std::string& where);
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

struct AnimatorStateInfo {
    std::string_view name;  // valid while the animator keeps its controller
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Animated {
    VT_COMPONENT(Animator)
public:
    Animator() = default;
    Animator(const Animator& o);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StepAnimation(float dt, int frame) override;

    // Replaces the state machine (what the template's "controller" holds); false if unusable.
    bool SetController(const nlohmann::json& controller);
    bool hasController() const { return controller_ != nullptr; }

    // Switches to a state at once (layer 0 only; -1 means the default layer).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasState(std::string_view stateName) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    float speed() const { return speed_; }
    void set_speed(float s) { speed_ = std::isfinite(s) ? s : 1.0f; }

private:
    void Build();
    void ResetToDefault();
    void BindClips();
    void Sample();
    void Enter(int state, float normalizedTime, int holdFrame);
    float StateLength(int state) const;
    bool Holds(const AnimatorController::Condition& c) const;
    int Param(std::string_view name, AnimatorController::ParamType type, const char* call) const;
    std::string Where() const;

    nlohmann::json controllerJson_;
    float speed_ = 1.0f;
    std::shared_ptr<const AnimatorController> controller_;
    bool built_ = false;  // the JSON was read (copies share the result, even a failed one)

    std::vector<float> values_;  // parameter values, as the controller lists them
    std::vector<ClipBinding> bindings_;
    bool bound_ = false;
    int state_ = -1;
    double time_ = 0.0;
    int holdFrame_ = -1;
    bool wasDisabled_ = false;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
