#pragma once
// A collectable drop: gold, tokens, diamonds, a card or one crafting material. It pops up
// where it was spawned, settles, waits 180 frames (or less when pressed) and flies to its
// counter on the screen, and credits the save state when it arrives.
#include <string>

#include "data/Qwerty.h"
#include "data/big_int_tamsu.h"
#include "runtime/core/Math.h"
#include "runtime/core/Object.h"

namespace rt {
class SpriteRenderer;
}

class unit;

class DropItem : public rt::Component {
public:
    enum DropType : int {
        drop_gold = 0,
        drop_token = 1,
        drop_diamond = 2,
        drop_card = 3,
        drop_screw = 4,
        drop_ironPiece = 5,
        drop_pumpkin = 6,
        drop_silverOre = 7,
        drop_sengoku_coin = 8,
        drop_goldScrew = 9,
        drop_goldDust = 10,
        drop_magicOrb = 11,
        drop_warriorSoul = 12,
        drop_dragonScale = 13,
        drop_dogBone = 14,
        drop_woodenBoard = 15,
        drop_terraScrew = 16,
        drop_terraStar = 17,
    };
    static constexpr int dropKindCount = 18;

    DropItem();
    ~DropItem() override;

    DropType dropType = drop_gold;
    std::string spriteName;
    // Copied at spawn: the amount for gold, tokens and diamonds, the card kind for a card.
    big_int_tamsu amount;
    int state = 0;  // 0 pop, 1 settle, 2 wait, 3 fly to the counter, 4 credited
    int waitFrames = 0;
    rt::SpriteRenderer* spriteRenderer = nullptr;
    rt::Vec3 targetPos{0, 0, 0};
    float offsetX = 0;
    bool isActive = true;

    void spawn(DropType kind, const big_int_tamsu& dropAmount, unit* source);
    void onPressed();
    void onPointerDown() override { onPressed(); }
    void onUpdate() override { onFrame(); }
    void onFrame();
    void flyToCounter();
    void credit();
    void creditCard();

    // ---- arrival and the credit of drops not yet home (DropItem.cpp) ---------------------
    // One smoothing step toward targetPos (smooth time in seconds); true on arrival.
    bool approach(float smoothTime);
    // At the counter: hidden, deactivated, credited; a drop on an object of its own (not a
    // pool member) is destroyed with it.
    void arrive();
    // Credits this drop at once if it is live and not yet credited (quit, background).
    void creditNow();
    // Every live drop of the scene not yet credited is credited now.
    static void creditAllPending();
    // What this drop carries, added to a sum of pending rewards.
    void addToPending(Qwerty::Pending& p) const;
    // The drops in flight summed into the save state's pending rewards; `write`: and stored.
    static void sumPending(bool write);

    std::string_view typeName() const override { return "DropItem"; }
};
