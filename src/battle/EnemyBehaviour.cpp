// An enemy's life on the field: the frame step, target choice, walk, strikes, ally heals,
// the death fade and the removal with its death-rattle children and counters.
#include <algorithm>
#include <string>

#include "battle/unit_bullet_enemy.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Enemies.h"
#include "strings/Ui.h"

namespace {

// Parsed once, on the first call, and then shared. Callers assign it to currentHP, so the constant
// itself stays as it is.
const big_int_tamsu& zeroAmount() {
    static const big_int_tamsu zero = big_int_tamsu::fromText(strings::zeroAmount);
    return zero;
}

// The y of a child placed near its parent, kept on the field's rows.
float clampRow(float y) {
    // Used for death-rattle children, whose random offset can leave the rows: 2.1 comes back as
    // 1.845 and 0.4 as 0.635.
    if (y >= 1.845f) return 1.845f;
    if (y <= 0.635f) return 0.635f;
    return y;
}

}  // namespace

// ---- the frame step ---------------------------------------------------------------------

void unit_enemy::onFrame() {
    engine* e = engine::getInstance();
    // The step has two halves. The first runs timers on each unpaused frame, also for a dead
    // enemy, and those that must wait out a stun test stunCountdown themselves. The second, from
    // the isRemoved test on, is a priority chain: the first state that applies takes the frame and
    // returns, so moving a block there changes which state wins.
    if (!e || e->isPaused || !e->isGameStarted) return;
    countLoop += 1;
    endAttackFrame();
    tickHitFlash();
    animateCar();

    // Regeneration: a negative hit every second.
    if (countLoop % 60 == 0 && regenPerSecond > 0 && !isDead) {
        // A local copy of the maximum, compared before it is scaled, because afterwards it holds
        // the heal and no longer the maximum. With a maximum of 500 and regenPerSecond 0.02 the
        // hit is -10.
        big_int_tamsu most = getMaxHp();
        if (currentHP.isLessThan(most)) {
            most.multiplyFloor(0 - regenPerSecond);
            takeDamage(most, this);
        }
    }
    checkBoxBreak();

    if (abilityWindwalk >= 1 && stunCountdown <= 0) {
        int was = abilityWindwalk;
        abilityWindwalk -= 1;
        // The cut-off is 2 and not 1 because endWindwalk does nothing once the counter is 0.
        // Coming from 2 the counter stands at 1 here, so the call still finds a windwalk to end
        // and restores the colour.
        if (was <= 2) endWindwalk();
    } else if (wallPuller && pullFramesLeft >= 1 && stunCountdown <= 0) {
        pullTarget();
    }

    if (jumps) {
        // Unlike the counters below, this one also runs during a stun. The landing point is only
        // chosen here; the move is made by tickJump further down, once no earlier state claims the
        // frame.
        jumpTimer -= 1;
        if (jumpTimer <= 0) {
            jumpState = 1;
            jumpTargetX = rt::Random::range(-0.42f, 1.39f);
            jumpTargetY = rt::Random::range(0.83f, 1.74f);
            rt::Log::debug(strings::enemies::logJumpPoint(jumpTargetX, jumpTargetY));
            jumpTimer = rt::Random::range(60, 149);
        }
    }
    if (abilityInvulnerable >= 1 && stunCountdown <= 0) abilityInvulnerable -= 1;
    if (lifeFrames >= 1 && stunCountdown <= 0) {
        // Only the step from 1 to 0 kills, so a lifeFrames of 0 means no time limit. Death is set
        // directly, without a hit and without a call to dropLoot.
        lifeFrames -= 1;
        if (lifeFrames == 0) {
            isDead = true;
            currentHP = zeroAmount();
        }
    }
    // The limit is tested before the multiplication, so the speed can end above it: 4.4 passes and
    // becomes 5.72, and then the growth stops.
    if (isCharger && countLoop % 10 == 0 && moveSpeed <= 4.5f && stunCountdown <= 0 && attackCooldown <= 0) {
        rt::Log::debug(strings::enemies::logCharge);
        // walkStep derives the position from the time since the leg began multiplied by the
        // current speed. A new speed on an old leg would make the enemy leap ahead, so the target
        // is dropped and findTarget starts a fresh leg from here.
        targetHero = nullptr;
        moveSpeed = moveSpeed * 1.3f;
    }

    if (isRemoved) return;
    // Death comes before hook, pull, jump, teleport, knockback and stun, so an enemy killed in any
    // of these states still fades and is removed.
    if (isDead) {
        deathFade();
        return;
    }
    if (isHooking && hookState < 99) {
        tickHook();
        return;
    }
    // A magnet does nothing else while it pulls. The wallPuller pull in the first half does not
    // return, so that enemy goes on with the rest of its frame.
    if (magnet && pullFramesLeft >= 1 && stunCountdown <= 0) {
        pullTarget();
        return;
    }
    if (jumpState >= 1 && jumps) {
        tickJump();
        return;
    }
    if (_teleportState >= 1 && !ignoresKnockback) {
        // A teleport still in state 1 is called off when the enemy is already to the right of
        // 1.25. The frame is used up either way.
        if (transform().localPosition().x > 1.25f && _teleportState == 1) _teleportState = 0;
        else tickTeleport();
        return;
    }
    if (_knockbackState >= 1 && !ignoresKnockback) {
        tickKnockback();
        return;
    }
    if (stunCountdown >= 1) {
        stunCountdown -= 1;
        // Play time went on during the stun. With the old leg kept, walkStep would count the
        // stunned time as walked and the enemy would jump forward; without a target, findTarget
        // begins a new leg at the present position.
        if (stunCountdown == 0) targetHero = nullptr;
        return;
    }
    // Reached only without a stun, so the cooldown stands still while the enemy is stunned. Its
    // end drops the target for the same reason as the end of a stun does.
    if (attackCooldown >= 1) {
        attackCooldown -= 1;
        if (attackCooldown == 0) targetHero = nullptr;
        return;
    }

    // Ready: heal, choose, then hold, strike or walk.
    healAllies();
    findTarget();
    unit_hero* target = targetHero.get();
    // The cooldown is tested again because healAllies may have set it a moment ago, and findTarget
    // may since have filled the target it cleared. A healer does not strike in the frame in which
    // it heals.
    if (!target || attackCooldown > 0) return;
    rt::Vec3 mine = transform().localPosition();
    rt::Vec3 theirs = target->transform().localPosition();
    // An enemy walking to a wall keeps its row, so a difference in y could never be closed; only x
    // counts there. Ranges are in hundredths of a unit: a distance of 0.35 gives 35 and is within
    // a range of 35.
    float distance = target->isWall ? SceneTools::absDiff(theirs.x, mine.x) : SceneTools::planarDistance(theirs, mine);
    float d = distance * 100;
    bool inRange = d <= static_cast<float>(getRange()) && !target->isDead;
    // An enemy that would stand at the Wall out of every fighter's reach (the Wall may hold
    // for ever, and nothing else could end the stage) walks on along its leg until one can
    // reach it; at the end of the leg it strikes whatever.
    if (inRange && target->isWall && std::fabs(transform().position().x - moveEnd.x) > 1e-4f && !inReachOfAFighter())
        inRange = false;
    // This kind stands at the wall without striking. Setting the timer anew each frame keeps
    // animateWalk from changing the pose.
    if (inRange && targetsWallOnly) {
        animTimer = 90;
        showLook(Look::walk1);
    } else if (inRange) {
        strike();
    } else if (!tickBurrowDodge()) {
        walkStep();
    }
    animateWalk();
}

