/*
 * Drives the overlay from events: Start looks up the child objects, wires buttons, subscribes the
 * handlers, signs the player in and then raises START_CHAPTER, which StartChapter turns into a
 * fresh battle bar. During a battle the kill, score and gold events update the bar, with figures
 * read from BattleModel, StageMgr and the player record. On the board, other events place hint
 * hands, the welfare badge, the upgrade popup and the first-game finger; those handlers do nothing
 * when BoardLink has no board. Coroutines and looping tweens outlive the call that starts them, so
 * handlers stop or kill the earlier run before starting another.
 */
#include "screens/board/HomePanel.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITweens.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameClock.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/Util.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppCallUm.h"
#include "framework/host/AppMgr.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/NumShow.h"
#include "framework/ui/Tip.h"
#include "framework/ui/UIMgr.h"
#include "merge/OfflineReward.h"
#include "screens/board/BoardLink.h"

using namespace engine;

VT_REGISTER_COMPONENT(HomePanel)

namespace {

// Gives an empty Ref when the root, the path or the component is missing. Callers test the Ref
// before use, so a layout without some part loses only that part.
template <class T>
Ref<T> Child(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}
Ref<GameObject> Obj(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
template <class T>
void ShowOf(const Ref<T>& c, bool on) {
    if (T* x = c.get()) x->gameObject()->SetActive(on);
}
void Play(std::string_view audio) {
    if (AudioMgr* a = AudioMgr::Instance()) a->PlayOneShot(audio);
}
// The battle's own camera comes first; the engine's main camera serves while BattleModel holds
// none.
Camera* MainCamera() {
    if (Camera* c = BattleModel::Instance()->MainCamera.get()) return c;
    return Camera::main();
}

// Days since 1970-01-01 of a stored day ("yyyy-MM-dd", a time after it allowed).
std::optional<long long> DayNumber(const std::string& text) {
    std::optional<LocalDateTime> d = GameClock::Parse(text);
    if (!d) return std::nullopt;
    // The time of day is dropped so that the difference is a whole number of days: 1970-01-03
    // 18:00 becomes midnight of the 3rd, 172800 seconds, day 2. Text that does not parse gives no
    // value.
    LocalDateTime midnight{d->year, d->month, d->day};
    return GameClock::SecondsBetween(LocalDateTime{1970, 1, 1}, midnight) / 86400;
}
std::string DayText(const LocalDateTime& t) { return fmt::format("{:04}-{:02}-{:02}", t.year, t.month, t.day); }

// The current UTC time as the default date-time text (month/day/year, 24-hour clock).
std::string UtcNowText() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                       t.tm_min, t.tm_sec);
}

}  // namespace

PlayerModel* HomePanel::Record() { return BattleModel::Instance()->GetPlayerModel(); }

