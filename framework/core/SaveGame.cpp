/*
 * Loads the player record and saves it, either on a background thread or at once on the main
 * thread. A save event leads to a Job with its own copy of the record; the worker stamps,
 * serialises and writes it, and the Result comes back through ApplyResults, which puts the stamp
 * on the live record. Pausing and quitting go through SaveNow, which writes before it returns.
 * Sequence numbers handed out on the main thread decide which save is newer, so an older one does
 * not replace a newer file. A record must be loaded or set before anything can be saved.
 */
#include "framework/core/SaveGame.h"

#include <strings.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/OffilneTime.h"
#include "framework/core/SerializeMgr.h"

VT_REGISTER_COMPONENT(SaveGame)

namespace {

constexpr const char* kSaveFile = "player";
constexpr const char* kBadFile = "player.bad";

// Carries its own record and its own copy of the network function, so the worker does not touch
// the live record or the statics that the main thread may change.
struct Job {
    uint64_t seq = 0;
    PlayerModel copy;
    std::function<std::string()> net;
    std::function<std::time_t()> clock;
    std::shared_ptr<std::atomic<bool>> pending;  // cleared when this save is over, when set
};

// With neither `written` nor `dropped` set, the save failed and `error` holds the reason.
struct Result {
    uint64_t seq = 0;
    bool written = false;
    bool dropped = false;  // a newer save reached the file first
    std::string stamp;
    std::string error;
};

// The one save thread. Saves run in the order they were queued; the file lock and the
// sequence number keep the main thread's synchronous saves in that order too.
class SaveWorker {
public:
    // Run returns only once the queue is empty, so the join waits for saves still queued. stop_ is
    // set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    ~SaveWorker() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Enqueue(Job job) {
        std::lock_guard<std::mutex> l(m_);
        queue_.push_back(std::move(job));
        // The thread starts with the first save, which is why the destructor tests joinable.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        cv_.notify_all();
    }

    // Main thread: writes a save now unless a newer one is already on disk.
    bool WriteNow(uint64_t seq, const std::vector<uint8_t>& bytes, std::string& error) {
        std::lock_guard<std::mutex> l(file_);
        // Counts as success: the file already holds something at least as new.
        if (seq <= lastWritten_) return true;
        if (!FileMgr::WriteFile(kSaveFile, bytes, &error)) return false;
        // Moves on only after a successful write, so a failed save does not make other saves look
        // obsolete.
        lastWritten_ = seq;
        return true;
    }

    void WaitIdle() {
        std::unique_lock<std::mutex> l(m_);
        // busy_ is needed because the job being written has already left the queue.
        idle_.wait(l, [this] { return queue_.empty() && !busy_; });
    }

    std::vector<Result> TakeResults() {
        std::lock_guard<std::mutex> l(m_);
        std::vector<Result> r;
        r.swap(results_);
        return r;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            cv_.wait(l, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping with nothing left
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            // The network request and the file write run without m_, so the main thread can queue
            // more saves meanwhile.
            l.unlock();
            Result r = Save(job);
            // Cleared for dropped and failed saves as well; otherwise WaitSave would ignore every
            // later request.
            if (job.pending) job.pending->store(false);
            l.lock();
            // The result is stored under the same lock that clears busy_, so it is there to take
            // when WaitIdle returns.
            results_.push_back(std::move(r));
            busy_ = false;
            idle_.notify_all();
        }
    }

    bool Obsolete(uint64_t seq) {
        std::lock_guard<std::mutex> l(file_);
        return seq <= lastWritten_;
    }

    Result Save(Job& job) {
        Result r;
        r.seq = job.seq;
        // A newer record is already on disk: this one has nothing to add.
        if (Obsolete(job.seq)) {
            r.dropped = true;
            return r;
        }
        // An exception leaving the thread function would end the program, so it becomes the error
        // of this save.
        try {
            std::string net = job.net ? job.net() : std::string();
            r.stamp = OffilneTime::SaveOfflineTime(job.copy, net);
            std::vector<uint8_t> bytes = SerializeMgr::Serialize(job.copy);
            // Taken only after the network request and the serialising, so WriteNow on the main
            // thread waits at most for a file write.
            std::lock_guard<std::mutex> l(file_);
            // Checked again because SaveNow may have written meanwhile: if job 3 waits for the
            // network while save 4 reaches the file, job 3 is dropped.
            if (job.seq <= lastWritten_) {
                r.dropped = true;
            } else if (FileMgr::WriteFile(kSaveFile, bytes, &r.error)) {
                lastWritten_ = job.seq;
                r.written = true;
            }
        } catch (const std::exception& e) {
            r.error = e.what();
        }
        return r;
    }

