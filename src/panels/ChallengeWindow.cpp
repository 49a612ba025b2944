// The challenge window.
#include "panels/ChallengeWindow.h"

#include "data/GlobalConfig.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Data.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace prog = strings::prog;
using namespace engine_util;

namespace challenges {
// Returns 10 for challenge 1 and 12 for challenges 2 and 3. The start click copies the result into
// _gameChallengeMaxStage after it has checked n, so the 0 for other numbers is not reached from
// there.
int stagesOf(int n) { return n == 1 ? 10 : (n == 2 || n == 3) ? 12 : 0; }
// selectChallengeTab stores the result in challengeCurrencyItem, which buyExchangeRow charges.
// tickChallengePanel reads the item count only for values of zero or more, so -1 leaves the
// counter alone.
int currencyOf(int n) {
    switch (n) {
        case 1: return Qwerty::items_pumpkin;
        case 2: return Qwerty::items_sengokuCoin;
        case 3: return Qwerty::items_magicOrb;
        default: return -1;
    }
}
}  // namespace challenges

namespace {

// Dereferences the current Qwerty without a null test, so one must exist before any function here
// runs.
Qwerty& q() { return *Qwerty::getCurrent(); }

// Takes null, so the result of a findChild that found nothing can be passed straight in. The
// caller tests one pointer for both a missing object and a missing component.
rt::UiText* textOf(rt::Object* o) { return o ? o->getComponent<rt::UiText>() : nullptr; }
rt::UiImage* imageOf(rt::Object* o) { return o ? o->getComponent<rt::UiImage>() : nullptr; }

// std::stoi throws on empty or non-numeric text and on overflow, and each of these becomes -1.
// buyExchangeRow turns away negative prices and ids, so an unreadable offer cannot be bought. Text
// after leading digits is ignored: "12x" gives 12.
int parseInt(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return -1;
    }
}

// The pointer leads into the current Qwerty's own array rather than a copy, so a costume unlocked
// a moment ago already shows up. An unknown hero key gives null, which ownsCostume treats as not
// owned.
const std::array<int, Qwerty::costumeSlots>* costumesOf(std::string_view hero) {
    if (hero == prog::heroKeyTed) return &q().userCostume_ted;
    if (hero == prog::heroKeyClaire) return &q().userCostume_claire;
    if (hero == prog::heroKeyLeon) return &q().userCostume_leon;
    return nullptr;
}

// The slot is range-checked before the array is read, so an id from parsed text cannot index
// outside it. Any non-zero entry counts as owned.
bool ownsCostume(std::string_view hero, int slot) {
    const auto* list = costumesOf(hero);
    return list && slot >= 0 && slot < Qwerty::costumeSlots && (*list)[slot] != 0;
}

// Slots 0 to 4 have an icon and other slots give an empty view. A key that is neither Ted's nor
// Claire's falls through to Leon's icons.
std::string_view costumeIcon(std::string_view hero, int slot) {
    if (slot < 0 || slot > 4) return {};
    if (hero == prog::heroKeyTed) return strings::costumeIconsTed[slot];
    if (hero == prog::heroKeyClaire) return strings::costumeIconsClaire[slot];
    return strings::costumeIconsLeon[slot];
}

// A full list still has room for a kind it already holds, since either a matching entry or an
// empty one is enough. Only a full list without that kind gives false.
bool cardRoom(int kind) {
    for (int c : q().userCardList)
        if (c == kind || c == Qwerty::cards_none) return true;
    return false;
}

// Unlike cards, a weapon needs an empty slot: already holding the same weapon makes no room.
bool weaponRoom() {
    for (auto w : q().userWeapons)
        if (w == unit_hero::weapon_0_none) return true;
    return false;
}

// The id's meaning depends on kind: a card kind, a costume slot or a weapon value. The price stays
// text because the row displays it as it is and parseInt reads it later. selectChallengeTab copies
// the views into an ExchangeOffer's strings before a listener keeps them.
struct OfferSpec {
    std::string_view kind;
    int id;
    std::string_view price;
};

