// Quests: the quest tab, progress and claims.
#include "game/engine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <utility>

#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace prog = strings::prog;
using namespace engine_util;

namespace {

// Keeps three quests in the saved userQuest list, in slots starting at 0, 10 and 20. Within a
// slot, offset 0 is the kind, 1 the target, 2 the reward type, 3 the reward amount and 4 the
// progress. Game events arrive through addQuestProgress, which credits matching slots, redraws the
// rows and saves. refreshQuestPanel also refills an empty slot through rollQuest, so claimQuest
// only has to pay, empty its slot and report one finished quest to get a new one. buildQuestPanel
// makes the widgets that the refresh then fills.
Qwerty& q() { return *Qwerty::getCurrent(); }

// to_chars writes no terminating zero, so exactly the range up to end is appended. Sixteen
// characters hold any 32-bit int, the longest being -2147483648 with eleven, so the error code is
// not looked at.
void appendNumber(std::string& out, int v) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

// One row of a kind's table: up to this d, this target and reward.
struct QuestStep {
    // bound is the highest d that still takes this row. For a gold reward, amount is a multiplier
    // for questGold and not a number of coins.
    int bound, target, reward, amount;
};
constexpr int G = engine::reward_gold, D = engine::reward_diamond, L = engine::reward_lottery_card;

// Rows must stay sorted by rising bound and end at 999, because rollQuest takes the first row that
// fits and expects to find one. For challenges, d = 80 gives target 4 for 2 diamonds, while d = 81
// gives target 3 and gold. The tables are static, so the returned reference stays valid.
const std::vector<QuestStep>& stepsOf(int kind) {
    static const std::vector<QuestStep> none;
    static const std::vector<QuestStep> challenge = {{30, 5, D, 4}, {80, 4, D, 2}, {190, 3, G, 100}, {600, 2, G, 70}, {999, 1, G, 40}};
    static const std::vector<QuestStep> rebirth = {{20, 5, D, 30}, {100, 4, D, 20}, {300, 3, D, 15}, {600, 2, D, 10}, {999, 1, D, 5}};
    static const std::vector<QuestStep> cards = {{20, 8, D, 4}, {50, 7, D, 2}, {100, 6, D, 2}, {200, 5, L, 1},
                                                 {350, 4, L, 1}, {550, 3, L, 1}, {800, 2, G, 30}, {999, 1, G, 20}};
    static const std::vector<QuestStep> levelUp = {{50, 60, D, 4}, {100, 50, D, 2}, {170, 40, D, 2}, {300, 30, G, 80},
                                                   {550, 20, G, 60}, {700, 15, G, 40}, {999, 10, G, 30}};
    static const std::vector<QuestStep> bosses = {{50, 5, D, 4}, {100, 4, D, 2}, {400, 3, G, 60}, {700, 2, G, 40}, {999, 1, G, 20}};
    static const std::vector<QuestStep> useCards = {{30, 8, D, 4}, {60, 7, D, 2}, {100, 6, D, 2}, {250, 5, G, 100},
                                                    {430, 4, G, 70}, {610, 3, G, 40}, {790, 2, G, 30}, {999, 1, G, 20}};
    static const std::vector<QuestStep> stages = {{20, 70, D, 4}, {50, 60, D, 2}, {100, 50, D, 2}, {180, 40, L, 1},
                                                  {270, 30, L, 1}, {360, 25, L, 1}, {520, 20, G, 80}, {680, 15, G, 60},
                                                  {840, 10, G, 40}, {999, 5, G, 20}};
    static const std::vector<QuestStep> material = {{30, 100, D, 2}, {60, 90, D, 2}, {140, 80, G, 80}, {300, 70, G, 60},
                                                    {460, 60, G, 50}, {600, 50, G, 40}, {800, 40, G, 30}, {999, 30, G, 20}};
    static const std::vector<QuestStep> quests = {{20, 8, D, 6}, {70, 7, D, 4}, {150, 6, D, 2}, {250, 5, G, 100},
                                                  {400, 4, G, 70}, {550, 3, G, 40}, {700, 2, G, 30}, {999, 1, G, 20}};
    static const std::vector<QuestStep> kills = {{10, 6400, D, 4}, {50, 4800, D, 2}, {190, 3200, D, 2}, {300, 1600, G, 150},
                                                 {420, 800, G, 80}, {550, 400, G, 40}, {680, 200, G, 20}, {850, 100, G, 15},
                                                 {999, 50, G, 10}};
    switch (kind) {
        case engine::quest_finish_challenge: return challenge;
        case engine::quest_rebirth: return rebirth;
        case engine::quest_collect_cards: return cards;
        case engine::quest_level_up: return levelUp;
        case engine::quest_kill_bosses: return bosses;
        case engine::quest_use_cards: return useCards;
        case engine::quest_advance_stages: return stages;
        case engine::quest_collect_material: return material;
        case engine::quest_finish_quests: return quests;
        case engine::quest_kill_enemies: return kills;
        default: return none;
    }
}

// The limits are inclusive and set how often a kind comes up: rebirth owns the 50 values 101 to
// 150, collecting cards the 100 values 151 to 250. rollQuest's early-stage lower limit of 151
// depends on the first two kinds ending at 150.
int kindOf(int c) {
    if (c <= 100) return engine::quest_finish_challenge;
    if (c <= 150) return engine::quest_rebirth;
    if (c <= 250) return engine::quest_collect_cards;
    if (c <= 350) return engine::quest_level_up;
    if (c <= 450) return engine::quest_kill_bosses;
    if (c <= 550) return engine::quest_use_cards;
    if (c <= 650) return engine::quest_advance_stages;
    if (c <= 750) return engine::quest_collect_material;
    if (c <= 800) return engine::quest_finish_quests;
    return engine::quest_kill_enemies;
}

// The gold a gold quest pays now: 9 % of the enemy hit points, rounded down, times the amount.
big_int_tamsu questGold(int amount) {
    big_int_tamsu g;
    g.assign(q().userEnemyHP);
    g.multiplyFloor(0.09f);
    // The second step works on the already rounded value: 1050 hit points give 94, and amount 40
    // then pays 3760, not the 3780 of a single multiplication. With 11 hit points or fewer the
    // first step gives 0, and so does the reward.
    g.multiplyFloor(static_cast<float>(amount));
    return g;
}

// `boxW` x `boxH` layout points: the room the label has in its row (a longer text is set smaller).
rt::TextLabel* addQuestLabel(rt::Object* panel, std::string_view name, std::string_view text, float x, float y,
                             int size, rt::Color color, bool centred, float boxW, float boxH) {
    rt::Object* o = rt::scene().createObject(std::string(name));
    SceneTools::attachTo(o, panel);
    o->transform().setLocalScale({0.01f, 0.01f, 1});
    SceneTools::placeAtDesignPoint(o, x, y, 20);
    o->addComponent<TouchButton>();
    auto* l = o->addComponent<rt::TextLabel>();
    l->text = std::string(text);
    l->fontSize = size;
    l->color = color;
    l->anchor = centred ? rt::TextLabel::Anchor::MiddleCenter : rt::TextLabel::Anchor::MiddleLeft;
    l->alignment = centred ? rt::TextLabel::Align::Center : rt::TextLabel::Align::Left;
    l->sortingLayer = std::string(strings::ui::uiLayer);
    // The claim picture has order 10 and the reward icon 11 on the same layer, so the texts come
    // after both.
    l->sortingOrder = 12;
    l->box = {boxW, boxH};
    return l;
}

constexpr rt::Color titleGrey{0.9f, 0.9f, 0.9f, 1}, progressGrey{0.61f, 0.61f, 0.61f, 1},
    completeYellow{0.96f, 0.89f, 0.08f, 1};

}  // namespace

