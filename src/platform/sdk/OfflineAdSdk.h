#pragma once
// The advertising SDK that the game uses on this machine: no network. Initialisation
// reports on the next frame; a placement added to the auto-loaded ones is loaded 30 frames
// later (and again 30 frames after each show); showing plays a sponsor break of our own, a
// full-screen card with a five-second countdown that cannot be skipped, then raises the
// reward event. It counts frames, so a headless run plays it the same way every time.
// HOLDLINE_OFFLINE_ADS_FAIL=init, load or play makes that step fail instead.
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/AdSdk.h"
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

namespace rt {
class UiText;
class UiImage;
}  // namespace rt

namespace adsdk {

class OfflineAdSdk : public rt::Component, public AdSdk {
public:
    static constexpr int initFrames = 1;
    static constexpr int loadFrames = 30;
    static constexpr int breakFrames = 300;  // the countdown: five seconds at 60 frames

    // ---- the SDK ---------------------------------------------------------------------------
    void setDebugLogging(bool on) override { debugLogging = on; }
    void initialize(const std::string& appId, const std::string& appKey, InitListener* listener) override;
    void forgetListener(InitListener* listener) override;
    int addRewardedHandler(RewardHandler handler) override;
    int addLoadFailedHandler(FailureHandler handler) override;
    int addVideoFailedHandler(FailureHandler handler) override;
    void removeHandler(int id) override;
    void addAutoLoadPlacements(const std::vector<std::string>& placementIds) override;
    bool isLoaded(const std::string& placementId) const override;
    void showRewardedVideo(const std::string& placementId, const std::string& extraJson) override;

    // ---- state, for the scene dump and tests --------------------------------------------------
    bool debugLogging = false;
    bool initialised = false;
    std::string appId;
    bool appKeyGiven = false;  // the key itself is never kept in the clear
    bool showing() const { return breakFramesLeft_ > 0; }
    int breakFramesLeft() const { return breakFramesLeft_; }
    size_t handlerCount() const { return rewarded_.size() + loadFailed_.size() + videoFailed_.size(); }
    // Raises the reward event of the placement now (the end of a sponsor break).
    void raiseReward(const std::string& placementId);

    void onUpdate() override;
    void onDestroy() override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "OfflineAdSdk"; }

private:
    struct Placement {
        bool loaded = false;
        int framesToLoad = 0;  // > 0 while loading
    };
    void log(std::string_view what) const;
    void raiseLoadFailed(const std::string& placementId);
    void raiseVideoFailed(const std::string& placementId, std::string_view code, std::string_view message);
    void openBreak();
    void closeBreak();
    void drawCountdown();

    InitListener* pendingListener_ = nullptr;
    int initFramesLeft_ = 0;
    bool initFails_ = false;
    int nextId_ = 1;
    std::vector<std::pair<int, RewardHandler>> rewarded_;
    std::vector<std::pair<int, FailureHandler>> loadFailed_;
    std::vector<std::pair<int, FailureHandler>> videoFailed_;
    std::map<std::string, Placement> placements_;
    // Failures waiting for the next frame (an SDK reports on a later frame).
    std::vector<AdError> dueVideoFailures_;
    int breakFramesLeft_ = 0;
    std::string breakPlacement_;
    nlohmann::json breakExtra_;
    rt::Ref<rt::Object> card_;
};

}  // namespace adsdk
