// The guardian tab: rows newest first, level-ups with their caps, the summon with its cost
// steps, candidates and stage bound, and the pick window's confirmation.
#include "game/fixture.h"
#include "panels/PanelTools.h"
#include "panels/far_save.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "scene/TouchButton.h"
#include "scene/SceneTools.h"
#include "strings/Data.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;
namespace pn = strings::panels;

// Each test seeds the save, lets started() build the scene from it, and reads the outcome back
// from the save, the scroll list's rows and the pick window. Rows go by the name "guardian_" plus
// the guardian's slot in userGuardianList, so a name in a check also tells which slot is meant.
// The pick window's helpers look into guardianPickPanel, which has to be open by then.
class Guardians : public MainScene {
protected:
    rt::Object* content() { return e->scrollViewGuardian->findChild(pn::scrollContent); }
    std::vector<std::string> rowNames() {
        std::vector<std::string> out;
        // A row already marked for destruction can still be among the children, so it is skipped;
        // otherwise a rebuilt list would show old and new rows together.
        for (rt::Object* r : content()->children())
            if (!r->isBeingDestroyed()) out.push_back(r->name());
        return out;
    }
    std::string rowText(std::string_view row, std::string_view child) {
        return panel_tools::childText(content()->findChild(row), child);
    }
    // What the row's level-up button says of the guardian's cap: its shown capped caption.
    std::string cappedCaption(std::string_view row) {
        // The row itself must exist, while a missing button, a missing caption and a hidden
        // caption all give the empty string.
        rt::Object* b = content()->findChild(row)->findChild(pn::guardianLevelUpButton);
        rt::Object* c = b ? b->findChild(pn::childCapped) : nullptr;
        return c && c->activeSelf() ? panel_tools::childText(b, pn::childCapped) : std::string();
    }
    // Looks the button up anew at each call, so a test needs no pointer that a rebuild of the rows
    // could leave stale.
    rt::UiButton* rowButton(std::string_view row) {
        return content()->findChild(row)->findChild(pn::guardianLevelUpButton)->getComponent<rt::UiButton>();
    }
    // Owns every summonable kind but the given ones.
    void ownAllBut(std::initializer_list<int> left, int bound = 34) {
        // Slots are filled without gaps, so the slot falls behind the kind after each one left
        // out: without kind 3, kind 4 goes to slot 2. Slots past the last one written are not
        // cleared, so this expects a save with no guardians yet. With bound 25 the kinds 25 to 33
        // stay unowned as well.
        int slot = 0;
        for (int k = 1; k < bound; ++k) {
            if (std::find(left.begin(), left.end(), k) != left.end()) continue;
            save().userGuardianList[static_cast<size_t>(slot)] = static_cast<Qwerty::Guardians>(k);
            save().userGuardianLevel[static_cast<size_t>(slot++)] = 1;
        }
    }
    // Counts the buttons really on the panel, so that the number can be held against
    // guardianCandidateCount.
    int candidateButtons() {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (e->guardianWindow.guardianPickPanel->findChild(std::string(pn::guardianCandidatePrefix) + std::to_string(i))) ++n;
        return n;
    }
};