void engine::buildQuestPanel() {
    rt::Object* panel = rt::scene().createObject(std::string(prog::questPanelName));
    panel->transform().setParent(canvas_menu ? &canvas_menu->transform() : nullptr, true);
    panel->transform().setPosition({0, 0, 10});
    panel->transform().setLocalScale({1, 1, 1});
    questPanel = panel;
    for (int k = 0; k < 3; ++k) {
        float dy = 75.f * static_cast<float>(k);
        // The row number at the end of the name is how claimQuest finds the slot: suffix 1 means
        // the slot starting at 10. Rows are 75 points apart, which puts the buttons at y 335, 410
        // and 485.
        rt::Object* claim = createSprite(std::string(prog::questClaimSprite),
                                         std::string(strings::ui::questClaimPrefix) + std::to_string(k), 160,
                                         335 + dy, 30, panel);
        if (auto* r = claim->getComponent<rt::SpriteRenderer>()) {
            r->sortingLayer = std::string(strings::ui::uiLayer);
            r->sortingOrder = 10;
        }
        auto* tb = claim->getComponent<TouchButton>();
        tb->enableClicks();
        tb->enableScalingButton = false;
        questClaimButtons[k] = tb;
        // The gold icon is only a start value; refreshQuestPanel sets picture, scale and position
        // from the slot's reward.
        rt::Object* icon = createSprite(std::string(prog::questGoldIcon), std::string(prog::questRewardIconName), 36,
                                        323 + dy, 25, panel);
        auto* ir = icon->getComponent<rt::SpriteRenderer>();
        ir->sortingLayer = std::string(strings::ui::uiLayer);
        ir->sortingOrder = 11;
        questRewardIcons[k] = ir;
        txtQuestReward[k] = addQuestLabel(panel, prog::questRewardName, prog::questRewardPlaceholder, 36, 344 + dy, 16,
                                          {0.98f, 0.8f, 0.36f, 1}, true, 48, 22);
        // Title and progress have the row from x 73 to its right edge's inner side at 300.
        txtQuestTitle[k] = addQuestLabel(panel, prog::questTitleName, prog::questTitlePlaceholder, 73, 328 + dy, 14,
                                         titleGrey, false, 227, 18);
        txtQuestProgress[k] = addQuestLabel(panel, prog::questProgressName, prog::questProgressPlaceholder, 73,
                                            346 + dy, 15, progressGrey, false, 227, 18);
    }
}