// Must run before anything else in Start, since the listeners and the first refresh use these
// Refs. A missing group leaves tl, top or up null, which Child and Obj accept, so its members just
// stay empty.
void HomePanel::FindParts() {
    Transform* t = transform();
    // The canvas is taken from the direct parent. Without it CanvasPoint fails and the hint hands
    // are not placed.
    if (Transform* p = t->parent()) canvas = p->gameObject()->GetComponent<Canvas>();
    bg_topLeft = Obj(t, "bg_topLeft");
    Transform* tl = bg_topLeft ? bg_topLeft->transform() : nullptr;
    btn_setting = Child<Button>(tl, "btn_setting");
    btn_sound = Child<Button>(tl, "btn_sound");
    btn_music = Child<Button>(tl, "btn_music");
    btn_shake = Child<Button>(tl, "btn_shake");
    obj_sound = Obj(tl, "btn_sound");
    obj_music = Obj(tl, "btn_music");
    obj_shake = Obj(tl, "btn_shake");
    img_sound_on = Obj(tl, "btn_sound/img_sound_on");
    img_sound_off = Obj(tl, "btn_sound/img_sound_off");
    img_music_on = Obj(tl, "btn_music/img_music_on");
    img_music_off = Obj(tl, "btn_music/img_music_off");
    img_shake_on = Obj(tl, "btn_shake/img_shake_on");
    img_shake_off = Obj(tl, "btn_shake/img_shake_off");
    main_gold = Child<Text>(t, "gold_bg/text_gold");
    gold_textMgr = Child<TextMgr>(t, "gold_bg/TextMgr");
    icon_gold = Obj(t, "gold_bg/icon_gold");
    eff_shiqu = Obj(t, "gold_bg/icon_gold/eff_shiqu05");
    HomeCenter = Obj(t, "HomeCenter");
    swipe = Child<Text>(t, "HomeCenter/Text_swipe");
    HomePlayingTop = Obj(t, "HomePlayingTop");
    btn_pause = Child<Button>(t, "btn_pause");
    Transform* top = HomePlayingTop ? HomePlayingTop->transform() : nullptr;
    text_current = Child<Text>(top, "text_current");
    text_total = Child<Text>(top, "text_total");
    text_score = Child<Text>(top, "text_score");
    progress_ball = Child<Slider>(top, "progress_ball");
    img_total_end = Obj(top, "img_total_end");
    upPanel = Obj(t, "UpPanel");
    Transform* up = upPanel ? upPanel->transform() : nullptr;
    text_carOld = Child<Text>(up, "Text_old");
    text_carNew = Child<Text>(up, "Text_new");
    img_arrow = Obj(up, "img_arrow");
    btn_closeUp = Child<Button>(up, "btn_closeUp");
    btn_free = Child<Button>(up, "btn_free");
    shou_btn = Obj(t, "groupTip/shou_btn");
    shou_group = Obj(t, "groupTip/shou_group");
    welfare = Obj(t, "welfare");
    text_welfare = Child<Text>(t, "welfare/Text_welfare");
    img_welfare = Child<Image>(t, "welfare/img_welfare");
    welfare_tip = Obj(t, "welfare_tip");
    text_welfare_tip = Child<Text>(t, "welfare_tip/Text_welfareTip");
    fingerTip = Obj(t, "fingerTip");
    img_finger = Child<Image>(t, "fingerTip/finger");
}

