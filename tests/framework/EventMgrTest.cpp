/*
 * Drives the event bus through short scenarios and compares what ran, and in which order, with an
 * expected trace. Most scenarios go through a Script, which registers labelled handlers, raises
 * events and appends each label to one string, so nested dispatches and removals show up as text
 * such as "a c | a c". The bus is shared by the whole process, so tests that build several
 * scenarios reset it between them, before locals captured by old handlers can be called again. The
 * later tests send one payload of each kind through the bus, and check that registrations made by
 * a component end with that component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

using namespace engine;

namespace {

// Plain observers: only their addresses matter.
int A, B, C;
const std::string E = "evt";
const std::string F = "other";

// Builds a scenario on the bus and records which handlers ran, "|" between phases.
struct Script {
    std::string trace;
    // The space goes in only once the trace holds something, so "a" then "b" gives "a b" and an
    // expected text needs no leading blank.
    void Note(const std::string& s) { trace += trace.empty() ? s : " " + s; }
    void Mark() { Note("|"); }
    // The handler keeps a pointer to this Script, so the script must outlive every dispatch that
    // can still reach the registration. The cast to a plain pointer picks the overload for
    // observers that are not components.
    void On(const std::string& ev, const int& obs, std::string label, std::function<void()> extra = {},
            int priority = 1) {
        EventMgr::AddEventListener(
            ev, static_cast<const void*>(&obs),
            [this, label, extra](const EventArg&) {
                // The label is written before the extra step runs. A nested dispatch or a throw
                // inside that step therefore appears after the label of the handler that caused
                // it.
                Note(label);
                if (extra) extra();
            },
            priority);
    }
    void Raise(const std::string& ev) { EventMgr::DispachEvent(ev); }
    void Off(const std::string& ev, const int& obs) {
        EventMgr::RemoveEventListener(ev, static_cast<const void*>(&obs));
    }
    void OffAll(const int& obs) { EventMgr::RemoveDialogAllEvent(static_cast<const void*>(&obs)); }
};

// One scenario: run fills the script, and expected is the whole trace it must leave, phase marks
// included.
struct BusCase {
    const char* name;
    std::function<void(Script&)> run;
    const char* expected;
};

class EventBusTest : public vt_test::FrameworkTest {};

TEST_F(EventBusTest, OrderRemovalAndReentrancy) {
    const std::vector<BusCase> cases = {
        {"handlers run in registration order",
         [](Script& s) {
             s.On(E, A, "a");
             s.On(E, B, "b");
             s.On(E, C, "c");
             s.Raise(E);
         },
         "a b c"},
        {"a double registration runs twice; removal takes the earlier one",
         [](Script& s) {
             s.On(E, A, "a1");
             s.On(E, B, "b");
             // Observer A now holds two registrations with B between them. The single Off below
             // takes a1, the earlier, so the second phase reads "b a2" and not "a1 b".
             s.On(E, A, "a2");
             s.Raise(E);
             s.Mark();
             s.Off(E, A);
             s.Raise(E);
         },
         "a1 b a2 | b a2"},
        {"RemoveDialogAllEvent takes every handler of the observer under every name",
         [](Script& s) {
             s.On(E, A, "a1");
             s.On(E, A, "a2");
             s.On(F, A, "fa");
             s.On(E, B, "b");
             s.OffAll(A);
             s.Raise(E);
             s.Raise(F);
         },
         "b"},
        {"a callback that removes a later handler stops its call in this dispatch",
         [](Script& s) {
             // Handler a runs first and takes b away while the dispatch is still under way, yet c
             // must be reached. In the second phase the same Off finds no handler of B left and
             // changes nothing.
             s.On(E, A, "a", [&s] { s.Off(E, B); });
             s.On(E, B, "b");
             s.On(E, C, "c");
             s.Raise(E);
             s.Mark();
             s.Raise(E);
         },
         "a c | a c"},
        {"a callback that removes itself: the rest still run",
         [](Script& s) {
             // The registration goes away while its own callback is still executing, so the bus
             // must neither lose its place, which would skip b, nor call a again in the second
             // phase.
             s.On(E, A, "a", [&s] { s.Off(E, A); });
             s.On(E, B, "b");
             s.Raise(E);
             s.Mark();
             s.Raise(E);
         },
         "a b | b"},
        {"a handler added during a dispatch waits for the next one",
         [](Script& s) {
             // The flag is held by a shared pointer because the lambda is copied on its way to the
             // bus; all copies then read and clear the same flag.
             auto once = std::make_shared<bool>(true);
             s.On(E, A, "a", [&s, once] {
                 if (*once) s.On(E, B, "new");
                 *once = false;
             });
             s.Raise(E);
             s.Mark();
             s.Raise(E);
         },
         "a | a new"},
        {"a nested dispatch of the same event runs to its end first",
         [](Script& s) {
             auto once = std::make_shared<bool>(true);
             // The flag stops the recursion: the outer a clears it and raises E again, and the
             // inner a returns at once. The inner dispatch runs a and b, then the outer one goes
             // on with its own b, giving "a a b b".
             s.On(E, A, "a", [&s, once] {
                 if (!*once) return;
                 *once = false;
                 s.Raise(E);
             });
             s.On(E, B, "b");
             s.Raise(E);
         },
         "a a b b"},
        {"a nested dispatch of another event runs in the middle",
         [](Script& s) {
             s.On(E, A, "a", [&s] { s.Raise(F); });
             s.On(F, C, "f");
             s.On(E, B, "b");
             s.Raise(E);
         },
         "a f b"},
        {"a handler removed by a nested dispatch is skipped by the outer one",
         [](Script& s) {
             s.On(E, A, "a", [&s] { s.Raise(F); });
             // By the time f runs, the outer dispatch of E has begun but has not reached b. The
             // removal must be seen by that outer dispatch too, although it was made inside a
             // dispatch of another event.
             s.On(F, C, "f", [&s] { s.Off(E, B); });
             s.On(E, B, "b");
             s.Raise(E);
         },
         "a f"},
        {"a handler added before a nested dispatch takes part in it, not in the outer one",
         [](Script& s) {
             auto once = std::make_shared<bool>(true);
             s.On(E, A, "a", [&s, once] {
                 if (!*once) return;
                 *once = false;
                 // The outer dispatch began with a and b, so c is new to it. The nested one begins
                 // after c was added and runs a, b, c; the outer one then finishes with b alone,
                 // which gives "a a b c b".
                 s.On(E, C, "c");
                 s.Raise(E);
             });
             s.On(E, B, "b");
             s.Raise(E);
         },
         "a a b c b"},
        {"unknown events and unknown observers: nothing happens",
         [](Script& s) {
             s.Off("nobody", A);
             s.OffAll(B);
             s.Raise("nobody");
             s.On(E, A, "a");
             // The event exists here but B has no handler under it; the removal must not take A's
             // handler instead.
             s.Off(E, B);
             s.Raise(E);
         },
         "a"},
        {"an emptied list raises nothing",
         [](Script& s) {
             s.On(E, A, "a");
             s.Off(E, A);
             s.Raise(E);
         },
         ""},
        {"higher priority first; equal priorities in registration order",
         [](Script& s) {
             s.On(E, A, "a", {}, 1);
             // Registered second but with priority 5, b moves ahead of both handlers of priority
             // 1, which keep their own order: "b a c".
             s.On(E, B, "b", {}, 5);
             s.On(E, C, "c", {}, 1);
             s.Raise(E);
         },
         "b a c"},
    };
    for (const BusCase& c : cases) {
        // Handlers left by the previous case point to a Script that has already ended, so the bus
        // must be emptied before anything is raised again.
        EventMgr::ResetForTests();
        Script s;
        c.run(s);
        EXPECT_EQ(s.trace, c.expected) << c.name;
    }
}

// The trace "a b f b" is built in three parts. The first raise writes "a" and throws before b is
// reached. After a is removed, the second raise writes "b". The last one writes "f" and, from
// inside that handler, "b", which shows that the dispatch cut short by the throw does not hinder
// later or nested ones.
TEST_F(EventBusTest, ACallbackErrorIsNotCaughtAndLeavesTheBusWorking) {
    Script s;
    s.On(E, A, "a", [] { throw std::runtime_error("boom"); });
    s.On(E, B, "b");
    EXPECT_THROW(s.Raise(E), std::runtime_error);
    s.Off(E, A);
    s.Raise(E);
    s.On(F, C, "f", [&s] { s.Raise(E); });
    s.Raise(F);
    EXPECT_EQ(s.trace, "a b f b");
}

// Payloads: each accessor gives the value of its own kind and the default for any other.
TEST_F(EventBusTest, PayloadAccessorsFailSafely) {
    GameObject* go = GameObject::Create("ball");
    const std::vector<Vector3> points = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    struct Row {
        const char* name;
        EventArg arg;
        EventArg::Kind kind;
    };
    // Each row's payload differs from the fallback passed to its accessor below, for instance 7
    // against -1, so a value that was read cannot be mistaken for a default.
    const std::vector<Row> rows = {
        {"none", EventArg(), EventArg::Kind::None},
        {"int", EventArg(7), EventArg::Kind::Int},
        {"float", EventArg(2.5f), EventArg::Kind::Float},
        {"bool", EventArg(true), EventArg::Kind::Bool},
        {"string", EventArg("gold"), EventArg::Kind::String},
        {"vector", EventArg(Vector3(1, 2, 3)), EventArg::Kind::Vector3},
        {"points", EventArg(points), EventArg::Kind::Vector3Array},
        {"object", EventArg(go), EventArg::Kind::Object},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each payload travels through the bus unchanged.
        EventArg got;
        // The listener below writes into a local of this pass; without the reset, the next row's
        // dispatch would also call the listener of a pass that has ended.
        EventMgr::ResetForTests();
        EventMgr::AddEventListener(E, &A, [&got](const EventArg& a) { got = a; });
        EventMgr::DispachEvent(E, r.arg);
        const EventArg& a = got;
        EXPECT_EQ(a.kind(), r.kind);
        EXPECT_EQ(a.AsInt(-1), r.kind == EventArg::Kind::Int ? 7 : -1);
        EXPECT_EQ(a.AsFloat(-1.0f), r.kind == EventArg::Kind::Float ? 2.5f : -1.0f);
        // The bool payload is true and the fallback false, so the result is true for the bool row
        // alone.
        EXPECT_EQ(a.AsBool(false), r.kind == EventArg::Kind::Bool);
        EXPECT_EQ(a.AsString(), r.kind == EventArg::Kind::String ? "gold" : "");
        EXPECT_EQ(a.AsVector3(Vector3(-1.0f)),
                  r.kind == EventArg::Kind::Vector3 ? Vector3(1, 2, 3) : Vector3(-1.0f));
        EXPECT_EQ(a.AsVector3Array(),
                  r.kind == EventArg::Kind::Vector3Array ? points : std::vector<Vector3>{});
        EXPECT_EQ(a.AsGameObject(), r.kind == EventArg::Kind::Object ? go : nullptr);
        EXPECT_EQ(a.As<Transform>(), nullptr) << "an object of another class reads as null";
    }
    // A handle whose object is gone reads as null.
    EventArg held(go);
    Destroy(go);
    // Destroy takes effect at the end of the frame, so a step is needed before the handle can read
    // as null.
    engine::App::Step(1.0 / 60.0);
    EXPECT_EQ(held.AsGameObject(), nullptr);
    // Losing the object changes what the accessor returns, not the kind: a receiver can still tell
    // a dead object from an empty payload.
    EXPECT_EQ(held.kind(), EventArg::Kind::Object);
}

// A component that listens with itself as the observer, as the game's components do.
class Listener : public MonoBehaviour {
    VT_COMPONENT(Listener)
public:
    // Must be set before an event arrives, because the handler writes through it without a null
    // check.
    std::vector<std::string>* log = nullptr;
    std::string label;
    void Listen(std::string_view ev) {
        // The component itself is passed as the observer, which lets the bus tie the registration
        // to its lifetime.
        EventMgr::AddEventListener(ev, this, [this](const EventArg&) { log->push_back(label); });
    }
};
VT_REGISTER_COMPONENT(Listener)

TEST_F(EventBusTest, DestroyedComponentsAreNeverCalled) {
    std::vector<std::string> log;
    auto make = [&log](const char* label) {
        auto* l = GameObject::Create(label)->AddComponent<Listener>();
        l->log = &log;
        l->label = label;
        l->Listen(E);
        return l;
    };
    Listener* early = make("early");
    Listener* doomed = make("doomed");
    Listener* late = make("late");
    EXPECT_EQ(EventMgr::HandlerCount(E, doomed), 1) << "the component overload tracks the component";

    // Destruction waits for the end of the frame; until then the listener is still called.
    Destroy(doomed->gameObject());
    EventMgr::DispachEvent(E);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "doomed", "late"}));
    engine::App::Step(1.0 / 60.0);
    log.clear();
    EventMgr::DispachEvent(E);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"})) << "gone without removing itself";
    // The count has dropped as well: the dead component's registration is gone from the list, not
    // merely passed over.
    EXPECT_EQ(EventMgr::HandlerCount(E), 2);

    // Destroyed by an earlier handler of the same dispatch: the later one is skipped.
    EventMgr::ResetForTests();
    log.clear();
    // Registered first, so it runs ahead of the two components. DestroyImmediate acts at once,
    // unlike Destroy, so late is already gone when its turn comes.
    EventMgr::AddEventListener(E, &A, [&](const EventArg&) { DestroyImmediate(late->gameObject()); });
    early->Listen(E);
    late->Listen(E);
    EventMgr::DispachEvent(E);
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));

    // Registrations of a destroyed component are dropped before a removal looks for its
    // observer, so another listener's removal finds its own handler.
    EventMgr::RemoveEventListener(E, early);
    // Three registrations were made. The one of late is dropped as dead and the one of early is
    // removed by the call above, which leaves that of A.
    EXPECT_EQ(EventMgr::HandlerCount(E), 1);
    EXPECT_EQ(EventMgr::HandlerCount(E, &A), 1);
}

}  // namespace
