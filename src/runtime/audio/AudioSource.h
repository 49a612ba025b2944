#pragma once
// A component that plays clips: one main play at a time (play/stop/isPlaying), plus any
// number of overlapping one-shots. Template properties: "clip" (resource path), "volume",
// "pitch", "loop", "playOnStart", "music".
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
    // music source played before.
    bool music = false;

    ~AudioSource() override;

    void play();
    void stop();
    bool isPlaying() const;
    // Plays `c` once at this source's pitch and volume x volumeScale; one-shots overlap and
    // are not stopped by stop().
    void playOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "AudioSource"; }

private:
    friend class Audio;
    int channel_ = -1;         // mixer channel of the main play (-1: none)
    unsigned long ticket_ = 0;  // identifies the main play on its channel
    double silentEnd_ = -1;     // silent mode: audio time when the main play ends (inf: loop)
    bool silentPlaying_ = false;
};

}  // namespace rt
