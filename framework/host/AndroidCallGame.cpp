/*
 * Turns host callbacks into game events: GiveReward and NoGiveReward go through RaiseReward, which
 * maps the shared adsEventType to an event name and dispatches it, so the number has to be set
 * before the video ends. The two Deal methods only check their text and log a warning when it does
 * not parse.
 */
#include "framework/host/AndroidCallGame.h"

#include <array>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/StaticResets.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(AndroidCallGame)

namespace {

// Indexed by number - 1, so the order must follow the event numbers 1 to 4; kNoReward runs
// parallel.
constexpr std::array<std::string_view, 4> kReward{EventName::GIVE_ADS_1, EventName::GIVE_ADS_2,
                                                  EventName::GIVE_ADS_3, EventName::GIVE_ADS_4};
constexpr std::array<std::string_view, 4> kNoReward{EventName::GIVE_NO_ADS_1, EventName::GIVE_NO_ADS_2,
                                                    EventName::GIVE_NO_ADS_3, EventName::GIVE_NO_ADS_4};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A whole decimal integer, nothing else around it but blanks.
bool ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // from_chars takes no leading plus, hence the strip above. Text left over, as in "12a", or a
    // value too large for int fails the return test.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

void Malformed(std::string_view method, std::string_view expected, std::string_view msg) {
    engine::Debug::LogWarning("AndroidCallGame: " + std::string(method) + " expects " + std::string(expected) +
                              ", got \"" + std::string(msg) + "\"; ignored");
}

}  // namespace

std::span<const engine::MethodEntry> AndroidCallGame::Methods() const {
    // Static, so the returned span stays valid after the call.
    static const engine::MethodEntry table[] = {
        VT_METHOD(AndroidCallGame, GiveReward),
        VT_METHOD(AndroidCallGame, NoGiveReward),
        VT_METHOD(AndroidCallGame, DealAdState),
        VT_METHOD(AndroidCallGame, DealAdsClose),
    };
    return table;
}

void AndroidCallGame::Awake() { instance = this; }

void AndroidCallGame::OnDestroy() {
    // A later receiver may have taken the slot in its Awake; destroying the older one must not
    // clear it.
    if (instance == this) instance.reset();
}

std::string_view AndroidCallGame::RewardEvent(int number, bool rewarded) {
    if (number < 1 || number > 4) return {};
    return rewarded ? kReward[size_t(number - 1)] : kNoReward[size_t(number - 1)];
}

void AndroidCallGame::RaiseReward(bool rewarded) {
    std::string_view ev = RewardEvent(adsEventType, rewarded);
    // adsEventType keeps its value, so a second call raises the same event again.
    if (!ev.empty()) EventMgr::DispachEvent(ev);
}

void AndroidCallGame::GiveReward() { RaiseReward(true); }

void AndroidCallGame::NoGiveReward() { RaiseReward(false); }

void AndroidCallGame::DealAdState(const std::string& msg) {
    std::string_view m(msg);
    size_t comma = m.find(',');
    int a = 0, b = 0;
    // The comma test comes first, as npos + 1 would wrap to 0. "1,2,3" fails too: its second part
    // is "2,3", not a whole integer.
    if (comma == std::string_view::npos || !ParseInt(m.substr(0, comma), a) || !ParseInt(m.substr(comma + 1), b))
        Malformed("DealAdState", "two numbers \"a,b\"", msg);
}

void AndroidCallGame::DealAdsClose(const std::string& msg) {
    int n = 0;
    if (!ParseInt(msg, n)) Malformed("DealAdsClose", "a number", msg);
}

VT_STATIC_RESET([] {
    AndroidCallGame::adsEventType = 0;
    AndroidCallGame::instance.reset();
});
