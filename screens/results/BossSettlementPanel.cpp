/*
 * Plays the chapter result as timed coroutines: first the task rows with their stamps, then the
 * victory title and three chests, and after a click the contents of the chosen chest. OnLoaded
 * looks up the module and records the icons' layout; OnReset stops old routines, restores the view
 * and starts TaskRoutine. ClickAwardBox has the module issue the reward and starts AwardRoutine,
 * which reads the result back and ends by showing the button to the main menu.
 */
#include "screens/results/BossSettlementPanel.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/results/BossSettlementModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(BossSettlementPanel)

namespace {

std::string Nth(const char* prefix, int i) { return std::string(prefix) + std::to_string(i); }

void Stop(Transform* t) {
    if (!t) return;
    Tweens::Kill(t);
}

// True for a task text such as "Win a fight[1]", whose last three characters mark it as done.
bool EndsDone(const std::string& s) { return s.size() >= 3 && s.compare(s.size() - 3, 3, "[1]") == 0; }

}  // namespace

void BossSettlementPanel::OnLoaded() {
    WindowBase::OnLoaded();
    bossSettlementModule = UIModuleMgr::Instance()->GetModule<BossSettlementModule>();
    spriteBoxs = Resources::LoadAll<Sprite>(kBoxSprites);
    if (spriteBoxs.size() < 2)
        Debug::LogError(std::string("BossSettlementPanel: ") + kBoxSprites + " holds " +
                        std::to_string(spriteBoxs.size()) + " pictures, the chests need 2");
    // The icons' designed positions are saved here, before ResetView gathers them at the centre;
    // AwardRoutine sends them back out to these points.
    for (int i = 0; i < 8; ++i)
        if (Transform* t = GetObject(Nth("ImgAward", i))) awardAllPoint[size_t(i)] = t->position();
    // The index is captured by value, as the loop variable is gone by the time of a click.
    for (int i = 0; i < 3; ++i) AddClickEvent(Nth("BtnAwardBox", i), [this, i] { ClickAwardBox(i); });
    AddClickEvent("BtnMain", [this] {
        if (bossSettlementModule) bossSettlementModule->GotoMainPanel();
    });
}

void BossSettlementPanel::ResetView() {
    SetActive("BtnMain", false);
    for (int i = 0; i < 3; ++i) {
        const std::string name = Nth("BtnAwardBox", i);
        if (Transform* box = GetObject(name)) {
            // Tweens from an earlier showing are stopped before the values are set, or they would
            // overwrite them.
            Stop(box);
            box->set_localPosition(Vector3(0, 0, 0));
            box->set_localScale(Vector3(0, 0, 0));
            box->gameObject()->SetActive(true);
            if (auto* b = box->gameObject()->GetComponent<Button>()) b->set_interactable(true);
        }
        // Picture 0 is the chest before the click; AwardRoutine changes it to picture 1.
        if (!spriteBoxs.empty()) SetSprite(name, spriteBoxs[0]);
    }
    Transform* centre = GetObject("ImgAwardCenter");
    for (int i = 0; i < 8; ++i)
        if (Transform* t = GetObject(Nth("ImgAward", i))) {
            Stop(t);
            t->gameObject()->SetActive(false);
            // Icons start at the centre with no visible size, so they seem to burst out of the
            // chest.
            if (centre) t->set_position(centre->position());
            t->set_localScale(Vector3(0, 0, 1));
        }
    // The light's rotation repeats without end, so it has to be stopped explicitly.
    if (Transform* light = GetObject("ImgLight")) Stop(light);
    SetActive("AwardPanel", false);
    SetActive("TaskPanel", true);
}

void BossSettlementPanel::OnReset() {
    transform()->SetAsLastSibling();
    // Comes before ResetView, so a routine from the last showing can't wake up later and change
    // the fresh view.
    StopAllCoroutines();
    ResetView();
    routine_ = StartCoroutine(TaskRoutine());
}

