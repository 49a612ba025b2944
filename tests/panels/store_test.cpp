// The store: rows by stage, purchases, the video cooldown and the watched videos.
#include "game/fixture.h"
#include "battle/DropItem.h"
#include "data/GlobalConfig.h"
#include "strings/Data.h"
#include "platform/RewardedAdHelper.h"
#include "platform/sdk/OfflineAdSdk.h"
#include "runtime/render/Ui.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace prog = strings::prog;
namespace ui = strings::ui;

class Store : public MainScene {
protected:
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const auto& r : e->store.storeRows) out.push_back(r[4]);
        return out;
    }
    int rowOf(std::string_view title) {
        for (size_t i = 0; i < e->store.storeRows.size(); ++i)
            if (e->store.storeRows[i][4] == title) return static_cast<int>(i);
        return -1;
    }
    adsdk::OfflineAdSdk& sdk() { return static_cast<adsdk::OfflineAdSdk&>(adsdk::current()); }
    // The scene's service has started and loaded its placement.
    engine& ready() {
        started();
        frame(1 + adsdk::OfflineAdSdk::loadFrames);
        return *e;
    }
    // A watched video: the break and the 0.2 s until the service pays.
    void watchToTheEnd() { frame(adsdk::OfflineAdSdk::breakFrames + 14); }
    rt::UiText* priceLabel(int row) {
        rt::Object* content = e->scrollViewStore->findChild(prog::listContent);
        rt::Object* r = content->findChild(std::string(prog::storeRowPrefix) + std::to_string(row));
        return r ? r->findChild(prog::storePriceChild)->getComponent<rt::UiText>() : nullptr;
    }
};

TEST_F(Store, RowsFollowTheStage) {
    save().userStage = 20;
    engine& c = started();
    using V = std::vector<std::string>;
    const std::string fd(prog::freeDiamondTitle), gp(prog::goldPackTitle), jp(prog::jackpotTitle),
        rb(prog::rebirthOfferTitle), t(prog::costumeOfferTitles[0]), cl(prog::costumeOfferTitles[1]),
        l(prog::costumeOfferTitles[2]);
    EXPECT_EQ(titles(), (V{fd, gp, jp}));
    save().userStage = 21;
    c.buildStoreRows();
    EXPECT_EQ(titles(), (V{fd, gp, jp, t, cl, l}));
    save().userStage = 100;
    save().userCostume_claire[4] = 1;
    c.buildStoreRows();
    EXPECT_EQ(titles(), (V{fd, gp, jp, t, l}));
    save().userStage = 101;
    c.buildStoreRows();
    EXPECT_EQ(titles(), (V{fd, gp, rb, jp, t, l}));
    EXPECT_EQ(c.scrollViewStore->findChild(prog::listContent)->children().size(), 6u);
}

TEST_F(Store, ExactDiamondsBuyAndShortDiamondsDoNot) {
    save().userEnemyHP.storedInt = 1000;  // a pack of 500 is 90 x 500 gold
    save().userDiamond.storedInt = 19;
    engine& c = started();
    int pack = rowOf(prog::goldPackTitle);
    c.buyStoreRow(pack);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, 19);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, 0);
    EXPECT_GT(c.messageTimer, 0);
    save().userDiamond.storedInt = 20;
    c.buyStoreRow(pack);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, 0);
    EXPECT_DOUBLE_EQ(save().userGold.storedInt, 45000);
    save().userDiamond.storedInt = 30;
    c.buyStoreRow(rowOf(prog::jackpotTitle));
    EXPECT_EQ(save().userCardList[0], Qwerty::cards_jackpot);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, 0);
}

// A pack is 9 % of the enemy hit points, rounded down, times 500: below 12 hit points that
// is no gold at all (11 x 0.09 is 0.99). Such a pack says so, looks unavailable and takes no
// diamonds; from 12 on it sells 500 gold and more.
TEST_F(Store, AGoldPackOfNoGoldIsNotSold) {
    struct Row {
        double enemyHp, gold;
    };
    engine& c = started();
    for (Row r : {Row{10, 0}, Row{11, 0}, Row{12, 500}, Row{23, 1000}}) {
        SCOPED_TRACE(r.enemyHp);
        save().userEnemyHP.storedInt = r.enemyHp;
        save().userGold.storedInt = 0;
        save().userDiamond.storedInt = 25;
        c.buildStoreRows();
        frame();  // the old rows go at the end of the frame
        const int pack = rowOf(prog::goldPackTitle);
        ASSERT_GE(pack, 0);
        const bool empty = r.gold == 0;
        const std::string description = c.store.storeRows[pack][5];
        EXPECT_EQ(description == prog::goldPackEmptyText, empty) << description;
        EXPECT_EQ(description.find(" 0 ") != std::string::npos, false) << description;
        rt::Object* content = c.scrollViewStore->findChild(prog::listContent);
        rt::Object* button =
            content->findChild(std::string(prog::storeRowPrefix) + std::to_string(pack))->findChild(prog::storeButtonChild);
        const rt::Color grey{0.3f, 0.3f, 0.3f, 1}, shown = button->getComponent<rt::UiImage>()->color;
        EXPECT_EQ(shown == grey, empty);
        c.messageTimer = 0;
        c.buyStoreRow(pack);
        EXPECT_DOUBLE_EQ(save().userGold.storedInt, r.gold);
        EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, empty ? 25 : 5);
        EXPECT_EQ(c.messageTimer > 0, empty);  // the refusal is told
    }
}