// ---- target choice and walking ------------------------------------------------------------

void unit_enemy::findTarget() {
    // A target that is kept also keeps its leg. The enemy therefore walks to where the hero stood
    // when it was chosen, until something clears targetHero.
    if (unit_hero* t = targetHero.get(); t && !t->isDead && !t->isInvulnerable) return;
    targetHero = nullptr;
    engine* e = engine::getInstance();
    float now = e ? e->getPlayTime() : 0;
    rt::Vec3 here = transform().position();
    float best = 9999;
    for (const auto& slot : Qwerty::getCurrent()->userHeroes) {
        unit_hero* h = slot.get();
        // A hero not on the field (still locked, its object inactive) is no target.
        if (!h || !h->object()->activeInHierarchy()) continue;
        bool summon = h->isSummonUnit;
        if (summon && isBoss) continue;
        // The wall is passed over as long as the special first strike or the stun shots are
        // unused. Both places that use them up clear targetHero, so that the wall can be chosen
        // again.
        if (h->isWall && (firstStrikeIgnoresWall || stunShotsLeft >= 1)) continue;
        if (h->isInvulnerable) continue;
        if (targetsWallOnly && !h->isWall) continue;
        if (magnet || wallPuller) {
            if (h->isWall && h->isDead) {
                // The wall is down: the puller gives up pulling and fights like the others.
                magnet = false;
                wallPuller = false;
                pullFramesLeft = 0;
                targetHero = nullptr;
                rt::Log::debug(strings::enemies::logPullTargetLost);
                continue;
            }
            if (!h->isWall) continue;
        }
        if (summon && ignoresSummons) continue;
        if (h->isWall && ignoresWallTarget) continue;
        if (cursesHero && (summon || h->isWall)) continue;
        if (!h->currentHP.isPositive()) continue;
        rt::Vec3 there = h->transform().position();
        float d = SceneTools::planarDistance(there, here);
        // The comparison is strict, so of two heroes at the same distance the earlier one in the
        // list wins. The target and its leg are written together, since walkStep relies on them
        // belonging to each other.
        if (d < best) {
            targetHero = h;
            moveStart = here;
            moveStartTime = now;
            moveDistance = d;
            moveEnd = there;
            // Towards a wall the enemy keeps its row.
            if (h->isWall) moveEnd.y = moveStart.y;
            best = d;
        }
    }
}

