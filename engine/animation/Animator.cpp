/*
 * Runs a state machine that plays one clip at a time on an object and switches states by
 * parameters and elapsed time. FromJson turns the JSON into a controller that is not changed
 * afterwards, so copies of a component can share it; parameter values, current state and play time
 * belong to each component. Build makes the controller, ResetToDefault fills the values and enters
 * the default state, and each StepAnimation then advances the time, writes the pose and takes at
 * most one transition. Setters only store values, which take effect at the next step. Clips are
 * bound to the hierarchy at the first step after a build.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

VT_REGISTER_COMPONENT(Animator)

using json = nlohmann::json;
using Ctl = AnimatorController;

namespace {
bool Finite(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}
}  // namespace

// States are referred to by index everywhere else; -1 means not found.
int Ctl::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int Ctl::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// Returns null only for a non-object or when no usable state is left; other mistakes are logged
// and the faulty entry is dropped or keeps its default. The reading order matters: states look up
// clips, and transitions look up states and parameters, storing indices.
std::shared_ptr<const Ctl> Ctl::FromJson(const json& j, const std::string& where) {
    auto err = [&](const std::string& why) { Debug::LogError(where + ": " + why); };
    if (!j.is_object()) {
        err("the controller is a JSON object");
        return nullptr;
    }
    auto c = std::make_shared<Ctl>();

    if (j.contains("parameters")) {
        if (!j["parameters"].is_array())
            err("\"parameters\" is a list");
        else
            for (const json& p : j["parameters"]) {
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
                    !p["type"].is_string()) {
                    err("a parameter needs a \"name\" and a \"type\"");
                    continue;
                }
                Parameter par;
                par.name = p["name"].get<std::string>();
                std::string type = p["type"].get<std::string>();
                if (type == "float")
                    par.type = ParamType::Float;
                else if (type == "int")
                    par.type = ParamType::Int;
                else if (type == "bool")
                    par.type = ParamType::Bool;
                else if (type == "trigger")
                    par.type = ParamType::Trigger;
                else {
                    err("parameter \"" + par.name + "\": the type is float, int, bool or trigger");
                    continue;
                }
                // Every type is stored as a float: true becomes 1, and an int default of 2.6
                // becomes 3.
                if (p.contains("default")) {
                    const json& d = p["default"];
                    if (d.is_boolean())
                        par.value = d.get<bool>() ? 1.0f : 0.0f;
                    else if (Finite(d))
                        par.value = par.type == ParamType::Int ? std::round(d.get<float>()) : d.get<float>();
                    else
                        err("parameter \"" + par.name + "\": the default is a number or true/false");
                }
                // A trigger starts unset whatever default was authored, so no transition fires
                // from it before SetTrigger.
                if (par.type == ParamType::Trigger) par.value = 0.0f;
                // The first parameter of a name stays and later ones are dropped.
                if (c->FindParameter(par.name) >= 0) {
                    err("parameter \"" + par.name + "\" is listed twice");
                    continue;
                }
                c->parameters.push_back(std::move(par));
            }
    }

    // Runs parallel to c->clips: both grow together and only for clips that parsed, so a position
    // here is also the clip's index.
    std::vector<std::string> clipNames;
    if (j.contains("clips")) {
        if (!j["clips"].is_object())
            err("\"clips\" maps clip names to clips");
        else
            for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
                AnimationClip clip;
                if (AnimationClip::FromJson(it.value(), it.key(), where, clip)) {
                    clipNames.push_back(it.key());
                    c->clips.push_back(std::move(clip));
                }
            }
    }

    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        err("the controller needs a list of \"states\"");
        return nullptr;
    }
    for (const json& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            err("a state needs a \"name\"");
            continue;
        }
        State st;
        st.name = s["name"].get<std::string>();
        // "*" is refused because transitions use it to mean any state.
        if (c->FindState(st.name) >= 0 || st.name == "*") {
            err("state \"" + st.name + "\" is listed twice or has a reserved name");
            continue;
        }
        // A wrong clip name is logged but the state is kept, so transitions to and from it still
        // work.
        if (s.contains("clip")) {
            std::string clip = s["clip"].is_string() ? s["clip"].get<std::string>() : "";
            auto found = std::find(clipNames.begin(), clipNames.end(), clip);
            if (found == clipNames.end())
                err("state \"" + st.name + "\": no clip \"" + clip + "\"");
            else
                st.clip = int(found - clipNames.begin());
        }
        if (s.contains("speed")) {
            if (Finite(s["speed"]))
                st.speed = s["speed"].get<float>();
            else
                err("state \"" + st.name + "\": the speed is a number");
        }
        c->states.push_back(std::move(st));
    }
    if (c->states.empty()) {
        err("the controller has no usable state");
        return nullptr;
    }
    // Done after the states are read, since the name is looked up among them.
    if (j.contains("default")) {
        int d = j["default"].is_string() ? c->FindState(j["default"].get<std::string>()) : -1;
        if (d < 0)
            err("the default state is not one of the states");
        else
            c->defaultState = d;
    }

    if (j.contains("transitions")) {
        if (!j["transitions"].is_array())
            err("\"transitions\" is a list");
        else {
            // Collected apart so that transitions from any state end up ahead of those from a
            // single state. StepAnimation takes the first that holds, so the order in the list is
            // the priority; within each group the authored order stays.
            std::vector<Transition> any, own;
            int index = -1;
            for (const json& t : j["transitions"]) {
                ++index;
                std::string at = "transition " + std::to_string(index);
                if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
                    !t["to"].is_string()) {
                    err(at + ": needs \"from\" and \"to\" states");
                    continue;
                }
                Transition tr;
                std::string from = t["from"].get<std::string>();
                // -1 means any state but is also what FindState returns for an unknown name, so
                // the check below looks at the text again.
                tr.from = from == "*" ? -1 : c->FindState(from);
                tr.to = c->FindState(t["to"].get<std::string>());
                if ((from != "*" && tr.from < 0) || tr.to < 0) {
                    err(at + ": \"from\" and \"to\" name states");
                    continue;
                }
                // One bad condition drops the whole transition; keeping the rest would let it fire
                // on fewer conditions than authored.
                bool bad = false;
                if (t.contains("conditions")) {
                    if (!t["conditions"].is_array())
                        bad = true;
                    else
                        for (const json& cj : t["conditions"]) {
                            if (!cj.is_object() || !cj.contains("parameter") ||
                                !cj["parameter"].is_string()) {
                                bad = true;
                                break;
                            }
                            Condition cond;
                            // This index serves both the controller's parameters and each
                            // component's values_, which are in the same order.
                            cond.parameter = c->FindParameter(cj["parameter"].get<std::string>());
                            if (cond.parameter < 0) {
                                bad = true;
                                break;
                            }
                            ParamType type = c->parameters[size_t(cond.parameter)].type;
                            std::string mode = cj.contains("mode") && cj["mode"].is_string()
                                                   ? cj["mode"].get<std::string>()
                                                   : "";
                            // Read for every type, though only the comparing modes use the
                            // threshold.
                            if (cj.contains("value")) {
                                if (Finite(cj["value"]))
                                    cond.threshold = cj["value"].get<float>();
                                else if (cj["value"].is_boolean())
                                    cond.threshold = cj["value"].get<bool>() ? 1.0f : 0.0f;
                                else {
                                    bad = true;
                                    break;
                                }
                            }
                            // Triggers ignore the authored mode, and a bool without one means
                            // true. Floats have only greater and less, so a float with "equals"
                            // falls through to the last branch and the transition is dropped.
                            if (type == ParamType::Trigger)
                                cond.mode = Mode::If;
                            else if (type == ParamType::Bool && (mode.empty() || mode == "true"))
                                cond.mode = Mode::If;
                            else if (type == ParamType::Bool && mode == "false")
                                cond.mode = Mode::IfNot;
                            else if (type != ParamType::Bool && mode == "greater")
                                cond.mode = Mode::Greater;
                            else if (type != ParamType::Bool && mode == "less")
                                cond.mode = Mode::Less;
                            else if (type == ParamType::Int && mode == "equals")
                                cond.mode = Mode::Equals;
                            else if (type == ParamType::Int && mode == "notEqual")
                                cond.mode = Mode::NotEqual;
                            else {
                                bad = true;
                                break;
                            }
                            tr.conditions.push_back(cond);
                        }
                }
                if (bad) {
                    err(at + ": a condition names a parameter and a mode that suits its type");
                    continue;
                }
                // Counted in state lengths and not wrapped: 0.75 in a 2 second clip allows leaving
                // at 1.5 seconds, and 2.5 only in the middle of the third pass.
                if (t.contains("exitTime")) {
                    if (!Finite(t["exitTime"]) || t["exitTime"].get<float>() < 0.0f) {
                        err(at + ": \"exitTime\" is a normalised time of 0 or more");
                        continue;
                    }
                    tr.hasExitTime = true;
                    tr.exitTime = t["exitTime"].get<float>();
                } else if (tr.conditions.empty()) {
                    tr.hasExitTime = true;  // it would fire on every step otherwise
                    // One full length of the state.
                    tr.exitTime = 1.0f;
                }
                (tr.from < 0 ? any : own).push_back(std::move(tr));
            }
            c->transitions = std::move(any);
            c->transitions.insert(c->transitions.end(), own.begin(), own.end());
        }
    }
    return c;
}

// ----- the component ---------------------------------------------------------------------

Animator::Animator(const Animator& o)
    : Animated(o),
      controllerJson_(o.controllerJson_),
      speed_(o.speed_),
      controller_(o.controller_),
      built_(o.built_) {}

std::string Animator::Where() const {
    return "Animator on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\"";
}

// had is taken before the visitor can fill in the JSON, so the machine is built only when the JSON
// goes from null to present and not on every visit.
void Animator::Fields(FieldVisitor& v) {
    bool had = !controllerJson_.is_null();
    v.Json("controller", controllerJson_);
    v.Field("speed", speed_);
    // Time accumulates, so one step with a NaN speed would spoil the play time from then on.
    if (!std::isfinite(speed_)) speed_ = 1.0f;
    // Built once when a template is read; its copies share the machine.
    if (!had && !controllerJson_.is_null()) Build();
}

// built_ is set even when parsing failed, so Awake does not parse and log the same errors again.
// The old bindings point into the previous controller's clips and must be redone, and a state of
// -1 keeps StepAnimation idle until Enter is called.
void Animator::Build() {
    controller_ = Ctl::FromJson(controllerJson_, Where());
    built_ = true;
    bound_ = false;
    state_ = -1;
}

bool Animator::SetController(const json& controller) {
    controllerJson_ = controller;
    Build();
    // Before that point the reset is left to Awake. A rejected controller leaves the component
    // without one, and StepAnimation then returns at once.
    if (controller_ && awakened_) ResetToDefault();
    return controller_ != nullptr;
}

void Animator::Awake() {
    JoinAnimation();
    // Copies carry built_ and the shared controller with them, so normally nothing is parsed here.
    if (!built_ && !controllerJson_.is_null()) Build();
    ResetToDefault();
}

// Resets only after an earlier OnDisable, so the first enabling does not repeat the work of Awake.
// Enabling again loses the state and all parameter values set so far.
void Animator::OnEnable() {
    if (wasDisabled_) ResetToDefault();
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    wasDisabled_ = true;
}

void Animator::OnDestroy() {
    LeaveAnimation();
}

// values_ is refilled in the controller's parameter order, which every stored parameter index
// relies on. Without a controller it stays empty and no state is current.
void Animator::ResetToDefault() {
    values_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.value);
    // Passing the current frame makes a step in this same frame show the state's start without
    // advancing it.
    Enter(controller_->defaultState, 0.0f, Time::frameCount());
}

// One binding per clip, at the same index. The bindings point at clips inside the controller,
// which controller_ keeps alive.
void Animator::BindClips() {
    bindings_.assign(controller_ ? controller_->clips.size() : 0, ClipBinding());
    for (size_t i = 0; i < bindings_.size(); ++i)
        bindings_[i].Bind(&controller_->clips[i], transform(), Where());
    bound_ = true;
}

// In seconds and never zero, so callers can divide by it. A state without a clip, or with an empty
// one, counts as one second long: with an exit time of 0.5 it can leave after half a second at
// speed 1.
float Animator::StateLength(int state) const {
    if (!controller_ || state < 0) return 1.0f;
    int clip = controller_->states[size_t(state)].clip;
    if (clip < 0) return 1.0f;
    float len = controller_->clips[size_t(clip)].length;
    return len > 0.0f ? len : 1.0f;
}

// Converts to seconds: 0.5 in a 2 second state starts at 1.0. The caller must pass a valid state
// index. Nothing is written to the object here; the pose appears at the next Sample.
void Animator::Enter(int state, float normalizedTime, int holdFrame) {
    state_ = state;
    time_ = double(std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * StateLength(state);
    holdFrame_ = holdFrame;
}

// Restarts the state even when it is already the current one, and leaves parameters and set
// triggers alone.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Negative layers are accepted and mean the single layer.
    if (layer > 0) {
        Debug::LogWarning(Where() + ": only layer 0 exists");
        return;
    }
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Debug::LogWarning(Where() + ": Play: no state named \"" + std::string(stateName) + "\"");
        return;
    }
    Enter(s, normalizedTime, Time::frameCount());
}

// Gives an index that is valid in values_, or -1 when the name or type does not match. values_ is
// empty until ResetToDefault has run, so a call before Awake also ends in the warning and changes
// nothing.
int Animator::Param(std::string_view name, Ctl::ParamType type, const char* call) const {
    int p = controller_ ? controller_->FindParameter(name) : -1;
    if (p >= 0 && controller_->parameters[size_t(p)].type == type && size_t(p) < values_.size()) return p;
    // Said once per name: callers often set a parameter every frame.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        // The list is shared by all getters and setters, so a name reported by one of them stays
        // silent in the others.
        warned_.emplace_back(name);
        Debug::LogWarning(Where() + ": " + call + ": no parameter \"" + std::string(name) +
                          "\" of that type");
    }
    return -1;
}

void Animator::SetBool(std::string_view n, bool v) {
    if (int p = Param(n, Ctl::ParamType::Bool, "SetBool"); p >= 0) values_[size_t(p)] = v ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
    // Stored as a float, which holds whole numbers exactly up to 16777216 either side of zero.
    if (int p = Param(n, Ctl::ParamType::Int, "SetInteger"); p >= 0) values_[size_t(p)] = float(v);
}
void Animator::SetFloat(std::string_view n, float v) {
    if (int p = Param(n, Ctl::ParamType::Float, "SetFloat"); p >= 0) values_[size_t(p)] = v;
}
void Animator::SetTrigger(std::string_view n) {
    // Stays set over any number of steps until a transition that tests it is taken, ResetTrigger
    // is called or the machine is reset.
    if (int p = Param(n, Ctl::ParamType::Trigger, "SetTrigger"); p >= 0) values_[size_t(p)] = 1.0f;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int p = Param(n, Ctl::ParamType::Trigger, "ResetTrigger"); p >= 0) values_[size_t(p)] = 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
    // A missing parameter reads as false, and the other getters return 0 in the same way.
    int p = Param(n, Ctl::ParamType::Bool, "GetBool");
    return p >= 0 && values_[size_t(p)] != 0.0f;
}
int Animator::GetInteger(std::string_view n) const {
    int p = Param(n, Ctl::ParamType::Int, "GetInteger");
    return p >= 0 ? int(values_[size_t(p)]) : 0;
}
float Animator::GetFloat(std::string_view n) const {
    int p = Param(n, Ctl::ParamType::Float, "GetFloat");
    return p >= 0 ? values_[size_t(p)] : 0.0f;
}
bool Animator::HasState(std::string_view n) const {
    return controller_ && controller_->FindState(n) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Other layers and a machine without a state give a default-made info.
    if (layer != 0 || !controller_ || state_ < 0) return info;
    const auto& st = controller_->states[size_t(state_)];
    info.name = st.name;
    info.length = StateLength(state_);
    // Not wrapped: 2.5 means halfway through the third pass.
    info.normalizedTime = float(time_ / info.length);
    // True only for WrapMode::Loop; a ping-pong clip reports false although it repeats.
    info.loop = st.clip >= 0 && controller_->clips[size_t(st.clip)].wrapMode == WrapMode::Loop;
    return info;
}

// The index is not checked here: FromJson accepts only known parameters, and ResetToDefault gives
// each one a value.
bool Animator::Holds(const Ctl::Condition& c) const {
    float v = values_[size_t(c.parameter)];
    switch (c.mode) {
        case Ctl::Mode::If:
            return v != 0.0f;
        case Ctl::Mode::IfNot:
            return v == 0.0f;
        case Ctl::Mode::Greater:
            return v > c.threshold;
        case Ctl::Mode::Less:
            return v < c.threshold;
        case Ctl::Mode::Equals:
            // Exact comparison is fine because FromJson offers equals and notEqual only for int
            // parameters, whose values are kept whole.
            return v == c.threshold;
        case Ctl::Mode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

// Needs a current state and bound clips, which StepAnimation sees to before calling.
void Animator::Sample() {
    const auto& st = controller_->states[size_t(state_)];
    // Without a clip nothing is written, so the object keeps the pose it had.
    if (st.clip < 0) return;
    const AnimationClip& clip = controller_->clips[size_t(st.clip)];
    // A clip that plays once holds its last pose while time_ runs on, so exit times beyond 1 can
    // still be reached.
    WrapMode mode = clip.wrapMode == WrapMode::Once ? WrapMode::ClampForever : clip.wrapMode;
    bindings_[size_t(st.clip)].Sample(clip.WrapTime(float(time_), mode));
}

// The order is fixed: advance, write the pose, then test transitions against the new time.
void Animator::StepAnimation(float dt, int frame) {
    if (!controller_ || state_ < 0) return;
    if (!bound_) BindClips();
    const auto& st = controller_->states[size_t(state_)];
    // A state entered by Play or a reset in this frame is first shown at its starting time, and a
    // second step in the same frame does not advance a state just entered.
    if (holdFrame_ != frame) {
        // The two speeds multiply: dt 0.02 with speeds 2 and 0.5 advances 0.02 seconds. Negative
        // speeds run backwards and stop at 0, even in a looping clip.
        time_ += double(dt) * speed_ * st.speed;
        if (time_ < 0.0) time_ = 0.0;
    }
    // The state's pose at its new time first, so a state left now ends on its last pose.
    Sample();
    float normalized = float(time_ / StateLength(state_));
    for (const auto& tr : controller_->transitions) {
        if (tr.from >= 0 && tr.from != state_) continue;
        // A transition from any state skips the state it leads to; otherwise it would restart that
        // state on each step while its conditions hold. One authored from a state to itself is
        // still allowed.
        if (tr.from < 0 && tr.to == state_) continue;
        // The small tolerance absorbs rounding from the summed steps, so 0.9999995 counts as
        // having reached 1.
        if (tr.hasExitTime && normalized < tr.exitTime - 1e-6f) continue;
        bool ok = true;
        // With no conditions this stays true and the exit time alone decides.
        for (const auto& c : tr.conditions) ok = ok && Holds(c);
        if (!ok) continue;
        // Triggers are used up only by the transition that is taken; one tested by a transition
        // that failed stays set for later steps.
        for (const auto& c : tr.conditions)
            if (controller_->parameters[size_t(c.parameter)].type == Ctl::ParamType::Trigger)
                values_[size_t(c.parameter)] = 0.0f;
        Enter(tr.to, 0.0f, frame);
        // Writes the new state's first pose within the same step. Properties its clip does not
        // animate keep the last pose of the state just left.
        Sample();
        // One transition per step, so a chain of states takes one step for each link and a loop of
        // always-true transitions cannot hang.
        break;
    }
}

}  // namespace engine