void HomePanel::Start() {
    FindParts();
    if (Button* b = btn_setting.get()) b->onClick.AddListener(this, [this] { ClickSetting(); });
    if (Button* b = btn_sound.get()) b->onClick.AddListener(this, [this] { ClickSound(); });
    if (Button* b = btn_music.get()) b->onClick.AddListener(this, [this] { ClickMusic(); });
    if (Button* b = btn_shake.get()) b->onClick.AddListener(this, [this] { ClickShake(); });
    if (Button* b = btn_pause.get()) b->onClick.AddListener(this, [this] { ClickPause(); });
    if (Button* b = btn_closeUp.get()) b->onClick.AddListener(this, [this] { Show(upPanel, false); });
    if (Button* b = btn_free.get()) b->onClick.AddListener(this, [this] { OnFree(); });

    if (Transform* img = HomeCenter ? HomeCenter->transform()->Find("Image") : nullptr)
        Tweens::LocalMoveX(img, 130.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    if (Text* s = swipe.get()) Tweens::Scale(s->transform(), 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);

    Show(HomePlayingTop, false);
    UpdateGold();
    collectAnimation = gameObject()->AddComponent<CollectAnimation>();

    // Adapts a member function to an event callback. Each listener is registered under this, the
    // same key OnDestroy passes to RemoveDialogAllEvent, so that no callback is left holding a
    // destroyed panel.
    auto on = [this](std::string_view e, void (HomePanel::*fn)(const EventArg&)) {
        EventMgr::AddEventListener(e, this, [this, fn](const EventArg& a) { (this->*fn)(a); }, 1);
    };
    on(EventName::START_CHAPTER, &HomePanel::StartChapter);
    on(EventName::UPDATE_PLAYER, &HomePanel::UpdateGold);
    on(EventName::UPDATE_GOLD, &HomePanel::UpdateGold);
    on(EventName::UPDATE_GAME_STATE, &HomePanel::UpdateGameState);
    on(EventName::KILL_BALL, &HomePanel::KillBall);
    on(EventName::UPDATE_SCORE, &HomePanel::UpdateScore);
    on(EventName::SHOW_HOME_ABOUT, &HomePanel::ShowHomeAbout);
    on(EventName::HIDE_PAUSE, &HomePanel::HidePause);
    on(EventName::GET_GOLD_ACTION, &HomePanel::GetGoldAction);
    on(EventName::GOLD_ADD, &HomePanel::AddGold);
    on(EventName::PLAY_GLOD_ANIM, &HomePanel::PlayGoldAnim);
    on(EventName::HAND_CLICK, &HomePanel::HandClick);
    on(EventName::HAND_GROUP, &HomePanel::HandGroup);
    on(EventName::HAND_HIDE, &HomePanel::HandHide);
    on(EventName::SHOE_WELFARE, &HomePanel::ShowWelfare);
    on(EventName::HIDE_HOME_BAR, &HomePanel::HideHomeBar);
    on(EventName::SHOW_HOME_BAR, &HomePanel::ShowHomeBar);
    on(EventName::OPEN_FREEUP, &HomePanel::OpenFreeUp);
    on(EventName::GIVE_ADS_UP, &HomePanel::GiveAdUp);
    on(EventName::GIVE_ADS_NO_UP, &HomePanel::GiveAdNoUp);
    on(EventName::SHOW_TIP_FIRST_GAME, &HomePanel::MoveSecondBall);
    on(EventName::HIDE_TIP_FIRST_GAME, &HomePanel::HideFirstTip);

    // Sign-in comes before the first battle because StartChapter compares the record's loginDay
    // with today, and LoginGame is what fills loginDay in for a new player.
    LoginGame();
    RefreshToggles();
    started_ = true;
    EventMgr::DispachEvent(EventName::START_CHAPTER);
}

void HomePanel::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void HomePanel::OnReStart() {
    // The first opening starts its battle at the end of Start; a reopening before that frame
    // must not start a second one.
    if (started_) EventMgr::DispachEvent(EventName::START_CHAPTER);
}

// Waits for the first touch of a battle. Clearing isShowTip ends this check until the next
// StartChapter, and also makes SwipeHint give up if it is still in its opening half second.
void HomePanel::Update() {
    if (!isShowTip) return;
    const bool press = Input::GetMouseButtonDown(0);
    // touchCount is tested first, so GetTouch(0) is read only when exactly one finger is down.
    const bool moved = Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Moved;
    if (!press && !moved) return;
    Show(HomeCenter, false);
    isShowTip = false;
}

// ---- login and toggles ----

void HomePanel::LoginGame() {
    PlayerModel* r = Record();
    if (!r) return;
    // A new player gets an id made of the current UTC time and a random number. It must exist
    // before SignIn, which dereferences it, and the event announces it for saving.
    if (!r->userId || r->userId->empty()) {
        r->userId = UtcNowText() + std::to_string(Util::Random(1, 100000));
        EventMgr::DispachEvent(EventName::SAVE_GAME_ID);
    }
    AppCallUm::Instance()->SignIn(*r->userId);
    const LocalDateTime now = GameClock::Now();
    // Written only while empty, so loginDay stays the day of the first login and is not moved
    // forward by later ones.
    if (!r->loginDay || r->loginDay->empty()) r->loginDay = DayText(now);
    std::optional<long long> first = DayNumber(*r->loginDay);
    std::optional<long long> today = DayNumber(DayText(now));
    // Day numbers are compared rather than texts so that month ends work: first login on the 31st
    // and now the 1st of the next month differ by 1. A gap of 0, 2 or more leaves the flag as it
    // is.
    if (first && today && *today - *first == 1 && !r->isTorromLogin) r->isTorromLogin = true;
}

void HomePanel::RefreshToggles() {
    PlayerModel* r = Record();
    if (!r) return;
    // In the stored settings 1 means off and any other value means on; Flip writes 0 and 1 by the
    // same rule.
    auto set = [](int value, const Ref<GameObject>& on, const Ref<GameObject>& off) {
        Show(on, value != 1);
        Show(off, value == 1);
    };
    set(r->soundOpen, img_sound_on, img_sound_off);
    set(r->musicOpen, img_music_on, img_music_off);
    set(r->shakeOpen, img_shake_on, img_shake_off);
    // The offline reward is asked for here, once per Start, and only when the record's
    // isCommonGuide is set.
    if (r->isCommonGuide) OfflineReward::GetOfflineCar(*r);
}

// Swaps the two icons and the value together, so they cannot disagree: 1 becomes 0 and shows the
// on icon, anything else becomes 1 and shows the off icon.
void HomePanel::Flip(int& stored, const Ref<GameObject>& on, const Ref<GameObject>& off) {
    const int next = stored == 1 ? 0 : 1;
    Show(on, next == 0);
    Show(off, next == 1);
    stored = next;
}

void HomePanel::ClickSound() {
    PlayerModel* r = Record();
    if (!r) return;
    // Flip works on a copy because the new value is handed to AudioMgr. The record is written
    // directly only when there is no AudioMgr. ClickMusic does the same, while ClickShake has no
    // manager to tell and flips the record itself.
    int v = r->soundOpen;
    Flip(v, img_sound_on, img_sound_off);
    if (AudioMgr* a = AudioMgr::Instance()) a->OpenSound(v);
    else r->soundOpen = v;
}

void HomePanel::ClickMusic() {
    PlayerModel* r = Record();
    if (!r) return;
    int v = r->musicOpen;
    Flip(v, img_music_on, img_music_off);
    if (AudioMgr* a = AudioMgr::Instance()) a->OpenMusic(v);
    else r->musicOpen = v;
}

void HomePanel::ClickShake() {
    if (PlayerModel* r = Record()) Flip(r->shakeOpen, img_shake_on, img_shake_off);
}

void HomePanel::ClickSetting() {
    GameObject* items[3] = {obj_sound.get(), obj_music.get(), obj_shake.get()};
    // The sound item stands for the whole menu: if it is active the menu counts as open.
    const bool open = items[0] && items[0]->activeSelf();
    Sequence s = Tweens::NewSequence();
    if (open) {
        // Folding in: the last item first.
        if (items[2]) s.Insert(0.0f, Tweens::LocalMove(items[2]->transform(), Vector3(50, -50, 0), 0.3f));
        if (items[1]) s.Insert(0.1f, Tweens::LocalMove(items[1]->transform(), Vector3(50, -50, 0), 0.2f));
        if (items[0]) s.Insert(0.2f, Tweens::LocalMove(items[0]->transform(), Vector3(50, -50, 0), 0.1f));
        // Each start plus its length comes to 0.3 s (0 + 0.3, 0.1 + 0.2, 0.2 + 0.1), so the items
        // arrive together and the callback hides them only once folded. It holds Refs rather than
        // raw pointers, as it runs after this call has returned.
        s.AppendCallback([items = std::array<Ref<GameObject>, 3>{obj_sound, obj_music, obj_shake}] {
            for (const auto& o : items) Show(o, false);
        });
    } else {
        const float y[3] = {-140.0f, -225.0f, -310.0f};
        const float at[3] = {0.0f, 0.1f, 0.2f};
        const float len[3] = {0.3f, 0.2f, 0.1f};
        for (int i = 0; i < 3; ++i) {
            if (!items[i]) continue;
            // Activated before the move so that the unfolding can be seen. The items spread from
            // the folded point at y -50 down to -140, -225 and -310, again all arriving at 0.3 s.
            items[i]->SetActive(true);
            s.Insert(at[i], Tweens::LocalMove(items[i]->transform(), Vector3(50, y[i], 0), len[i]));
        }
    }
    s.SetTarget(transform());
    Play("btnAudio");
}

void HomePanel::ClickPause() {
    // Only a running battle can be paused; a press in any other state neither changes the state
    // nor opens the panel.
    if (BattleModel::Instance()->gameState != BattleModel::GAME_STATE::PLAYING) return;
    BattleControl::SetGameState(BattleModel::GAME_STATE::PAUSE);
    UIMgr::Instance()->OpenPanel("PausePanel");
    if (AudioMgr* a = AudioMgr::Instance()) a->StopMusic();
    Play("btnAudio");
}

void HomePanel::OnFree() {
    // Set before ShowAds so that the type is in place by the time the ad ends. The upgrade is not
    // given here but in GiveAdUp, on GIVE_ADS_UP.
    AndroidCallGame::adsEventType = AD_EVENT_FREE_UP;
    AppMgr::Instance()->ShowAds(2);
}

// ---- battle ----

void HomePanel::StartChapter(const EventArg&) {
    // Arms the swipe hint again: Update clears this at the first touch and SwipeHint checks it
    // before showing.
    isShowTip = true;
    if (Button* p = btn_pause.get())
        if (RectTransform* rt = RectTransform::Of(p->gameObject())) Tweens::AnchorPos(rt, Vector2(50, -50), 0.5f);
    Show(bg_topLeft, false);
    Show(HomeCenter, false);
    Show(welfare, false);
    Show(img_total_end, false);
    ShowOf(btn_pause, true);
    Show(HomePlayingTop, true);
    BattleModel* m = BattleModel::Instance();
    const int chapter = m->Chapter();
    if (Text* t = text_current.get()) t->set_text(std::to_string(chapter));
    // The bar runs from this chapter to the next, so chapter 4 shows 4 and 5 at its ends.
    if (Text* t = text_total.get()) t->set_text(std::to_string(chapter + 1));
    if (Slider* s = progress_ball.get()) s->set_value(0.0f);
    PlayerMgr::OnReset();
    if (AudioMgr* a = AudioMgr::Instance()) a->StartMusic();
    if (m->IsBossChapter()) ShowBossComing();
    // A hint left from the previous battle would otherwise hide this battle's hint when its own 3
    // seconds ran out.
    if (swipeCor_) StopCoroutine(swipeCor_);
    swipeCor_ = StartCoroutine(SwipeHint());
    PlayerModel* r = Record();
    battleStartGold = r ? r->gold : 0;
    // overChapter is raised only while today is still the first login day, and never lowered: the
    // chapter must be above the stored one.
    if (r && r->loginDay && *r->loginDay == DayText(GameClock::Now()) && r->overChapter < chapter)
        r->overChapter = chapter;
}

Coroutine HomePanel::SwipeHint() {
    co_await WaitForSeconds(0.5f);
    // The player may already have touched the screen during the wait, and then the hint is not
    // needed.
    if (!isShowTip) co_return;
    Show(HomeCenter, true);
    co_await WaitForSeconds(3.0f);
    Show(HomeCenter, false);
}

void HomePanel::ShowBossComing() {
    // The warning is instantiated once and reused for later boss chapters. If the prefab does not
    // load, the battle goes on without it.
    if (!BossComing) {
        GameObject* proto = ResourceMgr::Load<GameObject>(BOSS_COMING);
        if (!proto) {
            Debug::LogError(std::string("HomePanel: no boss warning ") + BOSS_COMING);
            return;
        }
        BossComing = Instantiate(proto, transform(), false);
    }
    GameObject* b = BossComing.get();
    b->SetActive(true);
    Transform* bt = b->transform();
    // The object is reused, so tweens from an earlier showing are killed first; an old one
    // finishing late would hide the new warning.
    Tweens::Kill(bt);
    if (CanvasGroup* g = b->GetComponent<CanvasGroup>()) {
        Tweens::Kill(g);
        g->set_alpha(1.0f);
        // Six yoyo loops of 0.5 s take 3 s, as long as the scale tween below whose end hides the
        // object. The even count brings alpha back to 1.
        Tweens::CanvasGroupFade(g, 0.7f, 0.5f).SetLoops(6, LoopType::Yoyo);
    }
    Tweens::Scale(bt, 1.0f, 3.0f).OnComplete([h = Ref<GameObject>(b)] {
        if (GameObject* o = h.get()) o->SetActive(false);
    });
    Play("bossAudio");
}

void HomePanel::KillBall(const EventArg& a) {
    Slider* s = progress_ball.get();
    if (!s) return;
    BattleModel* m = BattleModel::Instance();
    float value;
    if (m->IsBossChapter()) {
        // In a boss chapter the event itself carries the fill as a float, and events with another
        // kind of value are ignored. In other chapters the argument is not used and the fill comes
        // from the counts: 15 of 20 balls gives 0.75.
        if (a.kind() != EventArg::Kind::Float) return;
        value = a.AsFloat();
    } else {
        StageMgr* stages = StageMgr::Instance();
        const int all = stages ? stages->GetAllBallQuantity() : 0;
        if (all <= 0) return;  // a stage of no ball has nothing to fill
        value = float(m->killBalls) / float(all);
    }
    s->set_value(value);
    // The exact comparison holds for counts, since a number divided by itself is exactly 1: 20 of
    // 20 lights the end mark, 19 of 20 does not.
    if (value == 1.0f) Show(img_total_end, true);
}

void HomePanel::UpdateScore(const EventArg&) {
    Text* t = text_score.get();
    if (!t) return;
    // Rounded up, so a score of 12.1 shows as 13.
    t->set_text(std::to_string(int(std::ceil(BattleModel::Instance()->TotalScore))));
    Transform* tt = t->transform();
    // Scores can arrive faster than the 0.2 s shrink. The running tween is killed so that each one
    // starts from double size without two tweens pulling at the scale.
    Tweens::Kill(tt);
    tt->set_localScale(Vector3(2.0f));
    Tweens::Scale(tt, 1.0f, 0.2f);
}

void HomePanel::ShowHomeAbout(const EventArg&) { Show(HomePlayingTop, false); }

void HomePanel::HidePause(const EventArg&) {
    ShowOf(btn_pause, false);
    Show(bg_topLeft, true);
    GroupMgr* board = BoardLink::Board();
    // StartChapter hid the badge for the battle. It comes back only if the board is still marked
    // by ShowWelfare.
    if (board && board->isWelfare) Show(welfare, true);
}

void HomePanel::HideHomeBar(const EventArg&) {
    if (GameObject* top = HomePlayingTop.get())
        if (CanvasGroup* g = top->GetComponent<CanvasGroup>()) Tweens::CanvasGroupFade(g, 0.0f, 0.3f);
}

void HomePanel::ShowHomeBar(const EventArg&) {
    Show(HomePlayingTop, true);
    Show(img_total_end, false);
}

// ---- gold ----

void HomePanel::UpdateGold(const EventArg&) {
    PlayerModel* r = Record();
    if (!r) return;
    if (TextMgr* t = gold_textMgr.get()) t->SetText(NumShow::GetNumShow(r->gold, 2));
}

void HomePanel::UpdateGameState(const EventArg&) {
    const auto s = BattleModel::Instance()->gameState;
    // Only the two states that end a battle refresh the counter here.
    if (s == BattleModel::GAME_STATE::WIN || s == BattleModel::GAME_STATE::DEAD) UpdateGold();
}

void HomePanel::AddGold(const EventArg& a) { StartCoroutine(AddGoldLater(a.AsInt())); }

Coroutine HomePanel::AddGoldLater(int amount) {
    co_await WaitForSeconds(1.0f);
    // The record is fetched after the wait, not before, so no pointer is held across the second.
    // Several GOLD_ADD events may overlap, and each adds its own amount.
    if (PlayerModel* r = Record()) r->gold += amount;
    UpdateGold();
}

void HomePanel::PlayGoldAnim(const EventArg&) {
    Text* t = main_gold.get();
    if (!t) return;
    Transform* tt = t->transform();
    Tweens::NewSequence().Append(Tweens::Scale(tt, 1.5f, 0.1f)).Append(Tweens::Scale(tt, 1.0f, 0.1f)).SetTarget(tt);
}

void HomePanel::GetGoldAction(const EventArg&) {
    if (CollectAnimation* c = collectAnimation.get()) c->OnGoldCreate();
    Play("linquAudio");
    StartCoroutine(GoldIconPulse());
}

Coroutine HomePanel::GoldIconPulse() {
    // The icon starts to pulse 0.4 s after the coins are created.
    co_await WaitForSeconds(0.4f);
    if (GameObject* icon = icon_gold.get()) {
        Transform* it = icon->transform();
        Tweens::Kill(it);
        it->set_localScale(Vector3(1.0f));
        // The scale is reset to 1 first, since a killed pulse may have stopped partway. Six yoyo
        // loops then last 0.6 s and, being even, end at 1 again.
        Tweens::Scale(it, 1.2f, 0.1f).SetLoops(6, LoopType::Yoyo);
    }
    Show(eff_shiqu, true);
    co_await WaitForSeconds(1.5f);
    Show(eff_shiqu, false);
}

// ---- board hints ----

bool HomePanel::CanvasPoint(const Vector3& world, Vector2& out) const {
    Camera* cam = MainCamera();
    Canvas* c = canvas.get();
    if (!cam || !c) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform::Of(c->gameObject()),
                                                                   Vector2(s.x, s.y), c->worldCamera(), out);
}

