/*
 * Runs the upgrade tab's random draw: it picks how a draw is paid, draws one outcome per slot from
 * a weighted table and later grants the results. LoadData reads the tables and must come before
 * LoadOtherModel, which takes the player's levels from the record and prices them against those
 * tables. UpgradeAttribute pays and stores the outcomes; IssueAward grants them, and drawPending
 * refuses another draw in between. Levels live both here and in the record, so a change is
 * followed by WriteLevel and then UpdateAttributeLevelData, which sets the next prices.
 */
#include "screens/upgrade/UpgradeNodeModule.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "framework/core/GameClock.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/RecordFields.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuModule.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/shop/ShopNodeModule.h"

VT_REGISTER_UI_MODULE(UpgradeNodeModule, 4);

using namespace engine;

namespace {

PlayerModel* Record() { return BattleModel::Instance()->GetPlayerModel(); }

void Warn(const std::string& s) { Debug::LogError("UpgradeNodeModule: " + s); }

bool IsInt(const nlohmann::json& j) {
    // The range is tested at 64 bits so that a later get<int>() cannot cut a value short:
    // 3000000000 is refused. So is 3.0, which the JSON library holds as a float.
    return j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int>::min() &&
           j.get<int64_t>() <= std::numeric_limits<int>::max();
}

// The rows of a table text: a JSON array of objects. Anything else gives no rows.
std::vector<nlohmann::json> Rows(std::string_view text, const char* path) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // is reported like any other non-array.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        Warn(std::string(path) + " is not a JSON array of rows");
        return {};
    }
    std::vector<nlohmann::json> rows;
    for (auto& r : j) {
        // Rows are addressed by position, so leaving one out moves the later rows up by one.
        if (!r.is_object()) {
            Warn(std::string(path) + ": a row is not an object; it is skipped");
            continue;
        }
        rows.push_back(r);
    }
    return rows;
}

std::string ReadText(const char* path) {
    TextAsset* t = ResourceMgr::Load<TextAsset>(path);
    if (!t) Warn(std::string("the table ") + path + " cannot be read");
    return t ? t->text : std::string();
}

}  // namespace

int UpgradeData::Get(std::string_view column) const {
    // A column that is absent or was not an integer reads as 0, so an outcome without a weight
    // adds nothing to the sum in DrawOutcome.
    auto it = columns.find(column);
    return it == columns.end() ? 0 : it->second;
}

void UpgradeNodeModule::LoadData() {
    mainMenuModule = UIModuleMgr::Instance()->GetModule<MainMenuModule>();
    SetTables(ReadText(kUpgradePath), ReadText(kPricePath));
    tankId = PlayerMgr::GetTankId();
    // The position in this sorted list is the tank index, and PitchOn has to agree with it: ids
    // 100, 200 and 300 give 0, 1 and 2.
    std::sort(tankId.begin(), tankId.end());
    watchADS.Init(3, "give_ads_3", "give_no_ads_3");
}

void UpgradeNodeModule::SetTables(std::string_view upgradeText, std::string_view priceText) {
    upgradeDatas.clear();
    for (const auto& r : Rows(upgradeText, kUpgradePath)) {
        UpgradeData row;
        for (auto it = r.begin(); it != r.end(); ++it)
            if (IsInt(it.value())) row.columns[it.key()] = it.value().get<int>();
        // Added even when no column was usable, so the rows after it keep their positions.
        upgradeDatas.push_back(std::move(row));
    }
    if (int(upgradeDatas.size()) < kDrawRows)
        Warn(std::string(kUpgradePath) + " has " + std::to_string(upgradeDatas.size()) + " rows, " +
             std::to_string(kDrawRows) + " are needed; the missing ones read the last row");

    upgradeGoldDatas.clear();
    for (const auto& r : Rows(priceText, kPricePath)) {
        UpgradeGoldData row;
        auto read = [&](const char* key, int& out) {
            if (r.contains(key) && IsInt(r[key])) out = r[key].get<int>();
            else Warn(std::string(kPricePath) + ": a row lacks the integer \"" + key + "\"");
        };
        read("Level", row.Level);
        read("NeedGold", row.NeedGold);
        read("NeedDiamond", row.NeedDiamond);
        upgradeGoldDatas.push_back(row);
    }
}

