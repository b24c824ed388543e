#include "framework/core/SaveGame.h"

#include <condition_variable>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <optional>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GameClock.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/OffilneTime.h"
#include "framework/core/SerializeMgr.h"

VT_REGISTER_COMPONENT(SaveGame)

namespace {

constexpr const char* kSaveFile = "player";
constexpr const char* kBadFile = "player.bad";  // files set aside: "player.bad.<n>"
constexpr int kKeptBadFiles = 5;

// One save of the save thread. The thread asks the network for the time first (up to about a
// second); only then does the main thread take the copy, so the save holds what the record
// holds when it is written, changes made during the wait included.
struct Slot {
    std::function<std::string()> net;
    LocalDateTime now;  // the device time when the save was asked for
    std::shared_ptr<std::atomic<bool>> pending;  // cleared when the copy is taken, when set
    // Filled by the save thread before it asks for the copy.
    std::string stamp;
    bool asked = false;
    // Filled by the main thread.
    bool answered = false;
    std::optional<PlayerModel> copy;  // none: the save was called off
    uint64_t seq = 0;
    std::string folder;
};

struct Result {
    uint64_t seq = 0;
    bool written = false;
    bool dropped = false;  // called off, or a newer save reached the file first
    std::string stamp;
    std::string error;
};

// The one save thread. Saves run in the order they were queued; copies are numbered when
// they are taken, and the file lock and that number keep the main thread's synchronous saves
// in order too: an older copy never replaces a newer file.
class SaveWorker {
public:
    ~SaveWorker() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Enqueue(std::shared_ptr<Slot> slot) {
        std::lock_guard<std::mutex> l(m_);
        queue_.push_back(std::move(slot));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        cv_.notify_all();
    }

    // Main thread: writes a save now unless a newer one is already on disk.
    bool WriteNow(uint64_t seq, const std::string& folder, const std::vector<uint8_t>& bytes,
                  std::string& error) {
        std::lock_guard<std::mutex> l(file_);
        if (seq <= lastWritten_) return true;
        if (!FileMgr::WriteFileIn(folder, kSaveFile, bytes, &error)) return false;
        lastWritten_ = seq;
        return true;
    }

    // Main thread: answers the save waiting for its copy, if one is.
    template <class F>
    void Serve(F&& answer) {
        std::lock_guard<std::mutex> l(m_);
        ServeLocked(answer);
    }

    // Main thread: until every save queued so far is over, answering their copies meanwhile.
    template <class F>
    void WaitIdle(F&& answer) {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            ServeLocked(answer);
            if (queue_.empty() && !busy_) return;
            idle_.wait(l);
        }
    }

    std::vector<Result> TakeResults() {
        std::lock_guard<std::mutex> l(m_);
        std::vector<Result> r;
        r.swap(results_);
        return r;
    }

private:
    template <class F>
    void ServeLocked(F& answer) {
        if (!current_ || !current_->asked || current_->answered) return;
        answer(*current_);
        current_->answered = true;
        if (current_->pending) current_->pending->store(false);
        cv_.notify_all();
    }

    void Run() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            cv_.wait(l, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty() || stop_) return;  // stopping: the quit save has written the record
            std::shared_ptr<Slot> slot = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            current_ = slot;
            l.unlock();
            Result r = Save(*slot);
            if (slot->pending) slot->pending->store(false);
            l.lock();
            current_.reset();
            results_.push_back(std::move(r));
            busy_ = false;
            idle_.notify_all();
        }
    }

    Result Save(Slot& slot) {
        Result r;
        try {
            std::string net = slot.net ? slot.net() : std::string();
            r.stamp = OffilneTime::StampOf(net, slot.now);
        } catch (const std::exception& e) {
            r.error = e.what();
            return r;
        }
        {
            std::unique_lock<std::mutex> l(m_);
            slot.stamp = r.stamp;
            slot.asked = true;
            idle_.notify_all();  // a main thread waiting for the saves answers at once
            cv_.wait(l, [&] { return slot.answered || stop_; });
            if (!slot.answered || !slot.copy) {
                r.dropped = true;
                return r;
            }
        }
        r.seq = slot.seq;
        try {
            std::vector<uint8_t> bytes = SerializeMgr::Serialize(*slot.copy);
            std::lock_guard<std::mutex> l(file_);
            if (slot.seq <= lastWritten_) {
                r.dropped = true;
            } else if (FileMgr::WriteFileIn(slot.folder, kSaveFile, bytes, &r.error)) {
                lastWritten_ = slot.seq;
                r.written = true;
            }
        } catch (const std::exception& e) {
            r.error = e.what();
        }
        return r;
    }

    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::shared_ptr<Slot>> queue_;
    std::shared_ptr<Slot> current_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;

    std::mutex file_;
    uint64_t lastWritten_ = 0;  // number of the copy on disk
};

