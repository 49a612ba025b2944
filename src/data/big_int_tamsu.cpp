#include "data/big_int_tamsu.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "strings/Data.h"

namespace {

std::array<std::string_view, big_int_tamsu::suffixCount> buildSuffixes() {
    std::array<std::string_view, big_int_tamsu::suffixCount> t{};
    for (size_t i = 0; i < strings::amountSuffixes.size(); ++i) t[i + 1] = strings::amountSuffixes[i];
    return t;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Decimal floating-point text with optional sign, fraction and exponent and blanks
// around it, read the same way on every device (no locale).
bool parseNumber(std::string_view s, double& out) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
    // Letters alone (inf, nan) are no number of ours.
    bool hasDigit = false;
    for (char c : s) hasDigit |= (c >= '0' && c <= '9');
    if (!hasDigit) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

const std::array<std::string_view, big_int_tamsu::suffixCount>& big_int_tamsu::suffixes() {
    static const auto table = buildSuffixes();
    return table;
}

big_int_tamsu big_int_tamsu::fromText(std::string_view text) {
    big_int_tamsu a;
    a.setFromText(text);
    return a;
}

bool big_int_tamsu::setFromText(std::string_view text) {
    // Blanks around the whole text belong to neither the number nor the suffix.
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // The suffix is whatever follows the last digit.
    size_t lastDigit = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') lastDigit = i;
    std::string_view suffix = lastDigit == std::string_view::npos ? text : text.substr(lastDigit + 1);
    std::string_view number = text;
    if (!suffix.empty()) number = text.substr(0, text.find(suffix));

    double v = 0;
    if (!parseNumber(number, v)) return false;

    // Entry 0 is the empty text, so a bare number is scaled by 1 exactly once; entries
    // without text are never compared.
    const auto& table = suffixes();
    for (int i = 0; i < suffixesWithText; ++i)
        if (table[i] == suffix) v *= std::pow(10.0, 3.0 * i);
    storedInt = v;
    return true;
}

big_int_tamsu::DisplayText big_int_tamsu::displayText() const {
    DisplayText out;
    double v = storedInt;
    if (std::isnan(v) || v == 0) return out.append(strings::zeroAmount);
    if (v < 0) {
        out.append("-");
        v = -v;
    }
    if (std::isinf(v)) return out.append(strings::amountInfinite);
    char digits[40];
    if (v < 1000) {
        auto r = fmt::format_to_n(digits, sizeof digits, "{:.0f}", std::floor(v));
        return out.append({digits, r.size});
    }
    // Fifteen significant digits: d.dddddddddddddde+X, rounded as printf does.
    auto r = fmt::format_to_n(digits, sizeof digits, "{:.14e}", v);
    std::string_view sci(digits, r.size);
    std::string_view exponent = sci.substr(sci.find('e') + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    int x = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), x);
    const char d1[] = {sci[0]}, d2[] = {sci[2]}, d3[] = {sci[3]};
    std::string_view sep = strings::amountDisplaySeparator;
    out.append({d1, 1});
    switch (x % 3) {
        case 0: out.append(sep).append({d2, 1}).append({d3, 1}); break;
        case 1: out.append({d2, 1}).append(sep).append({d3, 1}); break;
        default: out.append({d2, 1}).append({d3, 1}); break;
    }
    int power = x / 3;
    if (power < suffixesWithText) out.append(suffixes()[power]);
    return out;
}

std::string big_int_tamsu::toDisplayText() const { return std::string(displayText().view()); }

void big_int_tamsu::multiplyFloor(float f) { storedInt = std::floor(storedInt * static_cast<double>(f)); }

void big_int_tamsu::divideFloor(float f) { storedInt = std::floor(storedInt / static_cast<double>(f)); }
