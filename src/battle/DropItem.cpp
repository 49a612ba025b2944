// Drops: pop, settle, wait, fly to the counter and credit the save state.
#include "battle/DropItem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/unit.h"
#include "battle/unit_enemy.h"
#include "data/Card.h"
#include "data/GlobalConfig.h"
#include "data/Qwerty.h"
#include "game/engine.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Data.h"
#include "strings/Loot.h"

namespace {

// What each kind looks like, where it flies and which material it is (-1: not a material).
struct Kind {
    float scale;
    float toX, toY;
    int item;
    bool questProgress;  // a collected material counts for the material quests
};
constexpr float craftX = -1.35f, challengeX = -0.96f, materialY = 0.495f;
constexpr std::array<Kind, DropItem::dropKindCount> kinds = {{
    {0.8f, 1.448f, 0.158f, -1, false},                          // gold
    {0.8f, 1.382f, -0.087f, -1, false},                         // token
    {0.8f, 0.56f, 0.158f, -1, false},                           // diamond
    {1.0f, 0.0f, -1.062f, -1, false},                           // card
    {1.0f, craftX, materialY, Qwerty::items_screw, true},       // screw
    {1.0f, craftX, materialY, Qwerty::items_ironPiece, true},   // iron piece
    {1.0f, challengeX, materialY, Qwerty::items_pumpkin, false},
    {1.0f, craftX, materialY, Qwerty::items_silverOre, true},
    {1.0f, challengeX, materialY, Qwerty::items_sengokuCoin, false},
    {1.0f, craftX, materialY, Qwerty::items_goldScrew, true},
    {1.0f, craftX, materialY, Qwerty::items_goldDust, true},
    {1.0f, challengeX, materialY, Qwerty::items_magicOrb, false},
    {0.8f, craftX, materialY, Qwerty::items_warriorSoul, true},
    {0.8f, craftX, materialY, Qwerty::items_dragonScale, true},
    {0.8f, craftX, materialY, Qwerty::items_dogBone, true},
    {0.8f, craftX, materialY, Qwerty::items_woodenBoard, true},
    {0.8f, craftX, materialY, Qwerty::items_terraScrew, true},
    {0.8f, craftX, materialY, Qwerty::items_terraStar, true},
}};
constexpr float depth = 500;

bool known(int kind) { return kind >= 0 && kind < DropItem::dropKindCount; }

// A slot that can take one more of the kind: one that holds it, or a free one.
template <class List, class Value, class Free>
bool hasRoom(const List& list, Value kind, Free freeMark) {
    return std::any_of(list.begin(), list.end(), [&](auto v) { return v == kind || v == freeMark; });
}

// The card kind a card drop carries in its amount (the whole part); 0 when it is none.
int cardKindCarried(const big_int_tamsu& amount) {
    double v = std::trunc(amount.storedInt);
    bool isKind = v >= static_cast<double>(Qwerty::cards_inspire) && v <= static_cast<double>(Qwerty::cards_fly);
    return isKind ? static_cast<int>(v) : 0;
}

// The drops spawned and not yet credited: what they carry is held in the save until each
// one lands (the save state's pending rewards).
std::vector<DropItem*>& dropsInFlight() {
    static std::vector<DropItem*> all;
    return all;
}

}  // namespace

DropItem::DropItem() = default;
DropItem::~DropItem() {
    // Gone without landing (the scene torn down): the store keeps what it holds, and the next
    // start credits it.
    auto& all = dropsInFlight();
    if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) {
        all.erase(it);
        sumPending(false);
    }
}

void DropItem::addToPending(Qwerty::Pending& p) const {
    switch (dropType) {
        case drop_gold: p.gold.add(amount); return;
        case drop_token: p.token.add(amount); return;
        case drop_diamond: p.diamond.add(amount); return;
        case drop_card:
            if (int kind = cardKindCarried(amount)) p.cards[kind] += 1;
            return;
        default:
            if (known(dropType) && kinds[dropType].item >= 0) p.items[kinds[dropType].item] += 1;
            return;
    }
}

void DropItem::sumPending(bool write) {
    Qwerty* q = Qwerty::currentQwerty;
    if (!q) return;
    Qwerty::Pending p;
    for (const DropItem* d : dropsInFlight()) d->addToPending(p);
    q->pendingInFlight = p;
    if (write) q->savePending();
}

