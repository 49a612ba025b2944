#pragma once
// A sound decoded at load into the mixer's format (44100 Hz, signed 16-bit, stereo).
// Pitch is played by resampling: each pitch step of 0.01 is resampled once and kept.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace rt {

class AudioClip {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;

    // The samples of one pitch step, and their mixer chunk (made when the mixer is open).
    struct Pitched {
        int step = 100;                 // pitch x 100
        std::vector<int16_t> samples;   // interleaved stereo
        Mix_Chunk* chunk = nullptr;     // owned; made on first play with an open mixer
        ~Pitched();
        int frames() const { return static_cast<int>(samples.size() / channels); }
        float length() const { return static_cast<float>(frames()) / sampleRate; }
    };

    AudioClip(std::string name, std::string path, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a WAV or OGG file. Null (and a logged error) when it cannot be read.
    // `error` (optional) receives the reason instead of the log.
    static std::shared_ptr<AudioClip> loadFile(const std::string& filePath, std::string name, std::string path,
                                               std::string* error = nullptr);

    const std::string& name() const { return name_; }  // file stem, e.g. "click"
    const std::string& path() const { return path_; }  // resource path, e.g. "sounds/click"
    int frames() const { return base_->frames(); }
    float length() const { return base_->length(); }   // seconds at pitch 1

    // Pitch step of a pitch: pitch x 100 rounded, kept within 1..300 (a bad value plays at 1).
    static int pitchStep(float pitch);
    // The clip resampled to `pitch` (pitch 2: half as many frames). Cached per step.
    Pitched& pitched(float pitch);
    size_t cachedPitchCount() const { return pitched_.size(); }

private:
    std::string name_;
    std::string path_;
    std::shared_ptr<Pitched> base_;
    std::map<int, std::shared_ptr<Pitched>> pitched_;
};

}  // namespace rt
