// One name per thing: each round button of the main screen says what the window it opens
// calls itself.
#include "game/fixture.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "strings/Panels.h"
#include "strings/Progression.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;

// Reads the text an object shows, trying the scene label first and the canvas text second. A null
// object or one without text gives a bracketed placeholder, so a failed comparison prints which
// side had no text.
std::string shownText(const rt::Object* o) {
    if (!o) return "(missing)";
    if (auto* t = o->getComponent<rt::TextLabel>()) return t->text;
    if (auto* t = o->getComponent<rt::UiText>()) return t->text;
    return "(no text)";
}

TEST_F(MainScene, EachRoundButtonNamesItsWindowAsTheWindowDoes) {
    started();
    struct Row {
        std::string_view button, windowTemplate, title;
    };
    const Row rows[] = {
        {strings::ui::buttonChallenge, strings::prog::challengeTemplate, "TitleText"},
        {strings::ui::buttonAchievement, strings::prog::achievementTemplate, "TitleText"},
        {strings::ui::buttonCostume, strings::panels::costumeTemplate, "Title"},
        {strings::ui::buttonRebirth, strings::prog::rebirthTemplate, "TitleText"},
    };
    for (const Row& r : rows) {
        // The assertions below are the same for each row, so the trace adds the button's name to a
        // failure.
        SCOPED_TRACE(r.button);
        rt::Object* button = findAny(r.button);
        ASSERT_NE(button, nullptr);
        // The window is built straight from its template, without a press, so the title compared
        // is the one stored in the template.
        rt::Object* window = scene->instantiate(r.windowTemplate, nullptr);
        ASSERT_NE(window, nullptr);
        const std::string caption = shownText(button->findDescendant("Caption"));
        EXPECT_FALSE(caption.empty());
        EXPECT_EQ(caption, shownText(window->findDescendant(r.title)));
    }
}

}  // namespace
