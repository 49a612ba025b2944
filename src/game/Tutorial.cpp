// The first-game tutorial and the tip box.
#include "game/engine.h"

#include <algorithm>
#include <cmath>

#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace prog = strings::prog;
namespace ui = strings::ui;
using namespace engine_util;

namespace {

// Dereferences the current Qwerty without a test, so it may be called only while one exists.
Qwerty& q() { return *Qwerty::getCurrent(); }

// The pointer's local place on the pop-up canvas beside a button of this scene: the offset
// (`dx`, `dy`, world units) from the button's world position, wherever this layout puts it.
rt::Vec3 pointerSpotBeside(const rt::Object& canvas, const rt::Object& target, float dx, float dy) {
    // Turns a world place into the canvas's local coordinates by hand: subtract the canvas
    // position, divide by its scale. Canvas rotation is not considered. With the canvas at x 0 and
    // scale 0.5, a button at world x 1 and dx 0.05 give local x (1 + 0.05 - 0) / 0.5 = 2.1. The
    // fixed z of -6 is the depth the pointer is created at.
    rt::Vec3 w = target.transform().position();
    rt::Vec3 c = canvas.transform().position();
    rt::Vec3 k = canvas.transform().localScale();
    // A canvas scaled to zero on an axis counts as scale 1 there, which avoids a division by zero.
    float kx = k.x != 0 ? k.x : 1, ky = k.y != 0 ? k.y : 1;
    return {(w.x + dx - c.x) / kx, (w.y + dy - c.y) / ky, -6};
}

// One row per tutorial: the event that starts it, the id the page and click switches branch on,
// and the bubble's first local position on the pop-up canvas.
struct TutorialStart {
    int event;
    int id;
    float x, y;
    int featureEvent;  // -1: opens no feature
};
// startTutorial searches by event, so the order of rows is free, but each id must agree with the
// cases in showTutorialPage and advanceTutorialOnClick. An event without a row starts nothing.
constexpr TutorialStart tutorials[] = {
    {Qwerty::event_tutorial_firstGame, 1, 0, 1.6f, -1},
    {Qwerty::event_tutorial_levelup, 2, 0.25f, -0.247f, -1},
    {Qwerty::event_tutorial_guardian, 3, 0.26f, -2.3f, Qwerty::event_guardianLocked},
    {Qwerty::event_tutorial_crafting, 4, 0.206f, 0.598f, Qwerty::event_craftingLocked},
    {Qwerty::event_tutorial_cards, 5, 0.172f, -2.289f, Qwerty::event_cardLocked},
    {Qwerty::event_tutorial_challenge, 6, -0.252f, 1.6f, Qwerty::event_challengeLocked},
    {Qwerty::event_tutorial_costume, 7, -0.252f, 1.6f, Qwerty::event_costumeLocked},
    {Qwerty::event_tutorial_gameOver, 8, 0.212f, -0.797f, -1},
    {Qwerty::event_tutorial_gameOver_2, 9, 0.172f, -2.289f, -1},
    {Qwerty::event_tutorial_quest_finished, 10, 0.504f, -2.289f, -1},
};

// Stops a running scale tween and a pending deactivation, so that an object shown again
// is not shrunk or hidden by what its last hiding left behind.
void stopHiding(TouchButton* tb) {
    // Callers pass the result of a component lookup straight in, so null is accepted.
    if (!tb) return;
    tb->scaleActive = false;
    tb->pulseActive = false;
    tb->disableThis = false;
}

// The tip box has room for this many characters a line: longer tips break at their spaces.
constexpr size_t tipLineChars = 38;

// Greedy wrapping: a word joins the current line if it still fits, otherwise it starts the next
// one. With width 10, "hello big world" becomes "hello big" and "world", since 9 + 1 + 5 exceeds
// 10. A word longer than the width is not split, runs of spaces shrink to one, and the length is
// counted in bytes, so a multi-byte character takes more than one place.
std::string wrapped(const std::string& text, size_t width) {
    std::string out, line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        // The 1 is the joining space. A line that comes out at exactly the width is still
        // accepted.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ') {
            flushWord();
        } else if (ch == '\n') {
            // The pending word belongs before the break, so it is flushed first. Two breaks in a
            // row then give an empty line.
            flushWord();
            out += line + '\n';
            line.clear();
        } else {
            word += ch;
        }
    }
    // The last word has no space behind it to trigger its flush; without this call it would be
    // lost.
    flushWord();
    return out + line;
}

