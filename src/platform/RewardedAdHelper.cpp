/*
 * Carries a rewarded video from the store's request to its payout. Creation initialises the SDK
 * with this component as listener, and the success call registers the handlers and the placement
 * to load. A show stores the callback, and the reward event schedules ShowReward, which runs it.
 * Destruction withdraws the listener and the handlers.
 */
#include "platform/RewardedAdHelper.h"

#include <nlohmann/json.hpp>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "strings/Progression.h"

namespace prog = strings::prog;

RewardedAdHelper* RewardedAdHelper::instance = nullptr;

namespace {
// The component and its object are both tested, since either may be marked for destruction while
// the static pointer still refers to it.
bool usable(const RewardedAdHelper* s) {
    return s && s->isAlive() && !s->isBeingDestroyed() && s->object() && !s->object()->isBeingDestroyed();
}
}  // namespace

RewardedAdHelper::RewardedAdHelper()
    : adAppId(prog::adAppId),
      adAppKey(prog::setting(prog::adAppKeySetting, prog::adAppKey)),
      adPlacementId(prog::adPlacementId) {}

RewardedAdHelper* RewardedAdHelper::getInstance() {
    if (usable(instance)) return instance;
    instance = nullptr;
    if (!rt::Scene::hasCurrent()) return nullptr;
    for (auto* s : rt::scene().findComponents<RewardedAdHelper>(false))
        if (usable(s)) return instance = s;
    return nullptr;
}

void RewardedAdHelper::onCreate() {
    instance = this;
    adsdk::AdSdk& sdk = adsdk::current();
    sdk.setDebugLogging(true);
    sdk.initialize(adAppId, adAppKey, this);
}

void RewardedAdHelper::onDestroy() {
    // With no SDK object there is nothing to withdraw, so existing() is tested for null.
    if (adsdk::AdSdk* sdk = adsdk::existing()) {
        sdk->forgetListener(this);
        for (int id : handlerIds_) sdk->removeHandler(id);
    }
    handlerIds_.clear();
    // A component created later may have taken over the pointer; it must then stay.
    if (instance == this) instance = nullptr;
}

void RewardedAdHelper::onInitSucceeded() {
    // A repeated success call would otherwise register every handler twice.
    if (handlersRegistered) return;
    handlersRegistered = true;
    adsdk::AdSdk& sdk = adsdk::current();
    // The handlers hold this reference instead of a raw pointer, so an event after destruction
    // does nothing.
    rt::Ref<RewardedAdHelper> self(this);
    auto onReward = [self](const void* sender, const adsdk::AdInfo& info) {
        if (auto* s = self.get()) s->onRewarded(sender, info);
    };
    auto onFail = [self](const void* sender, const adsdk::AdError& error) {
        if (auto* s = self.get()) s->onAdFailed(sender, error);
    };
    handlerIds_.push_back(sdk.addRewardedHandler(onReward));
    handlerIds_.push_back(sdk.addLoadFailedHandler(onFail));
    handlerIds_.push_back(sdk.addVideoFailedHandler(onFail));
    sdk.addAutoLoadPlacements({adPlacementId});
}

void RewardedAdHelper::onInitFailed(const std::string& message) {
    rt::Log::error(std::string(prog::adInitFailedPrefix) + message);
}

void RewardedAdHelper::showRewardedVideo(std::function<void()> callback) {
    // A new show replaces a callback that has not run yet.
    pendingReward = std::move(callback);
    adsdk::current().showRewardedVideo(adPlacementId, nlohmann::json::object().dump());
}

void RewardedAdHelper::onRewarded(const void*, const adsdk::AdInfo& info) {
    rt::Log::debug(std::string(prog::adRewardedPrefix) + info.callbackInfoJson());
    invoke("ShowReward", 0.2f, [this] { ShowReward(); });
}

void RewardedAdHelper::ShowReward() {
    if (!pendingReward) return;
    // One reward event pays one reward: the callback is taken out before it runs.
    auto run = std::move(pendingReward);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; doing it
    // before the call keeps a new show started inside the callback.
    pendingReward = nullptr;
    run();
}

// Serves load and playback failures alike and only logs; the stored callback stays until a reward
// event runs it or a new show replaces it.
void RewardedAdHelper::onAdFailed(const void*, const adsdk::AdError& error) {
    rt::Log::error(prog::adFailed(error.errorMessage, error.errorCode, error.callbackInfoJson()));
}

void RewardedAdHelper::dumpTo(nlohmann::json& out) const {
    out["handlersRegistered"] = handlersRegistered;
    out["pendingReward"] = static_cast<bool>(pendingReward);
    out["adPlacementId"] = adPlacementId;
}
