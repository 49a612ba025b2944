// The achievements window.
#include "panels/Achievements.h"

#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace prog = strings::prog;
using namespace engine_util;

namespace achievements {

// The row order is an index shared with other code: refreshAchievements uses the same r to pick
// the title, the icon and the on-screen row. Moving an entry here means moving its match in those
// places too.
const std::array<Row, rowCount>& rows() {
    // Each entry gives the counter event first and the claimed-tier event second, so the events
    // with "progress" in their name hold the number of tiers already claimed, not the running
    // count. The spans point into constexpr arrays that live for the whole program, so the static
    // table can keep them.
    static const std::array<Row, rowCount> table = {{
        {Qwerty::event_achievement_highest_stage, Qwerty::event_achievement_progress_highest_stage, stageTargets, stageRewards},
        {Qwerty::event_achievement_enemies_killed, Qwerty::event_achievement_progress_enemies_killed, killTargets, killRewards},
        {Qwerty::event_achievement_level_up_count, Qwerty::event_achievement_progress_level_up_count, levelUpTargets, levelUpRewards},
        {Qwerty::event_achievement_bosses_killed, Qwerty::event_achievement_progress_bosses_killed, bossTargets, bossRewards},
        {Qwerty::event_achievement_cards_used_count, Qwerty::event_achievement_progress_cards_used_count, cardTargets, cardRewards},
        {Qwerty::event_achievement_challenge_finished_count, Qwerty::event_achievement_progress_challenge_finished_count,
         challengeTargets, challengeRewards},
        {Qwerty::event_achievement_quest_finished_count, Qwerty::event_achievement_progress_quest_finished_count, questTargets,
         questRewards},
        {Qwerty::event_achievement_rebirth_count, Qwerty::event_achievement_progress_rebirth_count, rebirthTargets, rebirthRewards},
    }};
    return table;
}

// The division truncates, so 199 of 200 gives 99 and a tier reaches 100 only once its target is
// really met. The result is not capped: 25 against 20 gives 125.
long long progressPercent(long long counter, int target) {
    if (target == 0) return 0;
    return counter * 100 / target;
}

}  // namespace achievements

namespace {

Qwerty& q() { return *Qwerty::getCurrent(); }

// A child that the row lacks is skipped without an error.
void setShown(rt::Object* row, std::string_view child, bool on) {
    if (auto* c = row->findChild(child)) c->setActive(on);
}

}  // namespace

// Can be called again: the button is created only while the reference is empty, but parent,
// sorting layer and position are applied on each call.
void engine::initAchievementButton() {
    if (!buttonAchievement)
        buttonAchievement = SceneTools::createButton(prog::achievementButtonSprite, strings::ui::buttonAchievement);
    SceneTools::attachTo(buttonAchievement.get(), canvas_menu.get());
    if (auto* r = buttonAchievement->getComponent<rt::SpriteRenderer>()) r->sortingLayer = std::string(strings::ui::uiLayer);
    SceneTools::placeAtDesignPoint(buttonAchievement.get(), 257, 235, 10);
}

// The first call builds the panel and its rows; later calls show the same panel again. Both paths
// then refresh the rows, since counters may have moved while the window was closed.
void engine::openAchievementPanel() {
    isAchievementPanelOpen = true;
    AchievementWindow& w = achievementWindow;
    if (!w.achievementPanel) {
        rt::Object* panel = object()->scene().instantiate(prog::achievementTemplate, canvas_popup.get());
        if (!panel) {
            rt::Log::errorf("achievement window template {} is missing", prog::achievementTemplate);
            // The open flag was set on entry, so it has to be taken back when no panel could be
            // made.
            isAchievementPanelOpen = false;
            return;
        }
        panel->transform().setLocalScale({1, 1, 1});
        w.achievementPanel = panel;
        w.achievementPanelMover = panel->addComponent<TouchButton>();
        if (auto* close = panel->findChild(prog::closeButton)) makeTouchButton(close);
        if (auto* holder = panel->findChild(prog::achievementListHolder))
            w.achievementListContent = holder->findChild(prog::listContent);
        // Clears the children that come with the template, leaving the list to the rows added
        // below.
        if (rt::Object* content = w.achievementListContent.get()) {
            auto kids = content->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                rt::Log::debugf("achievement list: removing {}", (*it)->name());
                object()->scene().destroy(*it);
            }
        }
        for (int i = 0; i < achievements::rowCount; ++i) addAchievementRow();
    } else {
        w.achievementPanel->setActive(true);
    }
    refreshAchievements();
    // The start position is set again on every open, before the move begins; otherwise a reopened
    // panel would start from where its last move left it.
    w.achievementPanel->transform().setLocalPosition({0, -0.1f, 10});
    if (auto* mover = w.achievementPanelMover.get()) mover->moveFlatTo(0, -0.2f, 0.3f, 0);
}

void engine::addAchievementRow() {
    rt::Object* content = achievementWindow.achievementListContent.get();
    rt::Object* row = object()->scene().instantiate(prog::achievementRowTemplate, content);
    if (!row) {
        rt::Log::errorf("achievement row template {} is missing", prog::achievementRowTemplate);
        return;
    }
    row->transform().setLocalScale({1, 1, 1});
    // The position in this list is the row index that fillAchievementRow looks up.
    achievementRows.emplace_back(row);
}

