#pragma once
// The board's panels on the real canvas and templates: the popups' set-up plus a stage table
// written in the test, a scripted host and the events the panels raise, counted.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "battle/flow/StageMgr.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/GameClock.h"
#include "engine/ui/Text.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/ui/Tip.h"
#include "merge/GroupMgr.h"

namespace vt_test {

// The host as a test wants it: a video ready or not; shows counted.
struct BoardHost : AppMgr {
    bool* ready;
    int* shows;
    BoardHost(bool* r, int* s) : ready(r), shows(s) {}
    bool JudgeAdsLoad(int) override { return *ready; }
    void ShowAds(int) override { ++*shows; }
};

class BoardPanelsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ConfigMgr::Instance()->InitConfig();
        AppMgr::SetInstanceForTests(std::make_unique<BoardHost>(&videoReady, &shows));
        AndroidCallGame::adsEventType = 0;
        for (std::string_view e : {EventName::START_CHAPTER, EventName::SAVE_GAME, EventName::SAVE_GAME_ID,
                                   EventName::UPDATE_GOLD, EventName::UPDATE_CARSHOP})
            EventMgr::AddEventListener(e, this, [this, e](const EventArg&) { ++raised[std::string(e)]; });
        savedLevel = GroupMgr::level;
        auto* s = engine::GameObject::Create("StageMgr");
        stages = s->AddComponent<StageMgr>();
        GameClock::SetNow([this] { return now; });
    }
    void TearDown() override {
        GameClock::SetNow({});
        GroupMgr::level = savedLevel;
        GroupMgr::instance = nullptr;
        ScreensTest::TearDown();
    }
    int Raised(std::string_view e) const {
        auto it = raised.find(std::string(e));
        return it == raised.end() ? 0 : it->second;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<missing>"; }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool ShownOf(const engine::Ref<T>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }
    // A board on the scene, so the board handlers act.
    GroupMgr* AddBoard() {
        auto* g = engine::GameObject::Create("GroupMgr");
        return g->AddComponent<GroupMgr>();
    }

    LocalDateTime now{2026, 12, 17, 10, 30, 0};
    bool videoReady = false;
    int shows = 0;
    std::map<std::string, int> raised;
    int savedLevel = 1;
    StageMgr* stages = nullptr;
};

}  // namespace vt_test
