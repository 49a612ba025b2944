// Sprite lookups by name stay right when a list is replaced or changed in place.
#include <gtest/gtest.h>

#include "data/ResourceManager.h"
#include "runtime/core/Log.h"
#include "runtime/resources/Sprite.h"

namespace {

std::shared_ptr<rt::Sprite> sprite(std::string name, float ppu) {
    auto s = std::make_shared<rt::Sprite>();
    s->name = std::move(name);
    s->pixelsPerUnit = ppu;
    return s;
}

TEST(SpriteLookups, AChangedListIsSeenByTheNextLookup) {
    rt::Log::setEcho(false);
    ResourceManager rm;
    rm.spriteList_EnemyZombie = {sprite("a_w1", 1), sprite("b_w1", 2)};
    EXPECT_EQ(rm.findEnemySprite("b_w1")->pixelsPerUnit, 2);
    rm.spriteList_EnemyZombie = {sprite("b_w1", 3), sprite("a_w1", 4), sprite("c_w1", 5)};
    EXPECT_EQ(rm.findEnemySprite("b_w1")->pixelsPerUnit, 3);
    EXPECT_EQ(rm.findEnemySprite("c_w1")->pixelsPerUnit, 5);
    rm.spriteList_EnemyZombie[0] = sprite("d_w1", 6);  // same size, changed in place
    EXPECT_EQ(rm.findEnemySprite("d_w1")->pixelsPerUnit, 6);
    EXPECT_EQ(rm.findEnemySprite("b_w1"), nullptr);
    EXPECT_EQ(rm.findEnemySprite("a_w1")->pixelsPerUnit, 4);
}

}  // namespace
