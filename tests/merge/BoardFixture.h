/*
 * Drives the merge board frame by frame and records how it answers. SetUp stores a player record,
 * loads the two scenes and subscribes the recorder. A test then lays out the slots with Prepare,
 * works the board with DragTo or DragSlot, and reads the result from the record, the heard events,
 * the open panels, the tips and the sounds. The pointer g stays null until the board scene has
 * loaded, so the helpers that use it need a completed SetUp. Run and DragTo advance the game in
 * steps of a sixtieth of a second.
 */
#pragma once
// The merge board over the real start scene: a player past the first battle's guide starts the
// game, the board scene is loaded beside it, the record gets the board under test, and Init
// prepares it. A scripted finger works the board through the main camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../framework/FrameworkFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/Tip.h"
#include "framework/ui/UIMgr.h"
#include "merge/Box.h"
#include "merge/CarObjectPool.h"
#include "merge/GroupMgr.h"
#include "merge/ShowGold.h"

namespace vt_test {

class BoardTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Screen::SetResolution(540, 960);
        GlobalConfig::FilePath = dataDir.string();
        auto record = std::make_shared<PlayerModel>();
        record->isCommonGuide = true;
        SaveGame::SetPlayerModel(record);
        // The time source is replaced for this one SaveNow and put back right after it, so the
        // tests themselves run with the original.
        auto net = SaveGame::netTime;
        SaveGame::netTime = [] { return std::string(); };
        SaveGame::SaveNow();
        SaveGame::netTime = net;
        // The write has to finish before the start scene runs, because the next line drops the
        // record held in memory.
        SaveGame::WaitForSaves();
        SaveGame::SetPlayerModel(nullptr);
        ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
        Run(1.6);
        // No battle goes on behind the board under test (its end would save).
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
        ASSERT_TRUE(engine::LoadScene("Scenes/Board.scene"));
        g = GroupMgr::instance.get();
        ASSERT_NE(g, nullptr);
        // The menus of the start-up would take the finger.
        if (engine::GameObject* ui = engine::GameObject::Find("UILayer"))
            for (engine::Transform* c : ui->transform()->children())
                if (c->gameObject()->name() != "Camera") c->gameObject()->SetActive(false);
        // The listeners capture this, so TearDown must remove them under the same owner. The event
        // name is captured by value because the loop variable is gone when an event arrives.
        for (const std::string_view e : {EventName::SAVE_GAME, EventName::START_CHAPTER, EventName::GROUP_GUIDE,
                                         EventName::HAND_GROUP, EventName::HAND_CLICK, EventName::UPDATE_GOLD})
            EventMgr::AddEventListener(e, this, [this, e](const EventArg& a) {
                heard.push_back(std::string(e));
                if (e == EventName::GROUP_GUIDE) guideSteps.push_back(a.AsInt());
                if (e == EventName::HAND_GROUP) handGroup = a.AsVector3Array();
            });
        if (auto* rec = engine::AudioSystem::recording()) rec->ClearEvents();
    }
    void TearDown() override {
        engine::ScriptedInput::Clear();
        SaveGame::WaitForSaves();
        EventMgr::RemoveDialogAllEvent(this);
        FrameworkTest::TearDown();
    }

    PlayerModel& Record() { return *SaveGame::GetPlayerModel(); }
    // The board as the record holds it, then Init.
    void Prepare(std::vector<int> slots, int top, bool firstGame = true) {
        // A short list is padded with empty slots (0), so {} means a bare board; a longer one is
        // cut.
        slots.resize(GroupMgr::kSlots, 0);
        Record().groupLevel = slots;
        Record().level = top;
        Record().isFirstGame = firstGame;
        g->Init();
        // Events sent during Init are forgotten here, so a test that wants to hear them calls
        // g->Init() itself. The lists guideSteps and handGroup are not cleared.
        heard.clear();
    }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.4 s gives 24 frames even if the product
        // comes out just under 24.
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) engine::App::Step(1.0 / 60.0);
    }
    static engine::Vector2 Screen(const engine::Vector3& world) {
        return engine::Vector2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // Where a finger picks up the tank standing on slot i, and where it lays one down.
    engine::Vector2 TankPoint(int i) const { return Screen(g->carDatas[i].panelPos + engine::Vector3(0, 0.4f, 0)); }
    engine::Vector2 PadPoint(int i) const {
        const engine::Vector3 c = g->carDatas[i].panelPos;
        return Screen(engine::Vector3(c.x, -0.65f, c.z));
    }
    void DragTo(engine::Vector2 from, engine::Vector2 to) {
        engine::ScriptedInput::Play(
            engine::InputScript().Press(from).Wait(3).Drag(to, 30).Wait(12).Release().Wait(3));
        // The limit of 200 frames ends the loop even if the script never becomes idle.
        for (int f = 0; f < 200 && !engine::ScriptedInput::idle(); ++f) engine::App::Step(1.0 / 60.0);
        Run(0.4);  // a merge takes 0.2 s
    }
    void DragSlot(int from, int to) { DragTo(TankPoint(from), PadPoint(to)); }
    // Returns a copy, so a board saved before a drag can be compared with the one after it.
    std::vector<int> Slots() { return Record().groupLevel; }
    int Heard(std::string_view e) const {
        int n = 0;
        for (auto& h : heard) n += h == e;
        return n;
    }
    static bool PanelOpen(std::string_view name) {
        // A closed panel may still be on the stack, so its object must also be active to count as
        // open.
        for (auto& p : UIMgr::Instance()->PanelStack())
            if (p && p->gameObject()->name() == name && p->gameObject()->activeSelf()) return true;
        return false;
    }
    static int Tips(const std::string& text) {
        int n = 0;
        engine::GameObject* ui = engine::GameObject::Find("UILayer");
        if (!ui) return 0;
        for (Tip* t : ui->GetComponentsInChildren<Tip>(true))
            if (t->text && t->text->text() == text) ++n;
        return n;
    }
    static std::vector<std::string> Sounds() {
        auto* rec = engine::AudioSystem::recording();
        return rec ? rec->Summary() : std::vector<std::string>{};
    }
    static bool SoundPlayed(const std::string& name) {
        for (auto& s : Sounds())
            if (s == "oneshot:" + name) return true;
        return false;
    }

    GroupMgr* g = nullptr;
    std::vector<std::string> heard;
    std::vector<int> guideSteps;
    std::vector<engine::Vector3> handGroup;
};

}  // namespace vt_test
