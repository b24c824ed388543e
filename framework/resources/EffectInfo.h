#pragma once
// A row of the effect table "Util/EffectTypeJson" and the table itself.
#include <string>
#include <vector>

struct EffectInfo {
    std::string effectType;  // an effect name (EffectType), also its template's own name
    std::string path;        // resource path of its template
};

struct EffectInfoList {
    std::vector<EffectInfo> effectInfoList;
    // False (logged) for text that is not an effect table.
    static bool FromJson(const std::string& text, EffectInfoList& out);
};