bool unit_enemy::inReachOfAFighter() const {
    for (const auto& slot : Qwerty::getCurrent()->userHeroes)
        if (const unit_hero* h = slot.get(); h && h->canReach(*this)) return true;
    return false;
}

void unit_enemy::walkStep() {
    engine* e = engine::getInstance();
    if (!e) return;
    float s = moveSpeed;
    // The aura leaves 35 percent of the speed: 0.2 becomes 0.07.
    if (e->freezingAura_countdown >= 1) s = moveSpeed + moveSpeed * -0.65f;
    // A leg of no length is already walked.
    float t = 1;
    // The position follows from elapsed play time and is not added up frame by frame. On a leg of
    // length 2 at speed 0.2, 5 seconds give t = 0.5, the middle. The subtraction is done in
    // double, and only the small difference is narrowed to float.
    if (moveDistance > 0) t = s * static_cast<float>(e->playTime - static_cast<double>(moveStartTime)) / moveDistance;
    t = std::clamp(t, 0.0f, 1.0f);
    float y = moveStart.y + (moveEnd.y - moveStart.y) * t;
    transform().setPosition({moveStart.x + (moveEnd.x - moveStart.x) * t, y, y * 100});
}

// ---- strikes ------------------------------------------------------------------------------

void unit_enemy::strike() {
    unit_hero* target = targetHero.get();
    engine* e = engine::getInstance();
    if (!target || !e) return;
    // Seconds to frames, with the fraction cut off: 1.5 gives 90 and 0.99 gives 59. It is set
    // before the branches, so it holds for whichever action is taken.
    attackCooldown = static_cast<int>(getAttackInterval() * 60);
    // The factors below count only for the branches that call takeDamage here. rangedStrike is not
    // passed this value.
    big_int_tamsu damage = getShotDamage();
    if (target->isWall && wallSmasher) damage.multiplyFloor(6);
    if (target->isSummonUnit && summonSlayer) damage.multiplyFloor(100);
    if (isCharger) {
        // The speed built up in onFrame becomes the blow: 100 damage at speed 2.5 makes 250. The
        // charge then starts over from 0.04.
        damage.multiplyFloor(moveSpeed);
        moveSpeed = 0.04f;
    }
    rt::Vec3 here = transform().localPosition();
    if (bodySprite) bodySprite->flipX = target->transform().localPosition().x > here.x;
    showAttackFrame();
    if (abilityWindwalk >= 1) endWindwalk();

    // Every enemy that an enemy makes is a spawned child: it never counts against the
    // spawner's field cap, neither when it comes nor when it goes.
    auto spawnNear = [&](int kind, float dx, float dy) {
        unit_enemy* child = e->spawnEnemy(kind);
        if (!child) return child;
        // Makes up for the one that the child's own removeFromField takes off. Without it the
        // stage could count as cleared while children are still on the field. It comes after the
        // null test, so a failed spawn adds nothing.
        e->enemiesLeft += 1;
        child->isSpawnedChild = true;
        child->transform().setLocalPosition({here.x + dx, here.y + dy, here.z});
        return child;
    };
    auto scatter = [] { return rt::Random::range(-0.5f, 0.5f); };

    // One action per strike: the first flag that matches wins, so the order matters for an enemy
    // with several of them.
    if (dropsBombs) {
        if (unit_enemy* bomb = spawnNear(enemy_Bomb, 0, 0)) bomb->canDropCard = false;
    } else if (summonKind != enemy_none) {
        spawnNear(summonKind, 0, 0);
    } else if (summonsAvatars) {
        int n = rt::Random::range(5, 7);
        for (int i = 0; i < n; ++i) {
            int r = rt::Random::range(0, 99);
            // 0 to 33 gives the fighter, 34 to 66 the archer and 67 to 99 the stunner.
            int kind = r <= 33 ? enemy_avatarFighter : r <= 66 ? enemy_avatarArcher : enemy_avatarStunner;
            float a = scatter(), b = scatter();
            spawnNear(kind, a, b);
        }
    } else if (summonsMages) {
        int n = rt::Random::range(3, 4);
        for (int i = 0; i < n; ++i) {
            int r = rt::Random::range(0, 99);
            // The bounds are running totals: 0 to 40 trainee, 41 to 60 arcane, then ten values
            // each for ghost, fire and ice, and 91 to 99 white.
            int kind = r < 41   ? enemy_mageTrainee
                       : r < 61 ? enemy_arcaneMage
                       : r < 71 ? enemy_ghostMage
                       : r < 81 ? enemy_fireMage
                       : r < 91 ? enemy_iceMage
                                : enemy_whiteMage;
            // Drawn in statements of their own, because C++ does not fix the order in which
            // function arguments are evaluated; this way x gets the first draw and y the second.
            float a = scatter(), b = scatter();
            spawnNear(kind, a, b);
        }
    } else if (cursesHero) {
        target->setCursed(true);
        if (!cursesOnce) {
            animFrame = 1;
        } else {
            // With cursesHero off, findTarget admits summons and walls again, and the next strike
            // takes a later branch of this chain.
            cursesHero = false;
            targetHero = nullptr;
            range = 50;
            showAfterStrike();
        }
    } else if (magnet) {
        // Only starts the pull. The following frames are taken by the magnet test in onFrame,
        // which stands before the cooldown test, so the pull runs while the cooldown waits.
        animTimer = pullFramesLeft = magnetFrames;
    } else if (hooks || kingHook) {
        throwHook();
    } else if (firstStrikeIgnoresWall) {
        target->takeDamage(damage, this);
        firstStrikeIgnoresWall = false;
        targetHero = nullptr;
        range = 35;
        // From a range of 100, which is one unit of distance, the strike is a bullet; below that
        // it lands at once.
        showAfterStrike();
    } else if (getRange() >= 100) {
        rangedStrike();
    } else {
        target->takeDamage(damage, this);
        if (explodesOnAttack) {
            // The blow comes first, then the attacker dies of it. deathFade swells this kind in
            // both directions instead of letting it drift.
            isDead = true;
            currentHP = zeroAmount();
        }
    }
}

