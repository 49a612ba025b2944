#include "runtime/core/Log.h"

#include <cstdio>

namespace rt {
namespace {
// The kept lines: a ring of slots whose strings are reused, so that a line is written into
// the slot of the oldest without a heap allocation (unless it is longer than any line that
// slot held before).
struct Ring {
    std::vector<LogLine> slots;
    size_t next = 0;  // the slot the next line goes into once the ring is full
    size_t count = 0;
    const LogLine& at(size_t i) const {  // i-th oldest
        return slots[(next + slots.size() - count + i) % slots.size()];
    }
};
Ring& ring() {
    static Ring r;
    return r;
}
constexpr size_t kSlotReserve = 96;  // most lines are shorter
size_t g_errors = 0;
bool g_verbose = false;
bool g_echo = true;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& r = ring();
    if (r.slots.empty()) {
        // All slots at the first line: a game that logs seldom does not make one in a busy
        // frame long after its start.
        r.slots.resize(capacity);
        for (auto& s : r.slots) s.text.reserve(kSlotReserve);
    }
    LogLine& slot = r.slots[r.next];
    slot.level = level;
    slot.text.assign(text);
    r.next = (r.next + 1) % capacity;
    if (r.count < capacity) ++r.count;
    if (level == LogLevel::Error) ++g_errors;
    if (g_echo && (level == LogLevel::Error || g_verbose)) {
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[debug]", static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::lines() {
    const auto& r = ring();
    std::vector<LogLine> out;
    out.reserve(r.count);
    for (size_t i = 0; i < r.count; ++i) out.push_back(r.at(i));
    return out;
}
void Log::clear() {
    auto& r = ring();
    // The slots stay, with their strings: only the count of kept lines goes.
    r.count = 0;
    g_errors = 0;
}
size_t Log::errorCount() { return g_errors; }
bool Log::contains(std::string_view needle) {
    const auto& r = ring();
    for (size_t i = 0; i < r.count; ++i)
        if (r.at(i).text.find(needle) != std::string::npos) return true;
    return false;
}
void Log::setVerbose(bool verbose) { g_verbose = verbose; }
void Log::setEcho(bool echo) { g_echo = echo; }

}  // namespace rt
