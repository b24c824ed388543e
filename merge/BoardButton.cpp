/*
 * Gives the three board buttons one press and release handling, with each subclass supplying only
 * its growth, its timing and its action. A press that passes Answers sets pressed_, and a release
 * acts only while that flag is set, so a release without an accepted press does nothing. The
 * actions go to GroupMgr when there is one.
 */
#include "merge/BoardButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(Add)
VT_REGISTER_COMPONENT(Play)
VT_REGISTER_COMPONENT(CarShop)

bool BoardButton::Answers() {
    const PlayerModel* r = SaveGame::GetPlayerModel().get();
    return r && r->isCommonGuide && !Util::IsPointerOverUI();
}

void BoardButton::Awake() { scale_ = transform()->localScale(); }

void BoardButton::OnMouseDown() {
    pressed_ = false;
    if (!Answers()) return;
    pressed_ = true;
    Tweens::Kill(transform());
    // A killed tween can leave the button half grown, so it goes back to its resting scale first.
    transform()->set_localScale(scale_);
    Tweens::Scale(transform(), scale_ + Growth(), GrowTime());
}

void BoardButton::OnMouseUp() {
    if (!pressed_ || !Answers()) return;
    pressed_ = false;
    Act();
    Tweens::Scale(transform(), scale_, 0.2f);
}

void Add::Act() {
    if (GroupMgr* g = GroupMgr::instance.get()) g->AddCar();
}

void Play::Act() {
    if (GroupMgr* g = GroupMgr::instance.get()) g->Play();
    if (AudioMgr* a = AudioMgr::Instance()) a->PlayOneShot("btnAudio");
}

void CarShop::Act() {
    if (GroupMgr* g = GroupMgr::instance.get()) g->GoCarShop();
    if (AudioMgr* a = AudioMgr::Instance()) a->PlayOneShot("btnAudio");
}