// How far down in the pop-up layer the bubble, its pointer and the tip box go while a window
// covers the screen they belong to: below every window's dimmed backdrop (order 0 and up).
constexpr int underWindowShift = 1000;

// Adds to the orders rather than setting them, so the layering inside the object is kept and the
// opposite shift restores it exactly. The same shift applied twice accumulates, which is why
// callers track whether it is in force.
void shiftOrders(rt::Object* o, int by) {
    if (!o) return;
    for (auto* r : o->getComponents<rt::Renderer>()) r->sortingOrder += by;
    for (rt::Object* ch : o->children()) shiftOrders(ch, by);
}

// Colours only the sprite on the object itself; its children keep their colours.
void tint(const rt::Ref<rt::Object>& o, rt::Color c) {
    if (o)
        if (auto* r = o->getComponent<rt::SpriteRenderer>()) r->color = c;
}

}  // namespace

// Returns false, with nothing changed, for an event out of range, one whose entry is already
// nonzero, or one without a table row. The range test comes first because the event is then used
// as an index. A tutorial already running is not checked for: its id and page are simply replaced.
bool engine::startTutorial(int event) {
    if (event < 0 || event >= Qwerty::eventSlots) return false;
    if (q().userEvent[event] != 0) return false;
    const TutorialStart* t = nullptr;
    for (const auto& candidate : tutorials)
        if (candidate.event == event) t = &candidate;
    if (!t) return false;
    // The state is set before the page is shown, because showTutorialPage returns at once while no
    // tutorial is active and picks its text by id and page.
    isTutorialActive = true;
    tutorialId = t->id;
    tutorialPage = 1;
    tutorialWindow = nullptr;
    // The bubble comes before the page: this call creates the label and pointer that the page
    // fills in and places, and it also hides the pointer, which would undo the page's placing if
    // it ran later.
    showTutorialBubble();
    if (tutorialBubble) tutorialBubble->transform().setLocalPosition({t->x, t->y, 10});
    showTutorialPage();
    // The five tutorials that carry a feature event also make their button visible: ids 3 and 5
    // activate a tab, while 4, 6 and 7 set the button's colour to full white.
    switch (t->id) {
        case 3: setActive(toggleGuardian, true); break;
        case 4: tint(buttonCrafting, {1, 1, 1, 1}); break;
        case 5: setActive(toggleCard, true); break;
        case 6: tint(buttonChallenge, {1, 1, 1, 1}); break;
        case 7: tint(buttonCostume, {1, 1, 1, 1}); break;
        default: break;
    }
    // Recorded when the tutorial starts, not when it ends, so leaving it halfway does not make it
    // start again.
    q().setEvent(static_cast<Qwerty::Events>(event), 1);
    if (t->featureEvent >= 0) q().setEvent(static_cast<Qwerty::Events>(t->featureEvent), 1);
    return true;
}

// Creates the bubble and pointer on first use and keeps them for later tutorials. Either way it
// ends with the bubble growing from half size to full in 0.3 and the pointer hidden until a page
// places it.
void engine::showTutorialBubble() {
    if (!tutorialBubble) {
        rt::Object* bubble = object()->scene().instantiate(prog::bubbleTemplate, canvas_popup.get());
        if (!bubble) {
            // tutorialBubble stays empty here, so the next tutorial tries the template again.
            rt::Log::errorf("tutorial bubble template {} is missing", prog::bubbleTemplate);
            return;
        }
        tutorialBubble = bubble;
        if (auto* text = bubble->findChild(prog::bubbleText)) txtTutorial = text->getComponent<rt::TextLabel>();
        // The TouchButton serves as the bubble's mover: scaling, moving and the delayed
        // deactivation all run through it.
        tutorialBubbleMover = bubble->addComponent<TouchButton>();
        rt::Object* pointer =
            createSprite(std::string(prog::pointerSprite), std::string(prog::pointerName), 0, 0, -6, canvas_popup.get());
        if (auto* r = pointer->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer = std::string(prog::pointerLayer);
            r->sortingOrder = 60;
        }
        tutorialPointer = pointer;
        // Made while a window covers the screen: it starts under it like the rest.
        if (tutorialUnderWindow)
            for (rt::Object* o : {bubble, pointer}) shiftOrders(o, -underWindowShift);
    } else {
        tutorialBubble->setActive(true);
    }
    TouchButton* pointerButton = tutorialPointer ? tutorialPointer->getComponent<TouchButton>() : nullptr;
    // Must precede the scaleTo below. Run after it, this would cancel the new growth; left out, a
    // disableThis set by the last hiding could still switch the bubble off.
    stopHiding(tutorialBubbleMover);
    stopHiding(pointerButton);
    // The first page of tutorial 1 only sets text, so a pointer left from an earlier tutorial
    // would otherwise remain beside it.
    setActive(tutorialPointer, false);
    tutorialBubble->transform().setLocalScale({0.5f, 0.5f, 1});
    if (tutorialBubbleMover) tutorialBubbleMover->scaleTo(1, 0.3f, 0);
    if (tutorialPointer) tutorialPointer->transform().setLocalScale({1, 1, 1});
}

