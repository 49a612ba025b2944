// The costume window, the card list and the options window on the real main scene.
#include "data/GlobalConfig.h"
#include "game/fixture.h"
#include "panels/PanelTools.h"
#include "panels/far_save.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;
namespace pn = strings::panels;

// ---- costumes -------------------------------------------------------------------------------

class Costumes : public MainScene {
protected:
    // Unlocks the window in the save before the start but does not open it, so a test can still
    // change heroes or select one first.
    engine& game() {
        save().userEvent[Qwerty::event_costumeLocked] = 1;
        return started();
    }
    // There is no panel until the first successful opening, and text() and shown() go through this
    // pointer, so call them only after openCostumePanel() has succeeded once.
    rt::Object* panel() { return e->costumeWindow.costumePanel.get(); }
    // Keeps the order of the children, so a comparison with a list checks the order of the icons
    // as well as which ones are there. Icons being destroyed are skipped, as they may outlive a
    // rebuild until the frame ends.
    std::vector<std::string> icons() {
        std::vector<std::string> out;
        for (rt::Object* c : e->costumeWindow.costumeListContent->children())
            if (!c->isBeingDestroyed()) out.push_back(c->name());
        return out;
    }
    std::string text(std::string_view child) { return panel()->findChild(child)->getComponent<rt::TextLabel>()->text; }
    bool shown(std::string_view child) { return panel()->findChild(child)->activeSelf(); }
};

TEST_F(Costumes, TheFirstOpeningShowsTedsOwnedCostumesWithTheWornOneFramed) {
    // Costume 0 is expected in the list too, although the test sets only 3 and 7.
    save().userCostume_ted[3] = 1;
    save().userCostume_ted[7] = 1;  // owned by index, but the table has no such row
    engine& c = game();
    c.openCostumePanel();
    ASSERT_TRUE(c.isCostumePanelOpen);
    EXPECT_EQ(c.costumeHeroKey, strings::heroNameTed);
    EXPECT_EQ(icons(), (std::vector<std::string>{"costume_costume_Ted_0", "costume_costume_Ted_3"}));
    // Only x is compared: the marker has to stand in the same column as Ted's tab.
    EXPECT_FLOAT_EQ(c.costumeWindow.costumeTabMarker->transform().localPosition().x,
                    c.costumeWindow.costumeTabTed->transform().localPosition().x);
    ASSERT_TRUE(c.costumeWindow.selectedCostumeIcon);
    EXPECT_EQ(c.costumeWindow.selectedCostumeIcon->name(), "costume_costume_Ted_0");
    EXPECT_NE(c.costumeWindow.selectedCostumeIcon->findChild(pn::costumeFrame), nullptr);
    // Two effect parts: lines 3 and 4 hidden.
    EXPECT_EQ(text(pn::costumeName), "Field Jacket");
    EXPECT_TRUE(shown("Effect2"));
    EXPECT_FALSE(shown("Effect3"));
    EXPECT_FALSE(shown("Effect4"));
    // The window slides in from local (0, 0.1, 10) to (0, 0) over 0.3 s of play time.
    rt::Vec3 at = panel()->transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0.1f);
    EXPECT_FLOAT_EQ(at.z, 10);
    // At 60 frames a second the slide covers 0.1 in 18 frames, about 0.0056 a frame. The tolerance
    // of 0.006 therefore allows the position to be one frame early or late.
    frame(9);  // 0.15 s: half way
    EXPECT_NEAR(panel()->transform().localPosition().y, 0.05f, 0.006f);
    // Twenty frames in total make 0.33 s, past the end of the slide, so the panel must rest
    // exactly on its target and not near it. The depth of 10 is kept throughout.
    frame(11);
    at = panel()->transform().localPosition();
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_FLOAT_EQ(at.z, 10);
}

