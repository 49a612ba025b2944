// Integer lists of the save state: any text splits without trapping, and a list that reads
// as valid joins back to a text that reads as the same list.
#include <cstdlib>

#include "common.h"
#include "scene/SceneTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetLog();
    bool ok = false;
    std::vector<int> list = SceneTools::parseIntList(fuzzing::asText(data, size), &ok);
    if (ok) {
        auto joined = SceneTools::joinInts(&list);
        bool ok2 = false;
        if (!joined || SceneTools::parseIntList(*joined, &ok2) != list || !ok2) std::abort();
    }
    return 0;
}
