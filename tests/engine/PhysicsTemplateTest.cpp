// Colliders and bodies built from template JSON by class name, and their copies.
#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"

namespace vt_test {
namespace {

using Seq = std::vector<std::string>;

// Builds object trees from template JSON, instantiates them, and checks that component fields,
// warnings and contacts come out right on the copies. SetUp hangs a log listener that gathers
// warnings and errors in problems, and Prototype turns JSON text into an object that the test
// owns. Each test then calls Instantiate, reads the copy's components, moves things into place and
// steps Physics::Simulate, after which TakeLog gives the contacts heard. The prototype has to stay
// alive for as long as copies are still made from it.
class PhysicsTemplate : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda holds this, so the listener must be gone before the fixture is; the returned
        // id is kept for that.
        listener =
            Application::AddLogListener([this](const std::string& text, const std::string&, LogType type) {
                if (type == LogType::Error || type == LogType::Warning) problems.push_back(text);
            });
    }
    void TearDown() override {
        // Removed before the base teardown, so whatever that logs no longer reaches problems.
        Application::RemoveLogListener(listener);
        EngineTest::TearDown();
    }
    // Malformed JSON throws in parse, so a typo in a test's text ends that test with an exception,
    // not with a null prototype.
    static std::unique_ptr<GameObject> Prototype(const char* json) {
        return std::unique_ptr<GameObject>(BuildFromJson(nlohmann::json::parse(json), true, "test.prefab"));
    }
    int listener = 0;
    // Kept in the order logged; the tests below index into it.
    std::vector<std::string> problems;
};

TEST_F(PhysicsTemplate, FieldsAreReadByNameAndCopied) {
    // The body sits on the root and the colliders on two children, so the copy must rebuild the
    // hierarchy as well as the fields. Root "Ball" and child "ball" differ by case alone, and the
    // contact log below depends on that.
    auto proto = Prototype(R"({
        "name": "Ball", "tag": "ball",
        "components": [ { "type": "Rigidbody", "isKinematic": true } ],
        "children": [
          { "name": "ball", "components": [
              { "type": "SphereCollider", "radius": 0.75, "center": [0.5, 0, 0], "isTrigger": true } ] },
          { "name": "shell", "position": [0, 10, 0], "components": [
              { "type": "BoxCollider", "size": [2, 1, 3], "center": [0, 1, 0] },
              { "type": "CapsuleCollider", "radius": 0.25, "height": 4, "direction": 2, "enabled": false } ] }
        ] })");
    ASSERT_NE(proto, nullptr);
    GameObject* copy = Instantiate(proto.get());
    ASSERT_NE(copy, nullptr);
    auto* sphere = copy->transform()->Find("ball")->gameObject()->GetComponent<SphereCollider>();
    auto* box = copy->transform()->Find("shell")->gameObject()->GetComponent<BoxCollider>();
    auto* capsule = copy->transform()->Find("shell")->gameObject()->GetComponent<CapsuleCollider>();
    ASSERT_TRUE(sphere && box && capsule);
    EXPECT_FLOAT_EQ(sphere->radius, 0.75f);
    EXPECT_EQ(sphere->center, Vector3(0.5f, 0, 0));
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_EQ(box->size, Vector3(2, 1, 3));
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    // The box's JSON gives no isTrigger, so this is the default.
    EXPECT_FALSE(box->isTrigger);
    EXPECT_FLOAT_EQ(capsule->radius, 0.25f);
    EXPECT_FLOAT_EQ(capsule->height, 4.0f);
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FALSE(capsule->enabled());
    // The sphere's own object has no body; the one it reports is found on its parent.
    EXPECT_EQ(sphere->attachedRigidbody(), copy->GetComponent<Rigidbody>());
    EXPECT_EQ(copy->GetComponent("Collider"), nullptr);  // by the base name: only the children have one
    EXPECT_EQ(copy->transform()->Find("ball")->gameObject()->GetComponent("Collider"), sphere);
    EXPECT_TRUE(problems.empty());

    // Two copies meet: the body's root hears its child's contact; the disabled capsule and
    // the prototype itself take no part.
    copy->AddComponent<Recorder>();
    GameObject* other = Instantiate(proto.get());
    // Without a new name both roots would be "Ball(Clone)" and the log could not tell them apart.
    other->set_name("Other");
    other->AddComponent<Recorder>();
    copy->transform()->set_position({0, 0, 0});
    other->transform()->set_position({2.0f, 0, 0});  // sphere centres 0.5 and 2.5: 2 apart, radii 0.75
    Physics::Simulate();
    EXPECT_TRUE(TakeLog().empty());
    // The spheres are now 1.4 apart, less than the 1.5 of their radii together, so they touch. The
    // boxes, 2 wide, overlap by 0.6 in x.
    other->transform()->set_position({1.4f, 0, 0});
    Physics::Simulate();
    Seq log = TakeLog();
    // Searched for, not compared by position, so the order in which the two sides are told does
    // not matter.
    EXPECT_NE(std::find(log.begin(), log.end(), "enter Ball(Clone)<-ball"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "enter Other<-ball"), log.end());
    // The two boxes overlap as well, but neither is a trigger.
    for (auto& e : log) EXPECT_EQ(e.find("shell"), std::string::npos) << e;
}

TEST_F(PhysicsTemplate, BadCapsuleDirectionAndDynamicBodyAreReported) {
    auto proto = Prototype(R"({
        "name": "Odd",
        "components": [ { "type": "Rigidbody", "isKinematic": false },
                        { "type": "CapsuleCollider", "direction": 7, "isTrigger": true } ] })");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(problems.empty());  // prototypes never wake up
    GameObject* odd = Instantiate(proto.get());
    // Stops here on a wrong count, since both entries are indexed next. The body's complaint comes
    // before the capsule's, as in the JSON.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("only kinematic bodies are simulated"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("direction 7 is not 0, 1 or 2; using 1 (y)"), std::string::npos)
        << problems[1];
    // The correction is written back to the field, so later readers see 1 and not 7.
    EXPECT_EQ(odd->GetComponent<CapsuleCollider>()->direction, 1);
    EXPECT_TRUE(odd->GetComponent<Rigidbody>()->isKinematic);
    // Along y: height 2, radius 0.5 reaches y = 1.
    Ball("probe", {0, 1.45f, 0});
    // The probe's centre is 0.45 above the capsule's top. Lying along x or z the capsule would
    // reach only y = 0.5, leaving 0.95, so the contact also shows which axis is used.
    Physics::Simulate();
    EXPECT_EQ(TakeLog(), (Seq{"enter probe<-Odd(Clone)"}));
}

}  // namespace
}  // namespace vt_test
