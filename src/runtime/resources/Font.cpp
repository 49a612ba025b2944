/*
 * Keeps one face per pixel size and frees it through its stored release function.
 */
#include "runtime/resources/Font.h"

namespace rt {

Font::~Font() { releaseSized(); }

void* Font::sized(int pixelSize) const {
    auto it = faces_.find(pixelSize);
    return it == faces_.end() ? nullptr : it->second.face;
}

void Font::setSized(int pixelSize, void* face, void (*release)(void*)) const {
    auto& f = faces_[pixelSize];
    // Storing the same face again must not release it: the entry keeps using it.
    if (f.face && f.face != face && f.release) f.release(f.face);
    f = {face, release};
}

void Font::releaseSized() const {
    for (auto& [size, f] : faces_)
        if (f.face && f.release) f.release(f.face);
    faces_.clear();
}

}  // namespace rt
