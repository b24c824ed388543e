/*
 * Boots a headless engine for each test, builds small scenes, and turns engine callbacks into
 * strings that a test compares with an expected list. A test makes its objects, steps the engine,
 * then calls TakeLog, which returns the lines written since the last call and empties the log.
 * Recorders write to that one shared log, so the order of its lines is the order in which
 * callbacks arrived, across objects.
 */
#pragma once
// Shared set-up of the physics and input tests: a booted headless engine, a call log, and a
// component that writes every contact and pointer call into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace vt_test {

using namespace engine;

// A static inside an inline function is one object for the whole program, so a recorder and a test
// in different source files share the same vector.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Logs "<kind> <self><-<other>" for contacts and "<kind> <self>" for pointer calls.
class Recorder : public MonoBehaviour {
    VT_COMPONENT(Recorder)
public:
    std::string label;  // defaults to the object's name
    std::function<void(const std::string& kind, Collider* other)> hook;

    void OnTriggerEnter(Collider& o) override { Note("enter", &o); }
    void OnTriggerStay(Collider& o) override { Note("stay", &o); }
    void OnTriggerExit(Collider& o) override { Note("exit", &o); }
    void OnMouseDown() override { Note("down", nullptr); }
    void OnMouseDrag() override { Note("drag", nullptr); }
    void OnMouseUp() override { Note("up", nullptr); }
    void OnMouseUpAsButton() override { Note("upbutton", nullptr); }

private:
    void Note(const std::string& kind, Collider* other) {
        std::string self = label.empty() ? gameObject()->name() : label;
        // A contact gives "enter A<-B", a pointer call "down target". The label replaces only the
        // receiver's name; the other side appears under its object's name.
        Log().push_back(other ? kind + " " + self + "<-" + other->gameObject()->name() : kind + " " + self);
        // Runs after the line is logged, so lines the hook causes come later in the log.
        if (hook) hook(kind, other);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        // The process id keeps test processes that run side by side out of each other's data
        // directory.
        o.dataDir = ::testing::TempDir() + "vt_engine_physics-" + std::to_string(::getpid());
        App::Boot(o);
        Log().clear();
    }
    void TearDown() override {
        App::ResetWorld();
        // Cleared after the reset, so lines written during it do not reach the next test.
        Log().clear();
    }

    static GameObject* Make(const std::string& name, const Vector3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        return go;
    }
    static SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = true) {
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    static BoxCollider* AddBox(GameObject* go, const Vector3& size, bool trigger = true) {
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // The direction picks the object's axis, 0 for x, 1 for y, 2 for z. The height includes both
    // caps.
    static CapsuleCollider* AddCapsule(GameObject* go, float radius, float height, int direction,
                                       bool trigger = true) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = direction;
        c->isTrigger = trigger;
        return c;
    }
    // An object with a trigger sphere and a recorder.
    static GameObject* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f) {
        GameObject* go = Make(name, pos);
        AddSphere(go, radius);
        go->AddComponent<Recorder>();
        return go;
    }
    static std::vector<std::string> TakeLog() {
        // Must be a copy: a reference would be emptied by the clear below.
        auto out = Log();
        Log().clear();
        return out;
    }
};

}  // namespace vt_test
