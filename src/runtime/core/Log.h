#pragma once
// Debug and error lines: to stderr and to a ring buffer that tests and the scene dump read.
#include <fmt/format.h>

#include <iterator>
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
    static void debugf(fmt::format_string<A...> f, A&&... a) { writef(LogLevel::Debug, f, std::forward<A>(a)...); }
    template <class... A>
    static void errorf(fmt::format_string<A...> f, A&&... a) { writef(LogLevel::Error, f, std::forward<A>(a)...); }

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

private:
    // Formatted into a buffer kept per thread: a line costs no heap allocation.
    template <class... A>
    static void writef(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        thread_local fmt::memory_buffer buffer;
        buffer.clear();
        fmt::format_to(std::back_inserter(buffer), f, std::forward<A>(a)...);
        write(level, std::string_view(buffer.data(), buffer.size()));
    }
};

}  // namespace rt
