#include "battle/tank/BuffMgr.h"

#include <algorithm>

std::vector<std::string>& BuffMgr::Buffs() {
    static std::vector<std::string> buffs;
    return buffs;
}

void BuffMgr::AddBuff(std::string_view buffType) {
    if (!BuffExit(buffType)) Buffs().emplace_back(buffType);
}

bool BuffMgr::BuffExit(std::string_view name) {
    const auto& b = Buffs();
    return std::find(b.begin(), b.end(), name) != b.end();
}

void BuffMgr::RemoveAllBuff(bool isForce) {
    auto& b = Buffs();
    if (isForce) b.clear();
    else std::erase_if(b, [](const std::string& n) { return n != "SeperateBuff"; });
}
