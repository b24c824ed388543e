/*
 * Reads clip JSON into keyed curves, ties those curves to live objects and writes their values at
 * a given clip time. FromJson splits every authored curve into one ClipCurve per number, Bind
 * groups these by object into tracks that hold curve indices, and Sample evaluates the indices and
 * writes each object's properties. Bind must come before Sample, and the bound clip must stay
 * alive with its curves unchanged, because the tracks keep pointers and indices into it. Sample
 * takes a time that WrapTime has already folded into the clip. Material tracks also go through one
 * resolver shared by the whole program.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Shared by all bindings and read at each Sample, so replacing it affects clips that are already
// bound.
MaterialResolver g_resolver = nullptr;

// The type test comes first because get<double> throws on anything that is not a number.
bool Finite(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// The numbers of a key value; false unless it is a number or an array of numbers.
bool Numbers(const json& v, std::vector<float>& out) {
    // On failure out may hold the numbers read so far, so callers use it only when the result is
    // true.
    out.clear();
    if (Finite(v)) {
        out.push_back(v.get<float>());
        return true;
    }
    // One to four numbers fit: an axis or float takes one, a vector three, a colour four. [5]
    // reads the same as a bare 5; the caller then checks the count it needs.
    if (!v.is_array() || v.empty() || v.size() > 4) return false;
    for (const json& e : v) {
        if (!Finite(e)) return false;
        out.push_back(e.get<float>());
    }
    return true;
}

// Both letter sets share the slots 0 to 3, so .g and .y are the same channel. Callers that have
// only three axes must refuse 3 themselves.
int ChannelOf(char c) {
    switch (c) {
        case 'x':
        case 'r':
            return 0;
        case 'y':
        case 'g':
            return 1;
        case 'z':
        case 'b':
            return 2;
        case 'w':
        case 'a':
            return 3;
        default:
            return -1;
    }
}

// The keys must already be in time order, since each slope comes from the two neighbours. For keys
// (0, 0), (1, 2), (3, 6) the middle slope is (6 - 0) / (3 - 0) = 2 per second.
void SmoothSlopes(AnimationCurve& c) {
    size_t n = c.keys.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || i + 1 == n) {
            c.keys[i].slope = 0.0f;
            continue;
        }
        float dt = c.keys[i + 1].time - c.keys[i - 1].time;
        // Neighbours can share one time; a flat slope then avoids dividing by zero.
        c.keys[i].slope = dt > 0.0f ? (c.keys[i + 1].value - c.keys[i - 1].value) / dt : 0.0f;
    }
}

}  // namespace

// Outside the keyed range the first or last value holds. These early returns also guarantee that
// the search below finds a later key with another one before it.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than t. With keys (0, 0), (0.5, 1), (0.5, 3), (1, 0) and
    // t = 0.5 that is the key at 1, so a is (0.5, 3): where two keys share a time, the one listed
    // last wins from that moment on.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *hi;
    const Key& a = *(hi - 1);
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float u = (t - a.time) / span;
    switch (interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Linear:
            return a.value + (b.value - a.value) * u;
        // A cubic Hermite segment. Slopes are per second while u runs from 0 to 1, hence the
        // factor span. Going from 0 to 1 with flat slopes, u = 0.25 gives 0.15625, a slow start
        // compared with the linear 0.25.
        case Interpolation::Smooth: {
            float u2 = u * u, u3 = u2 * u;
            float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
            return h00 * a.value + h10 * span * a.slope + h01 * b.value + h11 * span * b.slope;
        }
    }
    return a.value;
}

// Names match exactly, case included. An unknown name leaves out untouched.
bool WrapModeFromName(const std::string& name, WrapMode& out) {
    if (name == "once")
        out = WrapMode::Once;
    else if (name == "loop")
        out = WrapMode::Loop;
    else if (name == "pingpong")
        out = WrapMode::PingPong;
    else if (name == "clamp")
        out = WrapMode::ClampForever;
    else
        return false;
    return true;
}

float AnimationClip::WrapTime(float t, WrapMode mode) const {
    // Written as a negation so that a NaN length also ends here; a zero length would otherwise
    // make fmod return NaN.
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of t, so negative times need lifting: with length 2, -0.5
            // becomes 1.5. A time of exactly 2 becomes 0, showing the first pose and not the last.
            float r = std::fmod(t, length);
            return r < 0.0f ? r + length : r;
        }
        case WrapMode::PingPong: {
            // One full cycle is there and back, twice the length. With length 2, a time of 3 lies
            // in the second half and maps to 4 - 3 = 1.
            float r = std::fmod(t, 2.0f * length);
            if (r < 0.0f) r += 2.0f * length;
            return r <= length ? r : 2.0f * length - r;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    // Both modes give the same clip time; whether a clip stops at its end is not decided here.
    return std::clamp(t, 0.0f, length);
}

// A wrong clip-level field (wrap, loop, length) fails the clip, while a wrong curve is only
// dropped. One bad key drops the whole curve it belongs to.
bool AnimationClip::FromJson(const json& j, const std::string& name, const std::string& where,
                             AnimationClip& out) {
    auto fail = [&](const std::string& why) {
        Debug::LogError(where + ": clip \"" + name + "\": " + why);
        return false;
    };
    if (!j.is_object()) return fail("a clip is a JSON object");
    // Clears whatever a reused out held. A failure after this point leaves it partly filled, so it
    // must not be used then.
    out = AnimationClip();
    out.name = name;
    // When both are present "wrap" decides and "loop" is not even checked.
    if (j.contains("wrap")) {
        if (!j["wrap"].is_string() || !WrapModeFromName(j["wrap"].get<std::string>(), out.wrapMode))
            return fail("\"wrap\" is once, loop, pingpong or clamp");
    } else if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("\"loop\" is true or false");
        out.wrapMode = j["loop"].get<bool>() ? WrapMode::Loop : WrapMode::Once;
    }
    float lastKey = 0.0f;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) return fail("\"curves\" is a list");
        std::vector<float> nums;
        // Counts skipped curves as well, so the number in a message is the zero-based position in
        // the authored list.
        int index = -1;
        for (const json& c : j["curves"]) {
            ++index;
            std::string at = "curve " + std::to_string(index);
            // Only logs; each use needs its own continue to drop the curve.
            auto skip = [&](const std::string& why) {
                Debug::LogError(where + ": clip \"" + name + "\", " + at + ": " + why);
            };
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string() ||
                !c.contains("keys") || !c["keys"].is_array()) {
                skip("needs a \"property\" and a list of \"keys\"");
                continue;
            }
            std::string path;
            if (c.contains("path")) {
                if (!c["path"].is_string()) {
                    skip("\"path\" is a child path");
                    continue;
                }
                path = c["path"].get<std::string>();
                if (path == ".") path.clear();
            }
            AnimationCurve::Interpolation interp = AnimationCurve::Interpolation::Linear;
            if (c.contains("interpolation")) {
                std::string s = c["interpolation"].is_string() ? c["interpolation"].get<std::string>() : "";
                if (s == "linear")
                    interp = AnimationCurve::Interpolation::Linear;
                else if (s == "constant")
                    interp = AnimationCurve::Interpolation::Constant;
                else if (s == "smooth")
                    interp = AnimationCurve::Interpolation::Smooth;
                else {
                    skip("\"interpolation\" is linear, constant or smooth");
                    continue;
                }
            }
            int materialIndex = 0;
            if (c.contains("materialIndex")) {
                // Read as 64 bits before the range check: 4294967297 cut down to 32 bits would
                // pass as 1. A number written as 1.0 is refused, and 64 itself is allowed.
                if (!c["materialIndex"].is_number_integer() || c["materialIndex"].get<int64_t>() < 0 ||
                    c["materialIndex"].get<int64_t>() > 64) {
                    skip("\"materialIndex\" is a small whole number");
                    continue;
                }
                materialIndex = c["materialIndex"].get<int>();
            }

            // What the curve drives and how many numbers each key holds.
            std::string prop = c["property"].get<std::string>();
            ClipTarget target;
            int firstChannel = 0, arity = 0;
            std::string matProp;
            // Matches either the whole property or one axis of it, and sets target, firstChannel
            // and arity only on a match. "localPosition.y" gives channel 1 with one number per
            // key; "localPosition.w" returns false and ends up reported as not animatable.
            auto axisOf = [&](const std::string& base, ClipTarget t) -> bool {
                if (prop == base) {
                    target = t;
                    arity = 3;
                    return true;
                }
                if (prop.size() == base.size() + 2 && prop.compare(0, base.size(), base) == 0 &&
                    prop[base.size()] == '.') {
                    int ch = ChannelOf(prop.back());
                    if (ch < 0 || ch > 2) return false;
                    target = t;
                    firstChannel = ch;
                    arity = 1;
                    return true;
                }
                return false;
            };
            // The calls do the work by filling in the captured variables, so this branch has an
            // empty body. Evaluation stops at the first match.
            if (axisOf("localPosition", ClipTarget::LocalPosition) ||
                axisOf("localEulerAngles", ClipTarget::LocalEuler) ||
                axisOf("localRotation", ClipTarget::LocalEuler) ||
                axisOf("localScale", ClipTarget::LocalScale)) {
            } else if (prop.rfind("material.", 0) == 0 && prop.size() > 9) {
                matProp = prop.substr(9);
                std::string kind =
                    c.contains("kind") && c["kind"].is_string() ? c["kind"].get<std::string>() : "";
                int ch = -1;
                // "_Color.r" splits into the name "_Color" and channel 0. A last letter that is no
                // channel stays part of the name, and the size test keeps the name from becoming
                // empty.
                if (matProp.size() > 2 && matProp[matProp.size() - 2] == '.') {
                    ch = ChannelOf(matProp.back());
                    if (ch >= 0) matProp.resize(matProp.size() - 2);
                }
                // Without a channel letter the first key decides how many numbers every key must
                // have. A malformed first key counts as one number here and is caught by the key
                // check further down.
                if (!c["keys"].empty() && ch < 0) {
                    const json& k0 = c["keys"][0];
                    const json* v0 = k0.is_array() && k0.size() == 2
                                         ? &k0[1]
                                         : (k0.is_object() && k0.contains("v") ? &k0["v"] : nullptr);
                    arity = v0 && v0->is_array() ? int(v0->size()) : 1;
                } else {
                    arity = 1;
                }
                // The letter is taken from prop because matProp has already lost it. x, y, z and w
                // mean a vector; r, g, b and a mean a colour unless "kind" says vector.
                if (ch >= 0) {
                    target = kind == "vector" || std::string("xyzw").find(prop.back()) != std::string::npos
                                 ? ClipTarget::MaterialVector
                                 : ClipTarget::MaterialColor;
                    firstChannel = ch;
                } else if (arity == 4) {
                    target = kind == "vector" ? ClipTarget::MaterialVector : ClipTarget::MaterialColor;
                } else if (arity == 1) {
                    target = ClipTarget::MaterialFloat;
                } else {
                    skip("a material colour or vector key has four numbers");
                    continue;
                }
            } else {
                skip("no animatable property \"" + prop + "\"");
                continue;
            }

            // One curve per number, so a localScale key [0.5, [1, 2, 3]] adds (0.5, 1), (0.5, 2)
            // and (0.5, 3) to three curves. Arity is at least 1 here, which makes channels[0]
            // valid below.
            std::vector<AnimationCurve> channels(static_cast<size_t>(arity));
            bool bad = false;
            for (const json& k : c["keys"]) {
                const json *t = nullptr, *v = nullptr;
                if (k.is_array() && k.size() == 2)
                    t = &k[0], v = &k[1];
                else if (k.is_object() && k.contains("t") && k.contains("v"))
                    t = &k["t"], v = &k["v"];
                if (!t || !Finite(*t) || !Numbers(*v, nums) || int(nums.size()) != arity ||
                    t->get<float>() < 0.0f) {
                    bad = true;
                    break;
                }
                for (int i = 0; i < arity; ++i)
                    channels[size_t(i)].keys.push_back({t->get<float>(), nums[size_t(i)], 0.0f});
            }
            if (bad || channels[0].keys.empty()) {
                skip("keys are [time, value] with a time of 0 or more and " + std::to_string(arity) +
                     " number(s)");
                continue;
            }
            for (int i = 0; i < arity; ++i) {
                AnimationCurve& curve = channels[size_t(i)];
                // Stable, so keys with equal times keep their authored order; Evaluate depends on
                // that for sudden jumps.
                std::stable_sort(curve.keys.begin(), curve.keys.end(),
                                 [](const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
                                     return a.time < b.time;
                                 });
                curve.interpolation = interp;
                // Must follow the sort, as slopes are taken from neighbouring keys.
                if (interp == AnimationCurve::Interpolation::Smooth) SmoothSlopes(curve);
                // Read before the curve is moved into cc below.
                lastKey = std::max(lastKey, curve.keys.back().time);
                ClipCurve cc;
                cc.path = path;
                cc.target = target;
                cc.channel = firstChannel + i;
                cc.property = matProp;
                cc.materialIndex = materialIndex;
                cc.curve = std::move(curve);
                out.curves.push_back(std::move(cc));
            }
        }
    }
    out.length = lastKey;
    // An authored length wins over the last key. A shorter one cuts off the later keys; a longer
    // one holds the last values until the end.
    if (j.contains("length")) {
        if (!Finite(j["length"]) || j["length"].get<float>() < 0.0f)
            return fail("\"length\" is a number of seconds");
        out.length = j["length"].get<float>();
    }
    return true;
}

// Replaces any earlier binding. Without a clip or a root no tracks are made, and Sample then
// writes nothing.
void ClipBinding::Bind(const AnimationClip* clip, Transform* root, const std::string& where) {
    clip_ = clip;
    transforms_.clear();
    materials_.clear();
    if (!clip || !root) return;
    for (size_t i = 0; i < clip->curves.size(); ++i) {
        const ClipCurve& c = clip->curves[i];
        Transform* t = c.path.empty() ? root : root->Find(c.path);
        if (!t) {
            bool reported = false;
            // An earlier curve with the same path looked up the same child and has already warned.
            for (size_t k = 0; k < i && !reported; ++k) reported = clip->curves[k].path == c.path;
            if (!reported)
                Debug::LogWarning(where + ": clip \"" + clip->name + "\" animates \"" + c.path +
                                  "\", which is not there");
            continue;
        }
        if (c.target == ClipTarget::LocalPosition || c.target == ClipTarget::LocalEuler ||
            c.target == ClipTarget::LocalScale) {
            // Curves on one object share a track, so its axes can be written together in a single
            // set call.
            auto it = std::find_if(transforms_.begin(), transforms_.end(),
                                   [&](const TransformTrack& tr) { return tr.transform.get() == t; });
            if (it == transforms_.end()) {
                TransformTrack tr;
                tr.transform = t;
                // Must be filled in before any index is stored, since 0 is a valid curve index.
                std::fill(std::begin(tr.curve), std::end(tr.curve), -1);
                transforms_.push_back(tr);
                it = transforms_.end() - 1;
            }
            // Three slots per property: Euler z lands in 3 + 2 = 5. If two curves drive the same
            // slot, the later one replaces the earlier.
            int base =
                c.target == ClipTarget::LocalPosition ? 0 : (c.target == ClipTarget::LocalEuler ? 3 : 6);
            it->curve[base + c.channel] = int32_t(i);
        } else {
            GameObject* go = t->gameObject();
            // The target is part of the match, so a colour curve and a vector curve on one
            // property get separate tracks.
            auto it = std::find_if(materials_.begin(), materials_.end(), [&](const MaterialTrack& m) {
                return m.object.get() == go && m.materialIndex == c.materialIndex &&
                       *m.property == c.property && m.target == c.target;
            });
            if (it == materials_.end()) {
                MaterialTrack m;
                m.object = go;
                m.materialIndex = c.materialIndex;
                m.property = &c.property;
                m.target = c.target;
                std::fill(std::begin(m.curve), std::end(m.curve), -1);
                materials_.push_back(m);
                it = materials_.end() - 1;
            }
            it->curve[c.channel] = int32_t(i);
        }
    }
    // Only a warning: the tracks are kept and start working once a resolver is installed.
    if (!materials_.empty() && !g_resolver)
        Debug::LogWarning(where + ": clip \"" + clip->name +
                          "\" animates materials, but no renderer module gives animation its materials");
}

void ClipBinding::Sample(float time) const {
    if (!clip_) return;
    const auto& curves = clip_->curves;
    // A slot without a curve gives back keep, the value the object has now, so unanimated channels
    // survive the write.
    auto value = [&](int32_t ci, float keep) {
        return ci < 0 ? keep : curves[size_t(ci)].curve.Evaluate(time);
    };
    for (const TransformTrack& tr : transforms_) {
        Transform* t = tr.transform.get();
        if (!t) continue;
        if (tr.curve[0] >= 0 || tr.curve[1] >= 0 || tr.curve[2] >= 0) {
            Vector3 p = t->localPosition();
            t->set_localPosition({value(tr.curve[0], p.x), value(tr.curve[1], p.y), value(tr.curve[2], p.z)});
        }
        if (tr.curve[3] >= 0 || tr.curve[4] >= 0 || tr.curve[5] >= 0) {
            // With all three axes driven nothing of the current angles would be kept, so they are
            // not read.
            bool all = tr.curve[3] >= 0 && tr.curve[4] >= 0 && tr.curve[5] >= 0;
            Vector3 e = all ? Vector3(0.0f) : t->localEulerAngles();
            t->set_localEulerAngles(
                {value(tr.curve[3], e.x), value(tr.curve[4], e.y), value(tr.curve[5], e.z)});
        }
        if (tr.curve[6] >= 0 || tr.curve[7] >= 0 || tr.curve[8] >= 0) {
            Vector3 s = t->localScale();
            t->set_localScale({value(tr.curve[6], s.x), value(tr.curve[7], s.y), value(tr.curve[8], s.z)});
        }
    }
    if (!g_resolver) return;
    for (const MaterialTrack& m : materials_) {
        GameObject* go = m.object.get();
        if (!go) continue;
        // Looked up on every sample, so the track never holds a material pointer that could go
        // stale.
        Material* mat = g_resolver(*go, m.materialIndex);
        if (!mat) continue;
        switch (m.target) {
            case ClipTarget::MaterialFloat:
                mat->SetFloat(*m.property, value(m.curve[0], 0.0f));
                break;
            case ClipTarget::MaterialColor: {
                // Read first so that a clip on "_Color.a" alone leaves red, green and blue as they
                // are.
                Color c = mat->GetColor(*m.property);
                mat->SetColor(*m.property, {value(m.curve[0], c.r), value(m.curve[1], c.g),
                                            value(m.curve[2], c.b), value(m.curve[3], c.a)});
                break;
            }
            case ClipTarget::MaterialVector: {
                Vector4 v = mat->GetVector(*m.property);
                mat->SetVector(*m.property, {value(m.curve[0], v.x), value(m.curve[1], v.y),
                                             value(m.curve[2], v.z), value(m.curve[3], v.w)});
                break;
            }
            default:
                break;
        }
    }
}

// Passing null switches material writing off for every binding.
void SetAnimationMaterialResolver(MaterialResolver resolver) {
    g_resolver = resolver;
}
MaterialResolver GetAnimationMaterialResolver() {
    return g_resolver;
}

}  // namespace engine
