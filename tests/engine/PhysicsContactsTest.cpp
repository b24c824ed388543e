// Enter, stay and exit sequences as objects move, leave, switch off and die, and the rules
// about who pairs with whom.
#include "PhysicsFixture.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace vt_test {
namespace {

using Seq = std::vector<std::string>;

class PhysicsContacts : public EngineTest {};

TEST_F(PhysicsContacts, MovingThroughGivesEnterStaysExit) {
    GameObject* a = Ball("A", {-3, 0, 0});
    Ball("B", {0, 0, 0});
    // Driven by the world's own fixed step: one step per 0.02 s frame.
    Seq seen;
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) {
        a->transform()->set_position({x, 0, 0});
        App::Step(0.02);
        for (auto& e : TakeLog()) seen.push_back(std::to_string(int(x)) + " " + e);
    }
    EXPECT_EQ(seen, (Seq{"-1 enter A<-B", "-1 enter B<-A", "0 stay A<-B", "0 stay B<-A", "1 stay A<-B",
                         "1 stay B<-A", "2 exit A<-B", "2 exit B<-A"}));
}

TEST_F(PhysicsContacts, NoFixedStepNoContacts) {
    Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    App::Step(0.01);  // the first fixed step is due at 0.02 s
    EXPECT_TRUE(TakeLog().empty());
    App::Step(0.01);
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter B<-A"}));
}

TEST_F(PhysicsContacts, TeleportedToTheParkLeavesAndComesBack) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    Ball("Parked", {10000, 10000, 10000});
    Physics::Simulate();
    TakeLog();
    a->transform()->set_position({10000, 10000, 10000});  // a pool's parking place
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit A<-B", "exit B<-A"}));  // and no contact with the other parked ball
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    a->transform()->set_position({0.2f, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter B<-A"}));
}

TEST_F(PhysicsContacts, DeactivatedObjectLeavesWithoutHearingIt) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    Physics::Simulate();
    TakeLog();
    a->SetActive(false);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit B<-A"}));
    a->SetActive(true);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter B<-A", "enter A<-B"}));  // re-enabled: registered after B now
}

TEST_F(PhysicsContacts, DisabledColliderEndsTheContactForBothSides) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    Physics::Simulate();
    TakeLog();
    auto* col = a->GetComponent<SphereCollider>();
    col->set_enabled(false);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit A<-B", "exit B<-A"}));
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsContacts, SwitchedOffAndOnBetweenStepsExitsThenEnters) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    Ball("C", {5, 0, 0});
    Physics::Simulate();
    TakeLog();
    auto* col = a->GetComponent<SphereCollider>();
    col->set_enabled(false);
    col->set_enabled(true);
    Ball("D", {-0.6f, 0, 0});  // a new contact in the same step
    Physics::Simulate();
    // Exits first, then enters; enters in registration order (B, then A again, then D).
    EXPECT_EQ(TakeLog(),
              (Seq{"exit A<-B", "exit B<-A", "enter B<-A", "enter A<-B", "enter A<-D", "enter D<-A"}));
}