TEST_F(Costumes, DressingClaireLeavesTedSelectedAndTheBonusOnClaire) {
    // The filled save comes first because the lines below overwrite parts of it; filling it later
    // would undo Claire's level, weapon and the empty guardian list.
    far_save::fill(save(), 420);
    // Claire at level 40 with the SMG and no guardian: 9 x 40 = 360 attack, a shot of
    // 360 x 0.33 = 118.8 -> 118; the robe's +0.1 makes 118 x 1.1 = 129.8 -> 129.
    Qwerty& q = save();
    // A guardian could change the attack, and the expected damage is worked out without one.
    q.userGuardianList.fill(Qwerty::guardian_none);
    q.userGuardianLevel.fill(0);
    unit_hero* claire = q.findHero(strings::heroNameClaire);
    claire->level = 40;
    // The index must be a real slot here, since a hero without a weapon holds -1 and the cast
    // would turn that into a huge number. The filled save has to give Claire a slot.
    q.userWeapons[static_cast<size_t>(claire->heroWeaponIndex)] = unit_hero::weapon_1_SMG;
    // Equipped again after the slot and the level changed, so that her damage is worked out from
    // the SMG and not from the weapon the slot held before.
    claire->equipWeapon(claire->heroWeaponIndex);
    engine& c = game();
    // Ted is made the selected hero on purpose: the window then dresses somebody else, and the
    // check on selectedHero further down can tell the two apart.
    c.selectHero(std::string(ui::heroIconTed));
    EXPECT_EQ(claire->getShotDamage().storedInt, 118);
    c.openCostumePanel();
    c.onButton(std::string(pn::costumeTabClaire));
    EXPECT_EQ(c.lastClickRoute, "costume");
    EXPECT_EQ(c.costumeHeroKey, strings::heroNameClaire);
    // An icon is named after its costume, with the hero and the index at the end, and exists only
    // for an owned costume. The filled save must therefore include the robe.
    rt::Object* robe = c.costumeWindow.costumeListContent->findChild("costume_costume_Claire_3");
    ASSERT_NE(robe, nullptr);
    robe->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(claire->images, "Claire_c3");
    // Read with no frame in between, so the bonus has to be in force as soon as the click returns.
    EXPECT_EQ(claire->getShotDamage().storedInt, 129);
    EXPECT_EQ(c.selectedHero, save().findHero(strings::heroNameTed));
    EXPECT_EQ(text(pn::costumeName), "Starlit Robe");
    EXPECT_EQ(text("Effect1"), "Damage +10%");
    EXPECT_FALSE(shown("Effect2"));
    // The new look is expected in the stored preferences after one frame, not at the click itself.
    frame();
    EXPECT_EQ(rt::Prefs::instance().getString(strings::numberedKey(strings::prefixHeroImages, 2)), "Claire_c3");
    // One frame only, on the new choice.
    int frames = 0;
    // Each comparison adds 0 or 1, so the sum is the number of framed icons. A frame left behind
    // on the previous choice would make it 2.
    for (rt::Object* i : c.costumeWindow.costumeListContent->children()) frames += i->findChild(pn::costumeFrame) != nullptr;
    EXPECT_EQ(frames, 1);
}

TEST_F(Costumes, AHeroThatNeverTookTheFieldIsDressedWithoutAWeapon) {
    save().userCostume_leon[2] = 1;
    engine& c = game();
    unit_hero* leon = save().findHero(strings::heroNameLeon);
    // The test depends on -1, the mark of a hero without a weapon slot. If a fresh save ever gave
    // Leon a weapon, the checks below would prove nothing, so the test stops here.
    ASSERT_EQ(leon->heroWeaponIndex, -1);
    c.openCostumePanel();
    c.onButton(std::string(pn::costumeTabLeon));
    // Cleared just before the click so that the search below sees only what the dressing itself
    // logs.
    rt::Log::clear();
    c.costumeWindow.costumeListContent->findChild("costume_costume_Leon_2")->getComponent<rt::UiButton>()->click();
    EXPECT_EQ(leon->images, "Leon_c2");
    // Dressing must neither equip a weapon nor use -1 as an index into the weapon list, which
    // would log the message searched for below.
    EXPECT_EQ(leon->heroWeaponIndex, -1);
    for (const auto& l : rt::Log::lines()) EXPECT_EQ(l.text.find("outside the weapon list"), std::string::npos) << l.text;
}

