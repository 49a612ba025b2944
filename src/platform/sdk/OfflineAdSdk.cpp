/*
 * Stands in for an advertising network with frame counters in one scene component. Requests only
 * record state: initialisation, loading and the sponsor break each set a counter, and onUpdate
 * counts them down and calls the listener or handlers. Loads wait until initialisation has
 * succeeded, and a show needs both. A show that cannot start queues a failure for onUpdate; one
 * that starts opens a countdown card, and its end raises the reward and starts the next load.
 */
#include "platform/sdk/OfflineAdSdk.h"

#include <algorithm>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/render/Ui.h"
#include "strings/Progression.h"

namespace prog = strings::prog;

namespace adsdk {

namespace {

// The setting must equal the step's name exactly, so it fails one kind of step at a time. It is
// read when asked: for initialisation at the request, for a load when its countdown ends, for
// playing at the show.
bool told(std::string_view step) { return prog::setting(prog::offlineAdsFailSetting, "") == step; }

template <class H>
void removeFrom(std::vector<std::pair<int, H>>& list, int id) {
    std::erase_if(list, [id](const auto& p) { return p.first == id; });
}

}  // namespace

// Skips an SDK whose component or object is on its way out, so current() makes a new one rather
// than returning one about to vanish.
AdSdk* existing() {
    if (!rt::Scene::hasCurrent()) return nullptr;
    for (auto* sdk : rt::scene().findComponents<OfflineAdSdk>(true))
        if (!sdk->isBeingDestroyed() && !sdk->object()->isBeingDestroyed()) return sdk;
    return nullptr;
}

AdSdk& current() {
    if (AdSdk* sdk = existing()) return *sdk;
    rt::Scene& scene = rt::scene();
    rt::Object* o = scene.createObject(std::string(prog::sponsorObject));
    // Handlers, placements and a running break live in this component, so losing the object would
    // lose them all.
    o->dontDestroyOnLoad = true;
    return *o->addComponent<OfflineAdSdk>();
}

void OfflineAdSdk::log(std::string_view what) const {
    if (debugLogging) rt::Log::debug(prog::sponsorLog(what));
}

void OfflineAdSdk::initialize(const std::string& id, const std::string& key, InitListener* listener) {
    appId = id;
    appKeyGiven = !key.empty();
    // The listener is not owned: it must live until it is called or forgetListener is given the
    // same pointer.
    pendingListener_ = listener;
    initFramesLeft_ = initFrames;
    initFails_ = told(prog::offlineFailInit);
    log("initialising");
}

void OfflineAdSdk::forgetListener(InitListener* listener) {
    if (pendingListener_ == listener) {
        pendingListener_ = nullptr;
        initFramesLeft_ = 0;
    }
}

int OfflineAdSdk::addRewardedHandler(RewardHandler handler) {
    // All three lists draw ids from one counter starting at 1, so an id names one handler across
    // them and removeHandler can try each list; an unknown id removes nothing.
    rewarded_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}
int OfflineAdSdk::addLoadFailedHandler(FailureHandler handler) {
    loadFailed_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}
int OfflineAdSdk::addVideoFailedHandler(FailureHandler handler) {
    videoFailed_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}
void OfflineAdSdk::removeHandler(int id) {
    removeFrom(rewarded_, id);
    removeFrom(loadFailed_, id);
    removeFrom(videoFailed_, id);
}

void OfflineAdSdk::addAutoLoadPlacements(const std::vector<std::string>& placementIds) {
    for (const auto& id : placementIds) {
        Placement& p = placements_[id];
        // Naming a placement again neither reloads a ready video nor restarts a countdown under
        // way, but it does retry a load that failed.
        if (!p.loaded && p.framesToLoad <= 0) p.framesToLoad = loadFrames;
        log("auto-loading " + id);
    }
}

bool OfflineAdSdk::isLoaded(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.loaded;
}

void OfflineAdSdk::showRewardedVideo(const std::string& placementId, const std::string& extraJson) {
    log("show " + placementId);
    // Tested before the loaded check, because the placement now playing is already marked unloaded
    // and would otherwise be reported as not loaded instead of busy.
    if (showing()) {
        raiseVideoFailed(placementId, prog::sponsorBusyCode, prog::sponsorBusy);
        return;
    }
    if (!initialised || !isLoaded(placementId)) {
        raiseVideoFailed(placementId, prog::sponsorNotLoadedCode, prog::sponsorNotLoaded);
        return;
    }
    if (told(prog::offlineFailPlay)) {
        raiseVideoFailed(placementId, prog::sponsorPlayFailedCode, prog::sponsorPlayFailed);
        return;
    }
    // The extra parameters travel back with the reward; a text that is not a JSON object is
    // passed on as an empty object.
    breakExtra_ = nlohmann::json::parse(extraJson, nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which fails this test just
    // as an array does.
    if (!breakExtra_.is_object()) breakExtra_ = nlohmann::json::object();
    breakPlacement_ = placementId;
    breakFramesLeft_ = breakFrames;
    Placement& p = placements_[placementId];
    p.loaded = false;  // a shown video is used up; the next one loads after the break
    openBreak();
}

void OfflineAdSdk::raiseReward(const std::string& placementId) {
    AdInfo info;
    info.placementId = placementId;
    info.callbackInfo = {{"placementId", placementId},
                         {"rewardName", std::string(prog::sponsorRewardName)},
                         {"rewardAmount", 1},
                         {"extra", breakExtra_.is_object() ? breakExtra_ : nlohmann::json::object()}};
    log("reward " + placementId);
    // Iterates over a copy, so a handler may add or remove handlers; one removed during the event
    // is still called for it.
    auto handlers = rewarded_;
    for (auto& [id, h] : handlers)
        if (h) h(this, info);
}

void OfflineAdSdk::raiseLoadFailed(const std::string& placementId) {
    AdError err{placementId, std::string(prog::sponsorLoadFailedCode), std::string(prog::sponsorLoadFailed),
                {{"placementId", placementId}}};
    auto handlers = loadFailed_;
    for (auto& [id, h] : handlers)
        if (h) h(this, err);
}

void OfflineAdSdk::raiseVideoFailed(const std::string& placementId, std::string_view code, std::string_view message) {
    // Queued rather than raised, so the caller of showRewardedVideo gets control back before its
    // failure handler runs.
    dueVideoFailures_.push_back(
        {placementId, std::string(code), std::string(message), {{"placementId", placementId}}});
}

void OfflineAdSdk::onUpdate() {
    if (initFramesLeft_ > 0 && --initFramesLeft_ == 0) {
        InitListener* l = pendingListener_;
        // Cleared before the call, so a listener that calls initialize again from its callback
        // keeps its new registration.
        pendingListener_ = nullptr;
        if (initFails_) {
            log("initialisation failed");
            if (l) l->onInitFailed(std::string(prog::sponsorInitFailed));
        } else {
            initialised = true;
            log("initialised");
            if (l) l->onInitSucceeded();
        }
    }
    if (initialised) {
        for (auto& [id, p] : placements_) {
            // Zero means idle. A count of 30 reaches zero on the 30th update, and only that update
            // goes on to finish the load.
            if (p.framesToLoad <= 0 || --p.framesToLoad > 0) continue;
            if (told(prog::offlineFailLoad)) {
                log("load failed " + id);
                raiseLoadFailed(id);
            } else {
                p.loaded = true;
                log("loaded " + id);
            }
        }
    }
    if (!dueVideoFailures_.empty()) {
        // Takes the whole queue first: a handler that shows again and fails adds to the emptied
        // queue, which waits for the next update instead of growing the list being walked.
        auto due = std::move(dueVideoFailures_);
        dueVideoFailures_.clear();
        auto handlers = videoFailed_;
        for (const auto& err : due)
            for (auto& [id, h] : handlers)
                if (h) h(this, err);
    }
    if (breakFramesLeft_ > 0) {
        --breakFramesLeft_;
        drawCountdown();
        if (breakFramesLeft_ == 0) {
            closeBreak();
            // A copy, because a reward handler may start another show, which overwrites
            // breakPlacement_ while raiseReward still uses its argument.
            std::string placement = breakPlacement_;
            placements_[placement].framesToLoad = loadFrames;
            raiseReward(placement);
        }
    }
}

void OfflineAdSdk::openBreak() {
    if (!card_) card_ = object()->scene().instantiate(prog::sponsorTemplate, object());
    rt::Object* card = card_.get();
    // Without a card the break still runs: the countdown goes on undrawn and the reward comes at
    // its end.
    if (!card) {
        rt::Log::errorf("sponsor break template {} is missing", prog::sponsorTemplate);
        return;
    }
    card->setActive(true);
    // The card is drawn in the 320 x 569 layout, stretched over whatever the camera shows.
    float ortho = 1.4225f;
    rt::Vec3 at{0, 0, 0};
    if (rt::Camera* cam = rt::Camera::main()) {
        ortho = cam->orthographicSize;
        at = cam->transform().position();
    }
    // At least one pixel each way, which keeps the division by h below valid.
    float h = std::max(1, rt::Screen::height()), w = std::max(1, rt::Screen::width());
    float worldH = 2 * ortho, worldW = worldH * w / h;
    card->transform().setParent(nullptr, false);
    card->transform().setPosition({at.x, at.y, -5});
    // The card measures 3.2 by 5.69 units at scale 1. With ortho 1.4225 on a 320 x 569 screen the
    // view is 1.6 by 2.845 units, so both scales are 0.5; at 640 x 569 the x scale becomes 1 and y
    // stays 0.5.
    card->transform().setLocalScale({worldW / 3.2f, worldH / 5.69f, 1});
    drawCountdown();
}

void OfflineAdSdk::closeBreak() {
    if (card_) card_->setActive(false);
}

void OfflineAdSdk::drawCountdown() {
    rt::Object* card = card_.get();
    if (!card) return;
    // Rounds up, so 300 to 241 frames show 5, 240 shows 4, and 0 appears only when the break ends.
    int seconds = (breakFramesLeft_ + 59) / 60;
    if (auto* c = card->findDescendant(prog::sponsorCountdownChild))
        if (auto* t = c->getComponent<rt::UiText>()) t->text = prog::sponsorCountdown(seconds);
    if (auto* bar = card->findDescendant(prog::sponsorBarChild)) {
        // Grows from 0 at 300 frames left through 0.5 at 150 to 1 at the end.
        float done = 1.f - static_cast<float>(breakFramesLeft_) / breakFrames;
        rt::Vec3 s = bar->transform().localScale();
        bar->transform().setLocalScale({done, s.y, s.z});
    }
}

void OfflineAdSdk::onDestroy() {
    // openBreak detaches the card from this object, so it has to be destroyed separately.
    if (card_) object()->scene().destroy(card_.get());
}

void OfflineAdSdk::dumpTo(nlohmann::json& out) const {
    out["initialised"] = initialised;
    out["debugLogging"] = debugLogging;
    out["appId"] = appId;
    out["appKeyGiven"] = appKeyGiven;
    out["showing"] = showing();
    out["breakFramesLeft"] = breakFramesLeft_;
    nlohmann::json loaded = nlohmann::json::object();
    // A placement still loading and one whose load failed both appear as false.
    for (const auto& [id, p] : placements_) loaded[id] = p.loaded;
    out["placements"] = loaded;
    out["handlers"] = handlerCount();
}

}  // namespace adsdk
