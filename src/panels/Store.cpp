// The store tab, its video rewards and the reward popup.
#include "panels/Store.h"

#include <climits>

#include "data/GlobalConfig.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "platform/RewardedAdHelper.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace prog = strings::prog;
using namespace engine_util;

namespace {

// Dereferences without a test, so a current Qwerty must exist before any function here that reads
// the save runs.
Qwerty& q() { return *Qwerty::getCurrent(); }

using Row = StoreTab::Row;

// Entries 1 to 3 are never filled and stay empty; an offer without extra data or a hero leaves 9
// and 10 empty too. The row owns copies of its texts, so it can outlive the views it was built
// from.
Row makeRow(std::string_view kind, std::string_view title, std::string description, std::string_view price,
            std::string_view image, std::string_view offer, std::string_view extra = {}, std::string_view hero = {}) {
    Row r;
    r[0] = kind;
    r[4] = title;
    r[5] = std::move(description);
    r[6] = price;
    r[7] = image;
    r[8] = offer;
    r[9] = extra;
    r[10] = hero;
    return r;
}

// The gold of a pack of that size: 9 % of the enemy hit points, rounded down, times the size.
big_int_tamsu packGold(int size) {
    // The share is floored before it is multiplied. With 11 hit points, 9 % is 0.99 and becomes 0,
    // so the pack holds no gold whatever its size; that is why callers test isPositive.
    big_int_tamsu g;
    g.assign(q().userEnemyHP);
    g.multiplyFloor(0.09f);
    g.multiplyFloor(static_cast<float>(size));
    return g;
}

// Text without a leading number, or a number beyond int, gives 0. For a pack size this means a
// pack of no gold, which buyStoreRow refuses to sell.
int parseInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return 0;
    }
}

// Returns a pointer to the live costume array in the save, not a copy. An unknown hero key gives
// null, which buildStoreRows treats as "not owned", so the offer stays listed.
const std::array<int, Qwerty::costumeSlots>* costumesOf(std::string_view hero) {
    if (hero == prog::heroKeyTed) return &q().userCostume_ted;
    if (hero == prog::heroKeyClaire) return &q().userCostume_claire;
    if (hero == prog::heroKeyLeon) return &q().userCostume_leon;
    return nullptr;
}

// Two rows are the same offer when everything but the ready or cooling marker matches.
bool sameOffer(const Row& a, const Row& b) {
    // Entry 8 is skipped because a video row can turn from ready to cooling, or back, between the
    // tap and the reward.
    for (size_t i = 0; i < a.size(); ++i)
        if (i != 8 && a[i] != b[i]) return false;
    return true;
}

// Both lookups pass null through, so a child missing from a template skips its own styling and the
// rest of the row is still built.
rt::UiText* textOf(rt::Object* o) { return o ? o->getComponent<rt::UiText>() : nullptr; }
rt::UiImage* imageOf(rt::Object* o) { return o ? o->getComponent<rt::UiImage>() : nullptr; }

}  // namespace

// The view is looked up only while the reference is empty, but the rows are rebuilt on every call.
// Without a view the offers are still listed in storeRows, and renderStoreRows logs the missing
// content.
void engine::initStorePanel() {
    if (!scrollViewStore) scrollViewStore = findAnywhere(strings::ui::scrollViewStore);
    if (rt::Object* view = scrollViewStore.get()) {
        // The list lives under the layout canvas, which already stretches the 320 x 569 layout
        // over the screen: its scale stays as the scene gives it.
        SceneTools::placeAtDesignPoint(view, 160, 402, 9);
    }
    buildStoreRows();
}

bool engine::isVideoCooldownOver() {
    int s = q().getEvent(Qwerty::event_watch_ads_cooldown);
    if (s <= 0) {
        rt::Log::debug("video cooldown over");
        return true;
    }
    rt::Log::debugf("video cooldown: {} s left", s);
    return false;
}