// The store sells each outfit under the name the outfit window shows for it, and says whose
// it is.
TEST_F(Store, AnOutfitOfferGoesByTheOutfitsOwnName) {
    save().userStage = 21;
    engine& c = started();
    const std::string_view heroes[] = {prog::heroKeyTed, prog::heroKeyClaire, prog::heroKeyLeon};
    for (std::string_view hero : heroes) {
        SCOPED_TRACE(hero);
        auto costumes = c.globalConfig->costumesOf(hero);
        ASSERT_GE(costumes.size(), 5u);
        const Costume& offered = *costumes[4];  // the offers unlock slot 4
        const int row = rowOf(offered.name);
        ASSERT_GE(row, 0) << "no store row named " << offered.name;
        EXPECT_EQ(c.store.storeRows[row][10], hero);
        EXPECT_NE(c.store.storeRows[row][5].find(std::string(hero) + "'s"), std::string::npos)
            << c.store.storeRows[row][5];
    }
}

TEST_F(Store, TheRebirthOfferPaysTheTokensOfThePurchaseAndIsGoneAfterARebirth) {
    save().userStage = 150;
    save().userDiamond.storedInt = 250;
    engine& c = started();
    int offer = rowOf(prog::rebirthOfferTitle);
    ASSERT_GE(offer, 0);
    c.rebirthWindow.rebirthTokenReward = 0;  // what a drop run left behind
    size_t drops = scene->findComponents<DropItem>(true).size();
    c.buyStoreRow(offer);
    // Stage 150: 15 stage points, five heroes at level 1 give 5 / 10 = 0 level points, the
    // multiplier (150 / 50) x 0.5 = 1.5 makes 22.5 -> 22 tokens: a drop of 15 and one of 7.
    std::vector<double> tokens;
    for (DropItem* d : scene->findComponents<DropItem>(true))
        if (d->dropType == DropItem::drop_token) tokens.push_back(d->amount.storedInt);
    EXPECT_EQ(scene->findComponents<DropItem>(true).size(), drops + 2);
    EXPECT_EQ(tokens, (std::vector<double>{15, 7}));
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, 150);
    // Below stage 101 the stale row is refused without a charge and the list drops it.
    save().userStage = 100;
    c.buyStoreRow(offer);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, 150);
    EXPECT_EQ(rowOf(prog::rebirthOfferTitle), -1);
    // A rebirth rebuilds the list at once.
    save().userStage = 150;
    c.buildStoreRows();
    c.performRebirth();
    EXPECT_EQ(rowOf(prog::rebirthOfferTitle), -1);
}

TEST_F(Store, CooldownTexts) {
    const std::pair<int, std::string_view> cases[] = {{60, "01:00"}, {59, "00:59"}, {5, "00:05"}, {0, "00:00"},
                                                      {600, "10:00"}, {754, "12:34"}, {-1, "00:00"}};
    for (auto [s, text] : cases) EXPECT_EQ(prog::cooldownText(s), text) << s;
}

TEST_F(Store, AWatchedFreeDiamondVideoPaysOnceShowsWhatItPaidAndStartsTheCooldown) {
    engine& c = ready();
    double diamonds = save().userDiamond.storedInt;
    c.watchStoreVideo(rowOf(prog::freeDiamondTitle));
    EXPECT_TRUE(sdk().showing());
    watchToTheEnd();
    double paid = save().userDiamond.storedInt - diamonds;
    EXPECT_DOUBLE_EQ(paid, std::stod(std::string(prog::videoDiamondAmount)));
    EXPECT_TRUE(c.isRewardPopupOpen);
    EXPECT_EQ(c.store.rewardPopup->findChild(prog::rewardPopupAmount)->getComponent<rt::UiText>()->text,
              std::to_string(static_cast<int>(paid)));
    EXPECT_EQ(save().userEvent[Qwerty::event_watch_ads_cooldown], 60);
    // A second reward event for the same show pays nothing.
    c.onButton(std::string(prog::rewardPopupClose));
    sdk().raiseReward(RewardedAdHelper::getInstance()->adPlacementId);
    frame(14);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt - diamonds, paid);
    // The cooling row shows the time, and a watch press does nothing while it runs.
    EXPECT_EQ(c.store.storeRows[0][8], prog::videoCooling);
    c.watchStoreVideo(0);
    EXPECT_FALSE(sdk().showing());
}

