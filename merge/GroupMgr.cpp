#include "merge/GroupMgr.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/ui/UIMgr.h"

VT_REGISTER_COMPONENT(GroupMgr)

bool GroupMgr::AsksForRating(int topLevel, bool rated) {
    return !rated && topLevel >= 7 && topLevel <= 45 && topLevel % 2 == 1;
}

void GroupMgr::UpdateMaxLevel(int m_level, int) {
    if (m_level <= level) return;
    std::shared_ptr<PlayerModel> record = SaveGame::GetPlayerModel();
    level = m_level;
    if (record) {
        record->addCarCount = 0;
        record->level = m_level;
    }
    UIMgr::Instance()->OpenPanel("MaxUpPanel");
    if (AsksForRating(m_level, record && record->iSEva)) UIMgr::Instance()->OpenPanel("EvaPanel");
}