TEST_F(Costumes, EachOpeningStartsWithoutThePreviousHerosTexts) {
    engine& c = game();
    // Changed after the start, so the scene comes up as usual and only the window meets a look
    // that is in no row of the table.
    save().findHero(strings::heroNameClaire)->images = "nothing worn from the table";
    c.openCostumePanel();
    // Ted's texts must be on the panel first; otherwise the empty texts expected later could not
    // show that old ones were cleared.
    EXPECT_EQ(text(pn::costumeName), "Field Jacket");
    c.onButton(std::string(pn::costumeTabClaire));
    c.onButton(std::string(pn::costumeClose));
    EXPECT_FALSE(c.isCostumePanelOpen);
    EXPECT_FALSE(panel()->activeSelf());
    // The chosen tab outlives the closing, so this opening starts on Claire without a click.
    c.openCostumePanel();  // Claire again, and her look matches no costume
    EXPECT_EQ(c.costumeHeroKey, strings::heroNameClaire);
    EXPECT_EQ(text(pn::costumeName), "");
    EXPECT_EQ(text("Effect1"), "");
}

TEST_F(Costumes, ALockedWindowOnlyTellsSo) {
    engine& c = started();
    EXPECT_EQ(c.buttonCostume->getComponent<rt::SpriteRenderer>()->color, rt::Color(0.3f, 0.3f, 0.3f, 1));
    c.openCostumePanel();
    EXPECT_FALSE(c.isCostumePanelOpen);
    // A refused opening must not even build the panel; the pointer stays empty.
    EXPECT_FALSE(c.costumeWindow.costumePanel);
}

// ---- cards ----------------------------------------------------------------------------------

TEST_F(MainScene, TheCardListShowsOneRowPerKindHeldNewestFirst) {
    // The cards go into slots 0 and 1, and a row is named after its slot, not its kind. Newest
    // first therefore means that card_1 stands before card_0.
    Qwerty& q = save();
    q.userCardList[0] = Qwerty::cards_lottery;
    q.userCardNumber[0] = 3;
    q.userCardList[1] = Qwerty::cards_inspire;
    q.userCardNumber[1] = 1;
    engine& c = started();
    // The content object is kept through the refreshes while its rows are replaced, so this
    // pointer serves the whole test but a row pointer does not.
    rt::Object* content = c.scrollViewCard->findChild(pn::scrollContent);
    auto names = [&] {
        std::vector<std::string> out;
        for (rt::Object* r : content->children())
            if (!r->isBeingDestroyed()) out.push_back(r->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"card_1", "card_0"}));
    rt::Object* lottery = content->findChild("card_0");
    const Card* card = c.globalConfig->findCard(Qwerty::cards_lottery);
    EXPECT_EQ(panel_tools::childText(lottery, pn::childName), card->name);
    EXPECT_EQ(panel_tools::childText(lottery, pn::childCount), "x3");
    // More than one listener would use the card several times for a single click.
    EXPECT_EQ(lottery->findChild(pn::cardUseButton)->getComponent<rt::UiButton>()->listenerCount(), 1u);
    // The same kind again raises the count; a kind the table lacks gets no row.
    q.addCard(Qwerty::cards_lottery);
    q.userCardList[2] = static_cast<Qwerty::Cards>(40);
    q.userCardNumber[2] = 1;
    c.refreshCardList();
    EXPECT_EQ(names(), (std::vector<std::string>{"card_1", "card_0"}));
    EXPECT_EQ(panel_tools::childText(content->findChild("card_0"), pn::childCount), "x4");
    // Rebuilt rows show only their own card: descriptions broken at blanks into lines of at
    // most 38 characters, one use action each, whatever the rows showed before.
    const std::string rally = "All shooters deal double damage for 30\nseconds.";
    auto use = [&](const char* row) {
        return content->findChild(row)->findChild(pn::cardUseButton)->getComponent<rt::UiButton>();
    };
    // Rounds 0 and 2 leave Inspire in slot 0, round 1 puts Lottery back. The numbers are swapped
    // together with the kinds, so x4 stays with Lottery and x1 with Inspire while the row names
    // stay put. Anything kept from an earlier row shows as a wrong text, count or second listener.
    for (int round = 0; round < 3; ++round) {
        std::swap(q.userCardList[0], q.userCardList[1]);
        std::swap(q.userCardNumber[0], q.userCardNumber[1]);
        c.refreshCardList();
        frame();  // the old rows finished
        const bool swapped = round % 2 == 0;
        rt::Object* row0 = content->findChild("card_0");
        rt::Object* row1 = content->findChild("card_1");
        ASSERT_TRUE(row0 && row1);
        EXPECT_EQ(panel_tools::childText(row0, pn::childInfo), swapped ? rally : "Gives one card of a random kind.");
        EXPECT_EQ(panel_tools::childText(row1, pn::childInfo), swapped ? "Gives one card of a random kind." : rally);
        EXPECT_EQ(panel_tools::childText(row0, pn::childCount), swapped ? "x1" : "x4");
        EXPECT_EQ(panel_tools::childText(row1, pn::childCount), swapped ? "x4" : "x1");
        EXPECT_EQ(use("card_0")->listenerCount(), 1u);
        EXPECT_EQ(use("card_1")->listenerCount(), 1u);
        EXPECT_EQ(names(), (std::vector<std::string>{"card_1", "card_0"}));
    }
    // The numbers are left as they were: an empty kind alone must remove the row, whatever count
    // stands beside it.
    q.userCardList.fill(Qwerty::cards_none);
    c.refreshCardList();
    EXPECT_TRUE(names().empty());
}

