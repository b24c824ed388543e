// The serialiser: encode and decode of a full player record and decode of all eleven
// configuration lists, then the same record through the reference formatter (mono) side by
// side, as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "framework/core/PlayerModel.h"
#include "framework/core/SerializeMgr.h"
#include "merge/QualityConfig.h"

namespace {

// A record with every field set, written by the reference formatter.
const std::string kRecordFile = std::string(VT_SOURCE_DIR) + "/fuzz/corpus/nrbf/mono_player.bin";

// Reads the whole file as raw bytes through a pair of stream buffer iterators. A file that cannot
// be opened gives an empty vector rather than an error, so the caller learns of it only from the
// decode that follows.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const PlayerModel& Record() {
    // Decoded once, on the first call, and then shared by every run that needs a record, so
    // reading the file stays out of their timings. A null result ends the process, because no
    // figure would mean anything without the record.
    static const PlayerModel p = [] {
        auto r = SerializeMgr::Deserialize<PlayerModel>(ReadFile(kRecordFile));
        if (!r) {
            std::fprintf(stderr, "cannot read %s\n", kRecordFile.c_str());
            std::exit(1);
        }
        return *r;
    }();
    return p;
}

void BM_EncodePlayerModel(benchmark::State& state) {
    const PlayerModel& p = Record();
    size_t bytes = 0;
    for (auto _ : state) {
        // The vector is built and freed inside the loop, so its allocation counts towards the
        // encode time.
        std::vector<uint8_t> b = SerializeMgr::Serialize(p);
        bytes = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodePlayerModel);

void BM_DecodePlayerModel(benchmark::State& state) {
    // The input is what our own Serialize wrote, prepared once before timing starts, and not the
    // bytes of the record file.
    std::vector<uint8_t> b = SerializeMgr::Serialize(Record());
    for (auto _ : state) {
        auto p = SerializeMgr::Deserialize<PlayerModel>(b);
        benchmark::DoNotOptimize(p.get());
    }
}
BENCHMARK(BM_DecodePlayerModel);

// A null result counts as 0 rows, so a list that does not decode lowers the "rows" counter instead
// of stopping the run.
template <class Row>
size_t DecodeList(const std::vector<uint8_t>& b) {
    auto l = SerializeMgr::Deserialize<List<Row>>(b);
    return l ? l->size() : 0;
}

void BM_DecodeAllLists(benchmark::State& state) {
    std::string dir = std::string(VT_SOURCE_DIR) + "/assets/Resources/config/";
    auto f = [&](const char* n) { return ReadFile(dir + n + ".bytes"); };
    // All files are loaded before the loop, which leaves only decoding in the timing. Each buffer
    // must be decoded below with the row type its file holds: l4 is read from DropConfig and goes
    // to DecodeList<DropConfig>.
    std::vector<uint8_t> l1 = f("BallLevelConfig"), l2 = f("ChapterConfig"), l3 = f("BossConfig"),
                         l4 = f("DropConfig"), l5 = f("QualityConfig"), l6 = f("BossSkillConfig"),
                         l7 = f("ChapterPhaseConfig"), l8 = f("BeltwayBossSkillConfig"),
                         l9 = f("DragonClawBossConfig"), l10 = f("JackBossConfig"),
                         l11 = f("GiantStoneBossConfig");
    size_t rows = 0;
    for (auto _ : state) {
        // Assigned rather than added up, so the counter shows the rows of one pass whatever the
        // number of iterations.
        rows = DecodeList<BallLevelConfig>(l1) + DecodeList<ChapterConfig>(l2) + DecodeList<BossConfig>(l3) +
               DecodeList<DropConfig>(l4) + DecodeList<QualityConfig>(l5) + DecodeList<BossSkillConfig>(l6) +
               DecodeList<ChapterPhaseConfig>(l7) + DecodeList<BeltwayBossSkillConfig>(l8) +
               DecodeList<DragonClawBossConfig>(l9) + DecodeList<JackBossConfig>(l10) +
               DecodeList<GiantStoneBossConfig>(l11);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DecodeAllLists);

// ----- side by side with the reference formatter --------------------------------------------

template <class F>
double NsPerCall(int count, F&& f) {
    for (int i = 0; i < 200; ++i) f();  // warm-up, as the C# side does
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) f();
    // The elapsed time is spread over the timed calls only: 20000 calls in 50 ms give 2500 ns per
    // call.
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / count;
}

void SideBySide() {
    constexpr int kCount = 20000;
    std::string peer = std::string(VT_BINARY_DIR) + "/peer/VolleyTank.exe";
    // Checked before the record is loaded or anything is timed, so a build without the peer
    // program skips the comparison at once.
    if (!std::filesystem::exists(peer)) {
        std::printf("\nreference formatter: %s not built, no side-by-side run\n", peer.c_str());
        return;
    }
    const PlayerModel& p = Record();
    std::vector<uint8_t> bytes = SerializeMgr::Serialize(p);
    double enc = NsPerCall(kCount, [&] { benchmark::DoNotOptimize(SerializeMgr::Serialize(p).data()); });
    double dec = NsPerCall(
        kCount, [&] { benchmark::DoNotOptimize(SerializeMgr::Deserialize<PlayerModel>(bytes).get()); });

    // The quotes keep a path with spaces as one shell word, and the peer is handed the same call
    // count as our own runs.
    std::string cmd = "mono '" + peer + "' bench '" + kRecordFile + "' " + std::to_string(kCount);
    FILE* pipe = popen(cmd.c_str(), "r");
    double monoEnc = 0, monoDec = 0;
    if (pipe) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            // Every line is tried against both patterns. sscanf leaves its target alone when the
            // literal text does not match, so "decode_ns 5200" sets monoDec, keeps monoEnc, and
            // other output is ignored.
            std::sscanf(line, "encode_ns %lf", &monoEnc);
            std::sscanf(line, "decode_ns %lf", &monoDec);
        }
        pclose(pipe);
    }
    // The starting zeros stand for "not reported": a failed popen and a missing line both end
    // here, before the divisions.
    if (monoEnc <= 0 || monoDec <= 0) {
        std::printf("\nreference formatter: no timing from \"%s\"\n", cmd.c_str());
        return;
    }
    std::printf("\nPlayerModel, %d calls each        ours (ns)   mono (ns)   mono / ours\n", kCount);
    std::printf("  encode                        %10.0f  %10.0f  %10.1f\n", enc, monoEnc, monoEnc / enc);
    std::printf("  decode                        %10.0f  %10.0f  %10.1f\n", dec, monoDec, monoDec / dec);
    // The ratio of the sums, not the mean of the two ratios: ours 1000 and 3000 against mono 4000
    // and 6000 gives 10000 / 4000 = 2.5, though the single ratios are 4.0 and 2.0.
    std::printf("  encode + decode               %10.0f  %10.0f  %10.1f\n", enc + dec, monoEnc + monoDec,
                (monoEnc + monoDec) / (enc + dec));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken the flags it knows out of argv, so whatever remains is an
    // unknown argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does its own timing outside the benchmark library, so it runs whatever benchmark filter was
    // given.
    SideBySide();
    return 0;
}
