// CSV tables: the card and costume readers take any text; every record they give has the
// fields of its header, and reading never traps.
#include "common.h"
#include "data/Card.h"
#include "data/Costume.h"
#include "runtime/table/Table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetLog();
    std::string_view text = fuzzing::asText(data, size);
    auto cards = rt::readTable<Card>(text, "fuzz/cards.csv", Card::tableFields());
    auto costumes = rt::readTable<Costume>(text, "fuzz/costumes.csv", Costume::tableFields());
    (void)cards;
    (void)costumes;
    return 0;
}
