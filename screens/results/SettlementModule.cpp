/*
 * Settles a finished battle and carries out what the result button offers. SetIsWin banks a win;
 * CheckButtonState derives the offer from the win flag, the tank level, the diamonds and the
 * videos left; ClickButton derives it again and acts on it. Both revive offers end in Revive, a
 * win goes on through Next, and the other states leave through GotoMain. The revive video count
 * lives in the player record, and adsNumber and adsTime mirror it for the button check. LoadData
 * comes first, as it fetches the neighbouring modules and sets up the video helper.
 */
#include "screens/results/SettlementModule.h"

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/AudioMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/results/SettlementPanel.h"
#include "screens/shop/ShopNodeModule.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/upgrade/UpgradeNodeModule.h"

VT_REGISTER_UI_MODULE(SettlementModule, 5);

namespace {

PlayerModel* Record() { return BattleModel::Instance()->GetPlayerModel(); }

// A reward column by its field name; 0 for a name the record does not have.
int RewardField(const StageJsonData_Reward& r, std::string_view name) {
    int out = 0;
    // Walks the described public members at compile time and compares names at run time, so a
    // column has to be described and convertible to int to be found here.
    boost::mp11::mp_for_each<boost::describe::describe_members<StageJsonData_Reward, boost::describe::mod_public>>(
        [&](auto d) {
            if (name == d.name) out = r.*d.pointer;
        });
    return out;
}

// The analytics call of a finished stage, counted while the counter is at most 4.
void CountOverChapter(const std::string& id) {
    PlayerModel* record = Record();
    // A stored 4 still passes and goes out as 5; from 5 on the call returns before both the
    // counter and the analytics.
    if (!record || record->overChapter > 4) return;
    record->overChapter += 1;
    if (AppCallUm* um = AppCallUm::GetInstance()) um->OverChapter(record->overChapter, id);
}

}  // namespace

void SettlementModule::LoadData() {
    stageNodeModule = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
    upgradeNodeModule = UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>();
    watchADS.Init(1, "give_ads_1", "give_no_ads_1");
}

void SettlementModule::LoadOtherModel() { CheckWatchADSTime(); }

void SettlementModule::CheckWatchADSTime() {
    PlayerModel* record = Record();
    if (!record) return;
    // The current adsNumber serves as the daily amount when the shop module is absent; otherwise
    // the settings table decides. Refill works on the record, so the two mirrors are read only
    // after it.
    int daily = adsNumber;
    if (auto* shop = UIModuleMgr::Instance()->GetModule<ShopNodeModule>()) daily = shop->GetVideoRevive();
    DailyQuota::Refill(record->reviveADSTime, record->reviveADSNumber, daily);
    adsNumber = record->reviveADSNumber;
    adsTime = record->reviveADSTime ? GameClock::Parse(*record->reviveADSTime) : std::nullopt;
}

// The stage map's id wins; without that module the plain chapter number stands in, so the
// analytics calls still get an id.
std::string SettlementModule::RunId() const {
    if (stageNodeModule) return stageNodeModule->GetCurrModuleId();
    return std::to_string(BattleModel::Instance()->Chapter());
}

// Each call with true adds the battle's gold again, so a won battle must be reported once. The id
// is taken before SetPlayerModelChapter runs, and both analytics calls below use that same value.
void SettlementModule::SetIsWin(bool value) {
    const std::string id = RunId();
    isWin = value;
    if (!value) return;  // a lost battle's gold is not the player's
    BattleModel* model = BattleModel::Instance();
    if (PlayerModel* record = Record()) record->gold += model->goldCount;
    const long long seconds = GameClock::SecondsBetween(taskTime, GameClock::Now());
    TaskCheck::Get().CheckPassNode(int(seconds), model->Chapter());
    model->SetPlayerModelChapter();
    if (AppCallUm* um = AppCallUm::GetInstance()) um->FinishLevel(id);
    if (StageMgr* stages = StageMgr::Instance(); stages && stages->GetCurrIsMaxLevel()) CountOverChapter(id);
}

// The order of the tests is the priority: a win beats everything, a tank below the advised level
// hides both revives, and diamonds come before a video. With the price at 10, a player with 11
// diamonds gets the diamond revive, while one with 10 falls through to the video test. Without a
// StageMgr the advised level is 0.
int SettlementModule::CheckButtonState() {
    if (isWin) return kNext;
    StageMgr* stages = StageMgr::Instance();
    const int advised = stages ? stages->GetPlayLevel() : 0;
    if (upgradeNodeModule && upgradeNodeModule->GetTotalLevel() < advised) return kMustUpgrade;
    PlayerModel* record = Record();
    if (record && record->diamond - subDiamond > 0) return kDiamondRevive;
    if (adsNumber >= 1 && watchADS.IsCan()) return kVideoRevive;
    return kGoHome;
}

