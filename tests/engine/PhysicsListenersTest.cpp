// Contacts go only to the components whose class handles them, and pairs no receiver hears of
// are not tracked: what a listener hears must stay as if every pair were tracked.
#include <algorithm>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"

namespace vt_test {
namespace {

using Seq = std::vector<std::string>;

// Handles the enter alone.
class EnterOnly : public MonoBehaviour {
    VT_COMPONENT(EnterOnly)
public:
    void OnTriggerEnter(Collider& o) override { Log().push_back("enter " + gameObject()->name() + "<-" + o.gameObject()->name()); }
};

// Handles the stay alone.
class StayOnly : public MonoBehaviour {
    VT_COMPONENT(StayOnly)
public:
    void OnTriggerStay(Collider& o) override { Log().push_back("stay " + gameObject()->name() + "<-" + o.gameObject()->name()); }
};

// Derives from a handling class without declaring itself: counts as handling everything.
class UndeclaredRecorder : public Recorder {};

class PhysicsListeners : public EngineTest {};

TEST_F(PhysicsListeners, ClassesRecordTheCallbacksTheyOverride) {
    GameObject* go = Make("o", {0, 0, 0});
    EXPECT_EQ(go->AddComponent<EnterOnly>()->triggerCallbacks(), kTriggerEnter);
    EXPECT_EQ(go->AddComponent<StayOnly>()->triggerCallbacks(), kTriggerStay);
    EXPECT_EQ(go->AddComponent<Recorder>()->triggerCallbacks(), kTriggerAll);
    EXPECT_EQ(go->AddComponent<UndeclaredRecorder>()->triggerCallbacks(), kTriggerAll);
    EXPECT_EQ(go->AddComponent<SphereCollider>()->triggerCallbacks(), 0);
    EXPECT_EQ(go->transform()->triggerCallbacks(), 0);
}

// An enter-only listener against a side with no listener at all, with the listener on the
// collider's object or on its body's object, registered before or after the other side.
struct EnterCase {
    const char* name;
    bool onBody;
    bool listenerFirst;
};

class EnterOnlyListener : public PhysicsListeners, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterOnlyListener, HearsTheEnterAndNothingElse) {
    const EnterCase& c = GetParam();
    GameObject* deaf = nullptr;
    auto makeDeaf = [&] {
        deaf = Make("deaf", {0.5f, 0, 0});
        AddSphere(deaf, 0.5f);
    };
    if (!c.listenerFirst) makeDeaf();
    GameObject* owner = Make("L", {0, 0, 0});
    owner->AddComponent<EnterOnly>();
    if (c.onBody) {
        owner->AddComponent<Rigidbody>();
        GameObject* part = Make("part", {0, 0, 0});
        part->transform()->SetParent(owner->transform(), true);
        AddSphere(part, 0.5f);
    } else {
        AddSphere(owner, 0.5f);
    }
    if (c.listenerFirst) makeDeaf();

    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter L<-deaf"}));
    EXPECT_EQ(Physics::lastStep().enters, 1);
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Physics::lastStep().stays, 1);  // still a contact, heard by nobody
    deaf->transform()->set_position({5, 0, 0});
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Physics::lastStep().exits, 1);
    deaf->transform()->set_position({0.4f, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter L<-deaf"}));
}

INSTANTIATE_TEST_SUITE_P(Sides, EnterOnlyListener,
                         ::testing::Values(EnterCase{"OwnObjectFirst", false, true},
                                           EnterCase{"OwnObjectSecond", false, false},
                                           EnterCase{"BodyObjectFirst", true, true},
                                           EnterCase{"BodyObjectSecond", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsListeners, MixedCrowdFindsEveryHeardPairOnce) {
    // Small quiet shapes among fewer listening ones of many sizes, a few huge ones of each
    // kind: every overlapping pair with a listener is heard, once per listening side.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-10.0f, 10.0f), size(0.05f, 1.5f), depth(-0.3f, 0.3f);
    std::vector<GameObject*> all;
    std::vector<bool> listens;
    for (int i = 0; i < 240; ++i) {
        bool heard = i % 4 == 0;
        bool huge = i % 53 == 7;
        GameObject* go = Make("o" + std::to_string(i), {pos(rng), pos(rng), depth(rng)});
        float s = huge ? 25.0f : (heard ? size(rng) : size(rng) * 0.3f);
        if (i % 3 == 0) AddBox(go, {s, s * 0.7f, s});
        else AddSphere(go, s * 0.5f);
        if (heard) go->AddComponent<EnterOnly>();
        all.push_back(go);
        listens.push_back(heard);
    }
    Physics::Simulate();
    Seq heard = TakeLog();
    Seq expected;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = 0; j < all.size(); ++j) {
            if (i == j || !listens[i]) continue;
            auto a = all[i]->GetComponent<Collider>()->WorldShape();
            auto b = all[j]->GetComponent<Collider>()->WorldShape();
            if (geometry::BoundsOverlap(a, b) && geometry::Overlap(a, b))
                expected.push_back("enter " + all[i]->name() + "<-" + all[j]->name());
        }
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_GT(expected.size(), 50u);  // the crowd is dense enough to mean something
    EXPECT_EQ(heard, expected);
}

TEST_F(PhysicsListeners, PairsNobodyHearsAreNotTracked) {
    for (int i = 0; i < 4; ++i) AddSphere(Make("quiet" + std::to_string(i), {0.1f * float(i), 0, 0}), 0.5f);
    Physics::Simulate();
    EXPECT_EQ(Physics::lastStep().contacts, 0);
    EXPECT_EQ(Physics::lastStep().colliders, 4);
}

// A listener added at run time to one of two overlapping, unheard colliders: it hears what it
// would have heard had the pair been tracked from the start (a stay, not an enter).
struct LateCase {
    const char* name;
    bool onEarlier;   // added to the collider registered first
    int quietSteps;   // steps the two overlapped unheard before
    bool partFirst;   // the two part before the listener comes: an enter once they meet again
};

class LateListener : public PhysicsListeners, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateListener, HearsStaysAsIfTrackedAllAlong) {
    const LateCase& c = GetParam();
    GameObject* a = Make("A", {0, 0, 0});
    AddSphere(a, 0.5f);
    GameObject* b = Make("B", {0.5f, 0, 0});
    AddSphere(b, 0.5f);
    for (int i = 0; i < c.quietSteps; ++i) Physics::Simulate();
    if (c.partFirst) {
        b->transform()->set_position({5, 0, 0});
        Physics::Simulate();
        b->transform()->set_position({0.5f, 0, 0});
    }
    GameObject* heard = c.onEarlier ? a : b;
    GameObject* other = c.onEarlier ? b : a;
    heard->AddComponent<Recorder>();
    const std::string self = heard->name(), them = other->name();

    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{(c.partFirst ? "enter " : "stay ") + self + "<-" + them}));
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"stay " + self + "<-" + them}));
    other->transform()->set_position({5, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit " + self + "<-" + them}));
}

INSTANTIATE_TEST_SUITE_P(Moments, LateListener,
                         ::testing::Values(LateCase{"OnEarlierAfterOneStep", true, 1, false},
                                           LateCase{"OnLaterAfterThreeSteps", false, 3, false},
                                           LateCase{"AfterTheyParted", true, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsListeners, StayListenerAddedAtRunTimeHearsStays) {
    // The other side handles enters only, so the pair is tracked; the stay-only newcomer
    // hears the stays from its first step on, and the enter-only side never hears one.
    GameObject* a = Make("A", {0, 0, 0});
    AddSphere(a, 0.5f);
    a->AddComponent<EnterOnly>();
    GameObject* b = Make("B", {0.5f, 0, 0});
    AddSphere(b, 0.5f);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B"}));
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    b->AddComponent<StayOnly>();
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"stay B<-A"}));
    a->AddComponent<StayOnly>();
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"stay A<-B", "stay B<-A"}));
}

TEST_F(PhysicsListeners, MovedUnderAListeningBodyStartsHearing) {
    GameObject* body = Make("body", {10, 0, 0});
    body->AddComponent<Rigidbody>();
    body->AddComponent<Recorder>();
    GameObject* part = Make("part", {0, 0, 0});
    AddSphere(part, 0.5f);
    AddSphere(Make("B", {0.5f, 0, 0}), 0.5f);
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    part->transform()->SetParent(body->transform(), true);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"stay body<-B"}));
}

}  // namespace
}  // namespace vt_test
