#pragma once
// The real start scene in a window, past the first-battle guide, with the main menu open on its
// stage tab: the set-up of the window tests of the stage map, the HUD and the results, and the
// helpers they check layout regions with (points of the 750x1334 layout from the screen's centre).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "battle/flow/BattleModel.h"
#include "engine/core/App.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "framework/core/EventMgr.h"
#include "framework/core/GameClock.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/HostSettings.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "gui/GuiFixture.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/stagemap/StageNodeView.h"

namespace guitest {

class StageTabFixture : public GuiFixture {
protected:
    // Boots (seeded when `seed` is not 0), opens the window and the start scene, and waits for
    // the menu; `view` and `stage` are the stage tab's view and module.
    void OpenStageTab(const std::string& prefix, unsigned seed = 0) {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest(prefix));
        if (seed != 0) {
            options.hasSeed = true;
            options.seed = seed;
        }
        std::filesystem::create_directories(dir / "data");
        engine::App::Boot(options);
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});  // no network request
        HostSettingsData host;
        host.video = {true, 0.5, true};
        HostSettings::Set(host);
        GameClock::SetNow([] { return LocalDateTime{2026, 12, 27, 10, 0, 0}; });
        OpenWindow();

        ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
        BattleModel* model = BattleModel::Instance();
        for (int i = 0; i < 120 && !model->playerModel; ++i) engine::App::Step(1.0 / 60.0);
        ASSERT_TRUE(model->playerModel);
        model->playerModel->isCommonGuide = true;
        for (int i = 0; i < 120 && !UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(); ++i)
            engine::App::Step(1.0 / 60.0);
        auto* menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        ASSERT_NE(menu, nullptr);
        view = dynamic_cast<StageNodeView*>(menu->GetNode("StageNodeView"));
        ASSERT_NE(view, nullptr);
        stage = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
    }
    void TearDown() override {
        GameClock::SetNow({});
        HostSettings::ResetForTests();
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        CloseWindow();
    }
    // Lets the strip and the title come to rest; after 2 s the blinking arrows are fully lit.
    void Settle(double seconds = 2.0) {
        for (int i = 0; i < int(seconds * 60); ++i) engine::App::Step(1.0 / 60.0);
    }
    void Click(std::string_view name) {
        engine::Button* b = view->GetObject<engine::Button>(name);
        ASSERT_NE(b, nullptr) << name;
        b->onClick.Invoke();
    }
    // The screen point of a point of the 750x1334 layout, given from the screen's centre.
    static std::pair<int, int> Layout(float x, float y) {
        const float k = float(W) / 750.0f;
        return {int(W * 0.5f + x * k), int(H * 0.5f + y * k)};
    }
    Rgb At(const engine::Bitmap& img, float x, float y) {
        auto [sx, sy] = Layout(x, y);
        return GuiFixture::At(img, sx, sy);
    }
    // Pixels of a layout box (centre, size) for which `pick` holds.
    int Count(const engine::Bitmap& img, float cx, float cy, float w, float h, const std::function<bool(Rgb)>& pick) {
        auto [x0, y0] = Layout(cx - w / 2, cy - h / 2);
        auto [x1, y1] = Layout(cx + w / 2, cy + h / 2);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pick(GuiFixture::At(img, x, y))) ++n;
        return n;
    }
    static bool Green(Rgb c) { return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30; }
    static bool Sand(Rgb c) { return c.r > 180 && c.g > 110 && c.b < 130 && c.r > c.b + 80; }
    static bool Yellow(Rgb c) { return c.r > 200 && c.g > 180 && c.b < 140; }
    static bool White(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
    static bool Cream(Rgb c) { return c.r > 230 && c.g > 200 && c.b > 150 && c.b < 240; }
    static bool Orange(Rgb c) { return c.r > 220 && c.g > 110 && c.g < 220 && c.b < 90; }

    StageNodeView* view = nullptr;
    StageNodeModule* stage = nullptr;
};

}  // namespace guitest
