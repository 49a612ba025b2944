// The rewarded-video service against the offline advertising SDK, and the platform start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/fixture.h"
#include "platform/PlatformSdkInit.h"
#include "platform/RewardedAdHelper.h"
#include "platform/sdk/OfflineAdSdk.h"
#include "platform/sdk/PlatformSdk.h"
#include "runtime/render/Ui.h"
#include "strings/Progression.h"

namespace {

namespace prog = strings::prog;

// A scene with one service object of its own (no main scene), stepped frame by frame.
class Ads : public gtest_game::MainScene {
protected:
    // The failure tests set this environment variable for the whole process, so it is cleared
    // after each test; otherwise the next test's SDK would fail too. Clearing a variable that was
    // not set does no harm.
    void TearDown() override {
        unsetenv(std::string(prog::offlineAdsFailSetting).c_str());
        gtest_game::MainScene::TearDown();
    }
    // Returns with the service attached but not yet initialised: handlers and the placement need
    // frames to pass first. The scene owns the object, so the pointer is good only until that
    // object is destroyed or the scene is cleared.
    RewardedAdHelper* addService() {
        rt::Object* o = scene->createObject("Service");
        return o->addComponent<RewardedAdHelper>();
    }
    // The cast is unchecked and holds only while the current SDK is the offline one.
    adsdk::OfflineAdSdk& sdk() { return static_cast<adsdk::OfflineAdSdk&>(adsdk::current()); }
    // Counts matching log lines, not matches: a line that holds the text twice counts once.
    static size_t lines(std::string_view needle) {
        size_t n = 0;
        for (const auto& l : rt::Log::lines())
            if (l.text.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(Ads, InitialisesOnALaterFrameThenKeepsItsPlacementLoaded) {
    RewardedAdHelper* s = addService();
    // Debug logging and the app id are in place as soon as the service is added, before any frame;
    // the handlers wait for the success report.
    EXPECT_TRUE(sdk().debugLogging);
    EXPECT_EQ(sdk().appId, prog::adAppId);
    EXPECT_FALSE(s->handlersRegistered);
    frame();
    EXPECT_TRUE(s->handlersRegistered);
    // One service accounts for three handlers, the unit behind the 6, 3 and 0 expected further
    // down.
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
    // One frame for the SDK to report its start, then loadFrames for the placement; a show asked
    // for earlier would be refused.
    frame(1 + adsdk::OfflineAdSdk::loadFrames);
    int paid = 0;
    s->showRewardedVideo([&] { ++paid; });
    EXPECT_TRUE(sdk().showing());
    rt::Object* card = scene->find("SponsorCard");
    ASSERT_NE(card, nullptr);
    // Stops one frame short of the end, so the single frame after it pins the exact frame on which
    // the break closes.
    frame(adsdk::OfflineAdSdk::breakFrames - 1);
    EXPECT_TRUE(sdk().showing());  // no skip before the countdown ends
    EXPECT_EQ(paid, 0);
    frame();
    EXPECT_FALSE(sdk().showing());
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(rt::Log::contains("\"placementId\":\"rewarded_store\""));
    EXPECT_EQ(paid, 0);  // the callback runs 0.2 s later
    // At 60 frames a second 0.2 s is 12 frames; the 13th leaves one to spare.
    frame(13);
    EXPECT_EQ(paid, 1);
    // Raises the event straight from the SDK with no show behind it. The first payment has used up
    // the pending reward, so the count must stay at 1.
    sdk().raiseReward(s->adPlacementId);
    frame(13);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(s->pendingReward);
    // The placement loads again after the show.
    frame(adsdk::OfflineAdSdk::loadFrames);
    EXPECT_TRUE(sdk().isLoaded(s->adPlacementId));
}

// The sponsor break: a card over the whole layout, a countdown of whole seconds left and a bar
// that fills with the five seconds; the reward event carries the placement and what the show
// asked for; the dumps show the service's and the break's state.
TEST_F(Ads, TheSponsorBreakCoversTheScreenCountsDownAndReportsItsPlacement) {
    RewardedAdHelper* s = addService();
    frame(1 + adsdk::OfflineAdSdk::loadFrames);
    std::vector<adsdk::AdInfo> rewards;
    // A handler of the test's own, beside those of the service, records what the SDK really sends.
    sdk().addRewardedHandler([&](const void* sender, const adsdk::AdInfo& info) {
        EXPECT_EQ(sender, &sdk());
        rewards.push_back(info);
    });
    s->showRewardedVideo([] {});
    rt::Object* card = scene->find("SponsorCard");
    ASSERT_NE(card, nullptr);
    // No camera here: the layout's 2.845 world units high at the origin, 540 x 960 pixels.
    rt::Vec3 at = card->transform().position(), scale = card->transform().localScale();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_FLOAT_EQ(at.z, -5);
    // 2.845 x 540 / 960 is about 1.6 units of layout width, and over 3.2 that gives a scale of
    // about 0.5.
    EXPECT_FLOAT_EQ(scale.x, 2.845f * 540 / 960 / 3.2f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    EXPECT_FLOAT_EQ(scale.z, 1);
    // Both helpers look the child up on every call, so they read the value of the current frame.
    auto countdown = [&] { return card->findDescendant(prog::sponsorCountdownChild)->getComponent<rt::UiText>()->text; };
    auto bar = [&] { return card->findDescendant(prog::sponsorBarChild)->transform().localScale().x; };
    EXPECT_EQ(countdown(), prog::sponsorCountdown(5));
    EXPECT_FLOAT_EQ(bar(), 0);
    frame(60);  // 240 frames left: four seconds
    EXPECT_EQ(countdown(), prog::sponsorCountdown(4));
    // 60 of the 300 frames have passed: 60 / 300 = 0.2.
    EXPECT_FLOAT_EQ(bar(), 0.2f);
    frame(1);  // 239 left: still four whole seconds begun
    // Seconds are rounded up: 239 / 60 is 3.98 and still reads 4.
    EXPECT_EQ(countdown(), prog::sponsorCountdown(4));
    frame(89);  // 150 left
    EXPECT_FLOAT_EQ(bar(), 0.5f);
    nlohmann::json d;
    sdk().dumpTo(d);
    EXPECT_EQ(d["breakFramesLeft"], 150);
    EXPECT_EQ(d["showing"], true);
    EXPECT_EQ(d["initialised"], true);
    EXPECT_EQ(d["appKeyGiven"], true);
    nlohmann::json h;
    s->dumpTo(h);
    EXPECT_EQ(h["handlersRegistered"], true);
    // The reward is already pending while the video runs, not only once it has been earned.
    EXPECT_EQ(h["pendingReward"], true);
    EXPECT_EQ(h["adPlacementId"], s->adPlacementId);
    // 60 + 1 + 89 + 150 = 300 frames, so the break ends on the last of these.
    frame(150);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].placementId, s->adPlacementId);
    EXPECT_EQ(rewards[0].callbackInfo["placementId"], s->adPlacementId);
    EXPECT_EQ(rewards[0].callbackInfo["rewardAmount"], 1);
    // With nothing extra asked for, the field is an empty object, not null or absent.
    EXPECT_EQ(rewards[0].callbackInfo["extra"], nlohmann::json::object());
}

// A service gone before the SDK's first report is forgotten: the report reaches nobody and
// the SDK stays uninitialised for the next one.
TEST_F(Ads, AServiceGoneBeforeTheInitReportIsForgotten) {
    RewardedAdHelper* s = addService();
    // Destroyed at once, before any frame runs, so the start-up report still lies ahead when the
    // service goes.
    scene->destroyImmediate(s->object());
    frame(3);
    EXPECT_FALSE(sdk().initialised);
    EXPECT_EQ(sdk().handlerCount(), 0u);
    RewardedAdHelper* next = addService();
    frame();
    EXPECT_TRUE(next->handlersRegistered);
    EXPECT_TRUE(sdk().initialised);
}

// The SDK lives for the whole run: a new scene keeps it, initialised, with its placements.
TEST_F(Ads, TheSdkOutlivesTheScene) {
    RewardedAdHelper* s = addService();
    frame(1 + adsdk::OfflineAdSdk::loadFrames);
    // Copied, because the service is gone once the scene is cleared.
    std::string placement = s->adPlacementId;
    // Taken before the clear, so the checks below can tell the same surviving SDK object from a
    // newly made one.
    rt::Ref<rt::Object> sdkObject(sdk().object());
    scene->clear();
    frame();
    ASSERT_TRUE(sdkObject);
    EXPECT_EQ(&adsdk::current(), static_cast<adsdk::AdSdk*>(&sdk()));
    EXPECT_EQ(sdk().object(), sdkObject.get());
    EXPECT_TRUE(sdk().initialised);
    EXPECT_TRUE(sdk().isLoaded(placement));
}

// The step goes into the fail setting; the other text must then turn up in exactly one log line.
struct FailureCase {
    std::string_view step;
    std::string_view logged;
};
class AdFailures : public Ads, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdFailures, AreLoggedAndTheCallbackNeverRuns) {
    // Set before the service exists, so that even the earliest step, initialisation, can be made
    // to fail.
    setenv(std::string(prog::offlineAdsFailSetting).c_str(), std::string(GetParam().step).c_str(), 1);
    RewardedAdHelper* s = addService();
    frame(2 + adsdk::OfflineAdSdk::loadFrames);
    bool paid = false;
    s->showRewardedVideo([&] { paid = true; });
    // Runs past the whole break and the 0.2 s pay delay, so a callback that was wrongly scheduled
    // would have run by now.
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
    // Enough for initialisation but not for loading; this relies on loadFrames being greater than
    // 1.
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
    // The newest service is the instance, yet the older one keeps its three handlers: 2 x 3 = 6.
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
    // The key is read during construction, so each check builds a fresh helper to see the
    // environment as it is at that moment.
    EXPECT_EQ(RewardedAdHelper().adAppKey, prog::adAppKey);
    setenv(std::string(prog::adAppKeySetting).c_str(), "key-from-setting", 1);
    EXPECT_EQ(RewardedAdHelper().adAppKey, "key-from-setting");
    unsetenv(std::string(prog::adAppKeySetting).c_str());
}

TEST_F(Ads, ThePlatformStartsOnceWithItsOptionsAndLogsNoToken) {
    // The offline platform is shared between tests; without the reset the count of 1 below could
    // include earlier starts.
    platformsdk::offline().reset();
    setenv(std::string(prog::platformClientTokenSetting).c_str(), "token-from-setting", 1);
    started();
    unsetenv(std::string(prog::platformClientTokenSetting).c_str());
    // Extra frames give a second initialisation the chance to show up in the count.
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
    EXPECT_TRUE(rt::Log::contains("log off, region mainland China, language zh-Hans"));
    EXPECT_FALSE(rt::Log::contains("token-from-setting"));
    // Options are built anew from the environment; with the variable cleared the token falls back
    // to the built-in constant.
    EXPECT_EQ(PlatformSdkInit::buildOptions().clientToken, prog::platformClientToken);
}

}  // namespace
