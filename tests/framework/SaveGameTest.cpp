// Saving the player record: coalescing, ordering, the copy taken when a save is asked for,
// failed writes, pause and quit, a save killed mid-write, and the offline stamp.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "NrbfTestSupport.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/GameClock.h"
#include "framework/core/OffilneTime.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNetDate = "Thu, 17 Dec 2026 18:40:00 GMT";
constexpr const char* kNetStamp = "2026-351-1120";

// Holds save threads inside their network request until released.
struct NetGate {
    std::mutex m;
    std::condition_variable cv;
    bool closed = false;
    int waiting = 0;
    std::atomic<int> calls{0};
    std::thread::id mainThread = std::this_thread::get_id();

    std::string Ask() {
        ++calls;
        std::unique_lock<std::mutex> l(m);
        if (closed && std::this_thread::get_id() != mainThread) {
            ++waiting;
            cv.notify_all();
            cv.wait_for(l, std::chrono::seconds(10), [this] { return !closed; });
            --waiting;
        }
        return kNetDate;
    }
    void Close() {
        std::lock_guard<std::mutex> l(m);
        closed = true;
    }
    void Open() {
        {
            std::lock_guard<std::mutex> l(m);
            closed = false;
        }
        cv.notify_all();
    }
    // Until a save thread is held in its request.
    bool WaitForHeld() {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(10), [this] { return waiting > 0; });
    }
};

int Lines(const vt_test::LogCapture& log, const std::string& prefix) {
    int n = 0;
    for (auto& l : log.lines)
        if (l.second.rfind(prefix, 0) == 0) ++n;
    return n;
}

class SaveGameTest : public vt_test::WorldTest {
protected:
    void SetUp() override {
        vt_test::WorldTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        GlobalConfig::FilePath = data;
        savedNet = SaveGame::netTime;
        gate = std::make_shared<NetGate>();
        std::shared_ptr<NetGate> g = gate;
        SaveGame::netTime = [g] { return g->Ask(); };
        GameClock::SetNow([] { return LocalDateTime{1970, 1, 1, 0, 0, 0}; });
        record = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        SaveGame::SetPlayerModel(record);
        save = engine::GameObject::Create("GameControl")->AddComponent<SaveGame>();
        Step();  // Start: the save listens on the bus from here
    }
    static void Raise(std::string_view event) {
        EventMgr::DispachEvent(event, 5);
    }  // the argument is ignored
    void TearDown() override {
        gate->Open();
        SaveGame::WaitForSaves();
        SaveGame::netTime = savedNet;
        GameClock::SetNow({});
        vt_test::WorldTest::TearDown();
    }
    std::unique_ptr<PlayerModel> OnDisk() {
        std::vector<uint8_t> b = vt_test::ReadBytes(data + "/player");
        if (b.empty()) return nullptr;
        return SerializeMgr::Deserialize<PlayerModel>(b);
    }

    vt_test::TempDir dir{"save"};
    const std::string& data = dir.path;
    std::shared_ptr<NetGate> gate;
    std::shared_ptr<PlayerModel> record;
    SaveGame* save = nullptr;
    std::function<std::string()> savedNet;
};

}  // namespace

TEST_F(SaveGameTest, RequestsWhilePendingJoinTheOneSaveStartedASecondLater) {
    Raise(EventName::SAVE_GAME);
    Step(30);  // 0.5 s
    Raise(EventName::SAVE_GAME);
    Step(29);  // 0.983 s after the first request
    SaveGame::WaitForSaves();
    EXPECT_EQ(gate->calls, 0);
    EXPECT_FALSE(fs::exists(data + "/player"));
    EXPECT_TRUE(save->saving());
    Step(2);  // past 1.0 s
    SaveGame::WaitForSaves();
    EXPECT_EQ(gate->calls, 1);
    EXPECT_TRUE(OnDisk());
    EXPECT_FALSE(save->saving());

    // After that save, a request schedules another.
    record->gold = 60;
    Raise(EventName::SAVE_GAME);
    Step(61);
    SaveGame::WaitForSaves();
    EXPECT_EQ(gate->calls, 2);
    EXPECT_EQ(OnDisk()->gold, 60);
}

TEST_F(SaveGameTest, SaveIdWhilePendingWritesAtOnceAndThePendingSaveFollows) {
    Raise(EventName::SAVE_GAME);
    Step(12);
    record->gold = 77;
    Raise(EventName::SAVE_GAME_ID);
    SaveGame::WaitForSaves();
    EXPECT_EQ(OnDisk()->gold, 77);
    EXPECT_TRUE(save->saving());  // the coalesced save is still to come
    record->gold = 78;
    Step(50);
    SaveGame::WaitForSaves();
    EXPECT_EQ(gate->calls, 2);
    EXPECT_EQ(OnDisk()->gold, 78);
    EXPECT_FALSE(save->saving());
}