void HomePanel::HandClick(const EventArg& a) {
    if (!BoardLink::Board()) return;
    // Only one hand is on show at a time: this handler hides the grouping hand and HandGroup hides
    // this one.
    Show(shou_group, false);
    GameObject* hand = shou_btn.get();
    Vector2 p;
    if (!hand || !CanvasPoint(a.AsVector3(), p)) return;
    hand->SetActive(true);
    RectTransform* rt = RectTransform::Of(hand);
    Tweens::Kill(rt);
    // The hand bobs between 120 and 140 units above the point, so it does not cover the object it
    // points at.
    rt->set_anchoredPosition(Vector2(p.x, p.y + 120.0f));
    Tweens::AnchorPos(rt, Vector2(p.x, p.y + 140.0f), 0.4f).SetLoops(-1, LoopType::Yoyo);
}

void HomePanel::HandGroup(const EventArg& a) {
    if (!BoardLink::Board()) return;
    Show(shou_btn, false);
    GameObject* hand = shou_group.get();
    const std::vector<Vector3>& pts = a.AsVector3Array();
    Vector2 from, to;
    // The event must carry two points, start and goal, and both have to project. Otherwise the
    // hand is left as it was.
    if (!hand || pts.size() < 2 || !CanvasPoint(pts[0], from) || !CanvasPoint(pts[1], to)) return;
    hand->SetActive(true);
    RectTransform* rt = RectTransform::Of(hand);
    Tweens::Kill(rt);
    rt->set_anchoredPosition(from);
    // Restart makes the hand jump back and repeat the drag in one direction; a yoyo would also
    // show it dragged backwards.
    Tweens::AnchorPos(rt, to, 1.0f).SetLoops(-1, LoopType::Restart);
}

