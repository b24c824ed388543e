// Fuzz target of the MS-NRBF reader: any input must be refused with a reason or give records
// that our writer turns into a stream that reads back to the same stream (no crash, no leak,
// no undefined behaviour under the sanitizers).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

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
#include "framework/core/MapPassState.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/TaskState.h"
#include "framework/core/RecordRegistry.h"
#include "framework/core/nrbf/NrbfCodec.h"
#include "merge/QualityConfig.h"

namespace {

template <class T>
void CheckKind(const nrbf::Graph& g) {
    std::string error;
    std::unique_ptr<T> v = nrbf::Decode<T>(g, error);
    if (!v) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    // What we read, we write; and what we write reads back to the same stream.
    std::vector<uint8_t> once = nrbf::Encode(*v);
    nrbf::Graph g2;
    if (!nrbf::Parse(once, RecordRegistry::Filter(), g2, error)) std::abort();
    std::unique_ptr<T> again = nrbf::Decode<T>(g2, error);
    if (!again || nrbf::Encode(*again) != once) std::abort();
}

}  // namespace

using Rows = boost::mp11::mp_list<BallLevelConfig, ChapterConfig, BossConfig, DropConfig, QualityConfig,
                                  BossSkillConfig, ChapterPhaseConfig, BeltwayBossSkillConfig,
                                  DragonClawBossConfig, JackBossConfig, GiantStoneBossConfig>;

// The game registers its records from their own files; this target links only the codec, so
// it registers the same classes here.
[[maybe_unused]] const bool kRegistered = [] {
    boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, Rows>>([](auto tag) {
        static const RecordRegistry::Registrar<typename decltype(tag)::type> r;
    });
    static const RecordRegistry::Registrar<PlayerModel> player;
    static const RecordRegistry::Registrar<TaskState> task;
    static const RecordRegistry::Registrar<MapPassState> map;
    return true;
}();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nrbf::Graph g;
    std::string error;
    if (!nrbf::Parse(std::span<const uint8_t>(data, size), RecordRegistry::Filter(), g, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string anyError;
    std::any any = RecordRegistry::DecodeAny(g, anyError);
    if (!any.has_value() && anyError.empty()) std::abort();
    // The kinds the game asks for: the save always, and the list the root claims to be.
    CheckKind<PlayerModel>(g);
    const std::string& root = g.Find(g.rootId)->cls ? g.Find(g.rootId)->cls->name : std::string();
    boost::mp11::mp_for_each<boost::mp11::mp_transform<boost::mp11::mp_identity, Rows>>([&](auto tag) {
        using Row = typename decltype(tag)::type;
        if (nrbf::ListElementName(root) == nrbf::ClassNameOf<Row>()) CheckKind<List<Row>>(g);
    });
    CheckKind<List<DropConfig>>(g);  // and one that usually does not match
    return 0;
}