void SettlementModule::ClickButton() {
    // The state is worked out afresh, so the click follows the record as it is now and not as it
    // was when the button was drawn.
    switch (CheckButtonState()) {
        case kVideoRevive: {
            // Raised before the request: if an answer came back inside PlayWatch, raising it
            // afterwards would undo the callback's reset and hold the countdown for good.
            videoPending_ = true;
            const bool asked = watchADS.PlayWatch([this](const EventArg&) { OnVideoReward(); },
                                                  [this](const EventArg&) { OnVideoNoReward(); });
            // No video was started, so no callback will lower the flag; left up, it would freeze
            // the panel's countdown.
            if (!asked) videoPending_ = false;
            break;
        }
        case kDiamondRevive:
            if (PlayerModel* record = Record()) record->diamond -= subDiamond;
            UIMgr::Instance()->ClosePanel();
            TaskCheck::Get().CheckRevive(2);
            Revive();
            break;
        case kMustUpgrade:
            GotoMain(MainMenuPanel::kUpgrade);
            break;
        case kNext:
            UIMgr::Instance()->ClosePanel();
            // Next raises the chapter first, so SetCurrMapLevel and the RunId sent with StartLevel
            // are evaluated with the new one. The task time restarts here too, which keeps the
            // earlier run out of the next win's seconds.
            Next();
            if (stageNodeModule) stageNodeModule->SetCurrMapLevel();
            SetStartTaskTime();
            if (AppCallUm* um = AppCallUm::GetInstance()) um->StartLevel(RunId());
            break;
        default:
            GotoMain(MainMenuPanel::kStage);
            break;
    }
}

void SettlementModule::OnVideoReward() {
    // Lowered ahead of the panel check, because the early return would otherwise leave it up for
    // the next result.
    videoPending_ = false;
    // A reward that comes back after the result has gone (its countdown took the player home)
    // must not revive a stage that is no longer on screen.
    if (!UIMgr::Instance()->GetActiveUIPanel<SettlementPanel>()) return;
    if (PlayerModel* record = Record()) {
        DailyQuota::Spend(record->reviveADSTime, record->reviveADSNumber);
        adsNumber = record->reviveADSNumber;
    } else {
        adsNumber -= 1;
    }
    adsTime = GameClock::Now();
    UIMgr::Instance()->ClosePanel();
    TaskCheck::Get().CheckRevive(1);
    Revive();
}

void SettlementModule::OnVideoNoReward() { videoPending_ = false; }

// Payment is the caller's work: ClickButton takes the diamonds and OnVideoReward spends the video
// before coming here. The game state is back to PLAYING before the player reset and the resurgence
// event.
void SettlementModule::Revive() {
    BattleModel* model = BattleModel::Instance();
    model->ResurrectTimes += 1;
    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    BuffMgr::AddBuff(kReviveBuff);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->StartMusic();
    PlayerMgr::OnReset();
    EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
    PlayerModel* record = Record();
    if (AppCallUm* um = AppCallUm::GetInstance()) um->ResurrectionGet(record && record->isLoginToday);
}

void SettlementModule::Next() {
    BattleModel* model = BattleModel::Instance();
    model->SetChapter(model->Chapter() + 1);
    EventMgr::DispachEvent(EventName::PLAYER_MOVE_TO_CENTER);
    EventMgr::DispachEvent(EventName::START_CHAPTER);
}

// A win yields kNext in CheckButtonState, so the button and the countdown lead here only after a
// loss, and FailLevel fits both.
void SettlementModule::GotoMain(int index) {
    if (AppCallUm* um = AppCallUm::GetInstance()) um->FailLevel(RunId());
    UIMgr* ui = UIMgr::Instance();
    ui->ClosePanel("BattlePanel");
    ui->OpenPanel<MainMenuPanel>(index, true);
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
    const int last = BattleModel::Instance()->Chapter() - 1;
    const int type = stageNodeModule ? stageNodeModule->GetModuleType() : 0;
    // The range test also guards the moduleName index. At chapter 305 the id is "304", or for type
    // 2 the second module's name followed by "_304".
    if (type >= 1 && type <= 3 && stageNodeModule)
        CountOverChapter(fmt::format("{0}_{1}", stageNodeModule->moduleName[size_t(type)], last));
    else
        CountOverChapter(std::to_string(last));
}

// A share of 1: the panel uses it as the slider's target and shows it times 100 as a percentage.
float SettlementModule::GetBarValue() const {
    return isWin ? 1.0f : BattleModel::ballRate + BattleModel::bossRate;
}

int SettlementModule::GetGameEndGold() const { return BattleModel::Instance()->goldCount; }

const std::array<int, 4>& SettlementModule::GetMaxLevelReward() {
    // Cleared on each call, so columns from an earlier key cannot linger. The returned reference
    // points at this member and changes with the next call.
    passReward = {};
    StageMgr* stages = StageMgr::Instance();
    const StageJsonData_Reward* reward = stages ? stages->GetCurrMaxLevelRewardData() : nullptr;
    if (reward)
        for (size_t i = 0; i < stringRewardName.size(); ++i) passReward[i] = RewardField(*reward, stringRewardName[i]);
    return passReward;
}

std::string SettlementModule::GetChapterStart() const {
    const int chapter = BattleModel::Instance()->Chapter();
    // The chapter number packs two parts: 305 becomes "3-5" and 312 becomes "3-12".
    return fmt::format("{0}-{1}", chapter / 100, chapter % 100);
}

std::string SettlementModule::GetChapterEnd() const {
    StageMgr* stages = StageMgr::Instance();
    const std::array<int, 2>* order = stages ? stages->GetChapter(stages->NextStageID()) : nullptr;
    return order ? fmt::format("{0}-{1}", (*order)[0], (*order)[1]) : std::string("GG");
}

std::string SettlementModule::GetGameLevel() const {
    StageMgr* stages = StageMgr::Instance();
    // Dropping the last two digits leaves the key, so stage 305 asks for key 3; if that key's
    // highest level is 10, the text reads "Pass 3-10 you can get".
    const int key = stages ? stages->StageID() / 100 : BattleModel::Instance()->Chapter() / 100;
    return fmt::format("Pass {0}-{1} you can get", key, stages ? stages->GetMaxLevelByKey(key) : 0);
}
