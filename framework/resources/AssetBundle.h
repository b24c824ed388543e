#pragma once
// Our resource bundles, for shipping assets outside the built-in resources.
//
// A bundle is one archive file, "<name><ExtName>" (ResourceMgr::ExtName, ".vtb"), read whole:
//
//   "VTBUNDLE"                      8 bytes
//   version                         u32, 1
//   asset count                     u32
//   per asset, in the bundle's own order:
//     name length, name             u32, UTF-8 bytes
//     data length, data             u64, the asset file's bytes
//
// Integers are little-endian. Asset names are resource paths in lower case with their file
// extension ("effect/prefab/eff_baoza003.prefab"); a bundle usually holds one top folder of
// the resources, and is named after it ("effect.vtb"). Assets are decoded by extension when
// first asked for, so a bundle can hold any mix of templates, text, pictures and sounds.
//
// The manifest is a bundle too ("Manifest.vtb", and "StreamingAssets" for the by-name loads),
// holding one asset "assetbundlemanifest.manifest", JSON:
//
//   { "bundles": { "effect.vtb": { "dependencies":    ["common.vtb"],
//                                  "allDependencies": ["common.vtb", "base.vtb"] }, ... },
//     "bundlesWithVariant": ["ui.hd.vtb", "ui.sd.vtb"] }
//
// "dependencies" are the direct ones in load order; "allDependencies" (every bundle reached
// through them) is worked out from the direct ones when left out.
//
// Assets taken out of a bundle live for the process, like built-in resources: they stay valid
// after their bundle is gone, and a bundle read again hands out the same objects.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class GameObject;
}

class AssetBundleManifest {
public:
    // Null (and a logged reason) for text that is not a manifest.
    static std::shared_ptr<AssetBundleManifest> Parse(const std::string& text, const std::string& nameForErrors);

    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;

private:
    struct Entry {
        std::vector<std::string> direct;
        std::vector<std::string> all;
    };
    std::map<std::string, Entry> bundles_;
    std::vector<std::string> variants_;
};

class AssetBundle {
public:
    // The entry that holds the manifest in a manifest bundle.
    static constexpr const char* kManifestAsset = "assetbundlemanifest.manifest";

    // The file at `path`, read whole; null (logged) when it cannot be read or is not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, const std::string& path);
    // The file behind a bundle path: "<package>!assets/<rest>" (the phone's path into the
    // application package) is the package's StreamingAssets folder on this machine.
    static std::string ResolvePath(const std::string& path);
    static bool FileExists(const std::string& path);
    // Files read by LoadFromFile and by finished asynchronous requests since the start.
    static int fileReads();

    const std::string& path() const { return path_; }
    const std::vector<std::string>& GetAllAssetNames() const { return names_; }
    bool Contains(std::string_view assetName) const;

    // The asset of that type named `name` (a full asset name, or its file name without folder
    // and extension), null when there is none of that type.
    template <class T>
    T* LoadAsset(std::string_view name) {
        return static_cast<T*>(LoadAssetRaw(typeid(T), name));
    }
    void* LoadAssetRaw(std::type_index type, std::string_view name);
    // Whatever the named asset decodes to first (its extension decides), with its type.
    void* LoadAssetAny(std::string_view name, std::type_index& typeOut);

    // How the engine's asset kinds are made from bytes. resPath is the asset name without its
    // extension. TextAsset and templates are known; other modules add theirs.
    using Decoder = std::function<std::shared_ptr<void>(const std::string& bytes, const std::string& resPath)>;
    static void RegisterDecoder(std::type_index type, std::vector<std::string> extensions, Decoder d);

    // Assets already handed out stay valid; this only drops the bundle's own data.
    void Unload();

    // Dependencies stay loaded while the bundle is: it holds them. One that already holds
    // this bundle (a cycle in the manifest) is not held back, so cycles cannot keep
    // themselves alive.
    void KeepDependency(const std::shared_ptr<AssetBundle>& dep);
    bool Holds(const AssetBundle* other) const;

private:
    struct Asset {
        std::string name;
        std::string data;
    };
    const Asset* Find(std::string_view name, std::type_index type) const;
    std::string path_;
    std::vector<std::string> names_;
    std::vector<Asset> assets_;
    std::vector<std::shared_ptr<AssetBundle>> dependencies_;
};

// Writes bundle files (the build step that packs assets, and tests).
class AssetBundleWriter {
public:
    void Add(std::string name, std::string data) { entries_.push_back({std::move(name), std::move(data)}); }
    // Adds the file under the built-in resources at `resPath` + `ext`, named in lower case.
    bool AddResource(const std::string& resPathWithExt);
    std::string Bytes() const;
    bool Write(const std::string& file) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Asynchronous bundle and asset loads. A request is answered on a later frame than the one
// that made it, the first time it is asked whether it is done; everything stays on the main
// thread and runs the same way for a given frame sequence.
class AssetBundleCreateRequest {
public:
    explicit AssetBundleCreateRequest(std::string path);
    bool isDone();
    float progress() const { return done_ ? 1.0f : 0.0f; }
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }

private:
    std::string path_;
    int frame_;
    bool done_ = false;
    std::shared_ptr<AssetBundle> bundle_;
};

class AssetBundleRequest {
public:
    AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string name);
    bool isDone();
    void* asset() const { return asset_; }

private:
    std::shared_ptr<AssetBundle> bundle_;
    std::string name_;
    int frame_;
    bool done_ = false;
    void* asset_ = nullptr;
};
