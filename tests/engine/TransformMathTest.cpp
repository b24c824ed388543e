// World matrices and world-to-local points are written out term by term; they must give the
// numbers of the full matrix products and the full inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace vt_test {
namespace {

using namespace engine;

// The reference result, built from the local values alone so that it does not lean on the matrices
// under test. Read from the right: scale first, then rotate, then move.
Matrix4x4 FullTRS(const Transform* t) {
    return glm::translate(Matrix4x4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
           glm::scale(Matrix4x4(1.0f), t->localScale());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Angles are in degrees.
struct Pose {
    const char* name;
    Vector3 pos, euler, scale;
};

class TransformMath : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        App::Boot(o);
    }
    void TearDown() override { App::ResetWorld(); }
};

// Checks a chain of three: the root takes the pose under test, the middle has a fixed move, turn
// and uneven scale, and the leaf is only moved.
TEST_P(TransformMath, MatchesTheFullProducts) {
    const Pose& p = GetParam();
    GameObject* root = GameObject::Create("root");
    root->transform()->set_localPosition(p.pos);
    root->transform()->set_localEulerAngles(p.euler);
    root->transform()->set_localScale(p.scale);
    GameObject* mid = GameObject::Create("mid");
    mid->transform()->SetParent(root->transform(), false);
    mid->transform()->set_localPosition({0.3f, -1.7f, 2.25f});
    mid->transform()->set_localEulerAngles({10, 200, -35});
    mid->transform()->set_localScale({1.5f, 0.5f, 2.0f});
    GameObject* leaf = GameObject::Create("leaf");
    leaf->transform()->SetParent(mid->transform(), false);
    leaf->transform()->set_localPosition({-0.1f, 0.7f, 3.3f});

    const Matrix4x4 r = FullTRS(root->transform());
    // Parents multiply from the left, one level at a time. Float products depend on their
    // grouping, and the comparison below is exact, so this order matters.
    const Matrix4x4 m = r * FullTRS(mid->transform());
    const Matrix4x4 l = m * FullTRS(leaf->transform());
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(root->transform()->localToWorldMatrix()[c][k], r[c][k]) << c << "," << k;
            EXPECT_EQ(mid->transform()->localToWorldMatrix()[c][k], m[c][k]) << c << "," << k;
            EXPECT_EQ(leaf->transform()->localToWorldMatrix()[c][k], l[c][k]) << c << "," << k;
        }
    // A point placed in world space lands where the full inverse puts it.
    const Vector3 target(4.5f, -2.25f, 7.125f);
    // The middle's parent is the root, so its local position is the target taken through the
    // root's inverse. The w of 1 lets the translation count.
    const Vector3 expected = Vector3(glm::inverse(r) * Vector4(target, 1.0f));
    mid->transform()->set_position(target);
    EXPECT_EQ(mid->transform()->localPosition(), expected);
}

INSTANTIATE_TEST_SUITE_P(Poses, TransformMath,
                         ::testing::Values(Pose{"Unmoved", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           Pose{"MovedOnly", {3.7f, -12.1f, 0.35f}, {0, 0, 0}, {1, 1, 1}},
                                           Pose{"Rotated", {1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
                                           Pose{"Scaled", {-5, 0.5f, 9}, {0, 0, 0}, {2, 0.25f, 3}},
                                           Pose{"Mirrored", {0.1f, 0.2f, 0.3f}, {0, 180, 0}, {-1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero times NaN is NaN, so one bad coordinate spreads through the full products into other
// entries. A shortcut that leaves out zero terms would keep those finite and differ here.
TEST(TransformMathBroken, ANonFinitePositionSpoilsTheWholeMatrixAsBefore) {
    AppOptions o;
    o.headless = true;
    App::Boot(o);
    GameObject* go = GameObject::Create("broken");
    go->transform()->set_localPosition({std::nanf(""), 0, 0});
    const Matrix4x4 full = FullTRS(go->transform());
    const Matrix4x4& w = go->transform()->localToWorldMatrix();
    // NaN never equals itself, so only the places where it appears are compared.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(std::isnan(w[c][k]), std::isnan(full[c][k])) << c << "," << k;
    App::ResetWorld();
}

}  // namespace
}  // namespace vt_test