// The offers of challenge n in list order (costume rows stand for the three heroes).
std::vector<OfferSpec> offersOf(int n) {
    using W = unit_hero::Weapons;
    // A costume entry's id is the costume slot, and one entry can become up to three rows.
    // Challenge 3 lists five entries; with slot 3 owned by none of the heroes, they give 1 card
    // row, 3 costume rows and 3 weapon rows, seven in all. A number outside 1 to 3 gives an empty
    // list and so no rows.
    switch (n) {
        case 1:
            return {{prog::rowKindCard, Qwerty::cards_candy, prog::priceA},
                    {prog::rowKindCard, Qwerty::cards_summonSkeleton, prog::priceB},
                    {prog::rowKindCostume, 1, prog::priceC},
                    {prog::rowKindWeapon, W::weapon_2_batStaff, prog::priceD},
                    {prog::rowKindWeapon, W::weapon_2_jackOLantern, prog::priceD},
                    {prog::rowKindWeapon, W::weapon_2_Machete, prog::priceD},
                    {prog::rowKindWeapon, W::weapon_2_skeletonStaff, prog::priceD}};
        case 2:
            return {{prog::rowKindCard, Qwerty::cards_lottery, prog::priceB},
                    {prog::rowKindCard, Qwerty::cards_summonShield, prog::priceB},
                    {prog::rowKindCostume, 2, prog::priceC},
                    {prog::rowKindWeapon, W::weapon_3_shuriken, prog::priceE},
                    {prog::rowKindWeapon, W::weapon_3_thiefDagger, prog::priceE},
                    {prog::rowKindWeapon, W::weapon_3_warfan, prog::priceE},
                    {prog::rowKindWeapon, W::weapon_3_hellfireBow, prog::priceF}};
        case 3:
            return {{prog::rowKindCard, Qwerty::cards_invulnerable, prog::priceG},
                    {prog::rowKindCostume, 3, prog::priceH},
                    {prog::rowKindWeapon, W::weapon_4_magicGun, prog::priceI},
                    {prog::rowKindWeapon, W::weapon_4_spikeWall, prog::priceI},
                    {prog::rowKindWeapon, W::weapon_4_iceStaff, prog::priceI}};
        default: return {};
    }
}

}  // namespace

// Darkens the button while the challenge event is still 0 and sets the stage each tab needs. It
// must run before the window is first opened, because building, selecting and locking tabs all
// compare userStage with these thresholds.
void engine::initChallengeButton() {
    if (!buttonChallenge) buttonChallenge = findAnywhere(strings::ui::buttonChallenge);
    if (buttonChallenge && q().userEvent[Qwerty::event_challengeLocked] == 0)
        if (auto* r = buttonChallenge->getComponent<rt::SpriteRenderer>()) r->color = {0.3f, 0.3f, 0.3f, 1};
    // Indexed by tab number, counting from 1. A tab is locked while userStage is below its value,
    // so tab 2 is locked at stage 104 and open at 105. The 0 for tab 1 lets it serve as the
    // starting and fallback tab.
    challengeUnlockStage[1] = 0;
    challengeUnlockStage[2] = 105;
    challengeUnlockStage[3] = 205;
}

