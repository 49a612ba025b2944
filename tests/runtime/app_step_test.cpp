// The window loop's clock: 60 steps a second whatever the display rate, at most four steps
// in one turn of the loop, and no catching up after a stall or a pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/app/FixedStep.h"

namespace {

// A counter rate that every display rate below divides, so each turn is a whole tick count.
constexpr uint64_t kTicks = 720000;

struct RateCase {
    int displayHz;
    std::vector<int> firstTurns;  // steps of the first turns
};

class DisplayRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(DisplayRates, SixtyStepsASecond) {
    const RateCase& c = GetParam();
    rt::FixedStep clock(kTicks);
    const uint64_t turn = kTicks / uint64_t(c.displayHz);
    std::vector<int> first;
    int total = 0;
    for (int i = 0; i < c.displayHz * 10; ++i) {
        int n = clock.advance(turn);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, rt::FixedStep::maxStepsPerTurn);
        if (first.size() < c.firstTurns.size()) first.push_back(n);
        total += n;
    }
    EXPECT_EQ(total, 600) << c.displayHz << " Hz";
    EXPECT_EQ(first, c.firstTurns) << c.displayHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayRates,
                         ::testing::Values(RateCase{60, {1, 1, 1}}, RateCase{30, {2, 2, 2}},
                                           RateCase{144, {0, 0, 1, 0, 1, 0, 0, 1}}, RateCase{240, {0, 0, 0, 1, 0}},
                                           RateCase{15, {4, 4}}, RateCase{75, {0, 1, 1, 1, 1, 0}}),
                         [](const auto& info) { return std::to_string(info.param.displayHz) + "Hz"; });

TEST(FixedStep, AStallRunsFourStepsAndDropsTheRest) {
    rt::FixedStep clock(kTicks);
    EXPECT_EQ(clock.advance(kTicks / 120), 0);  // half a step waits
    EXPECT_EQ(clock.advance(kTicks * 3), 4);    // three seconds away: four steps, no more
    EXPECT_EQ(clock.advance(kTicks / 60), 1);   // and nothing left over to make up
    EXPECT_EQ(clock.advance(kTicks / 120), 0);
    EXPECT_EQ(clock.advance(kTicks / 120), 1);  // the two halves make one
}

TEST(FixedStep, ResetForgetsTimeNotYetStepped) {
    rt::FixedStep clock(kTicks);
    EXPECT_EQ(clock.advance(kTicks / 100), 0);
    clock.reset();
    EXPECT_EQ(clock.advance(kTicks / 100), 0);  // 1/100 s since the pause, not 2/100
    EXPECT_EQ(clock.advance(kTicks / 100), 1);
}

TEST(FixedStep, NoDriftOnACounterThatSixtyDoesNotDivide) {
    rt::FixedStep clock(1000000007);  // a prime: no step is a whole number of ticks
    int total = 0;
    for (int i = 0; i < 144 * 60; ++i) total += clock.advance(1000000007 / 144 + (i % 144 < 1000000007 % 144 ? 1 : 0));
    EXPECT_EQ(total, 60 * 60);  // one minute of a 144 Hz display
}

}  // namespace
