#include "screens/stagemap/StageNodeModule.h"

#include <string>

#include "battle/flow/BattleModel.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/AudioMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_UI_MODULE(StageNodeModule, 3);

void StageNodeModule::StartGame(bool isInitLevel) {
    // Continuing from a saved position needs the stage map's saved positions; only the
    // start at level 1 exists so far.
    (void)isInitLevel;
    EnterStage(1);
}

void StageNodeModule::EnterStage(int level) {
    BattleModel* model = BattleModel::Instance();
    model->SetChapter(level + 100 * currGameLevel + 100);
    UIMgr::Instance()->ClosePanel();  // the main menu, when the start comes from the map
    UIMgr::Instance()->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->StartMusic();
    if (AppCallUm* um = AppCallUm::GetInstance()) um->StartLevel(std::to_string(model->Chapter()));
}
