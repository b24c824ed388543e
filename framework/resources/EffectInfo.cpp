/*
 * Effect rows take the same route as sound rows: the shared name-table reader yields pairs, which
 * are moved into the output list.
 */
#include "framework/resources/EffectInfo.h"
#include "framework/resources/NameTable.h"

bool EffectInfoList::FromJson(const std::string& text, EffectInfoList& out) {
    std::vector<std::pair<std::string, std::string>> rows;
    out.effectInfoList.clear();
    if (!name_table::Read(text, "effectInfoList", "effectType", "Util/EffectTypeJson", rows)) return false;
    for (auto& [n, p] : rows) out.effectInfoList.push_back({std::move(n), std::move(p)});
    return true;
}
