/*
 * Reads and changes gold, diamonds and the three switches on the player record that BattleModel
 * holds. Nothing is cached here, so each call fetches the record again and copes with a null one.
 * A change of currency also asks the main menu panel to redraw its counter; a change of switch
 * leaves the redraw to the caller.
 */
#include "screens/menu/MainMenuModule.h"

#include <limits>

#include "battle/flow/BattleModel.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"

VT_REGISTER_UI_MODULE(MainMenuModule, 1);

namespace {
// No bound on purpose, but a sum past the int range must not wrap (undefined in C++).
int AddClamped(int a, int b) {
    // Widened before adding: 2147483600 + 100 gives 2147483700, which is over the int maximum and
    // comes back as 2147483647.
    long long s = (long long)a + b;
    if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(s);
}
}  // namespace

PlayerModel* MainMenuModule::Record() { return BattleModel::Instance()->GetPlayerModel(); }

int MainMenuModule::GetGoldNum() const {
    PlayerModel* r = Record();
    return r ? r->gold : 0;
}

void MainMenuModule::AddGold(int value) {
    PlayerModel* r = Record();
    if (!r) return;
    r->gold = AddClamped(r->gold, value);
    // Runs after the write, because UpdateGold() reads the amount back through GetGoldNum().
    UIMgr::Instance()->CallUIPanel<MainMenuPanel>([](MainMenuPanel* p) { p->UpdateGold(); });
}

int MainMenuModule::GetDiamondNum() const {
    PlayerModel* r = Record();
    return r ? r->diamond : 0;
}

void MainMenuModule::AddDiamond(int value) {
    PlayerModel* r = Record();
    if (!r) return;
    r->diamond = AddClamped(r->diamond, value);
    UIMgr::Instance()->CallUIPanel<MainMenuPanel>([](MainMenuPanel* p) { p->UpdateDiamond(); });
}

int MainMenuModule::GetShakeOpen() const {
    PlayerModel* r = Record();
    // Without a record this reads 0, the value that DrawSwitch() shows as on.
    return r ? r->shakeOpen : 0;
}
int MainMenuModule::GetMusicOpen() const {
    PlayerModel* r = Record();
    return r ? r->musicOpen : 0;
}
int MainMenuModule::GetSoundOpen() const {
    PlayerModel* r = Record();
    return r ? r->soundOpen : 0;
}
void MainMenuModule::SetShakeOpen(int value) {
    if (PlayerModel* r = Record()) r->shakeOpen = value;
}
void MainMenuModule::SetMusicOpen(int value) {
    if (PlayerModel* r = Record()) r->musicOpen = value;
}
void MainMenuModule::SetSoundOpen(int value) {
    if (PlayerModel* r = Record()) r->soundOpen = value;
}