TEST_F(PhysicsContacts, DestroyedAtFrameEndExitsAtOnceAndNothingAfter) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    App::Step(0.02);
    TakeLog();
    Destroy(a);
    App::Step(0.02);  // the stay comes in the step, the exit when the frame ends
    EXPECT_EQ(TakeLog(), (Seq{"stay A<-B", "stay B<-A", "exit B<-A"}));
    App::Step(0.02);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsContacts, DestroyingOnlyTheColliderTellsBothObjects) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    Physics::Simulate();
    TakeLog();
    DestroyImmediate(a->GetComponent<SphereCollider>());
    EXPECT_EQ(TakeLog(), (Seq{"exit A<-B", "exit B<-A"}));
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsContacts, DestroyedInsideACallbackSkipsTheRestOfTheStep) {
    Ball("A", {0, 0, 0});
    GameObject* b = Ball("B", {0.5f, 0, 0});
    Ball("C", {-0.6f, 0, 0});
    Physics::Simulate();
    TakeLog();
    bool done = false;
    b->GetComponent<Recorder>()->hook = [&](const std::string& kind, Collider* other) {
        if (kind == "stay" && !done) {
            done = true;
            DestroyImmediate(other->gameObject());  // A, in the middle of the A-B stay
        }
    };
    Physics::Simulate();
    // A-B stays reach A then B; B kills A: B hears the exit at once; the A-C stay is skipped
    // and C hears its exit from the destruction as well.
    EXPECT_EQ(TakeLog(), (Seq{"stay A<-B", "stay B<-A", "exit B<-A", "exit C<-A"}));
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsContacts, CallbackPoolingTheOtherKeepsTheStepValid) {
    // A bullet entering two balls in one step; the first ball returns it to the pool.
    GameObject* p = Ball("P", {-0.4f, 0, 0});
    GameObject* bullet = Ball("X", {0, 0, 0}, 0.1f);
    Ball("Q", {0.4f, 0, 0});
    Vector3 seenByQ(0.0f);
    p->GetComponent<Recorder>()->hook = [&](const std::string& kind, Collider* other) {
        if (kind == "enter" && other->gameObject()->name() == "X")
            other->transform()->set_position({10000, 10000, 10000});
    };
    Ball("unused", {50, 0, 0});
    GameObject::Find("Q")->GetComponent<Recorder>()->hook = [&](const std::string& kind, Collider* other) {
        if (kind == "enter") seenByQ = other->transform()->position();
    };
    Physics::Simulate();
    EXPECT_EQ(TakeLog(),
              (Seq{"enter P<-X", "enter X<-P", "enter P<-Q", "enter Q<-P", "enter X<-Q", "enter Q<-X"}));
    EXPECT_EQ(seenByQ, Vector3(10000, 10000, 10000));  // a valid handle to the moved bullet
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit P<-X", "exit X<-P", "exit X<-Q", "exit Q<-X", "stay P<-Q", "stay Q<-P"}));
    (void)bullet;
}

TEST_F(PhysicsContacts, CallbackDeactivatingTheOtherSkipsItsLaterEntersAndTheirExits) {
    GameObject* p = Ball("P", {-0.4f, 0, 0});
    Ball("X", {0, 0, 0}, 0.1f);
    Ball("Q", {0.4f, 0, 0});
    p->GetComponent<Recorder>()->hook = [&](const std::string& kind, Collider* other) {
        if (kind == "enter" && other->gameObject()->name() == "X") other->gameObject()->SetActive(false);
    };
    Physics::Simulate();
    // P heard X's enter; X (now inactive) hears nothing; X-Q never began.
    EXPECT_EQ(TakeLog(), (Seq{"enter P<-X", "enter P<-Q", "enter Q<-P"}));
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit P<-X", "stay P<-Q", "stay Q<-P"}));
}

TEST_F(PhysicsContacts, LayerMatrixDecidesAndLayerChangesAloneDoNot) {
    GameObject* a = Ball("A", {0, 0, 0});
    GameObject* b = Ball("B", {0.5f, 0, 0});
    a->set_layer(9);
    b->set_layer(9);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter B<-A"}));
    a->set_layer(10);  // a render-layer change: the default matrix lets everything collide
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"stay A<-B", "stay B<-A"}));
    Physics::IgnoreLayerCollision(10, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 10));
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit A<-B", "exit B<-A"}));
    b->set_layer(10);  // same layer still collides
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter B<-A"}));
    Physics::IgnoreLayerCollision(10, 10);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"exit A<-B", "exit B<-A"}));
    Physics::IgnoreLayerCollision(10, 10, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 10));
    Physics::IgnoreLayerCollision(40, 1);  // refused with a log line, nothing changes
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter B<-A"}));
}