void engine::hideTutorialBubble() {
    for (rt::Object* o : {tutorialBubble.get(), tutorialPointer.get()}) {
        if (!o) continue;
        if (auto* tb = o->getComponent<TouchButton>()) {
            tb->scaleTo(0, 0.3f, 0);
            tb->disableThis = true;
        }
    }
    tutorialId = 0;
    isTutorialActive = false;
    // Drops an aim still waiting for its button, so the pointer is not sent there after the end.
    tutorialPointerTarget.clear();
    tutorialWindow = nullptr;
}

// Compares the present window state with the one last applied and shifts only on a change, so it
// can be called repeatedly. The pointer's order goes from 60 to -940 when a window covers it and
// back to 60 afterwards.
void engine::keepTutorialUnderWindows() {
    // The bubble stays over the window its page teaches; the tip box belongs to the field.
    bool under = isPopupWindowOpen(tutorialWindow);
    // The flag changes even when the bubble does not exist yet; showTutorialBubble reads it and
    // gives new objects the shift they missed.
    if (under != tutorialUnderWindow) {
        tutorialUnderWindow = under;
        int by = under ? -underWindowShift : underWindowShift;
        for (rt::Object* o : {tutorialBubble.get(), tutorialPointer.get()}) shiftOrders(o, by);
    }
    // Asked without a taught window, so while the guardian pick page is up the tip box can go
    // under the window as the bubble stays above it.
    under = isPopupWindowOpen();
    if (under != tipBoxUnderWindow) {
        tipBoxUnderWindow = under;
        shiftOrders(tipBox.get(), under ? -underWindowShift : underWindowShift);
    }
}

// Finishes an aim that pointerToward left pending. It can be called repeatedly: an empty name
// means nothing to do, and a name whose button is not found stays for the next call.
void engine::aimTutorialPointer() {
    if (tutorialPointerTarget.empty()) return;
    if (!isTutorialActive || !tutorialPointer || !canvas_popup) {
        tutorialPointerTarget.clear();
        return;
    }
    // The position is read once, at this moment. A button that moves afterwards is not followed.
    rt::Object* target = object()->scene().find(tutorialPointerTarget);
    if (!target) return;
    rt::Vec3 p = pointerSpotBeside(*canvas_popup, *target, tutorialPointerDx, tutorialPointerDy);
    if (auto* tb = tutorialPointer->getComponent<TouchButton>()) tb->moveFlatTo(p.x, p.y, 0.2f, 0);
    tutorialPointerTarget.clear();
}

