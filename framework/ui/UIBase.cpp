/*
 * Gives a view access to its widgets by member name and passes on the calls for opening and
 * closing it. The by-name helpers go through GetObject, which reads `allObject`, so that map has
 * to be filled before they find anything. OnReset leads to UpdateView, with or without the
 * argument, and OnExit ends the slide-in run by the UIAnimation that OnLoaded fetched or added.
 * The by-name setters for text, sprite and active state write only when the value differs.
 */
#include "framework/ui/UIBase.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/ShowMsgPanel.h"
#include "framework/ui/UIAnimation.h"
#include "framework/ui/UIMgr.h"

using namespace engine;

void UIBase::OnLoaded() {
    UIAnimation* a = gameObject()->GetComponent<UIAnimation>();
    uIAnimation = a ? a : gameObject()->AddComponent<UIAnimation>();
}

void UIBase::OnReset() { UpdateView(); }

void UIBase::OnReset(const EventArg& arg) { UpdateView(arg); }

void UIBase::OnExit() {
    // Before OnLoaded there is no UIAnimation here, hence nothing to stop.
    if (UIAnimation* a = uIAnimation.get()) a->Exit();
}

Transform* UIBase::GetObject(std::string_view name) {
    auto it = allObject.find(name);
    // A child destroyed since it was entered gives null here and is logged just like an unknown
    // name.
    Transform* t = it == allObject.end() ? nullptr : it->second.get();
    if (!t) Debug::LogError("allObjec not exist name:" + std::string(name));
    return t;
}

void UIBase::LogNoComponent(std::string_view name) const {
    Debug::LogError(std::string(name) + ": not exist Button Component");
}

bool UIBase::GetActive(std::string_view name) {
    Transform* t = GetObject(name);
    return t && t->gameObject()->activeSelf();
}

void UIBase::SetActive(std::string_view name, bool value) {
    Transform* t = GetObject(name);
    if (t && t->gameObject()->activeSelf() != value) t->gameObject()->SetActive(value);
}

void UIBase::SetText(std::string_view name, const std::string& text) {
    Text* t = GetObject<Text>(name);
    if (t && t->text() != text) t->set_text(text);
}

void UIBase::SetText(std::string_view name, int value) { SetText(name, std::to_string(value)); }

void UIBase::SetSprite(std::string_view name, Sprite* sprite) {
    Image* img = GetObject<Image>(name);
    if (img && img->sprite() != sprite) img->set_sprite(sprite);
}

void UIBase::SetLocalPosition(std::string_view name, float x, float y) {
    // z becomes 0, whatever the template had there.
    if (Transform* t = GetObject(name)) t->set_localPosition(Vector3(x, y, 0.0f));
}

void UIBase::AddClickEvent(std::string_view name, std::function<void()> callback) {
    if (Button* b = GetObject<Button>(name)) b->onClick.AddListener(this, std::move(callback));
}

bool UIBase::GetActiveSelf() const { return gameObject()->activeSelf(); }

void UIBase::SetActive(bool value) { gameObject()->SetActive(value); }

Sequence UIBase::ButtonAnimation(std::string_view btnName, const Vector3& btnVec, std::string_view btnBgName,
                                 const Vector3& btnBgVec) {
    Transform* btn = GetObject(btnName);
    Transform* btnBg = GetObject(btnBgName);
    // Both lookups run before this check, so each missing name gets its own log line; the caller
    // then receives an empty Sequence.
    if (!btn || !btnBg) return {};
    Image* bgImage = GetObject<Image>(btnBgName);
    // Rewinding puts both back at their rest scale; the old loops are killed too, since a
    // rewound endless loop would otherwise wait paused for ever, one more each call.
    for (Transform* t : {btn, btnBg}) {
        Tweens::Rewind(t);
        Tweens::Kill(t);
    }
    if (bgImage) {
        Tweens::Rewind(bgImage);
        Tweens::Kill(bgImage);
    }

    Sequence s = Tweens::NewSequence();
    // btn: there and back (0.8 s each way); btnBg: one growth per 1.6 s, from the start.
    s.Insert(0.0f, Tweens::Scale(btn, btnVec, 0.8f).SetLoops(2, LoopType::Yoyo));
    s.Insert(0.0f, Tweens::Scale(btnBg, btnBgVec, 1.6f));
    if (bgImage) {
        // Alpha has to be 0 before the first fade, which would otherwise have no range to cover.
        // The whole colour is set, so a tint gives way to white.
        bgImage->set_color(Color(1, 1, 1, 0));
        auto fade = [bgImage](float alpha, float duration) {
            return Tweens::TargetTo(
                bgImage, [](Image& i) { return i.color().a; },
                [](Image& i, float a) {
                    Color c = i.color();
                    c.a = a;
                    i.set_color(c);
                },
                alpha, duration);
        };
        s.Insert(0.0f, fade(1.0f, 0.8f));
        // Begins where the first fade ends: 0.8 + 0.8 = 1.6 s, as long as btnBg's growth and btn's
        // 2 x 0.8 s, so all parts restart together.
        s.Insert(0.8f, fade(0.0f, 0.8f));
    }
    // With btn as its target, the sequence is reached by the Rewind and Kill on btn in the next
    // call.
    s.SetLoops(-1, LoopType::Restart).SetTarget(btn);
    return s;
}

std::vector<Vector3> UIBase::GetPoint(const Vector3& point, int length, int spacing) {
    std::vector<Vector3> out;
    if (length <= 0) return out;
    out.reserve(size_t(length));
    // Whole-number arithmetic on the half spacing, in 64 bits so no count overflows.
    const int64_t start = -int64_t(length - 1) * int64_t(spacing / 2);
    // Length 4 with spacing 100 starts at -3 * 50 = -150 and gives x = -150, -50, 50, 150.
    for (int i = 0; i < length; ++i) out.emplace_back(float(start + int64_t(i) * spacing), point.y, point.z);
    return out;
}

void UIBase::ShowMsg(const std::string& msg) {
    UIMgr* ui = UIMgr::Instance();
    ui->OpenPanel<ShowMsgPanel>(false);
    // Null when the window could not be made; the message is then dropped.
    if (ShowMsgPanel* p = ui->GetActiveUIPanel<ShowMsgPanel>()) p->ShowMsg(msg);
}
