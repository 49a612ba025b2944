// A save store whose values are random integers and texts: the save state loads from it
// without trapping, with every list at its fixed size and every value in its range, and
// saves again: that save loads with nothing left to repair.
#include <cstdlib>
#include <memory>
#include <vector>

#include "common.h"
#include "data/Qwerty.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "strings/Data.h"

namespace {

// Reads the input as a list of writes: a key (one byte, an index into the key list), a kind
// (one byte: even an integer, odd a text), then 4 bytes of integer or a length-prefixed text.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    bool more() const { return p < end; }
    uint8_t byte() { return p < end ? *p++ : 0; }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<int32_t>(v);
    }
    std::string text() {
        size_t n = byte();
        std::string s;
        while (n-- && p < end) s.push_back(static_cast<char>(*p++));
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetLog();
    rt::Prefs& prefs = rt::Prefs::instance();  // no file: the store lives in memory
    // A complete new game first, so every key exists; then the input's writes over it.
    Qwerty::discardCurrentForTests();
    auto scene = std::make_unique<rt::Scene>();
    scene->makeCurrent();
    prefs.setInt(strings::keySavedFlag, 0);
    Qwerty::getCurrent();
    Qwerty::discardCurrentForTests();
    scene = std::make_unique<rt::Scene>();
    scene->makeCurrent();
    Reader in{data, data + size};
    const auto& k = Qwerty::storeKeys();
    while (in.more()) {
        const std::string& key = k[in.byte() % k.size()];
        if (in.byte() % 2 == 0) prefs.setInt(key, in.int32());
        else prefs.setString(key, in.text());
    }
    Qwerty* q = Qwerty::getCurrent();
    if (!q) std::abort();
    q->saveAll();
    Qwerty::discardCurrentForTests();
    // What was saved loads again, and in range: nothing is left to repair.
    rt::Log::clear();
    Qwerty::getCurrent();
    for (const auto& line : rt::Log::lines())
        if (line.text.rfind("Stored value ", 0) == 0) std::abort();
    Qwerty::discardCurrentForTests();
    scene.reset();
    return 0;
}
