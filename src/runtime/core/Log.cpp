#include "runtime/core/Log.h"

#include <cstdio>
#include <deque>

namespace rt {
namespace {
std::deque<LogLine>& ring() {
    static std::deque<LogLine> r;
    return r;
}
size_t g_errors = 0;
bool g_verbose = false;
bool g_echo = true;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& r = ring();
    r.push_back({level, std::string(text)});
    while (r.size() > capacity) r.pop_front();
    if (level == LogLevel::Error) ++g_errors;
    if (g_echo && (level == LogLevel::Error || g_verbose)) {
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[debug]", static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::lines() { return {ring().begin(), ring().end()}; }
void Log::clear() {
    ring().clear();
    g_errors = 0;
}
size_t Log::errorCount() { return g_errors; }
bool Log::contains(std::string_view needle) {
    for (const auto& l : ring())
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}
void Log::setVerbose(bool verbose) { g_verbose = verbose; }
void Log::setEcho(bool echo) { g_echo = echo; }

}  // namespace rt