// The first opening builds the window and later ones reactivate the same objects, so the tabs,
// their listeners and the last selection survive a close.
void engine::openChallengePanel() {
    if (q().userEvent[Qwerty::event_challengeLocked] == 0) {
        showMessage(std::string(prog::challengeLocked));
        return;
    }
    isChallengePanelOpen = true;
    // Cancels a countdown left from a recent close. If the window were reopened three ticks after
    // closing, the remaining seven would otherwise run out and clear isChallengePanelOpen while
    // the window is showing.
    challengeWindow.challengePanelCloseDelay = 0;
    ChallengeWindow& w = challengeWindow;
    if (!w.challengePanel) {
        rt::Object* panel = object()->scene().instantiate(prog::challengeTemplate, canvas_popup.get());
        if (!panel) {
            rt::Log::errorf("challenge window template {} is missing", prog::challengeTemplate);
            // The flag was raised before the template was tried, so it has to be lowered again on
            // failure.
            isChallengePanelOpen = false;
            return;
        }
        panel->transform().setLocalScale({1, 1, 1});
        w.challengePanel = panel;
        w.challengePanelMover = panel->addComponent<TouchButton>();
        makeTouchButton(panel->findChild(prog::closeButton));
        makeTouchButton(panel->findChild(prog::challengeStartButton));
        // The content areas and text references must be filled before buildChallengeTabs runs: it
        // parents the tabs to this content and selects tab 1, which writes the texts and adds the
        // rows.
        if (auto* tabs = panel->findChild(prog::challengeTabArea)) w.challengeTabContent = tabs->findChild(prog::listContent);
        if (auto* rows = panel->findChild(prog::challengeRowArea)) w.challengeRowContent = rows->findChild(prog::listContent);
        w.challengeCurrencyImage = panel->findChild(prog::challengeCurrencyImageChild);
        w.txtChallengeCurrency = panel->findChild(prog::challengeCurrencyChild);
        w.txtChallengeNote = panel->findChild(prog::challengeNoteChild);
        w.txtChallengeTitle = panel->findChild(prog::challengeTitleChild);
        w.txtChallengeText = panel->findChild(prog::challengeTextChild);
        buildChallengeTabs();
    } else {
        w.challengePanel->setActive(true);
        // The earlier selection is kept unless userStage is now below that tab's threshold, in
        // which case tab 1 takes over. The test for a value above 0 keeps an unset selection from
        // being looked up.
        if (selectedChallenge > 0 && q().userStage < challengeUnlockStage[selectedChallenge] && w.challengeTabContent) {
            rt::Object* first = w.challengeTabContent->findChild(std::string(prog::challengeTabPrefixName) + "1");
            selectChallengeTab(first, 1);
        }
    }
    // Done on every opening, once the tabs exist, because userStage may have crossed a threshold
    // since the last one.
    refreshChallengeTabLocks();
    // The position is reset before the move, so a reused window starts its slide from the same
    // place as a new one.
    w.challengePanel->transform().setLocalPosition({0, -0.1f, 10});
    if (auto* mover = w.challengePanelMover.get()) mover->moveFlatTo(0, -0.2f, 0.3f, 0);
}

// Runs once per window, straight after the template is instantiated. The name given to each tab,
// prefix plus number, is how openChallengePanel and refreshChallengeTabLocks find it again.
void engine::buildChallengeTabs() {
    rt::Object* content = challengeWindow.challengeTabContent.get();
    for (int n = 1; n <= challengeTabCount; ++n) {
        rt::Object* tab = object()->scene().createObject(std::string(prog::challengeTabPrefixName) + std::to_string(n));
        tab->transform().setParent(content ? &content->transform() : nullptr, false);
        tab->transform().setLocalScale({0.9f, 0.9f, 1});
        tab->setLayer(rt::Layers::nameToLayer(strings::ui::uiLayer));
        auto* img = tab->addComponent<rt::UiImage>();
        img->sprite = SceneTools::loadSprite(std::string(prog::challengeTabSpritePrefix) + std::to_string(n));
        img->size = {0.9f, 0.32f};
        img->sortingLayer = std::string(strings::ui::popupSortingLayer);
        img->sortingOrder = 5;
        auto* button = tab->addComponent<rt::UiButton>();
        // The listener outlives this loop, so it keeps a reference object and its own copy of n.
        // If the reference yields null, selectChallengeTab returns without doing anything.
        rt::Ref<rt::Object> tabRef(tab);
        button->addListener([this, tabRef, n] {
            selectChallengeTab(tabRef.get(), n);
            playThrough(buttonChallenge, strings::clipSelect);
        });
        // Selecting the first tab here gives a new window its texts, currency and rows without
        // waiting for a click.
        if (n == 1) selectChallengeTab(tab, 1);
    }
}

