/*
 * Draws the battle HUD from shared state in BattleModel, StageMgr and SkillMgr, and redraws parts
 * of it as events arrive. Child parts and object pools are looked up once, and the event listeners
 * live only between OnEnable and OnDisable. A BALL_DEAD event launches two pooled pictures; the
 * star's landing credits skill energy and redraws the gauge, while the coin's landing only rereads
 * the gold count. Chapter, kill and pause events refresh the labels, the stage bar and the pause
 * button directly. A missing child leaves a null pointer, which the methods check before use.
 */
#include "screens/hud/BattlePanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/StageMgr.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/UIMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(BattlePanel)

namespace {

// Returns null in two cases: the path is missing, which is logged, or the object there has no T,
// which passes silently.
template <class T>
T* Child(Transform* root, std::string_view path) {
    Transform* t = root->Find(path);
    if (!t) {
        Debug::LogError("BattlePanel: no child " + std::string(path));
        return nullptr;
    }
    return t->gameObject()->GetComponent<T>();
}

// Joins a stage's two numbers into its label, so {3, 2} reads "3-2".
std::string Order(const std::array<int, 2>& o) { return fmt::format("{0}-{1}", o[0], o[1]); }

// A dead ball's place on the HUD: its screen point seen through the UI camera, at z 0.
Vector3 UiPoint(const Vector3& world) {
    // Both cameras are needed for the conversion; if either is missing, the flight starts from the
    // origin instead.
    BattleModel* model = BattleModel::Instance();
    Camera* main = model->MainCamera.get();
    Camera* ui = model->UICamera.get();
    if (!main || !ui) return Vector3(0, 0, 0);
    Vector3 screen = main->WorldToScreenPoint(world);
    // Replaces the ball's own depth with a fixed one, so its distance from the main camera has no
    // effect on the UI point.
    screen.z = 100.0f;
    Vector3 p = ui->ScreenToWorldPoint(screen);
    p.z = 0;
    return p;
}

}  // namespace

void BattlePanel::Find() {
    if (found_) return;
    // Awake and OnEnable both call Find, so this flag keeps the pools from being rebuilt and the
    // pause button from getting a second listener.
    found_ = true;
    Transform* root = transform();
    progress_ball = Child<Slider>(root, "bg_stageProgress/progress_ball");
    text_current = Child<Text>(root, "bg_stageProgress/text_current");
    text_total = Child<Text>(root, "bg_stageProgress/text_total");
    img_total_end = Child<Image>(root, "bg_stageProgress/img_total_end");
    img_skill = root->Find("img_skill");
    img_skill_CD = Child<RectTransform>(root, "img_skill/Image - Mask/Image");
    img_gold = root->Find("img_gold");
    txt_gold = Child<Text>(root, "img_gold/txt_gold");
    AvailableEnerays = root->Find("AvailableEnerays");
    Btn_Pause = Child<Button>(root, "Btn_Pause");
    skillStarTemplate = ResourceMgr::Load<GameObject>("Skill/skillStar");
    goldTemplate = ResourceMgr::Load<GameObject>("Gold/m_gold");
    AvailableEnerayTemplate = ResourceMgr::Load<GameObject>("Skill/AvailableEneray");
    // Builds the factory a pool uses to create objects. The template is held by reference and read
    // when an object is made, but the parent is copied now, so AvailableEnerays must be found
    // before its pool is set up. A null parent falls back to the panel itself.
    auto maker = [this](GameObject*& tmpl, Transform* parent) {
        return [this, &tmpl, parent]() -> GameObject* {
            return tmpl ? Instantiate(tmpl, parent ? parent : transform()) : nullptr;
        };
    };
    skillStarPool = SceneObjectPool(maker(skillStarTemplate, nullptr));
    goldPool = SceneObjectPool(maker(goldTemplate, nullptr));
    availableEnerayPool = SceneObjectPool(maker(AvailableEnerayTemplate, AvailableEnerays));
    if (Btn_Pause) Btn_Pause->onClick.AddListener([this] { ClickPause(); });
}

void BattlePanel::Awake() { Find(); }

void BattlePanel::Start() {
    if (SkillMgr* skills = SkillMgr::Instance()) skills->OnAddEvent(this);
}