    // m_ guards the queue, the results and the two flags; file_ below guards the save file and
    // lastWritten_. The two are not held together.
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<Job> queue_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;

    std::mutex file_;
    uint64_t lastWritten_ = 0;  // sequence number of the save on disk
};

SaveWorker& Worker() {
    static SaveWorker w;
    return w;
}

// Main-thread state of the saves.
std::weak_ptr<PlayerModel> g_live;
// Raised before use, so the first save is 1. A save numbered 0 would count as already written,
// since lastWritten_ starts at 0.
uint64_t g_nextSeq = 0;
uint64_t g_stampSeq = 0;  // sequence number of the save whose stamp the live record holds

void ApplyResults() {
    for (Result& r : Worker().TakeResults()) {
        if (r.dropped) continue;
        if (!r.written) {
            engine::Debug::LogError("保存失败: " + r.error);
            continue;
        }
        // A late result must not turn the stamp back: once SaveNow has stamped the live record as
        // save 5, the result of save 4 is passed over.
        if (r.seq > g_stampSeq) {
            if (auto live = g_live.lock()) live->offlineTime = r.stamp;
            g_stampSeq = r.seq;
        }
    }
}

std::time_t DefaultClock() {
    return std::time(nullptr);
}

}  // namespace

// Runs on the save thread for queued saves and on the main thread in SaveNow, so a replacement
// must work on both.
std::function<std::string()> SaveGame::netTime = [] { return NetTime::GetNetTime(); };
std::function<std::time_t()> SaveGame::deviceClock = DefaultClock;

// The flag is shared with the job, so the worker can still clear it after this component is gone.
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
    // Results are applied here, on the main thread, so the worker does not write to the live
    // record.
    ApplyResults();
}

void SaveGame::OnDestroy() {
    // The listeners capture `this` and must not outlive the component.
    EventMgr::RemoveDialogAllEvent(this);
    ApplyResults();
}

void SaveGame::WaitSave(const EventArg&) {
    // Requests made while one is pending are folded into it. The record is copied only when
    // StartThread runs, so changes made during the delay are still saved.
    if (saving_->load()) return;
    saving_->store(true);
    Invoke("StartThread", 1.0f);
}

void SaveGame::SaveID(const EventArg&) {
    // Queued at once, without the delay and without touching the pending flag.
    Enqueue(false);
}

void SaveGame::StartThread() {
    Enqueue(true);
}

void SaveGame::Enqueue(bool clearsPending) {
    std::shared_ptr<PlayerModel> live = g_live.lock();
    if (!live) {
        engine::Debug::LogWarning("save asked for before the player record was loaded");
        // No job will clear the flag in this case, so it is done here; otherwise WaitSave would
        // stay blocked.
        if (clearsPending) saving_->store(false);
        return;
    }
    Job job;
    job.seq = ++g_nextSeq;
    job.copy = *live;
    job.net = netTime;
    job.clock = deviceClock;
    if (clearsPending) job.pending = saving_;
    Worker().Enqueue(std::move(job));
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
    if (!live) return;
    uint64_t seq = ++g_nextSeq;
    // Stamps the live record itself, not a copy, and waits on the calling thread for the network
    // answer.
    OffilneTime::SaveOfflineTime(*live, netTime ? netTime() : std::string());
    // Marks the stamp as belonging to this save, so results of older queued saves no longer
    // replace it.
    g_stampSeq = seq;
    std::string error;
    if (!Worker().WriteNow(seq, SerializeMgr::Serialize(*live), error))
        engine::Debug::LogError("保存失败: " + error);
}

void SaveGame::WaitForSaves() {
    // Waiting comes first, so that the results of the last saves are there to apply.
    Worker().WaitIdle();
    ApplyResults();
}