// The after-strike sprite, and from the next animation frame on the look that goes with it.
void unit_enemy::showAfterStrike() {
    showSprite(strings::enemyAfterStrikeSuffix);
    images = baseImages + std::string(strings::enemyAfterStrikeSuffix);
}

void unit_enemy::rangedStrike() {
    unit_hero* target = targetHero.get();
    if (!target) return;
    rt::Log::debug(strings::enemies::logRangedStrike);
    engine* e = engine::getInstance();
    if (!e) return;
    unit_bullet_enemy* bullet = e->getPooledEnemyBullet();
    bullet->launch(this, target, static_cast<unit_bullet_enemy::EnemyBulletTypeEnum>(bulletKindOf(_enemyType)));
    if (isBoss) bullet->transform().setLocalScale({2, 2, 2});
    if (stunShotsLeft >= 1) {
        stunShotsLeft -= 1;
        bullet->abilityStun = true;
        bullet->abilityIgnoreWall = true;
        // With the last stun shot gone the wall is a valid target again, so the choice is made
        // anew.
        if (stunShotsLeft == 0) targetHero = nullptr;
    }
    if (piercingShots && rt::Random::range(0, 99) <= 50) bullet->abilityPierce = true;
    if (throwsLeft >= 1) {
        throwsLeft -= 1;
        if (throwsLeft == 1) images = baseImages + std::string(strings::enemyFirstThrowSuffix);
        // The range field falls to 35, below the 100 that strike asks for to shoot, and later
        // looks are built from the new image name.
        if (throwsLeft == 0) {
            range = 35;
            images = baseImages + std::string(strings::enemyLastThrowSuffix);
            if (meleeAfterThrows) {
                speed = 3;
                attack.multiplyFloor(2);
            }
        }
    }
}

