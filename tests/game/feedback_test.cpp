/*
 * Checks the on-screen feedback of the main scene: pop-up messages and notices, badges on buttons,
 * pooled damage numbers, the sprite and button factories, and the log lines of a costume unlock.
 * Tests call the engine's methods directly, let frame() run timers down, then inspect the
 * resulting child objects and their components. Many expectations rest on exact frame counts, so
 * an added or dropped frame() shifts them. Raw pointers serve to recognise an object; an rt::Ref
 * is used where its destruction must be noticed.
 */
#include "fixture.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/FadingNotice.h"
#include "scene/SceneTools.h"
#include "scene/SmallComponents.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;

// Messages and notices both carry a FadingNotice, so both count here. Only direct children are
// looked at.
int noticesOn(rt::Object* canvas) {
    int n = 0;
    for (auto* ch : canvas->children())
        if (ch->getComponent<FadingNotice>()) ++n;
    return n;
}

// ---- messages and notices --------------------------------------------------------------------

TEST_F(MainScene, TwoMessagesInOneFrameShowOnlyTheFirst) {
    engine& c = started();
    c.showMessage("first");
    rt::Object* shown = c.messagePopup.get();
    c.showMessage("second");
    EXPECT_EQ(c.messagePopup.get(), shown);
    EXPECT_EQ(noticesOn(c.canvas_popup.get()), 1);
    EXPECT_EQ(shown->getComponent<rt::TextLabel>()->text, "first");
    EXPECT_EQ(shown->findChild(ui::noticeBackground)->getComponent<rt::SpriteRenderer>()->color.r, 0);
    rt::Vec3 p = shown->transform().position();
    rt::Vec3 want = SceneTools::layoutToWorld(160, 268.5f, 5);
    EXPECT_NEAR(p.x, want.x, 1e-5);
    EXPECT_NEAR(p.y, want.y, 1e-5);

    // The 120-frame timer has 1 left here, so "third" is still refused; the next frame brings it
    // to 0 and "fourth" gets a new object.
    frame(119);
    c.showMessage("third");
    EXPECT_EQ(c.messagePopup.get(), shown);  // one frame of the window is left
    frame();
    c.showMessage("fourth");
    EXPECT_NE(c.messagePopup.get(), shown);
}

// A message that fits keeps the size of the notice's text; one far too long for the box is set
// at the smallest size, 12.
TEST_F(MainScene, OnlyAMessageTooLongForItsBoxIsSetSmaller) {
    engine& c = started();
    c.showMessage("first");
    EXPECT_EQ(c.messagePopup->getComponent<rt::TextLabel>()->fontSize, 30);
    // Past the 120-frame window; otherwise the long message would be refused and the check would
    // read the first one's size.
    frame(121);
    c.showMessage(std::string(300, 'w'));
    EXPECT_EQ(c.messagePopup->getComponent<rt::TextLabel>()->fontSize, 12);
}

TEST_F(MainScene, ANoticeWaitsForItsTimerToReachZero) {
    engine& c = started();
    // With 1 left the notice is refused; the frame below takes the timer to 0, and an accepted
    // notice sets it to 60.
    c.noticeTimer = 1;
    c.showNotice("dropped", "");
    EXPECT_FALSE(c.noticePopup);
    frame();
    c.showNotice("Gained a card", "");
    ASSERT_TRUE(c.noticePopup);
    EXPECT_EQ(c.noticeTimer, 60);
    EXPECT_EQ(c.noticePopup->getComponent<rt::TextLabel>()->text, std::string(ui::noticePrefix) + "Gained a card");
    auto* back = c.noticePopup->findChild(ui::noticeBackground);
    // A second instance of the template supplies the untouched scales, so the factors 0.8 and 2
    // are checked against it and not against fixed sizes.
    auto* tmpl = scene->instantiate(ui::noticeTemplate);
    rt::Vec3 base = tmpl->findChild(ui::noticeBackground)->transform().localScale();
    EXPECT_FLOAT_EQ(back->transform().localScale().x, base.x * 0.8f);
    EXPECT_FLOAT_EQ(back->transform().localScale().y, base.y * 2.f);
    rt::Color col = back->getComponent<rt::SpriteRenderer>()->color;
    // Alpha is replaced by 1 on both sides: the notice fades, and just its tint is of interest.
    EXPECT_EQ(rt::Color(col.r, col.g, col.b, 1), rt::Color(0.15f, 0.32f, 0.52f, 1));
}