void SaveGame::SetPlayerModel(std::shared_ptr<PlayerModel> record) {
    // Only a weak reference is kept: the caller must hold the record, or GetPlayerModel gives null
    // and nothing more is saved.
    g_live = record;
}

std::shared_ptr<PlayerModel> SaveGame::GetPlayerModel() {
    return g_live.lock();
}

std::shared_ptr<PlayerModel> SaveGame::LoadPlayerModel() {
    std::unique_ptr<PlayerModel> loaded;
    if (auto bytes = FileMgr::ReadFile(kSaveFile)) loaded = SerializeMgr::Deserialize<PlayerModel>(*bytes);
    // Reached both for a missing file and for one that does not read; the exists test tells them
    // apart. An unreadable file is renamed so that the next save does not overwrite it.
    if (!loaded) {
        std::error_code ec;
        std::string path = FileMgr::FullPath(kSaveFile);
        if (!GlobalConfig::FilePath.empty() && std::filesystem::exists(path, ec)) {
            std::string bad = FileMgr::FullPath(kBadFile);
            std::filesystem::rename(path, bad, ec);
            if (ec)
                engine::Debug::LogError("cannot keep the unreadable save aside: " + ec.message());
            else
                engine::Debug::Log("unreadable save kept as " + bad);
        }
    }
    auto record = std::make_shared<PlayerModel>(loaded ? std::move(*loaded) : PlayerModel::NewRecord());
    // Repaired before it becomes the live record, so no save copies arrays of the wrong length.
    for (const std::string& note : record->Repair()) engine::Debug::LogWarning("save repaired: " + note);
    SetPlayerModel(record);
    return record;
}

// ----- offline stamp ------------------------------------------------------------------------

namespace {

int MonthIndex(const char* m) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Compares three letters without regard to case. The index runs from 0, as tm_mon expects.
    for (int i = 0; i < 12; ++i)
        if (strncasecmp(m, kMonths[i], 3) == 0) return i;
    return -1;
}

}  // namespace

bool SaveGame::ParseHttpDate(const std::string& text, std::time_t& out) {
    // "Sun, 06 Nov 1994 08:49:37 GMT", without the weekday, "Sunday, 06-Nov-94 08:49:37 GMT"
    // or "Sun Nov  6 08:49:37 1994"; web dates are always in GMT.
    int day = 0, year = 0, h = 0, mi = 0, s = 0;
    char mon[4] = {0};
    const char* t = text.c_str();
    // %*[A-Za-z] needs at least one letter, so a date without a weekday fails the first pattern
    // and falls to the second.
    bool ok = std::sscanf(t, "%*[A-Za-z], %d %3s %d %d:%d:%d", &day, mon, &year, &h, &mi, &s) == 6 ||
              std::sscanf(t, "%d %3s %d %d:%d:%d", &day, mon, &year, &h, &mi, &s) == 6 ||
              std::sscanf(t, "%*[A-Za-z], %d-%3s-%d %d:%d:%d", &day, mon, &year, &h, &mi, &s) == 6 ||
              std::sscanf(t, "%*[A-Za-z] %3s %d %d:%d:%d %d", mon, &day, &h, &mi, &s, &year) == 6;
    if (!ok) return false;
    int month = MonthIndex(mon);
    if (year >= 0 && year < 70)
        year += 2000;
    else if (year >= 70 && year < 100)
        year += 1900;
    if (month < 0 || day < 1 || day > 31 || year < 1970 || year > 9999 || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 60)
        return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    out = timegm(&tm);
    return out != std::time_t(-1);
}

std::string SaveGame::MakeOfflineStamp(const std::string& netDate, std::time_t deviceNow) {
    std::time_t now = deviceNow;
    std::time_t net;
    // `net` is read only after a successful parse; an empty or unreadable header leaves the device
    // time in place.
    if (!netDate.empty() && ParseHttpDate(netDate, net)) now = net;
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday counts from 0 and the stamp from 1, hence the + 1: 1 January 2024 at 00:05 gives
    // "2024-1-5".
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_yday + 1) + "-" +
           std::to_string(local.tm_hour * 60 + local.tm_min);
}
