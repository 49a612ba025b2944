#pragma once
// The scene as JSON for tests and tools: frame count, every object that is not hidden (name,
// path, active flags, world position, local scale, sprite, colour, text, component types and
// their own state) and the log lines.
#include <nlohmann/json.hpp>

#include <string>

namespace rt {

class Scene;

nlohmann::json dumpScene(Scene& scene);
// Writes the dump to a file (pretty-printed); false when the file cannot be written.
bool writeDump(Scene& scene, const std::string& path);

}  // namespace rt
