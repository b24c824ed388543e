/*
 * Registers the player record for the stream reader, builds the record of a first start, and
 * brings a loaded record's arrays to the lengths the game indexes. SaveGame::LoadPlayerModel runs
 * Repair on the record before handing it out, whether it was read or new.
 */
#include "framework/core/PlayerModel.h"

#include "framework/core/RecordRegistry.h"

// Counts both parts, 30 members of the head and 29 here, so a change to the member tables that
// alters the total stops the build.
static_assert(nrbf::MemberCount<PlayerModel>() == 59, "the save carries 59 members");
VT_REGISTER_RECORD(PlayerModel);

PlayerModel PlayerModel::NewRecord() {
    PlayerModel p;
    p.gold = 50;
    p.fireSpeed = 10;
    p.firePower = 50;
    p.chapter = 100;
    p.goldAddition = 1;
    p.offlineGold = 1;
    p.musicOpen = 0;
    p.soundOpen = 0;
    p.Id = kDefaultTankId;
    p.groupLevel.assign(kBoardSlots, 0);
    return p;
}

namespace {

template <class T>
void FitLength(std::vector<T>& v, size_t n, const char* name, std::vector<std::string>& notes) {
    // Cuts from the end or pads with zeros or empty slots, and notes the old length: "groupLevel
    // had 10 entries, now 12".
    if (v.size() == n) return;
    notes.push_back(std::string(name) + " had " + std::to_string(v.size()) + " entries, now " +
                    std::to_string(n));
    v.resize(n);
}

}  // namespace

std::vector<std::string> PlayerModel::Repair() {
    std::vector<std::string> notes;
    // A missing board or purchase list reads as an empty array; that is the normal case of
    // an older file and needs no note.
    if (groupLevel.empty()) groupLevel.assign(kBoardSlots, 0);
    if (Id == 0) Id = kDefaultTankId;
    FitLength(groupLevel, kBoardSlots, "groupLevel", notes);
    // An empty array is filled without a note; FitLength would report it as having had 0 entries.
    if (!tankFragment.empty())
        FitLength(tankFragment, kTanks, "tankFragment", notes);
    else
        tankFragment.assign(kTanks, 0);
    if (!tankDatas.empty())
        FitLength(tankDatas, kTaskSlots, "tankDatas", notes);
    else
        tankDatas.resize(kTaskSlots);
    if (!mapPassStates.empty())
        FitLength(mapPassStates, kMaps, "mapPassStates", notes);
    else
        mapPassStates.resize(kMaps);
    for (size_t i = 0; i < mapPassStates.size(); ++i) {
        auto& m = mapPassStates[i];
        // A map slot without a state stays empty; only states that are present get their modes
        // fitted.
        if (!m) continue;
        if (m->passState.empty())
            m->passState.assign(MapPassState::kModes, 0);
        else
            FitLength(m->passState, MapPassState::kModes,
                      ("mapPassStates[" + std::to_string(i) + "].passState").c_str(), notes);
    }
    return notes;
}
