// The tree's layer rule, read from the sources: engine/ <- framework/ <- battle/, bosses/, merge/,
// debug/ <- screens/ <- app/ (and the build's tools). A file may include its own layer and the
// layers below it; reaching upward is a fault unless the crossing is on the short list below,
// with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tier of each top folder; a higher tier may use a lower one.
const std::map<std::string, int> kTier = {
    {"engine", 0}, {"framework", 1}, {"battle", 2}, {"bosses", 2}, {"merge", 2},
    {"debug", 2},  {"screens", 3},   {"app", 4},    {"tools", 4},
};

struct Allowed {
    const char* file;    // the including file, from the top of the tree
    const char* target;  // the included path's start
    const char* reason;
};

// Each crossing the rule would refuse, and why it stands.
const Allowed kAllowed[] = {
    {"framework/core/GameControl.cpp", "battle/",
     "start-up is the composition root: its chained steps create the battle's director and read its model"},
    {"framework/core/GameControl.cpp", "debug/",
     "start-up is the composition root: the editor platforms add the debug tools"},
};

struct Include {
    std::string file;
    std::string target;
    int line;
};

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex inc(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    std::vector<Include> out;
    for (const auto& [top, tier] : kTier) {
        (void)tier;
        fs::path dir = root / top;
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream f(e.path());
            std::string text;
            int n = 0;
            while (std::getline(f, text)) {
                ++n;
                std::smatch m;
                if (std::regex_search(text, m, inc))
                    out.push_back({fs::relative(e.path(), root).generic_string(), m[1].str(), n});
            }
        }
    }
    return out;
}

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

bool IsAllowed(const Include& i) {
    for (const Allowed& a : kAllowed)
        if (i.file == a.file && i.target.rfind(a.target, 0) == 0) return true;
    return false;
}

TEST(LayerRuleTest, NoFileReachesAboveItsLayer) {
    const std::vector<Include> includes = ReadIncludes(VT_SOURCE_DIR);
    ASSERT_FALSE(includes.empty()) << "no sources found under " << VT_SOURCE_DIR;
    std::string faults;
    for (const Include& i : includes) {
        auto from = kTier.find(TopFolder(i.file));
        auto to = kTier.find(TopFolder(i.target));
        if (from == kTier.end() || to == kTier.end()) continue;  // a system or tool header
        if (to->second > from->second && !IsAllowed(i))
            faults += i.file + ":" + std::to_string(i.line) + " includes " + i.target + "\n";
    }
    EXPECT_TRUE(faults.empty()) << "includes that reach above their layer:\n" << faults;
}

TEST(LayerRuleTest, EveryAllowedCrossingIsStillThere) {
    // A crossing that went away leaves its entry behind; the list stays as short as the tree.
    const std::vector<Include> includes = ReadIncludes(VT_SOURCE_DIR);
    for (const Allowed& a : kAllowed) {
        bool found = false;
        for (const Include& i : includes) found = found || (i.file == a.file && i.target.rfind(a.target, 0) == 0);
        EXPECT_TRUE(found) << a.file << " no longer includes " << a.target << ": drop its entry";
    }
}

}  // namespace
