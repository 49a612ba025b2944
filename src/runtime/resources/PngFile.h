#pragma once
// Writes a surface as a PNG file and says whether the whole file reached the disk (a full
// disk or a failed write is an error, never a truncated file taken for a picture).
#include <string>

struct SDL_Surface;

namespace rt::detail {

// False, with the reason in `error`, when the PNG could not be made or written whole.
bool writePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace rt::detail