// Makes a tab current and rebuilds everything that depends on it: marker, texts, currency and
// offer rows. It is also run again for the tab already selected when the currency count changes,
// so each step has to replace what is there instead of adding to it.
void engine::selectChallengeTab(rt::Object* tab, int n) {
    // The range test comes before the threshold lookup, so a bad n never indexes the array. A
    // locked tab leaves the current selection untouched.
    if (!tab || n < 1 || n > challengeTabCount || q().userStage < challengeUnlockStage[n]) return;
    ChallengeWindow& w = challengeWindow;
    // Removes the marker from the old tab before a new one is made. When the same tab is selected
    // again, this keeps it from collecting a second marker.
    if (rt::Object* old = w.selectedChallengeTab.get())
        if (auto* marker = old->findChild(prog::challengeMarkerName)) object()->scene().destroy(marker);
    w.selectedChallengeTab = tab;
    selectedChallenge = n;
    rt::Object* marker = object()->scene().createObject(std::string(prog::challengeMarkerName));
    marker->transform().setParent(&tab->transform(), false);
    marker->transform().setLocalScale({1, 1, 1});
    marker->transform().setLocalPosition({0, -0.2f, -1});
    auto* mi = marker->addComponent<rt::UiImage>();
    mi->sprite = SceneTools::loadSprite(prog::challengeMarkerSprite);
    mi->size = {0.78f, 0.1f};
    // The marker must not catch clicks meant for the tab it hangs from.
    mi->raycastTarget = false;
    mi->sortingLayer = std::string(strings::ui::popupSortingLayer);
    mi->sortingOrder = 6;
    // The old rows go first; otherwise each refresh would append another full set below them.
    if (rt::Object* rows = w.challengeRowContent.get()) {
        auto kids = rows->children();
        for (auto* k : kids) object()->scene().destroy(k);
    }
    // Shared state for the other methods: tickChallengePanel counts this item and buyExchangeRow
    // charges it. It has to change together with the rows, whose prices are meant in this
    // currency.
    challengeCurrencyItem = challenges::currencyOf(n);
    challengeCurrencyIcon = std::string(prog::challengeCurrencyIcons[n - 1]);
    if (auto* t = textOf(w.txtChallengeTitle.get())) t->text = prog::challengeTitles[n - 1];
    if (auto* t = textOf(w.txtChallengeText.get())) t->text = prog::challengeTexts[n - 1];
    if (auto* t = textOf(w.txtChallengeNote.get())) t->text = prog::challengeNotes[n - 1];
    if (auto* i = imageOf(w.challengeCurrencyImage.get())) i->sprite = SceneTools::loadSprite(challengeCurrencyIcon);
    for (const OfferSpec& spec : offersOf(n)) {
        // A fresh offer for each entry leaves heroKey empty on card and weapon rows.
        ExchangeOffer offer;
        offer.price = spec.price;
        offer.currencyIcon = challengeCurrencyIcon;
        offer.kind = spec.kind;
        offer.id = std::to_string(spec.id);
        if (spec.kind == prog::rowKindCard) {
            const Card* card = globalConfig ? globalConfig->findCard(spec.id) : nullptr;
            offer.picture = std::string(strings::cardPictures[spec.id]);
            offer.name = card ? card->name : std::string(strings::fallbackName);
            addExchangeRow(offer);
        } else if (spec.kind == prog::rowKindWeapon) {
            auto weapon = static_cast<unit_hero::Weapons>(spec.id);
            offer.picture = Qwerty::getWeaponIconPath(weapon);
            offer.name = Qwerty::getWeaponName(weapon);
            addExchangeRow(offer);
        } else {
            for (std::string_view hero : {prog::heroKeyTed, prog::heroKeyClaire, prog::heroKeyLeon}) {
                // Costumes already owned get no row. If Ted owns slot 1, challenge 1 shows costume
                // rows for Claire and Leon only.
                if (ownsCostume(hero, spec.id)) continue;
                offer.heroKey = std::string(hero);
                offer.picture = std::string(costumeIcon(hero, spec.id));
                // The same offer object serves all three heroes, so the name is cleared on each
                // pass. Without this, a hero whose costume list is too short would show the
                // previous hero's costume name instead of the fallback.
                offer.name.clear();
                if (globalConfig) {
                    auto list = globalConfig->costumesOf(hero);
                    if (spec.id < static_cast<int>(list.size())) offer.name = list[spec.id]->name;
                }
                if (offer.name.empty()) offer.name = std::string(strings::fallbackName);
                addExchangeRow(offer);
            }
        }
    }
}

