/*
 * Wires the panel's buttons, keeps its eight text components and turns what is typed there into
 * changes of the player record and the battle. Start resolves the children by path and hides the
 * editing area, which ClickGM then toggles. ClickAdd applies the filled fields one by one, while
 * ClickClear puts level, stage and upgrades back to 1 and gold to 0. Both write each upgrade level
 * to the record and to the upgrade module if there is one, and ask for a save only after the last
 * write.
 */
#include "debug/GmPanel.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "debug/DebugInput.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIModuleMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(GmPanel)

namespace {

// The record fields of the five upgrade levels, in the order of their fields and indices.
constexpr int PlayerModel::*kUpgradeLevel[] = {&PlayerModel::fireSpeedLevel, &PlayerModel::firePowerLevel,
                                              &PlayerModel::abilityLevel, &PlayerModel::abilityPowerLevel,
                                              &PlayerModel::skillPowerLevel};
// What the tips call each field.
constexpr const char* kLabel[] = {"金币", "关卡", "车辆等级", "攻速等级", "火力等级", "闪电冷却等级", "闪电伤害等级", "导弹伤害等级"};

// A missing child and a child without a Button end in the same log line, and the remaining buttons
// are still bound. The lambda copies self and click because it runs long after this call has
// returned.
void Bind(Transform* root, const char* path, GmPanel* self, void (GmPanel::*click)()) {
    Transform* t = root->Find(path);
    Button* b = t ? t->gameObject()->GetComponent<Button>() : nullptr;
    if (!b) {
        Debug::LogError(std::string("GmPanel: no button ") + path);
        return;
    }
    b->onClick.AddListener(self, [self, click] { (self->*click)(); });
}

}  // namespace

AttributeLevels* GmPanel::upgradeNodeModule() {
    return UIModuleMgr::Instance()->GetModuleAs<AttributeLevels>("UpgradeNodeModule");
}

void GmPanel::Start() {
    Transform* t = transform();
    Bind(t, "btn_GM", this, &GmPanel::ClickGM);
    Bind(t, "Panel/btn_set", this, &GmPanel::ClickAdd);
    Bind(t, "Panel/btn_clear", this, &GmPanel::ClickClear);
    upgradeNodeModule();  // logs now, on opening, when the module is missing
    if (Transform* p = t->Find("Panel")) panel = p->gameObject();
    for (int i = 0; i < kFields; ++i) {
        Transform* f = t->Find(std::string(kInputPaths[size_t(i)]) + "/Text");
        // A field that is not found stays null in its slot. ClickAdd reads it as empty, so the
        // other fields keep working.
        texts[size_t(i)] = f ? f->gameObject()->GetComponent<Text>() : nullptr;
        if (!texts[size_t(i)]) Debug::LogError(std::string("GmPanel: no text in ") + kInputPaths[size_t(i)]);
    }
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void GmPanel::ClickGM() {
    if (GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
}

void GmPanel::ClickAdd() {
    PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    // Leaves before any field is read, so the stage, which goes through BattleModel and not this
    // record, is not changed either.
    if (!record) {
        Debug::LogError("GmPanel: no player record to edit");
        return;
    }
    // The field's number; nothing for an empty field or a refused one (with its tip).
    auto read = [this](int field, int lowest) -> std::optional<int> {
        Text* t = texts[size_t(field)].get();
        if (!t || t->text().empty()) return std::nullopt;
        std::optional<int> v = DebugInput::WholeNumber(t->text());
        if (!v) {
            DebugInput::Refuse(transform(), std::string(kLabel[field]) + "：请输入整数");
            return std::nullopt;
        }
        if (*v < lowest) {
            DebugInput::Refuse(transform(), std::string(kLabel[field]) + "不能小于" + std::to_string(lowest));
            return std::nullopt;
        }
        return v;
    };

    // The condition tests whether a number came back, not its value, so a typed 0 does set the
    // gold to 0.
    if (auto v = read(Gold, 0)) record->gold = *v;
    // INT_MIN as the lowest value means that no int is refused as too small for the stage.
    if (auto v = read(Chapter, INT_MIN)) BattleModel::Instance()->SetChapter(*v);
    if (auto v = read(Level, 1)) {
        record->level = *v;
        // Sent only when a level was accepted, and before the upgrade fields below are applied.
        EventMgr::DispachEvent(EventName::UPDATE_CAR);
    }
    // Held below the tank's highest level, and never below the first.
    const int highest = std::max(1, PlayerMgr::GetTankLevelCount() - 1);
    for (int i = 0; i < 5; ++i) {
        // The offset relies on the Field enum, kUpgradeLevel and the module's indices sharing one
        // order: i = 2 reads field 5, AbilityLevel, and writes abilityLevel.
        auto v = read(FireSpeedLevel + i, 1);
        if (!v) continue;
        const int level = std::min(*v, highest);
        record->*kUpgradeLevel[i] = level;
        if (AttributeLevels* up = upgradeNodeModule()) up->SetAttributeLevel(i, level);
    }
    // Both events go out even when each field was empty or refused.
    EventMgr::DispachEvent(EventName::SAVE_GAME);
    EventMgr::DispachEvent(EventName::UPDATE_HOME_VALUE);
}

void GmPanel::ClickClear() {
    PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    if (!record) {
        Debug::LogError("GmPanel: no player record to clear");
        return;
    }
    record->level = 1;
    record->gold = 0;
    BattleModel::Instance()->SetChapter(1);
    // One lookup serves the whole loop. If the module is missing, the record's levels are still
    // reset.
    AttributeLevels* up = upgradeNodeModule();
    for (int i = 0; i < 5; ++i) {
        record->*kUpgradeLevel[i] = 1;
        if (up) up->SetAttributeLevel(i, 1);
    }
    EventMgr::DispachEvent(EventName::SAVE_GAME);
    EventMgr::DispachEvent(EventName::UPDATE_HOME_VALUE);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
}
