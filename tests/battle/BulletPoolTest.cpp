/*
 * Runs the bullet manager with a probe bullet that counts its calls, and follows bullets from
 * creation through removal, reuse and clearing. The fixture writes a small template to a temporary
 * assets folder, and CreateBullet builds its bullets from that. Live bullets stand in the
 * manager's list, removed ones lie idle in the static pool, and the tests compare both sides after
 * each step. Because the pool, the assets path and the resource cache outlast a test, they are
 * reset around each one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

// A bullet kind that records what the manager does to it.
class PoolProbeBullet : public BulletBase {
    VT_COMPONENT(PoolProbeBullet)
public:
    // The counters are not reset by OnInit, so they add up over reuses and show whether a bullet
    // was started or ended twice.
    int inits = 0, dies = 0;
    float multiple = 0.0f;
    void OnInit(float m, float angle) override {
        ++inits;
        multiple = m;
        Angle = angle;
        // A reused bullet arrives with dead still set by OnDie, so starting it has to clear the
        // flag.
        dead = false;
    }
    // Left empty so that a probe changes place only through the manager or the test itself.
    void OnMove() override {}
    void OnDie() override {
        ++dies;
        dead = true;
    }
};
// The template names its component as text, so this registered name must match the type string
// written in SetUp.
VT_REGISTER_COMPONENT(PoolProbeBullet)

namespace {

class BulletPoolTest : public vt_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id in the path keeps test processes that run at the same time from sharing a
        // folder.
        assets = fs::path(::testing::TempDir()) / ("vt-bulletpool-" + std::to_string(::getpid())) / "assets";
        fs::create_directories(assets / "Resources/Bullet");
        // The stream is a temporary and closes at the end of the statement, so the template is
        // complete on disk before it is loaded.
        std::ofstream(assets / "Resources/Bullet/Probe.prefab")
            << R"({ "name": "Probe", "tag": "bullet", "components": [ { "type": "PoolProbeBullet" } ] })";
        Application::set_assetsPath(assets.string());
        Resources::ClearCache();
        BulletMgr::pool.Clear();
        // New bullets are parented to this object, so it is created before the first of them.
        gameMain = GameObject::Create("GameMain");
        mgr = GameObject::Create("BulletMgr")->AddComponent<BulletMgr>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The pool is emptied after the world is gone; otherwise the next test could be handed a
        // bullet from this one.
        BulletMgr::pool.Clear();
        Application::set_assetsPath("");
        Resources::ClearCache();
    }
    // The cast holds because the Probe template carries a PoolProbeBullet; a null result stays
    // null.
    PoolProbeBullet* Create(float multiple = 1.0f, float angle = 0.0f) {
        return static_cast<PoolProbeBullet*>(BulletMgr::CreateBullet("Probe", multiple, angle));
    }
    fs::path assets;
    GameObject* gameMain = nullptr;
    BulletMgr* mgr = nullptr;
};

TEST_F(BulletPoolTest, CreateTakesFromThePoolSizesInitialisesAndLists) {
    PoolProbeBullet* a = Create(3.0f, 10.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Probe(Clone)");
    EXPECT_EQ(a->transform()->parent(), gameMain->transform());
    EXPECT_EQ(a->transform()->localScale(), Vector3(0.2f, 0.4f, 0.4f));
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(a->multiple, 3.0f);
    EXPECT_EQ(a->Angle, 10.0f);
    PoolProbeBullet* b = Create();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    ASSERT_EQ(mgr->bullets.size(), 2u);
    // The list keeps creation order, so once the first bullet is removed the second moves up to
    // index 0.
    EXPECT_EQ(mgr->bullets[0].get(), a->gameObject());
    EXPECT_EQ(mgr->bullets[1].get(), b->gameObject());

    // A removed bullet is parked, cleared and reused by the next creation.
    a->transform()->set_position(Vector3(1, 2, 0));
    // Rotation and scale are spoiled on purpose, so the checks after the removal show that both
    // are put back and not merely untouched.
    a->transform()->set_eulerAngles(Vector3(0, 0, 20));
    a->transform()->set_localScale(Vector3(5.0f));
    BulletMgr::RemoveBullet(a->gameObject());
    EXPECT_EQ(a->dies, 1);
    EXPECT_TRUE(a->dead);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "pooled bullets stay active";
    EXPECT_EQ(a->transform()->position(), Vector3(20000.0f));
    EXPECT_EQ(a->transform()->localRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(a->transform()->localScale(), Vector3(0.2f, 0.4f, 0.4f));
    ASSERT_EQ(mgr->bullets.size(), 1u);
    EXPECT_EQ(mgr->bullets[0].get(), b->gameObject());
    // The pool files bullets under the object's name with "(Clone)", not under the template name
    // passed to CreateBullet.
    EXPECT_EQ(BulletMgr::pool.IdleCount("Probe(Clone)"), 1);

    PoolProbeBullet* c = Create(2.0f);
    EXPECT_EQ(c, a) << "the idle bullet is reused";
    EXPECT_EQ(c->inits, 2);
    EXPECT_FALSE(c->dead);
    EXPECT_EQ(BulletMgr::pool.IdleCount("Probe(Clone)"), 0);
}

// Two receivers hitting one bullet in the same step both hand it back.
TEST_F(BulletPoolTest, SecondRemovalOfTheSameBulletDoesNothing) {
    PoolProbeBullet* a = Create();
    PoolProbeBullet* keep = Create();
    BulletMgr::RemoveBullet(a->gameObject());
    BulletMgr::RemoveBullet(a->gameObject());
    EXPECT_EQ(a->dies, 1);
    EXPECT_EQ(BulletMgr::pool.IdleCount("Probe(Clone)"), 1);
    EXPECT_EQ(mgr->bullets.size(), 1u);

    // Were it filed twice, the next two bullets would be one object flying as two.
    PoolProbeBullet* x = Create();
    PoolProbeBullet* y = Create();
    EXPECT_EQ(x, a);
    EXPECT_NE(y, a);
    EXPECT_NE(y, keep);
    // The three are keep, the reused bullet and a new one, since the single idle entry served only
    // one of the two requests.
    EXPECT_EQ(mgr->bullets.size(), 3u);
}

// Removal goes by the live list: an object that is not in it is neither moved nor pooled, and null
// is accepted in the same way.
TEST_F(BulletPoolTest, RemovingWhatIsNotLiveChangesNothing) {
    PoolProbeBullet* a = Create();
    GameObject* stranger = GameObject::Create("stranger");
    stranger->transform()->set_position(Vector3(1, 1, 1));
    BulletMgr::RemoveBullet(stranger);
    BulletMgr::RemoveBullet(nullptr);
    EXPECT_EQ(stranger->transform()->position(), Vector3(1, 1, 1));
    EXPECT_EQ(BulletMgr::pool.IdleCount("stranger"), 0);
    EXPECT_EQ(mgr->bullets.size(), 1u);
    EXPECT_EQ(a->dies, 0);
}

TEST_F(BulletPoolTest, ClearReturnsEveryLiveBullet) {
    std::vector<PoolProbeBullet*> live;
    for (int i = 0; i < 5; ++i) live.push_back(Create());
    // One bullet is already idle before the clear, so its count of one death shows that
    // ClearBullet ends live bullets only.
    BulletMgr::RemoveBullet(live[1]->gameObject());
    BulletMgr::ClearBullet();
    EXPECT_TRUE(mgr->bullets.empty());
    for (PoolProbeBullet* b : live) {
        EXPECT_EQ(b->dies, 1);
        EXPECT_EQ(b->transform()->position(), Vector3(20000.0f));
    }
    EXPECT_EQ(BulletMgr::pool.IdleCount("Probe(Clone)"), 5);
    // Clearing an empty list must not file the five idle bullets again.
    BulletMgr::ClearBullet();
    EXPECT_EQ(BulletMgr::pool.IdleCount("Probe(Clone)"), 5);
}

TEST_F(BulletPoolTest, MissingTemplateGivesNoBullet) {
    vt_test::LogCapture log;
    EXPECT_EQ(BulletMgr::CreateBullet("NoSuchBullet", 1.0f, 0.0f), nullptr);
    // A failed creation must not leave an empty entry in the list.
    EXPECT_TRUE(mgr->bullets.empty());
    EXPECT_GE(log.Count(LogType::Error), 1);
}

// Zero, a negative number and a number too large each give an empty pattern instead of a read
// outside the table.
TEST_F(BulletPoolTest, AVolleyNumberOutsideTheTableHasNoPattern) {
    EXPECT_TRUE(BulletMgr::Pattern(0).empty());
    EXPECT_TRUE(BulletMgr::Pattern(19).empty());
    EXPECT_TRUE(BulletMgr::Pattern(-1).empty());
}

}  // namespace
