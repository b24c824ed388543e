/*
 * Turns the ball table's JSON text into rows and keeps as much of it as it can. Parse rejects a
 * broken document as a whole, then walks the array and calls ReadField for each column, which
 * checks the JSON type before converting, so a bad value costs one field and not the table.
 */
#include "battle/balls/BallJsonData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

using nlohmann::json;

namespace {

template <class T>
void ReadField(const json& row, const char* name, T& out, size_t index) {
    auto it = row.find(name);
    if (it == row.end()) return;
    bool ok;
    if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
    else if constexpr (std::is_same_v<T, int>) ok = it->is_number_integer();
    else ok = it->is_number();
    if (!ok) {
        engine::Debug::LogError("解析错误: BallJson row " + std::to_string(index) + ": field " + name +
                                " has the wrong type");
        return;
    }
    if constexpr (std::is_same_v<T, int>) {
        // Reading 64 bits first lets the range check see the real value: 3000000000 is logged and
        // refused instead of being cut to a wrong int.
        auto v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) {
            engine::Debug::LogError("解析错误: BallJson row " + std::to_string(index) + ": field " + name +
                                    " is out of range");
            return;
        }
        out = int(v);
    } else {
        out = it->get<T>();
    }
}

}  // namespace

bool BallDataList::Parse(std::string_view text, BallDataList& out) {
    out.ballDataList.clear();
    json doc;
    try {
        doc = json::parse(text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("解析错误: ") + e.what());
        return false;
    }
    // The order of the tests matters: looking up a string key in a document that is an array would
    // throw, and this is outside the try block.
    if (!doc.is_object() || !doc.contains("ballDataList") || !doc["ballDataList"].is_array()) {
        engine::Debug::LogError("解析错误: BallJson has no ballDataList");
        return false;
    }
    const json& rows = doc["ballDataList"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& r = rows[i];
        if (!r.is_object()) {
            engine::Debug::LogError("解析错误: BallJson row " + std::to_string(i) + " is not an object");
            continue;
        }
        BallJsonData d;
        ReadField(r, "ID", d.ID, i);
        ReadField(r, "MinHigh", d.MinHigh, i);
        ReadField(r, "MaxHigh", d.MaxHigh, i);
        ReadField(r, "OppositeHigh", d.OppositeHigh, i);
        ReadField(r, "MinDis", d.MinDis, i);
        ReadField(r, "MaxDis", d.MaxDis, i);
        ReadField(r, "DropEnergy", d.DropEnergy, i);
        ReadField(r, "DropGold", d.DropGold, i);
        ReadField(r, "Name", d.Name, i);
        ReadField(r, "AbilityDelay", d.AbilityDelay, i);
        if (d.OppositeHigh < 0) {
            // A negative height has no rebound speed; the ball would get NaN speeds.
            engine::Debug::LogError("解析错误: BallJson row " + std::to_string(i) + ": OppositeHigh below 0");
            d.OppositeHigh = 0;
        }
        out.ballDataList.push_back(std::move(d));
    }
    return true;
}