// Brings each tab's lock and tint in line with userStage. The lock child itself records the state,
// so repeated calls neither stack locks nor need a separate flag.
void engine::refreshChallengeTabLocks() {
    rt::Object* content = challengeWindow.challengeTabContent.get();
    if (!content) return;
    for (int n = 1; n <= challengeTabCount; ++n) {
        rt::Object* tab = content->findChild(std::string(prog::challengeTabPrefixName) + std::to_string(n));
        if (!tab) continue;
        rt::Object* lock = tab->findChild(prog::challengeLockName);
        auto* img = imageOf(tab);
        if (q().userStage < challengeUnlockStage[n]) {
            // An existing lock means the text and the dark tint were set by an earlier call.
            if (lock) continue;
            lock = object()->scene().createObject(std::string(prog::challengeLockName));
            lock->transform().setParent(&tab->transform(), false);
            // The text is laid out in larger units and scaled down: 90 by 32 at 0.01 covers 0.9 by
            // 0.32, the size of the tab image.
            lock->transform().setLocalScale({0.01f, 0.01f, 1});
            lock->transform().setLocalPosition({0, 0, -1});
            auto* t = lock->addComponent<rt::UiText>();
            t->text = prog::challengeLockText(challengeUnlockStage[n]);
            t->fontSize = 12;
            t->size = {90, 32};
            t->alignment = rt::UiText::Align::MiddleCenter;
            t->sortingLayer = std::string(strings::ui::popupSortingLayer);
            t->sortingOrder = 7;
            if (img) img->color = {0.1f, 0.1f, 0.1f, 1};
        } else {
            if (lock) object()->scene().destroy(lock);
            if (img) img->color = {1, 1, 1, 1};
        }
    }
}

// Fills one row from an offer. Children missing from the template are skipped one by one, so the
// rest of the row still appears.
void engine::addExchangeRow(const ExchangeOffer& offer) {
    rt::Object* row = object()->scene().instantiate(prog::exchangeRowTemplate, challengeWindow.challengeRowContent.get());
    if (!row) {
        rt::Log::errorf("exchange row template {} is missing", prog::exchangeRowTemplate);
        return;
    }
    row->setName(std::string(prog::exchangeRowPrefix) + offer.name);
    row->transform().setLocalScale({1, 1, 1});
    if (auto* pic = imageOf(row->findChild(prog::exchangePicture))) {
        pic->sprite = SceneTools::loadSprite(offer.picture);
        // Weapon and costume pictures get their own sizes; a card picture keeps the size the
        // template gives it.
        if (offer.kind == prog::rowKindWeapon) pic->size = {0.495f, 0.288f};
        else if (offer.kind == prog::rowKindCostume) pic->size = {0.44f, 0.44f};
    }
    if (auto* t = textOf(row->findChild(prog::exchangeName))) t->text = offer.name;
    if (auto* t = textOf(row->findChild(prog::exchangePrice))) t->text = offer.price;
    if (auto* i = imageOf(row->findChild(prog::exchangeCurrency))) i->sprite = SceneTools::loadSprite(offer.currencyIcon);
    if (rt::Object* buy = row->findChild(prog::exchangeBuy)) {
        auto* img = imageOf(buy);
        // Compares with the count tickChallengePanel last stored, not a fresh one. The tint is
        // only a hint: the button still takes clicks, and buyExchangeRow checks the real count.
        if (img && challengeCurrencyCount < parseInt(offer.price)) img->color = {0.3f, 0.3f, 0.3f, 1};
        auto* button = buy->getComponent<rt::UiButton>();
        if (!button) button = buy->addComponent<rt::UiButton>();
        // The offer is captured by value because the caller's object is reused for the next hero
        // and gone once the rows are built.
        button->addListener([this, offer] { buyExchangeRow(offer); });
    }
}