void WaitForSavesOnReset();

SaveWorker& Worker() {
    static SaveWorker w;
    // A world torn down (between test cases) first lets the saves it started finish: a save
    // still writing would write into the next case's data folder, or into one being removed.
    static const bool hooked = (engine::App::AddResetHook(WaitForSavesOnReset), true);
    (void)hooked;
    return w;
}

// Main-thread state of the saves.
std::weak_ptr<PlayerModel> g_live;
uint64_t g_nextSeq = 0;
uint64_t g_stampSeq = 0;  // number of the save whose stamp the live record holds
std::string g_noSaving;   // why this run writes no save ("" when it does)

// THE place where a save's copy of the record is taken, on the main thread, for every write
// (the save thread's and the synchronous pause and quit saves). Whatever must be written on
// the copy right before each write goes here.
PlayerModel TakeSaveCopy(const PlayerModel& live, const std::string& stamp) {
    PlayerModel copy = live;
    copy.offlineTime = stamp;
    return copy;
}

// The save thread's save asks for its copy.
void AnswerCopy(Slot& slot) {
    std::shared_ptr<PlayerModel> live = g_live.lock();
    if (!live || !g_noSaving.empty()) return;  // no copy: the save is called off
    slot.copy = TakeSaveCopy(*live, slot.stamp);
    slot.seq = ++g_nextSeq;
    slot.folder = GlobalConfig::FilePath;
}

void ApplyResults() {
    Worker().Serve(AnswerCopy);
    for (Result& r : Worker().TakeResults()) {
        if (r.dropped) continue;
        if (!r.written) {
            engine::Debug::LogError("保存失败: " + r.error);
            continue;
        }
        if (r.seq > g_stampSeq) {
            if (auto live = g_live.lock()) live->offlineTime = r.stamp;
            g_stampSeq = r.seq;
        }
    }
}

// "player.bad" counts as number 0, "player.bad.<n>" as n; anything else as -1.
long BadNumber(const std::string& name) {
    const std::string base = kBadFile;
    if (name == base) return 0;
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + ".") != 0) return -1;
    long n = 0;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 100000000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Moves a save that was read whole and refused out of the way, under a name of its own; the
// oldest of those kept beyond a handful goes.
void SetAside(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<long, fs::path>> kept;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        long n = BadNumber(e.path().filename().string());
        if (n >= 0) kept.emplace_back(n, e.path());
    }
    long next = 1;
    for (auto& k : kept) next = std::max(next, k.first + 1);
    const std::string from = (fs::path(folder) / kSaveFile).string();
    std::string to;
    // A hard link never replaces a file that is there already.
    for (int tries = 0; tries < 100; ++tries, ++next) {
        to = (fs::path(folder) / (std::string(kBadFile) + "." + std::to_string(next))).string();
        if (::link(from.c_str(), to.c_str()) == 0) break;
        if (errno != EEXIST) {
            to.clear();
            break;
        }
        to.clear();
    }
    if (to.empty() || ::unlink(from.c_str()) != 0) {
        if (!to.empty()) ::unlink(to.c_str());
        // No hard links here: a rename, which keeps "player" no longer than needed.
        to = (fs::path(folder) / (std::string(kBadFile) + "." + std::to_string(next))).string();
        if (fs::exists(to, ec) || ::rename(from.c_str(), to.c_str()) != 0) {
            engine::Debug::LogError("cannot keep the unreadable save aside: " + std::string(std::strerror(errno)));
            return;
        }
    }
    engine::Debug::Log("unreadable save kept as " + to);
    kept.emplace_back(next, fs::path(to));
    std::sort(kept.begin(), kept.end());
    for (size_t i = 0; i + kKeptBadFiles < kept.size(); ++i) fs::remove(kept[i].second, ec);
}

}  // namespace

std::function<std::string()> SaveGame::netTime = [] { return NetTime::GetNetTime(); };

SaveGame::SaveGame() : saving_(std::make_shared<std::atomic<bool>>(false)) {}

std::span<const engine::MethodEntry> SaveGame::Methods() const {
    static const engine::MethodEntry kMethods[] = {VT_METHOD(SaveGame, StartThread)};
    return kMethods;
}