// ---- healers ------------------------------------------------------------------------------

void unit_enemy::healAllies() {
    if (abilityHealAlly < 1) return;
    // The cool-down only matters down to 0.
    if (healCooldown > 0) healCooldown -= 1;
    if (healCooldown > 0 || countLoop % 60 != 0) return;
    engine* e = engine::getInstance();
    if (!e) return;
    // One ally per heal: the first wounded one in the list, not the one hurt most. If nobody is
    // wounded, healCooldown stays at 0 and the search is repeated at the next multiple of 60.
    for (unit_enemy* ally : e->arrayActiveEnemy) {
        if (!ally || ally->isDead || ally->isRemoved) continue;
        big_int_tamsu most = ally->getMaxHp();
        if (!ally->currentHP.isLessThan(most)) continue;
        healCooldown = 180;
        // A negative hit, with the ally as its own source, as in regeneration. abilityHealAlly
        // multiplies the whole maximum: 1 with a maximum of 500 gives -500.
        most.multiplyFloor(-static_cast<float>(abilityHealAlly));
        ally->takeDamage(most, ally);
        showAttackFrame();
        animTimer = 25;
        attackCooldown = 50;
        targetHero = nullptr;
        return;
    }
}

// ---- animation ----------------------------------------------------------------------------

void unit_enemy::showAttackFrame() {
    // The value 10 marks the attack pose. endAttackFrame looks for it at the top of onFrame, so
    // the pose also ends during a cooldown, when animateWalk is not reached.
    animFrame = 10;
    showLook(Look::attack);
    animTimer = 15;
}

void unit_enemy::endAttackFrame() {
    if (animFrame != 10) return;
    animTimer -= 1;
    if (animTimer <= 0) {
        animFrame = 1;
        showLook(Look::walk1);
    }
}

