// The sound effects, each a short recipe of notes, sweeps and noise.
#include "Sounds.h"

#include <functional>

namespace synth {
namespace {

// Builds each effect in its own function: it takes a silent buffer of fixed length, mixes notes,
// noise sweeps and drums into it by adding samples, and returns it. The helpers at the top share
// that buffer by reference, so layers may overlap in time and their order hardly matters.
// soundClips runs the recipes in table order and gives every result the same finishing steps
// before pairing it with its path. Noise seeds are fixed numbers in the recipes, not drawn at run
// time.
Buffer make(double seconds) { return Buffer(size_t(seconds * kRate), 0.0f); }

// Covers the settings that most recipes need; slide, vibrato and detune keep the defaults of
// Voice, and a recipe that wants them sets them on the returned copy before adding notes.
Voice v(Wave w, double a, double d, double s, double r, double gain, double cutoff = 0) {
    Voice x;
    x.wave = w;
    x.env = {a, d, s, r};
    x.gain = gain;
    x.cutoff = cutoff;
    return x;
}

// Note i starts at start + step * i, whatever len is, so a len above step makes neighbours overlap
// and a smaller one leaves gaps. The seed also rises by one per note.
void notes(Buffer& b, std::initializer_list<double> midi, double start, double step, double len, const Voice& vo, uint32_t seed = 1) {
    int i = 0;
    for (double m : midi) {
        addNote(b, start + step * i, m, len, vo, seed + uint32_t(i), false);
        ++i;
    }
}

// A noise sweep through a moving low-pass filter: whooshes.
void whoosh(Buffer& b, double start, double len, double hz0, double hz1, double gain, uint32_t seed) {
    Noise n(seed);
    long s0 = long(start * kRate), cnt = long(len * kRate);
    double y = 0;
    // The second condition cuts a sweep that would run past the end of the buffer.
    for (long i = 0; i < cnt && s0 + i < long(b.size()); ++i) {
        double t = double(i) / cnt;
        double hz = hz0 + (hz1 - hz0) * t;
        // Coefficient of a one-pole low-pass: near 0 for a low cutoff, nearer 1 for a high one. It
        // is worked out afresh per sample, while y carries over, so the cutoff moves without
        // jumps.
        double a = 1 - std::exp(-2 * kPi * hz / kRate);
        y += a * (n.next() - y);
        // Rises from 0 to 1 at the middle and falls back to 0, so the sweep has no hard edge at
        // either end.
        double e = std::sin(kPi * t);
        b[size_t(s0 + i)] += float(y * e * gain);
    }
}

// A vowel-like shout: a buzzing source through two formant resonators.
void shout(Buffer& b, double start, double len, double pitch0, double pitch1, double f1a, double f2a, double f1b, double f2b, double gain) {
    long s0 = long(start * kRate), cnt = long(len * kRate);
    double p = 0;
    // A two-pole resonator that rings at f with bandwidth bw. It remembers its last two outputs,
    // so each formant needs its own instance. A positive bw keeps r below 1, and with it the
    // ringing dies away.
    struct Res { double y1 = 0, y2 = 0; double step(double x, double f, double bw) {
        double r = std::exp(-kPi * bw / kRate), c = 2 * r * std::cos(2 * kPi * f / kRate);
        double y = x * (1 - r) + c * y1 - r * r * y2; y2 = y1; y1 = y; return y; } } r1, r2, r3;
    for (long i = 0; i < cnt && s0 + i < long(b.size()); ++i) {
        double t = double(i) / cnt;
        // Glides between the two pitches with a wobble of 6 Hz either way, six times a second; t *
        // len is the time in seconds. Halfway from 190 to 150 the centre is 170.
        double hz = pitch0 + (pitch1 - pitch0) * t + 6 * std::sin(2 * kPi * 6 * t * len);
        // Adding up the phase keeps the wave continuous while the pitch changes; hz times the
        // elapsed time would not.
        p += hz / kRate;
        // The fractional part of the phase becomes a sawtooth from -1 to 1, rich in harmonics for
        // the resonators to pick out.
        double src = 2 * (p - std::floor(p)) - 1;
        double f1 = f1a + (f1b - f1a) * t, f2 = f2a + (f2b - f2a) * t;
        double y = r1.step(src, f1, 90) * 1.0 + r2.step(src, f2, 120) * 0.6 + r3.step(src, 2700, 200) * 0.25;
        // Full level is reached after a twelfth of the length, about 0.03 s of a 0.38 s shout,
        // while the second factor falls to 0 at the end.
        double e = std::min(1.0, t * 12) * std::pow(1 - t, 1.5);
        b[size_t(s0 + i)] += float(y * e * gain * 6);
    }
}

Buffer click() {
    Buffer b = make(0.06);
    addNote(b, 0, 84, 0.015, v(Wave::Square, 0.001, 0.01, 0.3, 0.03, 0.5, 5000), 1, false);
    return b;
}
Buffer select() {
    Buffer b = make(0.2);
    notes(b, {79, 86}, 0, 0.06, 0.05, v(Wave::Sine, 0.002, 0.04, 0.5, 0.07, 0.6));
    return b;
}
Buffer pickup() {
    Buffer b = make(0.28);
    notes(b, {83, 88}, 0, 0.07, 0.05, v(Wave::Square, 0.001, 0.05, 0.4, 0.12, 0.35, 6000));
    return b;
}
Buffer levelup() {
    Buffer b = make(0.8);
    notes(b, {72, 76, 79, 84}, 0, 0.08, 0.1, v(Wave::Square, 0.002, 0.05, 0.6, 0.2, 0.3, 5000));
    // Starts at 0.34, just as the last note of the run above, begun at 0.24 and held for 0.1, is
    // let go.
    notes(b, {96, 100, 103}, 0.34, 0.05, 0.05, v(Wave::Sine, 0.001, 0.05, 0.3, 0.2, 0.3));
    return b;
}
Buffer voice1() {
    Buffer b = make(0.45);
    shout(b, 0.02, 0.38, 190, 150, 750, 1200, 650, 1050, 0.9);  // a short "hah!"
    return b;
}
Buffer voice2() {
    Buffer b = make(0.55);
    shout(b, 0.02, 0.2, 170, 200, 450, 800, 500, 900, 0.9);     // "ho-"
    // Begins where the first syllable ends, 0.02 + 0.2, so the two join into one shout.
    shout(b, 0.22, 0.3, 230, 180, 700, 1700, 750, 1200, 0.9);   // "-yah"
    return b;
}
Buffer questClaim() {
    Buffer b = make(0.75);
    Voice brass = v(Wave::Saw, 0.01, 0.1, 0.7, 0.2, 0.22, 2500);
    notes(b, {67, 72}, 0, 0.1, 0.08, brass);
    // The same start for all three makes a chord, which notes would spread out by its step.
    for (double m : {72.0, 76.0, 79.0}) addNote(b, 0.22, m, 0.3, brass, 5, false);
    return b;
}
Buffer message() {
    Buffer b = make(0.2);
    Voice x = v(Wave::Sine, 0.002, 0.05, 0.4, 0.08, 0.6);
    x.slide = -30;
    addNote(b, 0, 76, 0.08, x, 1, false);
    return b;
}
Buffer purchase() {
    Buffer b = make(0.6);
    whoosh(b, 0, 0.06, 6000, 3000, 0.5, 3);
    notes(b, {88, 93}, 0.05, 0.09, 0.25, v(Wave::Sine, 0.001, 0.2, 0.3, 0.25, 0.45));
    // With a single note the step of 0 has no effect.
    notes(b, {100}, 0.05, 0, 0.2, v(Wave::Triangle, 0.001, 0.15, 0.2, 0.2, 0.2));
    return b;
}
Buffer closeClip() {
    Buffer b = make(0.2);
    whoosh(b, 0, 0.18, 3000, 400, 0.8, 4);
    return b;
}
Buffer challengeStart() {
    Buffer b = make(1.1);
    // Ten hits from 0 to 0.45 s, growing from 0.25 to 0.61, lead up to the kick and chord at 0.55.
    for (int i = 0; i < 10; ++i) snare(b, i * 0.05, 0.25 + i * 0.04, 10 + i, false);
    Voice x = v(Wave::Saw, 0.01, 0.1, 0.8, 0.3, 0.25, 3000);
    x.slide = 8;
    addNote(b, 0, 55, 0.5, x, 2, false);
    kick(b, 0.55, 0.9, false);
    for (double m : {62.0, 67.0, 74.0}) addNote(b, 0.55, m, 0.3, v(Wave::Saw, 0.005, 0.1, 0.7, 0.25, 0.18, 3000), 3, false);
    return b;
}
Buffer cardUse() {
    Buffer b = make(0.6);
    Voice x = v(Wave::Sine, 0.002, 0.05, 0.5, 0.2, 0.3);
    x.vibrato = 0.3;
    x.vibratoHz = 12;
    notes(b, {84, 88, 91, 96, 91, 96, 100}, 0, 0.045, 0.08, x);
    return b;
}
Buffer guardianSummon() {
    Buffer b = make(1.0);
    whoosh(b, 0, 0.5, 300, 5000, 0.5, 6);
    Voice x = v(Wave::Saw, 0.2, 0.1, 0.8, 0.3, 0.15, 2000);
    x.detune = 0.12;
    for (double m : {60.0, 67.0, 76.0}) addNote(b, 0, m, 0.4, x, 7, false);
    notes(b, {96, 103}, 0.45, 0.08, 0.2, v(Wave::Sine, 0.001, 0.2, 0.3, 0.3, 0.35));
    return b;
}
Buffer guardianLevelUp() {
    Buffer b = make(0.6);
    notes(b, {84, 88, 91, 96}, 0, 0.06, 0.12, v(Wave::Triangle, 0.001, 0.1, 0.4, 0.2, 0.4));
    return b;
}
Buffer craft() {
    Buffer b = make(0.55);
    for (int k = 0; k < 2; ++k) {
        double t0 = k * 0.2;
        whoosh(b, t0, 0.03, 8000, 6000, 0.6, 20 + k);
        // The fractional note numbers fall between semitones, so the partials do not line up as a
        // chord and ring like struck metal. A sustain of 0 leaves only the decay to be heard.
        for (double m : {86.0, 93.3, 98.7}) addNote(b, t0, m, 0.02, v(Wave::Sine, 0.0005, 0.12, 0.0, 0.15, 0.25), 8, false);
    }
    return b;
}
Buffer costume() {
    Buffer b = make(0.45);
    whoosh(b, 0, 0.2, 800, 4000, 0.6, 9);
    notes(b, {91, 95, 98}, 0.15, 0.05, 0.05, v(Wave::Sine, 0.001, 0.05, 0.3, 0.15, 0.3));
    return b;
}
Buffer rebirth() {
    Buffer b = make(1.6);
    Voice pad = v(Wave::Saw, 0.4, 0.2, 0.8, 0.6, 0.16, 1500);
    pad.detune = 0.1;
    for (double m : {48.0, 55.0, 60.0, 64.0}) addNote(b, 0, m, 0.7, pad, 11, false);
    notes(b, {84, 91, 96}, 0.6, 0.12, 0.3, v(Wave::Sine, 0.001, 0.3, 0.3, 0.4, 0.3));
    return b;
}
Buffer reward() {
    Buffer b = make(0.8);
    // The pitch cycles through 88, 92 and 96, so the eight notes end on 92.
    for (int i = 0; i < 8; ++i) addNote(b, i * 0.06, 88 + (i % 3) * 4, 0.04, v(Wave::Square, 0.001, 0.04, 0.3, 0.1, 0.2, 6000), 12 + i, false);
    return b;
}
Buffer achievementClaim() {
    Buffer b = make(1.0);
    Voice brass = v(Wave::Saw, 0.01, 0.1, 0.7, 0.25, 0.2, 2800);
    notes(b, {72, 72, 72}, 0, 0.1, 0.06, brass);
    for (double m : {76.0, 79.0, 84.0}) addNote(b, 0.32, m, 0.4, brass, 13, false);
    return b;
}
Buffer error() {
    Buffer b = make(0.3);
    // A hold of 0.08 in a step of 0.13 leaves a gap, so the same pitch is heard as two buzzes.
    notes(b, {50, 50}, 0, 0.13, 0.08, v(Wave::Square, 0.002, 0.02, 0.8, 0.03, 0.3, 1500));
    return b;
}
Buffer explosion() {
    Buffer b = make(0.7);
    Noise n(14);
    double y = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        // Here t is in seconds, not a fraction of the length as in whoosh. The cutoff falls from
        // 3150 Hz towards 150 and is about 1254 after 0.2 s, so the noise turns from a crack to a
        // rumble.
        double hz = 3000 * std::exp(-t * 5) + 150;
        double a = 1 - std::exp(-2 * kPi * hz / kRate);
        y += a * (n.next() - y);
        b[i] += float(y * std::exp(-t * 4.5) * 1.2);
    }
    kick(b, 0, 1.0, false);
    return b;
}
Buffer stageClear() {
    Buffer b = make(1.2);
    Voice lead = v(Wave::Pulse25, 0.005, 0.05, 0.6, 0.15, 0.25, 5000);
    notes(b, {72, 76, 79, 84, 79, 84}, 0, 0.11, 0.1, lead);
    // Keeps the 0.11 step of the run: the sixth note starts at 0.55 and this longer one at 0.66.
    addNote(b, 0.66, 88, 0.35, lead, 15, false);
    return b;
}
Buffer defeat() {
    Buffer b = make(1.5);
    Voice x = v(Wave::Triangle, 0.01, 0.1, 0.7, 0.3, 0.4);
    notes(b, {67, 66, 65}, 0, 0.3, 0.25, x);
    // Set after the first three notes, so only the last one slides.
    x.slide = -3;
    addNote(b, 0.9, 64, 0.35, x, 16, false);
    return b;
}
Buffer bossWarning() {
    Buffer b = make(1.3);
    Voice x = v(Wave::Saw, 0.02, 0.05, 0.9, 0.08, 0.22, 2500);
    for (int i = 0; i < 4; ++i) addNote(b, i * 0.3, i % 2 ? 65 : 70, 0.26, x, 17 + i, false);
    return b;
}

}  // namespace

