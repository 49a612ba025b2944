// Heroes in battle: target choice, one shot of each weapon family, bursts, death with the
// revive countdown and the revive, running in, curse, stun, the costume boost and activation.
#include "battle/hero_combat_fixture.h"

#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Heroes.h"

namespace {

using gtest_battle::HeroFight;
using W = unit_hero::Weapons;
using B = unit_bullet::BulletTypeEnum;

TEST_F(HeroFight, HeroesStandInTheirPlacesWithTheirWeapons) {
    ASSERT_NE(ted->heroSprite, nullptr);
    EXPECT_EQ(ted->object()->parent(), e->canvas_world.get());
    EXPECT_EQ(spriteOf(ted->heroSprite), std::string(strings::heroSpritePrefix) + "Ted");
    ASSERT_NE(ted->weaponSprite, nullptr);
    EXPECT_EQ(spriteOf(ted->weaponSprite), "pistol_1");
    EXPECT_EQ(ted->weaponSprite->transform().localPosition(), (rt::Vec3{0.24f, 0.02f, 900}));
    EXPECT_EQ(q->userWeapons[ted->heroWeaponIndex], unit_hero::weapon_1_oldPistol);
    EXPECT_EQ(q->userWeapons[wall->heroWeaponIndex], unit_hero::weapon_1_wallWood);
    EXPECT_EQ(wall->weaponSprite, nullptr);  // the Wall carries no weapon sprite
    // Placed at its layout point.
    const rt::Vec3 world = ted->transform().position();
    const rt::Vec3 expected = SceneTools::layoutToWorld(38, 114, 14);
    EXPECT_NEAR(world.x, expected.x, 1e-5);
    EXPECT_NEAR(world.y, expected.y, 1e-5);
    // Locked heroes are not on the field.
    EXPECT_EQ(q->userHeroes[2]->heroSprite, nullptr);
    EXPECT_FALSE(q->userHeroes[2]->object()->activeSelf());
}

TEST_F(HeroFight, TargetIsTheNearestInRangeByXOnly) {
    // Ted's old pistol reaches 170 hundredths.
    struct Case {
        const char* what;
        std::vector<float> dx;       // enemies to the right, in slot order
        std::vector<float> dy;       // their height offsets
        std::vector<int> flags;      // 1 dead, 2 windwalking, 3 invulnerable
        int expected;                // slot, or -1 for none
    };
    const Case cases[] = {
        {"nearest wins", {1.2f, 0.5f, 0.9f}, {0, 0, 0}, {0, 0, 0}, 1},
        {"exactly at range is out", {1.7f}, {0}, {0}, -1},
        {"just inside range", {1.69f}, {0}, {0}, 0},
        {"equal distances: lower slot", {0.8f, 0.8f}, {0, 0}, {0, 0}, 0},
        {"height does not count", {0.6f, 0.7f}, {0.9f, 0}, {0, 0}, 0},
        {"enemies behind count by distance", {-0.3f, 0.5f}, {0, 0}, {0, 0}, 0},
        {"dead, windwalking, invulnerable are skipped", {0.2f, 0.3f, 0.4f, 1.0f}, {0, 0, 0, 0}, {1, 2, 3, 0}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e->arrayActiveEnemy.clear();
        std::vector<unit_enemy*> made;
        const rt::Vec3 p = ted->transform().localPosition();
        for (size_t i = 0; i < c.dx.size(); ++i) {
            unit_enemy* en = enemyAt(p.x + c.dx[i], p.y + c.dy[i]);
            if (c.flags[i] == 1) en->isDead = true;
            if (c.flags[i] == 2) en->abilityWindwalk = 1;
            if (c.flags[i] == 3) en->abilityInvulnerable = 1;
            made.push_back(en);
        }
        unit_enemy* got = ted->chooseTarget();
        EXPECT_EQ(got, c.expected < 0 ? nullptr : made[c.expected]);
    }
}

TEST_F(HeroFight, OneShotOfEachWeaponFamily) {
    struct Case {
        W weapon;
        B kind;
        int bullets;  // 0: a summon weapon
        int cooldown;
        // Each bullet's damage: attack x interval at level 1, rounded down, the interval in
        // single precision (1.8 is 1.79999995, so the ice staff's 300 gives 539).
        double damage;
    };
    const Case cases[] = {
        {unit_hero::weapon_1_oldPistol, unit_bullet::bullet_normal, 1, 54, 11},
        {unit_hero::weapon_1_SMG, unit_bullet::bullet_normal, 1, 19, 2},
        {unit_hero::weapon_1_pumpShotgun, unit_bullet::bullet_normal, 1, 156, 44},
        {unit_hero::weapon_1_hunterRifle, unit_bullet::bullet_normal, 1, 144, 26},
        {unit_hero::weapon_2_IronSword, unit_bullet::bullet_normal, 1, 24, 36},
        {unit_hero::weapon_2_batStaff, unit_bullet::bullet_bat, 1, 240, 84},
        {unit_hero::weapon_2_jackOLantern, unit_bullet::bullet_pumpkin, 1, 144, 57},
        {unit_hero::weapon_3_shuriken, unit_bullet::bullet_shuriken, 1, 12, 31},
        {unit_hero::weapon_3_thiefDagger, unit_bullet::bullet_thiefDagger, 1, 66, 154},
        {unit_hero::weapon_4_magicGun, unit_bullet::bullet_magicGun, 1, 45, 281},
        {unit_hero::weapon_4_iceStaff, unit_bullet::bullet_mageIce, 1, 108, 539},
        {unit_hero::weapon_3_hellfireBow, unit_bullet::bullet_hellfireArrow, 10, 450, 180},
        {unit_hero::weapon_2_skeletonStaff, unit_bullet::bullet_normal, 0, 180, 0},
        // The war fan has no attack and still fires: it summons a shield.
        {unit_hero::weapon_3_warfan, unit_bullet::bullet_normal, 0, 510, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon);
        clearBullets();
        e->arrayActiveEnemy.clear();
        equip(ted, c.weapon);
        ted->attackCooldown = 0;
        unit_enemy* target = enemyAhead(ted, 0.6f);
        target->targetHero = ted;
        ted->attackNearest();
        EXPECT_EQ(ted->attackCooldown, c.cooldown);
        EXPECT_TRUE(target->warnShot);
        EXPECT_EQ(ted->_imageWeaponState, 2);
        EXPECT_EQ(ted->firingFrames, 14);
        const std::string fired = spriteOf(ted->weaponSprite);
        EXPECT_TRUE(fired == ted->imageWeapons + "_fire1" || fired == ted->imageWeapons + "_fire2") << fired;
        auto live = liveBullets();
        ASSERT_EQ(static_cast<int>(live.size()), c.bullets);
        if (c.bullets == 0) {
            EXPECT_FALSE(target->targetHero);
            continue;
        }
        for (unit_bullet* b : live) {
            EXPECT_EQ(b->bulletType, c.kind);
            EXPECT_EQ(b->shooter.get(), ted);
            EXPECT_EQ(b->object()->parent(), e->canvas_world.get());
            EXPECT_EQ(spriteOf(b->bulletSprite), std::string(strings::heroBulletSprites[c.kind]).substr(6));
            EXPECT_EQ(b->attack.storedInt, c.damage);
        }
        if (c.kind != unit_bullet::bullet_hellfireArrow) {
            EXPECT_EQ(live[0]->target.get(), target);
            EXPECT_EQ(live[0]->lifetimeFrames, c.kind == unit_bullet::bullet_bat ? 999999 : ted->getRange() / 4);
        }
    }
}

TEST_F(HeroFight, AttackGates) {
    unit_enemy* target = enemyAhead(wall, 0.3f);
    // The Wall with its wooden wall has no attack and no reach.
    wall->onUpdate();
    EXPECT_TRUE(liveBullets().empty());
    // With the spike wall it strikes at close range, with a plain bullet and no firing frame.
    equip(wall, unit_hero::weapon_4_spikeWall, 11);
    target->transform().setLocalPosition(wall->transform().localPosition() + rt::Vec3{0.5f, 0, 0});
    wall->attackNearest();
    ASSERT_EQ(liveBullets().size(), 1u);
    EXPECT_EQ(liveBullets()[0]->bulletType, unit_bullet::bullet_normal);
    EXPECT_EQ(wall->_imageWeaponState, 0);
    clearBullets();
    // A cursed hero does not fire; a stunned one waits for its stun first.
    enemyAhead(ted, 0.5f);
    ted->setCursed(true);
    ted->attackNearest();
    EXPECT_TRUE(liveBullets().empty());
    ted->setCursed(false);
    ted->setStunned(true);
    stepHero(ted, 119);
    EXPECT_TRUE(liveBullets().empty());
    EXPECT_EQ(ted->heroSprite->color, (rt::Color{0.11f, 0.69f, 0.88f, 1}));
    stepHero(ted);  // the stun ends
    EXPECT_EQ(ted->heroSprite->color, (rt::Color{1, 1, 1, 1}));
    EXPECT_TRUE(liveBullets().empty());
    stepHero(ted);
    EXPECT_EQ(liveBullets().size(), 1u);
}

TEST_F(HeroFight, ShurikenFiresBurstsOfSixThenReloads) {
    equip(ted, unit_hero::weapon_3_shuriken);
    enemyAhead(ted, 0.5f);
    std::vector<int> shotFrames;
    for (int f = 1; f <= 220; ++f) {
        clearBullets();
        stepHero(ted);
        if (!liveBullets().empty()) shotFrames.push_back(f);
    }
    ASSERT_GE(shotFrames.size(), 7u);
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 13) << i;
    EXPECT_EQ(shotFrames[6] - shotFrames[5], 121);
}

TEST_F(HeroFight, DeathCountdownAndRevive) {
    ted->level = 1;
    big_int_tamsu hit(1e9);
    ted->takeDamage(hit, nullptr);
    ASSERT_TRUE(ted->isDead);
    ASSERT_EQ(ted->reviveCountdown, 360);
    const std::string look = std::string(strings::heroSpritePrefix) + "Ted";
    enemyAhead(ted, 0.5f);

    stepHero(ted);
    EXPECT_EQ(ted->_imageHeroesState, 1);
    EXPECT_EQ(spriteOf(ted->heroSprite), look + std::string(strings::heroDeathSuffix1));
    stepHero(ted, 50);
    EXPECT_EQ(ted->_imageHeroesState, 2);
    EXPECT_EQ(spriteOf(ted->heroSprite), look + std::string(strings::heroDeathSuffix2));
    stepHero(ted, 40);
    EXPECT_EQ(ted->_imageHeroesState, 3);
    EXPECT_EQ(ted->findCountdownLabel(), nullptr);
    EXPECT_EQ(ted->reviveCountdown, 360);
    // The weapon fades out while the hero lies dead.
    EXPECT_LT(ted->weaponSprite->color.a, 0.2f);

    stepHero(ted);
    rt::Object* label = ted->findCountdownLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), e->canvas_menu.get());
    auto* text = label->getComponent<rt::UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "00:05");  // 359 frames left
    EXPECT_EQ(ted->heroSprite->color, (rt::Color{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_TRUE(liveBullets().empty());  // the dead do not shoot

    stepHero(ted, 358);
    EXPECT_TRUE(ted->isDead);
    EXPECT_EQ(text->text, "00:00");
    stepHero(ted);  // the countdown reaches 0
    EXPECT_FALSE(ted->isDead);
    EXPECT_EQ(ted->currentHP.storedInt, 5);  // the old pistol's 5 at level 1: full
    EXPECT_EQ(ted->_immuneCountdown, 300);
    EXPECT_EQ(ted->findCountdownLabel(), nullptr);
    EXPECT_EQ(spriteOf(ted->heroSprite), look);
    EXPECT_EQ(ted->countdownChangeWeapon, 200);

    // The weapon fades back in; the hero fires once it is back, not after the full 200 frames.
    int firstShot = 0;
    for (int f = 1; f <= 200 && !firstShot; ++f) {
        stepHero(ted);
        if (!liveBullets().empty()) firstShot = f;
    }
    EXPECT_GT(firstShot, 30);
    EXPECT_LT(firstShot, 60);
    EXPECT_EQ(ted->weaponSprite->color, (rt::Color{1, 1, 1, 1}));
    EXPECT_EQ(ted->weaponSprite->transform().localPosition(), (rt::Vec3{0.24f, 0.02f, 900}));
}

TEST_F(HeroFight, CountdownTextsAndLongCountdowns) {
    struct Case { int frames; const char* text; };
    // The label shows the count after this frame's decrement.
    const Case cases[] = {{3601 + 1, "01:00"}, {36000 + 1, "10:00"}, {35999 + 1, "09:59"}, {600 + 1, "00:10"}, {599 + 1, "00:09"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ted->isDead = true;
        ted->_imageHeroesState = 3;
        ted->reviveCountdown = c.frames;
        stepHero(ted);
        ASSERT_NE(ted->findCountdownLabel(), nullptr);
        EXPECT_EQ(ted->findCountdownLabel()->getComponent<rt::UiText>()->text, c.text);
    }
}

TEST_F(HeroFight, ImmunityBlinksAndEndsOpaque) {
    ted->revive();
    std::vector<float> alphas;
    for (int f = 0; f < 300; ++f) {
        stepHero(ted);
        alphas.push_back(ted->heroSprite->color.a);
    }
    EXPECT_EQ(alphas[0], 0.5f);
    EXPECT_EQ(alphas[30], 1.f);
    EXPECT_EQ(alphas[60], 0.5f);
    EXPECT_EQ(ted->_immuneCountdown, 0);
    // A revive in the middle of a blink: the hero still ends opaque.
    ted->_immuneCountdown = 45;
    ted->immuneBlinkFrames = 20;
    ted->immuneBlinkOn = 0;
    stepHero(ted, 45);
    EXPECT_EQ(ted->heroSprite->color.a, 1.f);
    EXPECT_EQ(ted->immuneBlinkOn, 0);
}

TEST_F(HeroFight, RunningInCyclesItsSpritesAndHidesTheWeapon) {
    const std::string look = std::string(strings::heroSpritePrefix) + "Ted";
    const std::string a = look + std::string(strings::heroRunSuffix1), b = look + std::string(strings::heroRunSuffix2),
                      c = look + std::string(strings::heroRunSuffix3);
    ted->startRunning(130);
    EXPECT_FALSE(ted->weaponSprite->object()->activeSelf());
    std::vector<std::string> seen;
    for (int f = 1; f <= 129; ++f) {
        stepHero(ted);
        if (f % 20 == 0) seen.push_back(spriteOf(ted->heroSprite));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{a, b, a, c, a, b}));
    EXPECT_TRUE(ted->isRunning);
    stepHero(ted);
    EXPECT_FALSE(ted->isRunning);
    EXPECT_EQ(spriteOf(ted->heroSprite), look);
    EXPECT_TRUE(ted->weaponSprite->object()->activeSelf());
}

TEST_F(HeroFight, AHeroThatDiesWhileRunningDiesAndRevives) {
    ted->startRunning(1000);
    stepHero(ted, 5);
    ted->isDead = true;
    ted->reviveCountdown = 10;
    stepHero(ted);
    EXPECT_EQ(ted->_imageHeroesState, 1);
    EXPECT_EQ(spriteOf(ted->heroSprite), std::string(strings::heroSpritePrefix) + "Ted" + std::string(strings::heroDeathSuffix1));
    stepHero(ted, 50 + 40 + 10);
    EXPECT_FALSE(ted->isDead);
    // The run goes on while it lasts.
    EXPECT_TRUE(ted->isRunning);
    const int left = ted->timeLimitRunning;
    stepHero(ted);
    EXPECT_EQ(ted->timeLimitRunning, left - 1);
}

TEST_F(HeroFight, AWeaponChangeDuringTheFadeInShowsTheWeaponWhole) {
    ted->weaponSprite->color.a = 0;  // as a death leaves it
    ted->revive();
    stepHero(ted, 10);
    ASSERT_EQ(ted->_imageWeaponState, 11);
    equip(ted, unit_hero::weapon_2_revolver);
    EXPECT_EQ(ted->weaponSprite->color.a, 1.f);
    EXPECT_EQ(ted->weaponSprite->transform().localPosition(), (rt::Vec3{0.24f, 0.02f, 900}));
    EXPECT_EQ(ted->_imageWeaponState, 0);
    // A change while the weapon fades out of a dead hero's hand only swaps its picture: the
    // weapon stays as faded and as far off as the fade has taken it.
    ted->isDead = true;
    ted->reviveCountdown = 500;
    stepHero(ted, 30);
    const float alpha = ted->weaponSprite->color.a;
    const rt::Vec3 at = ted->weaponSprite->transform().localPosition();
    ASSERT_LT(alpha, 1.f);
    equip(ted, unit_hero::weapon_1_oldPistol);
    EXPECT_EQ(ted->weaponSprite->color.a, alpha);
    EXPECT_EQ(ted->weaponSprite->transform().localPosition(), at);
}

TEST_F(HeroFight, CurseAndStunTints) {
    ted->setCursed(true);
    EXPECT_TRUE(ted->isCursed);
    EXPECT_EQ(ted->heroSprite->color, (rt::Color{0.1f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(ted->weaponSprite->color, (rt::Color{0.1f, 0.1f, 0.1f, 1}));
    ted->setCursed(false);
    EXPECT_EQ(ted->weaponSprite->color, (rt::Color{1, 1, 1, 1}));
    // The Wall has no weapon sprite: stun and curse skip it.
    wall->setStunned(true);
    EXPECT_EQ(wall->stunCountdown, 120);
    wall->setStunned(false);
    EXPECT_EQ(wall->stunCountdown, 0);
    // Death lifts the curse.
    ted->setCursed(true);
    ted->isDead = true;
    ted->reviveCountdown = 500;
    stepHero(ted);
    EXPECT_FALSE(ted->isCursed);
}

TEST_F(HeroFight, ClaireCostumeBoostGrowsToThirtyAndFallsBack) {
    unit_hero* claire = q->userHeroes[2].get();
    claire->activate();
    claire->images = std::string(strings::costumeC4);
    enemyAhead(claire, 0.5f);
    for (int shot = 0; shot < 40; ++shot) {
        claire->attackCooldown = 0;
        claire->attackNearest();
    }
    EXPECT_EQ(claire->speed_shinobi_boost, 30.f);
    // 260 frames without a shot (the hero is cursed so it cannot fire meanwhile).
    claire->setCursed(true);
    claire->attackCooldown = 0;
    stepHero(claire, 259);
    EXPECT_EQ(claire->speed_shinobi_boost, 30.f);
    stepHero(claire);
    EXPECT_EQ(claire->speed_shinobi_boost, 0.f);
    EXPECT_EQ(claire->speed_shinobi_countup, 0);
}

TEST_F(HeroFight, ActivationWithAFullWeaponListTakesTheFirstWeaponItCanHold) {
    unit_hero* claire = q->userHeroes[2].get();
    q->userWeapons.fill(unit_hero::weapon_2_IronWall);
    q->userWeapons[7] = unit_hero::weapon_2_revolver;
    rt::Log::clear();
    claire->activate();
    EXPECT_EQ(claire->heroWeaponIndex, 7);
    EXPECT_EQ(claire->imageWeapons, "pistol_2");
    EXPECT_TRUE(rt::Log::contains(strings::heroes::logWeaponListFull(claire->nama, 7)));
    // No weapon it can hold at all: the bare preset, never a slot outside the list.
    unit_hero* smith = q->userHeroes[3].get();
    q->userWeapons[7] = unit_hero::weapon_2_IronWall;
    smith->activate();
    EXPECT_EQ(smith->heroWeaponIndex, -1);
    EXPECT_EQ(smith->attack.storedInt, 0);
    // A free slot: the default weapon is added there.
    unit_hero* leon = q->userHeroes[4].get();
    q->userWeapons[500] = unit_hero::weapon_0_none;
    leon->activate();
    EXPECT_EQ(leon->heroWeaponIndex, 500);
    EXPECT_EQ(q->userWeapons[500], unit_hero::weapon_1_hunterRifle);
}

TEST_F(HeroFight, MacheteKnocksBackAllButBosses) {
    equip(ted, unit_hero::weapon_2_Machete);
    unit_enemy* en = enemyAhead(ted, 0.5f);
    ted->attackNearest();
    EXPECT_EQ(en->_knockbackState, 1);
    en->_knockbackState = 0;
    en->isBoss = true;
    ted->attackCooldown = 0;
    ted->attackNearest();
    EXPECT_EQ(en->_knockbackState, 0);
}

}  // namespace
