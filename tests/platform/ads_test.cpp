// The rewarded-video service against the offline advertising SDK, and the platform start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/fixture.h"
#include "platform/PlatformSdkInit.h"
#include "platform/RewardedAdHelper.h"
#include "platform/sdk/OfflineAdSdk.h"
#include "platform/sdk/PlatformSdk.h"
#include "strings/Progression.h"

namespace {

namespace prog = strings::prog;

// A scene with one service object of its own (no main scene), stepped frame by frame.
class Ads : public gtest_game::MainScene {
protected:
    void TearDown() override {
        unsetenv(std::string(prog::offlineAdsFailSetting).c_str());
        gtest_game::MainScene::TearDown();
    }
    RewardedAdHelper* addService() {
        rt::Object* o = scene->createObject("Service");
        return o->addComponent<RewardedAdHelper>();
    }
    adsdk::OfflineAdSdk& sdk() { return static_cast<adsdk::OfflineAdSdk&>(adsdk::current()); }
    static size_t lines(std::string_view needle) {
        size_t n = 0;
        for (const auto& l : rt::Log::lines())
            if (l.text.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(Ads, InitialisesOnALaterFrameThenKeepsItsPlacementLoaded) {
    RewardedAdHelper* s = addService();
    EXPECT_TRUE(sdk().debugLogging);
    EXPECT_EQ(sdk().appId, prog::adAppId);
    EXPECT_FALSE(s->handlersRegistered);
    frame();
    EXPECT_TRUE(s->handlersRegistered);
    EXPECT_EQ(sdk().handlerCount(), 3u);
    EXPECT_FALSE(sdk().isLoaded(s->adPlacementId));
    frame(adsdk::OfflineAdSdk::loadFrames);
    EXPECT_TRUE(sdk().isLoaded(s->adPlacementId));
    // A second success report registers nothing twice.
    s->onInitSucceeded();
    EXPECT_EQ(sdk().handlerCount(), 3u);
}

TEST_F(Ads, AWatchedVideoPaysOnceAfterTheBreakEvenWhenTheRewardEventComesTwice) {
    RewardedAdHelper* s = addService();
    frame(1 + adsdk::OfflineAdSdk::loadFrames);
    int paid = 0;
    s->showRewardedVideo([&] { ++paid; });
    EXPECT_TRUE(sdk().showing());
    rt::Object* card = scene->find("SponsorCard");
    ASSERT_NE(card, nullptr);
    frame(adsdk::OfflineAdSdk::breakFrames - 1);
    EXPECT_TRUE(sdk().showing());  // no skip before the countdown ends
    EXPECT_EQ(paid, 0);
    frame();
    EXPECT_FALSE(sdk().showing());
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(rt::Log::contains("\"placementId\":\"rewarded_store\""));
    EXPECT_EQ(paid, 0);  // the callback runs 0.2 s later
    frame(13);
    EXPECT_EQ(paid, 1);
    sdk().raiseReward(s->adPlacementId);
    frame(13);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(s->pendingReward);
    // The placement loads again after the show.
    frame(adsdk::OfflineAdSdk::loadFrames);
    EXPECT_TRUE(sdk().isLoaded(s->adPlacementId));
}

struct FailureCase {
    std::string_view step;
    std::string_view logged;
};
class AdFailures : public Ads, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdFailures, AreLoggedAndTheCallbackNeverRuns) {
    setenv(std::string(prog::offlineAdsFailSetting).c_str(), std::string(GetParam().step).c_str(), 1);
    RewardedAdHelper* s = addService();
    frame(2 + adsdk::OfflineAdSdk::loadFrames);
    bool paid = false;
    s->showRewardedVideo([&] { paid = true; });
    frame(adsdk::OfflineAdSdk::breakFrames + 20);
    EXPECT_FALSE(paid);
    EXPECT_EQ(lines(GetParam().logged), 1u) << GetParam().logged;
    EXPECT_GE(rt::Log::errorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, AdFailures,
                         ::testing::Values(FailureCase{prog::offlineFailInit, prog::sponsorInitFailed},
                                           FailureCase{prog::offlineFailLoad, prog::sponsorLoadFailed},
                                           FailureCase{prog::offlineFailPlay, prog::sponsorPlayFailed}));

TEST_F(Ads, AShowBeforeThePlacementLoadedIsRefusedByTheSdk) {
    RewardedAdHelper* s = addService();
    frame(2);
    bool paid = false;
    s->showRewardedVideo([&] { paid = true; });
    frame(adsdk::OfflineAdSdk::breakFrames);
    EXPECT_FALSE(paid);
    EXPECT_EQ(lines(prog::sponsorNotLoaded), 1u);
}

TEST_F(Ads, ASecondServiceTakesOverAndAGoneServiceLeavesNoHandlers) {
    RewardedAdHelper* first = addService();
    frame();
    RewardedAdHelper* second = addService();
    frame();
    EXPECT_EQ(RewardedAdHelper::getInstance(), second);
    EXPECT_EQ(sdk().handlerCount(), 6u);
    scene->destroy(second->object());
    frame();
    EXPECT_EQ(sdk().handlerCount(), 3u);
    EXPECT_EQ(RewardedAdHelper::getInstance(), first);  // found again in the scene
    scene->destroy(first->object());
    frame();
    EXPECT_EQ(sdk().handlerCount(), 0u);
    EXPECT_EQ(RewardedAdHelper::getInstance(), nullptr);
}

TEST_F(Ads, TheAppKeyComesFromItsSetting) {
    EXPECT_EQ(RewardedAdHelper().adAppKey, prog::adAppKey);
    setenv(std::string(prog::adAppKeySetting).c_str(), "key-from-setting", 1);
    EXPECT_EQ(RewardedAdHelper().adAppKey, "key-from-setting");
    unsetenv(std::string(prog::adAppKeySetting).c_str());
}

TEST_F(Ads, ThePlatformStartsOnceWithItsOptionsAndLogsNoToken) {
    platformsdk::offline().reset();
    setenv(std::string(prog::platformClientTokenSetting).c_str(), "token-from-setting", 1);
    started();
    unsetenv(std::string(prog::platformClientTokenSetting).c_str());
    frame(3);
    const auto& o = platformsdk::offline().lastOptions();
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(platformsdk::offline().initCount(), 1);
    EXPECT_EQ(o->clientId, prog::platformClientId);
    EXPECT_EQ(o->clientToken, "token-from-setting");
    EXPECT_FALSE(o->enableLog);
    EXPECT_EQ(o->region, platformsdk::Region::MainlandChina);
    EXPECT_EQ(o->preferredLanguage, "zh-Hans");
    EXPECT_TRUE(rt::Log::contains("platform sdk: initialised offline"));
    EXPECT_FALSE(rt::Log::contains("token-from-setting"));
    EXPECT_EQ(PlatformSdkInit::buildOptions().clientToken, prog::platformClientToken);
}

}  // namespace