// Renews the offers and their scene objects together. The button listeners hold row indices, so
// replacing storeRows without replacing the buttons would make a tap act on a different offer.
void engine::buildStoreRows() {
    rt::Object* content = scrollViewStore ? scrollViewStore->findChild(prog::listContent) : nullptr;
    if (content) {
        auto kids = content->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) object()->scene().destroy(*it);
    }
    // The old label belonged to a row just destroyed; renderStoreRows sets it again if the video
    // is cooling.
    store.txtAdCooldown = nullptr;
    auto& rows = store.storeRows;
    rows.clear();
    rows.push_back(makeRow(prog::rowVideo, prog::freeDiamondTitle, std::string(prog::freeDiamondText), "", "",
                           isVideoCooldownOver() ? prog::videoReady : prog::videoCooling));
    // This amount only feeds the description. The hit points can change while the list is shown,
    // so buyStoreRow counts the gold again.
    const big_int_tamsu pack = packGold(parseInt(std::string(prog::goldPackSize)));
    rows.push_back(makeRow(prog::rowDiamond, prog::goldPackTitle,
                           pack.isPositive() ? std::string(prog::goldPackPrefix) + pack.toDisplayText() +
                                                   std::string(prog::goldPackSuffix)
                                             : std::string(prog::goldPackEmptyText),
                           prog::goldPackPrice, "", prog::offerGoldPack, prog::goldPackSize));
    int stage = q().userStage;
    // Offered from stage 101 up, the same limit buyStoreRow tests. At stage 150 with hero levels
    // summing to 250, there are 15 stage points and 25 level points, and the multiplier is 1.5, so
    // the offer shows 60 tokens.
    if (stage > 100) {
        computeRebirthReward();
        rows.push_back(makeRow(prog::rowDiamond, prog::rebirthOfferTitle,
                               prog::rebirthOffer(rebirthWindow.rebirthTokenReward), prog::rebirthOfferPrice, "",
                               prog::offerRebirth));
    }
    rows.push_back(makeRow(prog::rowDiamond, prog::jackpotTitle, std::string(prog::jackpotText), prog::jackpotPrice,
                           strings::cardPictures[Qwerty::cards_jackpot], prog::offerJackpot, prog::jackpotUnread));
    if (stage > 20) {
        for (size_t h = 0; h < prog::costumeOfferHeroes.size(); ++h) {
            const auto* owned = costumesOf(prog::costumeOfferHeroes[h]);
            // A hero whose slot 4 is already set gets no offer. The remaining costume rows are
            // marked ready from the start, so they never take the cooling branch in
            // renderStoreRows.
            if (owned && (*owned)[4] != 0) continue;
            rows.push_back(makeRow(prog::rowVideo, prog::costumeOfferTitles[h], std::string(prog::costumeOfferTexts[h]), "",
                                   prog::costumeOfferImages[h], prog::videoReady, prog::costumeOfferSlot,
                                   prog::costumeOfferHeroes[h]));
        }
    }
    renderStoreRows();
}

