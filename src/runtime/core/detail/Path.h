#pragma once
// Object paths "a/b/c": the names between slashes (empty names are skipped).
#include <string_view>
#include <vector>

namespace rt::detail {
std::vector<std::string_view> splitPath(std::string_view path);
}
