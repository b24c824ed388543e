/*
 * Draws the stage map tab from the state held by StageNodeModule and turns clicks and swipes into
 * calls on that module. OnLoaded wires the buttons and caches the nodes, so it has to run before
 * the update methods. A click or swipe first changes the module; the matching update method then
 * reads the new state back and redraws. Several of the tweens loop without end, so a redraw stops
 * the old one before starting another, and OnExit stops those still running. Claiming an award
 * runs as a coroutine that plays the box, then the icons, then hides its popup.
 */
#include "screens/stagemap/StageNodeView.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/ui/UIAnimation.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/stagemap/StageNodeModule.h"

using namespace engine;

VT_REGISTER_COMPONENT(StageNodeView)

namespace {

std::string Nth(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }

// Stops whatever animates `t` and puts it back where its tweens began.
void Rewound(Transform* t) {
    if (!t) return;
    // The rewind has to come first: after the kill no tween is left that knows the starting value.
    Tweens::Rewind(t);
    Tweens::Kill(t);
}

void SetAlpha(Image* img, float a) {
    Color c = img->color();
    c.a = a;
    img->set_color(c);
}

// Tweens the alpha alone: SetAlpha reads the colour back at each step, so red, green and blue stay
// as they are. The tween's target is the Image, not its Transform, so it takes RewoundImage to
// stop it.
Tween Fade(Image* img, float alpha, float duration) {
    return Tweens::TargetTo(
        img, [](Image& i) { return i.color().a; }, [](Image& i, float a) { SetAlpha(&i, a); }, alpha, duration);
}

void RewoundImage(Image* img) {
    if (!img) return;
    Tweens::Rewind(img);
    Tweens::Kill(img);
}

}  // namespace

void StageNodeView::OnLoaded() {
    UIBase::OnLoaded();
    stageNodeModule = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
    spriteBtns = Resources::LoadAll<Sprite>("UISprite/MainMenuPanel/NewFolder/ModuleButton");
    spriteBoxs = Resources::LoadAll<Sprite>("UISprite/MainMenuPanel/Box");

    AddClickEvent("BtnLeft", [this] {
        if (stageNodeModule) CutMap(stageNodeModule->CurrGameLevel() - 1);
    });
    AddClickEvent("BtnRight", [this] {
        if (stageNodeModule) CutMap(stageNodeModule->CurrGameLevel() + 1);
    });
    AddClickEvent("BtnStart", [this] {
        if (stageNodeModule) stageNodeModule->CheckStartGame([this] { ShowStartDialog(); });
    });
    AddClickEvent("BtnNormalGame", [this] {
        if (!stageNodeModule) return;
        stageNodeModule->SetNormalGame();
        UpdateModulePictures();
    });
    AddClickEvent("BtnHeroGame", [this] {
        if (!stageNodeModule) return;
        stageNodeModule->SetHeroGame();
        UpdateModulePictures();
    });
    AddClickEvent("BtnSpeedGame", [this] {
        if (!stageNodeModule) return;
        stageNodeModule->SetSpeedGame();
        UpdateModulePictures();
    });
    AddClickEvent("BtnNotarize", [this] {
        if (stageNodeModule) stageNodeModule->StartGame(false);
    });
    AddClickEvent("BtnNo", [this] {
        if (stageNodeModule) stageNodeModule->StartGame(true);
    });
    for (int i = 0; i < StageNodeModule::TASK_SLOTS; ++i) {
        AddClickEvent(Nth("BtnAward", i), [this, i] { OnAwardButton(i); });
        Transform* box = GetObject(Nth("BtnAward", i));
        rectBtnAwards[size_t(i)] = box;
        // Taken at load, before UpdateTaskByIndex starts moving the box, so this is the resting
        // place that method later returns to. A missing box stores zero.
        btnAwardPoints[size_t(i)] = box ? box->localPosition() : Vector3(0.0f);
    }
    for (int j = 0; j < 3; ++j) rectTransforms[size_t(j)] = GetObject(Nth("ImgReceiveAward", j));
    AddClickEvent("BtnExitAwardTips", [this] { ExitAwardTips(); });
    AddClickEvent("BtnReceiveAward", [this] { SetActive("ReceiveAward", false); });

    // Clearing first keeps a repeated load from listing the nodes twice. A name that is not found
    // still takes an entry, so readers test each reference.
    allAniNodeTransform.clear();
    for (const char* name : {"AllMap", "AwardNode0", "AwardNode1", "AwardNode2", "BtnAllStart"})
        allAniNodeTransform.emplace_back(GetObject(name));
}