// Adds one object per offer and removes none, so the content must have been emptied first, as
// buildStoreRows does; otherwise the rows would appear twice.
void engine::renderStoreRows() {
    rt::Object* content = scrollViewStore ? scrollViewStore->findChild(prog::listContent) : nullptr;
    if (!content) {
        rt::Log::error("store list has no content object");
        return;
    }
    for (int i = 0; i < static_cast<int>(store.storeRows.size()); ++i) {
        const Row& data = store.storeRows[i];
        rt::Object* row = object()->scene().instantiate(prog::storeRowTemplate, content);
        if (!row) {
            rt::Log::errorf("store row template {} is missing", prog::storeRowTemplate);
            return;
        }
        row->setName(std::string(prog::storeRowPrefix) + std::to_string(i));
        row->transform().setLocalScale({1, 1, 1});
        rt::Object* titleObject = row->findChild(prog::storeTitleChild);
        rt::Object* description = row->findChild(prog::storeDescriptionChild);
        if (auto* t = textOf(titleObject)) t->text = data[4];
        if (auto* t = textOf(description)) t->text = data[5];
        rt::Object* image = row->findChild(prog::storeImageChild);
        // An empty picture entry does double duty: it selects the layout without a picture, and
        // among video rows it marks the free-diamond offer, here and in watchStoreVideo and
        // buyStoreRow.
        if (data[7].empty()) {
            if (image) image->setActive(false);
        } else {
            if (auto* img = imageOf(image)) img->sprite = SceneTools::loadSprite(data[7]);
            // Title and description move right of the picture's frame and end before the
            // price, or, on a row without one, before the button.
            float width = data[0] == prog::rowDiamond ? 89.f : 139.f;
            if (auto* t = textOf(description)) t->size = {width, 40};
            if (auto* t = textOf(titleObject)) t->size = {width, t->size.y};
            if (description) description->transform().setLocalPosition({-0.84f, -0.119f, -1});
            if (titleObject) {
                // Only x changes for the title; its height and depth stay as the template sets
                // them, while the description gets a fixed place.
                rt::Vec3 p = titleObject->transform().localPosition();
                titleObject->transform().setLocalPosition({-0.84f, p.y, p.z});
            }
            if (auto* bg = imageOf(row)) bg->sprite = SceneTools::loadSprite(prog::imageRowBackground);
        }
        rt::Object* button = row->findChild(prog::storeButtonChild);
        rt::Object* caption = button ? button->findChild(prog::storeButtonCaption) : nullptr;
        rt::Object* caption2 = button ? button->findChild(prog::storeButtonCaption2) : nullptr;
        // Each row starts with the buy caption; the video branch below blanks it and fills the
        // second caption instead.
        if (auto* t = textOf(caption)) t->text = prog::buyCaption;
        if (auto* t = textOf(caption2)) t->text = prog::blankText;
        rt::Object* price = row->findChild(prog::storePriceChild);
        auto* ui = button ? button->getComponent<rt::UiButton>() : nullptr;
        if (!ui && button) ui = button->addComponent<rt::UiButton>();
        if (data[0] == prog::rowDiamond) {
            if (auto* t = textOf(price)) t->text = data[6];
            // A pack with no gold in it looks as unavailable as a cooling video.
            if (data[8] == prog::offerGoldPack && !packGold(parseInt(data[9])).isPositive()) {
                if (auto* img = imageOf(button)) img->color = {0.3f, 0.3f, 0.3f, 1};
                if (auto* t = textOf(caption)) t->color = {0.3f, 0.3f, 0.3f, 1};
            }
            // A dimmed gold pack keeps its listener, so a tap still reaches buyStoreRow, which
            // explains the empty pack once the price can be paid.
            if (ui) ui->addListener([this, i] { buyStoreRow(i); });
            continue;
        }
        // a video row
        if (auto* t = textOf(caption)) t->text = prog::blankText;
        if (auto* t = textOf(caption2)) t->text = prog::watchCaption;
        if (auto* t = textOf(price)) t->text = prog::blankText;
        if (auto* img = imageOf(button)) img->sprite = SceneTools::loadSprite(prog::videoButtonSprite);
        bool freeDiamonds = data[7].empty();
        if (data[8] == prog::videoReady) {
            if (price) price->setActive(false);
            // Only the free-diamond row owns the cooldown label; a ready costume row leaves it.
            if (freeDiamonds) store.txtAdCooldown = nullptr;
        } else {
            if (auto* img = imageOf(button)) img->color = {0.3f, 0.3f, 0.3f, 1};
            if (auto* t = textOf(caption)) t->color = {0.3f, 0.3f, 0.3f, 1};
            if (price) {
                rt::Vec3 p = price->transform().localPosition();
                // The price label doubles as the countdown on a cooling row, so it is moved to the
                // row's middle height.
                price->transform().setLocalPosition({p.x, 0, 0});
                if (auto* t = textOf(price)) {
                    t->fontSize = 17;
                    // The time shows at once, not only from the next count.
                    t->text = prog::cooldownText(q().getEvent(Qwerty::event_watch_ads_cooldown));
                }
            }
            store.txtAdCooldown = price;
            // The label must be set before this call, which returns at once without one. Called
            // through buildStoreRows it cannot rebuild the list under this loop: a cooling row
            // means the count is at least 1, and a rebuild needs 0 or less.
            tickAdCooldown();
        }
        if (ui) ui->addListener([this, i] { watchStoreVideo(i); });
    }
}