TEST_F(MainScene, NoticeIconsSitByTheirWidth) {
    engine& c = started();
    struct Case {
        std::string key;
        float x;
    };
    // A key containing the wide marker puts the icon at -213, 17 units to the right of the
    // ordinary -230; the scale is the same for both.
    for (const Case& k : {Case{"menu/icon_gold", -230}, Case{std::string("menu/") + std::string(strings::wideIconMarker) + "_x", -213}}) {
        // An accepted notice leaves the timer at 60, which would make the second round's notice be
        // refused.
        c.noticeTimer = 0;
        c.showNotice("x", k.key);
        auto* icon = c.noticePopup->findChild(ui::noticeIcon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->transform().localPosition(), rt::Vec3(k.x, 0, 0)) << k.key;
        EXPECT_EQ(icon->transform().localScale(), rt::Vec3(223, 223, 1));
    }
}

// Notices follow one another through a battle: each one shown is a new notice with its own
// text and picture, whatever the earlier ones went through, and lives its 171 frames.
TEST_F(MainScene, EachNoticeShownIsANewNoticeWhateverCameBefore) {
    engine& c = started();
    rt::Object* back0 = scene->instantiate(ui::noticeTemplate)->findChild(ui::noticeBackground);
    // Copied by value before the template instance is destroyed; the frame after that lets the
    // destruction take effect before notices are counted.
    const rt::Vec3 base = back0->transform().localScale();
    scene->destroy(back0->parent());
    frame();
    struct Case {
        std::string lead, text, icon;
        // nullptr skips the name check. The wide row has it too, although an icon object is
        // expected there.
        const char* sprite;  // the icon's sprite name, none without an icon
        float iconX;
    };
    const std::string wide = std::string("menu/") + std::string(strings::wideIconMarker) + "_x";
    // The rows go from icon to wide icon to none and back to the first, so text, picture or
    // position left over from an earlier notice would show up.
    const Case cases[] = {
        {"New card: ", "Alpha", "menu/icon_gold", "icon_gold", -230},
        {"", "Beta, a notice with a longer text than the first", wide, nullptr, -213},
        {"Lead ", "no picture", "", nullptr, 0},
        {"New card: ", "Gamma", "menu/icon_gold", "icon_gold", -230},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // No timer reset is needed: a round runs 171 frames, more than the 60 for which a notice
        // blocks the next one.
        c.showNotice(k.lead, k.text, k.icon);
        rt::Object* n = c.noticePopup.get();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(noticesOn(c.canvas_popup.get()), 1);
        EXPECT_EQ(n->getComponent<rt::TextLabel>()->text, std::string(ui::noticePrefix) + k.lead + k.text);
        EXPECT_EQ(n->getComponent<rt::TextLabel>()->color.a, 0);
        auto* fn = n->getComponent<FadingNotice>();
        EXPECT_EQ(fn->phase, 0);
        EXPECT_EQ(fn->holdFrames, 120);
        auto* back = n->findChild(ui::noticeBackground);
        EXPECT_FLOAT_EQ(back->transform().localScale().x, base.x * 0.8f);
        EXPECT_FLOAT_EQ(back->transform().localScale().y, base.y * 2.f);
        EXPECT_EQ(back->getComponent<rt::SpriteRenderer>()->color, rt::Color(0.15f, 0.32f, 0.52f, 0));
        rt::Object* icon = n->findChild(ui::noticeIcon);
        // An icon object exists exactly when the key is non-empty. The children then number two,
        // background and icon, otherwise one.
        ASSERT_EQ(icon != nullptr, !k.icon.empty());
        if (icon) {
            EXPECT_EQ(n->children().size(), 2u);
            auto* r = icon->getComponent<rt::SpriteRenderer>();
            if (k.sprite) {
                ASSERT_TRUE(r->sprite);
                EXPECT_EQ(r->sprite->name, k.sprite);
            }
            EXPECT_EQ(r->color.a, 0);
            EXPECT_EQ(icon->transform().localPosition(), rt::Vec3(k.iconX, 0, 0));
            EXPECT_EQ(icon->transform().localScale(), rt::Vec3(223, 223, base.z));
            EXPECT_NE(icon->getComponent<TouchButton>(), nullptr);
        } else {
            EXPECT_EQ(n->children().size(), 1u);
        }
        // The Ref turns empty once the object is destroyed, which a raw pointer cannot show. 170
        // frames plus the single one below make 171.
        rt::Ref<rt::Object> shown(n);
        frame(170);
        EXPECT_TRUE(shown) << "gone before its 171st frame";
        if (icon) {
            // Its touch button sounds through one source of its own.
            EXPECT_EQ(icon->getComponents<rt::AudioSource>().size(), 1u);
            EXPECT_EQ(icon->getComponent<TouchButton>()->audioSource, icon->getComponent<rt::AudioSource>());
        }
        frame();
        EXPECT_FALSE(shown) << "still there after its 171st frame";
        EXPECT_EQ(noticesOn(c.canvas_popup.get()), 0);
    }
}