void BattlePanel::OnEnable() {
    Find();
    EventMgr::AddEventListener(EventName::BALL_DEAD, this, [this](const EventArg& a) { OnAddEnerayAndGold(a); });
    EventMgr::AddEventListener(EventName::KILL_BALL, this, [this](const EventArg& a) { OnUpdateProgress(a); });
    EventMgr::AddEventListener(EventName::START_CHAPTER, this, [this](const EventArg& a) { OnInitProgress(a); });
    // START_CHAPTER has two handlers that don't depend on each other's order: one empties the bar
    // and refreshes the gold, the other writes the stage labels.
    EventMgr::AddEventListener(EventName::START_CHAPTER, this, [this](const EventArg& a) { OnUpdateChapter(a); });
    EventMgr::AddEventListener(EventName::GAME_PAUSE, this, [this](const EventArg& a) { OnPause(a); });
    EventMgr::AddEventListener(EventName::UPDATE_GOLD_PANEL, this, [this](const EventArg& a) { OnUpdateGoldPanel(a); });
}

// Drops every listener registered with this panel as owner, so the next OnEnable doesn't double
// them.
void BattlePanel::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

void BattlePanel::OnReStart() {
    // Zeroed before the events go out, so that their listeners already see a fresh kill count.
    BattleModel::Instance()->killBalls = 0;
    EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_PLAYER);
    EventMgr::DispachEvent(EventName::GET_GOLD_ACTION, EventArg(std::string("gold")));
    EventMgr::DispachEvent(EventName::GAME_PAUSE, EventArg(true));
}

void BattlePanel::OnUpdateChapter(const EventArg&) {
    StageMgr* stages = StageMgr::Instance();
    if (!stages) return;
    if (text_current)
        if (const auto* o = stages->GetChapter()) text_current->set_text(Order(*o));
    if (text_total) {
        const auto* next = stages->GetChapter(stages->NextStageID());
        // With no stage after the current one, the right-hand label shows "GG".
        text_total->set_text(next ? Order(*next) : std::string("GG"));
    }
}

void BattlePanel::OnInitProgress(const EventArg&) {
    if (progress_ball) progress_ball->set_value(0.0f);
    if (img_total_end) img_total_end->set_enabled(false);
    OnUpdateGoldPanel(EventArg());
}

void BattlePanel::OnUpdateProgress(const EventArg& param) {
    StageMgr* stages = StageMgr::Instance();
    if (!stages) return;
    const float K = float(BattleModel::Instance()->killBalls);
    const int Q = stages->BallQuantity();
    // A stage of no counted deaths draws an empty bar rather than a division by zero.
    const float share = Q > 0 ? K / float(Q) : 0.0f;
    float value;
    // In a boss stage, kills and the boss each fill at most half the bar if the event's float
    // stays within 0 to 1. With 5 of 10 kills and a float of 0.4, the value is 0.25 + 0.2 = 0.45.
    // An event without a float keeps the last bossRate, so an ordinary kill doesn't erase the
    // boss's half.
    if (stages->GetChapterType() == ChapterType::BOSS) {
        ballRate = std::min(share * 0.5f, 0.5f);
        if (param.kind() == EventArg::Kind::Float) bossRate = param.AsFloat() * 0.5f;
        value = ballRate + bossRate;
    } else {
        ballRate = share;
        bossRate = 0.0f;
        value = ballRate;
    }
    if (!progress_ball) return;
    progress_ball->set_value(value);
    if (progress_ball->value() == 1.0f && img_total_end) img_total_end->set_enabled(true);
}

void BattlePanel::OnPause(const EventArg& param) {
    // The argument says whether the button is visible: true shows it, false hides it.
    if (Btn_Pause) Btn_Pause->gameObject()->SetActive(param.AsBool());
}

void BattlePanel::OnUpdateGoldPanel(const EventArg&) {
    if (txt_gold) txt_gold->set_text(std::to_string(BattleModel::Instance()->goldCount));
}

void BattlePanel::ClickPause() {
    // Clicks in any state but PLAYING are ignored.
    if (BattleModel::Instance()->gameState != BattleModel::GAME_STATE::PLAYING) return;
    BattleControl::SetGameState(BattleModel::GAME_STATE::PAUSE);
    UIMgr::Instance()->OpenPanel("PausePanel");
    if (AudioMgr* audio = AudioMgr::Instance()) {
        audio->StopMusic();
        audio->PlayOneShot("btnAudio");
    }
}

