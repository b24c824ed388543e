/*
 * Fills the pause overlay's texts, wires its close button and resumes the battle when that is
 * clicked. ClickClose() needs nothing from Start() beyond the listener.
 */
#include "screens/hud/PausePanel.h"

#include "battle/flow/BattleControl.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/resources/AudioMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(PausePanel)

void PausePanel::Start() {
    // A child or component that is not found is skipped, so a changed layout loses that part and
    // the rest still works.
    if (Transform* b = transform()->Find("btn_close"))
        if (auto* button = b->gameObject()->GetComponent<Button>()) button->onClick.AddListener([this] { ClickClose(); });
    if (Transform* t = transform()->Find("card/text_pausing"))
        if (auto* text = t->gameObject()->GetComponent<Text>()) text->set_text("Pausing");
    if (Transform* t = transform()->Find("text_continue"))
        if (auto* text = t->gameObject()->GetComponent<Text>()) text->set_text("Tap to continue");
}

void PausePanel::ClickClose() {
    // PLAYING is set first; the music and hiding the overlay follow it.
    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->StartMusic();
    gameObject()->SetActive(false);
}
