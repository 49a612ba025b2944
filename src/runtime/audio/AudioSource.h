#pragma once
// A component that plays clips: one main play at a time (play/stop/isPlaying), plus any
// number of overlapping one-shots. Template properties: "clip" (resource path), "volume",
// "pitch", "loop", "playOnStart", "music".
//
// On a device, play() on a source of a scene object starts the sound at the source's next
// frame step, so that settings made in the same frame (a volume set right after play())
// apply from the first sample; isPlaying() is true from the call on. The volume follows
// changes while the main play runs; the pitch is read when a play starts.
#include <memory>

#include "runtime/core/Object.h"

namespace rt {

class AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; resampled in steps of 0.01 (0.01..3)
    bool loop = false;
    bool playOnStart = false;  // play when the object starts, and again when re-enabled
    // A looping music source plays on the one music channel: starting it stops whatever
    // music source played before. On a device, music at pitch 1 streams from its file (never
    // decoded whole); at another pitch it is decoded and resampled like any clip.
    bool music = false;

    ~AudioSource() override;

    void play();
    void stop();
    bool isPlaying() const;
    // Plays `c` once at this source's pitch and volume x volumeScale; one-shots overlap and
    // are not stopped by stop().
    void playOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

    void onStart() override;
    void onUpdate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "AudioSource"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;

private:
    friend class Audio;
    void startNow();
    int channel_ = -1;         // mixer channel of the main play (-1: none)
    bool streamed_ = false;    // the main play is the mixer's music stream
    bool pending_ = false;     // play() asked; the sound starts at the next frame step
    float appliedVolume_ = -1; // the volume the mixer channel has
    unsigned long ticket_ = 0;  // identifies the main play on its channel
    double silentEnd_ = -1;     // silent mode: audio time when the main play ends (inf: loop)
    bool silentPlaying_ = false;
};

}  // namespace rt
