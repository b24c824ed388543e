#pragma once
// Assets by resource path under assets/Resources/, typed by what the caller asks for:
// templates (.prefab), text (.json .txt .bytes) and whatever the engine's modules register
// (materials, textures, sprites, sounds, fonts). Loaded assets live for the process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;

class TextAsset {
public:
    std::string name;
    std::string text;  // the raw bytes; text and bytes are the same data
    const std::string& bytes() const { return text; }
};

class Resources {
public:
    // fullPath: the file on disk; resPath: the path without extension.
    using Loader = std::function<std::shared_ptr<void>(const std::string& fullPath, const std::string& resPath)>;
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadRaw(typeid(T), path, true));
    }
    // The same without the "not found" log line, for callers that probe.
    template <class T>
    static T* TryLoad(std::string_view path) {
        return static_cast<T*>(LoadRaw(typeid(T), path, false));
    }
    // Every asset of that type directly in a folder, in name order.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (void* p : LoadAllRaw(typeid(T), folder)) out.push_back(static_cast<T*>(p));
        return out;
    }
    static void* LoadRaw(std::type_index type, std::string_view path, bool logMissing);
    static std::vector<void*> LoadAllRaw(std::type_index type, std::string_view folder);
    // The file that would back an asset of that type, or "" if none.
    static std::string Locate(std::type_index type, std::string_view path);
    static std::string Root();  // assets/Resources
    static void ClearCache();
    static int loadsFromDisk();

    // The whole file through the regular-file guard (FileRead.h); false when it is missing or
    // refused (a refusal is logged). Text assets are held to the table bound.
    static bool ReadFile(const std::string& path, std::string& out, size_t maxBytes = size_t(64) << 20);
    // Parses the text of `file`; on bad JSON logs "<file>: bad <what>: <reason>" and returns false.
    static bool ParseJson(const std::string& text, const std::string& file, const char* what, nlohmann::json& out);
};

// Loads a scene file (a JSON list of root objects) into the world: all objects are
// created and awakened before any Start runs.
bool LoadScene(const std::string& scenePath);

}  // namespace engine
