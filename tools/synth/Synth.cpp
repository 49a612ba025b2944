/*
 * Renders notes and drum hits as float samples, shapes whole buffers and saves them as 16-bit WAV.
 * The note and drum generators build each sample from a running phase or seeded noise and add it
 * through one shared helper, so sounds layer in whatever order they are called. That helper never
 * grows the buffer, so the caller must size it first. Sums may pass 1.0, so levelling belongs
 * after the last layer and before writing, which clips.
 */
#include "Synth.h"

#include <algorithm>
#include <cstdio>

namespace synth {

namespace {
void mix(Buffer& out, long i, float v, bool wrap) {
    long n = long(out.size());
    if (n == 0) return;
    // C++ remainders keep the sign of the dividend, so the second step lifts negatives: with n =
    // 10, -1 becomes 9.
    if (wrap) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return;
    out[size_t(i)] += v;
}
}  // namespace

void addNote(Buffer& out, double start, double midi, double len, const Voice& v, uint32_t seed, bool wrap) {
    Noise noise(seed * 2654435761u + 17);
    double total = v.env.total(len);
    long n = long(total * kRate);
    long s0 = long(start * kRate);
    double p1 = 0, p2 = 0, lp = 0;
    // With no cutoff alpha is 1, so lp simply equals x and the filter drops out.
    double alpha = v.cutoff > 0 ? 1 - std::exp(-2 * kPi * v.cutoff / kRate) : 1;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double m = midi + v.slide * t;
        if (v.vibrato > 0) m += v.vibrato * std::sin(2 * kPi * v.vibratoHz * t) * std::min(1.0, t * 4);
        if (v.drop > 0) m += v.drop * std::max(0.0, 1 - t / v.dropTime);
        double hz = noteHz(m);
        // Phase is summed step by step, not computed as hz * t, so slides and vibrato bend the
        // pitch without jumps in the waveform.
        p1 += hz / kRate;
        double x = osc(v.wave, p1, noise);
        if (v.detune != 0) {
            p2 += noteHz(m + v.detune) / kRate;
            x = 0.6 * x + 0.6 * osc(v.wave, p2, noise);
        }
        lp += alpha * (x - lp);
        mix(out, s0 + i, float(lp * v.env.at(t, len) * v.gain), wrap);
    }
}

void kick(Buffer& out, double start, double gain, bool wrap) {
    long n = long(0.28 * kRate), s0 = long(start * kRate);
    double p = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // Pitch falls from 155 Hz at the start to about 50 Hz after 0.1 s.
        double hz = 45 + 110 * std::exp(-t * 30);
        p += hz / kRate;
        double e = std::exp(-t * 11);
        mix(out, s0 + i, float(std::sin(2 * kPi * p) * e * gain), wrap);
    }
}

void snare(Buffer& out, double start, double gain, uint32_t seed, bool wrap) {
    Noise noise(seed + 99);
    long n = long(0.2 * kRate), s0 = long(start * kRate);
    double p = 0, hp = 0, prev = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        p += 190.0 / kRate;
        double x = noise.next();
        hp = 0.9 * (hp + x - prev);
        prev = x;
        double v = hp * std::exp(-t * 20) * 0.7 + std::sin(2 * kPi * p) * std::exp(-t * 30) * 0.5;
        mix(out, s0 + i, float(v * gain), wrap);
    }
}

void hat(Buffer& out, double start, double gain, uint32_t seed, bool wrap, bool open) {
    Noise noise(seed + 7);
    long n = long((open ? 0.22 : 0.05) * kRate), s0 = long(start * kRate);
    double hp = 0, prev = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double x = noise.next();
        hp = 0.6 * (hp + x - prev);
        prev = x;
        // Length and decay are paired: both variants have faded to about 5% when they stop, so
        // changing one alone can leave an audible cut.
        mix(out, s0 + i, float(hp * std::exp(-t * (open ? 14 : 60)) * gain), wrap);
    }
}

void lowpass(Buffer& b, double hz) {
    double a = 1 - std::exp(-2 * kPi * hz / kRate), y = 0;
    for (float& x : b) { y += a * (x - y); x = float(y); }
}

void highpass(Buffer& b, double hz) {
    double a = std::exp(-2 * kPi * hz / kRate), y = 0, prev = 0;
    // The input must be saved in prev before x is overwritten, since the filter needs the
    // unfiltered neighbour.
    for (float& x : b) { y = a * (y + x - prev); prev = x; x = float(y); }
}

void normalise(Buffer& b, double peak) {
    float m = 0;
    for (float x : b) m = std::max(m, std::fabs(x));
    if (m <= 1e-6f) return;
    float k = float(peak / m);
    for (float& x : b) x *= k;
}

void fadeEdges(Buffer& b, double inSec, double outSec) {
    size_t ni = std::min(b.size(), size_t(inSec * kRate)), no = std::min(b.size(), size_t(outSec * kRate));
    for (size_t i = 0; i < ni; ++i) b[i] *= float(i) / float(ni);
    // Runs backwards from the last sample, which becomes exactly zero. A zero-length fade skips
    // the loop, so nothing divides by zero.
    for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / float(no);
}

bool writeWav(const std::string& path, const Buffer& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { unsigned char c[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(c, 1, 4, f); };
    auto u16 = [&](uint16_t v) { unsigned char c[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(c, 1, 2, f); };
    uint32_t dataBytes = uint32_t(b.size() * 2);
    // 36 counts the header bytes after this size field; one second of audio gives 44100 data bytes
    // and 44136 here.
    std::fwrite("RIFF", 1, 4, f); u32(36 + dataBytes); std::fwrite("WAVE", 1, 4, f);
    std::fwrite("fmt ", 1, 4, f); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    std::fwrite("data", 1, 4, f); u32(dataBytes);
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    for (int16_t s : pcm) u16(uint16_t(s));
    bool ok = std::ferror(f) == 0;
    // Closing flushes buffered data and can itself fail, so it comes first in the test and runs
    // even after an earlier write error.
    return std::fclose(f) == 0 && ok;
}

}  // namespace synth
