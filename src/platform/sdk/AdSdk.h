#pragma once
// The advertising-mediation SDK as the game sees it: debug logging, initialisation with an
// init listener, the rewarded video's three events, the placements it keeps loaded by
// itself and showing a loaded video with extra parameters. The game reaches it only through
// this interface; `adsdk::current()` gives the implementation in use (the offline one).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace adsdk {

// What a reward event carries: the placement and the callback information.
struct AdInfo {
    std::string placementId;
    nlohmann::json callbackInfo = nlohmann::json::object();
    std::string callbackInfoJson() const { return callbackInfo.dump(); }
};

// What a failure event carries: the placement, an error code and message, and the
// callback information.
struct AdError {
    std::string placementId;
    std::string errorCode;
    std::string errorMessage;
    nlohmann::json callbackInfo = nlohmann::json::object();
    std::string callbackInfoJson() const { return callbackInfo.dump(); }
};

class InitListener {
public:
    virtual ~InitListener() = default;
    virtual void onInitSucceeded() = 0;
    virtual void onInitFailed(const std::string& message) = 0;
};

// The sender is the SDK object that raised the event.
using RewardHandler = std::function<void(const void* sender, const AdInfo& info)>;
using FailureHandler = std::function<void(const void* sender, const AdError& error)>;

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void setDebugLogging(bool on) = 0;
    // The listener hears success or failure on a later frame; `forgetListener` stops a
    // listener that goes away before then from being called.
    virtual void initialize(const std::string& appId, const std::string& appKey, InitListener* listener) = 0;
    virtual void forgetListener(InitListener* listener) = 0;
    // Handlers of the rewarded video's events; each call returns an id for `removeHandler`.
    virtual int addRewardedHandler(RewardHandler handler) = 0;
    virtual int addLoadFailedHandler(FailureHandler handler) = 0;
    virtual int addVideoFailedHandler(FailureHandler handler) = 0;
    virtual void removeHandler(int id) = 0;
    // Placements whose rewarded video the SDK loads by itself (and loads again after a show).
    virtual void addAutoLoadPlacements(const std::vector<std::string>& placementIds) = 0;
    virtual bool isLoaded(const std::string& placementId) const = 0;
    // Shows the loaded video of the placement; `extraJson` is a JSON object text.
    virtual void showRewardedVideo(const std::string& placementId, const std::string& extraJson) = 0;
};

// The SDK in use: the offline one of the current scene, made on first use.
AdSdk& current();
// The SDK in use if there is one already (never makes one).
AdSdk* existing();

}  // namespace adsdk