void StageNodeView::UpdateView() {
    UpdateMap();
    for (int i = 0; i < StageNodeModule::TASK_SLOTS; ++i) UpdateTaskByIndex(i);
    UpdateMapModule();
    UpdateModulePictures();
    SetActive("StartGame", false);
}

void StageNodeView::UpdateView(const EventArg& arg) {
    UpdateMap();
    for (int i = 0; i < StageNodeModule::TASK_SLOTS; ++i) UpdateTaskByIndex(i);
    UpdateMapModule();
    UpdateModulePictures();
    // Without an index in the argument this passes -1, which InitAnimation treats like coming from
    // the shop.
    InitAnimation(arg.AsInt(-1));
    SetActive("StartGame", false);
}

void StageNodeView::OnUpdateAnimation() {
    std::vector<Transform*> parts;
    for (auto& r : allAniNodeTransform)
        if (Transform* t = r.get()) parts.push_back(t);
    if (UIAnimation* a = uIAnimation.get()) a->SlipInfo(parts, 1.0f, 0.5f);
}

void StageNodeView::OnExit() {
    UIBase::OnExit();
    // The box, arrow and button animations loop forever, so leaving the tab has to end them.
    // Rewinding also keeps a half-way scale or position from becoming the next starting value.
    if (Transform* t = GetObject("BtnStart")) Rewound(t);
    if (btnStartSequence) {
        btnStartSequence.Rewind();
        btnStartSequence.Kill();
    }
    for (auto& r : rectBtnAwards) Rewound(r.get());
    // Each arrow is stopped twice because tweens are found by their target: BlinkArrow animates
    // the Image, while Rewound reaches those on the Transform.
    for (const char* name : {"BtnLeft", "BtnRight"}) {
        Rewound(GetObject(name));
        RewoundImage(GetObject<Image>(name));
    }
}

// ---- maps ----

bool StageNodeView::CutMap(int value) {
    if (!stageNodeModule || !stageNodeModule->SetCurrGameLevel(value)) return false;
    UpdateMap();
    UpdateMapModule();
    UpdateModulePictures();
    return true;
}

