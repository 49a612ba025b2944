// The hero and weapon panel on the real main scene: selection and stats, the hit-point bar,
// the weapon grid's filter, order and greyed entries, and weapon changes.
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "game/fixture.h"
#include "panels/far_save.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;
namespace pn = strings::panels;

// A missing child gives "<missing>", so a check fails with a readable text and not on a null
// pointer. A child that exists must carry a TextLabel.
std::string infoText(engine& c, std::string_view child) {
    rt::Object* o = c.heroInfoPanel->findChild(child);
    return o ? o->getComponent<rt::TextLabel>()->text : std::string("<missing>");
}

rt::Object* weaponContent(engine& c) { return c.scrollViewWeapon->findChild(pn::scrollContent); }

class HeroPanel : public MainScene {
protected:
    // The save is filled before started() builds the scene. The tests using it need heroes such as
    // Claire and Leon unlocked, which fill() does.
    engine& farGame() {
        far_save::fill(save(), 420);
        return started();
    }
};

// The texts worked out from the weapon table and the level factor: a shot is attack x the
// base interval rounded down, the single-precision interval widened (0.7 acts as 0.69999999),
// the level-up cost carries the Tenjin discount.
struct StatsCase {
    // One row of input and the exact label texts expected from it. The cost is the one before the
    // discount and costText the one after; a tenjin of 0 means no such guardian. Large amounts are
    // cut to three digits, not rounded: 1293 reads "1.29K" and 1999 reads "1.99K".
    std::string_view hero, icon;
    int level;
    unit_hero::Weapons weapon;
    double cost;
    int tenjin;
    std::string_view range, interval, damage, defence, maxHp, crit, knock, expl, pierce, costText;
};
class HeroStats : public HeroPanel, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(HeroStats, SelectingAHeroShowsItsStatsCostPortraitAndFrame) {
    const StatsCase& k = GetParam();
    Qwerty& q = save();
    unit_hero* h = q.findHero(k.hero);
    h->isUnlocked = true;
    h->level = k.level;
    h->levelup_cost = big_int_tamsu(k.cost);
    q.userWeapons[30] = k.weapon;
    // The list entry and heroWeaponIndex must name the same slot. The level is set before
    // equipping, and all of this comes before started(), so the panel works from a finished state.
    h->heroWeaponIndex = 30;
    h->equipWeapon(30);
    if (k.tenjin > 0) {
        q.userGuardianList[0] = Qwerty::guardian_Tenjin;
        q.userGuardianLevel[0] = k.tenjin;
    }
    engine& c = started();
    // selectHero takes the icon's name as well as the hero's key, and iconName keeps whichever was
    // used. The second pass selects the same hero again by key, and the frame must still stand on
    // the icon.
    for (std::string_view name : {k.icon, k.hero}) {
        c.selectHero(std::string(name));
        ASSERT_EQ(c.selectedHero, h);
        EXPECT_EQ(h->iconName, name);
        EXPECT_EQ(infoText(c, pn::childName), h->fullName);
        EXPECT_EQ(infoText(c, pn::childLevel), std::to_string(k.level));
        EXPECT_EQ(infoText(c, pn::infoRange), k.range);
        EXPECT_EQ(infoText(c, pn::infoInterval), k.interval);
        EXPECT_EQ(infoText(c, pn::infoDamage), k.damage);
        EXPECT_EQ(infoText(c, pn::infoDefense), k.defence);
        EXPECT_EQ(infoText(c, pn::infoMaxHp), k.maxHp);
        EXPECT_EQ(infoText(c, pn::infoCritical), k.crit);
        EXPECT_EQ(infoText(c, pn::infoKnockBack), k.knock);
        EXPECT_EQ(infoText(c, pn::infoExplosion), k.expl);
        EXPECT_EQ(infoText(c, pn::infoPierce), k.pierce);
        EXPECT_EQ(infoText(c, pn::infoHp), k.maxHp);  // equipping leaves the hero at full health
        EXPECT_EQ(c.buttonLevelUp->findChild(pn::levelUpCost)->getComponent<rt::TextLabel>()->text, k.costText);
        // Only x and y are compared, so the frame may lie at another depth than the icon.
        rt::Vec3 frame = c.heroSelectFrame->transform().position();
        rt::Object* icon = find(k.icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(frame.x, icon->transform().position().x);
        EXPECT_FLOAT_EQ(frame.y, icon->transform().position().y);
    }
}

// The rows fit a factor equal to the level up to 50 that then grows by two per level: 49 gives 49,
// 60 gives 70 and 100 gives 150. The shooters' hit points are 5 times it, hence 245, 350 and 750.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroStats,
    ::testing::Values(
        // level 1, old pistol: 13 x 0.9 = 11.7 -> 11; hit points 5; critical 0.05 + 5 -> 5
        StatsCase{strings::heroNameTed, ui::heroIconTed, 1, unit_hero::weapon_1_oldPistol, 10, 0, "170", "0.9", "11", "0",
                  "5", "5", "0", "0", "0", "10"},
        // level 60 (factor 70), SMG: 630 x 0.33 = 207.9 -> 207; critical 4.8 -> 4, knock 3.2 -> 3;
        // Tenjin 10 takes 20 % off 5000
        StatsCase{strings::heroNameClaire, ui::heroIconClaire, 60, unit_hero::weapon_1_SMG, 5000, 10, "185", "0.33", "207",
                  "0", "350", "4", "3", "0", "0", "4.00K"},
        // level 49 (factor 49) hunter rifle: 539 x 2.4 = 1293.6 -> 1293; pierce 2.94 + 6 -> 8
        StatsCase{strings::heroNameLeon, ui::heroIconLeon, 49, unit_hero::weapon_1_hunterRifle, 1999, 0, "270", "2.4", "1.29K",
                  "0", "245", "0", "0", "0", "8", "1.99K"},
        // level 100 (factor 150) pump shotgun: 2550 x 2.6f (2.59999990) = 6629.9998 -> 6629;
        // explosion 5 + 6 -> 11
        StatsCase{strings::heroNameSmith, ui::heroIconSmith, 100, unit_hero::weapon_1_pumpShotgun, 123456, 0, "160", "2.6",
                  "6.62K", "0", "750", "0", "0", "11", "0", "123K"},
        // the Wall with the spike wall at level 2: 500 x 0.7f (0.69999999) = 349.99999 -> 349;
        // 4000 hit points doubled
        StatsCase{strings::heroNameWall, ui::heroIconWall, 2, unit_hero::weapon_4_spikeWall, 14, 0, "55", "0.7", "349", "0",
                  "8.00K", "0", "0", "0", "0", "14"},
        // the wooden wall: defence 5 x g(50) = 250, hit points 100 x 50
        StatsCase{strings::heroNameWall, ui::heroIconWall, 50, unit_hero::weapon_1_wallWood, 10, 0, "0", "0", "0", "250",
                  "5.00K", "0", "0", "0", "0", "10"}));

