/*
 * Turns JSON text into (name, path) pairs in one pass and stops at the first thing that does not
 * fit. The text is parsed, then the table, its list and each row are checked in turn. Each failure
 * leaves through the refuse lambda, which empties rows again, so good rows before a bad one are
 * not kept.
 */
#include "framework/resources/NameTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace name_table {

bool Read(const std::string& text, const char* listKey, const char* nameKey, const std::string& tableName,
          std::vector<std::pair<std::string, std::string>>& rows) {
    rows.clear();
    auto refuse = [&](const std::string& why) {
        engine::Debug::LogError("解析错误: " + tableName + ": " + why);
        rows.clear();
        return false;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
    if (!j.is_object()) return refuse("the table is not an object");
    auto list = j.find(listKey);
    if (list == j.end() || !list->is_array()) return refuse(std::string("no list \"") + listKey + "\"");
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        if (!row.is_object()) return refuse("row " + std::to_string(i) + " is not an object");
        std::string fields[2];
        const char* keys[2] = {nameKey, "path"};
        for (int k = 0; k < 2; ++k) {
            auto f = row.find(keys[k]);
            // A missing or null field leaves its text empty and the row still counts: {"path":
            // "a"} gives ("", "a").
            if (f == row.end() || f->is_null()) continue;
            if (!f->is_string()) return refuse("row " + std::to_string(i) + ": \"" + keys[k] + "\" is not text");
            fields[k] = f->get<std::string>();
        }
        rows.emplace_back(std::move(fields[0]), std::move(fields[1]));
    }
    return true;
}

}  // namespace name_table