// Shows the step held in tutorialPage, then moves tutorialPage to the number that waits for the
// next event. In tutorial 3, page 1 is shown and 2 stored; the tab click sets 3, which is shown
// and 4 stored. Even pages of that tutorial match no branch, so an extra call there changes
// nothing, whereas in tutorials 1, 5, 9 and 10 some waiting pages advance on a plain call.
void engine::showTutorialPage() {
    if (!isTutorialActive) return;
    // 99 is the end mark of each tutorial: the call that finds it closes the bubble.
    if (tutorialPage == 99) {
        hideTutorialBubble();
        return;
    }
    auto text = [&](std::string_view t) {
        if (auto* l = txtTutorial.get()) l->text = std::string(t);
    };
    // Places the pointer at once, without a glide, and first revives it from hiding by restoring
    // its scale and active state. Without resetRotation the angle is ignored and the pointer keeps
    // the rotation it had.
    auto pointerAt = [&](float x, float y, float angle, bool resetRotation = true) {
        rt::Object* p = tutorialPointer.get();
        if (!p) return;
        stopHiding(p->getComponent<TouchButton>());
        p->transform().setLocalScale({1, 1, 1});
        p->setActive(true);
        if (resetRotation) p->transform().setLocalRotation(angle);
        p->transform().setLocalPosition({x, y, -6});
    };
    // Beside a button of this scene: the pointer keeps its offset from the button but follows
    // the button to where this layout puts it (`dx`, `dy` in world units).
    auto pointerBeside = [&](const rt::Ref<rt::Object>& target, float fallbackX, float fallbackY, float dx, float dy,
                             float angle, bool resetRotation = true) {
        rt::Object* canvas = canvas_popup.get();
        rt::Object* t = target.get();
        // The fallback pair is already in canvas coordinates, unlike dx and dy, and is used only
        // when the button or the canvas is gone.
        if (!t || !canvas) {
            pointerAt(fallbackX, fallbackY, angle, resetRotation);
            return;
        }
        rt::Vec3 p = pointerSpotBeside(*canvas, *t, dx, dy);
        pointerAt(p.x, p.y, angle, resetRotation);
    };
    auto bubbleTo = [&](float x, float y) {
        if (tutorialBubbleMover) tutorialBubbleMover->moveFlatTo(x, y, 0.2f, 0);
    };
    auto pointerTo = [&](float x, float y) {
        if (tutorialPointer)
            if (auto* tb = tutorialPointer->getComponent<TouchButton>()) tb->moveFlatTo(x, y, 0.2f, 0);
    };
    // A move to a button of this scene. A button that is not on the screen yet (a window the
    // same press opens) is aimed at once it shows.
    auto pointerToward = [&](std::string_view name, const rt::Object* known, float dx, float dy) {
        // An older pending name is dropped first, or a later aimTutorialPointer would pull the
        // pointer away from its new place.
        tutorialPointerTarget.clear();
        rt::Object* canvas = canvas_popup.get();
        if (known && canvas) {
            rt::Vec3 p = pointerSpotBeside(*canvas, *known, dx, dy);
            pointerTo(p.x, p.y);
            return;
        }
        // The name and offset are stored before the call because aimTutorialPointer works from
        // these members. If the button is already in the scene it is aimed at here and the name is
        // cleared again.
        tutorialPointerTarget = std::string(name);
        tutorialPointerDx = dx;
        tutorialPointerDy = dy;
        aimTutorialPointer();
    };
    int page = tutorialPage;
    switch (tutorialId) {
        // Page 2 is reached by a further call of this method, not by a click; a press of the Go
        // button ends the tutorial from either page.
        case 1:
            if (page == 1) {
                text(prog::tutorialFirstGame1);
                tutorialPage = 2;
            } else if (page == 2) {
                tutorialPage = 3;
                text(prog::tutorialFirstGame2);
                bubbleTo(0, 2);
                pointerBeside(buttonGo, 0.433f, 1.635f, 0.05f, -0.03f, 330);
            }
            break;
        case 2:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialLevelUp);
                pointerAt(0.829f, -0.667f, 0);
            }
            break;
        case 3:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialGuardian1);
                pointerBeside(toggleGuardian, 0.604f, -2.716f, 0, -0.041f, 180);
            } else if (page == 3) {
                rt::Log::debug(prog::logTutorialGuardianSummon);
                tutorialPage = 4;
                text(prog::tutorialGuardian2);
                bubbleTo(0.19f, -1.874f);
                pointerToward(ui::buttonSummonGuardian, buttonSummonGuardian.get(), 0.0f, 0.0f);
            } else if (page == 5) {
                rt::Log::debug(prog::logTutorialGuardianPick);
                tutorialPage = 6;
                text(prog::tutorialGuardian3);
                if (tutorialBubble) {
                    // Keeps x and y and only sets the depth back to 10, since the move that
                    // follows is given x and y alone.
                    rt::Vec3 p = tutorialBubble->transform().localPosition();
                    tutorialBubble->transform().setLocalPosition({p.x, p.y, 10});
                }
                bubbleTo(0, -2.364f);
                // This page teaches the pick window: it shows over it.
                tutorialWindow = &engine::isGuardianPickOpen;
                // The confirm button is looked up inside the pick panel if that exists. A missing
                // panel or button both give null, and the name then stays pending.
                pointerToward(prog::guardianPickConfirm, guardianWindow.guardianPickPanel
                                                             ? guardianWindow.guardianPickPanel->findDescendant(prog::guardianPickConfirm)
                                                             : nullptr,
                              0.0f, 0.0f);
            }
            break;
        case 4:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialCrafting);
                pointerBeside(buttonCrafting, -1.346f, 0.954f, 0, 0.12f, 270);
            }
            break;
        // After the card tab click shows the second text, one more call only stores 99 and the
        // text stays; the call after that closes the bubble.
        case 5:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialCards1);
                pointerBeside(toggleCard, -1.054f, -2.671f, 0, -0.019f, 0);
            } else if (page == 3) {
                tutorialPage = 4;
                text(prog::tutorialCards2);
            } else if (page == 4) {
                tutorialPage = 99;
            }
            break;
        case 6:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialChallenge);
                pointerBeside(buttonChallenge, -0.954f, 0.954f, 0, 0.12f, 270);
            }
            break;
        case 7:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialCostume);
                pointerBeside(buttonCostume, -0.563f, 0.954f, 0, 0.12f, 270);
            }
            break;
        case 8:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialGameOver);
                // Passes false for resetRotation, so the angle of 0 has no effect.
                pointerBeside(HeroIconWall, 0.409f, -0.252f, 0, -0.009f, 0, false);
            }
            break;
        // Driven by plain calls alone: the first shows the first text, the second the other text,
        // the third stores 99 and the fourth hides the bubble.
        case 9:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialGameOver21);
                pointerBeside(toggleCard, -1.054f, -2.671f, 0, -0.019f, 0);
            } else if (page == 2) {
                tutorialPage = 3;
                text(prog::tutorialGameOver22);
            } else if (page == 3) {
                tutorialPage = 99;
            }
            break;
        case 10:
            if (page == 1) {
                tutorialPage = 2;
                text(prog::tutorialQuest);
                pointerBeside(toggleQuest, -0.035f, -2.671f, 0, -0.019f, 0);
            } else if (page == 2) {
                tutorialPage = 99;
            }
            break;
        default: break;
    }
}

