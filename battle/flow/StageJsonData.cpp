/*
 * Turns the text of a stage table into checked StageJsonData values. Parse reads the JSON without
 * exceptions and gives each list entry a fresh Reader, whose Stage method works down through Boss,
 * Reward and Wave. Every step returns false on the first problem, and the reason in error travels
 * up to Parse, which logs it and drops that stage alone. Later code can therefore rely on the
 * ranges checked here, such as a wave having at least one ball kind.
 */
#include "battle/flow/StageJsonData.h"

#include <climits>
#include <cstdint>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

using nlohmann::json;

namespace {

// Reading one stage: the first problem found is kept as the reason for refusing it.
struct Reader {
    // Empty means no problem so far; Array and Object return null for an absent key too, so
    // callers look here to tell the cases apart.
    std::string error;

    // Returns false so that a check can fail and leave in one statement. A later reason does not
    // replace the first.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // A missing key keeps the default, as the JSON reader of the tables always did.
    bool Int(const json& obj, const char* key, int& out, const std::string& where) {
        // An explicit null counts as a missing key. Defaults of 0 still meet the range checks that
        // follow, so BallID, BallLevel, BallBlood and Quantity are in effect required, while Delay
        // and BallWeights may be left out.
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        // A number written as 3.0 is a float to the JSON library and is refused, even though its
        // value is whole.
        if (!it->is_number_integer()) return Fail(fmt::format("{}{} is not an integer", where, key));
        // Non-negative numbers are parsed as unsigned. They are compared as such first, because a
        // value above the signed 64-bit range would turn negative if it were read as int64_t.
        if (it->is_number_unsigned()) {
            uint64_t u = it->get<uint64_t>();
            if (u > uint64_t(INT_MAX)) return Fail(fmt::format("{}{} is out of range", where, key));
            out = int(u);
            return true;
        }
        int64_t v = it->get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) return Fail(fmt::format("{}{} is out of range", where, key));
        out = int(v);
        return true;
    }

    bool AtLeast(int v, int min, const std::string& what) {
        if (v < min) return Fail(fmt::format("{} is {} (at least {} expected)", what, v, min));
        return true;
    }
    // Both ends are allowed.
    bool Within(int v, int min, int max, const std::string& what) {
        if (v < min || v > max) return Fail(fmt::format("{} is {} (expected {}..{})", what, v, min, max));
        return true;
    }

