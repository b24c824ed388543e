#pragma once
// Two worlds for the stage map: the module alone over a fresh record and the real stage table,
// and the real start scene with the main menu open on the stage tab. Both run on the phone's
// paths with a simulated host whose videos are ready and last half a second, a fixed "now",
// and the analytics journal read back as JSON.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkFixture.h"
#include "framework/HostFixture.h"
#include "framework/core/GameClock.h"
#include "framework/core/GameControl.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/stagemap/StageNodeView.h"

namespace vt_test {

inline LocalDateTime Today() { return {2026, 12, 27, 10, 0, 0}; }

class StageMapTest : public FrameworkTest {
protected:
    static constexpr double DT = 1.0 / 60.0;

    void SetUp() override {
        Boot(11);
        HostSettingsData s;
        s.video = {true, 0.5, true};
        HostSettings::Set(s);
        GameClock::SetNow([] { return now; });
        now = Today();
        BattleModel::ResetForTests();
    }
    void TearDown() override {
        GameClock::SetNow({});
        BattleModel::ResetForTests();
        FrameworkTest::TearDown();
    }

    // The module over a new record with `chapter` as the highest stage won.
    StageNodeModule* MakeModule(int chapter) {
        auto record = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        record->chapter = chapter;
        BattleModel::Instance()->playerModel = record;
        if (!StageMgr::Instance()) engine::GameObject::Create("StageMgr")->AddComponent<StageMgr>();
        UIModuleMgr::Instance()->Init();
        UIModuleMgr::Instance()->LoadOtherModel();
        return UIModuleMgr::Instance()->GetModule<StageNodeModule>();
    }

    // The start scene until the menu is open (a player past the first battle's guide).
    void BootMenu() {
        ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
        BattleModel* model = BattleModel::Instance();
        for (int i = 0; i < 120 && !model->playerModel; ++i) engine::App::Step(DT);
        ASSERT_TRUE(model->playerModel);
        model->playerModel->isCommonGuide = true;
        for (int i = 0; i < 120 && !UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(); ++i) engine::App::Step(DT);
        menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        ASSERT_NE(menu, nullptr) << "the loading panel handed over to the menu";
        view = dynamic_cast<StageNodeView*>(menu->GetNode("StageNodeView"));
        ASSERT_NE(view, nullptr);
        stage = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
        ASSERT_NE(stage, nullptr);
    }
    // Rewrites the record as the start-up would have read it, and redraws the tab.
    void Reload() {
        stage->LoadOtherModel();
        view->UpdateView();
    }
    PlayerModel& Record() { return *BattleModel::Instance()->playerModel; }

    void Click(std::string_view name) {
        engine::Button* b = view->GetObject<engine::Button>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << name << " is not on screen";
        b->onClick.Invoke();
    }
    bool Shown(std::string_view name) {
        engine::Transform* t = view->GetObject(name);
        return t && t->gameObject()->activeInHierarchy();
    }
    void Step(int frames = 1) { engine::App::StepFrames(frames, DT); }

    // Every analytics call so far, in order.
    std::vector<nlohmann::json> Journal() {
        std::vector<nlohmann::json> out;
        std::istringstream in(ReadAll(dataDir / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The arguments of every call of `method`, in order.
    std::vector<nlohmann::json> Calls(std::string_view method) {
        std::vector<nlohmann::json> out;
        for (auto& j : Journal())
            if (j.value("method", "") == method) out.push_back(j["args"]);
        return out;
    }

    static inline LocalDateTime now;
    MainMenuPanel* menu = nullptr;
    StageNodeView* view = nullptr;
    StageNodeModule* stage = nullptr;
};

}  // namespace vt_test
