#pragma once
// The main menu under test: the canvas, a fresh player record, the tank table, the six UI
// modules loaded, an injected clock (2025-03-05 12:00 unless a case moves it) and a host
// whose videos answer at once (the editor's platform code) unless a case boots another.
#include <gtest/gtest.h>

#include <memory>

#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/GameObject.h"
#include "framework/HostFixture.h"
#include "framework/UIFixture.h"
#include "framework/core/GameClock.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuModule.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/shop/ShopNodeModule.h"
#include "screens/upgrade/UpgradeNodeModule.h"

namespace vt_test {

class MenuTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        BootMenu(0);
    }
    // Boots again on `platform` and loads everything from a new record.
    void BootMenu(int platform, HostVideoSettings video = {true, 1.0, true}) {
        Boot(platform);
        HostSettingsData s;
        s.video = video;
        HostSettings::Set(s);
        now = {2025, 3, 5, 12, 0, 0};
        GameClock::SetNow([this] { return now; });
        MakeUILayer();
        engine::GameObject::Create("PlayerMgr")->AddComponent<PlayerMgr>();
        NewRecord(PlayerModel::NewRecord());
    }
    // Puts `r` in as the player record and loads the modules as start-up does.
    void NewRecord(const PlayerModel& r) {
        BattleModel::Instance()->playerModel = std::make_shared<PlayerModel>(r);
        UIModuleMgr::Instance()->Init();
        UIModuleMgr::Instance()->LoadOtherModel();
    }
    void TearDown() override {
        GameClock::SetNow(nullptr);
        BattleModel::Instance()->playerModel.reset();
        UITest::TearDown();
    }

    PlayerModel& Rec() { return *BattleModel::Instance()->playerModel; }
    MainMenuModule* Menu() { return UIModuleMgr::Instance()->GetModule<MainMenuModule>(); }
    ShopNodeModule* Shop() { return UIModuleMgr::Instance()->GetModule<ShopNodeModule>(); }
    UpgradeNodeModule* Upgrades() { return UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>(); }
    void Advance(long long seconds) { now = GameClock::AddSeconds(now, seconds); }

    LocalDateTime now;
};

}  // namespace vt_test