void UpgradeNodeModule::LoadOtherModel() {
    PlayerModel* r = Record();
    if (!r) return;
    for (int k = 0; k < kAttributes; ++k) {
        if (const int* v = record::FieldByName<int>(*r, playerModelName[size_t(k)])) attributeLevel[size_t(k)] = *v;
        else Warn(std::string("the record has no level field ") + playerModelName[size_t(k)]);
    }
    const int L = LevelCap();
    if (L > 0 && int(upgradeGoldDatas.size()) < kAttributes * L)
        Warn(std::string(kPricePath) + " has " + std::to_string(upgradeGoldDatas.size()) + " rows, " +
             std::to_string(kAttributes * L) + " are needed; higher sums pay the last row");
    UpdateAttributeLevelData();
    // Only an empty list is filled. A list already in the record keeps its length, so the fragment
    // methods check against that length and not the tank count alone.
    if (r->tankFragment.empty()) r->tankFragment.assign(std::max<size_t>(tankId.size(), PlayerModel::kTanks), 0);
    currTank = PitchOn();
    CheckWatchADSTime();
}

void UpgradeNodeModule::UpdateAttributeLevelData() {
    long long sum = 0;
    for (int v : attributeLevel) sum += v;
    totalLevel = int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (upgradeGoldDatas.empty()) return;
    // Row 0 prices a level sum of 1, so a sum of 5 reads row 4. The clamp gives sums of 0 or less
    // the first row and sums past the table the last. With an empty table the earlier prices stay.
    const long long row = std::clamp<long long>(sum - 1, 0, (long long)upgradeGoldDatas.size() - 1);
    UpgradeGoldNum = upgradeGoldDatas[size_t(row)].NeedGold;
    UpgradeDiamondNum = upgradeGoldDatas[size_t(row)].NeedDiamond;
}

void UpgradeNodeModule::CheckWatchADSTime() {
    PlayerModel* r = Record();
    if (!r) return;
    ShopNodeModule* shop = UIModuleMgr::Instance()->GetModule<ShopNodeModule>();
    const int daily = shop ? shop->GetVideoUpgrade() : WholeWorldData().VideoUpgrade;
    DailyQuota::Refill(r->upADSTime, r->upADSNumber, daily);
    adsNumber = r->upADSNumber;
}

RamdomUpgradeShowType UpgradeNodeModule::GetUpgradeButtonType() {
    const long long gold = mainMenuModule ? mainMenuModule->GetGoldNum() : 0;
    const long long diamond = mainMenuModule ? mainMenuModule->GetDiamondNum() : 0;
    // The first means that suffices wins, in the order gold, diamonds, video. A balance equal to
    // the price is enough: at a price of 500, 500 gold pays, while 499 goes on to the diamonds.
    if (gold - UpgradeGoldNum >= 0) return RamdomUpgradeShowType::Gold;
    if (diamond - UpgradeDiamondNum >= 0) return RamdomUpgradeShowType::Diamond;
    if (adsNumber > 0 && watchADS.IsCan()) return RamdomUpgradeShowType::ADS;
    return RamdomUpgradeShowType::Gray;
}

bool UpgradeNodeModule::UpgradeAttribute(std::function<void()> actionUpdate) {
    // A paid draw waits for its grant; pressing again must not pay a second time.
    if (drawPending) return false;
    switch (GetUpgradeButtonType()) {
        case RamdomUpgradeShowType::Gold:
            mainMenuModule->AddGold(-UpgradeGoldNum);
            // The argument is the first table row of the draw: gold starts at row 0, diamonds and
            // videos at row 3.
            RandomAward(0);
            if (actionUpdate) actionUpdate();
            if (AppCallUm* um = AppCallUm::GetInstance()) um->GoldUpgrade();
            return true;
        case RamdomUpgradeShowType::Diamond:
            mainMenuModule->AddDiamond(-UpgradeDiamondNum);
            RandomAward(3);
            if (actionUpdate) actionUpdate();
            if (AppCallUm* um = AppCallUm::GetInstance()) um->DiamondUpgrade();
            return true;
        case RamdomUpgradeShowType::ADS:
            // The draw happens in the ad's callback, after this call has returned, so actionUpdate
            // is moved into it and the record is fetched anew. `this` is captured as a plain
            // pointer, so the module must outlive the ad.
            return watchADS.PlayWatch([this, actionUpdate = std::move(actionUpdate)](const EventArg&) {
                PlayerModel* r = Record();
                if (!r) return;
                // Spend works on the record, so the module's count is written there first and read
                // back afterwards.
                r->upADSNumber = adsNumber;
                DailyQuota::Spend(r->upADSTime, r->upADSNumber);
                adsNumber = r->upADSNumber;
                RandomAward(3);
                if (actionUpdate) actionUpdate();
                if (AppCallUm* um = AppCallUm::GetInstance()) um->VideoUpgrade();
            });
        case RamdomUpgradeShowType::Gray:
            // Nothing can pay, so the window jumps to tab 0, the shop, and false tells the caller
            // that no draw was made.
            UIMgr::Instance()->CallUIPanel<MainMenuPanel>([](MainMenuPanel* p) { p->JumpPanel(0); });
            return false;
    }
    return false;
}

