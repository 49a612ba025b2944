// The HUD tells the player when progress is not being saved (a read-only save folder: the
// saved game is played, not a new one), when saving starts failing (a full disk) and when
// it works again; the changes held meanwhile reach the store.
#include "game/fixture.h"
#include "runtime/render/TextLabel.h"
#include "strings/Ui.h"
#include "support/small_disk.h"

namespace {

using gtest_game::MainScene;

class SaveNotice : public MainScene {
protected:
    // Whether an active text on the screen reads `text`.
    bool shown(std::string_view text) {
        bool found = false;
        scene->walkAll([&](rt::Object& o) {
            if (auto* l = o.getComponent<rt::TextLabel>(); l && o.activeInHierarchy() && l->text == text) found = true;
            return !found;
        });
        return found;
    }
    void useStoreIn(const std::string& folder) {
        Qwerty::discardCurrentForTests();
        rt::Prefs::instance().close();
        rt::Prefs::instance().open(folder);
    }
};

TEST_F(SaveNotice, ReadOnlyFolderPlaysTheSavedGameAndSaysSoOnScreen) {
    small_disk::Disk disk(dir, 4 << 20);
    useStoreIn(disk.path());
    save().userStage = 7;
    save().saveStage();
    Qwerty::discardCurrentForTests();
    rt::Prefs::instance().close();  // committed and closed: a saved game at stage 7
    if (!disk.makeReadOnly()) GTEST_SKIP() << "no way to make a folder read-only here";
    useStoreIn(disk.path());
    EXPECT_EQ(save().userStage, 7);  // the saved game, not a new one at stage 1
    started();
    frame(2);
    EXPECT_TRUE(shown(strings::ui::saveNotSaving));
    rt::Prefs::instance().close();
    disk.makeWritable();
}

TEST_F(SaveNotice, FullDiskIsToldWhenItFailsAndWhenItWorksAgain) {
    small_disk::Disk disk(dir, 2 << 20);
    useStoreIn(disk.path());
    started();
    frame(2);
    EXPECT_FALSE(shown(strings::ui::saveFailing));
    EXPECT_FALSE(shown(strings::ui::saveNotSaving));

    ASSERT_TRUE(disk.fill());
    big_int_tamsu gold;
    gold.setFromText("1234");
    save().addGold(gold);
    frame(2);
    EXPECT_TRUE(shown(strings::ui::saveFailing));
    EXPECT_FALSE(shown(strings::ui::saveWorksAgain));

    disk.unfill();
    frame(3);  // the held changes go out with the next frame's commit
    EXPECT_TRUE(shown(strings::ui::saveWorksAgain));
    const double total = save().userGold.storedInt;

    useStoreIn(disk.path());
    EXPECT_EQ(save().userGold.storedInt, total);
    EXPECT_GE(total, 1234);
}

}  // namespace
