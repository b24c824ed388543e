/*
 * Runs the start scene frame by frame and checks when GameControl's start-up steps happen, which
 * components they add on each platform code, and that the readiness signal never precedes the
 * director's event handlers. Run does the driving: a log listener stamps the steps, a sample after
 * every frame stamps the components, and both land in one Timeline that the tests compare with
 * expected offsets. The platform tests boot with a code first and then call Run. The last test
 * adds a coroutine that waits on the same signal, and repeats the start with short and very long
 * frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "battle/flow/BattleControl.h"
#include "debug/DebugPanel.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/core/EventName.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/LogHook.h"
#include "framework/core/SaveGame.h"
#include "framework/host/AndroidCallGame.h"

using namespace engine;

namespace {

// When each start-up step ran, from the steps' own log lines, and when each component
// appeared on the GameControl object, sampled after every frame.
struct Timeline {
    // Keyed by the log text after the "GameControl: " prefix; holds the time of the first such
    // line only.
    std::map<std::string, double> step;
    std::map<std::string, double> added;
    // Time of the first sampled frame on which the readiness flag was up; empty if it never was.
    std::optional<double> ready;
    // Sticky: one sampled frame with the flag up and a handler missing is enough to set it for the
    // whole run.
    bool readyWithoutListeners = false;
};

class StartupTest : public vt_test::FrameworkTest {
protected:
    // Loads the start scene and steps frames of dt until the engine clock reaches `seconds`. The
    // limit is a clock reading, not a length counted from the call.
    Timeline Run(double dt, double seconds) {
        Timeline t;
        // Registered before the scene loads so that lines logged during loading are caught too. It
        // holds a reference to the local t, so it has to be removed before Run returns.
        int id = Application::AddLogListener([&t](const std::string& text, const std::string&, LogType) {
            const std::string prefix = "GameControl: ";
            // rfind with position 0 matches only at the start of the text. emplace keeps an
            // existing entry, so a repeated line cannot move a step's time.
            if (text.rfind(prefix, 0) == 0) t.step.emplace(text.substr(prefix.size()), Time::timeAsDouble());
        });
        EXPECT_TRUE(LoadScene("Scenes/Start.scene"));
        GameObject* host = GameObject::Find("GameControl");
        EXPECT_NE(host, nullptr);
        // EXPECT_NE does not stop the test, so a missing host is checked again here; the result is
        // then an empty timeline, not a null dereference.
        while (host && Time::timeAsDouble() < seconds) {
            App::Step(dt);
            double now = Time::timeAsDouble();
            auto seen = [&](const char* name, bool present) {
                if (present) t.added.emplace(name, now);
            };
            seen("SaveGame", host->GetComponent<SaveGame>());
            seen("BattleControl", host->GetComponent<BattleControl>());
            seen("DebugPanel", host->GetComponent<DebugPanel>());
            seen("AndroidCallGame", host->GetComponent<AndroidCallGame>());
            if (GameControl::IsDirectorReady()) {
                if (!t.ready) t.ready = now;
                auto* director = host->GetComponent<BattleControl>();
                // Handlers are counted for this director alone, so another listener on the same
                // events cannot hide that its own are missing.
                if (!director || EventMgr::HandlerCount(EventName::START_CHAPTER, director) < 1 ||
                    EventMgr::HandlerCount(EventName::UPDATE_CAR, director) < 1)
                    t.readyWithoutListeners = true;
            }
        }
        Application::RemoveLogListener(id);
        return t;
    }
};

struct PlatformRow {
    int platform;
    const char* lastStep;   // the branch InitSaveGame takes, or null
    const char* component;  // what that branch adds, or null
};
// GoogleTest finds this by argument type and prints it in failure messages, so it has to stay in
// the same namespace as PlatformRow.
void PrintTo(const PlatformRow& r, std::ostream* os) {
    *os << "platform " << r.platform;
}

class StartupPlatformTest : public StartupTest, public ::testing::WithParamInterface<PlatformRow> {
protected:
    // Replaces the inherited SetUp, so the platform code is in place before Run loads the scene.
    void SetUp() override { Boot(GetParam().platform); }
};

TEST_P(StartupPlatformTest, StepsComponentsAndTimes) {
    const PlatformRow& row = GetParam();
    const double dt = 1.0 / 60.0;
    Timeline t = Run(dt, 1.0);

    ASSERT_TRUE(t.step.count("start-up"));
    const double t0 = t.step["start-up"];
    // Each step within one frame after its time from the first frame.
    auto within = [&](const std::string& what, std::optional<double> at, double offset) {
        // Inside a lambda a failed ASSERT leaves only the lambda; the later steps of the test are
        // still checked.
        ASSERT_TRUE(at.has_value()) << what << " never happened";
        // The window is one frame wide, shifted down by a microsecond for rounding. For an offset
        // of 0.12 at 60 frames a second, the 8th frame after the start (0.1333) fits, since it
        // lies below 0.1367, and the 9th (0.15) is too late.
        EXPECT_GE(*at, t0 + offset - 1e-6) << what;
        EXPECT_LT(*at, t0 + offset + dt - 1e-6) << what;
    };
    auto step = [&](const char* s) {
        // count is asked first because operator[] would insert a missing step with time 0 and make
        // it look as if it had run.
        return t.step.count(s) ? std::optional<double>(t.step[s]) : std::nullopt;
    };
    auto added = [&](const char* c) {
        return t.added.count(c) ? std::optional<double>(t.added[c]) : std::nullopt;
    };
    within("InitConfig", step("InitConfig"), 0.10);
    within("InitModel", step("InitModel"), 0.12);
    within("InitControl", step("InitControl"), 0.14);
    within("SaveGame added", added("SaveGame"), 0.14);
    within("BattleControl added", added("BattleControl"), 0.14);
    within("InitSaveGame", step("InitSaveGame"), 0.16);
    // Both branches are checked on every platform: the expected one for its time, the other for
    // its absence. A null lastStep means neither may run.
    for (const char* branch : {"InitDebug", "InitPlatformCall"}) {
        if (row.lastStep && std::string(branch) == row.lastStep)
            within(branch, step(branch), 0.18);
        else
            EXPECT_FALSE(step(branch)) << branch << " must not run on platform " << row.platform;
    }
    for (const char* c : {"DebugPanel", "AndroidCallGame"}) {
        if (row.component && std::string(c) == row.component)
            within(c, added(c), 0.18);
        else
            EXPECT_FALSE(added(c)) << c << " must not be added on platform " << row.platform;
    }

    // SaveGame goes on before the director.
    GameObject* host = GameObject::Find("GameControl");
    const auto& comps = host->components();
    // With both starting at 0, a director that is not found fails the comparison below, as no
    // index is less than 0.
    size_t save = 0, director = 0;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (dynamic_cast<SaveGame*>(comps[i].get())) save = i;
        if (dynamic_cast<BattleControl*>(comps[i].get())) director = i;
    }
    EXPECT_LT(save, director);

    // What the first frame sets.
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(GlobalConfig::FilePath, dataDir.string());
    ASSERT_TRUE(GlobalConfig::DateTimeStr.has_value());
    EXPECT_EQ(*GlobalConfig::DateTimeStr, "") << "no network: the failed request gives \"\"";

    EXPECT_TRUE(t.ready.has_value());
    EXPECT_FALSE(t.readyWithoutListeners);
}

// Codes 0 and 7 share the debug branch, 11 takes the platform call, and 2 and 13 take neither. The
// lambda's result becomes part of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Platforms, StartupPlatformTest,
    ::testing::Values(PlatformRow{0, "InitDebug", "DebugPanel"}, PlatformRow{7, "InitDebug", "DebugPanel"},
                      PlatformRow{11, "InitPlatformCall", "AndroidCallGame"},
                      PlatformRow{2, nullptr, nullptr}, PlatformRow{13, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<PlatformRow>& i) { return "code" + std::to_string(i.param.platform); });

TEST_F(StartupTest, SceneHoldsWhatTheStartUpNeeds) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    GameObject* host = GameObject::Find("GameControl");
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<GameControl>(), nullptr);
    GameObject* hook = GameObject::Find("LogHook");
    ASSERT_NE(hook, nullptr);
    EXPECT_NE(hook->GetComponent<LogHook>(), nullptr);
    EXPECT_NE(GameObject::Find("GameMain"), nullptr);
    GameObject* ui = GameObject::Find("UILayer");
    ASSERT_NE(ui, nullptr);
    Transform* uiCam = ui->transform()->Find("Camera");
    ASSERT_NE(uiCam, nullptr);
    EXPECT_NE(uiCam->GetComponent<Camera>(), nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    // The main camera has to be a different object from the UI layer's own camera.
    EXPECT_NE(Camera::main()->gameObject(), uiCam->gameObject());
}

// Stands in for the loading panel: its own 1 s, then the readiness signal, then the
// hand-over (the first battle or the menu), which needs the director listening.
class LoadingGate : public MonoBehaviour {
    VT_COMPONENT(LoadingGate)
public:
    // -1 means the coroutine has not got that far; the test relies on this to detect a hand-over
    // that never happened.
    double timerDone = -1, handOver = -1;
    int listenersAtTimer = -1, startListeners = -1, carListeners = -1;
    void Start() override { StartCoroutine(Run()); }
    Coroutine Run() {
        co_await WaitForSeconds(1.0f);
        timerDone = Time::timeAsDouble();
        // Counted without an owner, so any listener counts here, unlike the two director counts
        // below.
        listenersAtTimer = EventMgr::HandlerCount(EventName::START_CHAPTER);
        co_await WaitUntil(&GameControl::IsDirectorReady);
        handOver = Time::timeAsDouble();
        // The director's own handlers: the HUD, once open, listens to the stage start too.
        GameObject* host = GameObject::Find("GameControl");
        const BattleControl* director = host ? host->GetComponent<BattleControl>() : nullptr;
        startListeners = EventMgr::HandlerCount(EventName::START_CHAPTER, director);
        carListeners = EventMgr::HandlerCount(EventName::UPDATE_CAR, director);
    }
};
VT_REGISTER_COMPONENT(LoadingGate)

TEST_F(StartupTest, HandOverWaitsForTheDirectorWhateverTheFrameTimes) {
    struct Row {
        double dt;
        bool timerAlone;  // whether the 1 s timer alone would already have been safe
    };
    // 0.34 s frames: the runner caps a frame at 1/3 s, and the chain's steps then run one per
    // frame, so the director registers after the loading panel's 1 s has passed.
    for (Row row : {Row{1.0 / 60.0, true}, Row{0.34, false}}) {
        SCOPED_TRACE(row.dt);
        Boot(11);
        GameControl::SetDirectorReady();  // a stale flag from an earlier start must not count
        // Created before Run loads the scene, so its 1 s timer runs alongside the start-up chain.
        auto* gate = GameObject::Create("Loading")->AddComponent<LoadingGate>();
        Timeline t = Run(row.dt, 3.0);
        ASSERT_GE(gate->handOver, 0.0) << "the hand-over never happened";
        EXPECT_GE(gate->handOver, gate->timerDone);
        // At 1/60 s the director is there after about 0.14 s, long before the timer ends; at 1/3 s
        // a frame, no listener may exist yet when it does.
        EXPECT_EQ(gate->listenersAtTimer >= 1, row.timerAlone);
        if (!row.timerAlone) {
            EXPECT_GT(gate->handOver, gate->timerDone) << "held back by the signal";
        }
        // Exactly one, so a director that registered twice fails as well.
        EXPECT_EQ(gate->startListeners, 1);
        EXPECT_EQ(gate->carListeners, 1);
        ASSERT_TRUE(t.ready.has_value());
        // Both times are sampled with the same clock reading, so readiness in the very frame that
        // adds the director passes.
        EXPECT_GT(*t.ready, t.added["BattleControl"] - 1e-9) << "not ready before the director exists";
        EXPECT_FALSE(t.readyWithoutListeners);
        App::ResetWorld();
    }
}

}  // namespace
