// The integer-list text form of the save state: values joined by the list separator, read
// back by splitting at commas.
#include <charconv>
#include <cstdint>

#include "scene/SceneTools.h"
#include "strings/Data.h"

namespace {

// The accepted blanks are fixed here, so the result doesn't depend on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal 32-bit integer with an optional sign and blanks around it.
bool parseInt32(std::string_view s, int& out) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A digit must follow the sign. std::from_chars takes a minus itself, so without this test
    // "--5" would parse.
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    // The 64-bit magnitude lets "-2147483648" through: 2147483648 doesn't fit an int until it is
    // negated.
    int64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    int64_t v = negative ? -magnitude : magnitude;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<std::string> SceneTools::joinInts(const std::vector<int>* values) {
    // A null list gives no value, while an empty list gives an empty text.
    if (!values) return std::nullopt;
    std::string out;
    out.reserve(values->size() * 3);
    appendJoinedInts(out, values->data(), values->size());
    return out;
}

void SceneTools::appendJoinedInts(std::string& out, const int* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (i) out += strings::listSeparator;
        // The longest int, -2147483648, takes 11 characters, so the conversion can't run out of
        // room and ec needs no test.
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, values[i]);
        out.append(buf, end);
    }
}

// Reading stops at the first bad part and keeps the values before it: "4,x,6" returns {4} with ok
// false. Empty text counts as one empty part, so it also reports false, as does a trailing comma.
std::vector<int> SceneTools::parseIntList(std::string_view text, bool* ok) {
    std::vector<int> out;
    bool good = true;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int v = 0;
        if (!parseInt32(part, v)) {
            good = false;
            break;
        }
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (ok) *ok = good;
    return out;
}
