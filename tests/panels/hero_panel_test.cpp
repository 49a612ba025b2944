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

std::string infoText(engine& c, std::string_view child) {
    rt::Object* o = c.heroInfoPanel->findChild(child);
    return o ? o->getComponent<rt::TextLabel>()->text : std::string("<missing>");
}

rt::Object* weaponContent(engine& c) { return c.scrollViewWeapon->findChild(pn::scrollContent); }

class HeroPanel : public MainScene {
protected:
    engine& farGame() {
        far_save::fill(save(), 420);
        return started();
    }
};

TEST_F(HeroPanel, SelectingAHeroShowsItsRealStatsCostPortraitAndFrame) {
    engine& c = farGame();
    for (std::string_view name : {ui::heroIconClaire, std::string_view(strings::heroNameClaire)}) {
        c.selectHero(std::string(name));
        unit_hero* claire = save().findHero(strings::heroNameClaire);
        ASSERT_EQ(c.selectedHero, claire);
        EXPECT_EQ(claire->iconName, name);
        EXPECT_EQ(infoText(c, pn::childName), claire->fullName);
        EXPECT_EQ(infoText(c, pn::childLevel), std::to_string(claire->level));
        EXPECT_EQ(infoText(c, pn::infoRange), std::to_string(claire->getRange()));
        EXPECT_EQ(infoText(c, pn::infoInterval), fmt::format("{}", claire->getAttackInterval()));
        EXPECT_EQ(infoText(c, pn::infoDamage), claire->getShotDamage().toDisplayText());
        EXPECT_EQ(infoText(c, pn::infoDefense), claire->getDefense().toDisplayText());
        EXPECT_EQ(infoText(c, pn::infoMaxHp), claire->getMaxHp().toDisplayText());
        EXPECT_EQ(infoText(c, pn::infoCritical), std::to_string(claire->getCriticalChance()));
        EXPECT_EQ(infoText(c, pn::infoKnockBack), std::to_string(claire->getTeleportChance()));
        EXPECT_EQ(infoText(c, pn::infoExplosion), std::to_string(claire->getExplosionChance()));
        EXPECT_EQ(infoText(c, pn::infoPierce), std::to_string(claire->getPierceChance()));
        EXPECT_EQ(infoText(c, pn::infoHp), claire->currentHP.toDisplayText());
        EXPECT_EQ(c.buttonLevelUp->findChild(pn::levelUpCost)->getComponent<rt::TextLabel>()->text,
                  claire->getLevelUpCost().toDisplayText());
        EXPECT_NE(claire->getShotDamage().storedInt, 0);
        rt::Vec3 frame = c.heroSelectFrame->transform().position(), icon = c.HeroIconClaire->transform().position();
        EXPECT_FLOAT_EQ(frame.x, icon.x);
        EXPECT_FLOAT_EQ(frame.y, icon.y);
    }
    // The portrait follows the hero key, not the costume worn.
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
    save().findHero(strings::heroNameSmith)->isUnlocked = true;
    engine& c = started();
    EXPECT_TRUE(c.HeroIconTed->activeSelf());
    EXPECT_TRUE(c.HeroIconWall->activeSelf());
    EXPECT_FALSE(c.HeroIconClaire->activeSelf());
    EXPECT_FALSE(c.HeroIconLeon->activeSelf());
    ASSERT_TRUE(c.HeroIconSmith->activeSelf());
    float x = c.HeroIconSmith->transform().position().x;
    EXPECT_GT(x, c.HeroIconClaire->transform().position().x);
    EXPECT_LT(x, c.HeroIconLeon->transform().position().x);
}

struct BarCase {
    double current, max;
    float scale;
};
class HitPointBar : public HeroPanel, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HitPointBar, ShowsTheShareOfHitPointsClampedToTheBar) {
    engine& c = started();
    unit_hero* ted = save().findHero(strings::heroNameTed);
    c.selectHero(std::string(ui::heroIconTed));
    ted->currentHP = big_int_tamsu(GetParam().current);
    ted->maxHP = big_int_tamsu(GetParam().max);
    double shownMax = ted->getMaxHp().storedInt;
    c.refreshHeroHpInfo();
    float x = c.heroInfoPanel->findChild(pn::infoHpBar)->transform().localScale().x;
    EXPECT_TRUE(std::isfinite(x));
    if (GetParam().scale < 0) {
        EXPECT_NEAR(x, GetParam().current / shownMax, 1e-6);
    } else {
        EXPECT_EQ(x, GetParam().scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HitPointBar,
                         ::testing::Values(BarCase{100, 100, 1}, BarCase{0, 100, 0}, BarCase{40, 100, -1},
                                           BarCase{500, 100, 1}, BarCase{-5, 100, 0}, BarCase{0, 0, 0},
                                           BarCase{10, 0, 0},
                                           BarCase{std::numeric_limits<double>::quiet_NaN(), 100, 0}));

TEST_F(HeroPanel, TheGridShowsNewestFirstOnlyWeaponsThatFitAndGreysEveryHeldOne) {
    Qwerty& q = save();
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
    EXPECT_EQ(names(), (std::vector<std::string>{"weapon_7", "weapon_2", "weapon_0"}));
    auto entry = [&](std::string_view n) { return weaponContent(c)->findChild(n); };
    for (std::string_view held : {"weapon_7", "weapon_0"}) {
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
    ted->currentHP = big_int_tamsu(3);
    c.changeWeapon(1);
    EXPECT_EQ(ted->heroWeaponIndex, 1);
    EXPECT_EQ(ted->currentHP.storedInt, 3);
    EXPECT_EQ(ted->countdownChangeWeapon, 100);
    ted->currentHP = big_int_tamsu(1e9);
    c.changeWeapon(2);
    EXPECT_EQ(ted->currentHP.storedInt, ted->getMaxHp().storedInt);
    frame();
    EXPECT_EQ(rt::Prefs::instance().getInt(strings::numberedKey(strings::prefixHeroWeaponIndex, 1), -9), 2);
    EXPECT_EQ(infoText(c, pn::infoHp), ted->currentHP.toDisplayText());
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
    for (bool engine::*flag : {&engine::isChallengePanelOpen, &engine::isCostumePanelOpen, &engine::isCraftingPanelOpen,
                               &engine::isGuardianPickOpen, &engine::isRebirthPanelOpen}) {
        c.*flag = true;
        c.changeWeapon(1);
        EXPECT_EQ(ted->heroWeaponIndex, 0);
        c.*flag = false;
    }
    for (bool engine::*flag : {&engine::isOptionsOpen, &engine::isAchievementPanelOpen, &engine::isRewardPopupOpen}) {
        c.*flag = true;
        c.changeWeapon(1);
        EXPECT_EQ(ted->heroWeaponIndex, 1);
        c.changeWeapon(0);
        c.*flag = false;
    }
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
        EXPECT_EQ(c.messagePopup->getComponent<rt::TextLabel>()->text, d.message);
    }
}

}  // namespace