void UpgradeNodeModule::RandomAward(int type) {
    upgradeType = type;
    // Slot i draws from row type + i, so slot 1 of a diamond draw uses row 4. The type is kept
    // because IssueAward reads the gold and diamond amounts from the same rows.
    for (int i = 0; i < kSlots; ++i) resultAward[size_t(i)] = RandomAwardByIndex(type + i);
    drawPending = true;
}

int UpgradeNodeModule::RandomAwardByIndex(int index) { return DrawOutcome(index, Random::Range(0, 100)); }

int UpgradeNodeModule::DrawOutcome(int index, int a) const {
    const UpgradeData* row = Row(index);
    if (!row) return 0;
    long long sum = 0;
    for (int k = 0; k < kOutcomes; ++k) {
        sum += row->Get(attributeName[size_t(k)]);
        // Weights add up until they reach the roll. With weights 20, 30 and 50, a roll of 20 gives
        // outcome 0, 21 to 50 give 1, and 51 gives 2.
        if (sum >= a) return k;
    }
    return 0;  // a row short of 100 gives its shortfall to the first outcome
}

const UpgradeData* UpgradeNodeModule::Row(int index) const {
    if (upgradeDatas.empty()) return nullptr;
    if (index < 0) index = 0;
    // An index past the end reads the last row. The pointer leads into upgradeDatas, so it holds
    // only until SetTables rebuilds the rows.
    return &upgradeDatas[size_t(std::min<int>(index, int(upgradeDatas.size()) - 1))];
}

void UpgradeNodeModule::IssueAward() {
    if (!drawPending) return;
    // Cleared before granting, so a second call for the same draw gives nothing and the next draw
    // can be paid for.
    drawPending = false;
    const int L = LevelCap();
    for (int i = 0; i < kSlots; ++i) {
        const int k = resultAward[size_t(i)];
        if (k >= 0 && k < kAttributes) {
            // The cap is tested slot by slot: two slots with the same attribute, one level below
            // the cap, raise it once and the second gives nothing.
            if (attributeLevel[size_t(k)] + 1 <= L) {
                ++attributeLevel[size_t(k)];
                WriteLevel(k);
            }
        } else if (k == 5) {
            if (mainMenuModule) mainMenuModule->AddGold(GetUpgradeDataGold(upgradeType + i));
        } else if (k == 6) {
            if (mainMenuModule) mainMenuModule->AddDiamond(GetUpgradeDataDiamond(upgradeType + i));
        }
    }
    UpdateAttributeLevelData();
}

int UpgradeNodeModule::GetResultAward(int index) const {
    // 7 is the outcome that GetAttributeUpTips words as getting nothing.
    return index >= 0 && index < kSlots ? resultAward[size_t(index)] : 7;
}

int UpgradeNodeModule::GetUpgradeDataGold(int index) const {
    const UpgradeData* r = Row(index);
    return r ? r->Get("GoldNum") : 0;
}

int UpgradeNodeModule::GetUpgradeDataDiamond(int index) const {
    const UpgradeData* r = Row(index);
    return r ? r->Get("DiamondNum") : 0;
}

void UpgradeNodeModule::WriteLevel(int index) {
    PlayerModel* r = Record();
    if (!r) return;
    if (int* v = record::FieldByName<int>(*r, playerModelName[size_t(index)])) *v = attributeLevel[size_t(index)];
}

