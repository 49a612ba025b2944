/*
 * Builds the panel texts that depend on a value, and breaks long descriptions into lines. The
 * wrapping itself is done in one place, wrapTextInto; wrapText only lends it a fresh string.
 */
#include "strings/Panels.h"

#include <fmt/format.h>

namespace strings::panels {

std::string logWeaponChange(std::string_view hero, int slot) {
    return fmt::format("{0} changes to the weapon in slot {1}", hero, slot);
}

std::string nextTierText(int stage) { return fmt::format("New weapons at stage {0}", stage); }

std::string wrapText(std::string_view text, size_t width) {
    std::string out;
    wrapTextInto(out, text, width);
    return out;
}

void wrapTextInto(std::string& out, std::string_view text, size_t width) {
    // The output is emptied first, so the text must not be a view into it.
    out.clear();
    size_t lineLength = 0, start = 0;
    // A start equal to the size is allowed: after a trailing blank, substr gives an empty word and
    // the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        std::string_view word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!word.empty()) {
            // The 1 is the joining blank. With width 5, "aa bb cc" keeps "aa bb" (2+1+2 = 5) and
            // moves "cc" down (5+1+2 = 8).
            if (lineLength > 0 && lineLength + 1 + word.size() > width) {
                out += '\n';
                lineLength = 0;
            }
            if (lineLength > 0) {
                out += ' ';
                ++lineLength;
            }
            out += word;
            lineLength += word.size();
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace strings::panels
