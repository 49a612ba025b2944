#pragma once
// A shader resource: a text file NAME.shader under the asset root whose first line names the
// built-in draw routine that materials made from it use ("flat", "outline-composite", ...).
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Material;

class Shader {
public:
    std::string path;
    std::string routine;

    // Null (logged once by the resource loader) when the file is missing or names nothing.
    static std::shared_ptr<Shader> load(std::string_view path);
    std::shared_ptr<Material> makeMaterial() const;
};

}  // namespace rt
