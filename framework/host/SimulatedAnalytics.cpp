#include "framework/host/SimulatedAnalytics.h"

#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace {

// The bridge's methods and their argument kinds ('S' text, 'Z' bool). "First_overChapter"
// exists twice: without arguments, and with the count and the chapter.
struct Method {
    std::string_view name;
    std::string_view signature;
};
constexpr std::array<Method, 22> kMethods{{
    {"SignIn", "S"},
    {"StartLevel", "S"},
    {"FinishLevel", "S"},
    {"FailLevel", "S"},
    {"ResurrectionCount", ""},
    {"ResurrectionGet", "Z"},
    {"OverTask", "S"},
    {"VideoGetDiamond", "Z"},
    {"DiamondGetGold", ""},
    {"OnlineGetGold", ""},
    {"DiamondUpgrade", ""},
    {"GoldUpgrade", ""},
    {"VideoUpgrade", ""},
    {"First_loading", ""},
    {"First_enterGuide", ""},
    {"First_overGuide", ""},
    {"First_overChapter", ""},
    {"First_overChapter", "SS"},
    {"First_enterMain", ""},
    {"First_enterUp", ""},
    {"First_enterHard", "S"},
    {"First_enterRipid", "S"},
}};

bool Known(std::string_view method, std::string_view signature) {
    for (const Method& m : kMethods)
        if (m.name == method && m.signature == signature) return true;
    return false;
}

}  // namespace

std::string SimulatedAnalytics::JournalPath() {
    return engine::Application::persistentDataPath() + "/" + FILE_NAME;
}

bool SimulatedAnalytics::Call(std::string_view method, std::span<const HostArg> args, bool& result) {
    result = false;
    if (!Known(method, HostSignature(args))) return false;

    nlohmann::json line;
    // Milliseconds are plenty, and keep the file the same from run to run.
    line["t"] = std::round(engine::Time::unscaledTimeAsDouble() * 1000.0) / 1000.0;
    line["method"] = std::string(method);
    nlohmann::json a = nlohmann::json::array();
    for (const HostArg& arg : args) {
        if (auto* s = std::get_if<std::string>(&arg)) a.push_back(*s);
        else if (auto* b = std::get_if<bool>(&arg)) a.push_back(*b);
        else a.push_back(std::get<int>(arg));
    }
    line["args"] = std::move(a);
    // Texts come from the player record: bytes that are not UTF-8 are replaced, not fatal.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    const std::string path = JournalPath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    out.flush();
    if (!out) {
        engine::Debug::LogError("SimulatedHost: cannot write " + path);
    } else {
        ++lines_;
    }
    // The call reached the host either way; the journal is the host's business.
    return true;
}
