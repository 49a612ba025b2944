// Scene and template files: any bytes, read as JSON where they parse, are built into a scene
// (with every component type registered) or refused with a logged error; a frame step and
// the scene dump of what was built never trap.
#include <nlohmann/json.hpp>

#include "common.h"
#include "runtime/app/Dump.h"
#include "runtime/core/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetLog();
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false, true);
    if (j.is_discarded()) return 0;
    rt::Scene scene;
    scene.makeCurrent();
    if (j.is_object() && j.contains("objects")) {
        scene.loadScene(j, "fuzz/scene.json");
    } else {
        scene.instantiate(j, nullptr, "fuzz/template.json");
    }
    scene.step();
    scene.runEndOfFrame();
    (void)rt::dumpScene(scene).dump();
    return 0;
}
