#include "data/ResourceManager.h"

#include <fmt/format.h>

#include <string>
#include <unordered_map>

#include "runtime/core/Log.h"
#include "runtime/resources/Sprite.h"
#include "strings/Art.h"
#include "strings/Data.h"

void ResourceManager::loadSpriteLists() {
    spriteList_Hero = ResourceLoader::loadAllSprites(strings::spriteFolderHero);
    spriteList_EnemyZombie = ResourceLoader::loadAllSprites(strings::spriteFolderEnemy);
    spriteList_Menu = ResourceLoader::loadAllSprites(strings::spriteFolderMenu);
    spriteList_Weapon = ResourceLoader::loadAllSprites(strings::spriteFolderWeapon);
    spriteList_Items = ResourceLoader::loadAllSprites(strings::spriteFolderItems);
    spriteList_Cards_Guardians = ResourceLoader::loadAllSprites(strings::spriteFolderCardsGuardians);
}

namespace {

// Index of a sprite list by name (the first sprite of each name), so that the hundreds of
// lookups of a wave's set-up do not each walk the list. Rebuilt when the list changes; a
// name the index does not hold is looked for along the list as before.
struct NameIndex {
    const void* data = nullptr;
    size_t size = 0;
    std::unordered_map<std::string, size_t> first;
};

const ResourceManager::SpriteList::value_type* lookUp(const ResourceManager::SpriteList& list,
                                                      std::string_view name) {
    static std::unordered_map<const ResourceManager::SpriteList*, NameIndex> indexes;
    NameIndex& index = indexes[&list];
    if (index.data != list.data() || index.size != list.size()) {
        index.data = list.data();
        index.size = list.size();
        index.first.clear();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]) index.first.emplace(list[i]->name, i);
    }
    if (auto it = index.first.find(std::string(name)); it != index.first.end()) {
        const auto& s = list[it->second];
        if (s && s->name == name) return &s;
        index.data = nullptr;  // changed in place: rebuilt on the next call
    }
    for (const auto& s : list)
        if (s && s->name == name) return &s;
    return nullptr;
}

}  // namespace

static std::shared_ptr<rt::Sprite> findIn(const ResourceManager::SpriteList& list, std::string_view name,
                                          std::string_view message) {
    if (const auto* s = lookUp(list, name)) return *s;
    rt::Log::errorf("{}{}", message, name);
    return nullptr;
}

std::shared_ptr<rt::Sprite> ResourceManager::findHeroSprite(std::string_view name) const {
    return findIn(spriteList_Hero, name, strings::msgHeroSpriteMissing);
}

std::shared_ptr<rt::Sprite> ResourceManager::findEnemySprite(std::string_view name) const {
    return findIn(spriteList_EnemyZombie, name, strings::msgEnemySpriteMissing);
}

std::string ResourceManager::cacheKey(std::string_view path, KORVA::ResourceType kind) {
    return fmt::format(fmt::runtime(strings::resourceCacheKey), KORVA::resourceTypeName(kind), path);
}
