/*
 * Checks how tank table text becomes rows the battle code can index by level, and then checks the
 * balance of the shipped table. Row() and Table() build small JSON texts, and the parameterised
 * test runs each through ParseTankTable and compares the surviving tanks and whether an error was
 * reported. The last test reads the real table from disk and combines it with BulletMgr's bullet
 * combinations to compare each level with the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/tank/BulletMgr.h"
#include "battle/tank/TankJsonData.h"
#include "engine/core/Resources.h"

namespace {

// `extra` is pasted in just before the closing brace, so it must begin with a comma. It may repeat
// a key already written: with `, "FirePower": 1.5` the row holds FirePower twice, and the case
// works only if the later value is noticed.
std::string Row(int id, int level, int fireNum = 1, const std::string& extra = "") {
    return "{\"ID\": " + std::to_string(id) + ", \"Level\": " + std::to_string(level) +
           ", \"FireNum\": " + std::to_string(fireNum) + ", \"FireDelay\": 100, \"FirePower\": 2" + extra + "}";
}
// Joins the rows with commas, none before the first: rows a and b give {"tankDataList": [a, b]}.
// Rows are not checked, so a case can pass in broken ones.
std::string Table(const std::vector<std::string>& rows) {
    std::string s = "{\"tankDataList\": [";
    for (size_t i = 0; i < rows.size(); ++i) s += (i ? ", " : "") + rows[i];
    return s + "]}";
}

struct TableCase {
    const char* name;
    std::string text;
    std::vector<int> ids;  // tanks that survive, in first-appearance order
    bool logged;           // at least one problem reported
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TankTableCases : public ::testing::TestWithParam<TableCase> {};

// Surviving rows must sit at index Level - 1, so level 3 is rows[2], with no gaps and at least two
// levels. FireNum must stay within 1 to 18 because it is used, less one, as an index into the
// bullet combinations.
TEST_P(TankTableCases, KeepsOnlyTanksTheLookupsCanIndex) {
    const TableCase& c = GetParam();
    std::vector<std::string> errors;
    TankTable t = ParseTankTable(c.text, errors);
    EXPECT_EQ(t.ids, c.ids);
    EXPECT_EQ(t.tankDic.size(), c.ids.size());
    // Checked in both directions: a good table must report nothing. The message guards against an
    // empty list because this check can fail with no errors present.
    EXPECT_EQ(!errors.empty(), c.logged) << (errors.empty() ? "" : errors.front());
    for (int id : t.ids) {
        const auto& rows = t.tankDic.at(id);
        ASSERT_GE(rows.size(), 2u);
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].ID, id);
            EXPECT_EQ(rows[k].Level, int(k) + 1);
            EXPECT_GE(rows[k].FireNum, 1);
            EXPECT_LE(rows[k].FireNum, 18);
        }
    }
}

// The good table uses FireNum 18, the highest allowed, and 19 and 0 probe just outside the range.
// A bad row costs its tank both levels here, while a row with no id or one that is not an object
// leaves tank 101 standing. 4294967296 is 2^32, which would turn into 0 if it were cut down to 32
// bits instead of being refused. An empty list is valid and reports nothing, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(
    Tables, TankTableCases,
    ::testing::Values(
        TableCase{"good", Table({Row(201, 1), Row(201, 2), Row(101, 1, 18), Row(101, 2, 3)}), {201, 101}, false},
        TableCase{"interleaved ids", Table({Row(101, 1), Row(201, 1), Row(101, 2), Row(201, 2)}), {101, 201},
                  false},
        TableCase{"one row", Table({Row(101, 1), Row(201, 1), Row(201, 2)}), {201}, true},
        TableCase{"level gap", Table({Row(101, 1), Row(101, 3)}), {}, true},
        TableCase{"not from level 1", Table({Row(101, 2), Row(101, 3)}), {}, true},
        TableCase{"descending", Table({Row(101, 2), Row(101, 1)}), {}, true},
        TableCase{"FireNum 0", Table({Row(101, 1), Row(101, 2, 0)}), {}, true},
        TableCase{"FireNum 19", Table({Row(101, 1, 19), Row(101, 2)}), {}, true},
        TableCase{"FireNum negative", Table({Row(101, 1, -3), Row(101, 2)}), {}, true},
        TableCase{"value not an integer", Table({Row(101, 1, 1, ", \"FirePower\": 1.5"), Row(101, 2)}), {}, true},
        TableCase{"value too big", Table({Row(101, 1, 1, ", \"SkillPower\": 4294967296"), Row(101, 2)}), {},
                  true},
        TableCase{"value a string", Table({Row(101, 1, 1, ", \"FireDelay\": \"fast\""), Row(101, 2)}), {}, true},
        TableCase{"row without id", Table({"{\"Level\": 1, \"FireNum\": 1}", Row(101, 1), Row(101, 2)}), {101},
                  true},
        TableCase{"row not an object", Table({"[1, 2]", Row(101, 1), Row(101, 2)}), {101}, true},
        TableCase{"no list", "{\"tanks\": []}", {}, true},
        TableCase{"list not a list", "{\"tankDataList\": 3}", {}, true},
        TableCase{"not JSON", "{\"tankDataList\": [", {}, true},
        TableCase{"empty text", "", {}, true},
        TableCase{"empty list", "{\"tankDataList\": []}", {}, false}),
    [](const ::testing::TestParamInfo<TableCase>& i) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "level gap"
        // becomes "level_gap". Two case names must not become equal after the replacement. The
        // cast matters because isalnum is undefined for negative char values.
        std::string n = i.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Every column gets a different number, so two columns swapped in the reader would show up.
TEST(TankTable, ValuesReadByColumnName) {
    std::vector<std::string> errors;
    TankTable t = ParseTankTable(
        Table({Row(101, 1, 5, ", \"FireSpeed\": 7, \"CriticalHit\": 8, \"AbilityPower\": 9, \"SkillEnergy\": 10, "
                              "\"SkillPower\": 11, \"AbilityDelay\": 1500"),
               Row(101, 2)}),
        errors);
    ASSERT_TRUE(errors.empty());
    const TankJsonData& r = t.tankDic.at(101)[0];
    EXPECT_EQ(r.FireNum, 5);
    EXPECT_EQ(r.FireDelay, 100);
    EXPECT_EQ(r.FirePower, 2);
    EXPECT_EQ(r.GetValue("FireSpeed"), 7);
    EXPECT_EQ(r.GetValue("CriticalHit"), 8);
    EXPECT_EQ(r.GetValue("AbilityPower"), 9);
    EXPECT_EQ(r.GetValue("SkillEnergy"), 10);
    EXPECT_EQ(r.GetValue("SkillPower"), 11);
    EXPECT_EQ(r.GetValue("AbilityDelay"), 1500);
    // A column the row does not give reads as 0 rather than failing.
    EXPECT_EQ(r.GetValue("Gold"), 0);
}

// The shipped table: five tanks, every one valid, and a power curve that never drops: the
// damage of a volley per second grows with the fire-speed level, the bullet damage with
// the fire-power level, and the lightning and missiles with theirs.
TEST(TankTable, ShippedTableIsCompleteAndSmooth) {
    std::string text;
    ASSERT_TRUE(engine::Resources::ReadFile(engine::Resources::Root() + "/Util/TankJson.json", text));
    std::vector<std::string> errors;
    TankTable t = ParseTankTable(text, errors);
    // front() is evaluated only when the check fails, which means the list is not empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(t.ids, (std::vector<int>{101, 201, 301, 401, 501}));
    // Needed only for its combination table, so it is made without a game object or a scene.
    BulletMgr mgr;
    for (int id : t.ids) {
        const auto& rows = t.tankDic.at(id);
        EXPECT_EQ(rows.size(), t.tankDic.at(101).size()) << id;
        double lastVolley = 0.0;
        for (size_t k = 0; k < rows.size(); ++k) {
            const TankJsonData& r = rows[k];
            int units = 0;
            // Adds up the multiples of one volley's bullets. A sum of 5 with a FireDelay of 100 ms
            // gives 5 * 1000 / 100 = 50 units per second. FirePower is left out here and compared
            // on its own below.
            for (int m : mgr.combination[size_t(r.FireNum - 1)]) units += m;
            double perSecond = units * 1000.0 / r.FireDelay;
            EXPECT_GT(perSecond, lastVolley) << id << " level " << r.Level;
            lastVolley = perSecond;
            // Level 1 has no earlier row to compare with; its volley was only required to be above
            // 0.
            if (k == 0) continue;
            const TankJsonData& p = rows[k - 1];
            // Bullet damage may stay level between two rows, while the ability and skill values
            // must strictly rise and the delay strictly fall.
            EXPECT_GE(r.FirePower, p.FirePower) << id << " level " << r.Level;
            EXPECT_GT(r.AbilityPower, p.AbilityPower) << id << " level " << r.Level;
            EXPECT_GT(r.SkillPower, p.SkillPower) << id << " level " << r.Level;
            EXPECT_LT(r.AbilityDelay, p.AbilityDelay) << id << " level " << r.Level;
            EXPECT_GE(r.AbilityDelay, 1000) << "a cooldown under 1 s would strike every frame";
        }
        // With 2 at level 1, the last level would need at least 21.
        EXPECT_GT(rows.back().FirePower, 10 * rows.front().FirePower);
    }
}

}  // namespace
