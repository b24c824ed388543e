// Exact overlap of collider pairs as the fixed step sees them, shapes placed by transforms.
#include "PhysicsFixture.h"

namespace vt_test {
namespace {

enum class K { Sphere, Box, Capsule };

// Plain data for one collider and its placement. Build reads the size fields that belong to the
// kind and ignores the rest, so a box may keep the default radius.
struct ShapeDef {
    K kind;
    Vector3 pos;
    // In degrees: a unit box turned by 45 about z points a corner along x, about 0.707 from its
    // centre.
    Vector3 euler{0.0f};
    Vector3 scale{1.0f};
    float radius = 0.5f;  // sphere, capsule
    Vector3 size{1.0f};   // box
    float height = 2.0f;  // capsule
    int direction = 1;    // capsule
    // In object space, so scale applies to it: an offset of 1 under scale 2 moves the shape by 2
    // in the world.
    Vector3 center{0.0f};
    Vector3 turn{0.0f};  // turns position and rotation together about the origin
};

ShapeDef S(Vector3 pos, float r) {
    // The radius is the fifth member of the aggregate, so rotation and scale are spelled out to
    // reach it. Reordering the members of ShapeDef would break these initialisers.
    return {K::Sphere, pos, {}, Vector3(1.0f), r};
}
ShapeDef B(Vector3 pos, Vector3 size, Vector3 euler = {}) {
    ShapeDef s{K::Box, pos, euler};
    s.size = size;
    return s;
}
ShapeDef C(Vector3 pos, float r, float h, int dir, Vector3 euler = {}) {
    ShapeDef s{K::Capsule, pos, euler, Vector3(1.0f), r};
    s.height = h;
    s.direction = dir;
    return s;
}
// Takes and returns a copy, as the two helpers below do, so they can be nested:
// Centered(Scaled(S(...), ...), ...).
ShapeDef Scaled(ShapeDef s, Vector3 scale) {
    s.scale = scale;
    return s;
}
// Giving both shapes of a pair the same turn keeps their relative placement, so the expected
// answer stays the same while the shapes leave the world axes.
ShapeDef Turned(ShapeDef s, Vector3 turn) {
    s.turn = turn;
    return s;
}
ShapeDef Centered(ShapeDef s, Vector3 c) {
    s.center = c;
    return s;
}

struct Case {
    const char* name;
    ShapeDef a, b;
    bool overlap;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failures then show the case name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const float R2 = std::sqrt(2.0f);

const Case kCases[] = {
    // sphere - sphere
    {"spheres apart", S({0, 0, 0}, 0.5f), S({1.001f, 0, 0}, 0.5f), false},
    {"spheres touching exactly", S({0, 0, 0}, 0.5f), S({1, 0, 0}, 0.5f), true},
    {"spheres overlapping", S({0, 0, 0}, 0.5f), S({0.4f, 0.4f, 0.3f}, 0.25f), true},
    {"sphere radius takes the largest scale", Scaled(S({0, 0, 0}, 0.5f), {1, 3, 1}), S({2, 0, 0}, 0.5f),
     true},
    {"sphere scaled but still apart", Scaled(S({0, 0, 0}, 0.5f), {1, 3, 1}), S({2.01f, 0, 0}, 0.5f), false},
    {"sphere center offset in object space", Centered(Scaled(S({0, 0, 0}, 0.5f), {2, 2, 2}), {1, 0, 0}),
     S({3.4f, 0, 0}, 0.5f), true},
    // sphere - box
    {"sphere touching a box face", B({0, 0, 0}, {2, 2, 2}), S({1.5f, 0, 0}, 0.5f), true},
    {"sphere near a box corner, bounds overlap only", B({0, 0, 0}, {2, 2, 2}), S({1.4f, 1.4f, 0}, 0.5f),
     false},
    {"sphere reaches the corner of a rotated box", B({0, 0, 0}, {2, 2, 2}, {0, 0, 45}), S({1.9f, 0, 0}, 0.5f),
     true},
    {"sphere just off the corner of a rotated box", B({0, 0, 0}, {2, 2, 2}, {0, 0, 45}),
     S({1.95f, 0, 0}, 0.5f), false},
    {"sphere inside a box", B({0, 0, 0}, {4, 4, 4}), S({0.5f, 0, 0}, 0.1f), true},
    {"box sides scale per axis", Scaled(B({0, 0, 0}, {1, 1, 1}), {4, 1, 1}), S({2.5f, 0, 0}, 0.5f), true},
    {"box scaled per axis, apart", Scaled(B({0, 0, 0}, {1, 1, 1}), {4, 1, 1}), S({0, 1.01f, 0}, 0.5f), false},
    // box - box
    {"boxes touching faces", B({0, 0, 0}, {1, 1, 1}), B({1, 0, 0}, {1, 1, 1}), true},
    {"boxes with a gap", B({0, 0, 0}, {1, 1, 1}), B({1.001f, 0, 0}, {1, 1, 1}), false},
    {"rotated box corner into a face", B({0, 0, 0}, {1, 1, 1}), B({1.2f, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
    {"rotated box beside a corner, bounds overlap only", B({0, 0, 0}, {1, 1, 1}),
     B({1, 1, 0}, {1, 1, 1}, {0, 0, 45}), false},
    // Two ridges crossing; turned off the world axes so only an edge-edge axis parts them.
    {"crossed ridges overlap", Turned(B({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), {0, 0, 30}),
     Turned(B({1.40f, 0, 0}, {1, 1, 1}, {0, 45, 0}), {0, 0, 30}), true},
    {"crossed ridges apart on an edge-edge axis", Turned(B({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), {0, 0, 30}),
     Turned(B({1.424f, 0, 0}, {1, 1, 1}, {0, 45, 0}), {0, 0, 30}), false},
    {"diamonds corner to corner", B({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
     B({R2 - 0.01f, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
    // capsules
    {"sphere touching a capsule cap", C({0, 0, 0}, 0.5f, 3, 1), S({1, 1, 0}, 0.5f), true},
    {"sphere off a capsule cap, bounds overlap only", C({0, 0, 0}, 0.5f, 3, 1), S({1, 1.5f, 0}, 0.5f), false},
    {"parallel capsules touching", C({0, 0, 0}, 0.5f, 3, 1), C({1, 0.5f, 0}, 0.5f, 3, 1), true},
    {"parallel capsules apart", C({0, 0, 0}, 0.5f, 3, 1), C({1.01f, 0, 0}, 0.5f, 3, 1), false},
    {"crossed capsules", C({0, 0, 0}, 0.5f, 3, 1), C({0.9f, 0, 0}, 0.5f, 3, 2), true},
    {"crossed capsules apart", C({0, 0, 0}, 0.5f, 3, 1), C({1.1f, 0, 0}, 0.5f, 3, 2), false},
    {"capsule turned by its object lies along x", C({0, 0, 0}, 0.5f, 3, 1, {90, 0, 0}), S({0, 0, 2.0f}, 0.5f),
     true},
    {"turned capsule is short across", C({0, 0, 0}, 0.5f, 3, 1, {90, 0, 0}), S({0, 1.01f, 0}, 0.5f), false},
    {"capsule height scales along its axis", Scaled(C({0, 0, 0}, 0.5f, 2, 0), {2, 1, 1}),
     S({2.5f, 0, 0}, 0.5f), true},
    {"capsule lying on a box", B({0, 0, 0}, {2, 2, 2}), C({0, 1.5f, 0}, 0.5f, 4, 0), true},
    {"capsule just above a box", B({0, 0, 0}, {2, 2, 2}), C({0, 1.6f, 0}, 0.5f, 4, 0), false},
    {"capsule passing a box edge", B({0, 0, 0}, {2, 2, 2}), C({0, 1.3f, 1.3f}, 0.5f, 4, 0), true},
    {"capsule passing a box edge, bounds overlap only", B({0, 0, 0}, {2, 2, 2}),
     C({0, 1.4f, 1.4f}, 0.5f, 4, 0), false},
    {"thin capsule through a box, ends outside", B({0, 0, 0}, {2, 2, 2}), C({0, 0.3f, 0}, 0.1f, 10, 0), true},
    {"capsule shorter than its width is a sphere", C({0, 0, 0}, 0.5f, 0.2f, 1), S({0, 1.01f, 0}, 0.5f),
     false},
};

class PhysicsOverlap : public EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    // Makes the object for one side of a case. Each side gets a recorder, so a contact is reported
    // once from either end.
    static GameObject* Build(const std::string& name, const ShapeDef& s) {
        Quaternion turn = Quat::Euler(s.turn);
        // The turn moves the position about the origin and is applied after the shape's own
        // rotation. With a turn of 30 about z, a position of (1.40, 0, 0) becomes about (1.212,
        // 0.7, 0).
        GameObject* go = Make(name, turn * s.pos);
        go->transform()->set_rotation(turn * Quat::Euler(s.euler));
        go->transform()->set_localScale(s.scale);
        // Held as the base class so that the centre can be set once below; the switch covers each
        // value of K, so it is set by then.
        Collider* c = nullptr;
        switch (s.kind) {
            case K::Sphere:
                c = AddSphere(go, s.radius);
                break;
            case K::Box:
                c = AddBox(go, s.size);
                break;
            case K::Capsule:
                c = AddCapsule(go, s.radius, s.height, s.direction);
                break;
        }
        c->center = s.center;
        go->AddComponent<Recorder>();
        return go;
    }
};

TEST_P(PhysicsOverlap, ReportsExactlyWhenShapesMeet) {
    const Case& c = GetParam();
    // Both creation orders: the pair test must not depend on which shape comes first.
    for (int order = 0; order < 2; ++order) {
        // In the second round A stays null until B exists, which reverses the order of
        // registration.
        GameObject* a = order == 0 ? Build("A", c.a) : nullptr;
        GameObject* b = Build("B", c.b);
        if (!a) a = Build("A", c.a);
        Physics::Simulate();
        // Stays empty for shapes that are apart, so a stray contact fails the comparison as well.
        std::vector<std::string> expected;
        if (c.overlap) {
            // Earlier registered first.
            if (order == 0)
                expected = {"enter A<-B", "enter B<-A"};
            else
                expected = {"enter B<-A", "enter A<-B"};
        }
        EXPECT_EQ(TakeLog(), expected) << c.name << " (order " << order << ")";
        // Destroyed at once, not at the end of a frame, because no frame runs here and the second
        // round needs a scene without these two.
        DestroyImmediate(a);
        DestroyImmediate(b);
        // Drops whatever the destruction logged, so that the next round compares only its own
        // lines.
        TakeLog();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsOverlap, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique: "spheres apart" becomes "spheres_apart". Two case names that differ only in
    // punctuation would clash. The cast matters because isalnum is undefined for negative char
    // values.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
}  // namespace vt_test