void engine::onAchievementPanelClick(const std::string& name) {
    if (name != prog::closeButton) return;
    isAchievementPanelOpen = false;
    // The panel is hidden, not destroyed, which lets the next open reuse it along with its rows.
    setActive(achievementWindow.achievementPanel, false);
    playThrough(buttonAchievement, strings::clipClose);
}

void engine::refreshAchievements() {
    const auto& table = achievements::rows();
    for (int r = 0; r < achievements::rowCount; ++r) {
        const achievements::Row& row = table[r];
        int n = static_cast<int>(row.targets.size());
        // The number of claimed tiers doubles as the index of the next tier to earn. With t = 2 in
        // the stage row the target is 50 and the reward 5; a counter of 30 then gives 60 percent.
        int t = q().getEvent(static_cast<Qwerty::Events>(row.claimedEvent));
        int c = q().getEvent(static_cast<Qwerty::Events>(row.counterEvent));
        std::string title;
        long long progress = 0;
        int reward = 0;
        if (t >= 0 && t < n) {
            title = prog::achievementTitle(r, row.targets[t]);
            progress = achievements::progressPercent(c, row.targets[t]);
            reward = row.rewards[t];
        } else {
            // With every tier claimed, t equals n and there is no entry to read, so progress and
            // reward stay 0.
            title = std::string(prog::achievementAllDone);
        }
        fillAchievementRow(r, row.claimedEvent, std::string(strings::achievementIcons[r]), title, t, n, progress, reward);
    }
}

void engine::fillAchievementRow(int r, int claimedEvent, const std::string& iconKey, const std::string& title,
                                int t, int n, long long progress, int reward) {
    if (r < 0 || r >= static_cast<int>(achievementRows.size())) return;
    rt::Object* row = achievementRows[r].get();
    if (!row) return;
    if (auto* icon = row->findChild(prog::achievementIconChild))
        if (auto* img = icon->getComponent<rt::UiImage>()) img->sprite = SceneTools::loadSprite(iconKey);
    if (auto* tl = row->findChild(prog::achievementTitleChild))
        if (auto* text = tl->getComponent<rt::UiText>()) text->text = title;
    // Stars are looked up by number from 1. Those beyond the row's tier count are hidden, and the
    // first t are lit: the rebirth row has 7 tiers, so stars 8 to 14 are switched off.
    for (int m = 1; m <= achievements::maxStars; ++m) {
        rt::Object* star = row->findChild(std::string(prog::achievementStarPrefix) + std::to_string(m));
        if (!star) continue;
        star->setActive(m <= n);
        if (m > n) continue;
        if (auto* img = star->getComponent<rt::UiImage>())
            img->sprite = SceneTools::loadSprite(m <= t ? prog::achievementStarOn : prog::achievementStarOff);
    }
    rt::Object* claim = row->findChild(prog::achievementClaimChild);
    rt::UiButton* button = claim ? claim->getComponent<rt::UiButton>() : nullptr;
    // Each refresh adds a listener again, so the old ones must go first; otherwise one click could
    // run several claims.
    if (button) button->removeAllListeners();
    static const std::function<void()> inProgress = [] {};
    static const std::function<void()> finished = [] {};
    auto showProgress = [&](bool on) {
        for (auto part : {prog::achievementProgressFrame, prog::achievementBarFill, prog::achievementRewardLabel,
                          prog::achievementRewardIcon, prog::achievementRewardBack})
            setShown(row, part, on);
    };
    // Testing t < n first keeps a finished row, whose progress is 0, out of the in-progress state.
    if (t < n && progress < 100) {
        showProgress(true);
        if (claim) claim->setActive(false);
        if (auto* fill = row->findChild(prog::achievementBarFill))
            fill->transform().setLocalScale({static_cast<float>(progress) / 100.f, 1, 1});
        if (auto* rl = row->findChild(prog::achievementRewardLabel))
            if (auto* text = rl->getComponent<rt::UiText>()) text->text = std::to_string(reward);
        if (button) button->addListener(inProgress);
    } else if (t < n) {
        showProgress(false);
        if (claim) claim->setActive(true);
        // The event and reward are captured by value, so a click pays the amount worked out at the
        // last refresh.
        if (button) button->addListener([this, claimedEvent, reward] { claimAchievement(claimedEvent, reward); });
    } else {
        showProgress(false);
        if (claim) claim->setActive(false);
        if (button) button->addListener(finished);
    }
}

void engine::claimAchievement(int e, int reward) {
    big_int_tamsu d;
    d.setFromText(std::to_string(reward));
    q().addDiamond(d);
    showNotice(std::string(prog::achievementNoticePrefix) + std::to_string(reward) +
                   std::string(prog::achievementNoticeSuffix),
               std::string(strings::dropSprites[2]));
    rt::Log::debug(std::string(prog::achievementLogPrefix) + std::string(prog::eventName(e)));
    // The claimed count must rise before the refresh, which reads it to move the row to its next
    // tier. One claim pays one tier: a stage counter of 60 with nothing claimed allows three
    // claims in turn (10, 20, 50), then the row shows 60 percent of 100.
    q().incrementEvent(static_cast<Qwerty::Events>(e));
    refreshAchievements();
    playThrough(buttonAchievement, strings::clipAchievementClaim);
}
