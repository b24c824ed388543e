// Build-time writer of the configuration lists: each assets/src/config/<Row>.json (a JSON
// array of rows) becomes <out>/<Row>.bytes, the MS-NRBF stream of a List<Row> that the game
// loads as "config/<Row>". Unknown or mistyped fields stop the build.
//
//   vt_configgen <source folder> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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
#include "framework/core/RecordFields.h"
#include "framework/core/nrbf/NrbfCodec.h"
#include "merge/QualityConfig.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool WriteReplacing(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

template <class Row>
bool Generate(const fs::path& src, const fs::path& out) {
    std::string name(nrbf::ClassNameOf<Row>());
    fs::path in = src / (name + ".json");
    std::string text;
    if (!ReadText(in, text)) {
        std::fprintf(stderr, "configgen: cannot read %s\n", in.c_str());
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        std::fprintf(stderr, "configgen: %s is not a JSON array of rows\n", in.c_str());
        return false;
    }
    List<Row> rows;
    std::string error;
    if (!record::FromJson(j, rows, error, true)) {
        std::fprintf(stderr, "configgen: %s: %s\n", in.c_str(), error.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = nrbf::Encode(rows);

    // Read it back the way the game will, so a writer fault shows here and not at start-up.
    nrbf::Graph g;
    std::unique_ptr<List<Row>> back;
    if (nrbf::Parse(
            bytes, [](std::string_view) { return true; }, g, error))
        back = nrbf::Decode<List<Row>>(g, error);
    if (!back || !(*back == rows)) {
        std::fprintf(stderr, "configgen: %s does not read back: %s\n", name.c_str(), error.c_str());
        return false;
    }
    fs::path dst = out / (name + ".bytes");
    if (!WriteReplacing(dst, bytes)) {
        std::fprintf(stderr, "configgen: cannot write %s\n", dst.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vt_configgen <source folder> <output folder>\n");
        return 2;
    }
    fs::path src = argv[1], out = argv[2];
    std::error_code ec;
    fs::create_directories(out, ec);
    bool ok = Generate<BallLevelConfig>(src, out) && Generate<ChapterConfig>(src, out) &&
              Generate<BossConfig>(src, out) && Generate<DropConfig>(src, out) &&
              Generate<QualityConfig>(src, out) && Generate<BossSkillConfig>(src, out) &&
              Generate<ChapterPhaseConfig>(src, out) && Generate<BeltwayBossSkillConfig>(src, out) &&
              Generate<DragonClawBossConfig>(src, out) && Generate<JackBossConfig>(src, out) &&
              Generate<GiantStoneBossConfig>(src, out);
    return ok ? 0 : 1;
}
