/*
 * Finds assets by path, either among the engine's built-in resources or in bundle files, and
 * brings in the bundles a bundle depends on. Three routes share the manifest pointer: LoadBundle
 * loads at once, LoadBundleAsync spreads the work over frames, and both record bundles weakly in
 * m_cacheBundle, while LoadAssetBundle keeps its bundles strongly in the separate map bundles. The
 * static loaders reach the component through _instance, so in bundle mode Awake must have run
 * before them. LoadAssetBundle also needs Initialize first. Dependencies may form a cycle, and
 * each route has its own way to end one.
 */
#include "framework/resources/ResourceMgr.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

VT_REGISTER_COMPONENT(ResourceMgr)

using engine::Coroutine;
using engine::CoroutineHandle;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot loop. It also means one pass only: with "//" to "/", "a///b" becomes "a//b". The searched
// text must not be empty.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The built-in kinds an untyped load looks for, in this order.
const std::vector<std::type_index>& UntypedKinds() {
    static const std::vector<std::type_index> kinds = {typeid(engine::GameObject), typeid(engine::TextAsset),
                                                       typeid(engine::Material), typeid(engine::Texture2D),
                                                       typeid(engine::AudioClip)};
    return kinds;
}

// The first kind that both exists at the path and loads wins: where a prefab and a texture share a
// path, the prefab is returned. Locate is asked first so that kinds with nothing at the path are
// passed over without a load.
AnyAsset LoadBuiltinAny(std::string_view path) {
    for (const std::type_index& t : UntypedKinds()) {
        if (engine::Resources::Locate(t, path).empty()) continue;
        if (void* p = engine::Resources::LoadRaw(t, path, true)) return {t, p};
    }
    return {};
}

// A built-in load answered on a later frame, like the bundle requests.
struct BuiltinRequest {
    std::string path;
    // The frame of creation. Polls in that same frame answer false; a request made in frame 100
    // loads, in one blocking step, at the first poll from frame 101 on.
    int frame = engine::Time::frameCount();
    bool done = false;
    AnyAsset asset;
    bool isDone() {
        if (done) return true;
        if (engine::Time::frameCount() <= frame) return false;
        // Set whatever the load gives, so a path with no asset also finishes, with an empty asset.
        done = true;
        asset = LoadBuiltinAny(path);
        return true;
    }
};

// Sprites made over whole bundle textures, one per texture.
std::unordered_map<const engine::Texture2D*, std::unique_ptr<engine::Sprite>>& BundleSprites() {
    // The map owns the sprites through unique_ptr, so pointers given out by LoadSprite stay valid
    // when the table grows.
    static std::unordered_map<const engine::Texture2D*, std::unique_ptr<engine::Sprite>> s;
    return s;
}

}  // namespace

std::string ResourceMgr::Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can give
    // for bytes above 127.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void ResourceMgr::Awake() { _instance = this; }

void ResourceMgr::OnDestroy() {
    // Only the pointer is dropped, as the manifest is not owned here.
    manifest = nullptr;
    engine::Debug::Log("~ResourceManager was destroy!");
}

std::string ResourceMgr::DataPath() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        return engine::Application::dataPath() + "!assets/";
    return engine::Application::dataPath() + "/StreamingAssets/";
}

// ----- built-in and bundle loads ---------------------------------------------------------------

void* ResourceMgr::LoadResourceBundleRaw(std::type_index type, std::string_view pathIn) {
    std::string path = Lower(pathIn);
    std::string name = Lower(GetExistFilePath(path));
    ResourceMgr* self = _instance.get();
    if (!self) return nullptr;
    // The cache holds weak references only, so this local pointer is what keeps the bundle loaded
    // until the asset has been taken out.
    std::shared_ptr<AssetBundle> bundle = self->LoadBundle(name, nullptr, "");
    if (!bundle) return nullptr;
    return bundle->LoadAssetRaw(type, GetAssetFullPath(path, *bundle));
}

