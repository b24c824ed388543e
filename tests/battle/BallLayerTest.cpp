// Render layers of touching balls: the moves that contacts make, the cameras made on demand,
// and the lists kept clean when a ball leaves play.
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "battle/balls/LayerControl.h"
#include "battle/balls/LayerMgr.h"
#include "engine/core/Camera.h"

namespace {

using vt_test::BallField;

class BallLayerTest : public BallField {
protected:
    void SetUp() override {
        BallField::SetUp();
        auto* camObject = engine::GameObject::Create("Main Camera");
        main = camObject->AddComponent<engine::Camera>();
        control = camObject->AddComponent<LayerControl>();
    }
    BaseBall* Ball(float x) { return Spawn(engine::Vector3(x, 5.0f, 0.0f), 1, 10); }
    // A contact as the engine reports it: both balls, the first named handling it first.
    static void Meet(BaseBall* first, BaseBall* second) {
        LayerMgr::Instance().ReSetLayerUp(second, first);
        LayerMgr::Instance().ReSetLayerUp(first, second);
    }
    static void Part(BaseBall* first, BaseBall* second) {
        LayerMgr::Instance().ReSetLayerDown(second, first);
        LayerMgr::Instance().ReSetLayerDown(first, second);
    }
    std::vector<int> Masks() const {
        std::vector<int> m;
        for (auto& c : control->cameraList) m.push_back(c->cullingMask);
        return m;
    }
    engine::Camera* main = nullptr;
    LayerControl* control = nullptr;
};

TEST_F(BallLayerTest, ContactsStackTouchingBallsAndPartingLetsThemDrop) {
    BaseBall* a = Ball(-2);
    BaseBall* b = Ball(0);
    BaseBall* c = Ball(2);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_EQ(a->gameObject()->layer(), 9);

    Meet(a, b);
    EXPECT_EQ(a->Layer(), 10);
    EXPECT_EQ(b->Layer(), 9);
    Meet(c, a);
    Meet(c, b);  // c rises under a, lifting it
    EXPECT_EQ(a->Layer(), 11);
    EXPECT_EQ(c->Layer(), 10);
    EXPECT_EQ(b->Layer(), 9);
    EXPECT_EQ(Masks(), (std::vector<int>{1 << 9, 1 << 10, 1 << 11}));
    // Every object of a ball moves with it.
    engine::Transform* number = a->transform()->Find("text_num");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->gameObject()->layer(), 11);

    Part(c, b);
    EXPECT_EQ(c->Layer(), 9);
    EXPECT_EQ(a->Layer(), 10);
}

TEST_F(BallLayerTest, TheTopLayerIsThirty) {
    BaseBall* a = Ball(-1);
    a->set_Layer(30);
    LayerMgr::Instance().LayerUp(a);
    EXPECT_EQ(a->Layer(), 30);
}

TEST_F(BallLayerTest, OneCameraPerCallUpToTwentyTwo) {
    struct Case {
        int before, layer, after, lastMask;
    } cases[] = {
        {0, 9, 1, 1 << 9},
        {1, 12, 2, 1 << 10},
        {21, 30, 22, 1 << 30},
        {22, 30, 22, 1 << 30},
    };
    for (const Case& k : cases) {
        while (int(control->cameraList.size()) < k.before) control->LayerCameraCheck(30);
        ASSERT_EQ(int(control->cameraList.size()), k.before);
        control->LayerCameraCheck(k.layer);
        ASSERT_EQ(int(control->cameraList.size()), k.after) << "layer " << k.layer;
        EXPECT_EQ(control->cameraList.back()->cullingMask, k.lastMask);
    }
    // Each draws after the main camera and the lower layers, clearing depth only.
    float depth = main->depth;
    for (auto& cam : control->cameraList) {
        EXPECT_GT(cam->depth, depth);
        EXPECT_LT(cam->depth, 1.0f) << "the canvas camera draws last";
        EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
        EXPECT_EQ(cam->transform()->parent(), main->transform());
        depth = cam->depth;
    }
    EXPECT_EQ(main->cullingMask & LayerControl::BallLayersMask(), 0) << "a ball is drawn once";
}

TEST_F(BallLayerTest, ABallLeavingPlayIsForgottenByItsNeighbours) {
    BaseBall* a = Ball(-1);
    BaseBall* b = Ball(1);
    Meet(a, b);
    ASSERT_EQ(a->Layer(), 10);
    mgr->RemoveBall(b);  // dies while touching
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_TRUE(a->LowOverlapList.empty());

    BaseBall* again = Ball(3);  // b's object back from the pool
    EXPECT_TRUE(again->LowOverlapList.empty());
    EXPECT_TRUE(again->HighOverlapList.empty());
}

TEST_F(BallLayerTest, ADeadBallsContactsMoveNothing) {
    BaseBall* a = Ball(-1);
    BaseBall* b = Ball(1);
    b->dead = true;
    LayerMgr::Instance().ReSetLayerUp(b, a);
    EXPECT_EQ(a->Layer(), 9);
    EXPECT_TRUE(a->HighOverlapList.empty() && a->LowOverlapList.empty());
}

}  // namespace
