// The skill manager: the big-skill energy and its charges, spending a charge, registering
// skills by class name, and the skills surviving a change of tank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "battle/skills/GuidedMissile.h"
#include "battle/skills/GuidedMissileSkill.h"
#include "battle/skills/LightSkill.h"
#include "battle/skills/SkillType.h"

using namespace engine;

namespace {

class SkillMgrTest : public vt_test::SkillField {
protected:
    void SetUp() override {
        SkillField::SetUp();
        holder = GameObject::Create("holder");
        skills->AddActiveSkill(101, holder);
        panel = GameObject::Create("panel")->AddComponent<vt_test::SpySkillPanel>();
        skills->OnAddEvent(panel);
    }
    GameObject* holder = nullptr;
    vt_test::SpySkillPanel* panel = nullptr;
};

// Energy, with a charge of 12 and the stored energy compared in the first step.
struct EnergyStep {
    enum Kind { Add, Spend } kind;
    int amount;
    int energy;   // after the step
    int charges;  // after the step
};

TEST_F(SkillMgrTest, EnergyFillsChargesUpToThreeAndThenKeepsAddingUp) {
    skills->ActiveSkillMaxEnergy = 12;
    const std::vector<EnergyStep> steps = {
        {EnergyStep::Add, 5, 5, 0},
        {EnergyStep::Add, 8, 0, 1},    // 13: a charge, the 1 over is lost
        {EnergyStep::Add, 12, 0, 2},
        {EnergyStep::Add, 20, 0, 3},
        {EnergyStep::Add, 11, 11, 3},  // full charges: energy adds up
        {EnergyStep::Add, 2, 11, 3},   // one below the maximum takes nothing more
        {EnergyStep::Spend, 0, 11, 2},
        {EnergyStep::Add, 1, 0, 3},    // 12 with a charge free: a charge at once
        {EnergyStep::Add, 10, 10, 3},
        {EnergyStep::Add, 4, 14, 3},   // past the maximum while full
        {EnergyStep::Spend, 0, 14, 2},
        {EnergyStep::Add, 1, 0, 3},
    };
    int completed = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const EnergyStep& s = steps[i];
        const int before = skills->ActiveSkillAvailableEneray;
        if (s.kind == EnergyStep::Add) skills->AddActiveSkillEnergy(s.amount);
        else ASSERT_TRUE(skills->UseActiveSkill()) << "step " << i;
        if (skills->ActiveSkillAvailableEneray > before) ++completed;
        EXPECT_EQ(skills->ActiveSkillEnergy, s.energy) << "step " << i;
        EXPECT_EQ(skills->ActiveSkillAvailableEneray, s.charges) << "step " << i;
    }
    EXPECT_EQ(panel->added, completed) << "the panel hears of every charge completed";
    EXPECT_EQ(panel->reduced, 2);
}

struct UseCase {
    const char* name;
    bool hasSkill;
    int charges;
    bool guideDone;
    bool used;
    int guideEvents;  // "execute_guide" with 4
};

class UseActiveSkillTest : public vt_test::SkillField, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UseActiveSkillTest, SpendsOneChargeReportsItAndStepsTheFirstBattleGuide) {
    const UseCase& c = GetParam();
    GameObject* holder = GameObject::Create("holder");
    if (c.hasSkill) skills->AddActiveSkill(101, holder);
    else skills->AddActiveSkill(999, holder);
    skills->ActiveSkillAvailableEneray = c.charges;
    record->isCommonGuide = c.guideDone;
    std::vector<int> guide;
    EventMgr::AddEventListener(EventName::EXECUTE_GUIDE, this,
                               [&guide](const EventArg& a) { guide.push_back(a.AsInt(-1)); });

