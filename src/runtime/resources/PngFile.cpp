#include "runtime/resources/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>
#include <vector>

#include "runtime/core/FileWrite.h"

namespace rt::detail {
namespace {

// The PNG is made in memory first: the encoder does not look at the results of its writes.
using Bytes = std::vector<unsigned char>;

Bytes& bytesOf(SDL_RWops* rw) { return *static_cast<Bytes*>(rw->hidden.unknown.data1); }

size_t SDLCALL memWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto& b = bytesOf(rw);
    const auto* p = static_cast<const unsigned char*>(data);
    b.insert(b.end(), p, p + size * count);
    return count;
}
Sint64 SDLCALL memSize(SDL_RWops* rw) { return static_cast<Sint64>(bytesOf(rw).size()); }
Sint64 SDLCALL memSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only where the end is (the encoder asks where it started); no going back.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return memSize(rw);
    return SDL_SetError("seek not supported");
}
size_t SDLCALL memRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SDLCALL memClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool writePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    Bytes bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = memSize;
    rw->seek = memSeek;
    rw->read = memRead;
    rw->write = memWrite;
    rw->close = memClose;
    rw->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) {
        error = SDL_GetError();
        return false;
    }
    // Whole or not at all: a full disk leaves no cut file behind.
    return writeFileWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace rt::detail