TEST_F(Guardians, RowsShowTheNewestFirstWithLevelCostAndCap) {
    Qwerty& q = save();
    q.userGuardianList[0] = Qwerty::guardian_Plutus;  // cost = level
    q.userGuardianLevel[0] = 3;
    q.userGuardianList[1] = Qwerty::guardian_Bhaal;   // at its cap of 10
    q.userGuardianLevel[1] = 10;
    q.userGuardianList[2] = Qwerty::guardian_Tenjin;
    q.userGuardianLevel[2] = 24;                       // one below its cap of 25
    engine& c = started();
    (void)c;
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"guardian_2", "guardian_1", "guardian_0"}));
    EXPECT_EQ(rowText("guardian_0", pn::childLevel), "Lv. 3/99");
    EXPECT_EQ(rowText("guardian_0", pn::childCost), "3");
    EXPECT_EQ(rowText("guardian_0", pn::childName), Qwerty::getGuardianName(Qwerty::guardian_Plutus));
    EXPECT_EQ(rowText("guardian_1", pn::childCost), "");
    EXPECT_FALSE(rowButton("guardian_1")->interactable);
    // A capped guardian's button says so; one below its cap shows its price instead.
    EXPECT_EQ(cappedCaption("guardian_1"), "MAX");
    EXPECT_EQ(cappedCaption("guardian_0"), "");
    EXPECT_EQ(cappedCaption("guardian_2"), "");

    // Level-ups: refused without tokens; paid, saved and capped.
    q.userToken = big_int_tamsu(23);
    // The step from level 24 costs 24 tokens: 23 are one short and leave the level alone, while 30
    // pay for it and leave 6.
    rowButton("guardian_2")->click();
    EXPECT_EQ(q.userGuardianLevel[2], 24);
    EXPECT_TRUE(e->messagePopup);
    q.userToken = big_int_tamsu(30);
    rowButton("guardian_2")->click();
    EXPECT_EQ(q.userGuardianLevel[2], 25);
    EXPECT_EQ(q.userToken.storedInt, 6);
    EXPECT_EQ(rowText("guardian_2", pn::childLevel), "Lv. 25/25");
    EXPECT_EQ(rowText("guardian_2", pn::childCost), "");
    EXPECT_FALSE(rowButton("guardian_2")->interactable);
    EXPECT_EQ(cappedCaption("guardian_2"), "MAX");
    // A frame runs before the store is read; the token amount is kept there as text.
    frame();
    EXPECT_EQ(rt::Prefs::instance().getString(strings::keyToken), "6");
}

TEST_F(Guardians, ASummonOffersOnlyKindsNotOwnedBelowTheStageBound) {
    struct Case {
        int stage;
        std::initializer_list<int> left;
        int bound;
        int offered;
    };
    // Below stage 100 only kinds under 25 are offered, so of 3, 24, 25 and 33 stage 99 leaves two
    // and stage 100 all four. In the last case 25 to 33 are unowned too, yet stage 10 offers only
    // kind 9.
    for (Case k : {Case{99, {3, 24, 25, 33}, 34, 2}, Case{100, {3, 24, 25, 33}, 34, 4}, Case{100, {5, 6, 7}, 34, 3},
                   Case{10, {9}, 25, 1}}) {
        SCOPED_TRACE(k.stage);
        // The framework has already run SetUp once for this test, so each case first takes that
        // scene down and starts with a fresh save. A reference to the save must not be kept from
        // one pass to the next.
        TearDown();
        SetUp();
        save().userStage = k.stage;
        save().userToken = big_int_tamsu(100);
        ownAllBut(k.left, k.bound);
        engine& c = started();
        c.summonGuardian();
        ASSERT_TRUE(c.isGuardianPickOpen);
        EXPECT_EQ(c.guardianWindow.guardianCandidateCount, k.offered);
        EXPECT_EQ(candidateButtons(), std::min(4, k.offered));
        for (int i = 0; i < c.guardianWindow.guardianCandidateCount; ++i) {
            // The order of the candidates is left open; only membership in the unowned kinds and
            // the stage bound are checked.
            int kind = c.guardianWindow.guardianCandidates[static_cast<size_t>(i)];
            EXPECT_NE(std::find(k.left.begin(), k.left.end(), kind), k.left.end()) << kind;
            EXPECT_LT(kind, k.stage < 100 ? 25 : 34);
        }
        // The first candidate is shown at once.
        EXPECT_EQ(c.guardianWindow.guardianPickIndex, 0);
        // The larger scale marks the candidate whose card is shown.
        rt::Object* first = c.guardianWindow.guardianPickPanel->findChild(std::string(pn::guardianCandidatePrefix) + "0");
        EXPECT_FLOAT_EQ(first->transform().localScale().x, 1.3f);
        EXPECT_EQ(panel_tools::childText(c.guardianWindow.guardianPickCard.get(), pn::childLevel),
                  "Lv. 1/" + std::to_string(Qwerty::getGuardianMaxLevel(
                                 static_cast<Qwerty::Guardians>(c.guardianWindow.guardianCandidates[0]))));
    }
}

TEST_F(Guardians, ThreeCandidatesStandAtTheirPlaces) {
    save().userToken = big_int_tamsu(100);
    // Three buttons appear only while the stage is below 100, as kinds 25 to 33 are unowned here
    // too.
    ownAllBut({2, 4, 6}, 25);
    engine& c = started();
    c.summonGuardian();
    ASSERT_EQ(candidateButtons(), 3);
    for (int i = 0; i < 3; ++i) {
        rt::Object* b = c.guardianWindow.guardianPickPanel->findChild(std::string(pn::guardianCandidatePrefix) + std::to_string(i));
        // The layout places are 79.5, 132.5 and 185.5, that is 53 apart; only x is compared.
        EXPECT_NEAR(b->transform().position().x, SceneTools::layoutToWorld(79.5f + 53.f * i, 292, 0).x, 1e-5);
    }
}

