#include "strings/Panels.h"

#include <fmt/format.h>

namespace strings::panels {

std::string logWeaponChange(std::string_view hero, int slot) {
    return fmt::format("{0} changes to the weapon in slot {1}", hero, slot);
}

std::string nextTierText(int stage) { return fmt::format("New weapons at stage {0}", stage); }

std::string wrapText(std::string_view text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        std::string_view word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!word.empty()) {
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                out += line;
                out += '\n';
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out += line;
    return out;
}

}  // namespace strings::panels