void engine::refreshQuestPanel() {
    auto& quest = q().userQuest;
    for (int k = 0; k < 3; ++k) {
        int b = 10 * k;
        float y = 323.f + 75.f * static_cast<float>(k);
        if (quest[b] == quest_none) {
            // The roll changes only the list in memory, so it is saved at once, even when the
            // refresh was not called by addQuestProgress.
            rollQuest(b);
            q().saveQuests();
        }
        // Completion is worked out on each refresh and not stored. Progress may run past the
        // target, so the test is not for equality.
        bool complete = quest[b + 4] >= quest[b + 1];
        if (complete) showQuestBadge();
        rt::TextLabel* title = txtQuestTitle[k].get();
        rt::TextLabel* progress = txtQuestProgress[k].get();
        // Written into the labels' own texts: a credited drop's refresh makes no strings.
        if (title) writeQuestText(b, b + 1, title->text);
        if (progress) {
            std::string& t = progress->text;
            if (complete) {
                t.assign(prog::questComplete);
            } else {
                t.clear();
                appendNumber(t, quest[b + 4]);
                t.append(prog::questProgressSeparator);
                appendNumber(t, quest[b + 1]);
            }
            progress->color = complete ? completeYellow : progressGrey;
        }
        if (title) title->color = complete ? completeYellow : titleGrey;
        if (TouchButton* claim = questClaimButtons[k]; claim && claim->isAlive()) claim->buttonEnabled = complete;
        rt::SpriteRenderer* icon = questRewardIcons[k];
        rt::TextLabel* reward = txtQuestReward[k].get();
        // Scale and position are set every time because a new quest can change the reward type: a
        // card icon is 0.8 in size and 12 points lower, and a gold icon following it in the same
        // row has to undo both.
        auto placeIcon = [&](std::string_view key, float scale, float iy) {
            if (!icon || !icon->isAlive()) return;
            icon->sprite = SceneTools::loadSprite(key);
            icon->object()->transform().setLocalScale({scale, scale, 1});
            SceneTools::placeAtDesignPoint(icon->object(), 36, iy, 25);
        };
        switch (quest[b + 2]) {
            case reward_gold:
                placeIcon(prog::questGoldIcon, 1, y);
                // Worked out again on each refresh, since the sum follows the current enemy hit
                // points.
                if (reward) reward->text = questGold(quest[b + 3]).toDisplayText();
                break;
            case reward_diamond:
                placeIcon(prog::questDiamondIcon, 1, y);
                if (reward) reward->text = std::to_string(quest[b + 3]);
                break;
            case reward_lottery_card:
            case reward_gem_card:
                placeIcon(quest[b + 2] == reward_lottery_card ? prog::questLotteryIcon : prog::questGemIcon, 0.8f, y + 12);
                // A card reward shows no number, so the text of an earlier gold or diamond quest
                // must go.
                if (reward) reward->text.clear();
                break;
            default: break;
        }
    }
}

