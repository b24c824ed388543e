/*
 * Reads and writes a simple archive of named assets and decodes its entries into engine objects on
 * demand. A bundle is parsed whole into memory; a load then finds an entry by name and kind, runs
 * the decoder registered for that kind and keeps the result in a process-wide store, so the next
 * load gets the same object. The manifest half works out which bundles depend on which, and
 * bundles can hold their dependencies alive. The request classes put the same work off to a later
 * frame, and the writer produces the bytes the reader expects.
 */
#include "framework/resources/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Eight bytes with no terminating zero, so a string made from it must be given the length.
constexpr char kMagic[8] = {'V', 'T', 'B', 'U', 'N', 'D', 'L', 'E'};
constexpr uint32_t kVersion = 1;
// Upper limits for values read from a bundle; a header claiming more than 1048576 assets is
// refused before any entry is read.
constexpr uint32_t kMaxAssets = 1u << 20;
constexpr uint32_t kMaxNameLength = 4096;

int g_fileReads = 0;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which bytes above 127 become
    // where char is signed.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "effect/prefab/eff_baoza003.prefab" -> "effect/prefab/eff_baoza003"
std::string WithoutExtension(const std::string& name) {
    // A dot before the last slash belongs to a folder, so "a.b/c" has no extension and comes back
    // whole.
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}
// Keeps the dot, ".prefab" for example, to match the registered extensions; empty when there is
// none.
std::string Extension(const std::string& name) {
    std::string stem = WithoutExtension(name);
    return name.substr(stem.size());
}
std::string FileStem(const std::string& name) {
    std::string s = WithoutExtension(name);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

struct DecoderEntry {
    std::vector<std::string> exts;
    AssetBundle::Decoder decode;
};
// In registration order, so an untyped load tries the kinds in a fixed order.
std::vector<std::pair<std::type_index, DecoderEntry>>& Decoders();

// The pointer leads into the decoder vector and is good only until a new kind is registered.
const DecoderEntry* DecoderFor(std::type_index type) {
    for (auto& [t, e] : Decoders())
        if (t == type) return &e;
    return nullptr;
}
bool Handles(const DecoderEntry& e, const std::string& ext) {
    return std::find(e.exts.begin(), e.exts.end(), Lower(ext)) != e.exts.end();
}

// Assets decoded from bundles, for the life of the process: (bundle file, asset, type).
using StoreKey = std::tuple<std::string, std::string, std::type_index>;
// Nothing erases entries, so raw pointers handed out by LoadAssetRaw outlive the bundle they came
// from. The key holds the path and not the bytes: a bundle loaded again under the same path gets
// the stored objects back.
std::map<StoreKey, std::shared_ptr<void>>& Store() {
    static std::map<StoreKey, std::shared_ptr<void>> s;
    return s;
}

std::vector<std::pair<std::type_index, DecoderEntry>>& Decoders() {
    // Built on first use, so a decoder registered during static initialization still finds the
    // built-in kinds in place ahead of it.
    static std::vector<std::pair<std::type_index, DecoderEntry>> d = [] {
        std::vector<std::pair<std::type_index, DecoderEntry>> v;
        v.push_back({typeid(engine::GameObject),
                     {{".prefab"}, [](const std::string& bytes, const std::string& res) -> std::shared_ptr<void> {
                          json j;
                          try {
                              j = json::parse(bytes);
                          } catch (const std::exception& e) {
                              engine::Debug::LogError(res + ": bad template: " + e.what());
                              return nullptr;
                          }
                          engine::GameObject* root = engine::BuildFromJson(j, true, res);
                          if (!root) return nullptr;
                          return std::shared_ptr<void>(root, [](void* p) { delete static_cast<engine::GameObject*>(p); });
                      }}});
        v.push_back({typeid(engine::TextAsset),
                     {{".json", ".txt", ".bytes", ".csv"},
                      [](const std::string& bytes, const std::string& res) -> std::shared_ptr<void> {
                          auto t = std::make_shared<engine::TextAsset>();
                          t->name = FileStem(res);
                          t->text = bytes;
                          return t;
                      }}});
        v.push_back({typeid(AssetBundleManifest),
                     {{".manifest"}, [](const std::string& bytes, const std::string& res) -> std::shared_ptr<void> {
                          return AssetBundleManifest::Parse(bytes, res);
                      }}});
        return v;
    }();
    return d;
}

// Little-endian whatever the machine: bytes 10 01 00 00 in hex give 16 + 256 = 272. Going through
// uint8_t stops bytes above 127 from being sign-extended. The caller must have checked that four
// bytes are left.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint64_t U64(const std::string& b, size_t at) { return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32; }
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool ReadWhole(const std::string& file, std::string& out) {
    std::error_code ec;
    // The error_code form reports trouble as false instead of throwing, and folders are turned
    // away here too.
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    ++g_fileReads;
    return !f.bad();
}

// Appends as it goes, so a failure can leave part of the list in `out`; the manifest parser then
// drops the whole result.
bool StringList(const json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    for (auto& e : j) {
        if (!e.is_string()) return false;
        out.push_back(e.get<std::string>());
    }
    return true;
}

}  // namespace

