/*
 * Runs position, fade and fill tweens on one image in a headless world and checks them halfway, at
 * their end, after a kill and after the widget is destroyed.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/UITweens.h"

using namespace engine;

namespace {

class UITweenTest : public uitest::UITest {};

TEST_F(UITweenTest, WidgetTweensReachTheirEndAndDieWithTheWidget) {
    MakeCanvas();
    Image* img = Img(canvasGo->transform(), "img");
    auto* rt = RectTransform::Of(img->gameObject());
    Tweens::AnchorPos(rt, {200, -100}, 0.5f);
    Tweens::GraphicFade(img, 0.0f, 0.5f);
    Tweens::ImageFill(img, 0.25f, 0.5f);
    // A step is 1/60 s, so 15 steps are 0.25 s, half of each tween; the next 15 bring them exactly
    // to their ends.
    Step(15);
    EXPECT_GT(img->color().a, 0.0f);
    EXPECT_LT(img->color().a, 1.0f);
    Step(15);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -100.0f);
    EXPECT_FLOAT_EQ(img->color().a, 0.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);

    // Killing by the widget stops its tweens where they are.
    Tweens::AnchorPosX(rt, 0.0f, 1.0f);
    Step(30);
    float mid = rt->anchoredPosition().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 200.0f);
    EXPECT_EQ(Tweens::Kill(rt), 1);
    Step(30);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, mid);

    // A tween whose widget is destroyed ends silently.
    Tweens::GraphicFade(img, 1.0f, 1.0f);
    Destroy(img->gameObject());
    // 70 steps are about 1.17 s, past the fade's full second.
    Step(70);
    EXPECT_FALSE(Tweens::IsTweening(static_cast<Graphic*>(img)));
}

}  // namespace
