/*
 * Plays a tank level-up popup and hands out its gold. InitData resets what the last opening left,
 * builds the cars and pops the panel in; StartShow then runs the merge and the stat rows as one
 * tween sequence, whose last callback, StartCounting, arms the three counters that Update advances
 * through Tick. The end of the online count brings in the two gold buttons. The field act holds
 * the current sequence, so InitData and Leave can kill it before they start another.
 */
#include "screens/popups/MaxUpPanel.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "framework/core/ConfigMgr.h"
#include "merge/QualityConfig.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/GrayEffect.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(MaxUpPanel)

namespace {

// A path with no child gives an empty Ref instead of a crash, so users of these fields test get()
// before touching them.
template <class T>
Ref<T> Child(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}
Ref<GameObject> Obj(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}

// The row of a tank level, or nothing for a level the table lacks.
const QualityConfig* Quality(int level) {
    // Levels count from 1 and rows from 0, so level 1 is rows[0]. The range check comes first
    // because level 0, asked for as the level before the first, would otherwise index far out of
    // bounds.
    const auto& rows = ConfigMgr::GetInstance()->Get<QualityConfig>();
    if (level < 1 || level > int(rows.size())) return nullptr;
    return &rows[size_t(level - 1)];
}

// The two overloads let InitData and StartShow scale rows and buttons through their refs; an empty
// ref is skipped.
void SetScale(const Ref<GameObject>& o, float s) {
    if (GameObject* g = o.get()) g->transform()->set_localScale(Vector3(s));
}
void SetScale(const Ref<Button>& b, float s) {
    if (Button* x = b.get()) x->transform()->set_localScale(Vector3(s));
}

}  // namespace

// GainText(12, 2) gives "12<color=#39FD77> (+2) </color>".
std::string MaxUpPanel::GainText(int total, int gain) {
    return std::to_string(total) + GAIN_OPEN + std::to_string(gain) + GAIN_CLOSE;
}

void MaxUpPanel::Start() {
    Transform* t = transform();
    before = Obj(t, "Before");
    after = Obj(t, "After");
    light = Child<Image>(t, "After/light");
    btn_close = Child<Button>(t, "After/btn_close");
    speed = Obj(t, "After/speed");
    power = Obj(t, "After/power");
    online = Obj(t, "After/online");
    text_speed = Child<Text>(t, "After/speed/text_speed");
    text_power = Child<Text>(t, "After/power/text_power");
    text_online = Child<Text>(t, "After/online/text_online");
    btn_video = Child<Button>(t, "After/btn_video");
    btn_get = Child<Button>(t, "After/btn_get");
    text_video = Child<Text>(t, "After/btn_video/Text");
    text_get = Child<Text>(t, "After/btn_get/Text");
    if (Button* b = btn_close.get()) b->onClick.AddListener(this, [this] { OnClose(); });
    if (Button* b = btn_get.get()) b->onClick.AddListener(this, [this] { OnGet(); });
    if (Button* b = btn_video.get()) b->onClick.AddListener(this, [this] { OnVideo(); });
    // The listeners are registered under this panel as owner, which is how OnDestroy can drop them
    // together.
    EventMgr::AddEventListener(EventName::GIVE_ADS_MAXLEVEL, this, [this](const EventArg& a) { GiveReward(a); }, 1);
    EventMgr::AddEventListener(EventName::GIVE_ADS_NO_MAXLEVEL, this, [this](const EventArg& a) { GiveNoReward(a); },
                               1);
    // Has to be set before the call below, since InitData returns at once while it is false.
    started_ = true;
    InitData();
}

void MaxUpPanel::OnDestroy() {
    EventMgr::RemoveDialogAllEvent(this);
}

// Gives null for a missing parent, a level outside 1 to GlobalLevels() or a prefab that fails to
// load. At level 1 the old cars ask for level 0 and so stay empty, which StartShow allows for.
GameObject* MaxUpPanel::MakeCar(int level, GameObject* parent, Vector2 at, float scale) {
    if (!parent || level < 1 || level > GlobalLevels()) return nullptr;
    GameObject* proto = ResourceMgr::Load<GameObject>("Texture/car" + std::to_string(level));
    if (!proto) return nullptr;
    GameObject* car = Instantiate(proto, parent->transform(), false);
    if (RectTransform* rt = RectTransform::Of(car)) rt->set_anchoredPosition(at);
    car->transform()->set_localScale(Vector3(scale));
    return car;
}