void unit_enemy::animateWalk() {
    if (ridesCar) return;
    animTimer -= 1;
    // The pose changes when the timer drops below 0, so a value of 10 lasts 11 calls. Faster
    // walkers get shorter values.
    if (animTimer >= 0) return;
    if (animFrame == 1) {
        animFrame = 2;
        showLook(Look::walk2);
    } else {
        animFrame = 1;
        showLook(Look::walk1);
    }
    animTimer = moveSpeed >= 0.4f ? 10 : moveSpeed >= 0.3f ? 14 : moveSpeed >= 0.2f ? 18 : 20;
}

void unit_enemy::endWindwalk() {
    // deathFade calls this every frame. Without the early return the colour would be made opaque
    // each time, alpha would never get below 0.9 and the body would never be removed.
    if (abilityWindwalk <= 0) return;
    abilityWindwalk = 0;
    if (bodySprite) bodySprite->color = {1, 1, 1, 1};
}

// ---- death and removal --------------------------------------------------------------------

void unit_enemy::deathFade() {
    endWindwalk();
    launchCar();
    if ((cursesHero || cursesOnce) && targetHero) targetHero->setCursed(false);
    if (isHooking) releaseHook();
    // A hit tint still counting down would turn the body opaque again halfway.
    hitFlashFrames = 0;
    // Read after endWindwalk, which may just have set the body opaque. At 0.1 a frame a full fade
    // takes about ten frames.
    float alpha = (bodySprite ? bodySprite->color.a : 1) - 0.1f;
    auto& t = transform();
    rt::Vec3 s = t.localScale();
    if (explodesOnAttack) {
        t.setLocalScale({s.x + 0.1f, s.y + 0.1f, s.z});
    } else {
        rt::Vec3 p = t.position();
        t.setPosition({p.x + 0.01f, p.y, p.z});
        t.setLocalScale({s.x + 0.02f, s.y, s.z});
    }
    if (bodySprite) bodySprite->color = {1, 1, 1, alpha};
    if (alpha <= 0) removeFromField();
}

void unit_enemy::removeFromField() {
    if (isRemoved) return;
    engine* e = engine::getInstance();
    // Set before the children are spawned and the counters changed, so a second call cannot count
    // this death twice.
    isRemoved = true;
    object()->setActive(false);
    if (!e) return;
    rt::Vec3 here = transform().localPosition();
    if (deathrattleKind != enemy_none) {
        for (int i = 0; i < deathrattleCount; ++i) {
            unit_enemy* child = e->spawnEnemy(deathrattleKind);
            e->enemiesLeft += 1;
            // Up to half a unit above or below the parent, kept on the rows. The first child takes
            // the parent's exact row instead.
            float y = clampRow(here.y + (rt::Random::range(0.0f, 1.0f) - 0.5f));
            if (i == 0) y = here.y;
            if (!child) continue;
            // Made by another enemy: not one of the spawner's, so not counted on the field.
            child->isSpawnedChild = true;
            child->transform().setLocalPosition({here.x, y, here.z});
            if (child->isBoss) child->transform().setLocalScale({2, 2, 2});
        }
    }
    // Taken off after the children were added: when the last enemy leaves two children, the count
    // goes 1, 3, 2. In the other order it would pass through 0.
    e->enemiesLeft -= 1;
    if (!isSpawnedChild) e->countEnemies -= 1;
    if (e->enemiesLeft <= 0) e->onStageCleared();
    e->refreshEnemiesLeftLabel();
    Qwerty& q = *Qwerty::getCurrent();
    if (isBoss && canDropToken) {
        e->addQuestProgress(engine::quest_kill_bosses);
        q.incrementEvent(Qwerty::event_achievement_bosses_killed);
        e->traceEvent(std::string(strings::enemies::traceBossKilled));
        e->traceEventDetail(std::string(strings::enemies::traceBossDetailStage) + std::to_string(q.userStage));
        e->traceEventDetail(std::string(strings::enemies::traceBossDetailKind) + nama);
        e->traceEventDetail(std::string(strings::enemies::traceBossDetailLevel) + std::to_string(level));
        return;
    }
    // Reached by ordinary enemies and by bosses with canDropToken off, which count as plain kills.
    // During a challenge these kills are not counted.
    if (e->_gameChallengeActive.empty()) {
        e->addQuestProgress(engine::quest_kill_enemies);
        q.incrementEvent(Qwerty::event_achievement_enemies_killed);
    }
}

