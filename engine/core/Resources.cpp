/*
 * Loads assets by type and resource path, and builds object trees from JSON templates and scenes.
 * A request is normalised and looked up in a cache; on a miss the file is located by trying the
 * type's extensions and handed to the loader registered for that type. Templates go through
 * BuildFromJson, which creates the whole tree before it reads component fields, so that fields can
 * refer to other nodes, and the result is cached as a prototype. A node that names another
 * template loads it through Resources, so builder and loader call each other. Scenes use the same
 * builder, but their objects are not cached.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {

namespace {
struct LoaderEntry {
    // Tried in this order: with both a.json and a.txt on disk, loading the TextAsset "a" gives
    // a.json.
    std::vector<std::string> exts;
    Resources::Loader load;
};
std::unordered_map<std::type_index, LoaderEntry>& Loaders();
// The type is part of the key, so one path can hold a TextAsset and a GameObject side by side. The
// shared pointers own the assets, while LoadRaw hands out plain pointers to them.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}
// Counts successful ReadFile calls, scene files included; a cache hit adds nothing.
int g_diskLoads = 0;

std::string NormalisePath(std::string_view p) {
    std::string s(p);
    std::replace(s.begin(), s.end(), '\\', '/');
    while (!s.empty() && s.front() == '/') s.erase(s.begin());
    return s;
}

// Refuses paths that would climb out of the resource folder.
bool SafeRelative(const std::string& p) {
    // Expects forward slashes, so callers normalise first. Parts are compared whole: "a/../b" is
    // refused, while "notes..old" passes.
    if (p.find("..") != std::string::npos) {
        for (size_t i = 0; i < p.size();) {
            size_t j = p.find('/', i);
            std::string part = p.substr(i, j == std::string::npos ? std::string::npos : j - i);
            if (part == "..") return false;
            if (j == std::string::npos) break;
            i = j + 1;
        }
    }
    return true;
}

// ----- JSON field reading -----------------------------------------------------------------

bool ReadVec(const json& j, float* out, int n) {
    // An array may be longer than n, and the extra elements are ignored. The object form needs the
    // first n of the keys x, y, z and w, so n must not exceed 4.
    if (j.is_array() && int(j.size()) >= n) {
        for (int i = 0; i < n; ++i) {
            if (!j[size_t(i)].is_number()) return false;
            out[i] = j[size_t(i)].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        const char* keys[] = {"x", "y", "z", "w"};
        for (int i = 0; i < n; ++i) {
            if (!j.contains(keys[i]) || !j[keys[i]].is_number()) return false;
            out[i] = j[keys[i]].get<float>();
        }
        return true;
    }
    return false;
}

bool ReadColor(const json& j, Color& c) {
    if (j.is_string()) return Color::TryParseHtml(j.get<std::string>(), c);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives opaque red. Collecting the values here first
        // leaves c untouched when an element is not a number.
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            v[i] = j[i].get<float>();
        }
        c = Color(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (j.is_object()) {
        // Absent channels fall back to 0 and alpha to 1, but a channel that is present with a
        // non-numeric value makes value() throw, which ends the build in BuildFromJson.
        c = Color(j.value("r", 0.0f), j.value("g", 0.0f), j.value("b", 0.0f), j.value("a", 1.0f));
        return true;
    }
    return false;
}

// Visitor passed to a component's Fields, which offers each of its variables by name. A key absent
// from the JSON leaves the variable as it was, which is how defaults set by the class survive. It
// keeps references to the JSON object and the file name, so both must outlive it.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(const json& obj, GameObject* root, const std::string& file) : o_(obj), root_(root), file_(file) {}

    void Field(std::string_view n, float& v) override { Num(n, v); }
    void Field(std::string_view n, double& v) override { Num(n, v); }
    void Field(std::string_view n, int& v) override { Num(n, v); }
    void Field(std::string_view n, int64_t& v) override { Num(n, v); }
    void Field(std::string_view n, bool& v) override {
        if (const json* j = Get(n)) {
            if (j->is_boolean()) v = j->get<bool>();
            else if (j->is_number()) v = j->get<double>() != 0.0;
            else Bad(n);
        }
    }
    void Field(std::string_view n, std::string& v) override {
        if (const json* j = Get(n)) {
            if (j->is_string()) v = j->get<std::string>();
            else Bad(n);
        }
    }
    void Field(std::string_view n, Vector2& v) override { VecN(n, &v.x, 2); }
    void Field(std::string_view n, Vector3& v) override { VecN(n, &v.x, 3); }
    void Field(std::string_view n, Vector4& v) override { VecN(n, &v.x, 4); }
    void Field(std::string_view n, Color& v) override {
        if (const json* j = Get(n))
            if (!ReadColor(*j, v)) Bad(n);
    }
    void Field(std::string_view n, std::vector<float>& v) override { NumList(n, v); }
    void Field(std::string_view n, std::vector<int>& v) override { NumList(n, v); }
    void Field(std::string_view n, std::vector<std::string>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) return Bad(n);
            // The JSON list replaces the old contents instead of adding to them. Elements of
            // another kind are dropped without a message, so ["a", 3, "b"] gives two entries and
            // "b" moves to index 1.
            v.clear();
            for (auto& e : *j)
                if (e.is_string()) v.push_back(e.get<std::string>());
        }
    }
    void Field(std::string_view n, std::vector<Vector3>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) return Bad(n);
            v.clear();
            for (auto& e : *j) {
                Vector3 x(0.0f);
                if (ReadVec(e, &x.x, 3)) v.push_back(x);
            }
        }
    }
    void Field(std::string_view n, std::vector<Color>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) return Bad(n);
            v.clear();
            for (auto& e : *j) {
                Color c;
                if (ReadColor(e, c)) v.push_back(c);
            }
        }
    }
    void Field(std::string_view n, Ref<GameObject>& v) override {
        if (const json* j = Get(n)) {
            if (j->is_null()) {
                v.reset();
                return;
            }
            if (!j->is_string()) return Bad(n);
            // A path that finds nothing is logged by Path and clears the handle, since Path then
            // returns null.
            v = Path(j->get<std::string>(), n);
        }
    }
    void Field(std::string_view n, std::vector<Ref<GameObject>>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) return Bad(n);
            v.clear();
            // Unlike in the value lists, an entry that is not a string or finds no child keeps its
            // place as an empty handle, so indexes still match the JSON: ["Arm", 5] gives two
            // entries.
            for (auto& e : *j)
                v.push_back(e.is_string() ? Ref<GameObject>(Path(e.get<std::string>(), n)) : Ref<GameObject>());
        }
    }
    // Fills the two halves of a component handle whose type is known only through cast, which
    // yields null for a component of another type. A string gives just the path and takes the
    // first component that casts; an object can add a type name to choose among several. {"type":
    // "Door"} without a path searches the root.
    void ComponentField(std::string_view n, uint32_t& slot, uint32_t& gen, Component* (*cast)(Component*)) override {
        const json* j = Get(n);
        if (!j) return;
        std::string path, type;
        if (j->is_null()) {
            slot = gen = 0;
            return;
        }
        if (j->is_string()) path = j->get<std::string>();
        else if (j->is_object()) {
            path = j->value("path", std::string("."));
            type = j->value("type", std::string());
        } else {
            return Bad(n);
        }
        GameObject* go = Path(path, n);
        // Path has already logged the failure, and the handle keeps its earlier value; only an
        // explicit null clears it.
        if (!go) return;
        for (auto& c : go->components()) {
            Component* cc = cast(c.get());
            if (cc && (type.empty() || c->TypeName() == type)) {
                slot = cc->slot();
                gen = cc->generation();
                return;
            }
        }
        Debug::LogError(file_ + ": field \"" + std::string(n) + "\": no matching component on \"" + path + "\"");
    }
    // The asset is loaded at once, in the middle of building this template, and a missing file is
    // logged. The cache keeps ownership, so the field holds only a plain pointer.
    void AssetField(std::string_view n, const std::type_info& type, void** asset) override {
        if (const json* j = Get(n)) {
            if (j->is_null()) {
                *asset = nullptr;
                return;
            }
            if (!j->is_string()) return Bad(n);
            *asset = Resources::LoadRaw(type, j->get<std::string>(), true);
        }
    }

    void Json(std::string_view n, json& v) override {
        if (const json* j = Get(n)) v = *j;
    }

private:
    // The pointer leads into the JSON object itself and is good only as long as that document is.
    const json* Get(std::string_view n) const {
        auto it = o_.find(std::string(n));
        return it == o_.end() ? nullptr : &*it;
    }
    void Bad(std::string_view n) const {
        Debug::LogError(file_ + ": field \"" + std::string(n) + "\" has the wrong kind of value");
    }
    template <class T>
    void Num(std::string_view n, T& v) {
        if (const json* j = Get(n)) {
            if (j->is_number()) v = j->get<T>();
            else if (j->is_boolean()) v = T(j->get<bool>() ? 1 : 0);
            else Bad(n);
        }
    }
    template <class T>
    void NumList(std::string_view n, std::vector<T>& v) {
        if (const json* j = Get(n)) {
            if (!j->is_array()) return Bad(n);
            v.clear();
            for (auto& e : *j)
                if (e.is_number()) v.push_back(e.get<T>());
        }
    }
    void VecN(std::string_view n, float* out, int k) {
        if (const json* j = Get(n))
            if (!ReadVec(*j, out, k)) Bad(n);
    }
    GameObject* Path(const std::string& p, std::string_view n) {
        // Paths start at the root of the tree being built, not at the node that owns the
        // component, so "." on a deep child still means the root.
        if (p == "." || p.empty()) return root_;
        Transform* t = root_->transform()->Find(p);
        if (!t) {
            Debug::LogError(file_ + ": field \"" + std::string(n) + "\": no child \"" + p + "\"");
            return nullptr;
        }
        return t->gameObject();
    }
    const json& o_;
    GameObject* root_;
    const std::string& file_;
};

}  // namespace

// ----- template building --------------------------------------------------------------

class TemplateBuilder {
public:
    // Call Node first and ReadFields after it with the root that Node returned. Node only records
    // which JSON belongs to which object, because a field may name a child that has not been
    // created yet.
    TemplateBuilder(bool proto, const std::string& file) : proto_(proto), file_(file) {}

    GameObject* Node(const json& n, Transform* parent, int depth) {
        // The root is depth 0, so a node at depth 64 still passes and one at 65 throws. A nested
        // template is built by its own builder and counts from 0 again.
        if (depth > 64) throw std::runtime_error("templates nested too deep");
        if (!n.is_object()) throw std::runtime_error("a node is not an object");
        GameObject* go = nullptr;
        if (n.contains("prefab")) {
            const std::string path = n["prefab"].get<std::string>();
            auto* proto = Resources::Load<GameObject>(path);
            if (!proto) throw std::runtime_error("template \"" + path + "\" not found");
            // The loaded template is the shared cached prototype, so the node works on a clone and
            // its overrides below stay out of the cache.
            go = CloneHierarchy(proto, true);
            go->building_ = true;
            go->prototype_ = proto_;
            // Covers the clone's children too, so that the whole nested tree carries this build's
            // flags: a template placed in a scene must not stay marked as a prototype.
            SetFlags(go);
            // Fields of nested template components were already read; keep them.
        } else {
            go = new GameObject();
            go->building_ = true;
            go->prototype_ = proto_;
            go->name_ = n.value("name", std::string("GameObject"));
            std::unique_ptr<Transform> t;
            // The kind of transform has to be settled here, before anything points at it.
            // RectTransform is created by its registered name, and the cast relies on that class
            // deriving from Transform.
            if (n.contains("rect")) {
                auto c = ComponentRegistry::Create("RectTransform");
                if (c) t.reset(static_cast<Transform*>(c.release()));
                else Debug::LogError(file_ + ": rect transforms are not available; using a plain transform");
            }
            if (!t) t = std::make_unique<Transform>();
            t->gameObject_ = go;
            go->transform_ = t.get();
            // The component list owns the transform and transform_ merely points to it. It goes in
            // first, ahead of the components named in the JSON.
            go->components_.push_back(std::move(t));
        }
        // From here on both kinds of node are treated alike. For a nested template these keys
        // override what the clone brought along, and absent keys keep it: "name": "Boss" renames
        // just this instance.
        if (n.contains("name")) go->name_ = n["name"].get<std::string>();
        if (n.contains("tag")) go->tag_ = n["tag"].get<std::string>();
        if (n.contains("layer")) go->set_layer(n["layer"].get<int>());
        if (n.contains("active")) go->activeSelf_ = n["active"].get<bool>();
        Transform* t = go->transform_;
        float v[3];
        if (n.contains("position") && ReadVec(n["position"], v, 3)) t->localPosition_ = Vector3(v[0], v[1], v[2]);
        if (n.contains("rotation") && ReadVec(n["rotation"], v, 3)) t->localRotation_ = Quat::Euler(v[0], v[1], v[2]);
        if (n.contains("scale")) {
            // A single number scales evenly: 2 gives (2, 2, 2).
            if (n["scale"].is_number()) t->localScale_ = Vector3(n["scale"].get<float>());
            else if (ReadVec(n["scale"], v, 3)) t->localScale_ = Vector3(v[0], v[1], v[2]);
        }
        if (parent) {
            // The link is set on both sides, and children keep the order they have in the JSON.
            // Those added under a nested template come after its own.
            t->parent_ = parent;
            parent->children_.push_back(t);
        }
        pending_.push_back({go, &n});
        if (n.contains("components")) {
            for (auto& c : n["components"]) {
                // An entry without a type name rejects the whole template, while an unknown class
                // name below is only logged and skipped.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    throw std::runtime_error("a component has no \"type\"");
                std::string type = c["type"].get<std::string>();
                auto comp = ComponentRegistry::Create(type);
                if (!comp) {
                    Debug::LogError(file_ + ": no component class named \"" + type + "\"");
                    continue;
                }
                comp->gameObject_ = go;
                // Recorded before the move below empties comp. The component itself does not move
                // in memory, so the pointer stays good.
                comps_.push_back({comp.get(), &c});
                go->components_.push_back(std::move(comp));
            }
        }
        if (n.contains("children")) {
            if (!n["children"].is_array()) throw std::runtime_error("\"children\" is not a list");
            for (auto& ch : n["children"]) Node(ch, t, depth + 1);
        }
        return go;
    }

    void ReadFields(GameObject* root) {
        for (auto& [go, node] : pending_) {
            // The type check skips nodes that fell back to a plain transform, which was already
            // reported when the node was created.
            if (node->contains("rect") && go->transform_->TypeName() != "Transform") {
                JsonFieldReader r((*node)["rect"], root, file_);
                go->transform_->Fields(r);
            }
        }
        for (auto& [c, node] : comps_) {
            // Each component reads from its own JSON entry, but the template root is passed to all
            // of them for resolving paths.
            JsonFieldReader r(*node, root, file_);
            c->Fields(r);
            if (node->contains("enabled")) {
                // Only a Behaviour can be switched off; on other components the key has no effect.
                // The tree is still marked as building at this point.
                if (auto* b = dynamic_cast<Behaviour*>(c)) b->set_enabled((*node)["enabled"].get<bool>());
            }
        }
    }

    static void ClearBuilding(GameObject* go) {
        go->building_ = false;
        for (Transform* c : go->transform()->children()) ClearBuilding(c->gameObject());
    }

private:
    void SetFlags(GameObject* go) {
        go->building_ = true;
        go->prototype_ = proto_;
        for (Transform* c : go->transform_->children()) SetFlags(c->gameObject());
    }
    bool proto_;
    const std::string& file_;
    // Both lists point into the parsed JSON, which must stay alive and unchanged until ReadFields
    // is done.
    std::vector<std::pair<GameObject*, const json*>> pending_;
    std::vector<std::pair<Component*, const json*>> comps_;
};


// Returns a tree that the caller owns, or null after logging the reason.
GameObject* BuildFromJson(const json& node, bool asPrototype, const std::string& file) {
    TemplateBuilder b(asPrototype, file);
    GameObject* root = nullptr;
    try {
        root = b.Node(node, nullptr, 0);
        b.ReadFields(root);
    } catch (const std::exception& e) {
        Debug::LogError(file + ": bad template: " + e.what());
        delete root;
        return nullptr;
    }
    // A prototype is finished here, whereas a scene root keeps the flag until LoadScene passes it
    // to FinishBuild.
    if (asPrototype) TemplateBuilder::ClearBuilding(root);
    return root;
}

// ----- Resources ----------------------------------------------------------------------

namespace {
std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    // Filled on first use, so a RegisterLoader call made during static initialisation still finds
    // the built-in entries in place.
    static std::unordered_map<std::type_index, LoaderEntry> l = [] {
        std::unordered_map<std::type_index, LoaderEntry> m;
        m[typeid(TextAsset)] = {{".json", ".txt", ".bytes", ".csv"},
                                [](const std::string& full, const std::string& res) -> std::shared_ptr<void> {
                                    auto t = std::make_shared<TextAsset>();
                                    if (!Resources::ReadFile(full, t->text, kMaxTableBytes)) return nullptr;
                                    t->name = fs::path(res).filename().string();
                                    return t;
                                }};
        m[typeid(GameObject)] = {
            {".prefab"}, [](const std::string& full, const std::string&) -> std::shared_ptr<void> {
                std::string text;
                if (!Resources::ReadFile(full, text)) return nullptr;
                json j;
                if (!Resources::ParseJson(text, full, "template", j)) return nullptr;
                GameObject* root = BuildFromJson(j, true, full);
                if (!root) return nullptr;
                // The deleter casts back to GameObject so that its destructor runs when the last
                // reference goes.
                return std::shared_ptr<void>(root, [](void* p) { delete static_cast<GameObject*>(p); });
            }};
        return m;
    }();
    return l;
}
}  // namespace

bool Resources::ReadFile(const std::string& path, std::string& out, size_t maxBytes) {
    FileRead r = ReadRegularFile(path, maxBytes, out);
    if (!r.ok()) {
        // A missing file is left for the caller to report, as LoadScene does; other read errors
        // are logged here.
        if (!r.missing()) Debug::LogError("cannot load " + r.error);
        return false;
    }
    ++g_diskLoads;
    return true;
}

bool Resources::ParseJson(const std::string& text, const std::string& file, const char* what, json& out) {
    try {
        out = json::parse(text);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(file + ": bad " + what + ": " + e.what());
        return false;
    }
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    // Replaces an existing entry for the type, built-in ones included. Assets already in the cache
    // stay as they are.
    Loaders()[type] = {std::move(extensions), std::move(loader)};
}

std::string Resources::Root() { return Application::assetsPath() + "/Resources"; }

// Takes a path without its extension and returns the full file name. An empty result stands for no
// loader, a refused path or no matching file alike.
std::string Resources::Locate(std::type_index type, std::string_view pathIn) {
    auto it = Loaders().find(type);
    if (it == Loaders().end()) return {};
    std::string path = NormalisePath(pathIn);
    if (path.empty() || !SafeRelative(path)) return {};
    std::string base = Root() + "/" + path;
    for (auto& e : it->second.exts) {
        std::error_code ec;
        // With the error_code overload a file system error counts as not found instead of
        // throwing.
        if (fs::is_regular_file(base + e, ec)) return base + e;
    }
    return {};
}

void* Resources::LoadRaw(std::type_index type, std::string_view pathIn, bool logMissing) {
    std::string path = NormalisePath(pathIn);
    auto key = std::make_pair(type, path);
    auto& cache = Cache();
    auto c = cache.find(key);
    // A cached asset is returned before the loader table or the disk is touched.
    if (c != cache.end()) return c->second.get();
    auto it = Loaders().find(type);
    if (it == Loaders().end()) {
        Debug::LogError(std::string("Resources.Load: no loader for the asset type of \"") + path + "\"");
        return nullptr;
    }
    std::string full = Locate(type, path);
    if (full.empty()) {
        // Callers that merely probe for an asset pass false to keep a miss quiet.
        if (logMissing) Debug::LogWarning("Resources.Load: \"" + path + "\" not found");
        return nullptr;
    }
    std::shared_ptr<void> asset = it->second.load(full, path);
    // Failures are not cached, so the next request for the path tries the disk again.
    if (!asset) return nullptr;
    void* raw = asset.get();
    // Stored only now because the loader may itself have added other assets to this cache. The
    // plain pointer was taken first, as the move empties asset.
    cache[key] = std::move(asset);
    return raw;
}

std::vector<void*> Resources::LoadAllRaw(std::type_index type, std::string_view folderIn) {
    std::vector<void*> out;
    auto it = Loaders().find(type);
    if (it == Loaders().end()) return out;
    std::string folder = NormalisePath(folderIn);
    if (!SafeRelative(folder)) return out;
    std::string dir = Root() + "/" + folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> names;
    // Looks at this folder only, not at those below it. An empty folder name means the resource
    // root.
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (std::find(it->second.exts.begin(), it->second.exts.end(), ext) == it->second.exts.end()) continue;
        names.push_back(e.path().stem().string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It also puts equal
    // names side by side for unique: a.json and a.txt both give "a", which would otherwise be
    // returned twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Loading through LoadRaw under the full resource path shares cache entries with single loads
    // of the same assets.
    for (auto& n : names)
        if (void* p = LoadRaw(type, folder.empty() ? n : folder + "/" + n, true)) out.push_back(p);
    return out;
}

// Drops the cache's owning references, so plain pointers from earlier loads must no longer be
// used. The disk count is not reset.
void Resources::ClearCache() { Cache().clear(); }
int Resources::loadsFromDisk() { return g_diskLoads; }

// The path is relative to the assets folder, not to Resources, and includes the extension. The
// result is true once the file has a valid "objects" list, even if single objects in it failed to
// build.
bool LoadScene(const std::string& scenePath) {
    std::string full = Application::assetsPath() + "/" + scenePath;
    std::string text;
    if (!Resources::ReadFile(full, text)) {
        Debug::LogError("LoadScene: cannot read " + full);
        return false;
    }
    json j;
    if (!Resources::ParseJson(text, full, "scene", j)) return false;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Debug::LogError(full + ": bad scene: no \"objects\" list");
        return false;
    }
    // Build every root first, then wake them all: no Start runs before the whole scene exists.
    std::vector<GameObject*> roots;
    for (auto& node : j["objects"]) {
        GameObject* go = BuildFromJson(node, false, full);
        // A failed object has been logged by BuildFromJson and is left out, and the rest of the
        // scene still loads.
        if (go) roots.push_back(go);
    }
    // Inactive roots are finished and added to the World too; only the activation loop passes over
    // them.
    for (GameObject* go : roots) {
        FinishBuild(go);
        World::Get().AddRoot(go);
    }
    for (GameObject* go : roots)
        if (Object::Resolve(go->slot(), go->generation()) && go->activeInHierarchy()) PropagateActivation(go, true);
    return true;
}

}  // namespace engine