AnyAsset ResourceMgr::LoadResourceBundle(std::string_view pathIn) {
    std::string path = Lower(pathIn);
    std::string name = Lower(GetExistFilePath(path));
    ResourceMgr* self = _instance.get();
    if (!self) return {};
    std::shared_ptr<AssetBundle> bundle = self->LoadBundle(name, nullptr, "");
    if (!bundle) return {};
    AnyAsset a;
    // The kind is not known beforehand; LoadAssetAny reports it through a.type, which AnyAsset::As
    // later compares with the wanted type.
    a.ptr = bundle->LoadAssetAny(GetAssetFullPath(path, *bundle), a.type);
    return a;
}

AnyAsset ResourceMgr::LoadResource(std::string_view path) {
    if (isBundleModel) return LoadResourceBundle(path);
    return LoadBuiltinAny(path);
}

engine::Sprite* ResourceMgr::LoadSprite(std::string_view path) {
    if (!isBundleModel) return engine::Resources::Load<engine::Sprite>(path);
    if (!_instance) {
        engine::Debug::LogError("_instance = null");
        return nullptr;
    }
    auto* tex = LoadResourceBundle<engine::Texture2D>(path);
    if (!tex) return nullptr;
    auto& sprites = BundleSprites();
    // One sprite per texture: the first load fills the empty slot, later ones get the same object.
    // A 128 x 64 texture gives the rect {0, 0, 128, 64}, with the pivot at its origin corner.
    auto& s = sprites[tex];
    if (!s) {
        s = std::make_unique<engine::Sprite>();
        s->name = tex->name;
        s->texture = tex;
        s->rect = {0.0f, 0.0f, float(tex->width), float(tex->height)};
        s->pivot = {0.0f, 0.0f};
    }
    return s.get();
}

