/*
 * Drives the effect manager through simulated frames and checks how effects are taken from a
 * static pool, played, and returned by hand or by timer. The main fixture builds the scene objects
 * the manager looks up before it adds the manager, then steps time by quarter seconds so that
 * returns can be checked on exact frames. Explosions add a cap, colours and sound; jets are canvas
 * pictures with their own timeline; the auto-destruction component watches particle systems by
 * itself. A second fixture feeds faulty effect tables from a temporary asset folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "FrameworkFixture.h"
#include "battle/flow/BattleModel.h"
#include "framework/core/SaveGame.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"
#include "framework/resources/EffectType.h"
#include "framework/resources/ParticleAutoDestruction.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Where returned effects are put. They stay active while idle, so distance is what keeps them out
// of view.
const Vector3 PARK(10000.0f, 10000.0f, 10000.0f);

// The scene objects EffectMgr looks for, a main camera, and the manager itself. Frames are a
// quarter second so that times add up exactly.
class EffectMgrTest : public vt_test::FrameworkTest {
protected:
    // A quarter is a power of two and therefore exact in binary: eight frames make precisely 2.0.
    // A step such as 0.1 would drift and could move a timer's end by a frame.
    static constexpr double kDt = 0.25;
    // The order matters: the manager finds GameMain and UILayer and loads its templates as it is
    // added, so those objects must exist first. The pool is static and is emptied so that objects
    // of an earlier test cannot be handed out.
    void SetUp() override {
        FrameworkTest::SetUp();
        EffectMgr::pool.Clear();
        // The jet test's pixel positions are worked out from this size, whose centre is (270,
        // 480).
        Screen::SetResolution(540, 960);
        gameMain = GameObject::Create("GameMain");
        ui = RectTransform::CreateUIObject("UILayer");
        ui->AddComponent<Canvas>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        // Fifteen units in front of the plane z = 0, so a screen point given depth 15 falls on
        // that plane.
        cam->transform()->set_position(Vector3(0, 5, -15));
        cam->AddComponent<Camera>();
        mgr = GameObject::Create("EffectMgr")->AddComponent<EffectMgr>();
        // Lays the canvas out now, so that positions on it can be measured before a frame has run.
        Canvas::ForceUpdateCanvases();
    }
    // The pool outlives the scene, so it is emptied before the base class takes the test world
    // down.
    void TearDown() override {
        EffectMgr::pool.Clear();
        FrameworkTest::TearDown();
    }
    void Step(int n = 1) { App::StepFrames(n, kDt); }
    bool Idle(GameObject* o) const { return EffectMgr::pool.IsIdle(o); }

    GameObject* gameMain = nullptr;
    GameObject* ui = nullptr;
    EffectMgr* mgr = nullptr;
};

TEST_F(EffectMgrTest, SetUpReadsTheTableAndTheExplosion) {
    EXPECT_EQ(EffectMgr::Instance(), mgr);
    EXPECT_EQ(mgr->parent.get(), gameMain);
    EXPECT_EQ(mgr->UILayer.get(), ui);
    EXPECT_TRUE(mgr->m_canvas);
    // Every effect name has its template, and a template bears its effect's name (returned
    // effects are filed under the copy's name and taken again under the effect's).
    ASSERT_EQ(mgr->effectPathDict.size(), size_t(EffectType::COUNT));
    // The size check above comes first because the lookup with [] below would add a null entry for
    // a missing name and alter the count.
    for (const char* name : EffectType::ALL) {
        GameObject* t = mgr->effectPathDict[name];
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->name(), name);
    }
    ASSERT_NE(mgr->explosionTemplate, nullptr);
    EXPECT_EQ(mgr->explosionTemplate->name(), "a_shouji01_01");
    // The two children are looked up by exact name when an explosion is coloured, so renaming
    // either in the prefab breaks that.
    EXPECT_NE(mgr->explosionTemplate->transform()->Find("eff_shiqu05 (2)"), nullptr);
    EXPECT_NE(mgr->explosionTemplate->transform()->Find("portal_glow"), nullptr);
    // The colours are bytes divided by 255; 200, for instance, becomes about 0.784.
    const Color want[4] = {{200 / 255.0f, 0, 1, 1}, {20 / 255.0f, 100 / 255.0f, 1, 1}, {150 / 255.0f, 1, 0, 1},
                           {1, 125 / 255.0f, 0, 1}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mgr->explosionColors[size_t(i)], want[i]) << i;
    EXPECT_EQ(mgr->explosionCount, 0);
    EXPECT_EQ(mgr->maxExplosion, 10);
}

TEST_F(EffectMgrTest, EveryEffectIsDrawnWithAPictureAndAKnownShader) {
    // The explosion template is not part of the effect table and has to be added by hand.
    std::vector<GameObject*> templates{mgr->explosionTemplate};
    for (const char* name : EffectType::ALL) templates.push_back(mgr->effectPathDict[name]);
    for (GameObject* t : templates) {
        ASSERT_NE(t, nullptr);
        // The argument true includes inactive children, so a switched-off part with a broken
        // material is found as well.
        auto systems = t->GetComponentsInChildren<ParticleSystem>(true);
        EXPECT_FALSE(systems.empty()) << t->name();
        for (ParticleSystem* ps : systems) {
            const std::string where = t->name() + "/" + ps->gameObject()->name();
            EXPECT_FALSE(ps->main.playOnAwake) << where << ": the manager plays it";
            auto* r = ps->GetComponent<ParticleSystemRenderer>();
            ASSERT_NE(r, nullptr) << where;
            Material* m = r->sharedMaterial();
            ASSERT_NE(m, nullptr) << where;
            EXPECT_NE(m->mainTexture(), nullptr) << where;
            EXPECT_NE(Shader::Find(m->shader), nullptr) << where << ": " << m->shader;
            EXPECT_TRUE(m->transparent()) << where;
        }
    }
}

TEST_F(EffectMgrTest, TimedReturnHappensAtExactlyItsTime) {
    // Starts the effect at 0.25 instead of 0, so a timer measured from the start of the scene
    // would end at 2.0 and be caught. The right end is 0.25 + 2 = 2.25.
    Step();  // t = 0.25
    GameObject* fx = mgr->CreateEffect(EffectType::eff_hitGround, 2.0f, nullptr);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "eff_hitGround(Clone)");
    // Position and scale are changed so that the checks after the return prove both were reset.
    fx->transform()->set_position(Vector3(1, 2, 0));
    fx->transform()->set_localScale(Vector3(2.0f));
    // The small margin ends the loop on the frame that reaches 2.25. In each turn the check comes
    // before the step, so the last look at the effect in use is at 2.0.
    while (Time::timeAsDouble() < 2.25 - 1e-9) {
        EXPECT_FALSE(Idle(fx)) << "back too early, at " << Time::timeAsDouble();
        Step();
    }
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 2.25);
    EXPECT_TRUE(Idle(fx)) << "2 s after it was made";
    EXPECT_EQ(fx->transform()->position(), PARK);
    EXPECT_EQ(fx->transform()->localScale(), Vector3(1.0f));
    EXPECT_EQ(fx->transform()->parent(), gameMain->transform());
    EXPECT_TRUE(fx->activeSelf()) << "idle effects stay active";
    // The pool is keyed by the copy's name, "(Clone)" included, while callers ask by the effect's
    // plain name.
    EXPECT_EQ(EffectMgr::pool.IdleCount("eff_hitGround(Clone)"), 1);

    // The next one is the same object, taken out of the pool.
    EXPECT_EQ(mgr->CreateEffect(EffectType::eff_hitGround, 2.0f, nullptr), fx);
    EXPECT_EQ(EffectMgr::pool.IdleCount("eff_hitGround(Clone)"), 0);
}

TEST_F(EffectMgrTest, UntimedEffectStaysOutUntilItsCallerReturnsIt) {
    // A duration of 0 sets no timer, so the effect belongs to its caller until RemoveEffect is
    // called.
    GameObject* fx = mgr->CreateEffect(EffectType::eff_recycle, 0.0f, nullptr);
    ASSERT_NE(fx, nullptr);
    Step(40);  // 10 s
    EXPECT_FALSE(Idle(fx));
    EXPECT_EQ(mgr->RemoveEffect(fx), fx);
    EXPECT_TRUE(Idle(fx));
    EXPECT_EQ(mgr->CreateEffect("no_such_effect", 0.0f, nullptr), nullptr);
}

TEST_F(EffectMgrTest, ReturningTwiceOrADestroyedObjectDoesNothing) {
    GameObject* a = mgr->CreateEffect(EffectType::eff_frozen, 0.0f, nullptr);
    mgr->RemoveEffect(a);
    mgr->RemoveEffect(a);  // already idle
    EXPECT_EQ(EffectMgr::pool.IdleCount("eff_frozen(Clone)"), 1);
    // Two are taken in a row because a pool that had stored the object twice would give it to both
    // callers.
    GameObject* first = mgr->CreateEffect(EffectType::eff_frozen, 0.0f, nullptr);
    GameObject* second = mgr->CreateEffect(EffectType::eff_frozen, 0.0f, nullptr);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a) << "one object must never be handed out twice";

    // A timed effect destroyed before its time: the return finds nothing.
    GameObject* doomed = mgr->CreateEffect(EffectType::eff_firehit, 2.0f, nullptr);
    Object::Destroy(doomed);
    // 2.5 s, past the 2 s timer, which must cope with an object that no longer exists and must not
    // file it in the pool.
    Step(10);
    EXPECT_EQ(EffectMgr::pool.IdleCount("eff_firehit(Clone)"), 0);
    EXPECT_NE(mgr->CreateEffect(EffectType::eff_firehit, 0.0f, nullptr), nullptr);
}

TEST_F(EffectMgrTest, AnOldTimerLeavesAnObjectHandedOutAgainAlone) {
    // Its timer is due at 2.0. The effect goes back by hand at 0.5 and is handed out again at 1.0.
    GameObject* fx = mgr->CreateEffect(EffectType::eff_SmokeWhite, 2.0f, nullptr);
    Step(2);
    mgr->RemoveEffect(fx);  // returned early by hand
    Step(2);
    GameObject* again = mgr->CreateEffect(EffectType::eff_SmokeWhite, 0.0f, nullptr);
    ASSERT_EQ(again, fx);
    // Runs on to 3.0, one second past the old timer. Being the same object is not enough for that
    // timer to act; it must still be the same use.
    Step(8);  // well past the first timer
    EXPECT_FALSE(Idle(fx)) << "the first use's timer took back an effect in use";
}

TEST_F(EffectMgrTest, LayerOfTheHolderSticksAfterReturn) {
    GameObject* holder = GameObject::Create("ball");
    holder->set_layer(9);
    holder->transform()->set_position(Vector3(3, 4, 0));
    GameObject* fx = mgr->CreateEffect(EffectType::eff_change, 0.0f, holder);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->parent(), holder->transform());
    // The holder is at (3, 4, 0), yet the effect stays at the world origin: attaching keeps the
    // world position, which makes its local position (-3, -4, 0).
    EXPECT_EQ(fx->transform()->position(), Vector3(0.0f)) << "world placement is kept";
    for (Transform* t : fx->GetComponentsInChildren<Transform>(true)) EXPECT_EQ(t->gameObject()->layer(), 9);

    mgr->RemoveEffect(fx);
    EXPECT_EQ(fx->transform()->parent(), gameMain->transform());
    // With no holder there is no layer to copy, so the pooled object keeps 9 from its last use.
    // Callers that need another layer must set it.
    GameObject* plain = mgr->CreateEffect(EffectType::eff_change, 0.0f, nullptr);
    ASSERT_EQ(plain, fx);
    for (Transform* t : fx->GetComponentsInChildren<Transform>(true))
        EXPECT_EQ(t->gameObject()->layer(), 9) << "the layer stays with the pooled object";
}

TEST_F(EffectMgrTest, ExplosionScaleFollowsTheLevel) {
    struct Row {
        int level;
        float scale;
    } rows[] = {{1, 1.6f}, {2, 2.0f}, {3, 2.4f}, {4, 2.8f}, {6, 3.6f}};
    for (const Row& r : rows) {
        GameObject* e = mgr->CreateExplosion(Vector3(1, 2, 3), r.level);
        ASSERT_NE(e, nullptr) << r.level;
        EXPECT_EQ(e->name(), "a_shouji01_01(Clone)");
        EXPECT_NEAR(e->transform()->localScale().x, r.scale, 1e-5f) << "level " << r.level;
        EXPECT_EQ(e->transform()->localScale().x, e->transform()->localScale().z);
        EXPECT_EQ(e->transform()->position(), Vector3(1, 2, 3));
    }
}

// An explosion takes a place for one second. Spacing the first and the other nine half a second
// apart shows that places are freed one at a time, not all together.
TEST_F(EffectMgrTest, TenExplosionsAtATimeAndTheCapReleasesAfterASecond) {
    ASSERT_NE(mgr->CreateExplosion(Vector3(0.0f), 1), nullptr);  // t = 0
    Step(2);                                                     // t = 0.5
    for (int i = 0; i < 9; ++i) ASSERT_NE(mgr->CreateExplosion(Vector3(0.0f), 2), nullptr) << i;
    EXPECT_EQ(mgr->explosionCount, 10);
    EXPECT_EQ(mgr->CreateExplosion(Vector3(0.0f), 2), nullptr) << "an eleventh shows nothing";
    EXPECT_EQ(mgr->explosionCount, 10) << "and changes no count";
    Step();  // t = 0.75
    EXPECT_EQ(mgr->CreateExplosion(Vector3(0.0f), 2), nullptr);
    Step();  // t = 1.0: the first one is over
    EXPECT_EQ(mgr->explosionCount, 9);
    // Takes the place just freed, so this one runs from 1.0 to 2.0 and the count is back at ten.
    GameObject* again = mgr->CreateExplosion(Vector3(5, 0, 0), 3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->transform()->position(), Vector3(5, 0, 0)) << "the returned one, reused";
    EXPECT_EQ(mgr->CreateExplosion(Vector3(0.0f), 2), nullptr);
    Step(2);  // t = 1.5: the nine are over
    // The nine made at 0.5 have ended; the one left is the explosion reused at 1.0.
    EXPECT_EQ(mgr->explosionCount, 1);
    EXPECT_EQ(EffectMgr::pool.IdleCount("a_shouji01_01(Clone)"), 9);
    // t = 2.0, when the reused explosion ends too.
    Step(2);
    EXPECT_EQ(mgr->explosionCount, 0);
    // Eleven explosions were shown in all, but the first object served twice, so ten objects
    // exist.
    EXPECT_EQ(EffectMgr::pool.IdleCount("a_shouji01_01(Clone)"), 10) << "the pool grows to the most out at once";
}

TEST_F(EffectMgrTest, DestroyedExplosionStillFreesItsPlace) {
    // Destroying an explosion does not free its place early, so the next call is still refused.
    // The place comes back with the timer at 1.0 s; if that relied on the object, ten destroyed
    // explosions would block all later ones.
    for (int i = 0; i < 10; ++i) Object::Destroy(mgr->CreateExplosion(Vector3(0.0f), 1));
    EXPECT_EQ(mgr->CreateExplosion(Vector3(0.0f), 1), nullptr);
    Step(4);
    EXPECT_EQ(mgr->explosionCount, 0);
    EXPECT_NE(mgr->CreateExplosion(Vector3(0.0f), 1), nullptr);
}

// The particle systems of an object and its children, inactive ones included.
std::vector<ParticleSystem*> Systems(GameObject* o) { return o->GetComponentsInChildren<ParticleSystem>(true); }

TEST_F(EffectMgrTest, EffectsPlayTheirActiveSystemsAndStopEmittingWhenReturned) {
    GameObject* fx = mgr->CreateEffect(EffectType::SpikyExplosionFire, 0.0f, nullptr);
    ASSERT_NE(fx, nullptr);
    auto all = Systems(fx);
    ASSERT_GE(all.size(), 3u) << "sparks with a fireball and smoke below them";
    for (ParticleSystem* ps : all) EXPECT_TRUE(ps->isEmitting()) << ps->gameObject()->name();
    // Counting needs one frame, since particles appear when the systems are simulated.
    Step();
    int alive = 0;
    for (ParticleSystem* ps : all) alive += ps->particleCount();
    EXPECT_GT(alive, 20) << "a burst that shows";
    // Idle effects stay active, so without stopping they would go on emitting at their parking
    // place.
    mgr->RemoveEffect(fx);
    for (ParticleSystem* ps : all) EXPECT_FALSE(ps->isEmitting()) << ps->gameObject()->name();

    // An inactive part is left alone when the effect is played again.
    GameObject* smoke = fx->transform()->Find("smoke")->gameObject();
    smoke->SetActive(false);
    ASSERT_EQ(mgr->CreateEffect(EffectType::SpikyExplosionFire, 0.0f, nullptr), fx);
    EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->isEmitting());
    EXPECT_FALSE(smoke->GetComponent<ParticleSystem>()->isEmitting());
}

TEST_F(EffectMgrTest, ExplosionIsColouredPlayedAndHeard) {
    // The sound manager as the start scene has it, with sounds switched on.
    SaveGame::SetPlayerModel(BattleModel::Instance()->playerModel = std::make_shared<PlayerModel>());
    GameObject* audio = GameObject::Create("AudioMgr");
    audio->AddComponent<AudioListener>();
    audio->AddComponent<AudioSource>();
    audio->AddComponent<AudioMgr>();
    RecordingAudioBackend* rec = AudioSystem::recording();
    ASSERT_NE(rec, nullptr);
    // Drops whatever was recorded during setup, so that only explosion sounds are counted below.
    rec->ClearEvents();

    std::set<int> colours;
    // Every eleventh call meets the cap and is spent on waiting, at i = 10, 21 and 32, which
    // leaves 37 explosions. If the four colours are equally likely, the chance of missing one is
    // about 1 in 10,000.
    for (int i = 0; i < 40; ++i) {
        GameObject* e = mgr->CreateExplosion(Vector3(0.0f), 2);
        if (!e) {
            Step(4);  // let the ten go back
            continue;
        }
        auto* root = e->GetComponent<ParticleSystem>();
        auto* puff = e->transform()->Find("eff_shiqu05 (2)")->gameObject()->GetComponent<ParticleSystem>();
        auto* glow = e->transform()->Find("portal_glow")->gameObject()->GetComponent<ParticleSystem>();
        ASSERT_TRUE(root && puff && glow);
        // Most of these objects come from the pool, so the colour must be set anew on the root and
        // both children at each use, not just when a copy is made.
        const Color c = root->main.startColor;
        EXPECT_EQ(puff->main.startColor, c);
        EXPECT_EQ(glow->main.startColor, c);
        int which = -1;
        for (int k = 0; k < 4; ++k)
            if (mgr->explosionColors[size_t(k)] == c) which = k;
        EXPECT_GE(which, 0) << "one of the four colours";
        colours.insert(which);
        for (ParticleSystem* ps : {root, puff, glow}) EXPECT_TRUE(ps->isEmitting());
    }
    EXPECT_EQ(colours.size(), 4u) << "each colour comes up";
    int heard = 0;
    // Each comparison adds 0 or 1. The bound of 10 is loose: it asks for repeated sounds, not one
    // per explosion.
    for (const std::string& e : rec->Summary()) heard += e == "oneshot:explosionAudio";
    EXPECT_GE(heard, 10);
    // The battle model is shared by the whole process, so this test's player model must not stay
    // in it.
    BattleModel::Instance()->playerModel.reset();
}

TEST_F(EffectMgrTest, ParticleAutoDestructionWaitsForItsSystems) {
    GameObject* fx = Instantiate(mgr->effectPathDict[EffectType::eff_SmokeWhite]);
    GameObject* spare = GameObject::Create("spare");  // inactive at the first frame: not collected
    spare->transform()->SetParent(fx->transform(), false);
    // A looping system does not end by itself, so had it been collected the callback would not
    // come.
    auto* loop = spare->AddComponent<ParticleSystem>();
    loop->main.loop = true;
    spare->SetActive(false);
    // The templates do not play on awake and no manager starts this copy, so the test has to. The
    // argument true plays its children as well.
    fx->GetComponent<ParticleSystem>()->Play(true);
    auto* pad = fx->AddComponent<ParticleAutoDestruction>();
    std::vector<double> calls;
    pad->set_ParticleEnd([&](GameObject*) { calls.push_back(Time::timeAsDouble()); });
    // The component collects its systems on this first frame, while the spare is inactive. Waking
    // the spare afterwards does not add it.
    Step();
    EXPECT_EQ(pad->particleSystems.size(), 1u);
    spare->SetActive(true);
    loop->Play();
    Step(2);
    EXPECT_TRUE(calls.empty()) << "smoke still in the air";
    // At most 12 frames, or 3 s, so smoke that does not end fails the check below instead of
    // looping forever.
    for (int i = 0; i < 12 && calls.empty(); ++i) Step();
    ASSERT_FALSE(calls.empty()) << "the smoke ends within its longest life";
    EXPECT_TRUE(loop->isEmitting()) << "a system that was not collected does not hold it up";
    Step(2);
    // The frame that ended the loop made one call and the two extra frames one each. A callback
    // must therefore bear being called repeatedly unless it removes the object.
    EXPECT_EQ(calls.size(), 3u) << "called again every frame";

    // Without a callback the object goes.
    GameObject* other = Instantiate(mgr->effectPathDict[EffectType::eff_SmokeWhite]);
    other->GetComponent<ParticleSystem>()->Play(true);
    other->AddComponent<ParticleAutoDestruction>();
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle.
    Ref<GameObject> handle(other);
    Step(2);
    EXPECT_TRUE(handle);
    Step(12);
    EXPECT_FALSE(handle);
}

TEST_F(EffectMgrTest, JetPicturesAndTheirTimeline) {
    // A world point in the middle of the screen lands in the middle of the canvas.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 centre = cam->ScreenToWorldPoint(Vector3(270, 480, 15));
    // A tenth of the width and of the height. Positions on the canvas count from its centre, so
    // the picture should be at (54 - 270, 96 - 480) = (-216, -384).
    const Vector3 corner = cam->ScreenToWorldPoint(Vector3(54, 96, 15));

    auto jets = [&] { return ui->transform()->childCount(); };
    mgr->CreateJet(corner, 4);
    ASSERT_EQ(jets(), 1);
    GameObject* jet = ui->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(jet->name(), "img_jet_4(Clone)");
    auto* rt = RectTransform::Of(jet);
    ASSERT_NE(rt, nullptr);
    EXPECT_NEAR(rt->anchoredPosition().x, 54 - 270, 0.05f);
    EXPECT_NEAR(rt->anchoredPosition().y, 96 - 480, 0.05f);
    EXPECT_EQ(jet->transform()->localScale(), Vector3(0.0f)) << "it grows from nothing";

    // Scale to 1 in 0.1 s, hold 1 s, fade out in 1 s, then gone. Finer frames here.
    auto* img = jet->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    Ref<GameObject> handle(jet);
    const double t0 = Time::timeAsDouble();
    // Advances to t seconds after the jet was made. The margin keeps rounding in the sum of 0.025
    // steps from adding a frame.
    auto runTo = [&](double t) {
        while (Time::timeAsDouble() < t0 + t - 1e-9) App::Step(0.025);
    };
    runTo(0.05);
    EXPECT_GT(jet->transform()->localScale().x, 0.0f);
    EXPECT_LT(jet->transform()->localScale().x, 1.0f);
    runTo(0.1);
    EXPECT_FLOAT_EQ(jet->transform()->localScale().x, 1.0f);
    // 0.1 s of growing plus 1 s of holding: the last moment at full opacity.
    runTo(1.1);
    EXPECT_FLOAT_EQ(img->color().a, 1.0f) << "it holds for a second";
    // Halfway through the fade, so alpha must lie strictly between 0 and 1.
    runTo(1.6);
    EXPECT_GT(img->color().a, 0.0f);
    EXPECT_LT(img->color().a, 1.0f);
    runTo(2.1);
    // One more frame for the end of the fade to be handled and the picture destroyed.
    App::Step(0.025);
    EXPECT_FALSE(handle) << "the picture is destroyed when the fade ends";
    EXPECT_EQ(jets(), 0);

    // 0 picks 1, 2 or 3, each of them, never 4.
    std::set<std::string> seen;
    // With equal odds, 60 draws practically cannot miss one of three pictures. No frame runs in
    // between, so none fades and the newest is always the last child.
    for (int i = 0; i < 60; ++i) {
        mgr->CreateJet(centre, 0);
        seen.insert(ui->transform()->GetChild(ui->transform()->childCount() - 1)->gameObject()->name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"img_jet_1(Clone)", "img_jet_2(Clone)", "img_jet_3(Clone)"}));
    GameObject* last = ui->transform()->GetChild(ui->transform()->childCount() - 1)->gameObject();
    EXPECT_NEAR(RectTransform::Of(last)->anchoredPosition().x, 0.0f, 0.05f);
    EXPECT_NEAR(RectTransform::Of(last)->anchoredPosition().y, 0.0f, 0.05f);
}

TEST_F(EffectMgrTest, ParticleAutoDestructionWithoutSystemsActsOnItsFirstFrame) {
    GameObject* bare = GameObject::Create("bare");
    // With nothing to wait for and no callback set, the component destroys its object at once, so
    // it must not be added to an object that should last.
    bare->AddComponent<ParticleAutoDestruction>();
    Ref<GameObject> handle(bare);
    Step();
    EXPECT_FALSE(handle) << "no systems: all of them have stopped";

    GameObject* kept = GameObject::Create("kept");
    int calls = 0;
    kept->AddComponent<ParticleAutoDestruction>()->set_ParticleEnd([&](GameObject* o) {
        EXPECT_EQ(o, kept);
        ++calls;
    });
    Step(3);
    EXPECT_EQ(calls, 3) << "a callback that keeps the object is called every frame";
    EXPECT_TRUE(Ref<GameObject>(kept));
}

// Tables with faults, in an assets folder of their own.
class EffectTableTest : public vt_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Taken before the path is changed, so that TearDown can put back whatever was in force.
        saved = Application::assetsPath();
        root = dataDir.parent_path() / "assets";
        fs::create_directories(root / "Resources" / "Util");
        fs::create_directories(root / "Resources" / "Fx");
        for (const char* n : {"a", "b", "c", "d"})
            std::ofstream(root / "Resources" / "Fx" / (std::string(n) + ".prefab")) << R"({"name": ")" << n << R"("})";
        Application::set_assetsPath(root.string());
        Resources::ClearCache();
        GameObject::Create("GameMain");
    }
    // Path and cache go back together; otherwise later tests could get this folder's small
    // prefabs.
    void TearDown() override {
        Application::set_assetsPath(saved);
        Resources::ClearCache();
        FrameworkTest::TearDown();
    }
    // The unnamed stream closes at the end of the statement, so the whole text is on disk before a
    // manager reads it. An earlier table is overwritten.
    void Table(const std::string& text) { std::ofstream(root / "Resources" / "Util" / "EffectTypeJson.json") << text; }
    std::string saved;
    fs::path root;
};

TEST_F(EffectTableTest, RepeatedNameStopsTheTableAtThatRow) {
    // The third row repeats "a" with another path. Reading stops there, which leaves a and b.
    Table(R"({"effectInfoList": [{"effectType": "a", "path": "Fx/a"}, {"effectType": "b", "path": "Fx/b"},
             {"effectType": "a", "path": "Fx/c"}, {"effectType": "d", "path": "Fx/d"}]})");
    vt_test::LogCapture log;
    auto* mgr = GameObject::Create("EffectMgr")->AddComponent<EffectMgr>();
    EXPECT_EQ(mgr->effectPathDict.size(), 2u);
    ASSERT_TRUE(mgr->effectPathDict.count("a"));
    // The template is named "a", from Fx/a. Had the repeat replaced it, the name would be "c".
    EXPECT_EQ(mgr->effectPathDict["a"]->name(), "a") << "the first row of a name stays";
    EXPECT_FALSE(mgr->effectPathDict.count("d")) << "rows after the repeat are not read";
    EXPECT_TRUE(log.Contains("\"a\" twice"));
}

TEST_F(EffectTableTest, BrokenTableLoadsNothingAndSaysSo) {
    // Four depths of fault: text that is no JSON, a top level that is no object, a list that is a
    // number, and a row whose name is a number.
    const char* tables[] = {"{not json", R"(["effectInfoList"])", R"({"effectInfoList": 3})",
                            R"({"effectInfoList": [{"effectType": 7, "path": "Fx/a"}]})"};
    for (const char* t : tables) {
        Table(t);
        // The table's path is the same in each round, so a cached text would hide the new one.
        Resources::ClearCache();
        vt_test::LogCapture log;
        auto* mgr = GameObject::Create("EffectMgr")->AddComponent<EffectMgr>();
        EXPECT_TRUE(mgr->effectPathDict.empty()) << t;
        EXPECT_TRUE(log.Contains("解析错误: ")) << t;
        // The manager stays usable after a failed load: asking for an effect gives null, as for an
        // unknown name.
        EXPECT_EQ(mgr->CreateEffect("a", 0.0f, nullptr), nullptr) << t;
    }
}

}  // namespace