TEST_F(HeroPanel, ThePortraitFollowsTheHeroKeyNotTheCostume) {
    engine& c = farGame();
    // The costume name is in place before the selection, so a portrait looked up through images
    // would not come out as portrait_Claire.
    save().findHero(strings::heroNameClaire)->images = "Claire_c3";
    c.selectHero(std::string(ui::heroIconClaire));
    auto* portrait = c.heroInfoPanel->findChild(pn::infoPortrait)->getComponent<rt::SpriteRenderer>();
    ASSERT_TRUE(portrait->sprite);
    EXPECT_EQ(portrait->sprite->name, "portrait_Claire");
}

TEST_F(HeroPanel, AnUnknownNameIsLoggedAndChangesNothing) {
    engine& c = farGame();
    c.selectHero(std::string(ui::heroIconLeon));
    unit_hero* leon = c.selectedHero;
    // Clearing the log here means that a line found below comes from the unknown name and not from
    // starting the game or selecting Leon.
    rt::Log::clear();
    c.selectHero("HeroIconNobody");
    EXPECT_EQ(c.selectedHero, leon);
    EXPECT_EQ(leon->iconName, ui::heroIconLeon);
    EXPECT_EQ(infoText(c, pn::childName), leon->fullName);
    bool logged = false;
    for (const auto& l : rt::Log::lines()) logged = logged || l.text.find(pn::msgNoSuchHero) != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(HeroPanel, IconsOfLockedHeroesStayHiddenAndSmithStandsBetweenClaireAndLeon) {
    // Smith is unlocked before the scene is built, since the icons' visibility is checked right
    // after started().
    save().findHero(strings::heroNameSmith)->isUnlocked = true;
    engine& c = started();
    EXPECT_TRUE(c.HeroIconTed->activeSelf());
    EXPECT_TRUE(c.HeroIconWall->activeSelf());
    EXPECT_FALSE(c.HeroIconClaire->activeSelf());
    EXPECT_FALSE(c.HeroIconLeon->activeSelf());
    ASSERT_TRUE(c.HeroIconSmith->activeSelf());
    float x = c.HeroIconSmith->transform().position().x;
    // Hidden icons still hold their places, so Claire's and Leon's positions can be compared
    // although both are inactive.
    EXPECT_GT(x, c.HeroIconClaire->transform().position().x);
    EXPECT_LT(x, c.HeroIconLeon->transform().position().x);
}

// The expected scale is current divided by max, held between 0 and 1, and 0 where that share has
// no meaning.
struct BarCase {
    double current, max;
    float scale;
};
class HitPointBar : public HeroPanel, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HitPointBar, ShowsTheShareOfHitPointsClampedToTheBar) {
    engine& c = started();
    unit_hero* ted = save().findHero(strings::heroNameTed);
    c.selectHero(std::string(ui::heroIconTed));
    // The values are written straight into the hero after the selection, so the bar can only
    // follow them through refreshHeroHpInfo(). Only x carries the share; y stays 1 and z stays 2.
    ted->currentHP = big_int_tamsu(GetParam().current);
    ted->maxHP = big_int_tamsu(GetParam().max);
    c.refreshHeroHpInfo();
    rt::Vec3 bar = c.heroInfoPanel->findChild(pn::infoHpBar)->transform().localScale();
    EXPECT_TRUE(std::isfinite(bar.x));
    EXPECT_FLOAT_EQ(bar.x, GetParam().scale);
    EXPECT_FLOAT_EQ(bar.y, 1);
    EXPECT_FLOAT_EQ(bar.z, 2);
}