void BattlePanel::Fly(SceneObjectPool& pool, const Vector3& from, Transform* to, std::function<void()> landed) {
    GameObject* o = pool.Pop();
    if (!o) {
        // With no picture to fly, the landing action runs at once, so the star's energy is still
        // credited.
        if (landed) landed();
        return;
    }
    Transform* root = o->transform();
    Transform* child = root->childCount() > 0 ? root->GetChild(0) : nullptr;
    if (child) child->gameObject()->SetActive(true);
    root->set_position(from);
    // A pooled object may carry a tween from an earlier flight, which would pull against the new
    // one.
    Tweens::Kill(root);
    Tweens::Move(root, to ? to->position() : from, kFlight);
    // The pool is captured by reference and must outlive the flight. The objects are held through
    // Refs, so one destroyed on the way is skipped and the landing action still runs.
    auto done = [&pool, ref = Ref<GameObject>(o), child = Ref<Transform>(child), landed = std::move(landed)] {
        if (Transform* c = child.get()) c->gameObject()->SetActive(false);
        if (GameObject* g = ref.get()) pool.Push(g);
        if (landed) landed();
    };
    auto* rt = child ? dynamic_cast<RectTransform*>(child) : nullptr;
    if (rt) {
        Tweens::Kill(rt);
        rt->set_anchoredPosition(Vector2(0, 0));
        const float r = float(Random::Range(-120, 120));
        // The child swings sideways and back in two legs of 0.25 s while the root travels for 0.5
        // s, so the path bows out and closes exactly on the target.
        Tweens::AnchorPos(rt, Vector2(r, 0), kFlight / 2).SetLoops(2, LoopType::Yoyo).OnComplete(done);
    } else {
        Tweens::Move(root, to ? to->position() : from, kFlight).OnComplete(done);
    }
}

void BattlePanel::OnAddEnerayAndGold(const EventArg& param) {
    // Read now: the dying ball goes back to its pool before the call chain returns.
    GameObject* o = param.AsGameObject();
    const BaseBall* ball = o ? o->GetComponent<BaseBall>() : nullptr;
    if (!ball) return;
    const int energy = ball->dragEnergy;
    const Vector3 p = UiPoint(o->transform()->position());
    if (skillStarPool)
        Fly(*skillStarPool, p, img_skill, [this, energy] {
            // The energy was copied at the ball's death; it is added before the gauge is redrawn
            // so that the new amount shows.
            if (SkillMgr* skills = SkillMgr::Instance()) skills->AddActiveSkillEnergy(energy);
            OnUpdateSkillPanel();
        });
    if (goldPool) Fly(*goldPool, p, img_gold, [this] { OnUpdateGoldPanel(EventArg()); });
}

void BattlePanel::OnAddAvailableEneray() {
    if (!availableEnerayPool) return;
    if (GameObject* icon = availableEnerayPool->UIPop()) {
        if (AvailableEnerays && icon->transform()->parent() != AvailableEnerays)
            icon->transform()->SetParent(AvailableEnerays, false);
        icon->transform()->SetAsLastSibling();
        // Side by side from the left, 40 apart.
        if (auto* rt = dynamic_cast<RectTransform*>(icon->transform()))
            rt->set_anchoredPosition(Vector2(-40.0f + 40.0f * float(AvailableEnerayStack.size()), 0.0f));
        // Pushed after placing, because the size before the push is the icon's index: the first
        // sits at -40, the second at 0, the third at 40.
        AvailableEnerayStack.push_back(Ref<GameObject>(icon));
    }
}

void BattlePanel::OnReduceAvailableEneray() {
    if (AvailableEnerayStack.empty() || !availableEnerayPool) return;
    // The newest icon goes first, so the remaining ones keep their places without a gap.
    Ref<GameObject> last = AvailableEnerayStack.back();
    AvailableEnerayStack.pop_back();
    if (GameObject* g = last.get()) availableEnerayPool->UIPush(g);
}

void BattlePanel::OnUpdateSkillPanel() {
    SkillMgr* skills = SkillMgr::Instance();
    if (!img_skill_CD || !skills || skills->ActiveSkillMaxEnergy <= 0) return;
    // The width serves as the full height of the gauge: at width 200, an energy of 30 out of 120
    // draws it 50 high.
    const float w = img_skill_CD->rect().width;
    // Energy past a full charge (charges full) still draws a full gauge, never more.
    const float share = std::clamp(float(skills->ActiveSkillEnergy) / float(skills->ActiveSkillMaxEnergy), 0.0f, 1.0f);
    img_skill_CD->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, w * share);
}
