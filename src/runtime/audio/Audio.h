#pragma once
// The sound output on SDL2_mixer: 32 channels, one of them kept for music.
//
// Silent mode: when opened headless, when no audio device can be opened, or before open(),
// nothing is heard and nothing touches a device, but every play is still counted and the
// names of the last clips played are kept (tests). A source's isPlaying() then follows the
// engine clock: a play lasts the clip's length at its pitch; a loop lasts until stopped.
// Headless, the mixer itself is opened (on the dummy driver) only when a clip needs it to
// decode, so a run that plays only loops and WAV clips starts no mixer thread.
#include <string>
#include <vector>

namespace rt {

class Audio {
public:
    static constexpr int channelCount = 32;
    static constexpr int musicChannel = 0;  // reserved: the one music source plays here

    // Returns true when sound is ready: a device was opened, or headless (silent on purpose).
    // False: no device could be opened; the game goes on in silent mode.
    static bool open(bool headless);
    static void close();
    static bool isSilent();  // true unless a device is open and playing sound

    // Focus loss or background: pauses every channel (and the clock of silent plays).
    static void pauseAll(bool paused);
    static bool isPaused();

    static int playCount();                        // plays and one-shots since open or reset
    static std::vector<std::string> recentPlays();  // clip names, oldest first (the last 64)
    static void resetCounters();

    // Seconds of audio time: the engine clock minus the time spent paused.
    static double time();
};

}  // namespace rt