void SaveGame::Start() {
    EventMgr::AddEventListener(EventName::SAVE_GAME, this, [this](const EventArg& a) { WaitSave(a); });
    EventMgr::AddEventListener(EventName::SAVE_GAME_ID, this, [this](const EventArg& a) { SaveID(a); });
}

void SaveGame::Update() {
    ApplyResults();
}

void SaveGame::OnDestroy() {
    EventMgr::RemoveDialogAllEvent(this);
    ApplyResults();
}

void SaveGame::WaitSave(const EventArg&) {
    if (saving_->load()) return;
    saving_->store(true);
    Invoke("StartThread", 1.0f);
}

void SaveGame::SaveID(const EventArg&) {
    Enqueue(false);
}

void SaveGame::StartThread() {
    Enqueue(true);
}

void SaveGame::Enqueue(bool clearsPending) {
    if (!g_noSaving.empty()) {
        if (clearsPending) saving_->store(false);
        return;
    }
    if (!g_live.lock()) {
        engine::Debug::LogWarning("save asked for before the player record was loaded");
        if (clearsPending) saving_->store(false);
        return;
    }
    auto slot = std::make_shared<Slot>();
    slot->net = netTime;
    slot->now = GameClock::Now();
    if (clearsPending) slot->pending = saving_;
    Worker().Enqueue(std::move(slot));
}

void SaveGame::OnApplicationPause(bool paused) {
    if (paused) {
        engine::Debug::Log("进入后台");
        SaveNow();
    } else {
        engine::Debug::Log("进入前台");
    }
}

void SaveGame::OnApplicationQuit() {
    Quit();
}

void SaveGame::Quit() {
    engine::Debug::Log("退出时保存");
    SaveNow();
}

void SaveGame::SaveNow() {
    ApplyResults();
    std::shared_ptr<PlayerModel> live = g_live.lock();
    if (!live || !g_noSaving.empty()) return;
    std::string stamp = OffilneTime::StampOf(netTime ? netTime() : std::string(), GameClock::Now());
    PlayerModel copy = TakeSaveCopy(*live, stamp);
    uint64_t seq = ++g_nextSeq;
    live->offlineTime = stamp;
    g_stampSeq = seq;
    std::string error;
    if (!Worker().WriteNow(seq, GlobalConfig::FilePath, SerializeMgr::Serialize(copy), error))
        engine::Debug::LogError("保存失败: " + error);
}

void SaveGame::WaitForSaves() {
    Worker().WaitIdle(AnswerCopy);
    ApplyResults();
}

namespace {
void WaitForSavesOnReset() {
    SaveGame::WaitForSaves();
}
}  // namespace

bool SaveGame::SavingDisabled() {
    return !g_noSaving.empty();
}

void SaveGame::SetPlayerModel(std::shared_ptr<PlayerModel> record) {
    g_live = record;
    g_noSaving.clear();
}

std::shared_ptr<PlayerModel> SaveGame::GetPlayerModel() {
    return g_live.lock();
}

std::shared_ptr<PlayerModel> SaveGame::LoadPlayerModel() {
    g_noSaving.clear();
    std::string folderError;
    if (!FileMgr::PrepareFolder(&folderError)) {
        g_noSaving = folderError;
        engine::Debug::LogError("无法保存: the data folder cannot be used (" + folderError +
                                "); the game goes on, but nothing will be saved in this run");
    }
    std::unique_ptr<PlayerModel> loaded;
    std::vector<uint8_t> bytes;
    if (!GlobalConfig::FilePath.empty()) engine::Debug::Log(FileMgr::FullPath(kSaveFile));
    engine::FileRead read = FileMgr::Read(kSaveFile, bytes);
    if (read.ok()) {
        loaded = SerializeMgr::Deserialize<PlayerModel>(bytes, /*strictNames=*/true);
        // Read whole and refused: it can never be read, so it goes aside for the next save.
        if (!loaded && g_noSaving.empty()) SetAside(GlobalConfig::FilePath);
    } else if (!read.missing() && g_noSaving.empty()) {
        // Not corrupt, only unreadable now: it stays as it is and this run writes nothing over it.
        g_noSaving = read.error;
        engine::Debug::LogError("发生错误: cannot read the save " + read.error +
                                "; it is kept as it is and nothing will be saved in this run");
    }
    auto record = std::make_shared<PlayerModel>(loaded ? std::move(*loaded) : PlayerModel::NewRecord());
    for (const std::string& note : record->Repair()) engine::Debug::LogWarning("save repaired: " + note);
    g_live = record;
    return record;
}