// ---- hits from outside --------------------------------------------------------------------

void unit_enemy::onIncomingHit() {
    // A growthMax of 0 also ends here, before it could become the divisor below.
    if (growthCount >= growthMax) return;
    auto k = static_cast<float>(growthMax);
    if (growsOnHit) {
        speed -= 0.45f / k;
        moveSpeed += 0.35f / k;
        // Speed and size grow by a share of a fixed total, but this factor applies in full to each
        // hit. With growthMax 5 the scale gains 0.2 a hit and 1 in all, while the attack ends near
        // 14 times its start.
        attack.multiplyFloor(1.7f);
    } else if (berserkGrowth) {
        speed -= 0.5f / k;
        moveSpeed += 0.35f / k;
        attack.multiplyFloor(1.3f);
    } else {
        return;
    }
    growthCount += 1;
    auto& t = transform();
    rt::Vec3 s = t.localScale();
    float grown = s.x + 1 / k;
    t.setLocalScale({grown, grown, s.z});
    // moveSpeed has changed, so the old leg must not be continued.
    targetHero = nullptr;
}

void unit_enemy::setFrozen(bool on) {
    // A boss does not freeze: for it the call goes to the else branch, which also ends a stun
    // already running. Freezing shares stunCountdown with other stuns, so switching it off clears
    // those too.
    if (on && !isBoss) {
        stunCountdown = 120;
        if (bodySprite) bodySprite->color = {0.11f, 0.69f, 0.88f, 1};
    } else {
        stunCountdown = 0;
        if (bodySprite) bodySprite->color = {1, 1, 1, 1};
    }
}

void unit_enemy::killInstantly() {
    if (isBoss) return;
    // The death is set by hand without takeDamage, which is why the loot has to be dropped here.
    // The fade and the removal follow from isDead in onFrame.
    currentHP = zeroAmount();
    isDead = true;
    dropLoot();
    engine* e = engine::getInstance();
    // Death and loot are settled by now; what follows is only the floating label.
    if (!e) return;
    rt::Object* label = rt::scene().instantiate(strings::ui::damageNumberTemplate, e->canvas_menu.get());
    if (!label) return;
    rt::Vec3 here = transform().localPosition();
    label->transform().setLocalScale({0.8f, 0.4f, 1});
    label->transform().setLocalPosition({here.x, here.y + 0.19f, 5});
    if (auto* r = label->getComponent<rt::SpriteRenderer>()) r->color = {0.1f, 0.1f, 0.1f, 1};
    auto* tb = label->getComponent<TouchButton>();
    if (!tb) tb = label->addComponent<TouchButton>();
    tb->destroyThis = true;
    tb->ignoreOtherProcess = true;
    rt::Vec3 w = label->transform().position();
    tb->glideTo(w.x, w.y + 0.2f, 1, 0);
    tb->fadeTo(0, 0.5f, 30);
    if (rt::Object* text = label->findChild(strings::ui::damageNumberText)) {
        if (auto* l = text->getComponent<rt::TextLabel>()) {
            l->text = std::string(strings::enemies::instantKillText);
            l->color = {0.5f, 0.5f, 0.5f, 1};
        }
        // The text is an object of its own and gets the same fade as the label, so that both
        // vanish together.
        auto* ttb = text->addComponent<TouchButton>();
        ttb->destroyThis = true;
        ttb->fadeTo(0, 0.5f, 30);
    }
}
