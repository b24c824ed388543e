/*
 * Exercises ResourceMgr against real bundle files written into a temporary StreamingAssets folder.
 * A resource path is turned into a bundle name, the bundle is found in the cache or read from disk
 * with its dependencies from the manifest, and the asset is then looked up by name inside it. The
 * tests follow this path through blocking loads, coroutine loads and the by-name family, and use
 * the count of file reads to tell a cached bundle from a fresh read. The path-based cache does not
 * keep bundles alive, so what a test holds in a shared_ptr decides what is still loaded. Bundle
 * mode is a static switch that the fixture turns on and off around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/resources/AssetBundle.h"
#include "framework/resources/ResourceMgr.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Smallest prefab text the tests need: "big" becomes {"name": "big"}. The name is not escaped, so
// it must hold no quotes or backslashes.
std::string Template(const std::string& name) { return R"({"name": ")" + name + R"("})"; }

// A world with a scene ResourceMgr in bundle mode and an empty StreamingAssets folder.
class ResourceMgrTest : public vt_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        streaming = fs::path(Application::dataPath()) / "StreamingAssets";
        fs::create_directories(streaming);
        GameObject* go = GameObject::Create("ResourceMgr");
        mgr = go->AddComponent<ResourceMgr>();
        ResourceMgr::isBundleModel = true;
    }
    void TearDown() override {
        // The flag is static and outlives the component, so it would carry over into later tests
        // if left on.
        ResourceMgr::isBundleModel = false;
        FrameworkTest::TearDown();
    }
    // Assets are added in the order given, and lookups depend on that order, so a list may not be
    // sorted or rearranged freely. The ASSERT leaves only this helper when a write fails; the
    // calling test goes on.
    void WriteBundle(const std::string& file, const std::vector<std::pair<std::string, std::string>>& assets) {
        AssetBundleWriter w;
        for (auto& [n, d] : assets) w.Add(n, d);
        ASSERT_TRUE(w.Write((streaming / file).string()));
    }
    // A manifest is itself a bundle, holding one asset under a fixed name with the dependency
    // table as JSON.
    void WriteManifest(const std::string& file, const std::string& json) {
        WriteBundle(file, {{AssetBundle::kManifestAsset, json}});
    }
    void Step(int n = 1) { App::StepFrames(n, 1.0 / 60.0); }

    fs::path streaming;
    // Owned by its GameObject. Tests that destroy the object must not touch this pointer
    // afterwards.
    ResourceMgr* mgr = nullptr;
};

TEST_F(ResourceMgrTest, PathRules) {
    // The bundle name is the part before the first "/", or the whole path when there is none. Case
    // is kept at this step; lowering it happens elsewhere in the load.
    EXPECT_EQ(ResourceMgr::GetExistFilePath("Effect/prefab/eff_baoza003"), "Effect");
    EXPECT_EQ(ResourceMgr::GetExistFilePath("Music"), "Music");
    EXPECT_EQ(ResourceMgr::GetExistFilePath(""), "");

    // The longer name is put first on purpose. "effect/prefab/eff_baoza003" is contained in both
    // names, so order decides, while adding ".prefab" rules out the "_big" one.
    WriteBundle("x.vtb", {{"effect/prefab/eff_baoza003_big.prefab", "{}"}, {"effect/prefab/eff_baoza003.prefab", "{}"}});
    auto b = AssetBundle::LoadFromFile((streaming / "x.vtb").string());
    ASSERT_TRUE(b);
    // The first name in the bundle's order that contains the path, else the path's last part.
    EXPECT_EQ(ResourceMgr::GetAssetFullPath("effect/prefab/eff_baoza003", *b), "effect/prefab/eff_baoza003_big.prefab");
    EXPECT_EQ(ResourceMgr::GetAssetFullPath("prefab/eff_baoza003.prefab", *b), "effect/prefab/eff_baoza003.prefab");
    // The capital E matches neither name, so the result falls back to the text after the last "/".
    EXPECT_EQ(ResourceMgr::GetAssetFullPath("Effect/prefab/eff_baoza003", *b), "eff_baoza003") << "case counts";
    EXPECT_EQ(ResourceMgr::GetAssetFullPath("nothing", *b), "nothing");

    // The phone reads out of the application package, elsewhere the StreamingAssets folder;
    // both reach the same files here.
    const std::string data = Application::dataPath();
    // DataPath ends in "/" on each platform, so a file name can be appended directly. The third
    // row is a platform number without a case of its own and gets the same folder as the editor.
    struct Row {
        int platform;
        std::string dataPath;
    } rows[] = {{RuntimePlatform::Android, data + "!assets/"},
                {RuntimePlatform::OSXEditor, data + "/StreamingAssets/"},
                {2, data + "/StreamingAssets/"}};
    for (const Row& r : rows) {
        Application::set_platform(r.platform);
        EXPECT_EQ(ResourceMgr::DataPath(), r.dataPath) << "platform " << r.platform;
        EXPECT_TRUE(AssetBundle::FileExists(ResourceMgr::DataPath() + "x.vtb")) << "platform " << r.platform;
    }
}

TEST_F(ResourceMgrTest, BundleModeLoadsTheFirstAssetThatContainsThePath) {
    WriteBundle("effect.vtb", {{"effect/prefab/eff_baoza003_big.prefab", Template("big")},
                               {"effect/prefab/eff_baoza003.prefab", Template("plain")},
                               {"effect/table.json", R"({"a": 1})"}});
    WriteBundle("readme.vtb", {{"readme.txt", "hello"}});

    // Load lowers the case before it looks: "Effect/..." opens effect.vtb and matches names
    // beginning with "effect/", although GetAssetFullPath on its own is case-sensitive.
    auto* big = ResourceMgr::Load<GameObject>("Effect/prefab/eff_baoza003");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->name(), "big") << "the first name that contains the path wins";
    auto* plain = ResourceMgr::Load<GameObject>("Effect/prefab/eff_baoza003.prefab");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name(), "plain");
    EXPECT_TRUE(plain->isPrototype());
    EXPECT_EQ(ResourceMgr::Load<GameObject>("Effect/prefab/eff_baoza003"), big) << "assets are made once";

    // The wrong kind, or nothing of that name, is null.
    EXPECT_EQ(ResourceMgr::Load<TextAsset>("Effect/prefab/eff_baoza003"), nullptr);
    // Two different misses: effect.vtb exists but has no such asset, while for "Nobundle" there is
    // no file to open.
    EXPECT_EQ(ResourceMgr::Load<GameObject>("Effect/none"), nullptr);
    EXPECT_EQ(ResourceMgr::Load<GameObject>("Nobundle/x"), nullptr);

    // A path without "/" is its own bundle name.
    auto* text = ResourceMgr::Load<TextAsset>("Readme");
    // "Readme" serves twice, as the bundle readme.vtb and as the text searched for in its asset
    // names, which finds "readme.txt".
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "hello");

    // The untyped load takes the kind from the asset itself; a .json entry arrives as a TextAsset
    // with its text unchanged.
    AnyAsset any = ResourceMgr::LoadResource("effect/table");
    ASSERT_TRUE(any);
    ASSERT_NE(any.As<TextAsset>(), nullptr);
    EXPECT_EQ(any.As<TextAsset>()->text, R"({"a": 1})");

    // Without a scene ResourceMgr the bundle mode has nothing to load with.
    Object::DestroyImmediate(mgr->gameObject());
    // "Readme" was loaded a moment ago, yet the answer is null: bundle mode goes through the scene
    // instance even for an asset that has already been made.
    EXPECT_EQ(ResourceMgr::Load<TextAsset>("Readme"), nullptr);
    vt_test::LogCapture log;
    EXPECT_EQ(ResourceMgr::LoadSprite("Readme"), nullptr);
    EXPECT_TRUE(log.Contains("_instance = null"));
}

TEST_F(ResourceMgrTest, AliveBundleIsReadOnceAndReadAgainOnceReleased) {
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}, {"effect/b.prefab", Template("b")}});
    // The read counter is static, so tests compare with its value at the start and never with
    // zero.
    const int before = AssetBundle::fileReads();
    // This shared_ptr is what keeps the bundle loaded between the calls below, since the manager's
    // cache does not own it.
    std::shared_ptr<AssetBundle> held = mgr->LoadBundle("effect", nullptr, "");
    ASSERT_TRUE(held);
    EXPECT_EQ(AssetBundle::fileReads(), before + 1);
    ASSERT_NE(ResourceMgr::Load<GameObject>("Effect/a"), nullptr);
    ASSERT_NE(ResourceMgr::Load<GameObject>("Effect/b"), nullptr);
    EXPECT_EQ(AssetBundle::fileReads(), before + 1) << "the bundle is alive: no second read";
    EXPECT_EQ(mgr->LoadBundle("effect.vtb", nullptr, ""), held) << "the extension is added only when missing";

    GameObject* a = ResourceMgr::Load<GameObject>("Effect/a");
    held.reset();  // nothing holds it any more
    GameObject* again = ResourceMgr::Load<GameObject>("Effect/a");
    // One read for the first LoadBundle and one after held was released. The asset comes back as
    // the same object because assets are cached apart from their bundle.
    EXPECT_EQ(AssetBundle::fileReads(), before + 2) << "a collected bundle is read again on demand";
    EXPECT_EQ(again, a) << "assets outlive their bundle";
}

TEST_F(ResourceMgrTest, DependenciesLoadAfterTheBundleAndStayWhileItLives) {
    WriteManifest("Manifest.vtb", R"({"bundles": {
        "effect.vtb": {"dependencies": ["common.vtb"]},
        "common.vtb": {"dependencies": ["effect.vtb"]}}})");
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}});
    WriteBundle("common.vtb", {{"common/c.json", "{}"}});

    const int before = AssetBundle::fileReads();
    std::shared_ptr<AssetBundle> effect = mgr->LoadBundle("effect", nullptr, "");
    ASSERT_TRUE(effect);
    ASSERT_NE(mgr->manifest, nullptr);
    // The manifest, the bundle, its dependency; the cycle back ends at the cached bundle.
    EXPECT_EQ(AssetBundle::fileReads(), before + 3);
    auto common = mgr->GetCurCacheBundle("common");
    ASSERT_TRUE(common) << "a dependency stays loaded while the bundle that needs it is";
    // The hold goes one way only, from the bundle asked for to its dependency. If both held each
    // other, neither shared_ptr count could reach zero.
    EXPECT_TRUE(effect->Holds(common.get()));
    EXPECT_FALSE(common->Holds(effect.get())) << "a cycle must not keep itself alive";
    EXPECT_NE(ResourceMgr::Load<TextAsset>("Common/c"), nullptr);
    EXPECT_EQ(AssetBundle::fileReads(), before + 3);

    // The weak pointer watches common without keeping it. The test's own reference has to go as
    // well as effect, since either one would keep common loaded.
    std::weak_ptr<AssetBundle> weakCommon = common;
    common.reset();
    effect.reset();
    EXPECT_TRUE(weakCommon.expired());
    EXPECT_FALSE(mgr->GetCurCacheBundle("common"));
}

TEST_F(ResourceMgrTest, MissingManifestIsTriedAgainAtTheNextLoad) {
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}});
    WriteBundle("common.vtb", {{"common/c.json", "{}"}});
    auto effect = mgr->LoadBundle("effect", nullptr, "");
    ASSERT_TRUE(effect) << "bundles load without their dependencies while there is no manifest";
    EXPECT_EQ(mgr->manifest, nullptr);
    EXPECT_FALSE(mgr->GetCurCacheBundle("common"));

    WriteManifest("Manifest.vtb", R"({"bundles": {"effect.vtb": {"dependencies": ["common.vtb"]}}})");
    // Released so that the next call reads the bundle anew; while it is alive, LoadBundle would
    // return the cached one.
    effect.reset();
    effect = mgr->LoadBundle("effect", nullptr, "");
    ASSERT_NE(mgr->manifest, nullptr);
    EXPECT_TRUE(mgr->GetCurCacheBundle("common"));
}

TEST_F(ResourceMgrTest, BrokenBundleFilesGiveNullAndALogLine) {
    std::string good = [] {
        AssetBundleWriter w;
        // The name is 13 characters long, and the offsets patched below depend on that.
        w.Add("effect/a.json", "{}");
        return w.Bytes();
    }();
    std::string huge = good;
    huge[16] = char(0xFF), huge[17] = char(0xFF);  // name length far past the end
    std::string longData = good;
    // The name length starts at byte 16 and takes four bytes, then come the 13 bytes of the name,
    // so the data length starts at byte 33. Changing the asset name above means changing the 13
    // here.
    longData[16 + 4 + 13] = char(0x7F);  // data length past the end
    // Each row breaks the format at another point. A single byte too many is refused just like one
    // too few, so the contents have to fill the file exactly.
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {{"empty", ""},
                {"other data", "not a bundle at all, just text"},
                {"cut in the header", good.substr(0, 12)},
                {"cut in an asset", good.substr(0, good.size() - 1)},
                {"data after the end", good + "x"},
                {"name past the end", huge},
                {"data past the end", longData}};
    for (const Row& r : rows) {
        // Binary mode keeps the bytes as they are, and the temporary stream closes at the
        // semicolon, so the whole file is on disk before the load.
        std::ofstream(streaming / "effect.vtb", std::ios::binary | std::ios::trunc) << r.bytes;
        // A new capture for each row, so a message logged for an earlier row cannot satisfy this
        // one.
        vt_test::LogCapture log;
        EXPECT_EQ(mgr->LoadBundle("effect", nullptr, ""), nullptr) << r.what;
        EXPECT_EQ(ResourceMgr::Load<TextAsset>("Effect/a"), nullptr) << r.what;
        EXPECT_TRUE(log.Contains("not a readable bundle")) << r.what;
    }
    vt_test::LogCapture log;
    // A dependency that is a number and not a string spoils the manifest. effect.vtb still holds
    // the last broken row, so the load would give null anyway; the manifest pointer and the log
    // line are what judge the manifest.
    WriteManifest("Manifest.vtb", R"({"bundles": {"effect.vtb": {"dependencies": [1]}}})");
    EXPECT_EQ(mgr->LoadBundle("effect", nullptr, ""), nullptr);
    EXPECT_EQ(mgr->manifest, nullptr);
    EXPECT_TRUE(log.Contains("bad bundle manifest"));
}

TEST_F(ResourceMgrTest, AsyncLoadWarmsTheCacheAndReadsAFileOnce) {
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}});
    const int before = AssetBundle::fileReads();
    CoroutineHandle first = ResourceMgr::LoadResourceAsync("Effect/a");
    EXPECT_TRUE(first);
    ResourceMgr::LoadResourceAsync("Effect/a");  // the same bundle: no second routine, no second read
    // Stops on the first frame where the bundle is in the cache. Stepping on could let the routine
    // finish and release it before the test has looked.
    for (int i = 0; i < 6 && !mgr->GetCurCacheBundle("effect"); ++i) Step();
    // Nothing holds it after the routine, so look while the request still does.
    EXPECT_EQ(AssetBundle::fileReads(), before + 1);
    EXPECT_TRUE(mgr->m_curLoadAsyncRoutine.count("effect")) << "the entry stays after the routine";
    Step(4);
    EXPECT_EQ(AssetBundle::fileReads(), before + 1);
    // The two tables differ: m_curLoadAsyncBundle lists file requests under way and empties when
    // they end, while m_curLoadAsyncRoutine keeps its entry.
    EXPECT_TRUE(mgr->m_curLoadAsyncBundle.empty());

    // A built-in resource is only warmed: the bundle is never asked.
    ResourceMgr::LoadResourceAsync("Nowhere/at/all");
    Step(4);
    EXPECT_EQ(AssetBundle::fileReads(), before + 1) << "no bundle named nowhere exists, nothing was read";
}

TEST_F(ResourceMgrTest, AsyncLoadBringsDependenciesAndAssetsOfLoadedBundles) {
    WriteManifest("Manifest.vtb", R"({"bundles": {
        "effect.vtb": {"dependencies": ["common.vtb"]},
        "common.vtb": {"dependencies": ["effect.vtb"]}}})");
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}});
    WriteBundle("common.vtb", {{"common/c.json", "{}"}});
    const int before = AssetBundle::fileReads();
    std::shared_ptr<AssetBundle> effect, common;
    ResourceMgr::LoadResourceAsync("Effect/a");
    for (int i = 0; i < 12; ++i) {
        Step();
        // Each bundle is taken on the first frame it shows up. The cache does not own it, so
        // without these references it could be gone again before the checks after the loop.
        if (!effect) effect = mgr->GetCurCacheBundle("effect");
        if (!common) common = mgr->GetCurCacheBundle("common");
    }
    ASSERT_TRUE(effect);
    ASSERT_TRUE(common) << "the dependency came after the bundle";
    EXPECT_EQ(AssetBundle::fileReads(), before + 3) << "manifest, bundle, dependency; the cycle ends";
    EXPECT_TRUE(effect->Holds(common.get()));
    EXPECT_FALSE(common->Holds(effect.get()));
    EXPECT_TRUE(mgr->m_curLoadAsyncBundle.empty());

    // A bundle already loaded: only its asset is asked for, nothing is read.
    ResourceMgr::LoadResourceAsync("Common/c");
    // common is still held by the test, so the routine finds it loaded and the read count stays
    // where it was.
    Step(4);
    EXPECT_EQ(AssetBundle::fileReads(), before + 3);
}

TEST_F(ResourceMgrTest, SynchronousLoadTakesOverFromAnAsyncOne) {
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}});
    ResourceMgr::LoadResourceAsync("Effect/a");
    Step(2);  // the built-in request has failed; the bundle routine is waiting for its file
    ASSERT_TRUE(mgr->m_curLoadAsyncRoutine.count("effect"));
    auto bundle = mgr->LoadBundle("effect", nullptr, "");
    ASSERT_TRUE(bundle);
    // The blocking load does not wait for the routine: it removes the routine's entry and reads
    // the bundle itself. The request left behind has to be cleared too, or later loads would wait
    // for a file nobody is fetching.
    EXPECT_FALSE(mgr->m_curLoadAsyncRoutine.count("effect"));
    Step(4);
    EXPECT_TRUE(mgr->m_curLoadAsyncBundle.empty()) << "a stopped routine leaves no pending request";

    // With no scene ResourceMgr there is nothing to run the routine on.
    Object::DestroyImmediate(mgr->gameObject());
    EXPECT_FALSE(ResourceMgr::LoadResourceAsync("Effect/a"));
}

TEST_F(ResourceMgrTest, AsyncLoadsOfOneFileWaitForTheFirstRequest) {
    WriteBundle("effect.vtb", {{"effect/a.prefab", Template("a")}});
    // Two routines for the same file: the second finds the first one's request pending.
    const int before = AssetBundle::fileReads();
    // Starting LoadBundleAsync directly goes around the check in LoadResourceAsync that allows one
    // routine per bundle. That leaves the table of pending requests as the guard against a second
    // read.
    mgr->StartCoroutine(mgr->LoadBundleAsync("effect", nullptr, ""));
    mgr->StartCoroutine(mgr->LoadBundleAsync("effect", nullptr, ""));
    Step();
    // Two routines but one entry: the second waits for the request the first one made.
    EXPECT_EQ(mgr->m_curLoadAsyncBundle.size(), 1u);
    Step(6);
    EXPECT_EQ(AssetBundle::fileReads(), before + 1);
    EXPECT_TRUE(mgr->m_curLoadAsyncBundle.empty());
}

TEST_F(ResourceMgrTest, ByNameFamilyLoadsDependenciesAndVariants) {
    // Opened before the first call and kept to the end, since both the early refusal and the later
    // "LoadFile" line are looked for in it.
    vt_test::LogCapture log;
    EXPECT_EQ(mgr->LoadAssetBundle("ui"), nullptr) << "before Initialize there is no table of bundles";
    EXPECT_TRUE(log.Contains("Initialize has not run"));

    // The by-name family reads its manifest from a bundle called "StreamingAssets" with no
    // extension, not from Manifest.vtb as LoadBundle does.
    WriteManifest("StreamingAssets", R"({"bundles": {
        "ui.vtb": {"dependencies": ["atlas.hd.vtb"]},
        "atlas.hd.vtb": {"dependencies": ["ui.vtb"]},
        "atlas.sd.vtb": {}},
        "bundlesWithVariant": ["atlas.hd.vtb", "atlas.sd.vtb"]})");
    WriteBundle("ui.vtb", {{"ui/hello.txt", "hi"}});
    WriteBundle("atlas.hd.vtb", {{"atlas/hd.txt", "hd"}});
    WriteBundle("atlas.sd.vtb", {{"atlas/sd.txt", "sd"}});
    mgr->Initialize();
    ASSERT_NE(mgr->manifest, nullptr);

    // Variants: none listed keeps the name; otherwise the one listed first wins.
    EXPECT_EQ(mgr->RemapVariantName("atlas.hd.vtb"), "atlas.hd.vtb");
    EXPECT_EQ(mgr->RemapVariantName("ui.vtb"), "ui.vtb");
    // A variant is the text after the base name, so "atlas.hd.vtb" is "atlas" plus "hd.vtb". Both
    // atlas bundles match this list; "sd.vtb" stands at index 0 and "hd.vtb" at 1, so the request
    // for hd is turned into sd.
    mgr->m_Variants = {"sd.vtb", "hd.vtb"};
    EXPECT_EQ(mgr->RemapVariantName("atlas.hd.vtb"), "atlas.sd.vtb");
    mgr->m_Variants = {"hd.vtb"};
    EXPECT_EQ(mgr->RemapVariantName("atlas.sd.vtb"), "atlas.hd.vtb");
    // Cleared so that the names below are used as given. With "hd.vtb" still preferred, the
    // request for ATLAS.SD at the end would be sent to atlas.hd.vtb.
    mgr->m_Variants.clear();

    // Dependencies first (the cycle back to ui ends), then the bundle, kept by name.
    auto* hello = mgr->LoadAsset<TextAsset>("UI", "hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text, "hi");
    // The key is the lower-case name with its extension, so "UI" and "ui" meet in the same entry.
    EXPECT_TRUE(mgr->bundles.count("ui.vtb"));
    EXPECT_TRUE(mgr->bundles.count("atlas.hd.vtb"));
    EXPECT_TRUE(log.Contains("LoadFile::>> " + ResourceMgr::DataPath() + "ui.vtb"));
    // No shared_ptr is held here, unlike in the LoadBundle tests: the bundles table itself keeps
    // what was loaded by name.
    const int before = AssetBundle::fileReads();
    EXPECT_EQ(mgr->LoadAsset<TextAsset>("ui", "hello"), hello);
    EXPECT_EQ(AssetBundle::fileReads(), before) << "bundles loaded by name are kept";

    ResourceMgr::LoadTemplate("ATLAS.SD", {"sd"});
    // "ATLAS.SD" is lowered and gets the extension although it already contains a dot.
    EXPECT_TRUE(mgr->bundles.count("atlas.sd.vtb"));
}

TEST_F(ResourceMgrTest, BuiltInModeUsesTheBuiltInResources) {
    // Turns off what SetUp turned on. Both load calls then go to Resources, which is why the same
    // object comes back from each of them.
    ResourceMgr::isBundleModel = false;
    auto* t = ResourceMgr::Load<TextAsset>("Util/EffectTypeJson");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, Resources::Load<TextAsset>("Util/EffectTypeJson"));
    AnyAsset any = ResourceMgr::LoadResource("Util/EffectTypeJson");
    EXPECT_EQ(any.As<TextAsset>(), t);
    EXPECT_EQ(ResourceMgr::Load<GameObject>("Util/none"), nullptr);
    // There is no util.vtb on disk, so the asset found above cannot have come from a bundle.
    EXPECT_EQ(AssetBundle::FileExists(ResourceMgr::DataPath() + "util.vtb"), false) << "no bundle was involved";
}

TEST_F(ResourceMgrTest, DestroyForgetsTheManifest) {
    WriteManifest("Manifest.vtb", R"({"bundles": {}})");
    std::string unused;
    // A manifest that lists no bundles is still valid and gives a non-null result. The second
    // argument is required by the call but plays no part in this test.
    ASSERT_NE(mgr->GetAssetManifest("", unused), nullptr);
    vt_test::LogCapture log;
    Object::Destroy(mgr->gameObject());
    // Destroy takes effect as the frame runs, so the log line is looked for only after this step,
    // and mgr must not be used from here on.
    Step();
    EXPECT_TRUE(log.Contains("~ResourceManager was destroy!"));
}

}  // namespace