// Grants nothing itself. It starts the video, and the callback passes the reward to buyStoreRow,
// or holds it for onRewardPopupClick.
void engine::watchStoreVideo(int i) {
    if (i < 0 || i >= static_cast<int>(store.storeRows.size())) return;
    // Copied, because the list may be rebuilt while the video plays and both the index and the row
    // would then be stale.
    const Row offer = store.storeRows[i];
    // The free-diamond video waits for its own cooldown; the costume videos never wait for it.
    if (offer[7].empty() && !isVideoCooldownOver()) return;
    RewardedAdHelper* ads = RewardedAdHelper::getInstance();
    if (!ads) {
        rt::Log::error(prog::adNoService);
        return;
    }
    // The callback can arrive after this component is destroyed; the reference is then empty, and
    // the raw pointer is not used.
    rt::Ref<rt::Component> self(this);
    ads->showRewardedVideo([this, self, offer] {
        if (!self) return;
        // buyStoreRow returns without granting while the popup is open, so calling it here would
        // lose the reward.
        if (isRewardPopupOpen) {
            // Not watched for nothing: the reward waits for the popup to close.
            rt::Log::debug(prog::adRewardWaits);
            store.heldVideoReward = offer;
            return;
        }
        // The offer is found again by content because its index can shift. When the stage passes
        // 100, the rebirth offer is inserted and the first costume row moves from 3 to 4.
        for (int k = 0; k < static_cast<int>(store.storeRows.size()); ++k) {
            if (sameOffer(store.storeRows[k], offer)) {
                buyStoreRow(k);
                return;
            }
        }
        rt::Log::error(prog::adOfferGone);
    });
}

void engine::tickAdCooldown() {
    rt::Object* label = store.txtAdCooldown.get();
    // Counts once every 60 frames, and only while a cooldown label exists.
    if (!label || label->isBeingDestroyed() || frameCount % 60 != 1) return;
    // The value before the decrement is the one shown. A stored 60 shows 60 and leaves 59; the
    // count that reads 0 stores -1 and rebuilds the list, which turns the row ready and drops the
    // label.
    int s = q().getEvent(Qwerty::event_watch_ads_cooldown);
    q().setEvent(Qwerty::event_watch_ads_cooldown, s > INT_MIN ? s - 1 : s);  // runs on below 0, to the int's end
    if (auto* t = textOf(label)) t->text = prog::cooldownText(s);
    if (s <= 0) buildStoreRows();
}

void engine::grantVideoDiamonds() {
    big_int_tamsu amount;
    amount.setFromText(prog::videoDiamondAmount);
    q().addDiamond(amount);
    // The popup shows what was credited.
    showRewardPopup(std::string(prog::freeDiamondCaption), static_cast<int>(amount.storedInt));
    // Must be set before the rebuild below, which reads it to mark the row as cooling. The value
    // is a number of tickAdCooldown counts.
    q().userEvent[Qwerty::event_watch_ads_cooldown] = 60;
    q().saveEvents();
    buildStoreRows();
}

