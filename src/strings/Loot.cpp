/*
 * Turns the odd cases of drops into log lines; these functions only word the outcome and credit
 * nothing themselves.
 */
#include "strings/Loot.h"

#include <fmt/format.h>

namespace strings::loot {

std::string logCardNotInTable(int kind) {
    return fmt::format("card {0} is not in the card table: credited without a notice", kind);
}
// The amount stays a double up to the text, so a fraction such as 2.5 is logged unrounded.
std::string logBadCardDrop(double amount) { return fmt::format("a card drop carries no card kind ({0}): nothing credited", amount); }
std::string logUnknownDrop(int kind) { return fmt::format("drop of unknown kind {0}: nothing credited", kind); }
std::string logUnknownChallenge(std::string_view key) {
    return fmt::format("challenge {0} has no currency: nothing drops", key);
}

}  // namespace strings::loot
