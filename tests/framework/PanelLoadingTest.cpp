// The loading panel on the real start scene: its bar, the hand-over to the main menu or to
// the first battle, held back until the battle director listens, and its end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/ui/TextMgr.h"
#include "framework/ui/ToastMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/popups/LoadingPanel.h"
#include "screens/stagemap/StageNodeModule.h"

using namespace engine;

namespace {

struct StartCall {
    bool isInitLevel;
    int frame;
};

class WatchedStageModule : public StageNodeModule {
public:
    WatchedStageModule(std::vector<StartCall>* calls, const int* frame) : calls_(calls), frame_(frame) {}
    void StartGame(bool isInitLevel) override { calls_->push_back({isInitLevel, *frame_}); }
    std::vector<StartCall>* calls_;
    const int* frame_;
};

// What each frame looked like after it ran.
struct FrameState {
    float time = 0.0f;
    float bar = 0.0f;
    bool active = false;
    bool handedOver = false;
    bool ready = false;
    bool menu = false;
    const Sprite* fillSprite = nullptr;
};

class LoadingPanelTest : public vt_test::FrameworkTest {
protected:
    // Runs the start scene for `seconds` at frame time dt.
    std::vector<FrameState> Run(bool guideDone, double dt, double seconds) {
        if (guideDone) {
            // A player who has been through the guide: their save says so.
            GlobalConfig::FilePath = dataDir.string();
            auto record = std::make_shared<PlayerModel>();
            record->isCommonGuide = true;
            SaveGame::SetPlayerModel(record);
            auto net = SaveGame::netTime;
            SaveGame::netTime = [] { return std::string(); };
            SaveGame::SaveNow();
            SaveGame::netTime = net;
            SaveGame::WaitForSaves();
            SaveGame::SetPlayerModel(nullptr);
        }
        EXPECT_TRUE(LoadScene("Scenes/Start.scene"));
        std::vector<FrameState> frames;
        int frame = 0;
        while (Time::timeAsDouble() < seconds) {
            frameNo = ++frame;
            App::Step(dt);
            if (frame == 1) {
                // The start-up made the modules in its first frame; watch the stage start.
                UIModuleMgr::Instance()->Register("StageNodeModule",
                                                  std::make_unique<WatchedStageModule>(&calls, &frameNo));
            }
            LoadingPanel* p = Panel();
            EXPECT_NE(p, nullptr) << "the loading panel is open from the first frame";
            if (!p) break;
            FrameState s;
            s.time = p->time;
            s.bar = p->slider ? p->slider->value() : -1.0f;
            s.active = p->gameObject()->activeSelf();
            s.handedOver = p->m;
            s.ready = GameControl::IsDirectorReady();
            s.menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>() != nullptr;
            s.fillSprite = p->fill ? p->fill->sprite() : nullptr;
            frames.push_back(s);
        }
        return frames;
    }
    static LoadingPanel* Panel() {
        GameObject* ui = GameObject::Find("UILayer");
        Transform* t = ui ? ui->transform()->Find("LoadingPanel") : nullptr;
        return t ? t->gameObject()->GetComponent<LoadingPanel>() : nullptr;
    }
    // Index of the frame in which the hand-over ran.
    static std::optional<size_t> HandOverFrame(const std::vector<FrameState>& f) {
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].handedOver) return i;
        return std::nullopt;
    }
    std::vector<StartCall> calls;
    int frameNo = 0;
};

