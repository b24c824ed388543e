/*
 * Turns the text of the settings table into a struct that already holds usable values. Parse turns
 * away text that is not a JSON object before it touches the output, then reads three arrays and
 * three integers key by key. A fault in one key is logged and costs that key alone, so the
 * remaining keys are still read.
 */
#include "screens/shop/WholeWorldData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace {

using nlohmann::json;

// The bounds are tested in 64 bits, before the value is narrowed to int. A fraction or a quoted
// number fails as well.
bool IsInt(const json& j) {
    return j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int>::min() &&
           j.get<int64_t>() <= std::numeric_limits<int>::max();
}

void Warn(const std::string& what) { engine::Debug::LogError("WholeWorld: " + what); }

void ReadInt(const json& j, const char* key, int& out) {
    // Using [] with an absent key on a const json object is undefined, so this test has to come
    // first.
    if (!j.contains(key)) {
        Warn(std::string("no \"") + key + "\"; it stays " + std::to_string(out));
        return;
    }
    if (!IsInt(j[key])) {
        Warn(std::string("\"") + key + "\" is not an integer; it stays " + std::to_string(out));
        return;
    }
    out = j[key].get<int>();
}

// An array of `need` integers. Entries the table lacks repeat its last one, so a short row
// still gives every reader a value.
void ReadArray(const json& j, const char* key, size_t need, std::vector<int>& out) {
    // Values gather here first, so out is replaced only when at least one good entry was read.
    std::vector<int> read;
    if (!j.contains(key) || !j[key].is_array()) {
        Warn(std::string("no array \"") + key + "\"; the defaults are used");
    } else {
        for (const json& v : j[key]) {
            if (!IsInt(v)) {
                Warn(std::string("\"") + key + "\" holds a value that is not an integer; the rest is ignored");
                // Good entries before the bad one are kept: 5, "x", 7 with two needed gives 5, 5.
                break;
            }
            read.push_back(v.get<int>());
        }
    }
    if (read.empty()) {
        if (out.size() < need) out.resize(need, out.empty() ? 0 : out.back());
        return;
    }
    if (read.size() < need) {
        Warn(std::string("\"") + key + "\" has " + std::to_string(read.size()) + " entries, " + std::to_string(need) +
             " are needed; the last one is repeated");
        read.resize(need, read.back());
    }
    out = std::move(read);
}

}  // namespace

bool WholeWorldData::Parse(std::string_view text, WholeWorldData& out) {
    // With exceptions switched off, broken text comes back as a discarded value instead of a
    // throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Warn("the table is not a JSON object; the defaults are used");
        return false;
    }
    ReadArray(j, "VideoDiamond", 2, out.VideoDiamond);
    ReadArray(j, "DiamondGold", 2, out.DiamondGold);
    ReadArray(j, "OnlineGold", 3, out.OnlineGold);
    ReadInt(j, "VideoUpgrade", out.VideoUpgrade);
    ReadInt(j, "VideoRevive", out.VideoRevive);
    ReadInt(j, "VideoJump", out.VideoJump);
    return true;
}
