/*
 * Checks the conversion between integer lists and comma-separated text in both directions. Joining
 * a null list gives no value, and what joining writes for the extremes of int is parsed back to
 * the same numbers.
 */
#include <gtest/gtest.h>

#include "scene/SceneTools.h"

namespace {

TEST(IntList, Join) {
    // The lowest int is written as a subtraction because the literal 2147483648 doesn't fit in an
    // int before the minus is applied.
    std::vector<int> one{5}, three{1, 2, 3}, extremes{-2147483647 - 1, 0, 2147483647};
    EXPECT_EQ(SceneTools::joinInts(nullptr), std::nullopt);
    EXPECT_EQ(SceneTools::joinInts(&one), "5");
    EXPECT_EQ(SceneTools::joinInts(&three), "1,2,3");
    EXPECT_EQ(SceneTools::joinInts(&extremes), "-2147483648,0,2147483647");
    EXPECT_EQ(SceneTools::parseIntList(*SceneTools::joinInts(&extremes)), extremes);
}

TEST(IntList, Parse) {
    struct Case { std::string text; std::vector<int> values; bool ok; };
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}, true},
        {" 1 , -2 ,+3 ", {1, -2, 3}, true},
        {"7", {7}, true},
        {"", {}, false},
        {"1,,3", {1}, false},            // an empty part fails
        {"1,2,", {1, 2}, false},
        {"1,x,3", {1}, false},           // stops at the first bad part
        {"1,2.5,3", {1}, false},
        {"2147483647,2147483648", {2147483647}, false},
        {"-2147483648,-2147483649", {-2147483647 - 1}, false},
        {"99999999999999999999999", {}, false},
        {"1 2", {}, false},
        {"--1", {}, false},
        {"+", {}, false},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected result, so a call that leaves it
        // unwritten fails the check.
        bool ok = !c.ok;
        EXPECT_EQ(SceneTools::parseIntList(c.text, &ok), c.values) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(SceneTools::parseIntList("4,5"), (std::vector<int>{4, 5}));  // ok pointer optional
}

}  // namespace
