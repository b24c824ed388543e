// Build-time writer of the configuration lists: each assets/src/config/<Row>.json (a JSON
// array of rows) becomes <out>/<Row>.bytes, the MS-NRBF stream of a List<Row> that the game
// loads as "config/<Row>". The row types are the ones the game registers (VT_CONFIG_LIST), so
// a new list needs its row type and its JSON source only. Unknown or mistyped fields, a source
// without a registered row type and a registered list without a source stop the build.
//
//   vt_configgen <source folder> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/ConfigMgr.h"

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

bool Generate(const ConfigMgr::ListType& type, const fs::path& src, const fs::path& out) {
    fs::path in = src / (type.name + ".json");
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
    std::vector<uint8_t> bytes;
    std::string error;
    if (!type.generate(j, bytes, error)) {
        std::fprintf(stderr, "configgen: %s: %s\n", in.c_str(), error.c_str());
        return false;
    }
    fs::path dst = out / (type.name + ".bytes");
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
    bool ok = true;
    for (const auto& [name, type] : ConfigMgr::ListTypes()) ok = Generate(type, src, out) && ok;
    for (const auto& e : fs::directory_iterator(src, ec))
        if (e.path().extension() == ".json" && !ConfigMgr::ListTypes().contains(e.path().stem().string())) {
            std::fprintf(stderr, "configgen: %s has no registered row type\n", e.path().c_str());
            ok = false;
        }
    return ok ? 0 : 1;
}