std::vector<Clip> soundClips() {
    // The table ties each path to its recipe; a new effect needs an entry here to be produced.
    std::vector<std::pair<std::string_view, std::function<Buffer()>>> recipes = {
        {strings::clipClick, click}, {strings::clipSelect, select}, {strings::clipPickUp, pickup},
        {strings::clipLevelUp, levelup}, {strings::clipWeaponVoice1, voice1}, {strings::clipWeaponVoice2, voice2},
        {strings::clipQuestClaim, questClaim}, {strings::clipMessage, message}, {strings::clipPurchase, purchase},
        {strings::clipClose, closeClip}, {strings::clipChallengeStart, challengeStart}, {strings::clipCardUse, cardUse},
        {strings::clipGuardianSummon, guardianSummon}, {strings::clipGuardianLevelUp, guardianLevelUp},
        {strings::clipCraft, craft}, {strings::clipCostume, costume}, {strings::clipRebirth, rebirth},
        {strings::clipReward, reward}, {strings::clipAchievementClaim, achievementClaim}, {strings::clipError, error},
        {strings::clipExplosion, explosion}, {strings::clipStageClear, stageClear}, {strings::clipDefeat, defeat},
        {strings::clipBossWarning, bossWarning},
    };
    std::vector<Clip> out;
    // Within this loop make is the recipe from the table and hides the buffer helper of the same
    // name.
    for (auto& [path, make] : recipes) {
        Buffer b = make();
        // Filtering changes the level, so it has to come before normalising.
        highpass(b, 40);
        normalise(b, 0.8);
        fadeEdges(b, 0.002, 0.01);
        out.push_back({std::string(path), std::move(b)});
    }
    return out;
}

}  // namespace synth
