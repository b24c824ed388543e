/*
 * Runs a battle from stage start to result. Events on the bus start, clear or reset a stage, while
 * Update acts in PLAYING alone: it hands a first battle to the guide, or advances the stage and
 * checks for a win. Win and Lose both demand PLAYING and leave it, so a battle gets one outcome
 * until the state is set back. Start also prepares the player's login data. These paths share
 * BattleModel's gameState, the pending-win flag and the two timers started by name.
 */
#include "battle/flow/BattleControl.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include <fmt/format.h>

#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/GoldMgr.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "bosses/BaseBoss.h"
#include "bosses/BossMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/ClonePool.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/Util.h"
#include "framework/host/AppCallUm.h"
#include "framework/host/AppMgr.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/EffectMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/SettlementResult.h"
#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_COMPONENT(BattleControl)

using GAME_STATE = BattleModel::GAME_STATE;

namespace {
// The playfield is the plane z = 0, 15 units in front of the camera.
constexpr float kFieldDepth = 15.0f;
constexpr float kVictoryEffectSeconds = 3.0f;

SettlementResult* Settlement() { return UIModuleMgr::Instance()->GetModuleAs<SettlementResult>("SettlementModule"); }
}  // namespace

// Lists the methods started by name with Invoke; a new timer target belongs in this table too. It
// is static, so the returned span stays valid after the call.
std::span<const engine::MethodEntry> BattleControl::Methods() const {
    static const engine::MethodEntry table[] = {VT_METHOD(BattleControl, PickingUpGold),
                                                VT_METHOD(BattleControl, EndTimeStop)};
    return table;
}

void BattleControl::FixCamera() {
    BattleModel* model = BattleModel::Instance();
    engine::Camera* cam = engine::Camera::main();
    model->MainCamera = cam;
    if (engine::GameObject* ui = engine::GameObject::Find("UILayer/Camera"))
        model->UICamera = ui->GetComponent<engine::Camera>();
    if (!cam) {
        engine::Debug::LogError("BattleControl: no main camera; the playfield keeps its default bounds");
        return;
    }
    // The camera is placed before the bounds are read, since the viewport conversion depends on
    // its position, angles and field of view. At z = -15, a depth of 15 lands on z = 0. Taking 60
    // degrees as the vertical angle, the top is 5 + 15 * tan(30°), about 13.66.
    cam->transform()->set_position(engine::Vector3(0.0f, 5.0f, -15.0f));
    cam->transform()->set_eulerAngles(engine::Vector3(0.0f));
    cam->fieldOfView = 60.0f;
    BattleModel::SCREEN_LEFT = cam->ViewportToWorldPoint(engine::Vector3(0.0f, 0.0f, kFieldDepth)).x;
    BattleModel::SCREEN_RIGHT = cam->ViewportToWorldPoint(engine::Vector3(1.0f, 0.0f, kFieldDepth)).x;
    BattleModel::SCREEN_TOP = cam->ViewportToWorldPoint(engine::Vector3(0.0f, 1.0f, kFieldDepth)).y;
}

void BattleControl::Awake() { FixCamera(); }

void BattleControl::Start() {
    ConfigMgr::GetInstance();
    Separations.clear();

    // Copy the boss once so its first real appearance does not stall the frame.
    bossTemplate = ResourceMgr::Load<engine::GameObject>("Boss/HelmetBoss");
    if (bossTemplate) {
        engine::GameObject* copy = engine::Instantiate(bossTemplate);
        if (auto* bossComponent = copy->GetComponent<BaseBoss>()) bossComponent->set_enabled(false);
        copy->transform()->set_position(ClonePool::Parking());
        boss = copy;
        // Captured as a Ref, not a raw pointer: the copy may already be gone when the second is
        // over, and the callback then does nothing.
        engine::Ref<engine::GameObject> warm = copy;
        StartCoroutine(TimeDelay(
            [warm] {
                if (engine::GameObject* g = warm.get()) engine::Destroy(g);
            },
            1.0f));
    }

    // The listeners are in place before SetDirectorReady, so a chapter event raised as soon as the
    // loading panel hands over finds its handler.
    EventMgr::AddEventListener(EventName::CLEAR_CHAPTER, this, [this](const EventArg& a) { ClearChapter(a); });
    EventMgr::AddEventListener(EventName::START_CHAPTER, this, [this](const EventArg& a) { StartChapter(a); });
    EventMgr::AddEventListener(EventName::UPDATE_CAR, this, [this](const EventArg& a) { UpdateCar(a); });
    EventMgr::AddEventListener(EventName::RESET_GAME, this, [this](const EventArg& a) { WaitRest(a); });
    EventMgr::AddEventListener(EventName::BALL_HIT_WALL, this, [this](const EventArg& a) { BallHitWall(a); });
    EventMgr::AddEventListener(EventName::BALL_HIT_GROUND, this, [this](const EventArg& a) { BallHitGround(a); });
    EventMgr::AddEventListener(EventName::LOSE, this, [this](const EventArg& a) { OnLose(a); });
    EventMgr::AddEventListener(EventName::WIN, this, [this](const EventArg& a) { GameWin(a); });
    // The loading panel may hand over from now on.
    GameControl::SetDirectorReady();

    LoginGame();
}

