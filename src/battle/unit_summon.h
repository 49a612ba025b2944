#pragma once
// A summoned ally on the heroes' side: a skeleton that hits the nearest enemy in its short
// range, or a shield that only stands in the way. It lives 1800 frames at most, fights with
// values taken from its summoner and frees its hero slot when it has faded away.
#include <string_view>

#include "battle/unit_hero.h"

class unit_summon : public unit_hero {
public:
    unit_summon();
    ~unit_summon() override;

    int summonAnimFrame = 1;  // 1 idle sprite, 10 attack sprite
    int attackFrameTimer = 0;
    bool fadeDone = false;
    int summonLifetime = 0;
    int spawnAnimState = 1;  // 1 pending, 2 running, 0 done
    int spawnAnimTimer = 0;

    void initSummon(std::string_view summonName, unit_hero* summoner, float x, float y);
    void onUpdate() override;
    bool canReach(const unit_enemy& en) const override;

    std::string_view typeName() const override { return "unit_summon"; }

private:
    bool destroyRequested_ = false;  // the fade is over and the delayed destroy asked for, once
    void showAttackFrame();
    void endAttackFrame();
    void tickSpawnAnimation();
};