    EXPECT_EQ(skills->UseActiveSkill(), c.used);
    EXPECT_EQ(skills->ActiveSkillAvailableEneray, c.used ? c.charges - 1 : c.charges);
    EXPECT_EQ(taskSpy.bigSkills, c.used ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(guide, std::vector<int>(size_t(c.guideEvents), 4));
    // A use starts the launch: five missiles 0.2 s later.
    StepSeconds(0.25);
    auto* launcher = holder->GetComponent<GuidedMissileSkill>();
    EXPECT_EQ(launcher ? launcher->muzzleList.size() : 0u, c.used ? 5u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UseActiveSkillTest,
                         ::testing::Values(UseCase{"charge", true, 2, true, true, 0},
                                           UseCase{"last_charge_first_battle", true, 1, false, true, 1},
                                           UseCase{"no_charge", true, 0, false, false, 0},
                                           UseCase{"no_big_skill", false, 3, false, false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SkillMgrTest, StageStartSizesAChargeAndTheWayHomeEmptiesTheBar) {
    Row();  // the table is loaded
    const int size = tanks->tankDic.at(101).at(1).SkillEnergy;
    ASSERT_GT(size, 0);
    skills->OnInit();
    EXPECT_EQ(skills->ActiveSkillMaxEnergy, size) << "the second row of the selected tank";

    skills->ActiveSkillAvailableEneray = 3;
    skills->ActiveSkillEnergy = 7;
    skills->OnClearEnergy();
    EXPECT_EQ(skills->ActiveSkillAvailableEneray, 0);
    EXPECT_EQ(skills->ActiveSkillEnergy, 0);
    EXPECT_EQ(panel->reduced, 3) << "one charge at a time";
    EXPECT_EQ(panel->redrawn, 1);
}

TEST_F(SkillMgrTest, ASkillIsRegisteredOncePerObjectAndADeadEntryIsReplaced) {
    vt_test::LogCapture log;
    skills->AddSkill(SkillType::LightSkill, holder);
    skills->AddSkill(SkillType::LightSkill, holder);
    EXPECT_TRUE(log.Contains("已经拥有该技能，不能重复添加"));
    EXPECT_EQ(holder->GetComponents<LightSkill>().size(), 1u);
    EXPECT_EQ(skills->skillStack.size(), 2u) << "the missiles and the lightning";

    // The name listed on another object: that object gets its own, unlisted, copy.
    GameObject* other = GameObject::Create("other");
    skills->AddSkill(SkillType::LightSkill, other);
    EXPECT_EQ(other->GetComponents<LightSkill>().size(), 1u);
    EXPECT_EQ(skills->skillStack.size(), 2u);

    // Once the listed one is gone, the name is given to a new component.
    Object::Destroy(holder);
    Step();
    BaseSkill* fresh = skills->GetSkill(SkillType::LightSkill, other);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject(), other);
    EXPECT_EQ(other->GetComponents<LightSkill>().size(), 2u);

    EXPECT_EQ(skills->GetSkill("NoSuchSkill", other), nullptr);
    EXPECT_EQ(skills->GetSkill("BallMgr", other), nullptr) << "a class that is no skill";
    EXPECT_EQ(other->GetComponent<BallMgr>(), nullptr);
}

TEST_F(SkillMgrTest, StartAndStopSwitchEverySkillAndTheCooldownIsTheBigSkills) {
    skills->AddSkill(SkillType::LightSkill, holder);
    skills->StopSkill();
    for (auto& s : skills->skillStack) EXPECT_FALSE(s->canSkill);
    skills->StartSkill();
    for (auto& s : skills->skillStack) EXPECT_TRUE(s->canSkill);
    skills->activeSkill->set_CdTime(4.0f);
    EXPECT_EQ(skills->GetActiveSkillCD(), 4.0f);
    skills->activeSkill.reset();
    EXPECT_EQ(skills->GetActiveSkillCD(), 0.0f);
}

// A change of tank: the old tank's skills leave the lists, the new tank's stay, and the win's
// clearing reaches the new tank's missiles.
using TankChangeTest = vt_test::SkillField;

TEST_F(TankChangeTest, ChangingTankKeepsOnlyTheNewTanksSkills) {
    ASSERT_NE(MakeTank(), nullptr);
    GameObject* second = PlayerMgr::CreatePlayer();
    ASSERT_NE(second, nullptr);
    Step(2);
    auto* fresh = second->GetComponent<Player101>();
    ASSERT_EQ(skills->skillStack.size(), 2u);
    for (auto& s : skills->skillStack) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->gameObject(), fresh->caterpillar.get());
    }
    EXPECT_EQ(skills->activeSkill->gameObject(), fresh->caterpillar.get());

    skills->ActiveSkillAvailableEneray = 1;
    ASSERT_TRUE(skills->UseActiveSkill());
    StepSeconds(0.25);
    auto* launcher = fresh->caterpillar->GetComponent<GuidedMissileSkill>();
    ASSERT_EQ(launcher->muzzleList.size(), 5u);
    std::vector<Ref<GuidedMissile>> missiles(launcher->muzzleList.begin(), launcher->muzzleList.end());
    skills->ClearSkill();
    Step();
    for (auto& m : missiles) EXPECT_FALSE(m) << "cleared missiles are destroyed";
}

}  // namespace
