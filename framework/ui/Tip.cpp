/*
 * Plays one tip and removes it: ShowTip sets the text, makes text and image transparent, then
 * builds a sequence of two rises with a hold between them. Append adds a step at the end, and Join
 * runs a fade alongside the rise just appended, so the order of these calls is the timing: in by
 * 0.5 s, hold to 1 s, out by 1.5 s.
 */
#include "framework/ui/Tip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

using namespace engine;

VT_REGISTER_COMPONENT(Tip)

void Tip::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("text", text);
}

namespace {
Tween FadeText(Text* t, const Color& to, float duration) {
    return Tweens::TargetTo(
        t, [](Text& x) { return x.color(); }, [](Text& x, Color c) { x.set_color(c); }, to, duration);
}
Tween FadeImage(Image* i, const Color& to, float duration) {
    return Tweens::TargetTo(
        i, [](Image& x) { return x.color(); }, [](Image& x, Color c) { x.set_color(c); }, to, duration);
}
}  // namespace

void Tip::ShowTip(const std::string& str) {
    Transform* t = transform();
    t->set_localPosition(Vector3(0.0f));
    Text* txt = text.get();
    if (txt) txt->set_text(str);
    image = GetComponent<Image>();
    Image* img = image.get();
    const Color c = img ? img->color() : Color::White();
    if (txt) txt->set_color(Color(1, 1, 1, 0));
    // Only alpha changes, so the image keeps its tint; it peaks at 0.5 while the text reaches 1.
    if (img) img->set_color(Color(c.r, c.g, c.b, 0));

    // Heights are world heights: the local height just set, plus 5 and then plus 10.
    const float y0 = t->localPosition().y;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveY(t, y0 + 5.0f, 0.5f));
    if (img) s.Join(FadeImage(img, Color(c.r, c.g, c.b, 0.5f), 0.5f));
    if (txt) s.Join(FadeText(txt, Color(1, 1, 1, 1), 0.5f));
    s.AppendInterval(0.5f);
    s.Append(Tweens::MoveY(t, y0 + 10.0f, 0.5f));
    if (img) s.Join(FadeImage(img, Color(c.r, c.g, c.b, 0.0f), 0.5f));
    if (txt) s.Join(FadeText(txt, Color(1, 1, 1, 0), 0.5f));
    Ref<GameObject> self = gameObject();
    s.SetTarget(t).OnComplete([self] {
        if (GameObject* go = self.get()) Destroy(go);
    });
    sequence = s;
}
