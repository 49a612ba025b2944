#pragma once
// Inside the runtime only: what the audio files share.
#include "runtime/audio/AudioClip.h"

namespace rt::detail {

// True while SDL_mixer is open (on a device, or headless on the dummy driver for decoding),
// or can be opened for decoding on demand (headless).
bool mixerOpen();
// Opens the mixer for decoding when headless left that for later; true when it is open.
bool ensureMixer();
// The mixer chunk of pitched samples, made on first use; null when the mixer is closed or
// the samples are empty.
Mix_Chunk* chunkFor(AudioClip::Pitched& p);

}  // namespace rt::detail