void BattleControl::Update() {
    BattleModel* model = BattleModel::Instance();
    if (model->gameState != GAME_STATE::PLAYING) return;
    // Nothing to drive before the player record is loaded.
    if (!model->GetPlayerModel()) return;
    // A boss killed while the battle was stopped, or while the tank was down, wins now.
    if (winPending_) {
        winPending_ = false;
        Win();
        return;
    }
    StageMgr* stage = StageMgr::Instance();
    if (GuideFinished()) {
        if (!stage) return;
        // The stage advances before deaths are counted. Killed balls include splits: a level 3
        // ball counts 7 once all its pieces are dead. Stages of another type are won through the
        // WIN event and GameWin.
        stage->BattleStage();
        // A stage the table lacks has nothing to clear and is never won by clearing it.
        if (stage->GetChapterType() == ChapterType::NORMAL && stage->HasStage() &&
            model->killBalls >= stage->BallQuantity())
            Win();
        return;
    }
    // The first battle belongs to the guide: hand it over once.
    BallMgr* balls = BallMgr::instance.get();
    if (!balls || balls->guideSteps != 0) return;
    // Moving off 0 shuts this branch on later frames; StartChapter sets it to 0 again while the
    // guide is unfinished.
    balls->guideSteps = 1;
    if (stage) stage->SetBallQuantity(3);
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 1);
    UIMgr::Instance()->OpenPanel("GuidePanel");
    NoteGuideEntered();
}

// Both parameters are taken by value, so they live in the coroutine frame; a reference could
// dangle after the wait.
engine::Coroutine BattleControl::TimeDelay(std::function<void()> action, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}

void BattleControl::PlayTimeDelay(std::function<void()> action, float seconds) {
    StartCoroutine(TimeDelay(std::move(action), seconds));
}

void BattleControl::GameWin(const EventArg&) {
    // Outside PLAYING, Win would return at once and the event would be lost. The flag keeps it for
    // Update; StartChapter and ClearChapter drop it.
    if (BattleModel::Instance()->gameState != GAME_STATE::PLAYING) {
        winPending_ = true;
        return;
    }
    Win();
}

void BattleControl::TimeStop(float seconds) {
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    // An earlier timer is cancelled, so the latest call decides the end: a 2 s stop followed 1 s
    // later by another 2 s stop ends at 3 s, not at 2 s.
    CancelInvoke("EndTimeStop");
    Invoke("EndTimeStop", seconds);
}

void BattleControl::EndTimeStop() {
    BattleModel* model = BattleModel::Instance();
    // The state may have moved on during the stop, for example to HOME through WaitRest; such a
    // state is not pulled back to PLAYING.
    if (model->gameState == GAME_STATE::PAUSE) BattleControl::SetGameState(GAME_STATE::PLAYING);
}

// When the stage reports its max level, the state is WIN for 5 s until PickingUpGold moves it to
// HOME; otherwise it is HOME at once. Either state makes a second call return at the check below,
// even within the same frame.
void BattleControl::Win() {
    BattleModel* model = BattleModel::Instance();
    if (model->gameState != GAME_STATE::PLAYING) return;
    if (BasePlayer* tank = PlayerMgr::Player()) tank->OnWin();
    AudioMgr* audio = AudioMgr::Instance();
    if (!model->GetBossConfig() && audio) audio->StopMusic();
    if (auto* victory = ResourceMgr::Load<engine::GameObject>("Effect/prefab/a_shengli")) {
        // One copy per win; it goes once it has played, so wins do not pile copies up.
        engine::Destroy(engine::Instantiate(victory, transform()), kVictoryEffectSeconds);
    }
    if (audio) audio->PlayOneShot("winAudio");
    BuffMgr::RemoveAllBuff(false);

    StageMgr* stage = StageMgr::Instance();
    if (stage && stage->GetCurrIsMaxLevel()) {
        UIMgr::Instance()->OpenWindow("BossSettlementPanel", true);
        // The boss's coins are collected for 5 s before the result is banked.
        Invoke("PickingUpGold", 5.0f);
        BattleControl::SetGameState(GAME_STATE::WIN);
    } else {
        if (SettlementResult* settlement = Settlement()) settlement->SetIsWin(true);
        UIMgr::Instance()->OpenWindow("SettlementPanel", true);
        BattleControl::SetGameState(GAME_STATE::HOME);
    }
    EventMgr::DispachEvent(EventName::SAVE_GAME);
    if (SkillMgr* skills = SkillMgr::Instance()) skills->ClearSkill();
}