void HomePanel::HandHide(const EventArg&) {
    for (const auto* h : {&shou_btn, &shou_group}) {
        if (GameObject* g = h->get()) {
            // Deactivating alone would leave the endless tween alive, so it is killed first.
            Tweens::Kill(RectTransform::Of(g));
            g->SetActive(false);
        }
    }
}

void HomePanel::ShowWelfare(const EventArg& a) {
    GroupMgr* board = BoardLink::Board();
    if (!board) return;
    welfareType = a.AsInt();
    Show(welfare, true);
    // Kept on the board rather than in this panel, so HidePause can tell after a battle whether to
    // show the badge again.
    board->isWelfare = true;
    if (Image* i = img_welfare.get()) i->set_fillAmount(0.0f);
    const char* text = WelfareText(welfareType);
    if (Text* t = text_welfare.get()) t->set_text(text);
    if (Text* t = text_welfare_tip.get()) t->set_text(text);
    progress_welfare = welfareType == 1 ? 1.0f / 3600.0f : 1.0f / 7200.0f;
    if (GameObject* tip = welfare_tip.get()) {
        Transform* tt = tip->transform();
        // The sequence below has this transform as its target, so a second offer cancels the first
        // one's pending hide. The tip grows for 0.3 s, stays 2 s and is hidden at 2.3 s.
        Tweens::Kill(tt);
        tip->SetActive(true);
        tt->set_localScale(Vector3(0.5f));
        Tweens::NewSequence()
            .Append(Tweens::Scale(tt, 1.0f, 0.3f))
            .AppendInterval(2.0f)
            .AppendCallback([h = Ref<GameObject>(tip)] { Show(h, false); })
            .SetTarget(tt);
    }
}