Coroutine BossSettlementPanel::TaskRoutine() {
    for (int i = 0; i < 3; ++i) {
        if (Transform* row = GetObject(Nth("Task", i))) {
            Stop(row);
            row->set_localPosition(taskPoint[size_t(i)]);
        }
        SetActive(Nth("ImgComplete", i), false);
        if (Transform* stamp = GetObject(Nth("ImgComplete", i))) {
            Stop(stamp);
            stamp->set_localPosition(Vector3(0, 0, 0));
            stamp->set_localEulerAngles(Vector3(0, 0, 45));
            stamp->set_localScale(Vector3(10, 10, 1));
        }
    }
    // A copy, because the routine pauses many times while it reads the list and the module reuses
    // its own.
    const std::vector<std::string> tasks =
        bossSettlementModule ? bossSettlementModule->GetTaskSettlement() : std::vector<std::string>{};
    // The window has three task rows, so further tasks are not shown.
    const int shown = int(std::min<size_t>(tasks.size(), 3));
    for (int i = 0; i < shown; ++i) {
        if (Transform* row = GetObject(Nth("Task", i))) Tweens::LocalMoveX(row, 0.0f, 0.5f);
        const std::string& text = tasks[size_t(i)];
        // Cuts off the three-character mark: "Win a fight[1]" is shown as "Win a fight". A text
        // shorter than that is shown whole.
        SetText(Nth("TxtTask", i), text.size() >= 3 ? text.substr(0, text.size() - 3) : text);
        co_await WaitForSeconds(0.5);
    }
    for (int i = 0; i < shown; ++i) {
        if (!EndsDone(tasks[size_t(i)])) continue;
        SetActive(Nth("ImgComplete", i), true);
        if (Transform* stamp = GetObject(Nth("ImgComplete", i))) {
            // The stamp starts at ten times its size, tilted by 45 degrees, and comes down onto
            // its row in one second.
            Tweens::LocalMove(stamp, targetPoint[size_t(i)], 1.0f);
            Tweens::LocalRotate(stamp, Vector3(0, 0, 0), 1.0f);
            Tweens::Scale(stamp, Vector3(1, 1, 1), 1.0f);
        }
        // Waited only for finished tasks, so the stamps land one after another and unfinished rows
        // cost no time.
        co_await WaitForSeconds(1.0);
    }
    co_await WaitForSeconds(4.0);
    SetActive("TaskPanel", false);
    SetActive("AwardPanel", true);

    SetActive("ImgVictoryTxt", false);
    if (Transform* bg = GetObject("ImgVictoryBg")) {
        bg->set_localScale(Vector3(2, 2, 1));
        Tweens::Scale(bg, Vector3(1, 1, 1), 1.0f);
    }
    co_await WaitForSeconds(1.0);
    SetActive("ImgVictoryTxt", true);
    if (Transform* txt = GetObject("ImgVictoryTxt")) {
        txt->set_localScale(Vector3(2, 2, 1));
        Tweens::Scale(txt, Vector3(1, 1, 1), 1.0f);
    }
    co_await WaitForSeconds(1.0);
    if (Transform* light = GetObject("ImgLight"))
        Tweens::LocalRotate(light, Vector3(0, 0, 360), 3.0f, RotateMode::Beyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    co_await WaitForSeconds(1.0);
    for (int i = 0; i < 3; ++i)
        if (Transform* box = GetObject(Nth("BtnAwardBox", i))) {
            Tweens::LocalMove(box, awardPoint[size_t(i)], 1.0f);
            Tweens::Scale(box, Vector3(0.65f, 0.65f, 1), 1.0f);
        }
}

void BossSettlementPanel::ClickAwardBox(int index) {
    // Disabled before anything else, so a second click on this chest can't issue the reward twice.
    if (auto* b = GetObject<Button>(Nth("BtnAwardBox", index))) b->set_interactable(false);
    // Issued before the animation, so the reward is already credited if the window closes midway,
    // and the result is ready when AwardRoutine reads it.
    if (bossSettlementModule) bossSettlementModule->IssueReward();
    StartCoroutine(AwardRoutine(index));
}

Coroutine BossSettlementPanel::AwardRoutine(int index) {
    for (int i = 0; i < 3; ++i)
        if (i != index) SetActive(Nth("BtnAwardBox", i), false);
    Transform* box = GetObject(Nth("BtnAwardBox", index));
    if (box) {
        // The chest may still be flying in from TaskRoutine, and those tweens would pull against
        // the move to the centre.
        Stop(box);
        Tweens::Scale(box, Vector3(1, 1, 1), 1.0f);
        if (Transform* centre = GetObject("ImgAwardCenter")) Tweens::LocalMove(box, centre->localPosition(), 1.0f);
    }
    co_await WaitForSeconds(1.0);
    if (spriteBoxs.size() > 1) SetSprite(Nth("BtnAwardBox", index), spriteBoxs[1]);
    const std::array<int, 8> award =
        bossSettlementModule ? bossSettlementModule->GetResultAward() : std::array<int, 8>{};
    std::vector<int> shownSlots;
    // Counts the icons shown so far and picks their places, while c picks the picture. If just
    // slots 5 and 7 hold an award, they take places 0 and 1 and leave no gap.
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        // An empty slot is skipped without using up a place or a pause.
        if (award[size_t(i)] < 1) continue;
        const int c = corresponding[size_t(i)];
        SetActive(Nth("ImgAward", c), true);
        if (Transform* bg = GetObject(Nth("ImgAwardBg", c))) Tweens::LocalRotate(bg, Vector3(0, 0, 180), 4.0f);
        if (Transform* pic = GetObject(Nth("ImgAward", c))) {
            Tweens::Scale(pic, Vector3(1, 1, 1), 0.5f);
            Tweens::Move(pic, awardAllPoint[size_t(k)], 0.5f);
        }
        ++k;
        SetText(Nth("TxtAward", c), award[size_t(i)]);
        // Remembered so that only the icons on show fly off at the end.
        shownSlots.push_back(c);
        co_await WaitForSeconds(0.5);
    }
    if (box) Tweens::Scale(box, Vector3(0, 0, 0), 1.0f);
    if (Transform* end = GetObject("ImgAwardEnd"))
        for (int c : shownSlots)
            if (Transform* pic = GetObject(Nth("ImgAward", c))) Tweens::Move(pic, end->position(), 1.0f);
    co_await WaitForSeconds(1.0);
    // The way out appears only after the award has been shown in full.
    SetActive("BtnMain", true);
}

void BossSettlementPanel::OnExit() {
    // Both routines use the window's objects after each pause, so they are stopped before it goes.
    StopAllCoroutines();
    WindowBase::OnExit();
}
