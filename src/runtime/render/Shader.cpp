/*
 * Reads a shader's text resource, keeps its first line as the routine name, and hands that name to
 * the materials it makes.
 */
#include "runtime/render/Shader.h"

#include "runtime/render/Material.h"
#include "runtime/resources/Resources.h"

namespace rt {

std::shared_ptr<Shader> Shader::load(std::string_view path) {
    auto text = Resources::loadText(std::string(path) + ".shader");
    if (!text) return nullptr;
    // Without a line break the whole text is taken. Trailing blanks are trimmed next, so a blank
    // line counts as no name.
    std::string routine = text->substr(0, text->find_first_of("\r\n"));
    while (!routine.empty() && (routine.back() == ' ' || routine.back() == '\t')) routine.pop_back();
    if (routine.empty()) return nullptr;
    auto s = std::make_shared<Shader>();
    s->path = std::string(path);
    s->routine = std::move(routine);
    return s;
}

std::shared_ptr<Material> Shader::makeMaterial() const { return std::make_shared<Material>(routine); }

}  // namespace rt
