// The MS-NRBF reader and writer on hand-made streams: the record kinds our lists use, member
// mapping by name, and hostile input, which must give null and exactly one log line.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "NrbfTestSupport.h"
#include "battle/flow/DropConfig.h"
#include "bosses/BossSkillConfig.h"
#include "bosses/JackBossConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/RecordFields.h"
#include "framework/core/SerializeMgr.h"
#include "support/TestWorld.h"

using nrbf::RecordType;
using vt_test::StreamBuilder;

namespace {

// A line counts only when its text begins with the prefix, since rfind with position 0 can match
// nowhere else. Comparing this count with log.lines.size() shows whether anything else was logged
// as well.
int ParseErrorLines(const vt_test::LogCapture& log) {
    int n = 0;
    for (auto& l : log.lines)
        if (l.second.rfind("解析错误: ", 0) == 0) ++n;
    return n;
}

// Class() writes these names and types in this order, so the numbers after each row record must
// follow it: id, gold, chance.
const std::vector<std::pair<std::string, char>> kDropMembers = {{"id", 'i'}, {"gold", 'i'}, {"chance", 'i'}};

// A list of three coin types laid out the way the reference writer does it and then some:
// the items array comes after the list (forward reference), rows after the array, the second
// and third rows reuse the first row's class (ClassWithId) and appear out of order, and the
// unused slots are written with all three null-run records. Capacity 300, size 3.
std::vector<uint8_t> FixtureList() {
    StreamBuilder s;
    // Object 1 is the root and library 2 is the one that the class and array records below name.
    s.Header(1).Library(2);
    // The three values fill _items, _size and _version: the items are object 3, which has not been
    // written yet, three rows are in use, and the version is 7.
    s.ListOf(1, "DropConfig", 2).Ref(3).I32(3).I32(7);
    s.ArrayOf(3, "DropConfig", 300, 2);
    // These references alone decide the row order: slots 0, 1 and 2 take objects 4, 5 and 6,
    // wherever their records stand in the stream.
    s.Ref(4).Ref(5).Ref(6);
    s.Null();
    // The slots must add up to the declared length: 3 references, 1 single null, 10 here and 286
    // in the next run make 300.
    s.Rec(RecordType::ObjectNullMultiple256).U8(10);
    s.Rec(RecordType::ObjectNullMultiple).I32(286);
    s.Class(4, "DropConfig", kDropMembers, 2).I32(100).I32(5).I32(50);
    // Only values follow a ClassWithId record, as names and types come from object 4. Object 6 is
    // written before object 5, yet it must end up as the third row.
    s.ClassWithId(6, 4).I32(102).I32(20).I32(15);
    s.ClassWithId(5, 4).I32(101).I32(10).I32(30);
    s.End();
    return s.b;
}

}  // namespace

TEST(NrbfCodec, HandBuiltListWithForwardReferencesSharedClassesAndNullRuns) {
    vt_test::LogCapture log;
    auto list = SerializeMgr::Deserialize<List<DropConfig>>(FixtureList());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);  // _size rows, not the 300 slots
    EXPECT_EQ((*list)[0], (DropConfig{100, 5, 50}));
    EXPECT_EQ((*list)[1], (DropConfig{101, 10, 30}));
    EXPECT_EQ((*list)[2], (DropConfig{102, 20, 15}));
    EXPECT_EQ(ParseErrorLines(log), 0);

    // The untyped overload finds the row type from the stream itself. The any_cast throws if the
    // any holds something other than a shared_ptr to exactly this list type, which fails the test.
    std::any any = SerializeMgr::Deserialize(FixtureList());
    ASSERT_TRUE(any.has_value());
    auto typed = std::any_cast<std::shared_ptr<List<DropConfig>>>(any);
    EXPECT_EQ(*typed, *list);
}

TEST(NrbfCodec, WriterOutputReadsBackAndUsesTheSameRecordKinds) {
    List<DropConfig> rows = {{100, 5, 50}, {101, 10, 30}, {102, 20, 15}, {103, 50, 5}};
    std::vector<uint8_t> bytes = SerializeMgr::Serialize(rows);
    auto back = SerializeMgr::Deserialize<List<DropConfig>>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, rows);
    // One class description shared by all four rows (the later ones point back at it).
    nrbf::Graph g;
    std::string err;
    // Parsing to the bare graph, without building rows, keeps the class descriptions visible so
    // that sharing can be checked.
    ASSERT_TRUE(nrbf::Parse(bytes, RecordRegistry::Filter(), g, err)) << err;
    // The set holds addresses, not contents, so two equal but separate descriptions would count as
    // two.
    std::set<const nrbf::ClassInfo*> classes;
    int rowsSeen = 0;
    // Find gives null for ids that are not in use, so gaps do no harm. The range has to cover
    // every id the writer hands out for this small list; a row numbered 20 or above would be
    // missed and rowsSeen would fall short.
    for (int32_t id = 1; id < 20; ++id)
        if (const nrbf::Object* o = g.Find(id);
            o && o->kind == nrbf::Object::Kind::Class && o->cls->name == "DropConfig") {
            classes.insert(o->cls);
            ++rowsSeen;
        }
    EXPECT_EQ(rowsSeen, 4);
    EXPECT_EQ(classes.size(), 1u);
}