// ---- free upgrade ----

void HomePanel::OpenFreeUp(const EventArg& a) {
    if (!BoardLink::Board()) return;
    GameObject* up = upPanel.get();
    if (!up) return;
    up->SetActive(true);
    const int lvA = a.AsInt();
    // The offered level stops at the maximum: with MaxLevel 30 and an addition of 3, level 29 is
    // offered 30, not 32.
    const int lvB = std::min(lvA + BoardLink::UpAddCount(), GlobalConfig::MaxLevel);
    // Pictures from the last opening are destroyed first, or they would pile up under the popup.
    // The loop goes over pointers to the Refs so that the members themselves are cleared.
    for (auto* img : {&img_carOld, &img_carNew}) {
        if (GameObject* g = img->get()) Destroy(g);
        *img = nullptr;
    }
    auto make = [up](int level, Vector2 at) -> GameObject* {
        GameObject* proto = ResourceMgr::Load<GameObject>("Texture/car" + std::to_string(level));
        // Without a prefab for the level the picture is left out, while the level text is still
        // set.
        if (!proto) return nullptr;
        GameObject* car = Instantiate(proto, up->transform(), false);
        if (RectTransform* rt = RectTransform::Of(car)) {
            rt->set_anchoredPosition(at);
            rt->set_sizeDelta(Vector2(200, 200));
        }
        return car;
    };
    img_carOld = make(lvA, Vector2(-200, 100));
    img_carNew = make(lvB, Vector2(217, 100));
    if (Text* t = text_carOld.get()) t->set_text("Lv." + std::to_string(lvA));
    if (Text* t = text_carNew.get()) t->set_text("Lv." + std::to_string(lvB));
}

