#include "screens/stagemap/StageNodeModule.h"

#include <string>

#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/AudioMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"

VT_REGISTER_UI_MODULE(StageNodeModule, 3);

void StageNodeModule::StartGame(bool isInitLevel) {
    // Continuing from a saved position needs the stage map's saved positions; only the
    // start at level 1 exists so far.
    // A refused first battle hands over to the menu instead.
    if (!EnterStage(1) && isInitLevel) UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
}

bool StageNodeModule::EnterStage(int level) {
    BattleModel* model = BattleModel::Instance();
    const int stageId = level + 100 * currGameLevel + 100;
    if (StageMgr* stages = StageMgr::Instance(); stages && !stages->StartAllowed(stageId)) return false;
    model->SetChapter(stageId);
    UIMgr::Instance()->ClosePanel();  // the main menu, when the start comes from the map
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->StartMusic();
    if (AppCallUm* um = AppCallUm::GetInstance()) um->StartLevel(std::to_string(model->Chapter()));
    return true;
}