// ----- manifest ------------------------------------------------------------------------------

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(const std::string& text, const std::string& name) {
    auto bad = [&](const std::string& why) {
        engine::Debug::LogError(name + ": bad bundle manifest: " + why);
        return nullptr;
    };
    json j;
    try {
        j = json::parse(text);
    } catch (const std::exception& e) {
        return bad(e.what());
    }
    // Only "bundles" is required. A single malformed entry refuses the entire manifest, so callers
    // never get a partial one.
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_object()) return bad("no \"bundles\" object");
    auto m = std::make_shared<AssetBundleManifest>();
    for (auto& [bundle, e] : j["bundles"].items()) {
        Entry entry;
        if (!e.is_object()) return bad("\"" + bundle + "\" is not an object");
        if (e.contains("dependencies") && !StringList(e["dependencies"], entry.direct))
            return bad("\"" + bundle + "\": \"dependencies\" is not a list of names");
        if (e.contains("allDependencies") && !StringList(e["allDependencies"], entry.all))
            return bad("\"" + bundle + "\": \"allDependencies\" is not a list of names");
        m->bundles_[bundle] = std::move(entry);
    }
    // Every bundle reached through the direct ones, nearest first, each once, itself left out.
    for (auto& [bundle, entry] : m->bundles_) {
        // A list given in the file is taken as it stands; only an absent or empty one is worked
        // out.
        if (!entry.all.empty()) continue;
        std::set<std::string> seen{bundle};
        // Breadth-first walk with the bundle itself already marked as seen. With A needing B and
        // C, both of those needing D, and D needing A, the queue for A grows to B, C, D, D, A; the
        // second D and A are skipped, leaving B, C, D.
        std::vector<std::string> queue = entry.direct;
        // Goes by index because the queue grows inside the loop, which would invalidate iterators.
        for (size_t i = 0; i < queue.size(); ++i) {
            if (!seen.insert(queue[i]).second) continue;
            entry.all.push_back(queue[i]);
            auto it = m->bundles_.find(queue[i]);
            // A name the manifest does not define is still listed as a dependency; it just leads
            // no further.
            if (it != m->bundles_.end()) queue.insert(queue.end(), it->second.direct.begin(), it->second.direct.end());
        }
    }
    if (j.contains("bundlesWithVariant") && !StringList(j["bundlesWithVariant"], m->variants_))
        return bad("\"bundlesWithVariant\" is not a list of names");
    return m;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& [n, e] : bundles_) out.push_back(n);
    return out;
}
// An unknown bundle gives an empty list, the same answer as a bundle without dependencies.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = bundles_.find(bundle);
    return it == bundles_.end() ? std::vector<std::string>{} : it->second.direct;
}
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    auto it = bundles_.find(bundle);
    return it == bundles_.end() ? std::vector<std::string>{} : it->second.all;
}
std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const { return variants_; }

// ----- bundles -------------------------------------------------------------------------------

int AssetBundle::fileReads() { return g_fileReads; }

// Turns a path into an Android package into one in a plain folder: "game!assets/ui/main" becomes
// "game/StreamingAssets/ui/main". Paths without the marker pass through unchanged.
std::string AssetBundle::ResolvePath(const std::string& path) {
    const std::string marker = "!assets/";
    size_t at = path.find(marker);
    if (at == std::string::npos) return path;
    return path.substr(0, at) + "/StreamingAssets/" + path.substr(at + marker.size());
}

bool AssetBundle::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(path), ec);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string bytes;
    if (!ReadWhole(ResolvePath(path), bytes)) {
        engine::Debug::LogError("AssetBundle: cannot read " + path);
        return nullptr;
    }
    // The path is handed on as the caller wrote it, not resolved, and so becomes part of the store
    // key.
    return LoadFromMemory(std::move(bytes), path);
}