void HomePanel::GiveAdUp(const EventArg&) {
    if (!BoardLink::Board()) return;
    Show(upPanel, false);
    BoardLink::UpdateCar();
    ShowTip("Successful Upgrade");
}

void HomePanel::GiveAdNoUp(const EventArg&) {
    if (!BoardLink::Board()) return;
    Show(upPanel, false);
}

void HomePanel::ShowTip(const std::string& text) {
    GameObject* proto = ResourceMgr::Load<GameObject>("Group/Tip");
    // The tip is placed under the UI manager's canvas instead of this panel, so hiding the popup
    // does not hide it.
    Transform* layer = UIMgr::Instance()->CanvasTransform();
    if (!proto || !layer) return;
    GameObject* tip = Instantiate(proto, layer, false);
    if (Tip* t = tip->GetComponent<Tip>()) t->ShowTip(text);
}

// ---- first-game finger hint ----

void HomePanel::MoveSecondBall(const EventArg&) {
    if (!BoardLink::Board()) return;
    // The ground mark is created on the first call and kept, as HideFirstTip only deactivates it.
    if (!landMark_) {
        if (GameObject* proto = ResourceMgr::Load<GameObject>("Effect/prefab/eff_diandibiao"))
            landMark_ = Instantiate(proto);
    }
    if (GameObject* m = landMark_.get()) {
        m->transform()->set_position(Vector3(2, 0, -2));
        m->SetActive(true);
    }
    if (BasePlayer* tank = PlayerMgr::Player()) firstTank_ = tank->gameObject();
    Show(fingerTip, true);
    // The first glide starts at once because FingerLoop waits 1.5 s before its own first step.
    FingerStep(Vector3(2.5f, 0, 0));
    if (fingerCor_) StopCoroutine(fingerCor_);
    fingerCor_ = StartCoroutine(FingerLoop());
}

