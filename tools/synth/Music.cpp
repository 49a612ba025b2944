// Three music loops of about a minute, composed from a chord progression,
// a bass line, pads, arpeggios, a lead melody and drums. Notes that ring past
// the end wrap round to the start, so each loop joins without a seam.
#include "Sounds.h"

#include <algorithm>
#include <array>

namespace synth {
namespace {

struct Rand {
    uint32_t s;
    uint32_t next() { s ^= s << 13; s ^= s >> 17; s ^= s << 5; return s; }
    int range(int a, int b) { return a + int(next() % uint32_t(b - a + 1)); }
};

struct Song {
    std::string_view path;
    double bpm;
    int root;                  // midi note of the key
    std::array<int, 7> scale;  // semitone steps of the scale degrees
    std::vector<int> chords;   // scale degree of each bar's chord, cycled
    uint32_t seed;
    Wave leadWave;
    double swing;              // delay of off-beat eighths, in beats
    bool halfTimeDrums;
};

const std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::array<int, 7> kHarmonic = {0, 2, 3, 5, 7, 8, 11};

int degree(const Song& s, int d) {  // scale degree (any integer) to midi offset
    int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int i = d - oct * 7;
    return oct * 12 + s.scale[size_t(i)];
}

Buffer render(const Song& s) {
    double beat = 60.0 / s.bpm;
    int bars = int(std::lround(60.0 / (4 * beat) / 4)) * 4;
    double total = bars * 4 * beat;
    Buffer out(size_t(total * kRate), 0.0f);
    Rand rnd{s.seed};

    Voice bass;  bass.wave = Wave::Saw; bass.env = {0.005, 0.08, 0.6, 0.06}; bass.gain = 0.30; bass.cutoff = 700;
    Voice pad;   pad.wave = Wave::Saw; pad.env = {0.25, 0.3, 0.7, 0.5}; pad.gain = 0.06; pad.cutoff = 1400; pad.detune = 0.12;
    Voice arp;   arp.wave = Wave::Square; arp.env = {0.002, 0.06, 0.2, 0.05}; arp.gain = 0.07; arp.cutoff = 3000;
    Voice lead;  lead.wave = s.leadWave; lead.env = {0.01, 0.08, 0.7, 0.12}; lead.gain = 0.13; lead.cutoff = 4200; lead.vibrato = 0.25;

    // Melody phrases of two bars, made once and varied on repeats.
    auto makePhrase = [&](uint32_t seed) {
        Rand r{seed};
        std::vector<std::pair<int, int>> ph;  // (eighth index 0..15, degree offset), -99 = rest
        int d = r.range(0, 4);
        for (int e = 0; e < 16; ++e) {
            int roll = r.range(0, 9);
            if (roll < 3 && e % 2 == 1) continue;       // rests on some off-beats
            d += r.range(-2, 2);
            d = std::clamp(d, -2, 9);
            ph.push_back({e, d});
        }
        return ph;
    };
    auto phraseA = makePhrase(s.seed * 3 + 1), phraseB = makePhrase(s.seed * 7 + 5);

    for (int bar = 0; bar < bars; ++bar) {
        int section = bar * 4 / bars;  // 0..3
        int ch = s.chords[size_t(bar) % s.chords.size()];
        double t0 = bar * 4 * beat;
        int r0 = s.root + degree(s, ch);
        std::array<int, 3> triad = {r0, s.root + degree(s, ch + 2), s.root + degree(s, ch + 4)};
        // Pad: the chord, held for the bar.
        for (int n : triad) addNote(out, t0, n, 4 * beat * 0.95, pad, uint32_t(bar * 3 + n), true);
        // Bass: driving eighths with an octave on the off-beats.
        for (int e = 0; e < 8; ++e) {
            double t = t0 + e * beat / 2 + (e % 2 ? s.swing * beat : 0);
            int n = r0 - 24 + ((e % 4 == 3) ? 12 : 0);
            if (section == 0 && e % 2) continue;
            addNote(out, t, n, beat * 0.4, bass, uint32_t(bar * 8 + e), true);
        }
        // Arpeggio in the second half.
        if (section >= 2)
            for (int x = 0; x < 16; ++x) {
                int n = triad[size_t(x % 3)] + 12 + (x % 6 >= 3 ? 12 : 0);
                addNote(out, t0 + x * beat / 4, n, beat * 0.18, arp, uint32_t(bar * 16 + x), true);
            }
        // Lead in sections 1 and 3, alternating phrases, shifted with the chord.
        if (section == 1 || section == 3) {
            const auto& ph = ((bar / 2) % 2 == 0) ? phraseA : phraseB;
            int half = bar % 2;
            for (auto [e, d] : ph) {
                if (e / 8 != half) continue;
                double t = t0 + (e % 8) * beat / 2 + (e % 2 ? s.swing * beat : 0);
                int dd = d + (section == 3 && (bar / 2) % 4 == 3 ? 2 : 0);
                int n = s.root + 12 + degree(s, ch + dd - (ch > 3 ? 7 : 0));
                addNote(out, t, n, beat * 0.42, lead, uint32_t(bar * 32 + e), true);
            }
        }
        // Drums.
        for (int b = 0; b < 4; ++b) {
            double t = t0 + b * beat;
            bool kickHere = s.halfTimeDrums ? (b == 0) : (b % 2 == 0);
            if (kickHere) kick(out, t, 0.55, true);
            if (section > 0 && ((s.halfTimeDrums && b == 2) || (!s.halfTimeDrums && b % 2 == 1))) snare(out, t, 0.32, uint32_t(bar * 4 + b), true);
            hat(out, t, 0.12, uint32_t(bar * 8 + b * 2), true);
            hat(out, t + beat / 2 + s.swing * beat, 0.08, uint32_t(bar * 8 + b * 2 + 1), true, b == 3 && bar % 4 == 3);
        }
        // A short fill closing every eighth bar.
        if (bar % 8 == 7)
            for (int k = 0; k < 4; ++k) snare(out, t0 + 3 * beat + k * beat / 4, 0.2 + 0.05 * k, uint32_t(900 + bar + k), true);
        (void)rnd;
    }
    normalise(out, 0.7);
    return out;
}

}  // namespace

std::vector<Clip> musicTracks() {
    const Song songs[3] = {
        {strings::music1, 128, 57, kMinor, {0, 5, 2, 6, 0, 5, 3, 4}, 11, Wave::Pulse25, 0.0, false},
        {strings::music2, 110, 50, kHarmonic, {0, 0, 3, 4, 0, 5, 3, 4}, 23, Wave::Saw, 0.0, true},
        {strings::music3, 140, 52, kDorian, {0, 3, 0, 6, 0, 3, 5, 4}, 37, Wave::Square, 0.08, false},
    };
    std::vector<Clip> out;
    for (const Song& s : songs) out.push_back({std::string(s.path), render(s)});
    return out;
}

}  // namespace synth
