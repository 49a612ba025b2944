// Stage progression: the hit-point step, the Go button and its wiggle, the stage cycle and
// its twenty scenery themes, the stage-start scripts (Leon joins at 11, the heroes run into
// new scenery every ten stages), Claire joining after stage 5, and the boss bar's fill.
#include "game/engine.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "runtime/core/Log.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Stage.h"
#include "strings/Ui.h"

namespace ui = strings::ui;
using namespace engine_util;

namespace {

// Null in gives null out; otherwise the object's own button is reused and one is added just when
// it has none, so repeated calls do not stack components.
TouchButton* touchButtonOf(rt::Object* o) {
    if (!o) return nullptr;
    auto* tb = o->getComponent<TouchButton>();
    return tb ? tb : o->addComponent<TouchButton>();
}

// Queues the tips in order, each titled with its speaker's full name and showing the
// speaker's portrait, then shows the tip box.
template <size_t N>
void queueTips(engine& e, const std::array<strings::stage::Tip, N>& tips) {
    Qwerty* q = Qwerty::getCurrent();
    for (const auto& tip : tips) {
        std::string title(tip.speaker);
        // The speaker key itself stays as the title when no such hero is found or its full name is
        // empty. The portrait path is built from the key in either case.
        if (unit_hero* h = q->findHero(tip.speaker); h && !h->fullName.empty()) title = h->fullName;
        std::string picture = std::string(strings::portraitPrefix) + std::string(tip.speaker) +
                              std::string(strings::portraitSuffix);
        e.queueTip(std::string(tip.text), title, picture);
    }
    e.showTipBox();
}

}  // namespace

// ---- the hit-point step -------------------------------------------------------------------

float engine::hitPointStep(int s, int baseEnemyHp) {
    // Grows by 0.15 per stage, and the first stage of each ten is multiplied on top. Stage 21 with
    // a base of 2: 21 * 0.15 + 1 = 4.15, times 4 is 16.6, times 2 is 33.2, so the step is 33.
    float g = static_cast<float>(s) * 0.15f + 1.0f;
    if (s % 10 == 1) {
        // The test for 200 comes first because stage 201 also satisfies s > 200: it gets 50,
        // whereas 211 gets 9.
        float f = (s % 200 == 1) ? 50.0f : (s <= 60 ? 4.0f : (s <= 200 ? 6.0f : 9.0f));
        g = g * f;
    }
    float x = g * static_cast<float>(baseEnemyHp);
    // Truncated toward zero and clamped to the 32-bit range while still a float, so the
    // conversion is always defined.
    float t = std::trunc(x);
    int32_t step = 0;
    if (std::isnan(t)) step = 0;
    else if (t >= 2147483648.0f) step = std::numeric_limits<int32_t>::max();
    else if (t < -2147483648.0f) step = std::numeric_limits<int32_t>::min();
    else step = static_cast<int32_t>(t);
    return static_cast<float>(step);
}

// Moves userStage by one and keeps userEnemyHP in line with it. Forward, the stage is raised first
// and the new stage's step added; backward, the current stage's step is taken off before the stage
// drops. Both directions between 20 and 21 therefore use the step of 21, and changing the order
// would make them disagree.
void engine::stepStage(bool advance) {
    Qwerty* q = Qwerty::getCurrent();
    // The stage stops at the largest int (only an edited save gets there): Go plays it again.
    if (advance && q->userStage == std::numeric_limits<int>::max()) return;
    if (advance) q->userStage += 1;
    // Stage 1 has no step of its own: going from 0 to 1 adds nothing, and a step back at 1 or
    // below leaves both stage and hit points as they are.
    if (q->userStage >= 2) {
        float step = hitPointStep(q->userStage, q->baseEnemyHP);
        if (advance) {
            q->userEnemyHP.addFloat(step);
        } else {
            q->userEnemyHP.subtractFloat(step);
            // Hit points that were never this stage's (an edited save) stop at a new game's,
            // never below 0.
            big_int_tamsu floor = big_int_tamsu::fromText(strings::newGameEnemyHp);
            if (q->userEnemyHP.isLessThan(floor)) q->userEnemyHP.assign(floor);
            q->userStage -= 1;
        }
    }
    // A step back is written at once. A step forward is not saved here; onStageCleared saves the
    // stage and hit points when the stage is won.
    if (!advance) {
        q->saveStage();
        q->saveEnemyHp();
    }
}

