#pragma once
// Writes the player record to the file "player": on "save_game" (coalesced, 1.0 s later, on
// the save thread), on "save_game_id" (at once, on the save thread), and synchronously on the
// main thread when the application goes to the background or quits.
//
// The save thread first asks the network for the time (up to about a second); then the main
// thread takes a copy of the record, stamped with the offline time, and the save thread
// serialises and writes it. So a save writes what the record holds when it is written. Saves
// are written one after another, and a copy older than the file on disk is dropped, so a
// newer record is never overwritten by an older one. The live record gets the stamp of a
// finished save on the main thread.
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "framework/core/EventCallback.h"
#include "framework/core/PlayerModel.h"

class SaveGame : public engine::MonoBehaviour {
    VT_COMPONENT(SaveGame)
public:
    SaveGame();

    // A coalesced save is pending.
    bool saving() const { return saving_->load(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    std::span<const engine::MethodEntry> Methods() const override;

    // "save_game": nothing while a save is pending, else a save 1.0 s later.
    void WaitSave(const EventArg& ignored = {});
    // "save_game_id": a save at once; the pending mark is left alone.
    void SaveID(const EventArg& ignored = {});
    // The delayed call of WaitSave: starts the pending save.
    void StartThread();

    // The quit save: logs "退出时保存", stamps and writes on the calling (main) thread.
    static void Quit();
    // Stamps the live record and writes it on the calling (main) thread.
    static void SaveNow();

    // Reads "player" or makes a new record, repairs it, and makes it the record the saves
    // write. A file read whole and refused by the reader is set aside as "player.bad.<n>"
    // (the last few are kept) before the new record is made. A file that cannot be read now
    // (I/O or permission error, no descriptors or memory, not a regular file, too large) is
    // left as it is and nothing is saved in this run, as when the data folder cannot be
    // made or written; each says so in one error line.
    static std::shared_ptr<PlayerModel> LoadPlayerModel();
    // The record the saves write (the one LoadPlayerModel returned, unless replaced).
    // Replacing it lets the saves write again.
    static void SetPlayerModel(std::shared_ptr<PlayerModel> record);
    // This run writes no save (see LoadPlayerModel).
    static bool SavingDisabled();
    static std::shared_ptr<PlayerModel> GetPlayerModel();

    // The network time text ("" when unavailable) for the offline stamp (OffilneTime), asked
    // on the save thread; tests replace it. The device time comes from GameClock.
    static std::function<std::string()> netTime;

    // Blocks until every save asked for so far has been written or dropped, taking their
    // copies meanwhile, then hands the results to the main thread (stamps, failure lines).
    // Main thread only. The quit path and tests use it (before removing a data folder).
    static void WaitForSaves();

private:
    void Enqueue(bool clearsPending);
    std::shared_ptr<std::atomic<bool>> saving_;
};