TEST_F(LoadingPanelTest, HandsOverAtOneSecondToTheMenuOrTheFirstBattle) {
    for (bool guideDone : {true, false}) {
        SCOPED_TRACE(guideDone ? "guide done: the main menu" : "guide not done: the first battle");
        Boot(11);
        calls.clear();
        const std::vector<FrameState> f = Run(guideDone, 1.0 / 60.0, 2.5);
        auto h = HandOverFrame(f);
        ASSERT_TRUE(h.has_value()) << "no hand-over";
        // The first frame whose panel time reached 1 s; the director listened well before.
        EXPECT_GE(f[*h].time, 1.0f);
        ASSERT_GT(*h, 0u);
        EXPECT_LT(f[*h - 1].time, 1.0f);
        EXPECT_TRUE(f[*h - 1].ready);
        if (guideDone) {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(f[*h].menu);
            EXPECT_FALSE(f[*h - 1].menu);
            ASSERT_EQ(UIMgr::Instance()->WindowStack().size(), 1u);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_TRUE(calls[0].isInitLevel);
            EXPECT_EQ(calls[0].frame, int(*h) + 1);
            for (const FrameState& s : f) EXPECT_FALSE(s.menu);
        }
        // The fill takes its finished look with the hand-over.
        const Sprite* done = Resources::Load<Sprite>("UISprite/Loading/fill_done");
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(f[*h - 1].fillSprite, nullptr);
        EXPECT_EQ(f[*h].fillSprite, done);
        // The bar: 0.02 a frame, full long before the hand-over.
        EXPECT_NEAR(f[9].bar, 0.2f, 1e-4f);
        EXPECT_EQ(f[*h].bar, 1.0f);
        // Shown until its time passes 1.5 s, then hidden for good.
        for (const FrameState& s : f) EXPECT_EQ(s.active, s.time <= LoadingPanel::LIFE_TIME) << s.time;
        EXPECT_FALSE(f.back().active);
        App::ResetWorld();
    }
}

TEST_F(LoadingPanelTest, LongFramesHoldTheHandOverUntilTheDirectorListens) {
    // 0.34 s frames: the start-up's steps run one a frame, and the director registers after
    // the panel's own second.
    const std::vector<FrameState> f = Run(false, 0.34, 3.5);
    auto h = HandOverFrame(f);
    ASSERT_TRUE(h.has_value());
    ASSERT_GT(*h, 0u);
    EXPECT_TRUE(f[*h].ready);
    EXPECT_GE(f[*h].time, 1.0f);
    EXPECT_FALSE(f[*h - 1].ready) << "the panel's own second had passed; only the director was missing";
    EXPECT_GE(f[*h - 1].time, 1.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, int(*h) + 1);
    // It stays until it has handed over, then goes.
    for (size_t i = 0; i <= *h; ++i) EXPECT_TRUE(f[i].active) << i;
    EXPECT_FALSE(f.back().active);
}

TEST_F(LoadingPanelTest, TemplateHoldsTheBarItsPanelDrives) {
    GameObject* proto = Resources::Load<GameObject>("UIPanel/LoadingPanel");
    ASSERT_NE(proto, nullptr);
    Transform* t = proto->transform();
    ASSERT_NE(t->Find("Slider"), nullptr);
    auto* slider = t->Find("Slider")->gameObject()->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    Transform* fill = t->Find("Slider/Fill Area/Fill");
    Transform* handle = t->Find("Slider/Handle Slide Area/Handle");
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(slider->fillRect(), fill);
    EXPECT_EQ(slider->handleRect(), handle);
    EXPECT_NE(fill->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_NE(handle->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_FALSE(slider->interactable()) << "the player does not drag the loading bar";
    auto* panel = proto->GetComponent<LoadingPanel>();
    ASSERT_NE(panel, nullptr) << "the template carries its panel with the finished fill";
    EXPECT_NE(panel->sprite, nullptr);
}

TEST_F(LoadingPanelTest, StartSceneHoldsTheToastAndTheCounter) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    Transform* ui = GameObject::Find("UILayer")->transform();
    Transform* toast = ui->Find("ToastMgr");
    Transform* counter = ui->Find("TextMgr");
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(toast->gameObject()->GetComponent<ToastMgr>(), nullptr);
    auto* mgr = counter->gameObject()->GetComponent<TextMgr>();
    ASSERT_NE(mgr, nullptr);
    App::Step(1.0 / 60.0);
    for (int i = 0; i < TextMgr::kSlots; ++i) EXPECT_NE(mgr->textArr[size_t(i)].get(), nullptr) << i;
    EXPECT_FALSE(toast->gameObject()->activeSelf()) << "hidden until a toast";
}

}  // namespace
