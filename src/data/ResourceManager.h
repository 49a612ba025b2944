#pragma once
// The scene component that holds the game's six sprite lists and a cache of loaded
// resources (the text tables go through it).
#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ResourceLoader.h"
#include "runtime/core/Object.h"

namespace rt {
class Sprite;
}

class ResourceManager : public rt::Component {
public:
    using SpriteList = std::vector<std::shared_ptr<rt::Sprite>>;

    SpriteList spriteList_Hero;
    SpriteList spriteList_EnemyZombie;
    SpriteList spriteList_Menu;
    SpriteList spriteList_Weapon;
    SpriteList spriteList_Items;
    SpriteList spriteList_Cards_Guardians;

    // Fills the six lists from their folders: hero, enemy, menu, weapon, items, cards and
    // guardians. Called once by the controller's start.
    void loadSpriteLists();

    // First sprite of the list with exactly that name; logs and returns null when none.
    std::shared_ptr<rt::Sprite> findHeroSprite(std::string_view name) const;
    std::shared_ptr<rt::Sprite> findEnemySprite(std::string_view name) const;

    // The resource from the cache, or freshly loaded and cached. A cached entry of another
    // type gives null (and stays); a missing resource gives null and is not cached.
    template <class T>
    std::shared_ptr<T> loadCached(std::string_view path, KORVA::ResourceType kind) {
        std::string key = cacheKey(path, kind);
        auto it = cache_.find(key);
        if (it != cache_.end()) {
            if (auto* p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
            return nullptr;
        }
        std::shared_ptr<T> loaded = ResourceLoader::load<T>(path);
        if (loaded) cache_.emplace(std::move(key), loaded);
        return loaded;
    }
    size_t cachedCount() const { return cache_.size(); }

    std::string_view typeName() const override { return "ResourceManager"; }

private:
    static std::string cacheKey(std::string_view path, KORVA::ResourceType kind);
    std::map<std::string, std::any> cache_;
};