// Notices 60 frames apart overlap: the newest is the last child of the pop-up canvas and is
// drawn over the older ones.
TEST_F(MainScene, ANewerNoticeLiesOverTheOlderOnes) {
    engine& c = started();
    std::vector<rt::Object*> shown;
    // Notices start at frames 0, 60, 120, 180 and 240. The wait of 60 is exactly what the timer
    // needs to reach 0, so none is refused.
    for (int round = 0; round < 5; ++round) {
        c.showNotice("", "card " + std::to_string(round), round % 2 ? "" : "menu/icon_gold");
        ASSERT_TRUE(c.noticePopup);
        // The first three objects are gone by the end of the loop, so later only entries 3 and 4
        // are compared.
        shown.push_back(c.noticePopup.get());
        frame(60);
    }
    // 300 frames after the first: a notice lives 171, so those shown at 180 and 240 are on.
    EXPECT_EQ(noticesOn(c.canvas_popup.get()), 2);
    std::vector<rt::Object*> on;
    for (auto* ch : c.canvas_popup->children())
        if (ch->getComponent<FadingNotice>()) on.push_back(ch);
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0], shown[3]);
    EXPECT_EQ(on[1], shown[4]);
    EXPECT_EQ(on[0]->getComponent<rt::TextLabel>()->text, std::string(ui::noticePrefix) + "card 3");
    EXPECT_EQ(on[1]->getComponent<rt::TextLabel>()->text, std::string(ui::noticePrefix) + "card 4");
    EXPECT_TRUE(rt::Renderer::drawsBefore(*on[0]->getComponent<rt::TextLabel>(), *on[1]->getComponent<rt::TextLabel>()));
    auto* older = on[0]->findChild(ui::noticeBackground)->getComponent<rt::SpriteRenderer>();
    auto* newer = on[1]->findChild(ui::noticeBackground)->getComponent<rt::SpriteRenderer>();
    EXPECT_TRUE(rt::Renderer::drawsBefore(*older, *newer));
}

// ---- badges ---------------------------------------------------------------------------------

int badges(const rt::Ref<rt::Object>& o) {
    int n = 0;
    for (auto* ch : o->children())
        if (ch->name() == ui::badgeObject) ++n;
    return n;
}

TEST_F(MainScene, TheCardBadgeIsAddedOnceAndNeverOnTheOpenCardTab) {
    engine& c = started();
    c.addCardBadge();
    c.addCardBadge();
    EXPECT_EQ(badges(c.toggleCard), 1);
    EXPECT_EQ(c.toggleCard->findChild(ui::badgeObject)->transform().localPosition(), rt::Vec3(-0.234f, 0.032f, -10));
    // No frame runs before the count, so the badge must leave the children at once.
    c.removeCardBadge();
    EXPECT_EQ(badges(c.toggleCard), 0);
    // Lets the card tab open; with that tab open a badge request must add nothing.
    save().userEvent[Qwerty::event_cardLocked] = 1;
    c.switchTab(std::string(ui::tabCard));
    c.addCardBadge();
    EXPECT_EQ(badges(c.toggleCard), 0);
}