void MaxUpPanel::InitData() {
    if (!started_) return;  // the first opening runs it from Start, once the children are found
    // Killed before the cars are destroyed further down, because a show still running moves their
    // transforms and its callbacks would switch the panel's parts behind this reset.
    act.Kill();
    // Stops a count-up left from the last opening; StartCounting sets the flags again once the
    // rows are in.
    showSpeed = showPower = showOnline = false;
    if (GameObject* b = before.get()) b->SetActive(true);
    if (GameObject* a = after.get()) a->SetActive(false);
    if (Image* l = light.get()) {
        // The light's rotation loops without end, so it runs until it is killed here; otherwise
        // each opening would add another one.
        Tweens::Kill(l->transform());
        l->transform()->set_localScale(Vector3(0.0f));
    }
    // Scale 0 hides the rows and buttons while their objects stay in place; StartShow and Update
    // scale them back up.
    for (auto* row : {&speed, &power, &online}) SetScale(*row, 0.0f);
    for (auto* text : {&text_speed, &text_power, &text_online})
        if (Text* x = text->get()) x->set_text("");
    if (Text* x = text_video.get()) x->set_text(std::to_string(addGold * 2));
    if (Text* x = text_get.get()) x->set_text(std::to_string(addGold));
    for (auto* b : {&btn_video, &btn_get}) {
        // Update may have left a delayed scale-up on the button, which would bring it in too early
        // in the new show.
        if (Button* x = b->get()) Tweens::Kill(x->transform());
        SetScale(*b, 0.0f);
    }

    const int L = GroupMgr::level;
    // The cars are made anew at each opening, as the level may have changed; the old ones go first
    // so they don't pile up under their parents.
    for (auto* car : {&old_car1, &old_car2, &new_car}) {
        if (GameObject* c = car->get()) Destroy(c);
        *car = nullptr;
    }
    // The two old cars start 200 to each side of the middle and slide together in StartShow. The
    // new one hangs under After, which stays inactive until the merge.
    old_car1 = MakeCar(L - 1, before.get(), Vector2(-200.0f, 340.0f), 2.0f);
    old_car2 = MakeCar(L - 1, before.get(), Vector2(200.0f, 340.0f), 2.0f);
    new_car = MakeCar(L, after.get(), Vector2(0.0f, 325.0f), 1.0f);

    // The grey look marks the less attractive choice: with a video ready it goes to the plain
    // button, which still takes clicks. Without one it goes to the video button, which is also
    // made non-interactable.
    const bool ready = AppMgr::GetInstance()->JudgeAdsLoad(2);
    if (Button* g = btn_get.get()) {
        if (ready) GrayEffect::AddGray(g->gameObject());  // still usable
        else GrayEffect::RemoveGray(g->gameObject());
    }
    if (Button* v = btn_video.get()) {
        if (ready) GrayEffect::RemoveGray(v->gameObject());
        else GrayEffect::AddGray(v->gameObject());
        v->set_interactable(ready);
    }

    Transform* self = transform();
    // Drops tweens aimed at the panel itself, such as the shrink from Leave, whose last step would
    // deactivate the panel just reopened.
    Tweens::Kill(self);
    self->set_localScale(Vector3(0.2f));
    // The show begins only when the 0.3 s pop-in is done.
    act = Tweens::NewSequence().Append(Tweens::Scale(self, 1.0f, 0.3f)).AppendCallback([this] { StartShow(); });
    act.SetTarget(self);
}

int MaxUpPanel::GlobalLevels() {
    return int(ConfigMgr::GetInstance()->Get<QualityConfig>().size());
}

// Builds the whole show up front as one sequence. With all parts present the merge comes 0.4 s in,
// the rows start at 1.8 s and counting begins at 2.7 s.
void MaxUpPanel::StartShow() {
    Transform* self = transform();
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.3f);
    GameObject* c1 = old_car1.get();
    GameObject* c2 = old_car2.get();
    // The swap from the old pair to the new tank. The light starts turning here, though it stays
    // at scale 0 until its own step below.
    auto merged = [this] {
        if (GameObject* b = before.get()) b->SetActive(false);
        if (GameObject* a = after.get()) a->SetActive(true);
        if (Image* l = light.get())
            Tweens::LocalRotate(l->transform(), Vector3(0.0f, 0.0f, -360.0f), 4.0f, RotateMode::Beyond360)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart);
    };
    if (c1) s.Append(Tweens::MoveX(c1->transform(), 0.0f, 0.1f));
    else s.AppendInterval(0.1f);
    // Join runs this alongside the step just appended, so both cars meet in the middle at the same
    // moment.
    if (c2) s.Join(Tweens::MoveX(c2->transform(), 0.0f, 0.1f));
    s.AppendCallback(merged);
    if (GameObject* n = new_car.get()) s.Append(Tweens::Scale(n->transform(), 4.0f, 0.4f));
    if (Image* l = light.get()) s.Append(Tweens::Scale(l->transform(), 1.0f, 0.5f));
    s.AppendInterval(0.5f);
    s.AppendCallback([this] {
        // Rows drop in from triple size to 1. Power and online are switched off meanwhile, or they
        // would stand there at triple size while waiting for their turn.
        for (auto* row : {&speed, &power, &online}) SetScale(*row, 3.0f);
        if (GameObject* p = power.get()) p->SetActive(false);
        if (GameObject* o = online.get()) o->SetActive(false);
    });
    // Holds the local sequence by reference, so it may be called only while this method builds it;
    // the callbacks capture this instead.
    auto rowIn = [&s](const Ref<GameObject>& row) {
        if (GameObject* r = row.get()) s.Append(Tweens::Scale(r->transform(), 1.0f, 0.3f));
    };
    rowIn(speed);
    s.AppendCallback([this] {
        if (Text* x = text_speed.get()) x->set_text("0");
        if (GameObject* p = power.get()) p->SetActive(true);
    });
    rowIn(power);
    s.AppendCallback([this] {
        if (Text* x = text_power.get()) x->set_text("0");
        if (GameObject* o = online.get()) o->SetActive(true);
    });
    rowIn(online);
    s.AppendCallback([this] {
        if (Text* x = text_online.get()) x->set_text("0");
        StartCounting();
    });
    s.SetTarget(self);
    // Replaces the finished pop-in, so that a kill through act reaches the show.
    act = s;
}