// Second half of a win that went through the WIN state: runs from the timer set in Win, or early
// from StartChapter.
void BattleControl::PickingUpGold() {
    BattleControl::SetGameState(GAME_STATE::HOME);
    if (SettlementResult* settlement = Settlement()) settlement->SetIsWin(true);
    // The win's own save went before the boss's coins were banked.
    EventMgr::DispachEvent(EventName::SAVE_GAME);
}

void BattleControl::OnLose(const EventArg&) { Lose(); }

void BattleControl::Lose() {
    BattleModel* model = BattleModel::Instance();
    if (model->gameState != GAME_STATE::PLAYING) return;
    AudioMgr* audio = AudioMgr::Instance();
    if (audio) audio->StopMusic();
    AppMgr::GetInstance()->Vibrate(200);
    // Set before PLAYER_DEAD goes out, so listeners that read the state already see DEAD. A WIN
    // event from here on is held by GameWin and counts if play resumes.
    BattleControl::SetGameState(GAME_STATE::DEAD);
    EventMgr::DispachEvent(EventName::PLAYER_DEAD);
    if (BasePlayer* tank = PlayerMgr::Player()) tank->OnDie();
    if (audio) audio->PlayOneShot("loseAudio");
    BuffMgr::RemoveAllBuff(true);
    if (SettlementResult* settlement = Settlement()) settlement->SetIsWin(false);
    UIMgr::Instance()->OpenWindow("SettlementPanel", true);
    EventMgr::DispachEvent(EventName::SAVE_GAME);
    if (SkillMgr* skills = SkillMgr::Instance()) skills->ClearSkill();
}

// The refusal test comes before any change, so a stage that is not allowed leaves the current
// field and state as they were. PLAYING is set after the field is emptied and the stage
// initialised, because Update starts driving waves and counting deaths from then on.
void BattleControl::StartChapter(const EventArg&) {
    BattleModel* model = BattleModel::Instance();
    // A stage that cannot be played is not entered: an empty field would never end.
    if (StageMgr* stage = StageMgr::Instance(); stage && !stage->StartAllowed(model->Chapter())) return;
    // A boss win still waiting for its coins is banked now, before the new stage resets
    // the battle gold and the state; left pending it would end the new stage 5 s in.
    if (IsInvoking("PickingUpGold")) {
        CancelInvoke("PickingUpGold");
        PickingUpGold();
    }
    winPending_ = false;
    CancelInvoke("EndTimeStop");
    EventMgr::DispachEvent(EventName::SAVE_GAME);
    GlobalConfig::RenderOrder = 2000;
    // Both rates are statics that SetChapter does not touch, so they are zeroed here.
    BattleModel::ballRate = 0.0f;
    BattleModel::bossRate = 0.0f;

    BulletMgr::ClearBullet();
    GoldMgr::ClearGold();
    if (BallMgr* balls = BallMgr::instance.get()) balls->Clear();
    if (BossMgr* bosses = BossMgr::Instance()) bosses->ClearBoss();
    PlayerMgr::OnReset();
    BuffMgr::RemoveAllBuff(false);

    if (StageMgr* stage = StageMgr::Instance()) stage->OnInit();
    // Deaths of an earlier start of this stage must not count toward this one.
    model->killBalls = 0;
    // A lost first battle played again hands over to the guide again.
    if (model->GetPlayerModel() && !GuideFinished()) {
        if (BallMgr* balls = BallMgr::instance.get()) balls->guideSteps = 0;
    }
    BattleControl::SetGameState(GAME_STATE::PLAYING);
    model->goldCount = 0;
}

// Empties the field without touching the game state, unlike StartChapter, which ends in PLAYING.
// The pending win and the time-stop timer belong to the cleared battle; left running, the timer
// could lift a later PAUSE too early.
void BattleControl::ClearChapter(const EventArg&) {
    winPending_ = false;
    CancelInvoke("EndTimeStop");
    BulletMgr::ClearBullet();
    GoldMgr::ClearGold();
    if (BallMgr* balls = BallMgr::instance.get()) balls->Clear();
    if (BossMgr* bosses = BossMgr::Instance()) bosses->ClearBoss();
    PlayerMgr::OnReset();
    if (StageMgr* stage = StageMgr::Instance()) stage->OnInit();
    BuffMgr::RemoveAllBuff(true);
    BuffMgr::ClearProps();
    if (SkillMgr* skills = SkillMgr::Instance()) skills->OnClearEnergy();
}