TEST(CardTexts, DescriptionsBreakAtBlanksIntoLinesOfTheWidth) {
    struct Case {
        std::string_view text, wrapped;
    };
    // The width counts the blank between words: "one two" takes 7 characters, and with " three" it
    // would be 13, more than 10. Two blanks together come out as one.
    const Case cases[] = {
        {"", ""},
        {"one two three", "one two\nthree"},
        {"abcd efghi", "abcd efghi"},      // exactly ten
        {"abcd efghij", "abcd\nefghij"},  // eleven with the blank
        {"abcdefghijkl xy", "abcdefghijkl\nxy"},  // a longer word stays whole
        {"a  b", "a b"},
    };
    // Starts with text in it and is reused for each case, so wrapTextInto must replace the content
    // and not append. The first case is an empty text, which has to leave it empty.
    std::string into = "left over from an earlier text";
    for (const Case& c : cases) {
        EXPECT_EQ(pn::wrapText(c.text, 10), c.wrapped) << c.text;
        pn::wrapTextInto(into, c.text, 10);
        EXPECT_EQ(into, c.wrapped) << c.text;
    }
}

// ---- options --------------------------------------------------------------------------------

struct SwitchCase {
    std::string_view on, off;
    // A pointer to member lets one test body read whichever option the case names, through
    // save().*flag.
    bool Qwerty::*flag;
    std::string_view key;
};
class Options : public MainScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Options, EachSwitchSetsItsOptionShowsItAndSavesIt) {
    engine& c = started();
    c.onButton(std::string(ui::buttonPause));
    ASSERT_TRUE(c.isOptionsOpen);
    ASSERT_TRUE(c.isPaused);
    auto on = SceneTools::loadSprite(strings::spriteSwitchOn);
    auto off = SceneTools::loadSprite(strings::spriteSwitchOff);
    rt::Object* panel = c.optionsWindow.optionsPanel.get();
    // Looks the button up by name on each call, so the sprite read is the one shown at that
    // moment.
    auto sprite = [&](std::string_view n) { return panel->findChild(n)->getComponent<rt::SpriteRenderer>()->sprite; };
    // Goes off, on and off again, so both directions are tested whatever the option's starting
    // value is.
    for (bool value : {false, true, false}) {
        c.onButton(std::string(value ? GetParam().on : GetParam().off));
        EXPECT_EQ(save().*GetParam().flag, value);
        // The "switch on" sprite marks the chosen button of the pair, not the button called on:
        // after switching off, the off button carries it.
        EXPECT_EQ(sprite(GetParam().on), value ? on : off);
        EXPECT_EQ(sprite(GetParam().off), value ? off : on);
        frame();
        // The default of -1 tells a key that was never written from a saved 0.
        EXPECT_EQ(rt::Prefs::instance().getInt(GetParam().key, -1), value ? 1 : 0);
        EXPECT_TRUE(c.isPaused);
    }
}

