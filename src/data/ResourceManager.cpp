#include "data/ResourceManager.h"

#include <fmt/format.h>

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

static std::shared_ptr<rt::Sprite> findIn(const ResourceManager::SpriteList& list, std::string_view name,
                                          std::string_view message) {
    for (const auto& s : list)
        if (s && s->name == name) return s;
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
