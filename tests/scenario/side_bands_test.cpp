// A window wider than the layout's shape: the bands beside the layout carry on its left and
// right edges softly. Enemies walking in at the right edge of a busy battle, and the city's
// buildings at both edges, must not run out across the bands as hard streaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "panels/far_save.h"
#include "scenario/harness.h"
#include "strings/Ui.h"

namespace {

TEST(SideBands, AWideWindowsBandsCarryOnTheEdgesWithoutStreaks) {
    scenario::TempDir save;
    far_save::writeTo(save.path(), 420);
    scenario::RunOptions run;
    run.saveDir = save.path();
    run.script = "10 tap " + std::string(strings::ui::buttonGo) + "\n600 screenshot " + save.file("wide.png") + "\n";
    run.dump = false;
    run.extraArgs = {"--size", "2000x1000"};
    scenario::Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    scenario::Picture p(save.file("wide.png"));
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width(), 2000);
    // 1000 / 569 pixels a point: the layout is 562 pixels wide, from x = 719 to 1281.
    for (int x : {40, 400, 700, 1300, 1600, 1960}) {
        int lo = 255, hi = 0, worstStep = 0, worstY = 0;
        for (int y = 0; y < 1000; ++y) {
            scenario::Rgb c = p.at(x, y);
            lo = std::min({lo, c.r, c.g, c.b});
            hi = std::max({hi, c.r, c.g, c.b});
            if (y == 0) continue;
            scenario::Rgb u = p.at(x, y - 1);
            int step = std::max({std::abs(c.r - u.r), std::abs(c.g - u.g), std::abs(c.b - u.b)});
            if (step > worstStep) worstStep = step, worstY = y;
        }
        // Softly from row to row: no edge of a building or an enemy drawn out sideways.
        EXPECT_LE(worstStep, 6) << "column " << x << " jumps at row " << worstY;
        // Yet the picture's colours carry on: the sky, the road and the dashboard differ.
        EXPECT_GE(hi - lo, 12) << "column " << x << " is one flat colour";
    }
    // Every column of a band is the same colour at a row: the edge drawn out level.
    for (int y : {100, 400, 800})
        EXPECT_EQ(p.at(40, y), p.at(700, y)) << "row " << y;
}

}  // namespace