void DropItem::spawn(DropType kind, const big_int_tamsu& dropAmount, unit* source) {
    dropType = kind;
    isActive = true;
    state = 0;
    waitFrames = 0;
    rt::Vec3 p = source ? source->transform().localPosition() : rt::Vec3{-0.13f, 1.18f, 0};

    engine* e = engine::getInstance();
    rt::Object* o = object();
    if (e && e->canvas_world && o->parent() != e->canvas_world.get())
        o->transform().setParent(&e->canvas_world->transform(), false);
    o->transform().setLocalPosition({p.x, p.y, depth});

    // A pooled drop often comes back as the same kind: its name and sprite are kept then.
    bool newLook = false;
    if (known(kind)) {
        if (spriteName != strings::dropSprites[kind]) {
            spriteName = std::string(strings::dropSprites[kind]);
            newLook = true;
        }
        if (o->name() != strings::loot::dropObjectNames[kind]) o->setName(std::string(strings::loot::dropObjectNames[kind]));
        float s = kinds[kind].scale;
        o->transform().setLocalScale({s, s, 1});
    }
    offsetX = rt::Random::range(-0.3f, 0.3f);
    targetPos = {p.x + offsetX, p.y + 0.1f, depth};

    if (!spriteRenderer) {
        spriteRenderer = getComponent<rt::SpriteRenderer>();
        if (!spriteRenderer) spriteRenderer = o->addComponent<rt::SpriteRenderer>();
        newLook = true;
    }
    if (newLook || !spriteRenderer->sprite) spriteRenderer->sprite = SceneTools::loadSprite(spriteName);
    if (spriteRenderer->sortingLayer != strings::loot::battleSortingLayer)
        spriteRenderer->sortingLayer = std::string(strings::loot::battleSortingLayer);
    spriteRenderer->color = {1, 1, 1, 1};

    amount = dropAmount;  // a copy: the source may be gone long before the drop arrives

    auto* box = getComponent<rt::BoxCollider2D>();
    if (!box) {
        box = o->addComponent<rt::BoxCollider2D>();
        newLook = true;
    }
    if (newLook) box->fitToGraphic();

    if (source && source->_enemyType == unit_enemy::enemy_ZombieRich) o->transform().setLocalScale({1.5f, 1.5f, 1});

    // From this frame on the store holds what the drop carries.
    auto& all = dropsInFlight();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    sumPending(true);
}

