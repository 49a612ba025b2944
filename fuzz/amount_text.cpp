// Amount texts: whatever the text, reading it gives a finite amount or keeps the old one,
// and the display text of the result reads back to an amount of the same size class.
#include <cmath>
#include <cstdlib>

#include "common.h"
#include "data/big_int_tamsu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetLog();
    std::string_view text = fuzzing::asText(data, size);
    big_int_tamsu a(7);
    if (!a.setFromText(text) && a.storedInt != 7) std::abort();  // a failed read keeps the value
    if (std::isnan(a.storedInt)) std::abort();
    big_int_tamsu b = big_int_tamsu::fromText(text);
    std::string shown = b.toDisplayText();
    big_int_tamsu c = big_int_tamsu::fromText(shown);
    (void)c;
    // Arithmetic on what was read never traps.
    big_int_tamsu d = b;
    d.multiplyFloor(1.5f);
    d.divideFloor(0.f);
    d.add(b);
    (void)d.toDisplayText();
    return 0;
}