void StageNodeView::BlinkArrow(std::string_view name) {
    Image* img = GetObject<Image>(name);
    if (!img) return;
    // Each page turn comes through here again, so the previous endless fade must go or the loops
    // would pile up on one image.
    RewoundImage(img);
    img->set_color(Color(1, 1, 1, 1));
    Fade(img, 0.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
}

void StageNodeView::UpdateMap() {
    if (!stageNodeModule) return;
    // Used below as an index into gameLevelName without a check, so the module must keep it
    // between 0 and MAP_COUNT - 1.
    const int map = stageNodeModule->CurrGameLevel();
    SetText("TxtPassLevel", stageNodeModule->GetPassLevel());
    SetText("TxtMapName", stageNodeModule->gameLevelName[size_t(map)]);
    SetActive("BtnLeft", map > 0);
    SetActive("BtnRight", map < StageNodeModule::MAP_COUNT - 1);
    BlinkArrow("BtnLeft");
    BlinkArrow("BtnRight");
    if (Transform* group = GetObject("ImgMapGroup")) {
        // Killed but not rewound: the strip has to slide on from where the finger or the last page
        // turn left it, not jump back.
        Tweens::Kill(group);
        // Cards lie 698 apart and map 2 sits at x 0: map 0 gives 1396, map 2 gives 1396 - 1396 =
        // 0, map 4 gives -1396.
        Tweens::LocalMoveX(group, 1396.0f - 698.0f * float(map), 1.0f);
    }
    if (Image* title = GetObject<Image>("ImgMapTitle")) {
        RewoundImage(title);
        title->set_color(Color(1, 1, 1, 1));
        Fade(title, 0.0f, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([title] { SetAlpha(title, 1.0f); });
    }
}

void StageNodeView::UpdateMapModule() {
    if (!stageNodeModule) return;
    const int map = stageNodeModule->CurrGameLevel();
    // A map can be unlocked but not yet cleared; it then shows the start button without the mode
    // buttons.
    const bool cleared = stageNodeModule->IsCleared(map), unlocked = stageNodeModule->IsUnlocked(map);
    for (const char* name : {"BtnNormalGame", "BtnHeroGame", "BtnSpeedGame"}) SetActive(name, cleared);
    SetActive("BtnStart", unlocked);
    SetActive("BtnStartBg", unlocked);
    UpdateButtonStart();
}

void StageNodeView::UpdateButtonStart() {
    if (!stageNodeModule) return;
    if (btnStartSequence) {
        btnStartSequence.Rewind();
        btnStartSequence.Kill();
    }
    // Emptied so that, if no new animation starts below, the next call finds nothing to rewind.
    btnStartSequence = {};
    bool anyDone = false;
    for (int i = 0; i < StageNodeModule::TASK_SLOTS; ++i) anyDone = anyDone || stageNodeModule->GetTaskAccomplish(i);
    // The start button breathes only while no award is waiting, so the eye goes to the box.
    if (stageNodeModule->IsUnlocked(stageNodeModule->CurrGameLevel()) && !anyDone)
        btnStartSequence = ButtonAnimation("BtnStart", Vector3(1.05f, 1.05f, 1.0f), "BtnStartBg", Vector3(1.15f, 1.15f, 1.0f));
}

void StageNodeView::UpdateModulePictures() {
    if (!stageNodeModule || spriteBtns.size() < 6) return;
    const bool hero = stageNodeModule->GetHeroGame(), speed = stageNodeModule->GetSpeedGame();
    // Normal has no flag of its own and is lit when neither other mode is on. In hero mode the
    // three buttons get pictures 0, 3 and 4, which is why six sprites are required above.
    SetSprite("BtnNormalGame", spriteBtns[!hero && !speed ? 1 : 0]);
    SetSprite("BtnHeroGame", spriteBtns[2 + (hero ? 1 : 0)]);
    SetSprite("BtnSpeedGame", spriteBtns[4 + (speed ? 1 : 0)]);
}

void StageNodeView::InitAnimation(int oldIndex) {
    if (oldIndex == 1) return;
    // Coming from tab 0 or -1 the nodes wait at x 750, from tab 2 at -750. This sets only the
    // starting place; OnUpdateAnimation hands the same nodes to SlipInfo.
    const float x = oldIndex < 2 ? 750.0f : -750.0f;
    for (auto& r : allAniNodeTransform)
        if (Transform* t = r.get()) {
            Vector3 p = t->localPosition();
            p.x = x;
            t->set_localPosition(p);
        }
}

void StageNodeView::ShowStartDialog() {
    if (!stageNodeModule) return;
    SetActive("StartGame", true);
    SetText("TxtStartGameTips",
            fmt::format("Would you like to start at {0}?", stageNodeModule->GetCurrGameLevelAndMapLevel()));
    // Continuing costs a video only on the frontier map.
    SetActive("ImgADS", !stageNodeModule->IsCleared(stageNodeModule->CurrGameLevel()));
}

float StageNodeView::CanvasScale() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    float s = c ? c->scaleFactor() : 1.0f;
    // A missing canvas or a scale of zero falls back to 1, because Update divides by this.
    return s > 0.0f ? s : 1.0f;
}

void StageNodeView::Update() {
    // With no touch left the swipe is forgotten, so one whose end was missed cannot turn a page
    // later.
    if (Input::touchCount() == 0) {
        swiping = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            swiping = true;
            swipeStartX = touch.position.x;
            // A page turn still sliding would fight the finger over the strip's x.
            if (Transform* group = GetObject("ImgMapGroup")) Tweens::Kill(group);
            break;
        case TouchPhase::Moved:
            if (!swiping) break;
            if (Transform* group = GetObject("ImgMapGroup")) {
                Vector3 p = group->localPosition();
                // Touches move in screen pixels, the strip in canvas units: at a scale of 1.5, 30
                // pixels shift it by 20.
                p.x += touch.deltaPosition.x / CanvasScale();
                group->set_localPosition(p);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (!swiping) break;
            swiping = false;
            // Positive means the finger went left, towards the next map: from 600 to 400 gives
            // 200, which is above a moveDis of 10, so the map goes up by one. It compares start
            // and end only, so a finger that returns to its start turns no page.
            const float d = swipeStartX - touch.position.x;
            if (std::fabs(d) > float(moveDis) && stageNodeModule)
                CutMap(stageNodeModule->CurrGameLevel() + (d > 0.0f ? 1 : -1));
            break;
        }
        default:
            break;
    }
}

// ---- tasks ----

void StageNodeView::UpdateTaskByIndex(int index) {
    if (!stageNodeModule) return;
    const std::string node = Nth("AwardNode", index);
    if (!stageNodeModule->GetTaskData(index)) {
        SetActive(node, false);
        return;
    }
    SetActive(node, true);
    SetText(Nth("TxtAward", index), stageNodeModule->GetTaskMapText(index));
    const bool done = stageNodeModule->GetTaskAccomplish(index);
    if (Transform* box = rectBtnAwards[size_t(index)].get()) {
        Rewound(box);
        const Vector3 home = btnAwardPoints[size_t(index)];
        // Rewinding alone is not enough: the bob below begins 10 above home, so its rewind leaves
        // the box there and not at home.
        box->set_localPosition(home);
        if (done) {
            Tweens::ShakePosition(box, 1.0f, Vector3(10.0f, 10.0f, 0.0f), 10, 90.0f, true)
                .SetLoops(-1, LoopType::Incremental);
        } else {
            box->set_localPosition(home + Vector3(0.0f, 10.0f, 0.0f));
            Tweens::LocalMoveY(box, home.y, 1.0f).SetLoops(-1, LoopType::Yoyo);
        }
    }
    SetActive(Nth("ImgAwardRedPoint", index), done);
}

void StageNodeView::OnAwardButton(int index) {
    if (!stageNodeModule) return;
    if (stageNodeModule->GetTaskAccomplish(index)) {
        // Read before the claim, because afterwards the slot need no longer hold the task that was
        // claimed.
        const std::array<int, 3> amounts = stageNodeModule->GetAwardData(index);
        stageNodeModule->ReceiveAward(index);
        ReceiveAward(index, amounts);
        UpdateTaskByIndex(index);
        // With one waiting award fewer, the start button may breathe again.
        UpdateButtonStart();
    } else {
        UpdateShowAward(index);
    }
}

void StageNodeView::UpdateShowAward(int index) {
    Transform* tips = GetObject("AwardTips");
    Transform* box = rectBtnAwards[size_t(index)].get();
    if (!tips || !box || !stageNodeModule) return;
    // A close still in progress ends by hiding the tips, so it is stopped before they can open
    // again.
    Tweens::Kill(tips);
    // Pressing the slot whose tips are open folds them back into its box; pressing another slot
    // falls through and moves them there.
    if (tips->gameObject()->activeSelf() && currAwardTips == index) {
        SetActive(Nth("TxtAward", index), true);
        Tweens::Move(tips, box->position(), 0.2f);
        Tweens::Scale(tips, 0.0f, 0.2f).OnComplete([this] { SetActive("AwardTips", false); });
        return;
    }
    currAwardTips = index;
    tips->gameObject()->SetActive(true);
    tips->set_position(box->position());
    tips->set_localScale(Vector3(0.0f));
    // The point's local position is applied to the tips, so both must lie in the same parent
    // space.
    if (Transform* point = GetObject(Nth("ShowPoint", index))) Tweens::LocalMove(tips, point->localPosition(), 0.2f);
    Tweens::Scale(tips, 1.0f, 0.2f);
    // Running over all slots also brings back the text of the slot that was open before.
    for (int i = 0; i < StageNodeModule::TASK_SLOTS; ++i) SetActive(Nth("TxtAward", i), i != index);
    const std::array<int, 3> amounts = stageNodeModule->GetAwardData(index);
    for (int j = 0; j < 3; ++j) {
        const bool shown = amounts[size_t(j)] > 0;
        SetActive(Nth("ImgAwardTips", j), shown);
        if (shown) SetText(Nth("TxtAwardTips", j), fmt::format("x{0}", amounts[size_t(j)]));
    }
}

void StageNodeView::ExitAwardTips() {
    Transform* tips = GetObject("AwardTips");
    if (!tips) return;
    Tweens::Kill(tips);
    if (currAwardTips >= 0 && currAwardTips < StageNodeModule::TASK_SLOTS)
        if (Transform* box = rectBtnAwards[size_t(currAwardTips)].get()) Tweens::Move(tips, box->position(), 0.2f);
    Tweens::Scale(tips, 0.0f, 0.2f).OnComplete([this] { SetActive("AwardTips", false); });
    for (int i = 0; i < StageNodeModule::TASK_SLOTS; ++i) SetActive(Nth("TxtAward", i), true);
}

void StageNodeView::ReceiveAward(int index, const std::array<int, 3>& amounts) {
    // A new claim replaces a popup still playing, since two routines would move the same icons.
    StopCoroutine(routineReceiveAward);
    routineReceiveAward = StartCoroutine(ReceiveAwardRoutine(index, amounts));
}

// The amounts are taken by value because the routine goes on after its waits, when the array in
// OnAwardButton is already gone.
Coroutine StageNodeView::ReceiveAwardRoutine(int index, std::array<int, 3> amounts) {
    SetActive("ReceiveAward", true);
    int positive = 0;
    for (int a : amounts) positive += a > 0 ? 1 : 0;
    for (auto& r : rectTransforms)
        if (Transform* icon = r.get()) {
            // A claim that was cut short can leave tweens on the icons; they would pull them away
            // from the start place set here.
            Rewound(icon);
            icon->gameObject()->SetActive(false);
            icon->set_localScale(Vector3(0.2f, 0.2f, 1.0f));
            icon->set_localPosition(Vector3(0.0f, -350.0f, 0.0f));
        }
    co_await PlayAwardAnimation(index);

    const std::vector<Vector3> points = GetPoint(Vector3(0.0f, 300.0f, 0.0f), positive, 230);
    size_t k = 0;
    for (int j = 0; j < 3; ++j) {
        // j is the award kind, k the next free point. Amounts of 50, 0 and 2 ask for two points,
        // and icons 0 and 2 take points 0 and 1.
        if (amounts[size_t(j)] <= 0 || k >= points.size()) continue;
        Transform* icon = rectTransforms[size_t(j)].get();
        if (!icon) continue;
        icon->gameObject()->SetActive(true);
        SetText(Nth("TxtReceiveAward", j), amounts[size_t(j)]);
        if (Transform* bg = GetObject(Nth("ImgReceiveAwardBg", j)))
            Tweens::LocalRotate(bg, Vector3(0.0f, 0.0f, 135.0f), 3.0f, RotateMode::Beyond360).SetRelative();
        Tweens::LocalMove(icon, points[k++], 0.2f);
        co_await WaitForSeconds(0.2);
        // The pop lasts 0.1 + 2 x 0.1 = 0.3 seconds, the same as the wait after it, so an icon has
        // finished before the next one starts.
        Sequence pop = Tweens::NewSequence();
        pop.Append(Tweens::Scale(icon, 0.8f, 0.1f));
        pop.Append(Tweens::Scale(icon, 1.0f, 0.1f).SetLoops(2, LoopType::Yoyo));
        // With the icon as its target, the sequence is also found by Rewound(icon) at the next
        // claim.
        pop.SetTarget(icon);
        co_await WaitForSeconds(0.3);
    }
    co_await WaitForSeconds(0.7);
    SetActive("ReceiveAward", false);
}

Coroutine StageNodeView::PlayAwardAnimation(int index) {
    Transform* box = GetObject("ImgAwardBox");
    if (!box) co_return;
    // Slots 0 and 1 go from picture 0 to 1, slot 2 from the gold picture 2 to 3.
    const bool gold = index >= 2;
    if (spriteBoxs.size() >= 4) SetSprite("ImgAwardBox", spriteBoxs[gold ? 2 : 0]);
    Rewound(box);
    box->set_localScale(Vector3(1.0f));
    box->set_localEulerAngles(Vector3(0.0f));
    boxAwardsequence = Tweens::NewSequence();
    // Two turns of 0.04 seconds, eight times over, make 0.64 seconds, as long as the squeeze
    // below. The wait of 0.7 lets both finish before the scale is reset and the box opens.
    boxAwardsequence.Append(Tweens::LocalRotate(box, Vector3(0.0f, 0.0f, -3.0f), 0.04f));
    boxAwardsequence.Append(Tweens::LocalRotate(box, Vector3(0.0f, 0.0f, 3.0f), 0.04f));
    boxAwardsequence.SetLoops(8, LoopType::Restart).SetTarget(box);
    Tweens::ScaleY(box, 0.6f, 0.64f);
    co_await WaitForSeconds(0.7);
    box->set_localScale(Vector3(1.0f));
    if (spriteBoxs.size() >= 4) SetSprite("ImgAwardBox", spriteBoxs[gold ? 3 : 1]);
}