// One step of critically damped smoothing from rest toward the target; true on arrival.
bool DropItem::approach(float smoothTime) {
    auto& t = transform();
    rt::Vec3 cur = t.localPosition();
    float dt = rt::Clock::deltaTime();
    float w = 2.0f / smoothTime;
    float x = w * dt;
    float k = (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    cur.x = targetPos.x + (cur.x - targetPos.x) * k;
    cur.y = targetPos.y + (cur.y - targetPos.y) * k;
    t.setLocalPosition(cur);
    return SceneTools::absDiff(targetPos.x, cur.x) <= 0.01f && SceneTools::absDiff(targetPos.y, cur.y) <= 0.01f;
}

void DropItem::onFrame() {
    engine* e = engine::getInstance();
    if (!e || !isActive || e->isPaused) return;
    switch (state) {
        case 0:
            if (approach(0.035f)) {
                state = 1;
                rt::Vec3 at = transform().localPosition();
                targetPos = {at.x + offsetX, at.y - 0.2f, depth};
            }
            break;
        case 1:
            if (approach(0.07f)) {
                state = 2;
                waitFrames = 180;
                transform().setLocalPosition(targetPos);
            }
            break;
        case 2:
            waitFrames -= 1;
            if (waitFrames <= 0) flyToCounter();
            break;
        case 3:
            if (approach(0.05f)) {
                transform().setLocalPosition(targetPos);
                arrive();
            }
            break;
        default:
            break;
    }
}

// The counter a kind flies to on this screen: the HUD's gold and diamond counters, the token
// display and the card tab; none for the materials (they go beside the crafting and
// challenge buttons).
static rt::Object* counterOf(const engine& e, int kind) {
    auto parentOf = [](const rt::Ref<rt::TextLabel>& label) { return label ? label->object()->parent() : nullptr; };
    switch (kind) {
        case DropItem::drop_gold: return parentOf(e.txtGold);
        case DropItem::drop_diamond: return parentOf(e.txtDiamond);
        case DropItem::drop_token: return e.tokenDisplay.get();
        case DropItem::drop_card: return e.toggleCard.get();
        default: return nullptr;
    }
}

void DropItem::flyToCounter() {
    if (state > 2) return;
    state = 3;
    if (known(dropType)) targetPos = {kinds[dropType].toX, kinds[dropType].toY, depth};
    else targetPos = {craftX, materialY, depth};
    // Where this screen shows the counter, when it has one: the drop must be seen to arrive
    // at it, wherever the layout put it.
    engine* e = engine::getInstance();
    if (!e || !e->canvas_world) return;
    if (rt::Object* counter = counterOf(*e, dropType)) {
        rt::Vec3 at = e->canvas_world->transform().inverseTransformPoint(counter->transform().position());
        targetPos = {at.x, at.y, depth};
    }
}

void DropItem::onPressed() {
    if (state >= 3) return;
    if (engine* e = engine::getInstance(); e && e->buttonPause)
        if (auto* tb = e->buttonPause->getComponent<TouchButton>()) tb->playSound(strings::clipPickUp);
    flyToCounter();
}

// The drop reaches its counter: it disappears and the store gets its value. A drop on an
// object of its own (not a pool member) is destroyed with it.
void DropItem::arrive() {
    state = 4;
    if (spriteRenderer) spriteRenderer->color = {1, 1, 1, 0};
    isActive = false;
    object()->setActive(false);
    credit();
    // Landed: in the same frame as its credit, the store stops holding it as on its way.
    auto& all = dropsInFlight();
    if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
    sumPending(true);
    engine* e = engine::getInstance();
    bool pooled = e && std::any_of(e->array_drop_item.begin(), e->array_drop_item.end(),
                                   [this](const rt::Ref<DropItem>& m) { return m.get() == this; });
    if (!pooled) object()->scene().destroy(object());
}

void DropItem::creditNow() {
    if (!isActive || state >= 4) return;
    arrive();
}

void DropItem::creditAllPending() {
    std::vector<DropItem*> pending;
    rt::scene().walkAll([&](rt::Object& o) {
        if (!o.activeSelf() || o.isBeingDestroyed()) return true;
        for (auto* d : o.getComponents<DropItem>())
            if (d->isActive && d->state < 4) pending.push_back(d);
        return true;
    });
    for (DropItem* d : pending) d->creditNow();
}

void DropItem::credit() {
    Qwerty* q = Qwerty::getCurrent();
    engine* e = engine::getInstance();
    switch (dropType) {
        case drop_gold: q->addGold(amount); return;
        case drop_token: q->addToken(amount); return;
        case drop_diamond: q->addDiamond(amount); return;
        case drop_card: creditCard(); return;
        default: break;
    }
    if (!known(dropType) || kinds[dropType].item < 0) {
        rt::Log::error(strings::loot::logUnknownDrop(dropType));
        return;
    }
    const Kind& k = kinds[dropType];
    auto item = static_cast<Qwerty::Items>(k.item);
    // A full material list takes nothing: the player is told and nothing is counted.
    if (!hasRoom(q->userInventoryList, k.item, -1)) {
        rt::Log::error(strings::msgInventoryFull);
        if (e) e->showMessage(std::string(strings::loot::inventoryFullMessage));
        return;
    }
    if (q->addInventoryItem(item) < 0) return;
    if (k.questProgress && e) e->addQuestProgress(engine::quest_collect_material);
}

void DropItem::creditCard() {
    Qwerty* q = Qwerty::getCurrent();
    engine* e = engine::getInstance();
    auto kind = static_cast<Qwerty::Cards>(cardKindCarried(amount));
    if (kind == Qwerty::cards_none) {
        rt::Log::error(strings::loot::logBadCardDrop(amount.storedInt));
        return;
    }
    // A full card list takes nothing: the player is told and nothing is counted.
    if (!hasRoom(q->userCardList, kind, Qwerty::cards_none)) {
        rt::Log::error(strings::msgCardListFull);
        if (e) e->showMessage(std::string(strings::loot::cardListFullMessage));
        return;
    }
    q->addCard(kind);
    if (!e) return;
    e->refreshCardList();
    const Card* card = e->globalConfig ? e->globalConfig->findCard(kind) : nullptr;
    if (card) e->showNotice(strings::loot::cardObtainedPrefix, card->name, card->imagePath);
    else rt::Log::error(strings::loot::logCardNotInTable(kind));
    e->addCardBadge();
}
