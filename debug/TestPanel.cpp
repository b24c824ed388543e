/*
 * Spawns a ball of the kind whose number is typed into an input field. Awake finds the field and
 * the button and ties the click to OnSet, which narrows the text down step by step, from present
 * to whole number to valid index, before it asks for the ball manager.
 */
#include "debug/TestPanel.h"

#include <optional>
#include <string>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BallType.h"
#include "debug/DebugInput.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/Util.h"

using namespace engine;

VT_REGISTER_COMPONENT(TestPanel)

void TestPanel::Awake() {
    Transform* t = transform();
    // OnSet treats a field that was not found like an empty one.
    if (Transform* f = t->Find("InputBall")) text_ball = f->gameObject()->GetComponent<InputField>();
    if (Transform* b = t->Find("btn_set")) btn_set = b->gameObject()->GetComponent<Button>();
    if (Button* b = btn_set.get())
        b->onClick.AddListener(this, [this] { OnSet(); });
    else
        Debug::LogError("TestPanel: no button btn_set");
}

void TestPanel::OnSet() {
    InputField* input = text_ball.get();
    if (!input || input->text().empty()) return;
    std::optional<int> index = DebugInput::WholeNumber(input->text());
    if (!index) {
        DebugInput::Refuse(transform(), "球的编号：请输入整数");
        return;
    }
    if (*index < 0) {
        DebugInput::Refuse(transform(), "球的编号不能小于0");
        return;
    }
    // Negative numbers have already been refused, so this bound completes the range check that the
    // size_t index below depends on.
    if (*index >= int(BallType::BALL_NAME.size())) return;
    BallMgr* balls = BallMgr::Instance();
    if (!balls) {
        Debug::LogError("TestPanel: no ball manager");
        return;
    }
    balls->CreateBall(BallType::BALL_NAME[size_t(*index)], Vector3(0.0f, 6.0f, 0.0f), 1, Util::Random(200, 300));
}
