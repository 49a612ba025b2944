#pragma once
// Debug and error lines: to stderr and to a ring buffer that tests and the scene dump read.
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Debug, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... A>
    static void debugf(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void errorf(fmt::format_string<A...> f, A&&... a) { write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // The newest lines, oldest first (the ring keeps the last `capacity` lines).
    static std::vector<LogLine> lines();
    static void clear();
    // Count of error lines written since the last clear (tests).
    static size_t errorCount();
    // true if some kept line contains `needle`.
    static bool contains(std::string_view needle);
    // Debug lines are kept but not printed unless verbose; errors always print.
    static void setVerbose(bool verbose);
    static void setEcho(bool echo);  // false: nothing goes to stderr (tests)
    static constexpr size_t capacity = 2000;
};

}  // namespace rt
