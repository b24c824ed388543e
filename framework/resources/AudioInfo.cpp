/*
 * Turns the sound table's JSON text into rows, emptying the output first so a failed read leaves
 * no earlier rows behind.
 */
#include "framework/resources/AudioInfo.h"
#include "framework/resources/NameTable.h"

bool AudioInfoList::FromJson(const std::string& text, AudioInfoList& out) {
    std::vector<std::pair<std::string, std::string>> rows;
    out.audioInfoList.clear();
    if (!name_table::Read(text, "audioInfoList", "audioType", "Util/AudioTypeJson", rows)) return false;
    for (auto& [n, p] : rows) out.audioInfoList.push_back({std::move(n), std::move(p)});
    return true;
}
