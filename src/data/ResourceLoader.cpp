/*
 * Turns a path into a typed resource by handing it to rt::Resources, with one specialisation of
 * load per supported type. Sprites and audio clips are passed on as received, while texts and
 * templates are wrapped in a small struct that also keeps the path.
 */
#include "data/ResourceLoader.h"

#include "runtime/resources/Resources.h"

namespace KORVA {
std::string_view resourceTypeName(ResourceType kind) {
    switch (kind) {
        case ResourceType::Prefab: return "Prefab";
        case ResourceType::Sprite: return "Sprite";
        case ResourceType::AudioClip: return "AudioClip";
        case ResourceType::TextAsset: return "TextAsset";
    }
    // Reached only by a value cast from outside the enumeration.
    return "Unknown";
}
}  // namespace KORVA

std::vector<std::shared_ptr<rt::Sprite>> ResourceLoader::loadAllSprites(std::string_view folder) {
    return rt::Resources::loadSpriteFolder(folder);
}

template <>
std::shared_ptr<rt::Sprite> ResourceLoader::load<rt::Sprite>(std::string_view path) {
    return rt::Resources::loadSprite(path);
}

template <>
std::shared_ptr<rt::AudioClip> ResourceLoader::load<rt::AudioClip>(std::string_view path) {
    return rt::Resources::loadAudio(path);
}

template <>
std::shared_ptr<TextAsset> ResourceLoader::load<TextAsset>(std::string_view path) {
    auto text = rt::Resources::loadText(path);
    if (!text) return nullptr;
    // The path is copied because a string_view does not own its characters; the text is moved to
    // avoid a second copy.
    return std::make_shared<TextAsset>(TextAsset{std::string(path), std::move(*text)});
}

template <>
std::shared_ptr<Prefab> ResourceLoader::load<Prefab>(std::string_view path) {
    const nlohmann::json* json = rt::Resources::loadTemplate(path);
    if (!json) return nullptr;
    return std::make_shared<Prefab>(Prefab{std::string(path), json});
}