// The last three cases need more than a clamp. 0 / 0 is not a number, 10 / 0 is infinite and would
// clamp to a full bar, and a NaN compares false with both limits. All three must give an empty
// bar.
INSTANTIATE_TEST_SUITE_P(Cases, HitPointBar,
                         ::testing::Values(BarCase{100, 100, 1}, BarCase{0, 100, 0}, BarCase{40, 100, 0.4f}, BarCase{1, 3, 1.f / 3},
                                           BarCase{500, 100, 1}, BarCase{-5, 100, 0}, BarCase{0, 0, 0},
                                           BarCase{10, 0, 0},
                                           BarCase{std::numeric_limits<double>::quiet_NaN(), 100, 0}));

TEST_F(HeroPanel, TheGridShowsNewestFirstOnlyWeaponsThatFitAndGreysEveryHeldOne) {
    Qwerty& q = save();
    // Slots 3, 4 and 6 stay empty, which shows that an entry is named after its weapon slot and
    // not after its place in the grid.
    q.userWeapons[0] = unit_hero::weapon_1_oldPistol;
    q.userWeapons[1] = unit_hero::weapon_1_wallWood;
    q.userWeapons[2] = unit_hero::weapon_2_revolver;
    q.userWeapons[5] = unit_hero::weapon_2_IronWall;
    q.userWeapons[7] = unit_hero::weapon_3_ak47;
    q.findHero(strings::heroNameTed)->heroWeaponIndex = 0;
    q.findHero(strings::heroNameWall)->heroWeaponIndex = 1;
    q.findHero(strings::heroNameLeon)->heroWeaponIndex = 7;  // locked, but holds it
    engine& c = started();
    auto names = [&] {
        std::vector<std::string> out;
        for (rt::Object* e : weaponContent(c)->children())
            if (!e->isBeingDestroyed()) out.push_back(e->name());
        return out;
    };
    c.selectHero(std::string(ui::heroIconTed));
    c.refreshWeaponList();
    // Ted gets the three weapons that are not walls, highest slot first; the walls in slots 1 and
    // 5 show up only for the Wall further down.
    EXPECT_EQ(names(), (std::vector<std::string>{"weapon_7", "weapon_2", "weapon_0"}));
    // Finds the entry anew at each call, because refreshWeaponList() fills the grid again for
    // another hero.
    auto entry = [&](std::string_view n) { return weaponContent(c)->findChild(n); };
    for (std::string_view held : {"weapon_7", "weapon_0"}) {
        // A held entry has no button component at all, so there is nothing to click; the grey
        // colour and the label only show it. Slot 7 counts as held although Leon is locked.
        EXPECT_EQ(entry(held)->getComponent<rt::UiButton>(), nullptr) << held;
        EXPECT_EQ(entry(held)->getComponent<rt::UiImage>()->color, rt::Color(0.3f, 0.3f, 0.3f, 1)) << held;
        EXPECT_NE(entry(held)->findChild(pn::inUseLabel), nullptr);
    }
    ASSERT_NE(entry("weapon_2")->getComponent<rt::UiButton>(), nullptr);

    c.selectHero(std::string(ui::heroIconWall));
    c.refreshWeaponList();
    EXPECT_EQ(names(), (std::vector<std::string>{"weapon_5", "weapon_1"}));
    EXPECT_EQ(entry("weapon_1")->getComponent<rt::UiButton>(), nullptr);

    // A free entry's click equips it.
    q.findHero(strings::heroNameTed)->equipWeapon(0);
    // The grid still shows the Wall's choice, so Ted is selected again first. Equipping him just
    // before filled his hit points, without which the change would be refused.
    c.selectHero(std::string(ui::heroIconTed));
    c.refreshWeaponList();
    entry("weapon_2")->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(q.findHero(strings::heroNameTed)->heroWeaponIndex, 2);
}

