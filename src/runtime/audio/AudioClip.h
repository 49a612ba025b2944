#pragma once
// A sound in the mixer's format (44100 Hz, signed 16-bit, stereo). A clip loaded from a
// file checks the file's header at load and decodes its samples the first time they are
// needed (its length, a resampled pitch, a play on a device), so a clip that is only
// played silently as a loop (headless music) is never decoded. A file that fails to decode
// then is logged once and the clip is empty (it plays nothing, its length is 0).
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

    // A WAV or OGG clip of the file, decoded on first use. Null (and a logged error) when
    // the file cannot be read or its header is not a WAV's or an OGG's (an OGG also needs the
    // mixer open). `error` (optional) receives the reason instead of the log.
    static std::shared_ptr<AudioClip> loadFile(const std::string& filePath, std::string name, std::string path,
                                               std::string* error = nullptr);

    const std::string& name() const { return name_; }  // file stem, e.g. "click"
    const std::string& path() const { return path_; }  // resource path, e.g. "sounds/click"
    int frames() const { return base().frames(); }
    float length() const { return base().length(); }   // seconds at pitch 1
    // The file on disk ("" for a clip made of samples).
    const std::string& filePath() const { return file_; }
    // True once the samples are in memory (decoded, or given at creation).
    bool samplesLoaded() const { return base_ != nullptr; }
    // Clip decodes made so far in this process (tests).
    static long decodeCount();

    // Pitch step of a pitch: pitch x 100 rounded, kept within 1..300 (a bad value plays at 1).
    static int pitchStep(float pitch);
    // The clip resampled to `pitch` (pitch 2: half as many frames). Cached per step.
    Pitched& pitched(float pitch);
    size_t cachedPitchCount() const { return pitched_.size(); }

private:
    struct Deferred {};
    AudioClip(Deferred, std::string name, std::string path, std::string file);
    // The samples at pitch 1, decoded on the first call.
    Pitched& base() const;
    std::string name_;
    std::string path_;
    std::string file_;
    mutable std::shared_ptr<Pitched> base_;  // null until decoded
    mutable std::map<int, std::shared_ptr<Pitched>> pitched_;
};

}  // namespace rt