TEST_F(Guardians, RefusalsLeaveEverythingAsItWas) {
    save().userToken = big_int_tamsu(0);
    engine& c = started();
    c.summonGuardian();
    EXPECT_FALSE(c.isGuardianPickOpen);
    EXPECT_TRUE(c.messagePopup);
    c.messageTimer = 0;
    // Ten tokens rule out the price as the reason: kinds 1 to 24 are owned, so nothing is left to
    // offer at this stage.
    save().userToken = big_int_tamsu(10);
    ownAllBut({}, 25);
    c.summonGuardian();
    EXPECT_FALSE(c.isGuardianPickOpen);
    EXPECT_FALSE(c.guardianWindow.guardianPickPanel);
}

TEST_F(Guardians, ConfirmingPaysTheShownPriceAddsTheGuardianFirstAndRaisesTheCost) {
    Qwerty& q = save();
    q.userEvent[Qwerty::event_guardianLocked] = 1;
    q.userToken = big_int_tamsu(5);
    q.guardianSummonCost = big_int_tamsu(2);
    q.userGuardianList[0] = Qwerty::guardian_Plutus;
    q.userGuardianLevel[0] = 1;
    engine& c = started();
    c.summonGuardian();
    ASSERT_TRUE(c.isGuardianPickOpen);
    // Level-ups wait while the pick window is open.
    rowButton("guardian_0")->click();
    EXPECT_EQ(q.userGuardianLevel[0], 1);
    // A tap on candidate 1 shows it.
    c.onButton(std::string(pn::guardianCandidate1));
    EXPECT_EQ(c.lastClickRoute, "guardianPick");
    EXPECT_EQ(c.guardianWindow.guardianPickIndex, 1);
    int kind = c.guardianWindow.guardianCandidates[1];
    // Set by hand so that the confirmation can be seen to lift the pause.
    c.isPaused = true;
    c.onButton(std::string(pn::guardianConfirm));
    EXPECT_FALSE(c.isGuardianPickOpen);
    EXPECT_FALSE(c.isPaused);
    // The price shown when the window opened, 2, is taken from 5 tokens; the next summon then
    // costs 4.
    EXPECT_EQ(q.userToken.storedInt, 3);
    EXPECT_EQ(q.guardianSummonCost.storedInt, 4);
    EXPECT_EQ(q.getGuardianLevel(static_cast<Qwerty::Guardians>(kind)), 1);
    // The new guardian takes slot 1, the first free one, and the highest slot stands at the top.
    EXPECT_EQ(rowNames().front(), "guardian_1");
    EXPECT_EQ(c.guardianWindow.txtSummonCost->text, "4");
    frame();
    EXPECT_FALSE(findAny("GuardianPick"));
    // The chosen medal flies off and goes.
    rt::Object* flying = findAny(std::string(pn::guardianCandidatePrefix) + "1");
    // The medal is still there after the panel has gone, so it must not depend on the panel's
    // lifetime.
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->getComponent<TouchButton>()->glideActive);
    frame(300);
    EXPECT_FALSE(findAny(std::string(pn::guardianCandidatePrefix) + "1"));
}

TEST_F(Guardians, TheConfirmTestsTheTokensAgain) {
    save().userToken = big_int_tamsu(1);
    engine& c = started();
    c.summonGuardian();
    ASSERT_TRUE(c.isGuardianPickOpen);
    save().userToken = big_int_tamsu(0);  // spent elsewhere meanwhile
    c.onButton(std::string(pn::guardianConfirm));
    // A refused confirmation keeps the window open and leaves slot 0 empty, so the choice is still
    // there once tokens suffice.
    EXPECT_TRUE(c.isGuardianPickOpen);
    EXPECT_EQ(save().userToken.storedInt, 0);
    EXPECT_EQ(save().userGuardianList[0], Qwerty::guardian_none);
    EXPECT_TRUE(c.messagePopup);
    // Any other name is ignored: the window ends only by a confirmation.
    c.onButton(std::string(ui::tabUnit));
    EXPECT_TRUE(c.isGuardianPickOpen);
}

}  // namespace
