#pragma once
// Loading of game resources by path, for the resource manager and the table loader.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Sprite;
class AudioClip;
}  // namespace rt

namespace KORVA {
// Kinds of resources.
enum class ResourceType : int { Prefab = 0, Sprite = 1, AudioClip = 2, TextAsset = 3 };
// The kind's enumeration name ("TextAsset").
std::string_view resourceTypeName(ResourceType kind);
}  // namespace KORVA

// A text resource (a table): its path and its text.
struct TextAsset {
    std::string path;
    std::string text;
};

// An object template (JSON) by path; the JSON itself stays in the resource cache.
struct Prefab {
    std::string path;
    const nlohmann::json* json = nullptr;
};

class ResourceLoader {
public:
    ResourceLoader() = delete;

    // Every sprite of the folder, in the order the resources give them; empty when none.
    static std::vector<std::shared_ptr<rt::Sprite>> loadAllSprites(std::string_view folder);

    // The resource of type T at the path, or null. T is rt::Sprite, rt::AudioClip,
    // TextAsset (the path with its extension) or Prefab.
    template <class T>
    static std::shared_ptr<T> load(std::string_view path);
};

template <>
std::shared_ptr<rt::Sprite> ResourceLoader::load<rt::Sprite>(std::string_view path);
template <>
std::shared_ptr<rt::AudioClip> ResourceLoader::load<rt::AudioClip>(std::string_view path);
template <>
std::shared_ptr<TextAsset> ResourceLoader::load<TextAsset>(std::string_view path);
template <>
std::shared_ptr<Prefab> ResourceLoader::load<Prefab>(std::string_view path);