// Common end of diamond purchases and video rewards. Each refusal in the diamond branch returns
// before the charge, so diamonds are taken only after the goods were handed out.
void engine::buyStoreRow(int i) {
    if (i < 0 || i >= static_cast<int>(store.storeRows.size())) {
        rt::Log::errorf("store row {} is not listed", i);
        return;
    }
    // A copy, so the row stays valid even if a call below rebuilds the list.
    const Row row = store.storeRows[i];
    rt::Log::debugf("store purchase: {} row", row[0]);
    if (isRewardPopupOpen) return;
    if (row[0] == prog::rowDiamond) {
        big_int_tamsu price;
        price.setFromText(row[6]);
        // Having exactly the price is enough; only a smaller balance is refused.
        if (q().userDiamond.isLessThan(price)) {
            showMessage(std::string(prog::notEnoughDiamonds));
            return;
        }
        if (row[8] == prog::offerGoldPack) {
            // Counted now, as the rebirth tokens are: no diamonds go for a pack of no gold.
            big_int_tamsu gold = packGold(parseInt(row[9]));
            if (!gold.isPositive()) {
                showMessage(std::string(prog::goldPackEmptyMessage));
                buildStoreRows();
                return;
            }
            q().addGold(gold);
        } else if (row[8] == prog::offerJackpot) {
            q().addCard(Qwerty::cards_jackpot);
            // The card is already added here; without a config or a matching entry only the notice
            // is left out.
            if (const Card* card = globalConfig ? globalConfig->findCard(Qwerty::cards_jackpot) : nullptr)
                showNotice(std::string(prog::obtainedPrefix) + card->name, card->imagePath);
            refreshCardList();
        } else if (row[8] == prog::offerRebirth) {
            // The stage may have fallen since the list was built, so the listing limit is tested
            // again.
            if (q().userStage <= 100) {
                showMessage(std::string(prog::rebirthOfferMessage));
                buildStoreRows();
                return;
            }
            // The tokens are counted now, not when the list was built: nothing is charged for none.
            computeRebirthReward();
            if (rebirthWindow.rebirthTokenReward <= 0) {
                showMessage(std::string(prog::rebirthOfferEmpty));
                buildStoreRows();
                return;
            }
            // Pays the tokens without a rebirth: stage, gold and hero levels stay. The call runs
            // rebirthTokenReward down to 0, taking 15 per pack, so 40 tokens leave as two packs
            // and a last drop of 10. The reward must therefore be computed afresh before each
            // call.
            dropRebirthTokens();
        }
        q().userDiamond.subtract(price);
        q().saveDiamond();
        refreshHud();
    } else {
        // Neither price nor cooldown is checked for a video row; watchStoreVideo has tested the
        // cooldown before the video started.
        if (row[7].empty()) {
            grantVideoDiamonds();
            return;
        }
        // Entry 9 holds the costume slot as text and entry 10 the hero key. The rebuild below then
        // omits a hero whose slot 4 is set.
        q().unlockCostume(parseInt(row[9]), row[10]);
        showNotice(std::string(prog::obtainedPrefix) + row[4], row[7]);
    }
    buildStoreRows();
}

// The popup is created on first use and afterwards only shown again, so both texts are set on
// every call. If the template is missing the flag is cleared again, since a set flag blocks every
// purchase.
void engine::showRewardPopup(const std::string& caption, int amount) {
    isRewardPopupOpen = true;
    if (!store.rewardPopup) {
        rt::Object* popup = object()->scene().instantiate(prog::rewardPopupTemplate, canvas_popup.get());
        if (!popup) {
            rt::Log::errorf("reward popup template {} is missing", prog::rewardPopupTemplate);
            isRewardPopupOpen = false;
            return;
        }
        popup->transform().setLocalScale({1, 1, 1});
        popup->transform().setLocalPosition({0, 0, 5});
        store.rewardPopup = popup;
        store.rewardPopupMover = popup->addComponent<TouchButton>();
        if (auto* close = popup->findChild(prog::rewardPopupClose)) makeTouchButton(close);
    } else {
        store.rewardPopup->setActive(true);
    }
    if (auto* t = textOf(store.rewardPopup->findChild(prog::rewardPopupCaption))) t->text = caption;
    if (auto* t = textOf(store.rewardPopup->findChild(prog::rewardPopupAmount))) t->text = std::to_string(amount);
}

void engine::onRewardPopupClick(const std::string& name) {
    if (name != prog::rewardPopupClose) return;
    // The flag is cleared and the popup hidden before a held reward is paid: buyStoreRow refuses
    // while the flag is set, and a free-diamond reward opens the popup again, which hiding
    // afterwards would undo.
    isRewardPopupOpen = false;
    setActive(store.rewardPopup, false);
    if (store.heldVideoReward) {
        Row offer = *store.heldVideoReward;
        // Emptied before the purchase, so the same reward cannot be paid again when the popup it
        // may open is closed.
        store.heldVideoReward.reset();
        for (int k = 0; k < static_cast<int>(store.storeRows.size()); ++k)
            if (sameOffer(store.storeRows[k], offer)) return buyStoreRow(k);
        rt::Log::error(prog::adOfferGone);
    }
}
