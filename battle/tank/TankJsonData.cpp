/*
 * Turns the tank table's JSON text into per-tank row lists that can be indexed by level. Parsing
 * runs in two passes: the first reads rows and groups them by id, the second checks each whole
 * group and copies only the sound ones into the result. One column list drives both the reading
 * and the lookup by name, so the two agree on spelling. Problems are collected as text and parsing
 * carries on where it can.
 */
#include "battle/tank/TankJsonData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr int kMinRows = 2;   // the skills read the second row
constexpr int kMaxFireNum = 18;

struct Column {
    const char* name;
    int TankJsonData::*field;
};
constexpr Column kColumns[] = {
    {"ID", &TankJsonData::ID},
    {"Level", &TankJsonData::Level},
    {"FireSpeed", &TankJsonData::FireSpeed},
    {"FireNum", &TankJsonData::FireNum},
    {"FireDelay", &TankJsonData::FireDelay},
    {"FirePower", &TankJsonData::FirePower},
    {"CriticalHit", &TankJsonData::CriticalHit},
    {"AbilityPower", &TankJsonData::AbilityPower},
    {"SkillEnergy", &TankJsonData::SkillEnergy},
    {"SkillPower", &TankJsonData::SkillPower},
    {"AbilityDelay", &TankJsonData::AbilityDelay},
};

bool ReadInt(const json& v, int& out) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are checked before any signed read: 18446744073709551615 read as int64_t
    // would become -1 and pass the range test below.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(u);
        return true;
    }
    int64_t s = v.get<int64_t>();
    if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return false;
    out = int(s);
    return true;
}

}  // namespace

int TankJsonData::GetValue(std::string_view field) const {
    for (const Column& c : kColumns)
        if (field == c.name) return this->*c.field;
    return 0;
}

TankTable ParseTankTable(std::string_view text, std::vector<std::string>& errors) {
    TankTable table;
    json root;
    try {
        root = json::parse(text);
    } catch (const std::exception& e) {
        errors.push_back(std::string("not JSON: ") + e.what());
        return table;
    }
    if (!root.is_object() || !root.contains("tankDataList") || !root["tankDataList"].is_array()) {
        errors.push_back("no \"tankDataList\" list");
        return table;
    }

    std::map<int, std::vector<TankJsonData>> rows;
    std::vector<int> order;
    // Ids with an unreadable value; one bad row condemns the whole tank, since dropping just that
    // row would shift the levels after it.
    std::set<int> broken;
    const json& list = root["tankDataList"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& r = list[i];
        const std::string where = "row " + std::to_string(i);
        if (!r.is_object()) {
            errors.push_back(where + ": not an object");
            continue;
        }
        TankJsonData row;
        bool ok = true;
        for (const Column& c : kColumns) {
            auto it = r.find(c.name);
            if (it == r.end()) continue;  // a missing value reads as 0, as the reader has it
            if (!ReadInt(*it, row.*c.field)) {
                errors.push_back(where + ": \"" + c.name + "\" is not a 32-bit integer");
                ok = false;
            }
        }
        // The contains test must come first, because indexing a const json object with a missing
        // key is undefined. Without an id the row belongs to no tank, so it marks none as broken.
        if (!r.contains("ID") || !ReadInt(r["ID"], row.ID)) {
            errors.push_back(where + ": no tank id; row left out");
            continue;
        }
        // The map sorts by id, so first appearances are kept apart: rows for 201, 101, 201 give
        // the order 201, 101.
        if (!rows.count(row.ID)) order.push_back(row.ID);
        if (!ok) broken.insert(row.ID);
        rows[row.ID].push_back(row);
    }

    for (int id : order) {
        const auto& list = rows[id];
        const std::string where = "tank " + std::to_string(id);
        bool ok = !broken.count(id);
        if (!ok) errors.push_back(where + ": has unreadable rows");
        if (int(list.size()) < kMinRows) {
            errors.push_back(where + ": " + std::to_string(list.size()) + " row(s), at least " +
                             std::to_string(kMinRows) + " needed");
            ok = false;
        }
        for (size_t k = 0; k < list.size(); ++k) {
            // Levels 1, 2, 4 fail at k = 2, where 3 is expected. Reporting stops there, as one gap
            // would put every later row out of step too.
            if (list[k].Level != int(k) + 1) {
                errors.push_back(where + ": row " + std::to_string(k) + " has level " +
                                 std::to_string(list[k].Level) + ", expected " + std::to_string(k + 1));
                ok = false;
                break;
            }
        }
        for (const auto& row : list) {
            // A row without FireNum still holds 0 and is refused here.
            if (row.FireNum < 1 || row.FireNum > kMaxFireNum) {
                errors.push_back(where + " level " + std::to_string(row.Level) + ": FireNum " +
                                 std::to_string(row.FireNum) + " outside 1..18");
                ok = false;
                break;
            }
        }
        if (!ok) {
            errors.push_back(where + ": left out of the table");
            continue;
        }
        table.ids.push_back(id);
        table.tankDic[id] = list;
    }
    return table;
}