// Adds the amount to every slot of this kind, complete or not. The refresh and the save run even
// when no slot matches, which claimQuest relies on to have its emptied slot refilled and stored.
void engine::addQuestProgress(int quest, int amount) {
    auto& list = q().userQuest;
    for (int b : {0, 10, 20})
        if (list[b] == quest) {
            // Counted wide and kept in the int range.
            long long n = static_cast<long long>(list[b + 4]) + amount;
            // A sum such as 2147483600 + 100 stops at 2147483647 instead of wrapping to a negative
            // number, which would make a complete quest incomplete.
            list[b + 4] = static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
        }
    refreshQuestPanel();
    q().saveQuests();
}

// Fills the slot at b and returns its kind, rolling again until no other slot has that kind. It
// does not touch the progress at b + 4, so whoever empties a slot must also zero that field.
int engine::rollQuest(int b) {
    auto& quest = q().userQuest;
    while (true) {
        int c = rt::Random::range(0, 999);
        int d = rt::Random::range(0, 999);
        if (q().userStage <= 200) {
            // Early players get neither challenge nor rebirth quests, nor the largest targets.
            d = rt::Random::range(200, 999);
            // From 151 up, kindOf starts at collecting cards. With d at 200 or more, a kill quest
            // skips the rows for 6400, 4800 and 3200 and asks for 1600 at most.
            c = rt::Random::range(151, 999);
        }
        int kind = kindOf(c);
        for (const QuestStep& s : stepsOf(kind)) {
            // The first row whose bound is not below d wins; the break below keeps later rows from
            // overwriting it.
            if (d > s.bound) continue;
            quest[b] = kind;
            quest[b + 1] = s.target;
            quest[b + 2] = s.reward;
            quest[b + 3] = s.amount;
            break;
        }
        int same = 0;
        for (int base : {0, 10, 20})
            if (quest[base] == kind) ++same;
        // The slot just written counts itself, so 1 means the kind is unique; 2 means another slot
        // has it, and the next pass overwrites this roll.
        if (same <= 1) return kind;
    }
}

std::string engine::questText(int i, int j) const {
    std::string out;
    writeQuestText(i, j, out);
    return out;
}

// i is the list index of the kind and j that of the number to show, so a slot's title uses b and b
// + 1. The text is emptied first, so an index out of range or a kind without a title leaves it
// empty. The kind check also guards the prefix and suffix lookups.
void engine::writeQuestText(int i, int j, std::string& out) const {
    out.clear();
    const auto& quest = q().userQuest;
    if (i < 0 || j < 0 || i >= Qwerty::questSlots || j >= Qwerty::questSlots) return;
    int kind = quest[i];
    if (kind <= quest_none || kind > quest_finish_quests) return;
    out.append(prog::questTitlePrefixes[kind]);
    appendNumber(out, quest[j]);
    out.append(prog::questTitleSuffixes[kind]);
}

void engine::claimQuest(const std::string& name) {
    int b = -1;
    for (int k = 0; k < 3; ++k)
        if (name == std::string(strings::ui::questClaimPrefix) + std::to_string(k)) b = 10 * k;
    if (b < 0) return;
    auto& quest = q().userQuest;
    // Only a complete quest pays (the claim button is enabled only then).
    if (quest[b] == quest_none || quest[b + 4] < quest[b + 1]) return;
    switch (quest[b + 2]) {
        case reward_gold:
            // The sum is taken from the enemy hit points at the moment of the claim, so it can
            // differ from a label drawn earlier.
            q().addGold(questGold(quest[b + 3]));
            refreshHud();
            break;
        case reward_lottery_card: giveCard(Qwerty::cards_lottery); break;
        case reward_diamond: {
            big_int_tamsu d;
            d.setFromText(std::to_string(quest[b + 3]));
            q().addDiamond(d);
            refreshHud();
            break;
        }
        case reward_gem_card: giveCard(Qwerty::cards_gem); break;
        default: break;
    }
    // The slot is emptied before the finished quest is reported. Otherwise a claimed "finish
    // quests" quest would be credited with its own claim, and the refresh would find no empty slot
    // to refill.
    quest[b] = quest_none;
    quest[b + 4] = 0;
    // Credits the other slots first and only then rolls the replacement, so a new quest starts at
    // 0 even if it is of the "finish quests" kind.
    addQuestProgress(quest_finish_quests);
    q().incrementEvent(Qwerty::event_achievement_quest_finished_count);
}