// Layout: 8 bytes of magic, a 4-byte version and a 4-byte count, then for each asset a 4-byte name
// length, the name, an 8-byte size and the data. One asset "a.txt" holding 3 bytes makes 16 + 4 +
// 5 + 8 + 3 = 36 bytes. Any failed check drops the partly filled bundle and returns null.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, const std::string& path) {
    auto bad = [&](const std::string& why) {
        engine::Debug::LogError("AssetBundle: " + path + " is not a readable bundle: " + why);
        return nullptr;
    };
    if (bytes.size() < 16 || bytes.compare(0, 8, std::string(kMagic, 8)) != 0) return bad("no bundle header");
    if (U32(bytes, 8) != kVersion) return bad("version " + std::to_string(U32(bytes, 8)));
    uint32_t count = U32(bytes, 12);
    if (count > kMaxAssets) return bad("too many assets");
    auto b = std::make_shared<AssetBundle>();
    b->path_ = path;
    size_t at = 16;
    for (uint32_t i = 0; i < count; ++i) {
        // The checks compare against what is left instead of adding to `at`. Since `at` never
        // passes the end, the subtraction cannot wrap, and a huge length cannot overflow a sum.
        if (bytes.size() - at < 4) return bad("cut short");
        uint32_t nameLen = U32(bytes, at);
        at += 4;
        if (nameLen == 0 || nameLen > kMaxNameLength || bytes.size() - at < nameLen) return bad("bad asset name");
        std::string name = bytes.substr(at, nameLen);
        at += nameLen;
        if (bytes.size() - at < 8) return bad("cut short");
        uint64_t size = U64(bytes, at);
        at += 8;
        // Compared as 64 bits before the cast to size_t, which could cut the value short on a
        // 32-bit build.
        if (size > bytes.size() - at) return bad("asset \"" + name + "\" runs past the end");
        b->assets_.push_back({name, bytes.substr(at, size_t(size))});
        b->names_.push_back(name);
        at += size_t(size);
    }
    if (at != bytes.size()) return bad("data after the last asset");
    return b;
}

// Ignores case but wants the full name with its extension, so a short name that Find would accept
// can be false here.
bool AssetBundle::Contains(std::string_view assetName) const {
    std::string n = Lower(assetName);
    return std::any_of(assets_.begin(), assets_.end(), [&](const Asset& a) { return Lower(a.name) == n; });
}

// Three passes, each ignoring case and taking the first match in bundle order. For
// "effect/prefab/eff_baoza003.prefab" the full name matches in the first pass, "eff_baoza003" in
// the second and "effect/prefab/eff_baoza003" in the third. The extension check lets a prefab and
// a text share a stem. The pointer is good until Unload.
const AssetBundle::Asset* AssetBundle::Find(std::string_view nameIn, std::type_index type) const {
    const DecoderEntry* dec = DecoderFor(type);
    if (!dec) return nullptr;
    std::string n = Lower(nameIn);
    // The full name first, then the file name alone; either way an asset of the wanted kind.
    for (const Asset& a : assets_)
        if (Lower(a.name) == n && Handles(*dec, Extension(a.name))) return &a;
    for (const Asset& a : assets_)
        if (Lower(FileStem(a.name)) == n && Handles(*dec, Extension(a.name))) return &a;
    for (const Asset& a : assets_)
        if (Lower(WithoutExtension(a.name)) == n && Handles(*dec, Extension(a.name))) return &a;
    return nullptr;
}

// A kind without a decoder is logged, while a name that is not in the bundle just gives null. The
// caller gets a borrowed pointer; the store owns the object.
void* AssetBundle::LoadAssetRaw(std::type_index type, std::string_view name) {
    const DecoderEntry* dec = DecoderFor(type);
    if (!dec) {
        engine::Debug::LogError("AssetBundle: " + path_ + ": no way to read assets of the kind asked for \"" +
                                std::string(name) + "\"");
        return nullptr;
    }
    const Asset* a = Find(name, type);
    if (!a) return nullptr;
    // Uses the name found in the bundle, not the one asked for, so short and full spellings share
    // one stored object.
    StoreKey key{path_, a->name, type};
    auto& store = Store();
    auto it = store.find(key);
    if (it != store.end()) return it->second.get();
    std::shared_ptr<void> asset = dec->decode(a->data, WithoutExtension(a->name));
    // Failures are not stored, so the next load decodes again.
    if (!asset) return nullptr;
    void* raw = asset.get();
    store[key] = std::move(asset);
    return raw;
}

// Tries the kinds in registration order and moves on when a decode fails. typeOut is written only
// on success.
void* AssetBundle::LoadAssetAny(std::string_view name, std::type_index& typeOut) {
    for (auto& [type, dec] : Decoders()) {
        if (!Find(name, type)) continue;
        if (void* p = LoadAssetRaw(type, name)) {
            typeOut = type;
            return p;
        }
    }
    return nullptr;
}

