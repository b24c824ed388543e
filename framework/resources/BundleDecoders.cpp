// How pictures and sounds come out of our bundles: the same decoders the built-in loaders
// use, fed from the bundle's bytes. (Templates and text are known to AssetBundle itself.)
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Texture.h"
#include "framework/resources/AssetBundle.h"

namespace {

std::string FileName(const std::string& resPath) {
    size_t slash = resPath.rfind('/');
    return slash == std::string::npos ? resPath : resPath.substr(slash + 1);
}

std::shared_ptr<void> DecodeTexture(const std::string& bytes, const std::string& res) {
    engine::Bitmap img;
    std::string err;
    if (!engine::DecodePng(bytes, img, err)) {
        engine::Debug::LogError(res + ": cannot read the picture in its bundle: " + err);
        return nullptr;
    }
    auto t = std::make_shared<engine::Texture2D>();
    t->name = FileName(res);
    t->width = img.width;
    t->height = img.height;
    t->pixels = std::move(img.pixels);
    return t;
}

std::shared_ptr<void> DecodeClip(const std::string& bytes, const std::string& res) {
    auto clip = std::make_shared<engine::AudioClip>();
    std::string err;
    if (!engine::AudioClip::Parse(FileName(res), bytes, *clip, err)) {
        engine::Debug::LogError(res + ": cannot read the sound in its bundle: " + err);
        return nullptr;
    }
    return clip;
}

struct Install {
    Install() {
        AssetBundle::RegisterDecoder(typeid(engine::Texture2D), {".png"}, DecodeTexture);
        AssetBundle::RegisterDecoder(typeid(engine::AudioClip), {".wav", ".ogg"}, DecodeClip);
    }
} g_install;

}  // namespace