// ---- Go -----------------------------------------------------------------------------------

void engine::startNextStage() {
    // A challenge counts in its own variable, so userStage and the enemy hit points of normal play
    // stay untouched during it.
    if (_gameChallengeActive.empty()) stepStage(true);
    else _gameChallengeStage += 1;
    rt::Log::debug(std::string(strings::stage::logStageStart) + Qwerty::getCurrent()->userEnemyHP.toDisplayText());
    refreshHud();
    // Hidden before the wave begins: a wave with nothing in it is cleared at once and shows
    // the button again.
    setActive(buttonGo, false);
    startStage();
}

void engine::showGoButton() {
    if (!buttonGo) return;
    buttonGo->setActive(true);
    // Placing the button again removes whatever offset the wiggle had built up. With both counters
    // at 0, the next wiggle call starts a fresh leg towards lower x.
    SceneTools::placeAtDesignPoint(buttonGo.get(), 257, 153, 10);
    goWiggleLeft = 0;
    goWiggleFrames = 0;
}

// Called repeatedly, it alternates two legs: 90 calls towards lower x, then 60 back at a faster
// rate. The call that switches legs only sets the counters, so the first leg makes 89 moves of
// 1/900, about 0.099, and the second 59 moves of 1/600, about 0.098.
void engine::wiggleGoButton() {
    if (goWiggleFrames <= 0) {
        if (goWiggleLeft == 1) {
            goWiggleLeft = 0;
            goWiggleFrames = 60;
        } else {
            goWiggleLeft = 1;
            goWiggleFrames = 90;
        }
    } else if (buttonGo) {
        auto& t = buttonGo->transform();
        rt::Vec3 p = t.position();
        p.x += goWiggleLeft == 1 ? -1.0f / 900.0f : 1.0f / 600.0f;
        t.setPosition(p);
    }
    goWiggleFrames -= 1;
}

// ---- stage cycle and themes ---------------------------------------------------------------

void engine::splitStage() {
    int s = Qwerty::getCurrent()->userStage;
    stageInCycle = s % 200;
    stageCycle = s / 200;
}

// Gives an index from 0 to 19, one per ten stages, as the path tables need. Stages 1 to 10 give 0
// and 11 gives 1; stage 200 has remainder 0 and would fall into the first theme, so it is sent to
// 19 with 191 to 199. Stage 201 starts again at 0.
int engine::stageThemeIndex() const {
    int s = Qwerty::getCurrent()->userStage;
    if (s <= 0) return 0;
    int inCycle = s % 200;
    return inCycle == 0 ? 19 : (inCycle - 1) / 10;
}

std::string engine::getStageBgPath() const {
    return std::string(strings::backgroundPaths[static_cast<size_t>(stageThemeIndex())]);
}

std::string engine::getStageFloorPath() const {
    return std::string(strings::floorPaths[static_cast<size_t>(stageThemeIndex())]);
}

// Swaps the sprites on the existing objects without any movement; changeStageTheme is the variant
// that slides old scenery out and new scenery in.
void engine::showCurrentStageTheme() {
    if (auto* r = stage_bg ? stage_bg->getComponent<rt::SpriteRenderer>() : nullptr)
        r->sprite = SceneTools::loadSprite(getStageBgPath());
    if (auto* r = stage_floor ? stage_floor->getComponent<rt::SpriteRenderer>() : nullptr)
        r->sprite = SceneTools::loadSprite(getStageFloorPath());
}

