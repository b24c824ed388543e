/*
 * Checks the order of lifecycle calls on game objects and behaviours, along with copying, lookup
 * by path and poses through parents. A probe behaviour writes each call it gets into one shared
 * list, which the tests take and empty between steps. What is left in the list is therefore the
 * result of the last action alone. Creating, enabling and disabling act at once, whereas Start and
 * destruction wait for a frame, so it matters on which side of a Step the list is taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Shared by all probes, so the order of calls between different objects can be checked too.
std::vector<std::string> g_calls;

class Probe : public MonoBehaviour {
    VT_COMPONENT(Probe)
public:
    // Written before each call's name. A probe added to an active object wakes inside
    // AddComponent, before a test can set the label, so its first two calls are logged as "p".
    std::string label = "p";
    int updates = 0;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    // Counted and not logged, since an entry for each frame would bury the calls under test.
    void Update() override { ++updates; }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    // Naming the label here lets Instantiate carry it over to a copy; updates is not listed.
    void Fields(FieldVisitor& v) override { v.Field("label", label); }
};
VT_REGISTER_COMPONENT(Probe)

class LifecycleTest : public vt_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cleared after the base SetUp, so that no calls from before the test are left in the
        // list.
        g_calls.clear();
    }
    // Hands over the calls so far and leaves the list empty, so each check sees just what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

// Each rule of the lifecycle, with the calls it must produce.
TEST_F(LifecycleTest, RulesTable) {
    // Rule: creation on an active object runs Awake then OnEnable at once; Start waits for the frame.
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"})) << "creation: Awake, OnEnable";
    Step();
    EXPECT_EQ(Take(), (Calls{"p.Start"})) << "Start once before the first Update";
    EXPECT_EQ(p->updates, 1);
    Step();
    EXPECT_TRUE(Take().empty()) << "Start runs only once";

    // Rule: a disabled behaviour does not start and does not update until enabled.
    GameObject* go2 = GameObject::Create("b");
    go2->SetActive(false);
    auto* q = go2->AddComponent<Probe>();
    // The object is inactive and Awake has not run, so here the label is in place before the first
    // call is logged.
    q->label = "q";
    EXPECT_TRUE(Take().empty()) << "inactive object: no Awake yet";
    go2->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"q.Awake", "q.OnEnable"})) << "activation wakes the component";
    q->set_enabled(false);
    EXPECT_EQ(Take(), (Calls{"q.OnDisable"})) << "disabling calls OnDisable";
    Step();
    EXPECT_TRUE(Take().empty()) << "disabled: no Start";
    EXPECT_EQ(q->updates, 0);
    q->set_enabled(true);
    // OnEnable came at once from set_enabled. Start was still owed, as the probe had not had an
    // enabled frame, and it comes in this step.
    Step();
    EXPECT_EQ(Take(), (Calls{"q.OnEnable", "q.Start"})) << "Start only while enabled";

    // Rule: deactivating calls OnDisable; reactivating calls OnEnable (no second Awake).
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "p.OnEnable"}));

    // Rule: Destroy takes effect at the end of the frame; the handle turns false then.
    Ref<GameObject> h(go);
    Ref<Probe> hp(p);
    // Until the frame ends this is only a request: no call is made and both handles stay true.
    Destroy(go);
    EXPECT_TRUE(h) << "still usable until the end of the frame";
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(h) << "object handle false after destruction";
    EXPECT_FALSE(hp) << "component handle false after destruction";
}

TEST_F(LifecycleTest, SceneObjectsAllAwakeBeforeAnyStart) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>()->label = "a";
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Probe>()->label = "b";
    // Drops the Awake and OnEnable calls that AddComponent made, leaving the two Start calls, in
    // order of creation.
    Take();
    Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start"}));
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndTheirHandles) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>()->label = "c";
    Ref<GameObject> hc(child);
    Take();
    // Only the parent is named. The child has not started yet, so the step shows both its Start
    // and its end.
    Destroy(parent);
    Step();
    EXPECT_FALSE(hc);
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.OnDisable", "c.OnDestroy"})) << "Start ran in that frame, then the end-of-frame destruction";
}

TEST_F(LifecycleTest, ComponentDestroyLeavesObject) {
    GameObject* go = GameObject::Create("x");
    auto* p = go->AddComponent<Probe>();
    Take();
    Step();
    Take();
    // Takes the component alone; the object and its transform remain.
    Destroy(p);
    Step();
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, CloneNamingAndReferenceRemap) {
    GameObject* root = GameObject::Create("Ball");
    GameObject* child = GameObject::Create("text_num");
    child->transform()->SetParent(root->transform());
    auto* p = root->AddComponent<Probe>();
    p->label = "orig";
    root->transform()->set_localPosition({1, 2, 3});
    Take();
    GameObject* copy = Instantiate(root);
    EXPECT_EQ(copy->name(), "Ball(Clone)");
    EXPECT_EQ(copy->transform()->Find("text_num")->gameObject()->name(), "text_num") << "children keep their names";
    EXPECT_EQ(copy->GetComponent<Probe>()->label, "orig");
    EXPECT_NE(copy->GetComponent<Probe>(), p);
    // The copy's label is already "orig" in its Awake, so fields are copied before the copy wakes.
    // The original gets no calls.
    EXPECT_EQ(Take(), (Calls{"orig.Awake", "orig.OnEnable"}));
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(LifecycleTest, FindByPath) {
    GameObject* a = GameObject::Create("UILayer");
    GameObject* b = GameObject::Create("Camera");
    b->transform()->SetParent(a->transform());
    GameObject* c = GameObject::Create("Camera");  // another camera at the root
    EXPECT_EQ(GameObject::Find("UILayer/Camera"), b);
    EXPECT_EQ(a->transform()->Find("Camera"), b->transform());
    // The leading slash starts the search at the root, so the camera under UILayer is passed over.
    EXPECT_EQ(GameObject::Find("/Camera"), c);
    EXPECT_EQ(GameObject::Find("UILayer/Nothing"), nullptr);
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("UILayer/Camera"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(a->transform()->Find("Camera"), b->transform()) << "transform.Find sees inactive children";
}

TEST_F(LifecycleTest, WorldPoseThroughParents) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->set_position({10, 0, 0});
    parent->transform()->set_localEulerAngles({0, 90, 0});
    parent->transform()->set_localScale({2, 2, 2});
    GameObject* child = GameObject::Create("c");
    // With false the child keeps its local values and takes on the parent's pose; with true,
    // further down, it keeps its world pose and the local values change.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->set_localPosition({1, 0, 0});
    // Local (1, 0, 0) is scaled to 2, turned to (0, 0, -2) and moved by 10, which gives (10, 0,
    // -2).
    Vector3 w = child->transform()->position();
    // +90 about y turns x towards -z; scale 2.
    EXPECT_NEAR(w.x, 10.0f, 1e-4f);
    EXPECT_NEAR(w.z, -2.0f, 1e-4f);
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().z, -2.0f, 1e-4f) << "world pose kept when unparented";
    // Angles to quaternion and back. The angle about x stays well inside 90 degrees, where the
    // same turn could be written with other angles.
    Vector3 e = Quat::ToEuler(Quat::Euler(30, 45, 60));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

}  // namespace
