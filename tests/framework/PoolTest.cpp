/*
 * Runs the two object pools in a live engine world, then checks two Util helpers. Objects go
 * through push and pop (or return and get) cycles, and the tests read position, active state,
 * parent and scale to see what each step changed. SceneObjectPool makes new objects through a
 * factory passed to it, while ClonePool copies prefab templates that its fixture writes to disk.
 * Frames are stepped by hand, since destruction and coroutines need frames to pass before their
 * effect can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "framework/core/ClonePool.h"
#include "framework/core/SceneObjectPool.h"
#include "framework/core/Util.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Where both pools put an idle object when the caller names no other spot. The tests compare it
// exactly, so it has to equal the pools' own value.
const Vector3 PARK(10000.0f, 10000.0f, 10000.0f);

// Something that keeps running until the pool takes it back.
class Busy : public MonoBehaviour {
    VT_COMPONENT(Busy)
public:
    int ticks = 0;
    // Has no exit of its own, so ticks stops rising only when something outside ends or suspends
    // the routine.
    Coroutine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
VT_REGISTER_COMPONENT(Busy)

class PoolTest : public vt_test::FrameworkTest {
protected:
    void Step(int n = 1) { App::StepFrames(n, 1.0 / 60.0); }
};

TEST_F(PoolTest, SceneObjectPoolIsAStackThatParksObjects) {
    int made = 0;
    // The running number in the name tells which factory call made an object, so the checks below
    // can tell a new object from a reused one.
    SceneObjectPool pool([&made] {
        GameObject* o = GameObject::Create("made" + std::to_string(++made));
        o->SetActive(false);  // as the factory made it
        return o;
    });
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->set_position(Vector3(1, 2, 3));

    pool.Push(a);
    pool.Push(b);
    EXPECT_EQ(a->transform()->position(), PARK);
    EXPECT_TRUE(a->activeSelf()) << "parked objects stay active";
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.Peek(), b);
    EXPECT_EQ(pool.Count(), 2) << "Peek does not take";

    // A second return of the same object has no effect at all.
    b->transform()->set_position(Vector3(5, 5, 5));
    // b was moved off PARK first, so a push that parked it again would show, not only one that
    // stored it twice.
    pool.Push(b);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(b->transform()->position(), Vector3(5, 5, 5));

    EXPECT_EQ(pool.Pop(), b) << "last in, first out";
    EXPECT_EQ(pool.Pop(), a);
    EXPECT_EQ(a->transform()->position(), PARK) << "Pop leaves the position alone";
    // Both stored objects are out, so this is the factory's first call and made goes from 0 to 1.
    GameObject* fresh = pool.Pop();
    EXPECT_EQ(fresh->name(), "made1") << "empty: the factory's object";
    // Peek on an empty pool does not call the factory either: the next object made below is still
    // "made2".
    EXPECT_EQ(pool.Peek(), nullptr);

    // UI variant: hidden while idle, shown when taken; the factory's object comes as made.
    GameObject* c = GameObject::Create("c");
    pool.UIPush(c);
    EXPECT_FALSE(c->activeSelf());
    pool.UIPush(c);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.UIPop(), c);
    EXPECT_TRUE(c->activeSelf());
    GameObject* made2 = pool.UIPop();
    EXPECT_EQ(made2->name(), "made2");
    EXPECT_FALSE(made2->activeSelf()) << "not activated";

    // An idle object destroyed meanwhile drops out instead of coming back dead.
    GameObject* d = GameObject::Create("d");
    // d lies under c in the stack, so the dead entry is not the one the next Pop would reach
    // first.
    pool.Push(d);
    pool.Push(c);
    Destroy(d);
    Step();
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.Pop(), c);
    // The pool skips d and counts as empty after c, so the factory runs for the third time.
    EXPECT_EQ(pool.Pop()->name(), "made3");

    // Taking an object back ends its routines.
    auto* busy = GameObject::Create("busy")->AddComponent<Busy>();
    busy->StartCoroutine(busy->Loop());
    Step(2);
    int ticks = busy->ticks;
    pool.Push(busy->gameObject());
    // Push leaves objects active, so a count that stands still means the routine was ended, not
    // that a hidden object paused it.
    Step(3);
    EXPECT_EQ(busy->ticks, ticks);
}

class ClonePoolTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        assets = dataDir.parent_path() / "assets";
        fs::create_directories(assets / "Resources/Ball");
        // The scale of 2 makes the reset to 1 in Return visible. The temporary stream closes at
        // the end of the statement, so the file is complete before anything loads it.
        std::ofstream(assets / "Resources/Ball/TestBall.prefab")
            << R"({ "name": "TestBall", "scale": [2, 2, 2], "children": [ { "name": "skin" } ] })";
        std::ofstream(assets / "Resources/Ball/Other.prefab") << R"({ "name": "Other" })";
        Application::set_assetsPath(assets.string());
        // Cleared after the path changes, so no asset cached from another folder can answer;
        // TearDown does the same so these templates do not reach the next test.
        Resources::ClearCache();
    }
    void TearDown() override {
        Application::set_assetsPath("");
        Resources::ClearCache();
        PoolTest::TearDown();
    }
    fs::path assets;
};

TEST_F(ClonePoolTest, CopiesAreKeptByCopyNameAndParked) {
    ClonePool pool;
    GameObject* parent = GameObject::Create("GameMain");
    Transform* p = parent->transform();

    GameObject* a = pool.Get("Ball/", "TestBall", p);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "TestBall(Clone)");
    EXPECT_EQ(a->transform()->parent(), p);
    GameObject* b = pool.Get("Ball/", "TestBall", p);
    EXPECT_NE(a, b) << "nothing idle: a new copy";

    GameObject* elsewhere = GameObject::Create("elsewhere");
    // Parent and position are both changed so that Return has something to put back.
    a->transform()->SetParent(elsewhere->transform());
    a->transform()->set_position(Vector3(3, 4, 5));
    EXPECT_TRUE(pool.Return(a, p));
    EXPECT_EQ(a->transform()->parent(), p);
    EXPECT_EQ(a->transform()->position(), PARK);
    EXPECT_EQ(a->transform()->localScale(), Vector3(1.0f)) << "scale reset";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(pool.Return(a, p)) << "a second return has no effect";
    EXPECT_EQ(pool.IdleCount("TestBall(Clone)"), 1);
    EXPECT_TRUE(pool.Return(b, p));

    // The first idle copy comes back as it is, still parked.
    EXPECT_EQ(pool.Get("Ball/", "TestBall", p), a);
    EXPECT_EQ(a->transform()->position(), PARK);
    // ClonePool hands out the oldest idle copy first: a was returned before b, so Get gave a and b
    // is left. Unlike Get, Take makes no copy when none is idle, hence the null that follows. It
    // is given the bare template name, while IdleCount wants the name with "(Clone)".
    EXPECT_EQ(pool.Take("TestBall"), b);
    EXPECT_EQ(pool.Take("TestBall"), nullptr);
    EXPECT_EQ(pool.Take("Other"), nullptr) << "kinds do not mix";

    // Managers with their own parking (bullets) pass it in.
    EXPECT_TRUE(pool.Return(b, p, Vector3(20000.0f), Vector3(0.2f, 0.4f, 0.4f)));
    EXPECT_EQ(b->transform()->position(), Vector3(20000.0f));
    EXPECT_EQ(b->transform()->localScale(), Vector3(0.2f, 0.4f, 0.4f));

    // Idle copies destroyed meanwhile drop out; a missing template gives null and a log line.
    Destroy(b);
    Step();
    EXPECT_EQ(pool.IdleCount("TestBall(Clone)"), 0);
    vt_test::LogCapture log;
    EXPECT_EQ(pool.Get("Ball/", "NoSuchBall", p), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(PoolTest, UtilRandomAndPointerTest) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int v = Util::Random(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    // The upper bound is exclusive. With three possible values, 300 even draws practically cannot
    // miss one.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(Util::Random(5, 5), 5);
    // An empty or reversed range returns the first argument instead of failing.
    EXPECT_EQ(Util::Random(6, 3), 6);

    // The same seed gives the same draws (--seed repeats a run).
    auto draws = [](uint64_t seed) {
        // Reseeding inside the lambda makes each call start from the same state, whatever was
        // drawn before.
        Random::InitState(seed);
        std::vector<int> v;
        for (int i = 0; i < 16; ++i) v.push_back(Util::Random(0, 1000000));
        return v;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));

    // The widget module answers for the mouse pointer.
    int asked = 0;
    Input::SetPointerOverHook([&asked](int id) {
        asked = id;
        return true;
    });
    EXPECT_TRUE(Util::IsPointerOverUI());
    EXPECT_EQ(asked, -1);
    // The hook captures the local variable asked by reference, so it has to be removed before the
    // test returns. Without a hook the answer is false.
    Input::SetPointerOverHook(nullptr);
    EXPECT_FALSE(Util::IsPointerOverUI());
}

}  // namespace
