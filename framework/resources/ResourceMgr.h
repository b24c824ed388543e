#pragma once
// The one entry through which game code loads an asset by resource path.
//
// Built-in mode (the default, and the only one the game uses): the path goes to the engine's
// built-in resources. Bundle mode (isBundleModel): the path's first folder names a bundle
// under DataPath() ("Effect/prefab/eff_baoza003" -> "effect" + ExtName), the bundle is loaded
// with its dependencies from the manifest, and the first asset whose name contains the path
// comes out of it. See AssetBundle.h for how our bundles are laid out.
//
// Bundles are cached weakly by their full file path: a bundle stays loaded while something
// holds it (the caller that kept what LoadBundle returned, or a bundle that depends on it),
// and is read from its file again once nothing does. Assets taken out of bundles live on.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "framework/resources/AssetBundle.h"

namespace engine {
class Sprite;
}

// An asset of a kind known only at run time.
struct AnyAsset {
    std::type_index type = typeid(void);
    void* ptr = nullptr;
    explicit operator bool() const { return ptr != nullptr; }
    template <class T>
    T* As() const {
        return type == std::type_index(typeid(T)) ? static_cast<T*>(ptr) : nullptr;
    }
};

class ResourceMgr : public engine::MonoBehaviour {
    VT_COMPONENT(ResourceMgr)
public:
    static inline engine::Ref<ResourceMgr> _instance;
    static inline bool isBundleModel = false;
    static inline std::string ExtName = ".vtb";

    std::string ManifestName = "Manifest" + ExtName;
    AssetBundleManifest* manifest = nullptr;  // owned by the bundle asset store
    std::map<std::string, std::weak_ptr<AssetBundle>> m_cacheBundle;
    std::map<std::string, engine::CoroutineHandle> m_curLoadAsyncRoutine;
    std::map<std::string, std::shared_ptr<AssetBundleCreateRequest>> m_curLoadAsyncBundle;
    std::vector<std::string> m_Variants;
    std::map<std::string, std::shared_ptr<AssetBundle>> bundles;  // by-name family, made by Initialize
    std::shared_ptr<AssetBundle> assetbundle;                      // the one Initialize read

    void Awake() override;
    void OnDestroy() override;

    // On the phone the application package's assets ("<data path>!assets/"), elsewhere the
    // StreamingAssets folder of the application's data, always ending in "/".
    static std::string DataPath();

    template <class T>
    static T* Load(std::string_view path) {
        if (!isBundleModel) return engine::Resources::Load<T>(path);
        return LoadResourceBundle<T>(path);
    }
    template <class T>
    static T* LoadResourceBundle(std::string_view path) {
        return static_cast<T*>(LoadResourceBundleRaw(typeid(T), path));
    }
    static void* LoadResourceBundleRaw(std::type_index type, std::string_view path);
    static AnyAsset LoadResourceBundle(std::string_view path);
    static AnyAsset LoadResource(std::string_view path);
    static engine::Sprite* LoadSprite(std::string_view path);

    static std::string GetExistFilePath(std::string_view path);
    static std::string GetAssetFullPath(std::string_view path, const AssetBundle& bundle);

    std::shared_ptr<AssetBundle> LoadBundle(const std::string& name, AssetBundleManifest* manifest,
                                            const std::string& manifestPath);
    AssetBundleManifest* GetAssetManifest(const std::string& bundleName, std::string& manifestPath);

    // Asynchronous loads: routines on the scene's ResourceMgr that only warm the caches.
    static engine::CoroutineHandle LoadResourceAsync(std::string_view path);
    static void StopAsyncLoad(engine::CoroutineHandle handle);
    engine::Coroutine ResourceLoadAsync(std::string path);
    static engine::Coroutine LoadResourceBundleAsync(std::string path);
    engine::Coroutine LoadBundleAsync(std::string name, AssetBundleManifest* manifest, std::string manifestPath);
    static engine::Coroutine CorLoadAssetAsync(std::shared_ptr<AssetBundle> bundle, std::string path);
    std::shared_ptr<AssetBundle> GetCurCacheBundle(const std::string& name) const;

    // By-name family.
    void Initialize();
    std::shared_ptr<AssetBundle> LoadAssetBundle(std::string abname);
    template <class T>
    T* LoadAsset(const std::string& abname, const std::string& assetname) {
        auto b = LoadAssetBundle(Lower(abname));
        return b ? b->LoadAsset<T>(assetname) : nullptr;
    }
    static void LoadTemplate(const std::string& abName, const std::vector<std::string>& assetNames);
    void LoadDependencies(const std::string& name);
    std::string RemapVariantName(const std::string& assetBundleName) const;

    static std::string Lower(std::string_view s);

private:
    bool initialized_ = false;
    std::vector<std::string> loadingByName_;    // bundles whose dependencies are being loaded by name
    std::vector<const AssetBundle*> loadChain_;  // bundles whose dependencies LoadBundle is loading
};