TEST_F(SaveGameTest, TheCopyIsTakenAfterTheNetworkWaitAndTheLiveRecordGetsTheStamp) {
    gate->Close();
    record->gold = 1;
    save->SaveID();
    ASSERT_TRUE(gate->WaitForHeld());
    record->gold = 2;  // changed while the save thread waits for the network
    EXPECT_FALSE(record->offlineTime.has_value());
    gate->Open();
    SaveGame::WaitForSaves();
    auto disk = OnDisk();
    EXPECT_EQ(disk->gold, 2);
    EXPECT_EQ(disk->offlineTime, kNetStamp);
    EXPECT_EQ(record->offlineTime, kNetStamp);  // handed over on the main thread
    EXPECT_EQ(gate->calls, 1);
}

// "save_game" raised while the pending save waits for the network is dropped, and the
// pending save writes its change.
TEST_F(SaveGameTest, ARequestDuringTheNetworkWaitReachesTheFile) {
    record->gold = 111;
    Raise(EventName::SAVE_GAME);
    Step(61);
    SaveGame::WaitForSaves();
    ASSERT_EQ(OnDisk()->gold, 111);

    gate->Close();
    record->gold = 150;
    Raise(EventName::SAVE_GAME);
    Step(61);  // the pending save has started and waits for the network
    ASSERT_TRUE(gate->WaitForHeld());
    record->gold = 222;
    Raise(EventName::SAVE_GAME);
    EXPECT_TRUE(save->saving()) << "joins the pending save";
    gate->Open();
    Step();  // the main thread takes the copy on its next frame
    SaveGame::WaitForSaves();
    EXPECT_EQ(OnDisk()->gold, 222);
    EXPECT_FALSE(save->saving());
    EXPECT_EQ(gate->calls, 2) << "one save per accepted request";

    // A request after the copy was taken is a save of its own.
    record->gold = 333;
    Raise(EventName::SAVE_GAME);
    Step(61);
    SaveGame::WaitForSaves();
    EXPECT_EQ(OnDisk()->gold, 333);
}

TEST_F(SaveGameTest, SavesAreWrittenInOrderUnderADelayedNetwork) {
    // Two thread saves: the second waits for the first, which waits for the network.
    gate->Close();
    record->gold = 1;
    save->SaveID();
    ASSERT_TRUE(gate->WaitForHeld());
    record->gold = 2;
    save->SaveID();
    gate->Open();
    SaveGame::WaitForSaves();
    EXPECT_EQ(OnDisk()->gold, 2);

    // A background save on the main thread overtakes a thread save held by the network;
    // the older copy is then dropped instead of overwriting the newer file.
    gate->Close();
    record->gold = 3;
    save->SaveID();
    ASSERT_TRUE(gate->WaitForHeld());
    record->gold = 4;
    engine::Application::RaisePause(true);
    EXPECT_EQ(OnDisk()->gold, 4);
    gate->Open();
    SaveGame::WaitForSaves();
    EXPECT_EQ(OnDisk()->gold, 4);
}

TEST_F(SaveGameTest, AFailedWriteKeepsTheOldFileClearsTheMarkAndIsLogged) {
    record->gold = 50;
    save->SaveID();
    SaveGame::WaitForSaves();
    ASSERT_EQ(OnDisk()->gold, 50);

    fs::create_directory(data + "/player.tmp");  // the temporary file cannot be created
    record->gold = 99;
    vt_test::LogCapture log;
    save->WaitSave();
    Step(61);
    SaveGame::WaitForSaves();
    EXPECT_EQ(Lines(log, "保存失败: "), 1);
    EXPECT_EQ(OnDisk()->gold, 50);
    EXPECT_FALSE(save->saving());

    fs::remove(data + "/player.tmp");
    save->WaitSave();
    Step(61);
    SaveGame::WaitForSaves();
    EXPECT_EQ(OnDisk()->gold, 99);
    EXPECT_EQ(Lines(log, "保存失败: "), 1);
}