void engine::changeStageTheme() {
    spawnCountdown = 300;
    // The new scenery draws where the old one did.
    struct Look {
        bool known = false;
        std::string layer;
        int order = 0;
    };
    auto lookOf = [](rt::Object* o) {
        Look look;
        if (auto* r = o ? o->getComponent<rt::SpriteRenderer>() : nullptr) look = {true, r->sortingLayer, r->sortingOrder};
        return look;
    };
    auto give = [](rt::Object* o, const Look& look) {
        if (auto* r = o ? o->getComponent<rt::SpriteRenderer>() : nullptr; r && look.known) {
            r->sortingLayer = look.layer;
            r->sortingOrder = look.order;
        }
    };
    // Both looks have to be read before stage_bg and stage_floor are pointed at the new objects
    // below. The loop over the old scenery must come before that as well, or it would send the new
    // pieces away.
    Look bgLook = lookOf(stage_bg.get());
    Look floorLook = lookOf(stage_floor.get());
    for (rt::Object* old : {stage_floor.get(), stage_bg.get()}) {
        if (!old) continue;
        TouchButton* tb = touchButtonOf(old);
        tb->moveFlatTo(-3.2f, old->transform().localPosition().y, 2, 0);
        tb->destroyThis = true;
    }
    stage_bg = createMenuSprite(getStageBgPath(), std::string(ui::stageBackground), 480, 77.5f, 50);
    stage_floor = createMenuSprite(getStageFloorPath(), std::string(ui::stageFloor), 480, 180.5f, 50);
    give(stage_bg.get(), bgLook);
    give(stage_floor.get(), floorLook);
    // The new pieces were created off to the right at design x 480 and now slide to local x 0,
    // each keeping its own height, with the same last two arguments as the old ones leaving.
    for (rt::Object* fresh : {stage_floor.get(), stage_bg.get()})
        touchButtonOf(fresh)->moveFlatTo(0, fresh->transform().localPosition().y, 2, 0);
}

// ---- stage scripts ------------------------------------------------------------------------