// Checks everything first, then grants the goods, then takes the price and saves. Any early return
// leaves both goods and currency as they were.
void engine::buyExchangeRow(const ExchangeOffer& offer) {
    int price = parseInt(offer.price);
    int id = parseInt(offer.id);
    auto currency = static_cast<Qwerty::Items>(challengeCurrencyItem);
    // Counts the currency afresh, since the stored count can be several frames old. Negative
    // values are parseInt's sign of unreadable text.
    if (price < 0 || id < 0 || Qwerty::getItemCount(currency) < price) return;
    // What the purchase gives must fit before anything is paid: a costume not owned yet,
    // room for the card or the weapon.
    if (offer.kind == prog::rowKindCostume && ownsCostume(offer.heroKey, id)) return;
    // Unlike the checks above, a full list is explained to the player with a message.
    if (offer.kind == prog::rowKindCard && !cardRoom(id)) {
        showMessage(std::string(strings::msgCardListFull));
        return;
    }
    if (offer.kind == prog::rowKindWeapon && !weaponRoom()) {
        showMessage(std::string(strings::msgSlotListFull));
        return;
    }
    Qwerty& s = q();
    if (offer.kind == prog::rowKindCard) {
        s.addCard(static_cast<Qwerty::Cards>(id));
        const Card* card = globalConfig ? globalConfig->findCard(id) : nullptr;
        showNotice(std::string(prog::obtainedPrefix) + (card ? card->name : offer.name), card ? card->imagePath : offer.picture);
        refreshCardList();
    } else if (offer.kind == prog::rowKindCostume) {
        // While the costume tutorial event is still 0, buying a costume also closes this window.
        // It goes through the click handler, so the usual close sound and countdown apply.
        if (s.userEvent[Qwerty::event_tutorial_costume] == 0) onChallengePanelClick(std::string(prog::closeButton));
        s.unlockCostume(id, offer.heroKey);
        showNotice(std::string(prog::obtainedPrefix) + offer.name, offer.picture);
    } else if (offer.kind == prog::rowKindWeapon) {
        s.addWeapon(static_cast<unit_hero::Weapons>(id));
        showNotice(std::string(prog::obtainedPrefix) + offer.name, offer.picture);
        if (selectedHero) selectHero(selectedHero->iconName);
        refreshWeaponList();
    } else {
        // An unknown kind has granted nothing, so it leaves before the payment below.
        return;
    }
    // The price comes off the first slot holding the currency, and the break keeps it from being
    // charged again at a later one. With 40 held and a price of 15, 25 remain. The next count in
    // tickChallengePanel sees the change and rebuilds the rows.
    for (int i = 0; i < Qwerty::inventorySlots; ++i) {
        if (s.userInventoryList[i] == currency) {
            s.userInventoryNumber[i] -= price;
            break;
        }
    }
    // Saved after the deduction, so the stored inventory holds the reduced number.
    s.saveInventory();
    playThrough(buttonChallenge, strings::clipPurchase);
}