TEST_F(HeroPanel, AWeaponChangeKeepsDamageTakenButNeverHealsAndIsSaved) {
    Qwerty& q = save();
    q.userWeapons[0] = unit_hero::weapon_1_oldPistol;
    q.userWeapons[1] = unit_hero::weapon_2_IronSword;  // more hit points
    q.userWeapons[2] = unit_hero::weapon_1_SMG;
    unit_hero* ted = q.findHero(strings::heroNameTed);
    ted->heroWeaponIndex = 0;
    ted->equipWeapon(0);
    engine& c = started();
    c.selectHero(std::string(ui::heroIconTed));
    // 3 of 5 hit points are left. The sword allows more, but the change must neither refill the
    // hero nor scale the 3 up.
    ted->currentHP = big_int_tamsu(3);
    c.changeWeapon(1);
    EXPECT_EQ(ted->heroWeaponIndex, 1);
    EXPECT_EQ(ted->currentHP.storedInt, 3);
    EXPECT_EQ(ted->countdownChangeWeapon, 100);
    // Far above what the SMG allows, so the change has to cut the value down to the new maximum.
    // No frame has run since the first change, so its countdown of 100 is still set and does not
    // hold up a second one.
    ted->currentHP = big_int_tamsu(1e9);
    c.changeWeapon(2);
    EXPECT_EQ(ted->currentHP.storedInt, 5);  // the SMG's 5 hit points at level 1
    frame();
    // Ted's weapon is stored under number 1. The fallback of -9 is no slot, so a key that was
    // never written cannot pass for a saved one.
    EXPECT_EQ(rt::Prefs::instance().getInt(strings::numberedKey(strings::prefixHeroWeaponIndex, 1), -9), 2);
    EXPECT_EQ(infoText(c, pn::infoHp), "5");
}

TEST_F(HeroPanel, WeaponChangesWaitForBlockingWindowsAndFallenHeroes) {
    Qwerty& q = save();
    q.userWeapons[0] = unit_hero::weapon_1_oldPistol;
    q.userWeapons[1] = unit_hero::weapon_1_SMG;
    q.userWeapons[2] = unit_hero::weapon_1_wallWood;
    q.userWeapons[3] = unit_hero::weapon_2_IronWall;
    q.findHero(strings::heroNameTed)->heroWeaponIndex = 0;
    q.findHero(strings::heroNameWall)->heroWeaponIndex = 2;
    engine& c = started();
    unit_hero* ted = q.findHero(strings::heroNameTed);
    ted->equipWeapon(0);
    c.selectHero(std::string(ui::heroIconTed));
    // Only the flags are set, without opening the windows. Each is cleared again before the next,
    // so that every one of the five is shown to block by itself.
    for (bool engine::*flag : {&engine::isChallengePanelOpen, &engine::isCostumePanelOpen, &engine::isCraftingPanelOpen,
                               &engine::isGuardianPickOpen, &engine::isRebirthPanelOpen}) {
        c.*flag = true;
        c.changeWeapon(1);
        EXPECT_EQ(ted->heroWeaponIndex, 0);
        c.*flag = false;
    }
    // These three windows let the change through. Going back to slot 0 gives the next pass the
    // same start, so that reaching slot 1 proves something each time.
    for (bool engine::*flag : {&engine::isOptionsOpen, &engine::isAchievementPanelOpen, &engine::isRewardPopupOpen}) {
        c.*flag = true;
        c.changeWeapon(1);
        EXPECT_EQ(ted->heroWeaponIndex, 1);
        c.changeWeapon(0);
        c.*flag = false;
    }
    // The slot names a weapon the hero could otherwise take: the SMG for Ted, the iron wall for
    // the Wall. The refusal can therefore only come from the hero being down.
    struct Down {
        std::string_view icon, message;
        int slot;
    };
    for (auto d : {Down{ui::heroIconTed, pn::msgShooterDown, 1}, Down{ui::heroIconWall, pn::msgWallDown, 3}}) {
        c.selectHero(std::string(d.icon));
        unit_hero* h = c.selectedHero;
        int before = h->heroWeaponIndex;
        h->currentHP = big_int_tamsu(0);
        c.messageTimer = 0;
        c.changeWeapon(d.slot);
        EXPECT_EQ(h->heroWeaponIndex, before);
        ASSERT_TRUE(c.messagePopup);
        // A shooter and the Wall have different messages, so a popup left from the first pass
        // would not match in the second.
        EXPECT_EQ(c.messagePopup->getComponent<rt::TextLabel>()->text, d.message);
    }
}

}  // namespace