void engine::tickRunInReturns() {
    // The index moves on only past entries that stay. After an erase the next entry sits at the
    // same index, so advancing there would skip it for this tick.
    for (size_t i = 0; i < runInReturns.size();) {
        RunInReturn& r = runInReturns[i];
        unit_hero* h = r.hero.get();
        if (!h) {
            rt::Log::debug(std::string(strings::stage::logRunInGlideLost));
            runInReturns.erase(runInReturns.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (r.framesLeft > 0) r.framesLeft -= 1;
        TouchButton* tb = touchButtonOf(h->object());
        // Two conditions must both be met: the count has run out and the flat slide has ended. A
        // count of 120 reaches 0 on the 120th tick, and the glide can start in that same tick.
        if (r.framesLeft > 0 || tb->moveFlatGoing) {
            ++i;
            continue;
        }
        // r refers to an element inside the vector, so its values are used before the erase makes
        // it invalid.
        tb->glideTo(r.x, r.y, r.smoothTime, 0);
        runInReturns.erase(runInReturns.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void engine::runStageScripts() {
    Qwerty* q = Qwerty::getCurrent();
    int s = q->userStage;
    bool leonJoins = s == 11;
    // Lets through 11, 21, 31 and so on, the stages where stageThemeIndex changes; stage 1 is kept
    // out by s > 10.
    if (!leonJoins && !(s > 10 && s % 10 == 1)) return;

    // Stays null except at stage 11 when Leon is found. The loop below skips null heroes, so with
    // leon null no hero takes the branch made for him.
    unit_hero* leon = nullptr;
    if (leonJoins) {
        leon = q->findHero(strings::heroNameLeon);
        if (leon) leon->activate();
        setActive(HeroIconLeon, true);
        selectHero(std::string(ui::heroIconLeon));
        refreshWeaponList();
        q->saveHeroes();
        q->saveWeapons();
        queueTips(*this, strings::stage::tipsStage11);
    }
    changeStageTheme();

    auto queueReturn = [&](unit_hero* h, rt::Vec3 p, float smooth, int frames) {
        // Any earlier return of the same hero is dropped first, so a hero has at most one entry
        // and is not pulled to two places.
        std::erase_if(runInReturns, [&](const RunInReturn& r) { return r.hero.get() == h; });
        runInReturns.push_back({rt::Ref<unit_hero>(h), p.x, p.y, smooth, frames});
    };
    for (const auto& ref : q->userHeroes) {
        unit_hero* h = ref.get();
        if (!h || !h->isUnlocked || h->isSummonUnit) continue;
        rt::Object* o = h->object();
        TouchButton* tb = touchButtonOf(o);
        rt::Vec3 local = o->transform().localPosition();
        // The place is read in both spaces before anything moves: the flat slide takes local
        // coordinates, while the later glide back uses the world position stored in the queue.
        rt::Vec3 world = o->transform().position();
        if (h == leon) {
            // Leon is put 3.2 to the right and slides into his own place, so he needs no queued
            // return. The others slide 3.2 to the left, the same way as the scenery, and come back
            // through tickRunInReturns.
            o->transform().setLocalPosition({local.x + 3.2f, local.y, local.z});
            tb->moveFlatTo(local.x, local.y, 2, 0);
            continue;
        }
        tb->moveFlatTo(local.x - 3.2f, local.y, 2, 0);
        if (h->isWall) {
            // The wall does not run and waits longer than the other heroes' 120 frames, with a
            // smooth time of 0 instead of 0.5.
            queueReturn(h, world, 0, leonJoins ? 170 : 190);
        } else {
            h->startRunning(heroRunFrames);
            queueReturn(h, world, 0.5f, 120);
        }
    }
    if (s == 21) queueTips(*this, strings::stage::tipsStage21);
}

// onStageCleared calls this while userStage is still the stage just won, so the test for 5 means
// after stage 5. If Claire is not found, just her activation and entrance are left out; the icon,
// tips and saving still go ahead.
void engine::runStageFiveScript() {
    Qwerty* q = Qwerty::getCurrent();
    if (q->userStage != 5) return;
    unit_hero* claire = q->findHero(strings::heroNameClaire);
    if (claire) claire->activate();
    setActive(HeroIconClaire, true);
    selectHero(std::string(ui::heroIconClaire));
    refreshWeaponList();
    if (claire) {
        rt::Object* o = claire->object();
        rt::Vec3 local = o->transform().localPosition();
        // She starts 3.2 to the left and slides right into her place. The target is the position
        // read before this shift.
        o->transform().setLocalPosition({local.x - 3.2f, local.y, local.z});
        touchButtonOf(o)->moveFlatTo(local.x, local.y, 2, 0);
        claire->startRunning(135);
    }
    queueTips(*this, strings::stage::tipsStage5);
    q->saveHeroes();
    q->saveWeapons();
}

// ---- boss bar -----------------------------------------------------------------------------

void engine::refreshBossHpBar() {
    if (!isBossStage || !bossHPBar) return;
    // All bosses on the field share one bar: two with 30 of 40 and 10 of 40 left add up to 40 of
    // 80, a fill of 0.5, and the label shows 40.
    big_int_tamsu current;
    big_int_tamsu maximum;
    for (unit_enemy* enemy : arrayActiveEnemy) {
        if (!enemy || !enemy->isBoss) continue;
        current.add(enemy->currentHP);
        maximum.add(enemy->getMaxHp());
    }
    float ratio = current.ratioTo(maximum);
    // With no boss in the list both sums are still at their starting value, and a ratio that is
    // not finite must not reach the fill's scale, so it becomes 0.
    if (!std::isfinite(ratio)) ratio = 0;
    if (rt::Object* fill = bossHPBar->findChild(ui::bossBarFill)) fill->transform().setLocalScale({ratio, 1, 2});
    std::string text = current.toDisplayText();
    for (std::string_view child : {ui::bossBarText, ui::bossBarTextShadow})
        if (auto* label = labelOf(bossHPBar->findChild(child))) label->text = text;
}