TEST_F(MainScene, TheQuestBadgeIsReusedAndKeepsPulsing) {
    engine& c = started();
    c.showQuestBadge();
    rt::Object* badge = c.toggleQuest->findChild(ui::badgeObject);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->getComponent<TouchButton>()->pulseActive);
    // Hiding deactivates the badge but keeps the object, so showing it again must bring back the
    // same pointer, still pulsing, and the count stays 1.
    c.hideQuestBadge();
    EXPECT_FALSE(badge->activeSelf());
    frame(5);
    c.showQuestBadge();
    EXPECT_EQ(c.toggleQuest->findChild(ui::badgeObject), badge);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(badges(c.toggleQuest), 1);
    EXPECT_TRUE(badge->getComponent<TouchButton>()->pulseActive);
    // Opening the quest tab hides it; asking while that tab is open adds none.
    c.switchTab(std::string(ui::tabQuest));
    EXPECT_FALSE(badge->activeSelf());
    c.showQuestBadge();
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(MainScene, TheCraftingBadge) {
    engine& c = started();
    c.addCraftingBadge();
    c.addCraftingBadge();
    EXPECT_EQ(badges(c.buttonCrafting), 1);
    EXPECT_EQ(c.buttonCrafting->findChild(ui::badgeObject)->transform().localPosition(), rt::Vec3(-0.095f, 0.097f, -10));
    c.removeCraftingBadge();
    EXPECT_EQ(badges(c.buttonCrafting), 0);
}

// ---- pools ----------------------------------------------------------------------------------

TEST_F(MainScene, DamageNumbersAreReusedOnceTheirObjectIsInactiveInTheHierarchy) {
    engine& c = started();
    // The pool starts empty, so this call creates its first member under the menu canvas.
    rt::Object* a = c.acquireDamageNumber();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(c.array_damage_number.size(), 1u);
    EXPECT_EQ(a->parent(), c.canvas_menu.get());
    EXPECT_EQ(a->transform().localScale(), rt::Vec3(0.8f, 0.4f, 1));
    rt::Object* text = a->findChild(ui::damageNumberText);
    EXPECT_EQ(text->transform().localScale(), rt::Vec3(0.011f, 0.02f, 1));

    rt::Object* b = c.acquireDamageNumber();  // a is in use
    EXPECT_NE(a, b);
    EXPECT_EQ(c.array_damage_number.size(), 2u);

    // The last user faded and shrank it, then put it away.
    a->getComponent<rt::SpriteRenderer>()->color = {1, 0, 0, 0.2f};
    a->transform().setLocalScale({3, 3, 3});
    // The text is switched off on its own, so reactivating the parent would not be enough: the
    // acquire has to switch the child on as well as reset colours and scales.
    text->setActive(false);
    text->getComponent<rt::TextLabel>()->color = {0, 1, 0, 0};
    a->setActive(false);
    EXPECT_EQ(c.acquireDamageNumber(), a);
    EXPECT_EQ(c.array_damage_number.size(), 2u);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->getComponent<rt::SpriteRenderer>()->color, rt::Color(1, 1, 1, 1));
    EXPECT_EQ(a->transform().localScale(), rt::Vec3(0.8f, 0.4f, 1));
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(text->getComponent<rt::TextLabel>()->color, rt::Color(1, 1, 1, 1));

    // Active itself, but under an inactive parent: free.
    auto* shelf = scene->createObject("shelf");
    shelf->setActive(false);
    // Its own active flag stays set; being free is judged by the hierarchy, so it is handed out
    // without the pool growing.
    b->transform().setParent(&shelf->transform());
    EXPECT_EQ(c.acquireDamageNumber(), b);
    EXPECT_EQ(c.array_damage_number.size(), 2u);
}