TEST_F(PhysicsContacts, MatrixIsResetWithTheWorld) {
    Physics::IgnoreLayerCollision(3, 4);
    App::ResetWorld();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

TEST_F(PhysicsContacts, OnlyPairsWithATriggerReport) {
    GameObject* a = Make("A", {0, 0, 0});
    AddSphere(a, 0.5f, false);
    a->AddComponent<Recorder>();
    GameObject* b = Make("B", {0.5f, 0, 0});
    AddSphere(b, 0.5f, false);
    b->AddComponent<Recorder>();
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    b->GetComponent<SphereCollider>()->isTrigger = true;
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter B<-A"}));
}

TEST_F(PhysicsContacts, RigidbodyGathersItsCollidersAndHearsThem) {
    // A ball: the body and the logic on the root, the collider on the child "ball".
    GameObject* root = Make("Ball", {0, 0, 0});
    root->AddComponent<Rigidbody>();
    root->AddComponent<Recorder>();
    GameObject* child = Make("ball", {0, 0, 0});
    child->transform()->SetParent(root->transform());
    AddSphere(child, 0.5f);
    GameObject* second = Make("shell", {0.2f, 0, 0});  // a second collider of the same body
    second->transform()->SetParent(root->transform());
    AddSphere(second, 0.5f);
    Ball("Other", {0.9f, 0, 0});
    Physics::Simulate();
    // No pair inside the body; each of its colliders touching Other reaches the root too.
    EXPECT_EQ(TakeLog(),
              (Seq{"enter Ball<-Other", "enter Other<-ball", "enter Ball<-Other", "enter Other<-shell"}));
    // Moved out from under the body: it now pairs with its former sibling, and the root no
    // longer hears its contacts.
    second->transform()->SetParent(nullptr);
    Physics::Simulate();
    EXPECT_EQ(TakeLog(),
              (Seq{"enter Ball<-shell", "stay Ball<-Other", "stay Other<-ball", "stay Other<-shell"}));
}

TEST_F(PhysicsContacts, CallsGoToEnabledComponentsInOrder) {
    GameObject* a = Ball("A", {0, 0, 0});
    auto* second = a->AddComponent<Recorder>();
    second->label = "A2";
    auto* third = a->AddComponent<Recorder>();
    third->label = "A3";
    third->set_enabled(false);
    Ball("B", {0.5f, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter A<-B", "enter A2<-B", "enter B<-A"}));
}

TEST_F(PhysicsContacts, ResetWorldDestroysWithoutCallbacks) {
    Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    Physics::Simulate();
    TakeLog();
    App::ResetWorld();
    EXPECT_TRUE(TakeLog().empty());
    Ball("C", {0, 0, 0});
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());  // no stale contact left behind
}

TEST_F(PhysicsContacts, HugeShapesAndFarApartCrowdsAreAllFound) {
    // A wide floor under a row of small balls (the floor covers far more cells than the
    // balls), and two crowds at opposite ends of the world (too far apart to number every
    // cell between them). Every touching pair must report, and only those.
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    AddBox(floor, {400, 1, 400});
    floor->AddComponent<Recorder>();
    int expectedFloor = 0;
    for (int i = 0; i < 30; ++i) {
        bool touches = i % 2 == 0;
        Ball("low" + std::to_string(i), {float(i) * 3.0f - 45.0f, touches ? 0.5f : 0.51f, 0});
        if (touches) ++expectedFloor;
    }
    for (float x : {-4000.0f, 4000.0f})
        for (int i = 0; i < 20; ++i)
            Ball("far" + std::to_string(int(x)) + "_" + std::to_string(i), {x + i * 0.9f, 100, 0});
    Physics::Simulate();
    Seq log = TakeLog();
    int floorEnters = 0, crowdEnters = 0;
    for (auto& e : log) {
        if (e.rfind("enter floor<-", 0) == 0) ++floorEnters;
        if (e.rfind("enter far", 0) == 0) ++crowdEnters;
    }
    EXPECT_EQ(floorEnters, expectedFloor);
    EXPECT_EQ(crowdEnters, 2 * 19 * 2);  // neighbours 0.9 apart touch; each pair heard by both
    EXPECT_EQ(Physics::lastStep().contacts, expectedFloor + 2 * 19);
}

TEST_F(PhysicsContacts, BrokenTransformTakesNoPart) {
    GameObject* a = Ball("A", {0, 0, 0});
    Ball("B", {0.5f, 0, 0});
    a->transform()->set_position({std::nanf(""), 0, 0});
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Physics::lastStep().colliders, 1);
}

}  // namespace
}  // namespace vt_test
