#pragma once
// Inside the runtime only: what the audio files share.
#include "runtime/audio/AudioClip.h"

namespace rt::detail {

// True while SDL_mixer is open (on a device, or headless on the dummy driver for decoding).
bool mixerOpen();
// The mixer chunk of pitched samples, made on first use; null when the mixer is closed or
// the samples are empty.
Mix_Chunk* chunkFor(AudioClip::Pitched& p);

}  // namespace rt::detail