TEST_F(MainScene, APoolGrowsByOneWhenEveryMemberIsInUse) {
    started();
    std::vector<rt::Ref<EmptyBehaviour>> pool;
    EmptyBehaviour* first = engine::takePooled(pool, "member");
    EXPECT_EQ(pool.size(), 1u);
    EmptyBehaviour* second = engine::takePooled(pool, "member");
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_NE(first, second);
    // Released in reverse order, so that getting first back shows the position in the pool
    // decides, not the time of release.
    second->object()->setActive(false);
    first->object()->setActive(false);
    EXPECT_EQ(engine::takePooled(pool, "member"), first);  // the oldest free one
    EXPECT_EQ(pool.size(), 2u);
}

TEST_F(MainScene, AMemberDestroyedBySomeoneElseLeavesThePoolUntouched) {
    engine& c = started();
    std::vector<rt::Ref<EmptyBehaviour>> pool;
    EmptyBehaviour* first = engine::takePooled(pool, "member");
    EmptyBehaviour* second = engine::takePooled(pool, "member");
    second->object()->setActive(false);
    first->object()->setActive(false);
    scene->destroy(first->object());  // gone at the end of the frame; not to be handed out
    // Both members are inactive, but first is marked for destruction, so it is skipped even though
    // it still exists until the frame ends.
    EXPECT_EQ(engine::takePooled(pool, "member"), second);
    frame();
    // second was taken again above and is in use, so a new member is made. The size is 2 although
    // three were created: the freed one no longer has an entry.
    EmptyBehaviour* third = engine::takePooled(pool, "member");  // the destroyed one is freed by now
    EXPECT_NE(third, second);
    EXPECT_EQ(pool.size(), 2u);

    rt::Object* n = c.acquireDamageNumber();
    n->setActive(false);
    scene->destroy(n);
    // No frame has run, so the old object still exists, inactive; it must be passed over all the
    // same.
    rt::Object* again = c.acquireDamageNumber();
    EXPECT_NE(again, n);
    EXPECT_FALSE(again->isBeingDestroyed());
}

// ---- factories --------------------------------------------------------------------------------

TEST_F(MainScene, FactoriesMakeNamedPlacedObjects) {
    engine& c = started();
    rt::Object* s = c.createMenuSprite("menu/badge", "Marker", 40, 300, 7);
    EXPECT_EQ(s->name(), "Marker");
    EXPECT_EQ(s->parent(), c.canvas_menu.get());
    rt::Vec3 want = SceneTools::layoutToWorld(40, 300, 7);
    EXPECT_NEAR(s->transform().position().x, want.x, 1e-5);
    EXPECT_NEAR(s->transform().position().y, want.y, 1e-5);
    // createMenuSprite attaches a touch button but leaves it disabled; makeTouchButton enables it.
    // createButton delivers it enabled and takes the parent to use.
    EXPECT_FALSE(s->getComponent<TouchButton>()->buttonEnabled);
    c.makeTouchButton(s);
    EXPECT_TRUE(s->getComponent<TouchButton>()->buttonEnabled);

    rt::Object* b = c.createButton("menu/button_go", "Clicky", 10, 10, 3, c.canvas_popup.get());
    EXPECT_EQ(b->parent(), c.canvas_popup.get());
    EXPECT_TRUE(b->getComponent<TouchButton>()->buttonEnabled);
}

}  // namespace

namespace {

// The event trail: a costume unlocked in play leaves its event and its three details in the
// log, in that order.
TEST_F(MainScene, ACostumeUnlockLeavesItsEventTrailInTheLog) {
    started();
    // Cleared after start-up, so events logged while the scene started do not count.
    rt::Log::clear();
    save().unlockCostume(1, strings::heroNameTed);
    std::vector<std::string> trail;
    for (const auto& l : rt::Log::lines())
        if (l.text.find("event") != std::string::npos) trail.push_back(l.text);
    // One event line plus three detail lines; the indices below rely on this count.
    ASSERT_EQ(trail.size(), 4u);
    EXPECT_NE(trail[0].find(fmt::format(strings::ui::traceEventFormat, strings::traceCostumeUnlock)), std::string::npos);
    EXPECT_NE(trail[1].find(fmt::format(strings::ui::traceEventDetailFormat, strings::traceCostumeDetailSlot)),
              std::string::npos);
    EXPECT_NE(trail[3].find(fmt::format(strings::ui::traceEventDetailFormat, strings::traceCostumeDetailStage)),
              std::string::npos);
}

}  // namespace