// Matches the pressed button's name against what the current page waits for. Any other press
// leaves the tutorial where it is.
void engine::advanceTutorialOnClick(const std::string& name) {
    if (!isTutorialActive) return;
    int page = tutorialPage;
    int next = -1;
    switch (tutorialId) {
        case 1:
            if (name == ui::buttonGo) next = 99;
            break;
        case 2:
            if (page == 2 && name == ui::buttonLevelUp) next = 99;
            break;
        case 3:
            // Runs 2, 3, 4, 5, 6 and 99: tab, summon, confirm. The summon press counts only while
            // userToken is positive; otherwise page 4 stays up.
            if (page == 2 && name == ui::tabGuardian) next = 3;
            else if (page == 4 && name == ui::buttonSummonGuardian && q().userToken.isPositive()) next = 5;
            else if (page == 6 && name == prog::guardianPickConfirm) next = 99;
            break;
        case 4:
            if (page == 2 && name == ui::buttonCrafting) next = 99;
            break;
        case 5:
            if (page == 2 && name == ui::tabCard) next = 3;
            break;
        case 6:
            if (page == 2 && name == ui::buttonChallenge) next = 99;
            break;
        case 7:
            if (page == 2 && name == ui::buttonCostume) next = 99;
            break;
        case 8:
            if (page == 2 && name == ui::heroIconWall) next = 99;
            break;
        case 10:
            if (page == 2 && name == ui::tabQuest) next = 99;
            break;
        // Tutorial 9 has no case, so clicks do not advance it here.
        default: break;
    }
    if (next < 0) return;
    // The page is stored first because showTutorialPage reads it; with 99 that call hides the
    // bubble at once.
    tutorialPage = next;
    showTutorialPage();
}

// ---- tips ---------------------------------------------------------------------------------

void engine::clearTipQueue() {
    // Entries are blanked, not removed, so the lists keep their size, which is the queue's
    // capacity. An empty text marks a free entry, and a tipIndex of -1 means no tips are running.
    tipTimer = 0;
    std::fill(tipTexts.begin(), tipTexts.end(), std::string());
    std::fill(tipTitles.begin(), tipTitles.end(), std::string());
    std::fill(tipImages.begin(), tipImages.end(), std::string());
    tipIndex = -1;
    tipCount = 0;
}