void AssetBundle::RegisterDecoder(std::type_index type, std::vector<std::string> extensions, Decoder d) {
    // Handles lower-cases the asset's extension but not the registered ones, so these must be
    // stored in lower case.
    for (auto& e : extensions) e = Lower(e);
    for (auto& [t, e] : Decoders())
        if (t == type) {
            // Replacing keeps the kind's place in the order, and objects already in the store stay
            // as they were decoded.
            e = {std::move(extensions), std::move(d)};
            return;
        }
    Decoders().push_back({type, {std::move(extensions), std::move(d)}});
}

// Frees the raw data and lets go of the dependencies, but decoded objects stay in the store. Later
// loads through this bundle return null even for those, because the name search comes before the
// store look-up.
void AssetBundle::Unload() {
    assets_.clear();
    names_.clear();
    dependencies_.clear();
}

// Follows dependencies to any depth. The seen set keeps a bundle that is reachable by several ways
// from being walked more than once.
bool AssetBundle::Holds(const AssetBundle* other) const {
    std::vector<const AssetBundle*> stack{this};
    std::set<const AssetBundle*> seen;
    while (!stack.empty()) {
        const AssetBundle* b = stack.back();
        stack.pop_back();
        if (!seen.insert(b).second) continue;
        for (auto& d : b->dependencies_) {
            if (d.get() == other) return true;
            stack.push_back(d.get());
        }
    }
    return false;
}

void AssetBundle::KeepDependency(const std::shared_ptr<AssetBundle>& dep) {
    // Refuses null, itself, anything already reachable, and anything that reaches back here. If A
    // holds B, then B asking to keep A is refused: the two shared pointers would otherwise keep
    // each other alive forever.
    if (!dep || dep.get() == this || dep->Holds(this) || Holds(dep.get())) return;
    dependencies_.push_back(dep);
}

// ----- writer --------------------------------------------------------------------------------

bool AssetBundleWriter::AddResource(const std::string& resPathWithExt) {
    std::string data;
    if (!ReadWhole(engine::Resources::Root() + "/" + resPathWithExt, data)) return false;
    // The file is read with the spelling given, since file systems may care about case, but stored
    // under a lower-case name. The extension stays on, as Find needs it to tell the kind.
    Add(Lower(resPathWithExt), std::move(data));
    return true;
}

// Must stay in step with LoadFromMemory, field by field and width by width; a changed layout needs
// a new kVersion so that older readers refuse it.
std::string AssetBundleWriter::Bytes() const {
    std::string out(kMagic, 8);
    PutU32(out, kVersion);
    PutU32(out, uint32_t(entries_.size()));
    for (auto& [name, data] : entries_) {
        PutU32(out, uint32_t(name.size()));
        out += name;
        PutU64(out, uint64_t(data.size()));
        out += data;
    }
    return out;
}

bool AssetBundleWriter::Write(const std::string& file) const {
    std::error_code ec;
    fs::path p(AssetBundle::ResolvePath(file));
    // An error here is not checked separately; if the folder is missing, opening the file fails
    // next.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    std::string bytes = Bytes();
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

// ----- asynchronous requests -----------------------------------------------------------------

AssetBundleCreateRequest::AssetBundleCreateRequest(std::string path)
    : path_(std::move(path)), frame_(engine::Time::frameCount()) {}

bool AssetBundleCreateRequest::isDone() {
    if (done_) return true;
    // Never done in the frame that created it: a request made in frame 10 answers false throughout
    // frame 10, and the first poll from frame 11 on does the whole read inside this call.
    if (engine::Time::frameCount() <= frame_) return false;
    done_ = true;
    std::string bytes;
    // Done does not mean loaded: after a failed read or a bad bundle the request still completes,
    // with bundle_ left empty.
    if (ReadWhole(AssetBundle::ResolvePath(path_), bytes)) bundle_ = AssetBundle::LoadFromMemory(std::move(bytes), path_);
    return true;
}

AssetBundleRequest::AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string name)
    : bundle_(std::move(bundle)), name_(std::move(name)), frame_(engine::Time::frameCount()) {}

bool AssetBundleRequest::isDone() {
    if (done_) return true;
    if (engine::Time::frameCount() <= frame_) return false;
    done_ = true;
    // type_index has no default constructor, so void fills the slot; the kind found is not kept.
    std::type_index t = typeid(void);
    // Works on the bundle as it is at this poll, so one unloaded since the request was made yields
    // null, as does a null bundle.
    if (bundle_) asset_ = bundle_->LoadAssetAny(name_, t);
    return true;
}
