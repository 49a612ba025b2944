#pragma once
// The game's only driver of the advertising SDK: initialises it when created, keeps the
// store's rewarded-video placement loaded, shows it when the store asks and, 0.2 s after the
// SDK's reward event, runs the store's callback once on the game's side.
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/AdSdk.h"
#include "runtime/core/Object.h"

class RewardedAdHelper : public rt::Component, public adsdk::InitListener {
public:
    static RewardedAdHelper* instance;
    // The service in use; looked up in the scene when none is set (or it was destroyed).
    // Null when the scene has none.
    static RewardedAdHelper* getInstance();

    std::string adAppId;
    std::string adAppKey;
    std::string adPlacementId;
    bool handlersRegistered = false;
    std::function<void()> pendingReward;

    RewardedAdHelper();
    // Stores the callback and asks the SDK to show the placement's video.
    void showRewardedVideo(std::function<void()> callback);
    // Runs the stored callback once (a later reward event without a new show runs nothing).
    void ShowReward();

    // SDK callbacks.
    void onInitSucceeded() override;
    void onInitFailed(const std::string& message) override;
    void onRewarded(const void* sender, const adsdk::AdInfo& info);
    void onAdFailed(const void* sender, const adsdk::AdError& error);

    void onCreate() override;
    void onDestroy() override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "RewardedAdHelper"; }

private:
    std::vector<int> handlerIds_;
};
