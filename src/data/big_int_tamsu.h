#pragma once
// An amount of the economy: gold, tokens, diamonds, hit points, damage, costs. One double
// value; the factor operations round down, and the display shows at most three significant
// digits followed by the suffix of the amount's power of one thousand.
#include <array>
#include <string>
#include <string_view>

class big_int_tamsu {
public:
    // Entry i is the suffix of 10^(3i): entry 0 is the empty text, entries 1 to 65 the
    // suffix texts, entries 66 to 159 hold no text (they never match and never show).
    static constexpr int suffixCount = 160;
    static constexpr int suffixesWithText = 66;  // entries 0 .. 65
    static const std::array<std::string_view, suffixCount>& suffixes();

    double storedInt = 0;

    big_int_tamsu() = default;
    explicit big_int_tamsu(double value) : storedInt(value) {}
    // An amount read from a text (the string table's amount texts); 0 when it does not read.
    static big_int_tamsu fromText(std::string_view text);

    // Reads the amount that the text denotes: digits with an optional point, sign and
    // exponent, then an optional suffix. Always under the C conventions, whatever the
    // device's locale. Returns false and keeps the value when the number part does not parse.
    bool setFromText(std::string_view text);
    std::string toDisplayText() const;
    // The same text in a buffer of its own, for labels and store values that are written
    // often: no heap allocation.
    struct DisplayText {
        std::array<char, 48> chars{};
        size_t size = 0;
        std::string_view view() const { return {chars.data(), size}; }
        DisplayText& append(std::string_view s) {
            for (char c : s)
                if (size < chars.size()) chars[size++] = c;
            return *this;
        }
    };
    DisplayText displayText() const;

    bool isAtLeast(const big_int_tamsu& other) const { return storedInt >= other.storedInt; }
    bool isLessThan(const big_int_tamsu& other) const { return storedInt < other.storedInt; }
    bool isZeroOrLess() const { return storedInt <= 0; }
    bool isNegative() const { return storedInt < 0; }
    bool isPositive() const { return storedInt > 0; }

    void add(const big_int_tamsu& other) { storedInt = storedInt + other.storedInt; }
    void addFloat(float f) { storedInt = storedInt + static_cast<double>(f); }
    void subtract(const big_int_tamsu& other) { storedInt = storedInt - other.storedInt; }
    void subtractFloat(float f) { storedInt = storedInt - static_cast<double>(f); }
    // value / other, divided in double and then narrowed to single precision.
    float ratioTo(const big_int_tamsu& other) const { return static_cast<float>(storedInt / other.storedInt); }
    // The single-precision factor is widened to double before the product or quotient.
    void multiplyFloor(float f);
    void divideFloor(float f);
    void assign(const big_int_tamsu& other) { storedInt = other.storedInt; }
};