TEST_F(SaveGameTest, PauseAndQuitSaveAtOnceOnTheMainThread) {
    vt_test::LogCapture log;
    save->WaitSave();  // a delayed save is pending; the background save does not wait for it
    record->gold = 5;
    engine::Application::RaisePause(true);
    EXPECT_TRUE(log.Contains("进入后台"));
    EXPECT_EQ(OnDisk()->gold, 5);
    EXPECT_EQ(record->offlineTime, kNetStamp);
    int calls = gate->calls;
    engine::Application::RaisePause(false);
    EXPECT_TRUE(log.Contains("进入前台"));
    EXPECT_EQ(gate->calls, calls);  // coming back writes nothing

    record->gold = 6;
    engine::App::Quit();
    EXPECT_TRUE(log.Contains("退出时保存"));
    EXPECT_EQ(*OnDisk(), *record);
}

// Tearing the world down (between test cases) waits for the save thread, so no save writes
// into a folder being removed or into the next case's.
TEST_F(SaveGameTest, AWorldResetWaitsForTheSavesItStarted) {
    gate->Close();
    record->gold = 41;
    save->SaveID();
    ASSERT_TRUE(gate->WaitForHeld());
    std::thread opener([g = gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        g->Open();
    });
    engine::App::ResetWorld();
    EXPECT_TRUE(fs::exists(data + "/player")) << "written before the reset returned";
    EXPECT_FALSE(fs::exists(data + "/player.tmp"));
    opener.join();
    ASSERT_TRUE(OnDisk());
    EXPECT_EQ(OnDisk()->gold, 41);
}

// A save killed at any moment leaves a complete file: the old one or the new one.
TEST(SaveFile, KillMidWriteLeavesTheOldOrTheNewFile) {
    vt_test::TempDir dir("kill");
    const std::string& data = dir.path;
    GlobalConfig::FilePath = data;
    PlayerModel a = PlayerModel::NewRecord(), b = PlayerModel::NewRecord();
    a.gold = 1;
    b.gold = 2;
    b.userId = std::string(2 << 20, 'x');  // long enough for a kill to land inside the write
    std::vector<uint8_t> bytesA = SerializeMgr::Serialize(a), bytesB = SerializeMgr::Serialize(b);
    ASSERT_TRUE(FileMgr::WriteFile("player", bytesA));
    std::mt19937 rng(7);
    int interrupted = 0;  // rounds killed inside a write (its temporary file is left)
    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) FileMgr::WriteFile("player", i % 2 ? bytesA : bytesB);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::vector<uint8_t> now = vt_test::ReadBytes(data + "/player");
        ASSERT_TRUE(now == bytesA || now == bytesB) << "round " << round << ": " << now.size() << " bytes";
        if (fs::exists(data + "/player.tmp")) ++interrupted;
    }
    EXPECT_GT(interrupted, 0);
    EXPECT_TRUE(SerializeMgr::Deserialize<PlayerModel>(vt_test::ReadBytes(data + "/player")));
}

// ----- the offline stamp --------------------------------------------------------------------

struct StampCase {
    const char* tz;
    const char* net;
    std::time_t device;
    const char* stamp;
};

class OfflineStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(OfflineStamp, YearDayOfYearMinuteOfDay) {
    setenv("TZ", GetParam().tz, 1);
    tzset();
    std::tm tm{};
    const std::time_t device = GetParam().device;
    localtime_r(&device, &tm);
    const LocalDateTime now{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    EXPECT_EQ(OffilneTime::StampOf(GetParam().net, now), GetParam().stamp);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OfflineStamp,
    ::testing::Values(StampCase{"UTC", "Thu, 17 Dec 2026 18:40:00 GMT", 0, "2026-351-1120"},
                      StampCase{"UTC", "Sat, 02 Jan 2027 09:05:59 GMT", 0, "2027-2-545"},
                      StampCase{"UTC", "02 Jan 2027 09:05:00 GMT", 0, "2027-2-545"},
                      StampCase{"UTC", "Saturday, 02-Jan-27 09:05:00 GMT", 0, "2027-2-545"},
                      StampCase{"UTC", "Sat Jan  2 09:05:00 2027", 0, "2027-2-545"},
                      StampCase{"UTC", "Thu, 31 Dec 2026 23:59:00 GMT", 0, "2026-365-1439"},
                      StampCase{"UTC", "Sun, 31 Dec 2028 00:00:00 GMT", 0, "2028-366-0"},  // a leap year
                      // The web date is GMT; the stamp is local time.
                      StampCase{"CST-8", "Thu, 17 Dec 2026 18:40:00 GMT", 0, "2026-352-160"},
                      // No network answer, or one that does not parse: the device clock.
                      StampCase{"UTC", "", 1797465600, "2026-351-0"},
                      StampCase{"UTC", "not a date", 1797465600, "2026-351-0"},
                      StampCase{"UTC", "Thu, 45 Dec 2026 18:40:00 GMT", 1797465600, "2026-351-0"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
