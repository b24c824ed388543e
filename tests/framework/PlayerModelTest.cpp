// The player record: its built and new-record values, and loading it from the save file
// (no file, a corrupt file, a file of another kind, an older file, arrays of odd lengths).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "NrbfTestSupport.h"
#include "battle/flow/DropConfig.h"
#include "engine/core/App.h"
#include "engine/core/FileRead.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace old_version {

// A save of an older version: the class carried fewer members (no board, no purchase list,
// no tank id, none of the later flags).
struct OldPlayerModel {
    // These defaults are never saved: the test that uses the struct sets all four members.
    int gold = 0;
    int chapter = 0;
    int fireSpeedLevel = 0;
    bool isCommonGuide = false;
};
// The encoder takes the members to write from this description, so a member left out here would
// not reach the file.
BOOST_DESCRIBE_STRUCT(OldPlayerModel, (), (gold, chapter, fireSpeedLevel, isCommonGuide))
inline constexpr std::string_view RecordClassName(const OldPlayerModel*) {
    // The stream carries this name in place of the C++ one, so the loader takes the file for a
    // player record and not for another kind of stream.
    return "PlayerModel";
}

}  // namespace old_version

TEST(PlayerModel, BuiltAndNewRecordValues) {
    PlayerModel built;
    EXPECT_EQ(built.gold, 0);
    EXPECT_EQ(built.chapter, 0);
    EXPECT_TRUE(built.isFirstMeetBoss);
    EXPECT_EQ(built.fireSpeedLevel, 1);
    EXPECT_EQ(built.skillPowerLevel, 1);
    EXPECT_EQ(built.Id, 101);
    EXPECT_EQ(built.shopADSTime, "");
    // No value at all, unlike shopADSTime above, which holds an empty string; the two states are
    // distinct in the record.
    EXPECT_FALSE(built.offlineTime.has_value());
    EXPECT_EQ(built.shopADSNumber, 5);
    EXPECT_EQ(built.upADSNumber, 10);
    EXPECT_EQ(built.reviveADSNumber, 10);
    EXPECT_EQ(built.onlineGoldNumber, 20);
    EXPECT_EQ(built.adsJumpNumber, 10);
    EXPECT_EQ(built.groupLevel, std::vector<int>(12, 0));
    EXPECT_EQ(built.tankFragment, std::vector<int>(5, 0));
    EXPECT_EQ(built.tankDatas.size(), 3u);
    EXPECT_EQ(built.mapPassStates.size(), 5u);
    EXPECT_EQ(MapPassState{}.passState, std::vector<int>(4, 0));

    PlayerModel fresh = PlayerModel::NewRecord();
    // Starting from the built record means the comparison covers the other members too: a new
    // record may differ from a built one in these six values and nowhere else.
    PlayerModel expected = built;
    expected.gold = 50;
    expected.fireSpeed = 10;
    expected.firePower = 50;
    expected.chapter = 100;
    expected.goldAddition = 1;
    expected.offlineGold = 1;
    EXPECT_EQ(fresh, expected);
}

// ----- loading ------------------------------------------------------------------------------

class PlayerLoad : public vt_test::WorldTest {
protected:
    // FilePath must point at this test's own folder before a load or save runs. The time source is
    // a static shared by all tests, so the old one is kept for TearDown to put back.
    void SetUp() override {
        vt_test::WorldTest::SetUp();
        GlobalConfig::FilePath = data;
        savedNet = SaveGame::netTime;
        SaveGame::netTime = [] { return std::string(); };  // no network in these tests
    }
    void TearDown() override {
        SaveGame::netTime = savedNet;
        vt_test::WorldTest::TearDown();
    }
    std::function<std::string()> savedNet;
    vt_test::TempDir dir{"load"};
    // Bound to the path inside dir, so dir has to stay declared before it: members are initialized
    // in the order of their declaration.
    const std::string& data = dir.path;
};

TEST_F(PlayerLoad, NoFileGivesANewRecord) {
    vt_test::LogCapture log;
    auto p = SaveGame::LoadPlayerModel();
    EXPECT_EQ(*p, PlayerModel::NewRecord());
    EXPECT_EQ(p->gold, 50);
    EXPECT_EQ(p->chapter, 100);
    EXPECT_FALSE(log.Contains("发生错误: "));
    EXPECT_FALSE(log.Contains("解析错误: "));
    // Compares the pointers, not the values: a change made through p is a change to the record
    // that SaveNow writes.
    EXPECT_EQ(SaveGame::GetPlayerModel(), p);  // the record the saves write
}