    // Returns the list inside obj, so the pointer is good only as long as the parsed document
    // lives. Null without an error means an optional list that is absent; a wrong type is an error
    // even when the list is optional.
    const json* Array(const json& obj, const char* key, const std::string& where, bool required) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) Fail(fmt::format("{}{} is missing", where, key));
            return nullptr;
        }
        if (!it->is_array()) {
            Fail(fmt::format("{}{} is not a list", where, key));
            return nullptr;
        }
        return &*it;
    }
    // An absent object is no error here, and the caller's struct then keeps its zeros.
    const json* Object(const json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return nullptr;
        if (!it->is_object()) {
            Fail(fmt::format("{}{} is not an object", where, key));
            return nullptr;
        }
        return &*it;
    }

    bool Boss(const json& node, StageJsonData_Boss& boss) {
        if (!Int(node, "BossId", boss.BossId, "Boss.") || !Int(node, "BossBlood", boss.BossBlood, "Boss.")) return false;
        if (!AtLeast(boss.BossBlood, 0, "Boss.BossBlood")) return false;
        const json* skills = Array(node, "Skills", "Boss.", false);
        // Skills may be absent, so a null list alone does not say whether reading failed.
        if (!error.empty()) return false;
        if (!skills) return true;
        for (size_t i = 0; i < skills->size(); ++i) {
            const json& s = (*skills)[i];
            std::string where = fmt::format("Boss.Skills[{}].", i);
            if (!s.is_object()) return Fail(where + " is not an object");
            StageJsonData_Boss_Skills skill;
            if (!Int(s, "SkillId", skill.SkillId, where) || !Int(s, "Cd", skill.Cd, where)) return false;
            if (!AtLeast(skill.Cd, 0, where + "Cd")) return false;
            boss.Skills.push_back(skill);
        }
        return true;
    }

    // Absent rewards stay 0 and negative ones are refused, so a reward read here cannot take
    // anything away.
    bool Reward(const json& node, StageJsonData_Reward& r) {
        if (!Int(node, "Gold", r.Gold, "Reward.") || !Int(node, "Diamond", r.Diamond, "Reward.") ||
            !Int(node, "Piece", r.Piece, "Reward.") || !Int(node, "Upgrade", r.Upgrade, "Reward."))
            return false;
        return AtLeast(r.Gold, 0, "Reward.Gold") && AtLeast(r.Diamond, 0, "Reward.Diamond") &&
               AtLeast(r.Piece, 0, "Reward.Piece") && AtLeast(r.Upgrade, 0, "Reward.Upgrade");
    }

    bool Wave(const json& node, size_t index, StageJsonData_Wave& w) {
        // Messages count waves from 1, as StageMgr does, while ball entries keep their index from
        // 0.
        std::string where = fmt::format("wave {}: ", index + 1);
        if (!node.is_object()) return Fail(where + "not an object");
        if (!Int(node, "Delay", w.Delay, where) || !Int(node, "Quantity", w.Quantity, where)) return false;
        if (!Within(w.Delay, 0, StageLimits::kMaxDelay, where + "Delay")) return false;
        // A wave that spawns nothing could never be told apart from a cleared field.
        if (!Within(w.Quantity, 1, StageLimits::kMaxQuantity, where + "Quantity")) return false;
        const json* balls = Array(node, "BallData", where, true);
        if (!balls) return false;
        if (balls->empty()) return Fail(where + "the ball list is empty");
        long weightSum = 0;
        for (size_t i = 0; i < balls->size(); ++i) {
            const json& b = (*balls)[i];
            std::string at = fmt::format("{}BallData[{}].", where, i);
            if (!b.is_object()) return Fail(at + " is not an object");
            StageJsonData_Wave_BallData d;
            if (!Int(b, "BallID", d.BallID, at) || !Int(b, "BallBlood", d.BallBlood, at) ||
                !Int(b, "BallLevel", d.BallLevel, at) || !Int(b, "BallWeights", d.BallWeights, at))
                return false;
            // The id becomes an index later by subtracting the first id: 1001 gives 0 and 1013
            // gives 12.
            if (!Within(d.BallID, StageLimits::kFirstBallId, StageLimits::kLastBallId, at + "BallID")) return false;
            // The level is also used as a shift count when StageMgr totals the balls, so it has to
            // stay small.
            if (!Within(d.BallLevel, 1, 4, at + "BallLevel")) return false;
            if (!AtLeast(d.BallBlood, 1, at + "BallBlood")) return false;
            if (!Within(d.BallWeights, 0, 100, at + "BallWeights")) return false;
            // A sum below 100 is accepted, for example 40 and 40; DealOne has a fallback for draws
            // that land in the gap.
            weightSum += d.BallWeights;
            w.BallData.push_back(d);
        }
        // Above 100 the deal would pick from a range its weights cannot cover consistently.
        if (weightSum > 100) return Fail(fmt::format("{}weights sum to {} (above 100)", where, weightSum));
        return true;
    }

    bool Stage(const json& node, StageJsonData& s) {
        if (!node.is_object()) return Fail("not an object");
        // The id is read first so that Parse can name the stage in its message when a later check
        // fails.
        if (!Int(node, "StageID", s.StageID, "") || !Int(node, "PlayLevel", s.PlayLevel, "")) return false;
        // The lowest id is 101, key 1 with level 1. 305 is key 3 with level 5, while 300 is
        // refused because levels start at 1.
        if (s.StageID < 101 || s.StageID % 100 == 0) return Fail(fmt::format("StageID {} is not key * 100 + level", s.StageID));
        const json* order = Array(node, "StageOrder", "", true);
        if (!order) return false;
        if (order->size() != 2 || !(*order)[0].is_number_integer() || !(*order)[1].is_number_integer())
            return Fail("StageOrder is not a pair of integers");
        for (int i = 0; i < 2; ++i) {
            int64_t v = (*order)[i].get<int64_t>();
            if (v < INT_MIN || v > INT_MAX) return Fail("StageOrder is out of range");
            s.StageOrder[i] = int(v);
        }
        // A stage without a boss entry is accepted, and its boss keeps id and blood 0. The else
        // branch catches an entry of the wrong type.
        if (const json* boss = Object(node, "Boss", ""); boss) {
            if (!Boss(*boss, s.Boss)) return false;
        } else if (!error.empty()) {
            return false;
        }
        if (const json* reward = Object(node, "Reward", ""); reward) {
            if (!Reward(*reward, s.Reward)) return false;
        } else if (!error.empty()) {
            return false;
        }
        const json* waves = Array(node, "Wave", "", true);
        if (!waves) return false;
        if (waves->empty()) return Fail("the stage has no waves");
        // Together with the limit per wave this keeps a stage to 100 * 1000 = 100000 spawned
        // balls, which the int totals in StageMgr hold easily.
        if (waves->size() > size_t(StageLimits::kMaxWaves))
            return Fail(fmt::format("{} waves (at most {})", waves->size(), StageLimits::kMaxWaves));
        for (size_t i = 0; i < waves->size(); ++i) {
            StageJsonData_Wave w;
            if (!Wave((*waves)[i], i, w)) return false;
            // Waves are kept in file order, which is the order of play.
            s.Wave.push_back(std::move(w));
        }
        return true;
    }
};

}  // namespace

StageDataList StageDataList::Parse(std::string_view text, std::string_view tableName) {
    StageDataList out;
    // The last argument turns exceptions off; broken text comes back as a discarded value, tested
    // next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        engine::Debug::LogError(fmt::format("stage table {}: not valid JSON, no stages loaded", tableName));
        return out;
    }
    if (!root.is_object() || !root.contains("stageDataList") || !root["stageDataList"].is_array()) {
        engine::Debug::LogError(fmt::format("stage table {}: no stageDataList list, no stages loaded", tableName));
        return out;
    }
    const json& list = root["stageDataList"];
    for (size_t i = 0; i < list.size(); ++i) {
        // A new reader for each stage, so the error of one does not refuse the next.
        Reader r;
        StageJsonData s;
        if (r.Stage(list[i], s)) {
            out.stageDataList.push_back(std::move(s));
        } else {
            // Without a readable id the stage is named by its position, counted from 1: the third
            // entry is #3.
            std::string id = s.StageID ? std::to_string(s.StageID) : fmt::format("#{}", i + 1);
            engine::Debug::LogError(fmt::format("stage table {}: stage {} refused: {}", tableName, id, r.error));
        }
    }
    return out;
}