// The free-diamond row is cooling while a second or more is left, ready at 0 and below.
TEST_F(Store, TheFreeDiamondRowIsReadyOnlyOnceTheCooldownIsOver) {
    const std::pair<int, std::string_view> cases[] = {
        {1, prog::videoCooling}, {0, prog::videoReady}, {-1, prog::videoReady}, {60, prog::videoCooling}};
    engine& c = started();
    for (auto [seconds, marker] : cases) {
        save().userEvent[Qwerty::event_watch_ads_cooldown] = seconds;
        EXPECT_EQ(c.isVideoCooldownOver(), marker == prog::videoReady) << seconds;
        c.buildStoreRows();  // a cooling row also counts one tick at once on a tick frame
        EXPECT_EQ(c.store.storeRows[0][8], marker) << seconds;
    }
}

TEST_F(Store, TheCooldownCountsOncePerSecondAndEndsWithTheRowReady) {
    save().userEvent[Qwerty::event_watch_ads_cooldown] = 2;
    engine& c = started();
    ASSERT_TRUE(c.store.txtAdCooldown);
    EXPECT_EQ(priceLabel(0)->text, "00:02");
    frame(70);
    EXPECT_LE(save().userEvent[Qwerty::event_watch_ads_cooldown], 1);
    frame(130);
    EXPECT_EQ(save().userEvent[Qwerty::event_watch_ads_cooldown], -1);
    EXPECT_EQ(c.store.storeRows[0][8], prog::videoReady);
    EXPECT_FALSE(c.store.txtAdCooldown);
    EXPECT_EQ(rt::Prefs::instance().getString(strings::keyEvents).empty(), false);
}

TEST_F(Store, TheFreeDiamondCooldownNeitherStopsNorIsStoppedByTheCostumeVideos) {
    save().userStage = 50;
    save().userEvent[Qwerty::event_watch_ads_cooldown] = 30;
    engine& c = ready();
    // The costume rows come after the cooling row and leave its label counting.
    ASSERT_TRUE(c.store.txtAdCooldown);
    EXPECT_EQ(c.store.txtAdCooldown.get(), priceLabel(0)->object());
    int ted = rowOf(prog::costumeOfferTitles[0]);
    c.watchStoreVideo(ted);
    ASSERT_TRUE(sdk().showing());
    watchToTheEnd();
    EXPECT_EQ(save().userCostume_ted[4], 1);
    EXPECT_EQ(rowOf(prog::costumeOfferTitles[0]), -1);
    EXPECT_LT(save().userEvent[Qwerty::event_watch_ads_cooldown], 30);
}

TEST_F(Store, AVideoRewardThatArrivesWhileThePopupIsOpenIsGrantedWhenItCloses) {
    save().userStage = 50;
    engine& c = ready();
    c.watchStoreVideo(rowOf(prog::costumeOfferTitles[2]));
    c.showRewardPopup("test", 1);
    watchToTheEnd();
    EXPECT_EQ(save().userCostume_leon[4], 0);
    c.onButton(std::string(prog::rewardPopupClose));
    EXPECT_FALSE(c.isRewardPopupOpen);
    EXPECT_EQ(save().userCostume_leon[4], 1);
}

TEST_F(Store, ARewardForAnOfferNoLongerListedPaysNothing) {
    save().userStage = 50;
    engine& c = ready();
    c.watchStoreVideo(rowOf(prog::costumeOfferTitles[1]));
    save().userStage = 10;  // the costume offers go
    c.buildStoreRows();
    double diamonds = save().userDiamond.storedInt;
    watchToTheEnd();
    EXPECT_EQ(save().userCostume_claire[4], 0);
    EXPECT_DOUBLE_EQ(save().userDiamond.storedInt, diamonds);
    EXPECT_TRUE(rt::Log::contains(prog::adOfferGone));
}

TEST_F(Store, WithoutAVideoServiceTheWatchPressOnlyLogs) {
    engine& c = started();
    scene->destroy(scene->find("PlatformServices"));
    frame();
    c.watchStoreVideo(0);
    frame(adsdk::OfflineAdSdk::breakFrames + 14);
    EXPECT_TRUE(rt::Log::contains(prog::adNoService));
    EXPECT_FALSE(c.isRewardPopupOpen);
}

}  // namespace