// The stream with the one place that holds `from` overwritten by `to` (of the same length).
std::vector<uint8_t> Patched(std::vector<uint8_t> b, const std::string& from, const std::string& to) {
    // A string of the same bytes gives a substring search; zero bytes are kept, as it is built
    // from a range. Equal lengths matter because the copy overwrites in place and the lengths
    // stored in the stream are not adjusted. The guard on the copy is needed since a failed EXPECT
    // does not stop the function.
    std::string text(b.begin(), b.end());
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "the patch must be unambiguous";
    if (at != std::string::npos) std::copy(to.begin(), to.end(), b.begin() + long(at));
    return b;
}

struct UnreadableCase {
    const char* name;
    // A function rather than the bytes themselves, so a case is serialized when its test runs and
    // not while the table is being built.
    std::function<std::vector<uint8_t>()> bytes;
};

class PlayerLoadUnreadable : public PlayerLoad, public ::testing::WithParamInterface<UnreadableCase> {};

// Bytes that were read but make no player record count as corrupt. The file is moved to a numbered
// name, one parse line is logged, and play starts on a new record. An empty file belongs here,
// unlike a missing one, which gives a new record without any such line.
TEST_P(PlayerLoadUnreadable, KeepsTheFileAsideAndStartsANewRecord) {
    std::vector<uint8_t> bytes = GetParam().bytes();
    vt_test::WriteBytes(data + "/player", bytes);
    vt_test::LogCapture log;
    auto p = SaveGame::LoadPlayerModel();
    EXPECT_EQ(*p, PlayerModel::NewRecord());
    int parseLines = 0;
    // rfind with position 0 tests whether the line starts with the prefix, and the comparison adds
    // 1 or 0.
    for (auto& l : log.lines) parseLines += l.second.rfind("解析错误: ", 0) == 0;
    EXPECT_EQ(parseLines, 1);
    EXPECT_FALSE(fs::exists(data + "/player"));
    EXPECT_EQ(vt_test::ReadBytes(data + "/player.bad.1"), bytes);

    // The next save writes a fresh file and leaves the kept one alone.
    SaveGame::SaveNow();
    // The set-aside name left "player" free, so this save creates it anew, and reading it back
    // proves it is a whole record.
    EXPECT_TRUE(SerializeMgr::Deserialize<PlayerModel>(vt_test::ReadBytes(data + "/player")));
    EXPECT_EQ(vt_test::ReadBytes(data + "/player.bad.1"), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerLoadUnreadable,
    ::testing::Values(UnreadableCase{"garbage",
                                     [] {
                                         return std::vector<uint8_t>{1, 2, 3, 4, 5};
                                     }},
                      UnreadableCase{"empty", [] { return std::vector<uint8_t>{}; }},
                      UnreadableCase{"truncated",
                                     [] {
                                         auto b = SerializeMgr::Serialize(PlayerModel::NewRecord());
                                         // Half of a good stream: it starts correctly and then
                                         // breaks off, so a check of its beginning alone would not
                                         // catch it.
                                         b.resize(b.size() / 2);
                                         return b;
                                     }},
                      UnreadableCase{"another kind of stream",
                                     [] {
                                         // A well-formed stream whose root is a list of drops, so
                                         // it decodes but is not the expected record.
                                         return SerializeMgr::Serialize(List<DropConfig>{{100, 5, 50}});
                                     }},
                      // A damaged member name: without it the gold would load as 0 and be saved so.
                      UnreadableCase{"a damaged member name",
                                     [] {
                                         PlayerModel p = PlayerModel::NewRecord();
                                         p.gold = 4321;
                                         // Names in the stream are preceded by their length, and
                                         // \x04 is that of "gold". With it the search skips longer
                                         // names such as goldAddition, whose length is 12, and so
                                         // finds one place.
                                         return Patched(SerializeMgr::Serialize(p), "\x04gold", "\x04gXld");
                                     }},
                      UnreadableCase{"a damaged name in a nested record",
                                     [] {
                                         PlayerModel p = PlayerModel::NewRecord();
                                         // The slots of a new record are empty, and an empty slot
                                         // writes no member names. Filling one puts "totalNum"
                                         // into the stream for the patch to damage.
                                         p.tankDatas[0] = TaskState{2001, true, 5, 2};
                                         return Patched(SerializeMgr::Serialize(p), "\x08totalNum", "\x08totalNuM");
                                     }},
                      UnreadableCase{"invalid UTF8 in a string",
                                     [] {
                                         PlayerModel p = PlayerModel::NewRecord();
                                         p.userId = "UIDX";
                                         // The byte 0xFF never occurs in valid UTF-8. It takes the
                                         // place of the D, so the string is still four bytes long
                                         // and its content is the only thing wrong.
                                         return Patched(SerializeMgr::Serialize(p), "UIDX", "UI\xFFX");
                                     }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the spaces of the readable
        // case names are replaced.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(PlayerLoad, AnOlderFileGetsItsMissingBoardListAndTankRepaired) {
    old_version::OldPlayerModel old{1234, 305, 7, true};
    // Encoded from the four-member struct under the name PlayerModel, so the loader meets a valid
    // record in which the other members are simply absent.
    vt_test::WriteBytes(data + "/player", nrbf::Encode(old));
    auto p = SaveGame::LoadPlayerModel();
    EXPECT_EQ(p->gold, 1234);
    EXPECT_EQ(p->chapter, 305);
    EXPECT_EQ(p->fireSpeedLevel, 7);
    EXPECT_TRUE(p->isCommonGuide);
    EXPECT_EQ(p->groupLevel, std::vector<int>(12, 0));
    EXPECT_TRUE(p->carLevelCount.empty());
    // Repaired after loading: without that step the absent number would be 0, as firePowerLevel is
    // below, and not the 101 of a built record.
    EXPECT_EQ(p->Id, 101);
    // Fields the file does not carry hold their type's default, not the built value.
    EXPECT_FALSE(p->isFirstMeetBoss);
    EXPECT_EQ(p->firePowerLevel, 0);
    EXPECT_EQ(p->shopADSNumber, 0);
    // An absent string loads as no value, where a built record has an empty one.
    EXPECT_FALSE(p->shopADSTime.has_value());
    // Arrays the game indexes get their lengths.
    EXPECT_EQ(p->tankFragment.size(), 5u);
    EXPECT_EQ(p->tankDatas.size(), 3u);
    EXPECT_EQ(p->mapPassStates.size(), 5u);
}

TEST_F(PlayerLoad, ArraysOfOddLengthsArePaddedOrCut) {
    PlayerModel odd = PlayerModel::NewRecord();
    // One array for each way of being wrong: groupLevel has 3 of 12 entries, tankFragment 9 for 5,
    // tankDatas 1 of 3, mapPassStates 7 for 5, and the passState inside one map entry 2 of 4. The
    // -1 shows that padding leaves the existing values alone.
    odd.groupLevel = {3, -1, 5};
    odd.tankFragment = std::vector<int>(9, 2);
    odd.tankDatas = {TaskState{2001, false, 1, 0}};
    odd.mapPassStates = std::vector<std::optional<MapPassState>>(7);
    odd.mapPassStates[1] = MapPassState{{4, 2}};
    vt_test::WriteBytes(data + "/player", SerializeMgr::Serialize(odd));
    vt_test::LogCapture log;
    auto p = SaveGame::LoadPlayerModel();
    EXPECT_EQ(p->groupLevel, (std::vector<int>{3, -1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p->tankFragment, std::vector<int>(5, 2));
    ASSERT_EQ(p->tankDatas.size(), 3u);
    EXPECT_EQ(p->tankDatas[0], (TaskState{2001, false, 1, 0}));
    // Padding adds empty slots, not default tasks.
    EXPECT_FALSE(p->tankDatas[1] || p->tankDatas[2]);
    ASSERT_EQ(p->mapPassStates.size(), 5u);
    // The repair reaches inside a map entry that is present: {4, 2} gets two zeros. The empty
    // entries have no array to repair and add no warning.
    EXPECT_EQ(p->mapPassStates[1]->passState, (std::vector<int>{4, 2, 0, 0}));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5);  // one line per fixed array
}

// Each file set aside keeps its own name; the last five are kept.
TEST_F(PlayerLoad, FilesSetAsideNeverReplaceEachOther) {
    vt_test::WriteBytes(data + "/player.bad", {9, 9});  // kept by an earlier version
    // Seven files are set aside in all, the old "player.bad" and one from each round, and five are
    // kept, so the two oldest go. The first byte tells the rounds apart. Numbers are not used
    // again: round 6 ends in ".6" though ".1" is gone by then.
    for (uint8_t round = 1; round <= 6; ++round) {
        vt_test::WriteBytes(data + "/player", {round, 1, 2, 3});
        SaveGame::LoadPlayerModel();
    }
    EXPECT_FALSE(fs::exists(data + "/player.bad")) << "the oldest goes first";
    EXPECT_FALSE(fs::exists(data + "/player.bad.1"));
    for (uint8_t round = 2; round <= 6; ++round)
        EXPECT_EQ(vt_test::ReadBytes(data + "/player.bad." + std::to_string(round)),
                  (std::vector<uint8_t>{round, 1, 2, 3}));
}

// A save that cannot be read now is not a corrupt save: it stays as it is, the game runs on a
// new record and writes nothing over it in this run; one error line says so.
struct NotNowCase {
    const char* name;
    std::function<void(const std::string& file)> make;  // puts the unreadable "player" in place
    std::string fault;  // "open:<errno>" or "read:<errno>", else ""
};

class PlayerLoadNotNow : public PlayerLoad, public ::testing::WithParamInterface<NotNowCase> {
protected:
    // The fault is global, so it is cleared here too, in case a failed ASSERT left the test before
    // its own reset.
    void TearDown() override {
        engine::SetFileReadFault(nullptr);
        PlayerLoad::TearDown();
    }
};

TEST_P(PlayerLoadNotNow, KeepsTheFileUntouchedAndSavesNothing) {
    const NotNowCase& c = GetParam();
    const std::string file = data + "/player";
    c.make(file);
    struct stat before {};
    // lstat describes the entry itself and does not follow a link, so the case with the link
    // compares the link and not its target.
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    std::vector<uint8_t> bytesBefore;
    // Only a regular file is read: opening the fifo would block with no writer, and /dev/zero
    // never ends.
    if (S_ISREG(before.st_mode)) bytesBefore = vt_test::ReadBytes(file);
    if (!c.fault.empty()) {
        // Splits at the colon: with EIO being 5, "read:5" gives the step "read" and the error 5.
        std::string step = c.fault.substr(0, c.fault.find(':'));
        int err = std::stoi(c.fault.substr(c.fault.find(':') + 1));
        // Fails just this step on just this file; 0 lets other reads go ahead. The values are
        // captured by copy because the function is kept beyond this block.
        engine::SetFileReadFault([step, err, file](std::string_view s, const std::string& path) {
            return s == step && path == file ? err : 0;
        });
    }
    vt_test::LogCapture log;
    auto p = SaveGame::LoadPlayerModel();
    // Lifted before the saves below, so their silence comes from saving being disabled and not
    // from the fault. The byte comparison further down needs it gone as well.
    engine::SetFileReadFault(nullptr);
    EXPECT_EQ(*p, PlayerModel::NewRecord());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("发生错误: cannot read the save"));
    EXPECT_TRUE(SaveGame::SavingDisabled());

    // Differs from what the file holds, so a save that slipped through would change its bytes.
    // Both an explicit save and quitting are tried.
    p->gold = 999;
    SaveGame::SaveNow();
    engine::App::Quit();
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    // The same inode shows that the file was not replaced by a new one, which equal bytes alone
    // would not tell.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(vt_test::ReadBytes(file), bytesBefore);
    }
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().rfind("player.bad", 0), std::string::npos) << "nothing set aside";
    EXPECT_EQ(log.Count(engine::LogType::Error), 1) << "the saves stay silent";
}

namespace {
// 777 is not the 50 of a new record, so a load that did read this file would fail the comparison
// with NewRecord.
void GoodSave(const std::string& file) {
    PlayerModel p = PlayerModel::NewRecord();
    p.gold = 777;
    vt_test::WriteBytes(file, SerializeMgr::Serialize(p));
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerLoadNotNow,
    ::testing::Values(
        NotNowCase{"permission", GoodSave, "open:" + std::to_string(EACCES)},
        NotNowCase{"no descriptors", GoodSave, "open:" + std::to_string(EMFILE)},
        NotNowCase{"io error", GoodSave, "read:" + std::to_string(EIO)},
        NotNowCase{"no memory", GoodSave, "read:" + std::to_string(ENOMEM)},
        NotNowCase{"fifo", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, ""},
        NotNowCase{"link to dev zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }, ""},
        NotNowCase{"folder", [](const std::string& f) { fs::create_directory(f); }, ""},
        NotNowCase{"huge file",
                   [](const std::string& f) {
                       GoodSave(f);
                       // Grown with zeros to 1048577 bytes, one more than 1 MiB. The size puts it
                       // among the files left in place, although its beginning is a good save.
                       fs::resize_file(f, (size_t(1) << 20) + 1);
                   },
                   ""}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// A data folder that cannot be made: said once, and the game goes on without saving.
TEST_F(PlayerLoad, AnUnusableDataFolderIsSaidOnceAndNothingIsSaved) {
    // A regular file stands where a parent folder would have to be, so creating the folder fails
    // whatever rights the test runs with.
    vt_test::WriteBytes(data + "/file", {1});
    GlobalConfig::FilePath = data + "/file/data";
    vt_test::LogCapture log;
    auto p = SaveGame::LoadPlayerModel();
    EXPECT_EQ(*p, PlayerModel::NewRecord());
    EXPECT_TRUE(SaveGame::SavingDisabled());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("nothing will be saved"));
    SaveGame::SaveNow();
    engine::App::Quit();
    // Still the one error from the load: neither the save nor quitting adds another.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_FALSE(log.Contains("保存失败"));

    // A usable folder made later is used by the next start.
    GlobalConfig::FilePath = data + "/later";
    // Loading decides anew whether saving is possible, so the earlier failure does not last. The
    // folder did not exist before, yet the save below finds its place.
    auto next = SaveGame::LoadPlayerModel();
    EXPECT_FALSE(SaveGame::SavingDisabled());
    SaveGame::SaveNow();
    EXPECT_TRUE(fs::exists(data + "/later/player"));
}
