#pragma once
// Writing a whole file so that it is there whole or not at all: the bytes go to a new file
// beside the target, which is renamed over it once every byte is written; a write that
// fails (a full disk, a file-size limit) removes that file and leaves the target as it was.
// A target that is no regular file (a device, a pipe) is written to directly; a link is
// followed, so the file it names is replaced and the link stays.
#include <string>
#include <string_view>

namespace rt {

// Returns false with `error` set when the file could not be written whole.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace rt