// "effect/prefab/a" gives "effect", and a path without a slash gives itself. A leading slash gives
// an empty name, which LoadBundle answers with null.
std::string ResourceMgr::GetExistFilePath(std::string_view path) {
    size_t slash = path.find('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

// Matching by substring lets the path omit leading folders and the extension. Case counts, which
// is why callers pass a lower-case path. With no match the last segment is used: "effect/prefab/a"
// gives "a".
std::string ResourceMgr::GetAssetFullPath(std::string_view path, const AssetBundle& bundle) {
    for (const std::string& n : bundle.GetAllAssetNames())
        if (n.find(path) != std::string::npos) return n;
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<AssetBundle> ResourceMgr::LoadBundle(const std::string& name, AssetBundleManifest* man,
                                                     const std::string& manifestPath) {
    if (name.empty()) return nullptr;
    // A synchronous load takes over from an asynchronous one of the same bundle.
    auto running = m_curLoadAsyncRoutine.find(name);
    if (running != m_curLoadAsyncRoutine.end()) {
        StopCoroutine(running->second);
        m_curLoadAsyncRoutine.erase(running);
    }
    std::string full = ReplaceAll(DataPath() + name, "//", "/");
    if (!EndsWith(full, ExtName)) full += ExtName;
    if (!man) {
        // GetAssetManifest takes its second argument by non-const reference, so the const
        // manifestPath needs a copy.
        std::string unused = manifestPath;
        man = GetAssetManifest(name, unused);
    }
    auto cached = m_cacheBundle.find(full);
    if (cached != m_cacheBundle.end())
        if (auto alive = cached->second.lock()) return alive;
    std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(full);
    // Recorded before the dependencies are loaded: a cycle that leads back here then finds this
    // entry instead of reading the file again without end.
    if (bundle) m_cacheBundle[full] = bundle;
    if (man) {
        // The manifest is asked by file name with extension: "effect" becomes "effect.vtb" under
        // the default ExtName.
        std::string key = EndsWith(name, ExtName) ? name : name + ExtName;
        loadChain_.push_back(bundle.get());
        for (const std::string& dep : man->GetDirectDependencies(key)) {
            std::string depName = Lower(manifestPath.empty() ? dep : manifestPath + "/" + dep);
            std::shared_ptr<AssetBundle> d = LoadBundle(depName, man, manifestPath);
            // A way back to a bundle that is being loaded (a cycle) is not held.
            bool back = std::find(loadChain_.begin(), loadChain_.end(), d.get()) != loadChain_.end();
            // Without KeepDependency the dependency would be released at the end of this turn,
            // since the cache does not own it. For A -> B -> A, B finds A in loadChain_ and does
            // not hold it, while A holds B; two shared pointers holding each other would never be
            // freed.
            if (bundle && d && !back) bundle->KeepDependency(d);
        }
        loadChain_.pop_back();
    }
    return bundle;
}

AssetBundleManifest* ResourceMgr::GetAssetManifest(const std::string&, std::string&) {
    // Both parameters are ignored: one manifest serves all bundles. It is read once and shared; a
    // failed read is not remembered, so the next call tries again.
    if (manifest) return manifest;
    std::shared_ptr<AssetBundle> b = AssetBundle::LoadFromFile(DataPath() + ManifestName);
    if (!b) return nullptr;
    manifest = b->LoadAsset<AssetBundleManifest>(AssetBundle::kManifestAsset);
    b->Unload();
    return manifest;
}

// ----- asynchronous loads --------------------------------------------------------------------

CoroutineHandle ResourceMgr::LoadResourceAsync(std::string_view path) {
    ResourceMgr* self = _instance.get();
    if (!self) return {};
    // The path is copied into a string because the routine outlives this call, and the caller's
    // view may not.
    return self->StartCoroutine(self->ResourceLoadAsync(std::string(path)));
}

void ResourceMgr::StopAsyncLoad(CoroutineHandle handle) {
    if (ResourceMgr* self = _instance.get()) self->StopCoroutine(handle);
}

// Built-in resources are tried first whatever isBundleModel says; only a path with nothing there
// goes on to the bundles.
Coroutine ResourceMgr::ResourceLoadAsync(std::string path) {
    auto req = std::make_shared<BuiltinRequest>();
    req->path = path;
    while (!req->isDone()) co_await engine::NextFrame();
    if (req->asset) co_return;  // only warms the built-in cache
    co_await LoadResourceBundleAsync(path);
}

Coroutine ResourceMgr::LoadResourceBundleAsync(std::string pathIn) {
    std::string path = Lower(pathIn);
    std::string name = Lower(GetExistFilePath(path));
    ResourceMgr* self = _instance.get();
    if (!self) co_return;
    // With the bundle already in memory the asset itself is loaded. Otherwise the code below at
    // most starts the bundle's load and ends without waiting for it.
    if (std::shared_ptr<AssetBundle> bundle = self->GetCurCacheBundle(name)) {
        co_await CorLoadAssetAsync(bundle, path);
        co_return;
    }
    if (self->m_curLoadAsyncRoutine.count(name)) co_return;
    self->m_curLoadAsyncRoutine[name] = self->StartCoroutine(self->LoadBundleAsync(name, nullptr, ""));
}

// The bundle is taken by value so that the routine owns a share of it across the frames it waits.
Coroutine ResourceMgr::CorLoadAssetAsync(std::shared_ptr<AssetBundle> bundle, std::string path) {
    auto req = std::make_shared<AssetBundleRequest>(bundle, GetAssetFullPath(path, *bundle));
    while (!req->isDone()) co_await engine::NextFrame();
}

// Null both for a bundle that was not recorded and for one released since. The result is an owning
// pointer, so the bundle stays loaded while the caller keeps it.
std::shared_ptr<AssetBundle> ResourceMgr::GetCurCacheBundle(const std::string& name) const {
    std::string full = DataPath() + name;
    if (full.find(ExtName) == std::string::npos) full += ExtName;
    auto it = m_cacheBundle.find(full);
    return it == m_cacheBundle.end() ? nullptr : it->second.lock();
}

namespace {
// Takes a file's pending request out of the table when the routine that made it ends, also
// when it is stopped half way, so routines waiting for that file never wait for ever.
struct PendingEntry {
    engine::Ref<ResourceMgr> owner;
    std::string full;
    std::shared_ptr<AssetBundleCreateRequest> req;
    ~PendingEntry() {
        ResourceMgr* m = owner.get();
        if (!m || !req) return;
        auto it = m->m_curLoadAsyncBundle.find(full);
        // The comparison with req makes sure that only this routine's own entry goes, not a newer
        // request recorded under the same file.
        if (it != m->m_curLoadAsyncBundle.end() && it->second == req) m->m_curLoadAsyncBundle.erase(it);
    }
};
}  // namespace

Coroutine ResourceMgr::LoadBundleAsync(std::string name, AssetBundleManifest* man, std::string manifestPath) {
    co_await engine::NextFrame();
    if (name.empty()) co_return;
    std::string full = DataPath() + name;
    if (full.find(ExtName) == std::string::npos) full += ExtName;
    if (GetCurCacheBundle(name)) co_return;
    if (!man) man = GetAssetManifest(name, manifestPath);
    if (m_curLoadAsyncBundle.count(full)) {
        // Another routine reads this file: wait for it rather than read it twice.
        while (m_curLoadAsyncBundle.count(full)) co_await engine::EndOfFrame();
        co_return;
    }
    // Lives in the coroutine frame until the routine ends, dependencies included, so routines
    // already waiting on this file go on only after those are done.
    PendingEntry pending{engine::Ref<ResourceMgr>(this), full, std::make_shared<AssetBundleCreateRequest>(full)};
    m_curLoadAsyncBundle[full] = pending.req;
    std::shared_ptr<AssetBundleCreateRequest> req = pending.req;
    while (!req->isDone()) co_await engine::NextFrame();
    std::shared_ptr<AssetBundle> bundle = req->assetBundle();
    if (!bundle) {
        engine::Debug::LogError("ResourceMgr: bundle " + full + " did not load, progress " +
                                std::to_string(req->progress()));
        co_return;
    }
    // Recorded before the dependencies, so a cycle coming back to this bundle ends at the
    // GetCurCacheBundle test near the top.
    m_cacheBundle[full] = bundle;
    if (!man) co_return;
    std::string key = EndsWith(name, ExtName) ? name : name + ExtName;
    for (const std::string& dep : man->GetDirectDependencies(key)) {
        std::string depName = manifestPath.empty() ? dep : manifestPath + "/" + dep;
        co_await LoadBundleAsync(depName, man, manifestPath);
        // A dependency still loading is one of this load's own callers: a cycle, not held.
        auto d = GetCurCacheBundle(depName);
        // For A -> B -> A, A's request is still in the table when B looks, so B does not hold A.
        // B's own entry is gone once its routine ends, so A then holds B.
        bool loading = false;
        for (auto& [path, r] : m_curLoadAsyncBundle) loading = loading || (r && r->assetBundle() == d);
        if (d && !loading) bundle->KeepDependency(d);
    }
}

// ----- by-name family --------------------------------------------------------------------------

void ResourceMgr::Initialize() {
    bundles.clear();
    // Set even when the manifest file is absent: LoadAssetBundle then still works, but without a
    // manifest it loads no dependencies.
    initialized_ = true;
    const std::string file = DataPath() + "StreamingAssets";
    if (!AssetBundle::FileExists(file)) return;
    assetbundle = AssetBundle::LoadFromFile(file);
    if (assetbundle) manifest = assetbundle->LoadAsset<AssetBundleManifest>(AssetBundle::kManifestAsset);
}

std::shared_ptr<AssetBundle> ResourceMgr::LoadAssetBundle(std::string abname) {
    if (!initialized_) {
        engine::Debug::LogError("ResourceMgr.LoadAssetBundle: Initialize has not run; " + abname + " not loaded");
        return nullptr;
    }
    if (!EndsWith(abname, ExtName)) abname += ExtName;
    auto it = bundles.find(abname);
    // This map owns its bundles, so they stay loaded until Initialize clears it, unlike those in
    // m_cacheBundle.
    if (it != bundles.end()) return it->second;
    // A bundle that (through its dependencies) depends on itself is loaded once, not for ever.
    if (std::find(loadingByName_.begin(), loadingByName_.end(), abname) != loadingByName_.end()) return nullptr;
    const std::string full = DataPath() + abname;
    engine::Debug::LogWarning("LoadFile::>> " + full);
    loadingByName_.push_back(abname);
    // Dependencies come first, while the name stands in loadingByName_. For A -> B -> A the inner
    // request for A returns null, B finishes loading, then A does.
    LoadDependencies(abname);
    loadingByName_.pop_back();
    std::shared_ptr<AssetBundle> b = AssetBundle::LoadFromFile(full);
    // A failed load is not stored, so a later call tries the file again.
    if (b) bundles[abname] = b;
    return b;
}

void ResourceMgr::LoadTemplate(const std::string& abName, const std::vector<std::string>& assetNames) {
    ResourceMgr* self = _instance.get();
    if (!self) return;
    const std::string ab = Lower(abName);
    std::vector<void*> warm;
    for (const std::string& n : assetNames) {
        // Asked once per asset, but after the first success it is only a lookup in bundles. An
        // empty asset list loads nothing, not even the bundle.
        auto b = self->LoadAssetBundle(ab);
        std::type_index t = typeid(void);
        if (b) warm.push_back(b->LoadAssetAny(n, t));
    }
}

void ResourceMgr::LoadDependencies(const std::string& name) {
    if (!manifest) {
        engine::Debug::LogError("ResourceMgr.LoadDependencies: the manifest is not initialised; " + name +
                                " loads without its dependencies");
        return;
    }
    // The returned bundles can be ignored because LoadAssetBundle has stored them in bundles.
    for (const std::string& dep : manifest->GetAllDependencies(name)) LoadAssetBundle(RemapVariantName(dep));
}

// Swaps a variant bundle for the sibling that stands earliest in m_Variants. With m_Variants
// {"hd", "sd"} and bundles "ui.sd" and "ui.hd", asking for "ui.sd" finds ranks 1 and 0 and returns
// "ui.hd". Names without a variant, or with no listed sibling, come back unchanged.
std::string ResourceMgr::RemapVariantName(const std::string& assetBundleName) const {
    if (!manifest) return assetBundleName;
    const std::vector<std::string> withVariant = manifest->GetAllAssetBundlesWithVariant();
    if (std::find(withVariant.begin(), withVariant.end(), assetBundleName) == withVariant.end())
        return assetBundleName;
    // Names are cut at the first dot, so an entry in m_Variants must equal everything behind it.
    auto head = [](const std::string& s) { return s.substr(0, s.find('.')); };
    auto tail = [](const std::string& s) {
        size_t dot = s.find('.');
        return dot == std::string::npos ? std::string() : s.substr(dot + 1);
    };
    const std::string base = head(assetBundleName);
    // SIZE_MAX means nothing found yet, so the first listed variant always beats it.
    size_t best = SIZE_MAX, bestRank = SIZE_MAX;
    for (size_t i = 0; i < withVariant.size(); ++i) {
        if (head(withVariant[i]) != base) continue;
        auto at = std::find(m_Variants.begin(), m_Variants.end(), tail(withVariant[i]));
        if (at == m_Variants.end()) continue;
        size_t rank = size_t(at - m_Variants.begin());
        if (rank < bestRank) {
            bestRank = rank;
            best = i;
        }
    }
    return best == SIZE_MAX ? assetBundleName : withVariant[best];
}
