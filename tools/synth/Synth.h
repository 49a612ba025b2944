// A small synthesiser: oscillators, noise, envelopes, filters and a
// note sequencer that renders into a looping buffer. Everything is
// deterministic (fixed seeds) so the same sources give the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pulse25 };

// Deterministic white noise.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : s_(seed ? seed : 1) {}
    float next() {
        s_ ^= s_ << 13; s_ ^= s_ >> 17; s_ ^= s_ << 5;
        return float(int32_t(s_)) / 2147483648.0f;
    }
private:
    uint32_t s_;
};

inline double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One oscillator sample at phase p (cycles).
inline float osc(Wave w, double p, Noise& n) {
    double f = p - std::floor(p);
    switch (w) {
    case Wave::Sine: return float(std::sin(2 * kPi * f));
    case Wave::Square: return f < 0.5 ? 0.8f : -0.8f;
    case Wave::Pulse25: return f < 0.25 ? 0.8f : -0.8f;
    case Wave::Saw: return float(2 * f - 1) * 0.8f;
    case Wave::Triangle: return float(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Noise: return n.next();
    }
    return 0;
}

struct Env {
    double a = 0.005, d = 0.05, s = 0.6, r = 0.1;  // seconds, sustain level
    double at(double t, double len) const {
        double v;
        if (t < a) v = t / a;
        else if (t < a + d) v = 1 - (1 - s) * (t - a) / d;
        else v = s;
        if (t > len) v *= std::max(0.0, 1 - (t - len) / r);
        return std::max(0.0, v);
    }
    double total(double len) const { return len + r; }
};

struct Voice {
    Wave wave = Wave::Square;
    Env env;
    double gain = 0.3;
    double detune = 0;       // semitones of a second, detuned oscillator (0: none)
    double vibrato = 0;      // semitones
    double vibratoHz = 5.5;
    double slide = 0;        // semitones per second
    double cutoff = 0;       // one-pole low-pass in Hz (0: off)
    double drop = 0;         // pitch drop in semitones over dropTime (drums)
    double dropTime = 0.05;
};

// Adds one note into `out` at `start` seconds; indices wrap when `wrap` is set
// so a loop's tail continues at its head without a seam.
void addNote(Buffer& out, double start, double midi, double len, const Voice& v, uint32_t seed, bool wrap);

// Drum hits.
void kick(Buffer& out, double start, double gain, bool wrap);
void snare(Buffer& out, double start, double gain, uint32_t seed, bool wrap);
void hat(Buffer& out, double start, double gain, uint32_t seed, bool wrap, bool open = false);

// Filters over a whole buffer.
void lowpass(Buffer& b, double hz);
void highpass(Buffer& b, double hz);
// Scales to a peak of `peak` (no change for silence).
void normalise(Buffer& b, double peak);
// Short fades against clicks at both ends of a one-shot clip.
void fadeEdges(Buffer& b, double inSec, double outSec);

bool writeWav(const std::string& path, const Buffer& b);

}  // namespace synth