// Each SwitchCase becomes a test of its own, so a new switch needs only another entry here.
INSTANTIATE_TEST_SUITE_P(
    Switches, Options,
    ::testing::Values(SwitchCase{pn::optBgmOn, pn::optBgmOff, &Qwerty::opt_bgm, strings::keyMusic},
                      SwitchCase{pn::optSfxOn, pn::optSfxOff, &Qwerty::opt_sfx, strings::keySound},
                      SwitchCase{pn::optAutoAdvanceOn, pn::optAutoAdvanceOff, &Qwerty::opt_autoAdvance, strings::keyAutoAdvance},
                      SwitchCase{pn::optParticleOn, pn::optParticleOff, &Qwerty::opt_particle, strings::keyParticle},
                      SwitchCase{pn::optDamageNumberOn, pn::optDamageNumberOff, &Qwerty::opt_damageNumber,
                                 strings::keyDamageNumber}));

TEST_F(MainScene, MusicPlaysAtPointTwoAtStartAndPointFourAfterItsSwitch) {
    engine& c = started();
    EXPECT_FLOAT_EQ(c.bgmSource->volume, 0.2f);
    c.onButton(std::string(ui::buttonPause));
    c.onButton(std::string(pn::optBgmOff));
    EXPECT_FLOAT_EQ(c.bgmSource->volume, 0.f);
    c.onButton(std::string(pn::optBgmOn));
    // The volume after the switch is 0.4, twice that at the start. The two values are meant to
    // differ here, so sharing one constant would break this test.
    EXPECT_FLOAT_EQ(c.bgmSource->volume, 0.4f);
}

TEST_F(MainScene, TheSoundSwitchTakesEffectOnItsOwnClick) {
    engine& c = started();
    c.onButton(std::string(ui::buttonPause));
    frame();  // the window's buttons have their sound sources
    // Counted after the window has opened, so the sound of the pause button is not included.
    int before = rt::Audio::playCount();
    c.onButton(std::string(pn::optSfxOff));
    // The option changes before the click sound is decided: switching off is already silent, while
    // switching on is heard. That gives before + 0 and then before + 1.
    EXPECT_EQ(rt::Audio::playCount(), before);
    c.onButton(std::string(pn::optSfxOn));
    EXPECT_EQ(rt::Audio::playCount(), before + 1);
}

TEST_F(MainScene, TheOptionsWindowSwallowsOtherClicksAndReopensAsLastSet) {
    engine& c = started();
    c.onButton(std::string(ui::buttonPause));
    c.onButton(std::string(pn::optParticleOff));
    c.onButton(std::string(ui::tabStore));  // another touch button under the window
    EXPECT_EQ(c.lastClickRoute, "options");
    EXPECT_TRUE(c.isPaused);
    // The toggle remembered in the save must not become the store tab, which shows that the click
    // never reached the tab under the window.
    EXPECT_NE(save().last_activeToggle, ui::tabStore);
    c.onButton(std::string(pn::optionsResume));
    EXPECT_FALSE(c.isPaused);
    EXPECT_FALSE(c.isOptionsOpen);
    // Closing hides the panel and keeps the object, and the next opening shows the same one again.
    EXPECT_FALSE(c.optionsWindow.optionsPanel->activeSelf());
    c.onButton(std::string(ui::buttonPause));
    EXPECT_TRUE(c.optionsWindow.optionsPanel->activeSelf());
    // The off button carries the "switch on" sprite because off was the last choice made.
    EXPECT_EQ(c.optionsWindow.optParticleOff->sprite, SceneTools::loadSprite(strings::spriteSwitchOn));
    c.onButton(std::string(pn::optionsClose));
    EXPECT_FALSE(c.isPaused);
}

// ---- feedback under every tab -----------------------------------------------------------

TEST_F(MainScene, RefusalMessagesAreHeardOnEveryTab) {
    save().userEvent[Qwerty::event_guardianLocked] = 1;
    engine& c = started();
    c.switchTab(std::string(ui::tabGuardian));
    frame();
    // Makes sure of the situation under test: the level-up button is inactive on this tab, so a
    // message sound that depended on it would not be heard.
    ASSERT_FALSE(c.buttonLevelUp->activeInHierarchy());
    // Forgets the sounds of the start and the tab change, so the list below belongs to the
    // refusal.
    rt::Audio::resetCounters();
    c.summonGuardian();  // no tokens
    auto plays = rt::Audio::recentPlays();
    // Searches the whole list, so other sounds may play before or after the message.
    EXPECT_NE(std::find(plays.begin(), plays.end(), "message"), plays.end());
}

}  // namespace
