/*
 * Drives the rating popup through its three pages. Start() looks up the children and wires the
 * buttons, then InitData() shows the star page; a star leads through ChangStar1() to the result
 * page, and from there to the store or the suggestion page. OnGo() and OnSend() mark the player
 * record as rated, while OnClose() hides the popup and leaves the record alone. InitData() also
 * runs on each reopening, so a visit starts from the first page.
 */
#include "screens/popups/EvaPanel.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"

using namespace engine;

VT_REGISTER_COMPONENT(EvaPanel)

namespace {

// A missing child gives an empty Ref, which Show() passes over, so callers need no check of their
// own.
Ref<GameObject> Obj(Transform* root, const std::string& path) {
    Transform* t = root->Find(path);
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}
Ref<Button> Btn(Transform* root, const std::string& path) {
    Transform* t = root->Find(path);
    return t ? Ref<Button>(t->gameObject()->GetComponent<Button>()) : Ref<Button>();
}
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
void Show(const Ref<Button>& b, bool on) {
    if (Button* x = b.get()) x->gameObject()->SetActive(on);
}
void Rated() {
    // Sets the flag and asks for no save here.
    if (auto record = SaveGame::GetPlayerModel()) record->iSEva = true;
}

}  // namespace

std::string EvaPanel::StoreUrl() {
    std::string text;
    const std::string file = Application::assetsPath() + "/Settings/Store.json";
    if (!Resources::ReadFile(file, text)) {
        Debug::LogError("EvaPanel: cannot read " + file);
        return {};
    }
    try {
        auto j = nlohmann::json::parse(text);
        // The type is checked before get(), which would throw on a number or null. A file without
        // a usable text falls through to the last error, while broken JSON lands in the catch;
        // both end in an empty address.
        if (j.is_object() && j.contains("storeUrl") && j["storeUrl"].is_string()) return j["storeUrl"].get<std::string>();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("EvaPanel: bad store setting: ") + e.what());
        return {};
    }
    Debug::LogError("EvaPanel: no \"storeUrl\" in " + file);
    return {};
}

void EvaPanel::Start() {
    Transform* t = transform();
    tip1 = Obj(t, "tip1");
    tip2 = Obj(t, "tip2");
    tip3 = Obj(t, "tip3");
    btn_mask = Obj(t, "mask");
    shou = Obj(t, "tip1/shou");
    // The two arrays pair the numbered fields with the children's names: i = 0 fills btn_1 from
    // "tip1/btn1" and star1 from "tip2/star1", and its click reports 1 star.
    Ref<Button>* stars[] = {&btn_1, &btn_2, &btn_3, &btn_4, &btn_5};
    Ref<GameObject>* lit[] = {&star1, &star2, &star3, &star4, &star5};
    // Emptied first because the loop appends, and ChangStar1() counts on index i being star i + 1.
    starList.clear();
    for (int i = 0; i < 5; ++i) {
        *stars[i] = Btn(t, "tip1/btn" + std::to_string(i + 1));
        *lit[i] = Obj(t, "tip2/star" + std::to_string(i + 1));
        starList.push_back(*lit[i]);
        if (Button* b = stars[i]->get()) b->onClick.AddListener(this, [this, i] { ChangStar1(i + 1); });
    }
    btn_next = Btn(t, "tip2/btn_next");
    btn_go = Btn(t, "tip2/btn_go");
    btn_suggest = Btn(t, "tip2/btn_suggest");
    btn_send = Btn(t, "tip3/btn_send");
    btn_close = Btn(t, "btn_close");
    if (Transform* f = t->Find("tip3/InputField")) input = f->gameObject()->GetComponent<InputField>();
    if (GameObject* h = shou.get())
        Tweens::Scale(h->transform(), 1.1f, 0.2f).SetLoops(-1, LoopType::Yoyo);
    if (Button* b = btn_next.get()) b->onClick.AddListener(this, [this] { OnClose(); });
    if (Button* b = btn_close.get()) b->onClick.AddListener(this, [this] { OnClose(); });
    if (Button* b = btn_go.get()) b->onClick.AddListener(this, [this] { OnGo(); });
    if (Button* b = btn_suggest.get()) b->onClick.AddListener(this, [this] { OnSuggest(); });
    if (Button* b = btn_send.get()) b->onClick.AddListener(this, [this] { OnSend(); });
    // Must be set before InitData(), which returns at once without it.
    started_ = true;
    InitData();
}

void EvaPanel::InitData() {
    // OnReStart() can call this before Start() has found the children; Start() then makes the call
    // itself.
    if (!started_) return;
    Show(tip1, true);
    Show(tip2, false);
    Show(tip3, false);
    if (InputField* f = input.get()) f->set_text("");
}

void EvaPanel::ChangStar1(int count) {
    starCount = count;
    Show(tip1, false);
    Show(tip2, true);
    // Five stars offer the store button; fewer offer the suggestion and next buttons in its place.
    const bool all = count >= 5;
    Show(btn_go, all);
    Show(btn_suggest, !all);
    Show(btn_next, !all);
    // With count = 3, indices 0, 1 and 2 are lit and 3 and 4 are hidden, which also clears stars
    // left over from an earlier choice.
    for (size_t i = 0; i < starList.size(); ++i) Show(starList[i], all || int(i) < count);
}

void EvaPanel::OnGo() {
    Debug::Log("前往谷歌评价");
    const std::string url = StoreUrl();
    // StoreUrl() has already logged why an address is empty; the browser is then left alone and
    // the popup still closes.
    if (!url.empty() && openUrl) openUrl(url);
    gameObject()->SetActive(false);
    Rated();
}

void EvaPanel::OnSuggest() {
    Show(tip2, false);
    Show(tip3, true);
}

void EvaPanel::OnSend() {
    Debug::Log("发送评价");
    gameObject()->SetActive(false);
    Rated();
}

void EvaPanel::OnClose() {
    gameObject()->SetActive(false);
}
