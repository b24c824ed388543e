/*
 * Keeps one process-wide settings record, filled from a JSON file on the first Get, or earlier by
 * an explicit Load or Set. Load builds a fresh record from the defaults, lets the small readers
 * overwrite the fields that are present and valid, and only then swaps it in. The vibration switch
 * is separate from that record: it asks a callback on every query. The state is plain globals
 * without locking, so callers are expected to share one thread.
 */
#include "framework/host/HostSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticResets.h"

namespace {

// While false, the next Get reads the default file. Load sets it even after a failed read, so a
// missing file is tried and logged once, not at every Get.
bool g_loaded = false;
HostSettingsData g_settings;
std::function<int()> g_shakeOpen;

void Bad(const std::string& file, const std::string& why) {
    engine::Debug::Log("HostSettings: " + file + ": " + why + "; using the default");
}

// Reads one text field; a field of the wrong kind or an empty name keeps the default.
bool ReadName(const nlohmann::json& j, const char* key, std::string& out, const std::string& file) {
    // An absent key is not an error: the default stays and the load still counts as good.
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_string() || v.get<std::string>().empty()) {
        Bad(file, std::string("\"") + key + "\" must be a non-empty text");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool ReadBool(const nlohmann::json& j, const char* key, bool& out, const std::string& file) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        Bad(file, std::string("\"video.") + key + "\" must be true or false");
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

}  // namespace

std::string HostSettings::DefaultFile() { return engine::Application::assetsPath() + "/Settings/Host.json"; }

bool HostSettings::Load(const std::string& file) {
    HostSettingsData s;
    bool ok = true;
    std::string text;
    if (!engine::Resources::ReadFile(file, text)) {
        engine::Debug::Log("HostSettings: cannot read " + file + "; using the defaults");
        ok = false;
    } else {
        // With exceptions turned off, broken text comes back as a discarded value, which the next
        // check catches.
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            engine::Debug::Log("HostSettings: " + file + " is not a JSON object; using the defaults");
            ok = false;
        } else {
            // The &= does not short-circuit, so every field is still read and every bad one logged
            // after an earlier failure.
            ok &= ReadName(j, "activityClass", s.activityClass, file);
            ok &= ReadName(j, "analyticsClass", s.analyticsClass, file);
            ok &= ReadName(j, "receiverObject", s.receiverObject, file);
            if (j.contains("video")) {
                const auto& v = j["video"];
                if (!v.is_object()) {
                    Bad(file, "\"video\" must be an object");
                    ok = false;
                } else {
                    ok &= ReadBool(v, "ready", s.video.ready, file);
                    ok &= ReadBool(v, "watchToEnd", s.video.watchToEnd, file);
                    if (v.contains("seconds")) {
                        const auto& sec = v["seconds"];
                        // Anything but a number becomes -1 and so fails the range check below: the
                        // text "5" is refused and the default 5.0 stays.
                        double d = sec.is_number() ? sec.get<double>() : -1.0;
                        if (!std::isfinite(d) || d < 0.0 || d > MAX_VIDEO_SECONDS) {
                            Bad(file, "\"video.seconds\" must be a number of seconds from 0 to 600");
                            ok = false;
                        } else {
                            s.video.seconds = d;
                        }
                    }
                }
            }
        }
    }
    // Replaces the whole record, even after a failure; values from an earlier Set or Load are not
    // merged in.
    g_settings = std::move(s);
    g_loaded = true;
    return ok;
}

const HostSettingsData& HostSettings::Get() {
    if (!g_loaded) Load(DefaultFile());
    return g_settings;
}

void HostSettings::Set(HostSettingsData s) {
    // Clamps silently where Load refuses: -3, NaN and infinity become 0, and 900 becomes 600.
    if (!std::isfinite(s.video.seconds) || s.video.seconds < 0.0) s.video.seconds = 0.0;
    if (s.video.seconds > MAX_VIDEO_SECONDS) s.video.seconds = MAX_VIDEO_SECONDS;
    g_settings = std::move(s);
    g_loaded = true;
}

bool HostSettings::VibrationOn() { return !g_shakeOpen || g_shakeOpen() == 0; }

void HostSettings::SetShakeOpenSource(std::function<int()> source) { g_shakeOpen = std::move(source); }

void HostSettings::ResetForTests() {
    g_loaded = false;
    g_settings = {};
    g_shakeOpen = nullptr;
}

VT_STATIC_RESET(&HostSettings::ResetForTests);