// ----- mapping of members onto fields -------------------------------------------------------

struct MappingCase {
    // Serves as the failure message and, with other characters turned into underscores, as the
    // test's name, so it must stay unique within the table.
    const char* name;
    // The bytes are built when the test body calls this, not when the table is set up.
    std::function<std::vector<uint8_t>()> stream;
    std::function<void(const BossSkillConfig&)> check;
};

class NrbfMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(NrbfMapping, MembersMapByName) {
    vt_test::LogCapture log;
    // The root object is the row itself here, with no list around it.
    auto row = SerializeMgr::Deserialize<BossSkillConfig>(GetParam().stream());
    ASSERT_TRUE(row) << GetParam().name;
    GetParam().check(*row);
    EXPECT_EQ(ParseErrorLines(log), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NrbfMapping,
    ::testing::Values(
        MappingCase{
            "extra members are skipped",
            [] {
                StreamBuilder s;
                s.Header().Library(2);
                s.Class(1, "BossSkillConfig",
                        {{"level", 'i'}, {"bogus", 'd'}, {"note", 's'}, {"ballAmount", 'i'}, {"flag", 'b'}},
                        2);
                // The Double "bogus" takes eight bytes, given as two zero words of four. Skipping
                // it by the wrong width would shift everything behind it, so ballAmount == 4 also
                // proves that the skipped sizes are right.
                s.I32(110).F32(0).I32(0).String(3, "ignored").I32(4).U8(1).End();
                return s.b;
            },
            [](const BossSkillConfig& r) {
                EXPECT_EQ(r.level, 110);
                EXPECT_EQ(r.ballAmount, 4);
            }},
        MappingCase{"missing members keep zero and null",
                    [] {
                        StreamBuilder s;
                        s.Header().Library(2).Class(1, "BossSkillConfig", {{"level", 'i'}}, 2).I32(210).End();
                        return s.b;
                    },
                    [](const BossSkillConfig& r) {
                        EXPECT_EQ(r.level, 210);
                        EXPECT_EQ(r.fireAttackTime, 0.0f);
                        // A string member that the stream lacks stays an empty optional, which is
                        // not the same as an empty string.
                        EXPECT_FALSE(r.isFireAttack.has_value());
                    }},
        MappingCase{
            "reordered members",
            [] {
                StreamBuilder s;
                s.Header().Library(2);
                s.Class(1, "BossSkillConfig", {{"ballSpeed", 'f'}, {"isDashAttack", 's'}, {"level", 'i'}}, 2);
                // Values come in the order the stream declares, not the order of the struct's
                // fields: ballSpeed, isDashAttack, level.
                s.F32(0.25f).String(3, "off").I32(310).End();
                return s.b;
            },
            [](const BossSkillConfig& r) {
                EXPECT_EQ(r.level, 310);
                EXPECT_EQ(r.ballSpeed, 0.25f);
                // Comparing an optional with text is false when it is empty, so this checks
                // presence and content at once.
                EXPECT_EQ(r.isDashAttack, "off");
            }},
        MappingCase{"null string",
                    [] {
                        StreamBuilder s;
                        s.Header().Library(2);
                        s.Class(1, "BossSkillConfig",
                                {{"isFireAttack", 's'}, {"isDashAttack", 's'}, {"level", 'i'}}, 2);
                        // The null record takes the place of the first string and uses up exactly
                        // one member; "on" must land in the second.
                        s.Null().String(3, "on").I32(1).End();
                        return s.b;
                    },
                    [](const BossSkillConfig& r) {
                        EXPECT_FALSE(r.isFireAttack.has_value());
                        EXPECT_EQ(r.isDashAttack, "on");
                    }},
        MappingCase{"repeated string",
                    [] {
                        StreamBuilder s;
                        s.Header().Library(2);
                        s.Class(1, "BossSkillConfig", {{"isFireAttack", 's'}, {"isDashAttack", 's'}}, 2);
                        // The second member points back at string object 3 instead of carrying its
                        // own text, so both fields must get the full value.
                        s.String(3, "中文").Ref(3).End();
                        return s.b;
                    },
                    [](const BossSkillConfig& r) {
                        EXPECT_EQ(r.isFireAttack, "中文");
                        EXPECT_EQ(r.isDashAttack, "中文");
                    }}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so "null string"
        // becomes "null_string". The cast to unsigned char is needed because isalnum is undefined
        // for negative char values.
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Malformed UTF-8 is damage, in a value as in a member name: the stream is refused.
TEST(NrbfCodec, MalformedUtf8IsRefused) {
    // Each text breaks UTF-8 in its own way: a byte that can never occur, a three-byte sequence
    // cut after two, an overlong form of a one-byte character, a surrogate (U+D800), and a code
    // point above U+10FFFF.
    const char* bad[] = {"o\xFFn", "\xE4\xB8", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        StreamBuilder value;
        value.Header().Library(2).Class(1, "JackBossConfig", {{"isCreateBall", 's'}}, 2).String(3, text).End();
        vt_test::LogCapture log;
        EXPECT_FALSE(SerializeMgr::Deserialize<JackBossConfig>(value.b));
        EXPECT_TRUE(log.Contains("解析错误: ") && log.Contains("invalid UTF-8"));

        // The broken name matches no field, and unmatched members are normally skipped. The
        // refusal therefore has to come from checking the name's text, before any mapping.
        StreamBuilder name;
        name.Header().Library(2).Class(1, "JackBossConfig", {{std::string("isCreate") + text, 's'}}, 2).String(3, "on").End();
        EXPECT_FALSE(SerializeMgr::Deserialize<JackBossConfig>(name.b));
    }
    StreamBuilder good;
    // The counterpart: a three-byte and a four-byte character are valid and must come through
    // unchanged, so the check cannot simply refuse long sequences.
    good.Header().Library(2).Class(1, "JackBossConfig", {{"isCreateBall", 's'}}, 2).String(3, "开\xF0\x9F\x8E\xAF").End();
    auto row = SerializeMgr::Deserialize<JackBossConfig>(good.b);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->isCreateBall, "开\xF0\x9F\x8E\xAF");
}

// ----- hostile input ------------------------------------------------------------------------

namespace {

// Fills strings, a list, arrays, nested records and a negative number, so that a stream made from
// it passes through many kinds of record. The round trip changes a few more fields on top of it.
PlayerModel FullRecord() {
    PlayerModel p = PlayerModel::NewRecord();
    p.userId = "玩家";
    p.offlineTime = "2026-351-1120";
    p.loginDay = p.shopADSTime = std::string("2026-12-17");
    p.carLevelCount = {3, 1, 4};
    p.tankDatas[0] = TaskState{2001, true, 5, 2};
    p.mapPassStates[3] = MapPassState{{9, 0, 0, 0}};
    p.groupLevel = {1, 2, 3, -1, 0, 25, 7, 7, 0, 0, 4, 5};
    return p;
}

struct CorruptCase {
    const char* name;
    std::function<std::vector<uint8_t>()> stream;
    // Matched as a substring, so that a stream refused for some other cause than the intended one
    // fails its case.
    const char* reason;  // a piece of the logged reason
};

}  // namespace

class NrbfCorruption : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(NrbfCorruption, GivesNullAndOneLogLine) {
    vt_test::LogCapture log;
    EXPECT_FALSE(SerializeMgr::Deserialize<List<DropConfig>>(GetParam().stream()));
    // Has to be an ASSERT: log.lines[0] is read below and would not exist if nothing had been
    // logged.
    ASSERT_EQ(ParseErrorLines(log), 1);
    // No other message may go with the parse error, not even one without the prefix.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find(GetParam().reason), std::string::npos) << log.lines[0].second;
}

namespace {

// Starts a stream whose root is object 1 and whose library is 2. The body writes everything after
// that, including the closing End when its case wants one.
std::vector<uint8_t> Patched(std::function<void(StreamBuilder&)> body) {
    StreamBuilder s;
    s.Header(1).Library(2);
    body(s);
    return s.b;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, NrbfCorruption,
    ::testing::Values(
        CorruptCase{"empty", [] { return std::vector<uint8_t>{}; }, "unexpected end"},
        CorruptCase{"unknown record kind",
                    [] {
                        auto b = FixtureList();
                        // The last byte is the MessageEnd record, so the new byte stands where the
                        // next record kind is expected. 0x7F is the 127 in the reason.
                        b.insert(b.end() - 1, 0x7F);
                        return b;
                    },
                    "unknown record kind 127"},
        CorruptCase{"undefined reference",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            // The size is 0, so no row is ever needed; the dangling reference
                            // alone must be enough for a refusal.
                            s.ListOf(1, "DropConfig", 2).Ref(99).I32(0).I32(0).End();
                        });
                    },
                    "undefined object 99"},
        CorruptCase{
            "huge string length",
            [] {
                StreamBuilder s;
                // The length prefix carries seven bits per byte, lowest first: four times 0x7F
                // gives 28 set bits and 0x07 adds three more, 0x7FFFFFFF in all. No text follows,
                // so the length has to be checked against the bytes that are left.
                s.Header().Rec(RecordType::BinaryLibrary).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07);
                return s.b;
            },
            "runs past the end"},
        CorruptCase{
            "huge array length",
            [] {
                return Patched([](StreamBuilder& s) {
                    // The stream stops right after the declared length. The reason must be the
                    // length and not an unexpected end, which shows that it is judged before any
                    // slot is read.
                    s.ListOf(1, "DropConfig", 2).Ref(3).I32(0).I32(0).ArrayOf(3, "DropConfig", 0x7FFFFFFF, 2);
                });
            },
            "bad array length"},
        CorruptCase{"null run longer than its array",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            s.ListOf(1, "DropConfig", 2).Ref(3).I32(0).I32(0).ArrayOf(3, "DropConfig", 4, 2);
                            // A run of 1073741824 nulls meets an array of four slots.
                            s.Rec(RecordType::ObjectNullMultiple).I32(1 << 30).End();
                        });
                    },
                    "does not fit"},
        CorruptCase{"missing message end",
                    [] {
                        auto b = FixtureList();
                        // MessageEnd is a single byte, so this removes that record and leaves all
                        // the others whole.
                        b.pop_back();
                        return b;
                    },
                    "unexpected end"},
        CorruptCase{"data after the end",
                    [] {
                        auto b = FixtureList();
                        b.push_back(0);
                        return b;
                    },
                    "after the end"},
        CorruptCase{"a class that is not ours",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            // The record is well formed and complete; its class name is the only
                            // ground for refusing it.
                            s.Class(1, "System.Diagnostics.Process", {{"x", 'i'}}, 2).I32(0).End();
                        });
                    },
                    "not one of ours"},
        CorruptCase{"cycle through the items array",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            // List 1 has array 3 as its items, and the array's only slot points
                            // back at list 1. Following the references without a check would never
                            // finish.
                            s.ListOf(1, "DropConfig", 2)
                                .Ref(3)
                                .I32(1)
                                .I32(0)
                                .ArrayOf(3, "DropConfig", 1, 2)
                                .Ref(1)
                                .End();
                        });
                    },
                    "cycle"},
        CorruptCase{"size beyond the items",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            // _size claims two rows while the items array has one slot, so the
                            // second row would lie outside it.
                            s.ListOf(1, "DropConfig", 2)
                                .Ref(3)
                                .I32(2)
                                .I32(0)
                                .ArrayOf(3, "DropConfig", 1, 2)
                                .Null()
                                .End();
                        });
                    },
                    "list size 2"},
        CorruptCase{"a null row inside the list",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            // Nulls are fine in the unused slots behind _size, as in FixtureList,
                            // but here _size is 1 and the null sits in slot 0, which counts as a
                            // row.
                            s.ListOf(1, "DropConfig", 2)
                                .Ref(3)
                                .I32(1)
                                .I32(0)
                                .ArrayOf(3, "DropConfig", 1, 2)
                                .Null()
                                .End();
                        });
                    },
                    "is null"},
        CorruptCase{
            "a member of the wrong type",
            [] {
                return Patched([](StreamBuilder& s) {
                    s.ListOf(1, "DropConfig", 2).Ref(3).I32(1).I32(0).ArrayOf(3, "DropConfig", 1, 2).Ref(4);
                    // Member names match but the declared type does not: "gold" arrives as a
                    // Single. It must be refused, not converted, and the reason names both the
                    // member and the class.
                    s.Class(4, "DropConfig", {{"gold", 'f'}}, 2).F32(1.0f).End();
                });
            },
            "\"gold\" of DropConfig: expected an Int32"},
        CorruptCase{"an object id used twice",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            // The string claims id 1, which the list already holds. Reference 3
                            // has no target either, so the expected reason also fixes that the
                            // repeated id is reported first.
                            s.ListOf(1, "DropConfig", 2).Ref(3).I32(0).I32(0).String(1, "x").End();
                        });
                    },
                    "used twice"},
        CorruptCase{"a player record where a list belongs",
                    [] { return SerializeMgr::Serialize(FullRecord()); }, "expected a list of DropConfig"},
        CorruptCase{"records nested too deeply",
                    [] {
                        return Patched([](StreamBuilder& s) {
                            s.Rec(RecordType::ArraySingleObject).I32(1).I32(1);
                            // Each array has one slot, filled by the next array, which makes 41
                            // levels with the outer one. The ids run from 10 to 49 and stay clear
                            // of 1, so the repeated-id check cannot fire first.
                            for (int i = 0; i < 40; ++i)
                                s.Rec(RecordType::ArraySingleObject).I32(10 + i).I32(1);
                            s.Null().End();
                        });
                    },
                    "too deeply"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(NrbfCodec, EveryTruncationOfAValidSaveGivesNullAndOneLine) {
    std::vector<uint8_t> full = SerializeMgr::Serialize(FullRecord());
    // The uncut stream must load; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(SerializeMgr::Deserialize<PlayerModel>(full));
    for (size_t n = 0; n < full.size(); ++n) {
        // A new capture for each prefix starts the count at zero. The lengths run from 0 to one
        // byte short of the full stream.
        vt_test::LogCapture log;
        std::vector<uint8_t> cut(full.begin(), full.begin() + std::ptrdiff_t(n));
        ASSERT_FALSE(SerializeMgr::Deserialize<PlayerModel>(cut)) << "prefix of " << n << " bytes";
        ASSERT_EQ(ParseErrorLines(log), 1) << "prefix of " << n << " bytes";
        ASSERT_EQ(log.lines.size(), 1u);
    }
}

TEST(NrbfCodec, SharedStringsCannotMultiplyIntoHugeCopies) {
    // 60000 rows that all refer to the same 60 kB string would ask for 3.6 GB of copies.
    StreamBuilder s;
    s.Header().Library(2).ListOf(1, "JackBossConfig", 2).Ref(3).I32(60000).I32(0);
    s.ArrayOf(3, "JackBossConfig", 60000, 2);
    // All the slots point at one row and that row at one string. A reference takes five bytes, so
    // the stream stays near 360 kB, and a limit based on its length alone would not notice the
    // growth.
    for (int i = 0; i < 60000; ++i) s.Ref(4);
    s.Class(4, "JackBossConfig", {{"isCreateBall", 's'}}, 2).String(5, std::string(60000, 'x')).End();
    vt_test::LogCapture log;
    EXPECT_FALSE(SerializeMgr::Deserialize<List<JackBossConfig>>(s.b));
    EXPECT_EQ(ParseErrorLines(log), 1);
    // The reason matters: the stream is well formed, so it has to be the copy limit that stops it.
    EXPECT_TRUE(log.Contains("too many copies"));
}

// ----- the player record --------------------------------------------------------------------

TEST(NrbfCodec, PlayerModelRoundTripKeepsEveryField) {
    PlayerModel p = FullRecord();
    p.isChainLightning = std::nullopt;
    p.day = std::string();  // empty and null stay apart
    // Equal to 0.0f under ==, so the comparison of records cannot see a lost sign; the dump prints
    // the bits, 80000000 against 00000000.
    p.chainLightningCD = -0.0f;
    p.mapPassStates[0] = MapPassState{};
    p.tankDatas[2] = TaskState{4003, false, 0, 7};
    p.First_enterRipid = true;
    p.isFirstMeetBoss = false;
    auto back = SerializeMgr::Deserialize<PlayerModel>(SerializeMgr::Serialize(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
    EXPECT_EQ(vt_test::Dump(*back), vt_test::Dump(p));  // also tells -0.0 from 0.0
}

TEST(NrbfCodec, FieldsByName) {
    PlayerModel p;
    // The pointer leads into p itself and not to a copy, so a write through it changes the record.
    int* lvl = record::FieldByName<int>(p, "abilityPowerLevel");
    ASSERT_NE(lvl, nullptr);
    *lvl = 9;
    EXPECT_EQ(p.abilityPowerLevel, 9);
    EXPECT_EQ(record::FieldByName<int>(p, "gold"), &p.gold);  // a member of the first part
    EXPECT_EQ(record::FieldByName<int>(p, "noSuchField"), nullptr);
    // The name exists, but the type asked for must match the field's type too; a mismatch gives
    // null, just like an unknown name.
    EXPECT_EQ(record::FieldByName<int>(p, "offlineTime"), nullptr);  // a string, not an int
}
