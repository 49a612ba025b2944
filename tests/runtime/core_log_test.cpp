// The log's ring: the newest lines, oldest first, across the ring's wrap and after a clear.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/Log.h"

namespace {

std::string numbered(size_t i) { return "ring line " + std::to_string(i) + std::string(i % 7 * 20, '.'); }

TEST(LogRing, KeepsTheNewestLinesOldestFirstAcrossItsWrapAndAfterAClear) {
    rt::Log::setEcho(false);
    rt::Log::clear();
    const size_t n = rt::Log::capacity;
    // Filling, then two and a half turns of the ring: the last `capacity` lines remain.
    const size_t written = n * 2 + n / 2 + 3;
    for (size_t i = 0; i < written; ++i)
        rt::Log::write(i % 5 == 0 ? rt::LogLevel::Error : rt::LogLevel::Debug, numbered(i));
    auto lines = rt::Log::lines();
    ASSERT_EQ(lines.size(), n);
    for (size_t k : {size_t{0}, size_t{1}, n / 2, n - 1}) {
        const size_t i = written - n + k;
        EXPECT_EQ(lines[k].text, numbered(i)) << k;
        EXPECT_EQ(lines[k].level, i % 5 == 0 ? rt::LogLevel::Error : rt::LogLevel::Debug) << k;
    }
    EXPECT_EQ(rt::Log::errorCount(), (written + 4) / 5);
    EXPECT_TRUE(rt::Log::contains(numbered(written - n)));
    EXPECT_FALSE(rt::Log::contains(numbered(written - n - 1)));

    // After a clear only what comes next is kept, in its order.
    rt::Log::clear();
    EXPECT_TRUE(rt::Log::lines().empty());
    EXPECT_FALSE(rt::Log::contains("ring line"));
    rt::Log::debugf("after {} {}", "the", 1);
    rt::Log::errorf("after {}", std::string(200, 'x'));
    lines = rt::Log::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "after the 1");
    EXPECT_EQ(lines[1].text, "after " + std::string(200, 'x'));
    EXPECT_EQ(rt::Log::errorCount(), 1u);
    rt::Log::clear();
}

}  // namespace
