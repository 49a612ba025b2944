// The challenge window: locks, tabs, exchange rows, purchases and the start.
#include "game/fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

class Challenge : public MainScene {
protected:
    engine& opened(int stage) {
        save().userStage = stage;
        save().userEvent[Qwerty::event_challengeLocked] = 1;
        started();
        e->openChallengePanel();
        frame(10);
        return *e;
    }
    rt::Object* tab(int n) {
        return e->challengeWindow.challengeTabContent->findChild(std::string(prog::challengeTabPrefixName) + std::to_string(n));
    }
    std::vector<rt::Object*> rows() {
        std::vector<rt::Object*> out;
        for (auto* r : e->challengeWindow.challengeRowContent->children())
            if (!r->isBeingDestroyed()) out.push_back(r);
        return out;
    }
    rt::Object* row(std::string_view name) {
        for (auto* r : rows())
            if (r->name() == std::string(prog::exchangeRowPrefix) + std::string(name)) return r;
        return nullptr;
    }
    void buy(rt::Object* r) { r->findChild(prog::exchangeBuy)->getComponent<rt::UiButton>()->click(); }
    void give(Qwerty::Items item, int count) {
        save().userInventoryList[0] = item;
        save().userInventoryNumber[0] = count;
    }
};

TEST_F(Challenge, ALockedFeatureOnlyShowsItsMessage) {
    engine& c = started();
    EXPECT_EQ(c.buttonChallenge->getComponent<rt::SpriteRenderer>()->color.r, 0.3f);
    c.onButton(std::string(ui::buttonChallenge));
    EXPECT_FALSE(c.isChallengePanelOpen);
    EXPECT_FALSE(c.challengeWindow.challengePanel);
    EXPECT_GT(c.messageTimer, 0);
}

TEST_F(Challenge, TabsUnlockByStage) {
    engine& c = opened(104);
    rt::Object* lock = tab(2)->findChild(prog::challengeLockName);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getComponent<rt::UiText>()->text, prog::challengeLockText(105));
    EXPECT_FLOAT_EQ(tab(2)->getComponent<rt::UiImage>()->color.r, 0.1f);
    EXPECT_NE(tab(3)->findChild(prog::challengeLockName), nullptr);
    // A locked tab cannot be chosen.
    tab(2)->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(c.selectedChallenge, 1);
    c.onButton(std::string(prog::closeButton));
    frame(11);
    save().userStage = 105;
    c.onButton(std::string(ui::buttonChallenge));
    frame();
    EXPECT_EQ(tab(2)->findChild(prog::challengeLockName), nullptr);
    EXPECT_FLOAT_EQ(tab(2)->getComponent<rt::UiImage>()->color.r, 1.f);
    tab(2)->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(c.selectedChallenge, 2);
    EXPECT_EQ(c.challengeCurrencyItem, Qwerty::items_sengokuCoin);
    frame();
    EXPECT_EQ(rows().size(), 9u);  // two cards, three costumes, four weapons
}

TEST_F(Challenge, CostumeRowsListOnlyCostumesNotOwned) {
    save().userCostume_claire[1] = 1;
    engine& c = opened(50);
    EXPECT_EQ(rows().size(), 8u);  // two cards, two costumes, four weapons
    (void)c;
}

TEST_F(Challenge, APurchasePaysOnceAndGreysTheButtonsWithinTenFrames) {
    give(Qwerty::items_pumpkin, 100);
    engine& c = opened(50);
    EXPECT_EQ(c.challengeCurrencyCount, 100);
    std::string staff = Qwerty::getWeaponName(unit_hero::weapon_2_batStaff);
    rt::Object* r = row(staff);
    ASSERT_NE(r, nullptr);
    buy(r);
    buy(r);  // the second tap finds 20: nothing
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 20);
    int owned = 0;
    for (auto w : save().userWeapons)
        if (w == unit_hero::weapon_2_batStaff) ++owned;
    EXPECT_EQ(owned, 1);
    frame(10);
    EXPECT_EQ(c.challengeCurrencyCount, 20);
    EXPECT_FLOAT_EQ(row(staff)->findChild(prog::exchangeBuy)->getComponent<rt::UiImage>()->color.r, 0.3f);
}

TEST_F(Challenge, ACostumeIsChargedOnceAndAFullWeaponListIsNotCharged) {
    give(Qwerty::items_pumpkin, 500);
    save().userEvent[Qwerty::event_tutorial_costume] = 1;
    engine& c = opened(50);
    rt::Object* ted = nullptr;
    for (auto* r : rows())
        if (r->findChild(prog::exchangePicture)->getComponent<rt::UiImage>()->sprite ==
            SceneTools::loadSprite(strings::costumeIconsTed[1]))
            ted = r;
    ASSERT_NE(ted, nullptr);
    buy(ted);
    buy(ted);
    EXPECT_EQ(save().userCostume_ted[1], 1);
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 500 - 120);
    save().userWeapons.fill(unit_hero::weapon_1_oldPistol);
    buy(row(Qwerty::getWeaponName(unit_hero::weapon_2_Machete)));
    EXPECT_EQ(Qwerty::getItemCount(Qwerty::items_pumpkin), 380);
    (void)c;
}

TEST_F(Challenge, StartBeginsTheChallengeAndHidesTheStartButton) {
    engine& c = opened(50);
    c.onButton(std::string(prog::challengeStartButton));
    EXPECT_EQ(c._gameChallengeActive, ui::challengeKey1);
    EXPECT_EQ(c._gameChallengeMaxStage, 10);
    ASSERT_TRUE(c._gameChallenge_bg);
    ASSERT_TRUE(c._gameChallenge_floor);
    EXPECT_EQ(c._gameChallenge_bg->getComponent<rt::SpriteRenderer>()->color.a, 0.f);
    // The 10 frames after closing swallow clicks, then the flag clears.
    EXPECT_TRUE(c.isChallengePanelOpen);
    c.onButton(std::string(prog::challengeStartButton));
    frame(10);
    EXPECT_FALSE(c.isChallengePanelOpen);
    frame(60);
    EXPECT_FLOAT_EQ(c._gameChallenge_bg->getComponent<rt::SpriteRenderer>()->color.a, 1.f);
    c.onButton(std::string(ui::buttonChallenge));
    frame(10);
    EXPECT_FALSE(c.challengeWindow.challengePanel->findChild(prog::challengeStartButton)->activeSelf());
}

}  // namespace