void BattleControl::WaitRest(const EventArg&) {
    if (PlayerMgr::Player()) EventMgr::DispachEvent(EventName::PLAYER_MOVE_TO_CENTER);
    BattleControl::SetGameState(GAME_STATE::HOME);
}

void BattleControl::UpdateCar(const EventArg&) { PlayerMgr::CreatePlayer(); }

void BattleControl::BallHitGround(const EventArg& arg) { HitEffect(arg, engine::Vector3(0.0f)); }

void BattleControl::BallHitWall(const EventArg& arg) { HitEffect(arg, engine::Vector3(0.0f, 0.0f, -90.0f)); }

// An event without an object is ignored, as is an effect that cannot be made. The world position
// is set after the parent, because reparenting with local values kept could move the effect away
// from the hit.
void BattleControl::HitEffect(const EventArg& arg, const engine::Vector3& euler) {
    engine::GameObject* hit = arg.AsGameObject();
    if (!hit) return;
    EffectMgr* effects = EffectMgr::Instance();
    engine::GameObject* effect = effects ? effects->CreateEffect("eff_hitGround", 2.0f, nullptr) : nullptr;
    if (!effect) return;
    effect->transform()->SetParent(transform(), false);
    effect->transform()->set_localEulerAngles(euler);
    effect->transform()->set_position(hit->transform()->position());
}

// --- Player record and login ---------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a civil date; nothing for a date that does not exist.
std::optional<long> DayNumber(int y, int m, int d) {
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                    std::chrono::day(unsigned(d))};
    if (m < 1 || d < 1 || !ymd.ok()) return std::nullopt;
    // 1970-01-01 gives 0 and 1970-01-02 gives 1, so subtracting two results counts calendar days
    // across month and year ends.
    return long(std::chrono::sys_days(ymd).time_since_epoch().count());
}

// A stored day: "yyyy-MM-dd", also with "/" between the parts or a time after them.
std::optional<long> ParseDay(const std::string& text) {
    int y = 0, m = 0, d = 0;
    // For "2024/03/05" the first pattern reads 2024 and stops at the slash, so the second is tried
    // and reads all three parts. Scanning ends after the day, which is why a trailing time does no
    // harm.
    if (std::sscanf(text.c_str(), " %d-%d-%d", &y, &m, &d) != 3 && std::sscanf(text.c_str(), " %d/%d/%d", &y, &m, &d) != 3)
        return std::nullopt;
    return DayNumber(y, m, d);
}

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// Today in the one format days are stored in.
std::string TodayText() {
    // tm counts years from 1900 and months from 0: 124, 2, 5 becomes "2024-03-05".
    std::tm t = LocalNow();
    return fmt::format("{:04}-{:02}-{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// The current time in UTC as the default date-time text (month/day/year, 24-hour clock).
std::string UtcNowText() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour,
                       t.tm_min, t.tm_sec);
}

}  // namespace

bool BattleControl::GuideFinished() const {
    const PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    return record && record->isCommonGuide;
}

void BattleControl::NoteGuideEntered() {
    PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    // The flag lives in the player record, so both calls go out once per record, not once per
    // start.
    if (!record || record->First_enterGuide) return;
    AppCallUm::GetInstance()->First_enterGuide();
    AppCallUm::GetInstance()->First_overChapter();
    record->First_enterGuide = true;
}

void BattleControl::LoginGame() {
    PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    if (!record) return;
    // An id is made once and then kept: UTC time and a random number joined without a space, such
    // as "03/05/2024 07:08:09" and 4217 giving "03/05/2024 07:08:094217". SignIn needs the id, so
    // this step comes first.
    if (!record->userId || record->userId->empty()) {
        record->userId = UtcNowText() + std::to_string(Util::Random(1, 100000));
        EventMgr::DispachEvent(EventName::SAVE_GAME_ID);
    }
    AppCallUm::GetInstance()->SignIn(*record->userId);
    if (!record->First_loading) {
        AppCallUm::GetInstance()->First_loading();
        record->First_loading = true;
    }
    const std::string today = TodayText();
    // Written only while empty, so loginDay stays the day of the first login and isLoginToday is
    // true on that day alone: with 2024-03-05 stored, it is true on the 5th and false on the 6th,
    // when the difference is 1. An unreadable day is logged, kept, and gives false.
    if (!record->loginDay || record->loginDay->empty()) record->loginDay = today;
    std::optional<long> first = ParseDay(*record->loginDay);
    if (!first) engine::Debug::LogWarning("BattleControl: the first login day \"" + *record->loginDay + "\" is no date");
    std::optional<long> now = ParseDay(today);
    record->isLoginToday = first && now && *now - *first == 0;
}