// At level 1 there is no previous row, so the gain equals the whole total. With no row for the
// current level, totals and gains are all 0.
void MaxUpPanel::StartCounting() {
    const int L = GroupMgr::level;
    const QualityConfig* now = Quality(L);
    // A previous level the table lacks counts 0; without a row of its own nothing is gained.
    const QualityConfig* prev = now ? Quality(L - 1) : nullptr;
    auto set = [](Row& r, float& total, float& add, float& value, int t, int before) {
        r.total = t;
        r.gain = t - before;
        // CountFrames gives 30 or 60, never 0, so the divisions by frames here and in Tick are
        // sound.
        r.frames = CountFrames(float(t));
        r.frame = 0;
        total = float(t);
        add = total / float(r.frames);
        value = 0.0f;
    };
    set(rowSpeed_, totalSpeed, addSpeed, nowSpeed, now ? now->speed : 0, prev ? prev->speed : 0);
    set(rowPower_, totalPower, addPower, nowPower, now ? now->power : 0, prev ? prev->power : 0);
    set(rowOnline_, totalOnline, addOnline, nowOnline, now ? now->Online : 0, prev ? prev->Online : 0);
    showSpeed = showPower = showOnline = true;
}

// Advances one row by a frame and returns true just once, on the call that ends the count and
// writes the final text. That call comes after the last counted frame, so a 30-frame row takes 31
// calls. A total of 0 ends on the first call.
bool MaxUpPanel::Tick(Row& r, float& now, bool& counting, Text* text) {
    if (!counting) return false;
    if (r.frame < r.frames && now < float(r.total)) {
        ++r.frame;
        // Whole-number share of the total: 90 over 60 frames shows 1 on frame 1, 45 on frame 30
        // and 90 on frame 60. The product is taken in long long so a large total can't overflow
        // int.
        const int shown = r.total >= 0 ? int((long long)r.total * r.frame / r.frames) : 0;
        now = r.frame == r.frames ? float(r.total) : float(r.total) * float(r.frame) / float(r.frames);
        if (text) text->set_text(std::to_string(shown));
        return false;
    }
    counting = false;
    if (text) text->set_text(GainText(r.total, r.gain));
    return true;
}

void MaxUpPanel::Update() {
    Tick(rowSpeed_, nowSpeed, showSpeed, text_speed.get());
    Tick(rowPower_, nowPower, showPower, text_power.get());
    // Only the online row's end matters here. The video button grows in after 0.5 s and the plain
    // one after 1 s, so the doubled offer is seen first.
    if (Tick(rowOnline_, nowOnline, showOnline, text_online.get())) {
        if (Button* v = btn_video.get()) Tweens::Scale(v->transform(), 1.0f, 0.5f).SetDelay(0.5f);
        if (Button* g = btn_get.get()) Tweens::Scale(g->transform(), 1.0f, 0.5f).SetDelay(1.0f);
    }
}

void MaxUpPanel::Leave() {
    // Stops a show still running, whose callbacks would otherwise go on revealing rows and start
    // the count while the panel shrinks.
    act.Kill();
    Transform* self = transform();
    Tweens::Kill(self);
    GameObject* go = gameObject();
    // The object is deactivated after the shrink rather than at once, so the animation can be
    // seen.
    act = Tweens::NewSequence().Append(Tweens::Scale(self, 0.0f, 0.3f)).AppendCallback([go] { go->SetActive(false); });
    act.SetTarget(self);
}

// Sends the effect events first and then GOLD_ADD, the one that carries the amount.
void MaxUpPanel::Pay(int gold) {
    EventMgr::DispachEvent(EventName::SHOW_UP_EFFECT);
    EventMgr::DispachEvent(EventName::GET_GOLD_ACTION);
    EventMgr::DispachEvent(EventName::GOLD_ADD, gold);
}

void MaxUpPanel::OnClose() {
    // Closing pays no gold but still sends the same SHOW_UP_EFFECT as Pay.
    EventMgr::DispachEvent(EventName::SHOW_UP_EFFECT);
    Leave();
}

void MaxUpPanel::OnGet() {
    Pay(addGold);
    Leave();
}

void MaxUpPanel::OnVideo() {
    AndroidCallGame::adsEventType = AD_EVENT;
    AppMgr::GetInstance()->ShowAds(2);
    GiveReward();
}

void MaxUpPanel::GiveReward(const EventArg&) {
    // adsEventType is shared between the panels and tells which one asked for the video; a reward
    // meant for another is ignored.
    if (AndroidCallGame::adsEventType != AD_EVENT) return;
    Pay(addGold * 2);
    Leave();
}
