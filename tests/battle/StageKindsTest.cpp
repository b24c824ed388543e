// Every stage of both shipped tables, played through: each ball its waves list spawns from
// its kind's template.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "KindFixture.h"
#include "StageFixture.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/Resources.h"

namespace {

class StageKinds : public vt_test::KindField {};

TEST_F(StageKinds, EveryStageOfBothTablesSpawnsAllItsBalls) {
    auto text = [](const char* path) {
        auto* t = engine::Resources::Load<engine::TextAsset>(path);
        return t ? t->text : std::string();
    };
    engine::GameObject* go = engine::GameObject::Create("StageMgr");
    auto* stage = go->AddComponent<StageMgr>();
    auto* driver = go->AddComponent<vt_test::WaveDriver>();
    const char* tables[] = {"Util/NormalStage", "Util/HardStage"};
    vt_test::LogCapture log;
    std::set<std::string> kinds;
    for (const char* table : tables) {
        const std::string t = text(table);
        ASSERT_FALSE(t.empty()) << table;
        stage->LoadTables(t, t);  // the hard table is played as the one in use
        ASSERT_EQ(stage->stageDatas[0].size(), 50u);
        for (auto& [id, s] : stage->stageDatas[0]) {
            int expected = 0;
            for (auto& w : s.Wave) expected += w.Quantity;
            BattleModel::Instance()->chapter = id;
            stage->OnInit();
            driver->running = true;
            int spawned = 0;
            // A spawn every half second; the field is cleared each frame, so each wave
            // starts as soon as the last one has spawned.
            for (int f = 0; f < 4 * expected + 40; ++f) {
                Step(1, 0.5);
                for (auto& r : mgr->balls)
                    if (r) {
                        ++spawned;
                        kinds.insert(r->type);
                    }
                mgr->Clear();
                if (stage->waveState == WaveState::NULL_ && !stage->isCreatingBall) break;
            }
            EXPECT_EQ(spawned, expected) << table << " stage " << id;
        }
    }
    for (auto& [type, line] : log.lines) EXPECT_EQ(line.find("no ball template"), std::string::npos) << line;
    EXPECT_EQ(kinds.size(), 12u) << "every kind but the falling one appears in the tables";
    driver->running = false;
}

}  // namespace