// Takes the first free entry. Tips already shown keep theirs until clearTipQueue, so one queued
// during a showing lands behind them and is still reached. An empty text would leave its entry
// free for the next tip.
void engine::queueTip(const std::string& text, const std::string& title, const std::string& picture) {
    for (size_t i = 0; i < tipTexts.size(); ++i) {
        if (!tipTexts[i].empty()) continue;
        tipTexts[i] = text;
        tipTitles[i] = title;
        tipImages[i] = picture;
        rt::Log::debug(prog::logTipQueued(static_cast<int>(i), text));
        return;
    }
    // With no entry free the tip is logged and discarded; those already queued are untouched.
    rt::Log::error(prog::logTipDropped(text));
}

// Starts again at the first entry and begins the slide in (tipBoxSlide 1 is in, 2 is out, 0 is at
// rest). After clearTipQueue the timer is 0, so the next tick fills in the first tip.
void engine::showTipBox() {
    tipIndex = 0;
    tipBoxSlide = 1;
    if (!tipBox) {
        rt::Object* box = object()->scene().instantiate(prog::tipBoxTemplate, canvas_popup.get());
        if (!box) {
            rt::Log::errorf("tip box template {} is missing", prog::tipBoxTemplate);
            // Without a box there is nothing to slide, but tipIndex stays 0, so the ticks still
            // run through the queue and clear it.
            tipBoxSlide = 0;
            return;
        }
        box->transform().setLocalScale({1, 1, 1});
        tipBox = box;
        if (tipBoxUnderWindow) shiftOrders(box, -underWindowShift);
        if (auto* t = box->findChild(prog::tipTitleChild)) txtTipTitle = t->getComponent<rt::TextLabel>();
        if (auto* t = box->findChild(prog::tipTextChild)) txtTipText = t->getComponent<rt::TextLabel>();
        if (auto* i = box->findChild(prog::tipImageChild)) tipImage = i->getComponent<rt::SpriteRenderer>();
    } else {
        tipBox->setActive(true);
    }
    tipBox->transform().setLocalPosition({0, 0.584f, 10});
}

// Does two independent things per tick: changes the tip when its time is up, and moves the box one
// step while a slide is on.
void engine::tickTipBox() {
    tipTimer -= 1;
    if (tipTimer <= 0 && tipIndex >= 0) {
        // The queue ends at its first empty entry, or after its last one.
        if (tipIndex >= static_cast<int>(tipTexts.size()) || tipTexts[tipIndex].empty()) {
            // Clearing sets tipIndex to -1, so this branch runs once per showing and the slide out
            // is not restarted each tick.
            clearTipQueue();
            tipBoxSlide = 2;
        } else {
            if (auto* l = txtTipTitle.get()) l->text = tipTitles[tipIndex];
            if (auto* l = txtTipText.get()) l->text = wrapped(tipTexts[tipIndex], tipLineChars);
            if (auto* r = tipImage.get()) r->sprite = SceneTools::loadSprite(tipImages[tipIndex]);
            // A tip stays for 240 ticks. The slide in takes about 20, so it has ended long before
            // the next change.
            tipTimer = 240;
            tipIndex += 1;
        }
    }
    rt::Object* box = tipBox.get();
    if (!box || tipBoxSlide == 0) return;
    float y = box->transform().localPosition().y;
    // Both slides go downwards: in from 0.584 to 0.384, out from there to 0.184. An empty queue
    // goes from 0.584 straight to 0.184.
    float stop = tipBoxSlide == 1 ? 0.384f : 0.184f;
    // The tolerance equals the step of 0.01, so rounding in the repeated subtraction cannot carry
    // the box past its stop unnoticed.
    if (std::fabs(y - stop) <= 0.01f) {
        rt::Log::debug(tipBoxSlide == 1 ? prog::logTipBoxIn : prog::logTipBoxOut);
        if (tipBoxSlide == 2) box->setActive(false);
        tipBoxSlide = 0;
        return;
    }
    y -= 0.01f;
    box->transform().setLocalPosition({0, y, 10});
    rt::Log::debug(prog::logTipBoxY(y));
}
