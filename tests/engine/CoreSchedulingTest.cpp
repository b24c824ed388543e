/*
 * Drives a world in frames of 1/60 s and checks when delayed calls, coroutines and predicates run,
 * then checks random draws and asset loading. Components write what happened to them into a log, a
 * counter or a flag; a test starts the work, steps the world and compares that record, so the
 * number of steps is part of each expectation. The resource tests write small files to a temporary
 * folder, point the process-wide assets path at it and load by relative name, which is why they
 * clear the cache on both sides of a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Timed : public MonoBehaviour {
    VT_COMPONENT(Timed)
public:
    std::vector<std::string> log;
    int ticks = 0;
    void Ping() { log.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Tick() { ++ticks; }
    // Invoke finds its target by name in this table, so a method left out of it cannot be called
    // that way. The array is static because the returned span only points at it and must outlive
    // the call.
    std::span<const MethodEntry> Methods() const override {
        static const MethodEntry t[] = {VT_METHOD(Timed, Ping), VT_METHOD(Timed, Tick)};
        return t;
    }
    Coroutine Waits(double s) {
        // Logged before the first co_await, so the entry shows that the body starts inside
        // StartCoroutine and not on the next frame.
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Coroutine Frames() {
        for (int i = 0; i < 3; ++i) {
            log.push_back("frame" + std::to_string(i));
            co_await NextFrame();
        }
    }
    Coroutine Inner() {
        log.push_back("inner");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Coroutine Outer() {
        log.push_back("outer");
        co_await Inner();
        log.push_back("outer-end");
    }
    Coroutine Realtime(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }

protected:
    // Turns the name given to StartCoroutine into a routine. A name other than Frames yields an
    // empty Coroutine.
    Coroutine CreateRoutine(std::string_view name) override {
        if (name == "Frames") return Frames();
        return {};
    }
};
// Registration lets template JSON name this class as a component type, which the prefab test below
// relies on.
VT_REGISTER_COMPONENT(Timed)

class SchedulingTest : public vt_test::WorldTest {
protected:
    Timed* t = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        t = GameObject::Create("timed")->AddComponent<Timed>();
    }
};

TEST_F(SchedulingTest, InvokeFiresOnScaledTime) {
    t->Invoke("Ping", 0.1f);
    Step(5);  // 0.083 s
    EXPECT_TRUE(t->log.empty());
    Step(1);  // 0.1 s
    ASSERT_EQ(t->log.size(), 1u);
    EXPECT_EQ(t->log[0], "Ping@6");
    // With the scale at 0 the 0.02 s delay makes no progress over 100 frames. Back at 1, one frame
    // gives 0.017 s and the second 0.033 s, so the call falls due on the second.
    Time::set_timeScale(0.0f);
    t->Invoke("Ping", 0.02f);
    Step(100);
    EXPECT_EQ(t->log.size(), 1u) << "time scale 0 freezes delayed calls";
    Time::set_timeScale(1.0f);
    Step(2);
    EXPECT_EQ(t->log.size(), 2u);
}

TEST_F(SchedulingTest, InvokeRepeatingAndCancel) {
    t->InvokeRepeating("Tick", 0.0f, 0.1f);
    Step(60);  // one second
    EXPECT_EQ(t->ticks, 11) << "at 0.0, 0.1, ... 1.0";
    t->CancelInvoke("Tick");
    Step(60);
    EXPECT_EQ(t->ticks, 11);
    EXPECT_FALSE(t->IsInvoking("Tick"));
}

TEST_F(SchedulingTest, UnknownMethodLogsAndGoesOn) {
    vt_test::LogCapture logs;
    t->Invoke("Missing", 0.0f);
    Step(2);
    EXPECT_TRUE(logs.Contains("Missing"));
}

TEST_F(SchedulingTest, RoutineRunsToFirstSuspensionAtOnce) {
    t->StartCoroutine(t->Waits(0.5));
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin"}));
    Step(29);
    EXPECT_EQ(t->log.size(), 1u);
    Step(1);  // 0.5 s after the start
    ASSERT_EQ(t->log.size(), 2u);
    EXPECT_EQ(t->log[1], "after@30");
}

TEST_F(SchedulingTest, RoutineFrozenByTimeScaleButNotRealtime) {
    // Both waits last 0.1 s and ten frames cover about 0.167 s of unscaled time, so only the
    // realtime wait can finish.
    Time::set_timeScale(0.0f);
    t->StartCoroutine(t->Waits(0.1));
    t->StartCoroutine(t->Realtime(0.1));
    Step(10);
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "real"}));
}

TEST_F(SchedulingTest, NestedRoutineResumesTheOuterOne) {
    t->StartCoroutine(t->Outer());
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer", "inner"}));
    // One step is enough for both endings: when Inner finishes, Outer continues in the same frame
    // without waiting for another.
    Step();
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer", "inner", "inner-end", "outer-end"}));
}

TEST_F(SchedulingTest, DeactivationAndStopEndRoutines) {
    t->StartCoroutine("Frames");
    EXPECT_EQ(t->log.size(), 1u);
    t->gameObject()->SetActive(false);
    t->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(t->log.size(), 1u) << "deactivation stops the routine for good";

    t->log.clear();
    t->StartCoroutine("Frames");
    t->StopCoroutine("Frames");
    Step(3);
    EXPECT_EQ(t->log.size(), 1u);

    t->log.clear();
    auto h = t->StartCoroutine(t->Frames());
    // Starting logs frame0 and this step logs frame1. Stopping by handle then prevents frame2,
    // leaving two entries.
    Step(1);
    t->StopCoroutine(h);
    Step(3);
    EXPECT_EQ(t->log.size(), 2u);
}

TEST_F(SchedulingTest, DestroyedOwnerDropsItsRoutines) {
    t->StartCoroutine(t->Frames());
    Destroy(t->gameObject());
    Step(3);
    // The owner is gone by now, so the check asks the world for its count and does not touch t.
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST(RandomTest, RangesAndDeterminism) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer ranges exclude the maximum";
        sawMin |= v == 0;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f) << "float ranges include the maximum";
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    std::vector<int> a;
    // Adding both sources into one value means the sequences match only if InitState restarts
    // Range and FreshSeed together.
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000) + Random::FreshSeed());
    Random::InitState(42);
    std::vector<int> b;
    for (int i = 0; i < 10; ++i) b.push_back(Random::Range(0, 1000) + Random::FreshSeed());
    EXPECT_EQ(a, b) << "one seed, one sequence for every source";
}

class ResourcesTest : public vt_test::WorldTest {
protected:
    std::string dir;
    void SetUp() override {
        WorldTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = ::testing::TempDir() + "vt-res-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/Resources/T");
        Application::set_assetsPath(dir);
        // A cached asset would be returned without looking at the new folder, so the cache must be
        // emptied after the path changes.
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        Application::set_assetsPath(std::string(VT_SOURCE_DIR) + "/assets");
        std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the test loads it. It does not create folders, so the parent must already exist.
        std::ofstream(dir + "/Resources/" + rel) << text;
    }
};

TEST_F(ResourcesTest, TemplateLoadsWithFieldsAndChildReferences) {
    Write("T/Thing.prefab", R"({"name":"Thing","tag":"ball","children":[{"name":"num","position":[0,1,0]}],
        "components":[{"type":"Timed"}]})");
    auto* proto = Resources::Load<GameObject>("T/Thing");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->isPrototype());
    GameObject* a = Instantiate(proto);
    EXPECT_EQ(a->name(), "Thing(Clone)");
    EXPECT_EQ(a->tag(), "ball");
    ASSERT_NE(a->GetComponent<Timed>(), nullptr);
    EXPECT_NE(a->transform()->Find("num"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("T/Thing"), proto) << "loaded once, then cached";
}

TEST_F(ResourcesTest, MalformedAndMissingAssetsGiveNullAndALogLine) {
    vt_test::LogCapture logs;
    Write("T/Broken.prefab", "{ \"name\": ");
    EXPECT_EQ(Resources::Load<GameObject>("T/Broken"), nullptr);
    EXPECT_TRUE(logs.Contains("Broken.prefab")) << "the file is named";
    EXPECT_EQ(Resources::Load<GameObject>("T/Nothing"), nullptr);
    EXPECT_TRUE(logs.Contains("T/Nothing"));
    EXPECT_EQ(Resources::Load<TextAsset>("../outside"), nullptr) << "no climbing out of the folder";
    Write("T/Odd.prefab", R"({"name":"Odd","components":[{"type":"NoSuchClass"}]})");
    auto* odd = Resources::Load<GameObject>("T/Odd");
    ASSERT_NE(odd, nullptr) << "an unknown class is logged and skipped";
    EXPECT_TRUE(logs.Contains("NoSuchClass"));
}

TEST_F(ResourcesTest, LoadAllInNameOrder) {
    // Written out of order on purpose, so that a result of a, b, c cannot come from creation
    // order. Text and JSON files both load as TextAsset, and the name drops the extension.
    Write("T/b.txt", "B");
    Write("T/a.txt", "A");
    Write("T/c.json", "{}");
    auto all = Resources::LoadAll<TextAsset>("T");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->text, "A");
    EXPECT_EQ(all[1]->text, "B");
    EXPECT_EQ(all[2]->name, "c");
}

}  // namespace

namespace {
class Waiter : public MonoBehaviour {
    VT_COMPONENT(Waiter)
public:
    bool resumed = false;
    // The pointer is taken by value so that the suspended routine holds its own share; a reference
    // could dangle once the caller returns.
    Coroutine WaitOn(std::shared_ptr<bool> flag) {
        auto ready = [flag] { return *flag; };
        co_await WaitUntil(ready);
        resumed = true;
    }
};

TEST_F(SchedulingTest, WaitUntilKeepsItsCapturedStateAlive) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    auto flag = std::make_shared<bool>(false);
    w->StartCoroutine(w->WaitOn(flag));
    Step(3);
    EXPECT_FALSE(w->resumed);
    *flag = true;
    Step();
    EXPECT_TRUE(w->resumed);
    Step();
    // The routine's parameter and the predicate's capture each held a share while it waited. A
    // count of 1 leaves just the test's own pointer.
    EXPECT_EQ(flag.use_count(), 1) << "the finished routine let go of its predicate and frame";
}
}  // namespace