void HomePanel::FingerStep(const Vector3& towards) {
    Image* f = img_finger.get();
    GameObject* tank = firstTank_.get();
    Vector2 from, to;
    // The tank is projected anew at each step, so the finger starts from where the tank is now.
    if (!f || !tank || !CanvasPoint(tank->transform()->position(), from) || !CanvasPoint(towards, to)) return;
    RectTransform* rt = RectTransform::Of(f->gameObject());
    Tweens::Kill(rt);
    rt->set_anchoredPosition(from);
    Tweens::AnchorPos(rt, to, 1.5f);
}

Coroutine HomePanel::FingerLoop() {
    for (;;) {
        // The wait equals the length of the glide in FingerStep, so one glide is done when the
        // next begins.
        co_await WaitForSeconds(1.5f);
        // FirstTip is read on each pass, so a change on the board turns the finger on the next
        // glide: left for 1, right for anything else.
        FingerStep(BoardLink::FirstTip() == 1 ? Vector3(-2.5f, -0.7f, 0) : Vector3(2.5f, -0.7f, 0));
    }
}

void HomePanel::HideFirstTip(const EventArg& a) {
    if (!BoardLink::Board()) return;
    // The value 1 moves the hint on to stage 2. Other values end it with stage 0 and set
    // isFirstGame in the record. Either way the finger and the mark are hidden until
    // MoveSecondBall shows them again.
    if (a.AsInt() == 1) {
        BoardLink::SetFirstTip(2);
    } else {
        BoardLink::SetFirstTip(0);
        if (PlayerModel* r = Record()) r->isFirstGame = true;
    }
    if (fingerCor_) StopCoroutine(fingerCor_);
    // Cleared so that the next MoveSecondBall does not try to stop a coroutine that has already
    // been stopped.
    fingerCor_ = {};
    Show(fingerTip, false);
    Show(landMark_, false);
}