void UpgradeNodeModule::AddAttributeLevel(int index, int value) {
    if (index < 0 || index >= kAttributes) return;
    const int L = LevelCap();
    int& level = attributeLevel[size_t(index)];
    if (level >= L) return;
    // Added at 64 bits and cut at the cap: level 18 plus 5 under a cap of 20 gives 20.
    level = int(std::min<long long>((long long)level + value, L));
    WriteLevel(index);
    UpdateAttributeLevelData();
}

void UpgradeNodeModule::SetAttributeLevel(int index, int value) {
    // Unlike in AddAttributeLevel, a value above the cap is refused whole, not cut down to it.
    if (index < 0 || index >= kAttributes || value > LevelCap()) return;
    attributeLevel[size_t(index)] = value;
    WriteLevel(index);
    UpdateAttributeLevelData();
}

int UpgradeNodeModule::GetAttributeLevel(int index) const {
    return index >= 0 && index < kAttributes ? attributeLevel[size_t(index)] : 0;
}

std::string UpgradeNodeModule::GetAttributeName(int index) const {
    return index >= 0 && index < kOutcomes ? attributeName[size_t(index)] : "";
}

int UpgradeNodeModule::GetAttributeNum(int index) const {
    if (index < 0 || index >= kAttributes || currTank < 0 || currTank >= int(tankId.size())) return 0;
    // Levels count from 1 and the tank's entries from 0, so level 1 reads entry 0.
    const TankJsonData* row = PlayerMgr::GetTankData(tankId[size_t(currTank)], attributeLevel[size_t(index)] - 1);
    return row ? row->GetValue(attributeName[size_t(index)]) : 0;
}

std::string UpgradeNodeModule::GetAttributeUpTips(int index) const {
    switch (index) {
        case 2: return upAddName[2];
        case 0: case 1: case 3: case 4: return std::string(upAddName[size_t(index)]) + "\nUp";
        case 5: return "Gain\ngold";
        case 6: return "Gain\ndiamond";
        case 7: return "Get\nnothing";
        default: return "";
    }
}

bool UpgradeNodeModule::CutTank(int index) {
    // Stored without a check; GetAttributeNum and GetTankFragment test the range when they read
    // it. The record's Id is written below only for the default tank.
    currTank = index;
    if (index >= 0 && index < int(tankId.size()) && tankId[size_t(index)] == PlayerModel::kDefaultTankId)
        if (PlayerModel* r = Record()) r->Id = PlayerModel::kDefaultTankId;
    return true;
}

int UpgradeNodeModule::GetTankFragmentNum(int tankIndex) const {
    PlayerModel* r = Record();
    if (!r || tankIndex < 0 || tankIndex >= int(r->tankFragment.size())) return 0;
    return r->tankFragment[size_t(tankIndex)];
}

std::string UpgradeNodeModule::GetTankFragment() const {
    if (currTank < 0 || currTank >= int(tankMaxFragment.size())) return "";
    const int have = GetTankFragmentNum(currTank);
    const int max = tankMaxFragment[size_t(currTank)];
    if (have >= max) return "";
    return fmt::format("{0}/{1}", have, max);
}

void UpgradeNodeModule::SetTankFragment(int moduleId, int num) {
    PlayerModel* r = Record();
    if (!r) return;
    // The tanks of the tank table, as far as the record holds fragments for them.
    const int held = int(r->tankFragment.size());
    const int count = tankId.empty() ? held : std::min(int(tankId.size()), held);
    // moduleId counts from 1, so number 1 is tankFragment[0]. Despite the method's name, `num` is
    // added to the count and does not replace it.
    if (moduleId < 1 || moduleId > count) {
        Warn("SetTankFragment: no tank number " + std::to_string(moduleId) + " (1.." + std::to_string(count) +
             "); the fragments are dropped");
        return;
    }
    int& f = r->tankFragment[size_t(moduleId - 1)];
    f = int(std::clamp<long long>((long long)f + num, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int UpgradeNodeModule::PitchOn() const {
    PlayerModel* r = Record();
    // An Id of 300 gives 300 / 100 - 1 = 2; without a record the first tank is chosen.
    return r ? r->Id / 100 - 1 : 0;
}

int UpgradeNodeModule::LevelCap() const { return PlayerMgr::GetTankLevelCount(); }
