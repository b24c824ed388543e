#include "framework/core/RecordRegistry.h"

#include <memory>

#include "battle/balls/BallLevelConfig.h"
#include "battle/flow/ChapterConfig.h"
#include "battle/flow/ChapterPhaseConfig.h"
#include "battle/flow/DropConfig.h"
#include "bosses/BeltwayBossSkillConfig.h"
#include "bosses/BossConfig.h"
#include "bosses/BossSkillConfig.h"
#include "bosses/DragonClawBossConfig.h"
#include "bosses/GiantStoneBossConfig.h"
#include "bosses/JackBossConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/nrbf/NrbfCodec.h"
#include "merge/QualityConfig.h"

namespace {

using AllRecords =
    boost::mp11::mp_list<BallLevelConfig, ChapterConfig, BossConfig, DropConfig, QualityConfig,
                         BossSkillConfig, ChapterPhaseConfig, BeltwayBossSkillConfig, DragonClawBossConfig,
                         JackBossConfig, GiantStoneBossConfig, PlayerModel, TaskState, MapPassState>;
// Walked as type tags, so no record is constructed to look at its name.
using RecordTags = boost::mp11::mp_transform<boost::mp11::mp_identity, AllRecords>;

bool IsRecordName(std::string_view name) {
    bool found = false;
    boost::mp11::mp_for_each<RecordTags>(
        [&](auto r) { found = found || nrbf::ClassNameOf<typename decltype(r)::type>() == name; });
    return found;
}

template <class T>
std::any Build(const nrbf::Graph& g, std::string& error) {
    std::unique_ptr<T> p = nrbf::Decode<T>(g, error);
    if (!p) return {};
    return std::shared_ptr<T>(std::move(p));
}

}  // namespace

bool RecordRegistry::IsKnownClass(std::string_view name) {
    if (IsRecordName(name)) return true;
    std::string_view elem = nrbf::ListElementName(name);
    return !elem.empty() && (elem == nrbf::kInt32Name || IsRecordName(elem));
}

const nrbf::ClassFilter& RecordRegistry::Filter() {
    static const nrbf::ClassFilter f = [](std::string_view n) { return IsKnownClass(n); };
    return f;
}

std::any RecordRegistry::DecodeAny(const nrbf::Graph& g, std::string& error) {
    const nrbf::Object* root = g.Find(g.rootId);
    if (!root || root->kind != nrbf::Object::Kind::Class) {
        error = "the root of the stream is not an object of ours";
        return {};
    }
    const std::string& name = root->cls->name;
    std::string_view elem = nrbf::ListElementName(name);
    if (elem == nrbf::kInt32Name) return Build<List<int>>(g, error);
    std::any out;
    bool matched = false;
    boost::mp11::mp_for_each<RecordTags>([&](auto r) {
        using R = typename decltype(r)::type;
        if (matched) return;
        if (nrbf::ClassNameOf<R>() == name) {
            matched = true;
            out = Build<R>(g, error);
        } else if (!elem.empty() && nrbf::ClassNameOf<R>() == elem) {
            matched = true;
            out = Build<List<R>>(g, error);
        }
    });
    if (!matched) error = "the root class \"" + name + "\" is not one of ours";
    return out;
}
