#pragma once

#include "Synth.h"
#include "strings/Art.h"

namespace synth {

struct Clip {
    std::string path;  // resource path without extension, e.g. "sounds/click"
    Buffer samples;
};

std::vector<Clip> soundClips();
std::vector<Clip> musicTracks();

}  // namespace synth
