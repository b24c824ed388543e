/*
 * Builds tweens for common widget properties by handing TargetTo a getter, a setter, an end value
 * and a duration. The lambdas capture nothing and receive the widget as an argument, so they hold
 * no pointer of their own to it. Writes go through the widgets' public setters.
 */
#pragma once
// Tweens of widget properties. Each is bound to its widget: it dies with it and the
// by-target calls (kill, complete, rewind, pause) reach it through the widget.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::Tweens {

inline Tween AnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    return TargetTo(
        rt, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.set_anchoredPosition(v); }, end, duration);
}
// The setter reads y afresh at every step and writes it back unchanged. That lets this run
// together with AnchorPosY on one widget: if the other tween has moved y to 40, the next x step
// keeps 40.
inline Tween AnchorPosX(RectTransform* rt, float x, float duration) {
    return TargetTo(
        rt, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) { r.set_anchoredPosition({v, r.anchoredPosition().y}); }, x, duration);
}
// Mirror of AnchorPosX: x is read again at each step, so a change made to it meanwhile is kept.
inline Tween AnchorPosY(RectTransform* rt, float y, float duration) {
    return TargetTo(
        rt, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) { r.set_anchoredPosition({r.anchoredPosition().x, v}); }, y, duration);
}
// Colour and alpha of any graphic (images, texts, raw images).
inline Tween GraphicColor(Graphic* g, const Color& end, float duration) {
    return TargetTo(
        g, [](Graphic& x) { return x.color(); }, [](Graphic& x, Color c) { x.set_color(c); }, end, duration);
}
inline Tween GraphicFade(Graphic* g, float alpha, float duration) {
    return TargetTo(
        g, [](Graphic& x) { return x.color().a; },
        [](Graphic& x, float a) {
            // Only alpha is replaced in a fresh copy of the colour, so red, green and blue changed
            // by other code during the fade survive.
            Color c = x.color();
            c.a = a;
            x.set_color(c);
        },
        alpha, duration);
}
inline Tween ImageFill(Image* img, float end, float duration) {
    return TargetTo(
        img, [](Image& i) { return i.fillAmount(); }, [](Image& i, float f) { i.set_fillAmount(f); }, end,
        duration);
}
inline Tween SliderValue(Slider* s, float end, float duration) {
    return TargetTo(
        s, [](Slider& x) { return x.value(); }, [](Slider& x, float v) { x.set_value(v); }, end, duration);
}
inline Tween CanvasGroupFade(CanvasGroup* g, float alpha, float duration) {
    return TargetTo(
        g, [](CanvasGroup& x) { return x.alpha(); }, [](CanvasGroup& x, float a) { x.set_alpha(a); }, alpha,
        duration);
}

}  // namespace engine::Tweens