// Expected to run once per frame: the currency and the start button are looked at on every tenth
// frame, the close countdown on every call.
void engine::tickChallengePanel() {
    ChallengeWindow& w = challengeWindow;
    if (frameCount % 10 == 0 && w.challengePanel) {
        if (isChallengePanelOpen && challengeCurrencyItem >= 0) {
            int count = Qwerty::getItemCount(static_cast<Qwerty::Items>(challengeCurrencyItem));
            if (count != challengeCurrencyCount) {
                // The new count must be stored before the tab is selected again, because
                // addExchangeRow compares prices with it. If the count drops from 20 to 5, a row
                // priced 15 is rebuilt with a dark button.
                challengeCurrencyCount = count;
                if (auto* t = textOf(w.txtChallengeCurrency.get())) t->text = std::to_string(count);
                selectChallengeTab(w.selectedChallengeTab.get(), selectedChallenge);
            }
        }
        // The start button is hidden while a challenge is running, which a non-empty
        // _gameChallengeActive marks.
        if (auto* start = w.challengePanel->findChild(prog::challengeStartButton)) start->setActive(_gameChallengeActive.empty());
    }
    // Set to 10 on closing, the delay reaches 0 on the tenth call and lowers the open flag then.
    // At rest it stays at 0 and the first test skips the decrement.
    if (w.challengePanelCloseDelay > 0 && --w.challengePanelCloseDelay == 0) isChallengePanelOpen = false;
}

// Hides the window at once but leaves isChallengePanelOpen raised until tickChallengePanel has
// counted the delay down. The objects are kept for the next opening.
void engine::closeChallengePanel() {
    challengeWindow.challengePanelCloseDelay = 10;
    setActive(challengeWindow.challengePanel, false);
    playThrough(buttonChallenge, strings::clipClose);
}

void engine::onChallengePanelClick(const std::string& name) {
    // Clicks in the frames after the window closed are swallowed.
    if (challengeWindow.challengePanelCloseDelay > 0) return;
    if (name == prog::closeButton) {
        closeChallengePanel();
    } else if (name == prog::challengeStartButton) {
        int n = selectedChallenge;
        // Requires a selected tab and no running challenge; otherwise the click is ignored and the
        // window stays open. The range test also covers the n - 1 lookups below.
        if (n < 1 || n > challengeTabCount || !_gameChallengeActive.empty()) return;
        // Enemies still on the field are cleared before any challenge state is set.
        if (enemiesLeft > 0) {
            clearEnemies();
            stepStage(false);
        }
        closeChallengePanel();
        playThrough(buttonChallenge, strings::clipChallengeStart);
        static constexpr std::string_view keys[] = {strings::ui::challengeKey1, strings::ui::challengeKey2,
                                                    strings::ui::challengeKey3};
        // From here on the challenge counts as running: this text being non-empty blocks a second
        // start and hides the start button.
        _gameChallengeActive = std::string(keys[n - 1]);
        _gameChallengeMaxStage = challenges::stagesOf(n);
        // Makes one scenery sprite that begins fully transparent and fades in. It takes the stage
        // background's sorting layer and the next order up, so with the background at order 3 it
        // is drawn at 4, just in front.
        auto backdrop = [&](std::string_view key, std::string_view name, float y) -> rt::Object* {
            rt::Object* o = createMenuSprite(std::string(key), std::string(name), 160, y, 49);
            if (auto* r = o->getComponent<rt::SpriteRenderer>()) {
                r->color = {1, 1, 1, 0};
                if (stage_bg)
                    if (auto* bg = stage_bg->getComponent<rt::SpriteRenderer>()) {
                        r->sortingLayer = bg->sortingLayer;
                        r->sortingOrder = bg->sortingOrder + 1;
                    }
            }
            if (auto* tb = o->getComponent<TouchButton>()) tb->fadeTo(1, 0.6f, 5);
            return o;
        };
        _gameChallenge_bg = backdrop(prog::challengeBackdrops[n - 1], prog::challengeBackdropName, 77.5f);
        _gameChallenge_floor = backdrop(prog::challengeFloors[n - 1], prog::challengeFloorName, 180.5f);
        isBossStage = false;
        // The stage counter, the stage limit and the boss flag are all set before startNextStage
        // is called, so nothing from the previous stage run is left in them.
        _gameChallengeStage = 0;
        startNextStage();
        refreshHud();
    }
}
