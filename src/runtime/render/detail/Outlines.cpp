#include "runtime/render/detail/Outlines.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/ChannelMap.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/FrameRows.h"
#include "runtime/render/detail/TaskPool.h"

namespace rt {

namespace {

// The composite's helpers, when the bands' threads are not there to take its tasks: a few
// threads kept for the effect's whole life, woken once a frame.
constexpr int kCompositeThreads = 8;
// The composite's threads: the machine's cores, up to the pool's. Asked once: the system
// is asked each time, tens of microseconds, too slow for every frame.
int compositeWorkers() {
    static const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kCompositeThreads);
    return n;
}

// job(0) .. job(tasks - 1) on this thread and up to threads - 1 helpers; returns when all
// are done. One composite runs at a time (from the frame's thread).
void runComposite(int threads, int tasks, const std::function<void(int)>& job) {
    static detail::TaskPool pool;
    static const std::function<void(int)>* current = nullptr;
    current = &job;
    pool.run(std::clamp(threads, 1, kCompositeThreads), tasks, [](int, int i) { (*current)(i); });
}

struct Overlay {
    SDL_Texture* tex = nullptr;
    SDL_Renderer* owner = nullptr;
    int w = 0, h = 0;
};
Overlay g_overlay;

SDL_Texture* overlayTexture(SDL_Renderer* r, int w, int h) {
    if (g_overlay.tex && (g_overlay.owner != r || g_overlay.w != w || g_overlay.h != h)) {
        if (g_overlay.owner == r) SDL_DestroyTexture(g_overlay.tex);
        g_overlay = {};
    }
    if (!g_overlay.tex) {
        g_overlay.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!g_overlay.tex) return nullptr;
        g_overlay.owner = r;
        g_overlay.w = w;
        g_overlay.h = h;
        SDL_SetTextureBlendMode(g_overlay.tex, SDL_BLENDMODE_BLEND);
    }
    return g_overlay.tex;
}

// Sixteen channel numbers at a time (SSE2 or NEON through the compiler's vector types).
typedef signed char Lanes __attribute__((vector_size(16)));

Lanes load16(const unsigned char* p) {
    Lanes v;
    std::memcpy(&v, p, 16);
    return v;
}

// Whether some / every lane is 0.
bool anyZero(Lanes v) {
    std::uint64_t h[2];
    std::memcpy(h, &v, 16);
    constexpr std::uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    return (((h[0] - kLow) & ~h[0]) | ((h[1] - kLow) & ~h[1])) & kHigh;
}
bool allZero(Lanes v) {
    std::uint64_t h[2];
    std::memcpy(h, &v, 16);
    return (h[0] | h[1]) == 0;
}

// A pixel's channel number: 0 empty, 1..3 for the first of red, green, blue at half or more.
unsigned char channelOf(Uint32 v) {
    Uint32 red = (v >> 23) & 1, green = (v >> 15) & 1, blue = (v >> 7) & 1;
    return static_cast<unsigned char>(red | ((green & ~red) << 1) | ((blue & ~red & ~green) * 3));
}

// One row of the buffer as channel numbers; returns whether any pixel is coloured.
bool channelRow(const Uint32* p, unsigned char* c, int w) {
    int x = 0;
    Uint32 acc = 0;
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi32(1);
    __m128i any = _mm_setzero_si128();
    auto number = [&](const Uint32* q) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        any = _mm_or_si128(any, v);
        __m128i red = _mm_and_si128(_mm_srli_epi32(v, 23), one), green = _mm_and_si128(_mm_srli_epi32(v, 15), one),
                blue = _mm_and_si128(_mm_srli_epi32(v, 7), one);
        green = _mm_andnot_si128(red, green);
        blue = _mm_andnot_si128(_mm_or_si128(red, green), blue);
        return _mm_or_si128(_mm_or_si128(red, _mm_slli_epi32(green, 1)), _mm_or_si128(blue, _mm_slli_epi32(blue, 1)));
    };
    for (; x + 16 <= w; x += 16) {
        __m128i lo = _mm_packs_epi32(number(p + x), number(p + x + 4));
        __m128i hi = _mm_packs_epi32(number(p + x + 8), number(p + x + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), _mm_packus_epi16(lo, hi));
    }
    alignas(16) Uint32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
    acc = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    for (; x < w; ++x) {
        c[x] = channelOf(p[x]);
        acc |= p[x];
    }
    return (acc & 0x808080u) != 0;
}

// The overlay's colours blended over the frame's pixels as SDL blends them: for each colour,
// what each byte of a frame pixel becomes (SDL's blend works byte by byte, each byte of the
// result from the same byte of the pixel under it). Worked out by SDL itself, blending the
// colours over pixels that hold every byte value, whenever the frame's format or the colours
// change.
struct FrameBlend {
    Uint32 format = 0;
    Uint32 colour[4] = {};
    Uint8 byte[4][4][256] = {};  // [channel][byte of the pixel][its value]
    // When every byte of every colour's blend is ((d x mul + add) >> 8) + base of the byte d
    // under it (as SDL's blends are), those numbers, per colour and byte: then the lines are
    // blended into the frame sixteen pixels at a time (otherwise SDL draws them).
    bool linear = false;
    Uint16 mul[4][4] = {}, add[4][4] = {}, base[4][4] = {};
    // The same, repeated for two pixels: the lanes of sixteen bytes widened to eight numbers.
    Uint16 mul2[4][8] = {}, add2[4][8] = {}, base2[4][8] = {};
    bool ok = false;
};

// Finds mul, add and base that give the table of one byte of a colour's blend exactly, among
// the forms SDL's blends take: the colour's share plus the byte's share ((d x (255 - a)) >> 8),
// the byte moved towards the colour's value s ((d x (256 - a) + s x a) >> 8), or one value.
bool linearFormOf(const Uint8 table[256], Uint32 colour, Uint16& mul, Uint16& add, Uint16& base) {
    const int a = static_cast<int>(colour >> 24);
    auto fits = [&](int m, int c, int b) {
        for (int d = 0; d < 256; ++d)
            if (((d * m + c) >> 8) + b != table[d]) return false;
        mul = static_cast<Uint16>(m), add = static_cast<Uint16>(c), base = static_cast<Uint16>(b);
        return true;
    };
    if (fits(0, 0, table[0]) || fits(255 - a, 0, table[0])) return true;
    for (int k = 0; k < 5; ++k) {
        const int v = k < 4 ? static_cast<int>((colour >> (8 * k)) & 0xffu) : 255;
        if (fits(256 - a, v * a, 0)) return true;
    }
    return false;
}
const FrameBlend* frameBlendOf(const SDL_Surface* frame, const Uint32 pixelOf[4]) {
    static FrameBlend b;
    if (b.ok && b.format == frame->format->format && std::memcmp(b.colour, pixelOf, sizeof b.colour) == 0) return &b;
    b.ok = false;
    SDL_Surface* over = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* under = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, frame->format->format);
    bool ok = over && under && over->pitch >= 1024 && under->pitch >= 1024 &&
              SDL_SetSurfaceBlendMode(over, SDL_BLENDMODE_BLEND) == 0;
    for (int k = 1; k < 4 && ok; ++k) {
        auto* o = static_cast<Uint32*>(over->pixels);
        auto* u = static_cast<Uint8*>(under->pixels);
        for (int i = 0; i < 256; ++i) o[i] = pixelOf[k], std::memset(u + i * 4, i, 4);
        ok = SDL_BlitSurface(over, nullptr, under, nullptr) == 0;
        for (int i = 0; i < 256 && ok; ++i)
            for (int j = 0; j < 4; ++j) b.byte[k][j][i] = u[i * 4 + j];
    }
    if (over) SDL_FreeSurface(over);
    if (under) SDL_FreeSurface(under);
    if (!ok) return nullptr;
    b.linear = true;
    for (int k = 1; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            b.linear = b.linear && linearFormOf(b.byte[k][j], pixelOf[k], b.mul[k][j], b.add[k][j], b.base[k][j]);
    for (int k = 1; k < 4; ++k)
        for (int j = 0; j < 8; ++j)
            b.mul2[k][j] = b.mul[k][j % 4], b.add2[k][j] = b.add[k][j % 4], b.base2[k][j] = b.base[k][j % 4];
    b.format = frame->format->format;
    std::memcpy(b.colour, pixelOf, sizeof b.colour);
    b.ok = true;
    return &b;
}

#if defined(__SSE2__)
// Pixels of a row of the frame blended with the colours of their channel numbers (0: left
// as they are), the first `count` of the sixteen, sixteen at a time by the blend's sums.
void blendLines(const FrameBlend& b, const unsigned char n[16], Uint32* pixels, int count) {
    Uint32 scratch[16];
    Uint32* px = count == 16 ? pixels : scratch;
    if (px == scratch) std::memcpy(scratch, pixels, static_cast<size_t>(count) * 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n));
    const __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
    const __m128i nv[4] = {_mm_unpacklo_epi16(lo, zero), _mm_unpackhi_epi16(lo, zero), _mm_unpacklo_epi16(hi, zero),
                           _mm_unpackhi_epi16(hi, zero)};
    __m128i d[4];
    for (int r = 0; r < 4; ++r) d[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 4 * r));
    auto load = [](const Uint16* v) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)); };
    for (int k = 1; k < 4; ++k) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(k)))) == 0) continue;
        const __m128i want = _mm_set1_epi32(k);
        const __m128i mul = load(b.mul2[k]), add = load(b.add2[k]), base = load(b.base2[k]);
        for (int r = 0; r < 4; ++r) {
            const __m128i pick = _mm_cmpeq_epi32(nv[r], want);
            if (_mm_movemask_epi8(pick) == 0) continue;
            auto half = [&](__m128i v) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, mul), add), 8), base);
            };
            const __m128i out =
                _mm_packus_epi16(half(_mm_unpacklo_epi8(d[r], zero)), half(_mm_unpackhi_epi8(d[r], zero)));
            d[r] = _mm_or_si128(_mm_and_si128(pick, out), _mm_andnot_si128(pick, d[r]));
        }
    }
    for (int r = 0; r < 4; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 4 * r), d[r]);
    if (px == scratch) std::memcpy(pixels, scratch, static_cast<size_t>(count) * 4);
}

// The same for up to 64 pixels of a row from the bits of their channel numbers (bit i of
// `low` and `high` giving pixel i's), four pixels at a time: only fours with a line are read
// and written, each for the channels it holds.
void blendLineBits(const FrameBlend& b, std::uint64_t low, std::uint64_t high, Uint32* pixels, int count) {
    // Lane i of entry m: all ones where bit i of m is set.
    static const __m128i kLanes[16] = {
        _mm_setr_epi32(0, 0, 0, 0),   _mm_setr_epi32(-1, 0, 0, 0),   _mm_setr_epi32(0, -1, 0, 0),
        _mm_setr_epi32(-1, -1, 0, 0), _mm_setr_epi32(0, 0, -1, 0),   _mm_setr_epi32(-1, 0, -1, 0),
        _mm_setr_epi32(0, -1, -1, 0), _mm_setr_epi32(-1, -1, -1, 0), _mm_setr_epi32(0, 0, 0, -1),
        _mm_setr_epi32(-1, 0, 0, -1), _mm_setr_epi32(0, -1, 0, -1),  _mm_setr_epi32(-1, -1, 0, -1),
        _mm_setr_epi32(0, 0, -1, -1), _mm_setr_epi32(-1, 0, -1, -1), _mm_setr_epi32(0, -1, -1, -1),
        _mm_setr_epi32(-1, -1, -1, -1)};
    const __m128i zero = _mm_setzero_si128();
    auto load = [](const Uint16* v) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)); };
    std::uint64_t lined = low | high;
    while (lined) {
        const int q = __builtin_ctzll(lined) >> 2;  // the first four with a line
        lined &= ~(std::uint64_t(15) << (4 * q));
        const unsigned l = static_cast<unsigned>(low >> (4 * q)) & 15u, h = static_cast<unsigned>(high >> (4 * q)) & 15u;
        const unsigned of[4] = {0, l & ~h, h & ~l, l & h};
        Uint32 scratch[4];
        const int n = std::min(4, count - 4 * q);
        Uint32* px = n == 4 ? pixels + 4 * q : scratch;
        if (px == scratch) std::memcpy(scratch, pixels + 4 * q, static_cast<size_t>(n) * 4);
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        for (int k = 1; k < 4; ++k) {
            if (!of[k]) continue;
            const __m128i mul = load(b.mul2[k]), add = load(b.add2[k]), base = load(b.base2[k]);
            auto half = [&](__m128i v) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, mul), add), 8), base);
            };
            const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
            const __m128i pick = kLanes[of[k]];
            d = _mm_or_si128(_mm_and_si128(pick, out), _mm_andnot_si128(pick, d));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), d);
        if (px == scratch) std::memcpy(pixels + 4 * q, scratch, static_cast<size_t>(n) * 4);
    }
}
#endif

// The buffer's pixels read into its channel map (a pass that could not keep its shapes as
// channel numbers drew them): only the rows and columns a shape may have been drawn on.
bool readChannels(SDL_Renderer* r, RenderTexture* buffer, detail::ChannelMap& map) {
    // Kept between frames: the effect runs every frame at the same size.
    static std::vector<Uint32> px;
    const int w = buffer->width, h = buffer->height;
    map.begin(w, h);
    if (buffer->blank) return true;  // no shape
    const int ix0 = std::clamp(buffer->ink.x0, 0, w), ix1 = std::clamp(buffer->ink.x1, ix0, w);
    const int iy0 = std::clamp(buffer->ink.y0, 0, h), iy1 = std::clamp(buffer->ink.y1, iy0, h);
    const int iw = ix1 - ix0, ih = iy1 - iy0;
    if (iw <= 0 || ih <= 0) return true;
    // Read as the texture holds it (ARGB8888), so no conversion is made.
    auto* t = static_cast<SDL_Texture*>(buffer->nativeHandle());
    if (!t) return false;
    px.resize(static_cast<size_t>(iw) * ih);
    SDL_Texture* was = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, t);
    const SDL_Rect area{ix0, iy0, iw, ih};
    bool ok = SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, px.data(), iw * 4) == 0;
    SDL_SetRenderTarget(r, was);
    if (!ok) return false;
    map.claim(ix0, iy0, ix1, iy1);
    constexpr int kBand = 32;
    const int workers = compositeWorkers();
    std::atomic<bool> shapeIn{false};
    // The rows go out in bands, each taken by one thread.
    auto mapRows = [&](int band) {
        for (int y = iy0 + band * kBand; y < std::min(iy1, iy0 + (band + 1) * kBand); ++y) {
            unsigned char* c = map.row(y);
            if (!channelRow(&px[static_cast<size_t>(y - iy0) * iw], c + ix0, iw)) continue;
            shapeIn.store(true, std::memory_order_relaxed);
            int lo = ix0, hi = ix1 - 1;
            while (!c[lo]) ++lo;
            while (!c[hi]) --hi;
            map.setRowSpan(y, lo, hi);
            map.rowRead(y);
        }
    };
    runComposite(workers, (ih + kBand - 1) / kBand, std::ref(mapRows));  // by reference: nothing allocated
    map.setAny(shapeIn.load());
    return true;
}

// Whether a group of sixteen pixels has a coloured cell within `rx` columns: `blocks` holds
// the group's block at [reachB], with the reachB blocks either side of it.
inline bool withinReach(const Uint16* blocks, int reachB, int rx) {
    if (reachB == 1) {
        const std::uint64_t around = std::uint64_t(blocks[0]) | std::uint64_t(blocks[1]) << 16 | std::uint64_t(blocks[2]) << 32;
        return ((around >> (16 - rx)) & ((std::uint64_t(1) << (16 + 2 * rx)) - 1)) != 0;
    }
    Uint16 any = 0;
    for (int k = 0; k <= 2 * reachB; ++k) any |= blocks[k];
    return any != 0;
}

// Sample points: the eight neighbours at full reach, then at half reach; the first coloured
// one gives the colour.
constexpr int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

#if defined(__SSE2__)
// Lines blended straight into the frame from a map kept as planes of bits, 64 pixels at a
// time: what every band of rows reads, made once a composite.
struct BitsComposite {
    const detail::ChannelMap* map = nullptr;
    const FrameBlend* blend = nullptr;
    int w = 0, h = 0, rx = 1, ry = 1;
    bool flip = false;
    // Sample k's word offset, shift within a word and row of the planes (from the pixel's).
    int wordOff[16] = {}, bitShift[16] = {}, rowOff[16] = {};
};

// The lines of rows ys .. ye - 1 as two bits a pixel (the low and high bit of the channel number
// of its line, 0 0: none), 64 pixels a word: row y's words at low + (y - ys) * words, and high
// the same. Worked out from the map's rows they read, written into a window of this thread
// (their rows and `ry` more above and below), so rows worked out on other threads at the same
// time wait for nothing.
void maskRows(const BitsComposite& c, int ys, int ye, std::uint64_t* lowOut, std::uint64_t* highOut) {
    const detail::ChannelMap& map = *c.map;
    const int words = (c.w + 63) / 64;
    std::fill(lowOut, lowOut + static_cast<size_t>(ye - ys) * words, std::uint64_t(0));
    std::fill(highOut, highOut + static_cast<size_t>(ye - ys) * words, std::uint64_t(0));
    const int w = c.w, h = c.h, rx = c.rx, ry = c.ry;
    const bool flip = c.flip;
    const int* wordOff = c.wordOff;
    const int* bitShift = c.bitShift;
    const int* rowOff = c.rowOff;
    auto mapRow = [&](int y) { return flip ? h - 1 - y : y; };

    const int m0 = (flip ? h - ye : ys) - ry, m1 = (flip ? h - ys : ye) + ry;
    int lo = w, hi = -1;
    map.columnsOf(m0, m1, lo, hi);
    if (hi < 0) return;
    thread_local detail::BitWindow window;  // kept: no allocation once grown
    const detail::BitWindow& win = window;
    map.writeBits(window, m0, m1, rx);
    const int j0 = std::max(0, lo - rx) >> 6, j1 = std::min(w - 1, hi + rx) >> 6;
    const std::uint64_t all = ~std::uint64_t(0);
    for (int y = ys; y < ye; ++y) {
        const int my = mapRow(y);
        const std::uint64_t* own = win.anyBits(my);
        // Where each sample's words lie, found for the row's first word that takes them.
        const std::uint64_t* any[16];
        const std::uint64_t* low[16];
        const std::uint64_t* high[16];
        bool pointed = false;
        // The rows' cells widened across by the two reaches: a pixel that none of them
        // sets has no coloured sample.
        const int halfRy = ry / 2;
        const std::uint64_t* nearRows[6] = {win.nearBits(0, my - ry), win.nearBits(0, my), win.nearBits(0, my + ry),
                                            win.nearBits(1, my - halfRy), win.nearBits(1, my),
                                            win.nearBits(1, my + halfRy)};
        // The channels near each word in the rows the samples read.
        const unsigned char* kindRows[5] = {win.channelsNear(my - ry), win.channelsNear(my - halfRy),
                                            win.channelsNear(my), win.channelsNear(my + halfRy),
                                            win.channelsNear(my + ry)};
        std::uint64_t* lowRow = lowOut + static_cast<size_t>(y - ys) * words;
        std::uint64_t* highRow = highOut + static_cast<size_t>(y - ys) * words;
        for (int j = j0; j <= j1; ++j) {
            const int left = w - 64 * j;
            const std::uint64_t near = nearRows[0][j] | nearRows[1][j] | nearRows[2][j] | nearRows[3][j] |
                                       nearRows[4][j] | nearRows[5][j];
            // Pixels outside every shape with a coloured sample, not yet given a colour.
            std::uint64_t open = near & ~own[j] & (left >= 64 ? all : (std::uint64_t(1) << left) - 1);
            if (!open) continue;
            std::uint64_t lineLow = 0, lineHigh = 0;
            const unsigned kinds = kindRows[0][j] | kindRows[1][j] | kindRows[2][j] | kindRows[3][j] | kindRows[4][j];
            if (!(kinds & (kinds - 1))) {
                // Every sample the word's pixels take is of one channel (or empty): the
                // first coloured one is of it.
                if (kinds & 5) lineLow = open;
                if (kinds & 6) lineHigh = open;
                open = 0;
            }
            // Bits b of a row's words from column 64 j + b + dx on: the shift by dx & 63
            // (the next word's low bits above; none for a shift of 0).
            auto at = [&](const std::uint64_t* p, int k) {
                return (p[j] >> bitShift[k]) | ((p[j + 1] << 1) << (63 - bitShift[k]));
            };
            if (open && !pointed) {
                for (int k = 0; k < 16; ++k) {
                    any[k] = win.anyBits(my + rowOff[k]) + wordOff[k];
                    low[k] = win.lowBits(my + rowOff[k]) + wordOff[k], high[k] = win.highBits(my + rowOff[k]) + wordOff[k];
                }
                pointed = true;
            }
            for (int k = 0; k < 16 && open; ++k) {
                const std::uint64_t hit = at(any[k], k) & open;
                if (!hit) continue;
                lineLow |= hit & at(low[k], k), lineHigh |= hit & at(high[k], k);
                open &= ~hit;
            }
            lowRow[j] = lineLow, highRow[j] = lineHigh;
        }
    }
}

// The lines of rows ys .. ye - 1 (their bits as maskRows gives them) blended into the frame.
void blendRows(const BitsComposite& c, const std::uint64_t* low, const std::uint64_t* high, unsigned char* pixels,
               int pitch, int ys, int ye) {
    const int words = (c.w + 63) / 64;
    for (int y = ys; y < ye; ++y) {
        Uint32* line = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * pitch);
        const std::uint64_t* l = low + static_cast<size_t>(y - ys) * words;
        const std::uint64_t* h = high + static_cast<size_t>(y - ys) * words;
        for (int j = 0; j < words; ++j)
            if (l[j] | h[j]) blendLineBits(*c.blend, l[j], h[j], line + 64 * j, std::min(64, c.w - 64 * j));
    }
}

void bitsJob(BitsComposite& c, const detail::ChannelMap& map, const FrameBlend* blend, int rx, int ry, bool flip) {
    c.map = &map;
    c.blend = blend;
    c.w = map.width(), c.h = map.height(), c.rx = rx, c.ry = ry, c.flip = flip;
    for (int step = 2, k = 0; step >= 1; --step)
        for (auto& d : kDirs) {
            const int dx = d[0] * rx * step / 2, dy = d[1] * ry * step / 2;
            c.wordOff[k] = dx >> 6, c.bitShift[k] = dx & 63, c.rowOff[k] = flip ? -dy : dy;
            ++k;
        }
}

// The lines worked out ahead, in chunks of rows, for the composite of a buffer's shapes: set
// up once the buffer's pass has drawn them, with the reach of the last composite (the same
// frame after frame), and taken by the drawing threads that wait while the frame's list is
// recorded. A band that needs a chunk nobody has taken works it out itself.
constexpr int kMaskRows = 32;
struct LineMasks {
    BitsComposite job;
    uint64_t generation = 0;  // of the map they come from
    int words = 0;
    int first = 0, count = 0;  // the chunks of the shapes' rows
    std::vector<std::uint64_t> low, high;  // row by row, `words` a row
    // Chunk k is worked out when done[k] holds the stamp, by the thread that set claimed[k] to it.
    std::unique_ptr<std::atomic<uint32_t>[]> claimed, done;
    int chunkRoom = 0;
    uint32_t stamp = 0;
};
LineMasks g_masks;
// Lines of a composite that g_masks is not for, worked out by whatever draws them.
LineMasks g_fresh;
// The reach and direction of the last composite drawn in a frame's list (rx 0: none yet).
struct LastLines {
    int rx = 0, ry = 0, w = 0, h = 0;
    bool flip = false;
} g_lastLines;

// The picture's rows whose pixels may take a line: the shapes' rows and `ry` more either side.
void lineRows(const detail::ChannelMap& map, int ry, bool flip, int& y0, int& y1) {
    const int h = map.height();
    map.rowsOf(y0, y1);
    if (flip) std::swap(y0, y1), y0 = h - y0, y1 = h - y1;
    y0 = std::max(0, y0 - ry), y1 = std::min(h, y1 + ry);
}

// Only while no list is being drawn: nothing reads the masks then.
void prepareMasks(LineMasks& m, const detail::ChannelMap& map, int rx, int ry, bool flip) {
    bitsJob(m.job, map, nullptr, rx, ry, flip);
    m.generation = map.generation();
    const int h = map.height();
    m.words = (map.width() + 63) / 64;
    const size_t cells = static_cast<size_t>(h) * m.words;
    if (m.low.size() < cells) m.low.resize(cells), m.high.resize(cells);
    const int chunks = (h + kMaskRows - 1) / kMaskRows;
    if (m.chunkRoom < chunks) {
        m.claimed = std::make_unique<std::atomic<uint32_t>[]>(static_cast<size_t>(chunks));
        m.done = std::make_unique<std::atomic<uint32_t>[]>(static_cast<size_t>(chunks));
        for (int k = 0; k < chunks; ++k) m.claimed[k].store(0), m.done[k].store(0);
        m.chunkRoom = chunks;
    }
    if (++m.stamp == 0) {  // the stamps start again below every chunk's
        for (int k = 0; k < m.chunkRoom; ++k) m.claimed[k].store(0), m.done[k].store(0);
        m.stamp = 1;
    }
    int y0 = 0, y1 = 0;
    lineRows(map, ry, flip, y0, y1);
    m.first = y0 / kMaskRows;
    m.count = y1 > y0 ? (y1 - 1) / kMaskRows + 1 - m.first : 0;
}

// Chunk k worked out, by this thread if no other has taken it; `wait`: until it is, when
// another has.
void maskChunk(LineMasks& m, int k, bool wait = true) {
    auto& done = m.done[k];
    if (done.load(std::memory_order_acquire) == m.stamp) return;
    if (m.claimed[k].exchange(m.stamp, std::memory_order_acq_rel) != m.stamp) {
        const int ys = k * kMaskRows, ye = std::min(m.job.h, ys + kMaskRows);
        const size_t at = static_cast<size_t>(ys) * m.words;
        maskRows(m.job, ys, ye, m.low.data() + at, m.high.data() + at);
        done.store(m.stamp, std::memory_order_release);
        return;
    }
    if (!wait) return;
    for (int spins = 0; done.load(std::memory_order_acquire) != m.stamp; ++spins)
        if (spins < 4096) detail::relax();
        else std::this_thread::yield();
}

void maskAhead(void* context, int i) {
    auto& m = *static_cast<LineMasks*>(context);
    maskChunk(m, m.first + i, false);  // one a band has taken is not waited for
}

// The lines of rows y0 .. y1 - 1 from the masks, each chunk worked out first if it is not yet.
void blendMasked(LineMasks& m, unsigned char* pixels, int pitch, int y0, int y1) {
    for (int k = y0 / kMaskRows; k * kMaskRows < y1; ++k) {
        maskChunk(m, k);
        const int a = std::max(y0, k * kMaskRows), b = std::min(y1, (k + 1) * kMaskRows);
        const size_t at = static_cast<size_t>(a) * m.words;
        blendRows(m.job, m.low.data() + at, m.high.data() + at, pixels, pitch, a, b);
    }
}

// The lines of this composite: those set up ahead when they are of this map and reach (their
// chunks may be under way), else fresh ones. No list that reads g_fresh is being drawn here:
// a composite's command in the list is drawn before the next composite.
LineMasks& linesFor(const detail::ChannelMap& map, const FrameBlend* blend, int rx, int ry, bool flip) {
    const bool ahead = g_masks.job.map == &map && g_masks.generation == map.generation() && g_masks.job.rx == rx &&
                       g_masks.job.ry == ry && g_masks.job.flip == flip;
    LineMasks& m = ahead ? g_masks : g_fresh;
    if (!ahead) prepareMasks(m, map, rx, ry, flip);
    m.job.blend = blend;
    return m;
}

// The lines as a command of the frame's list (context: their LineMasks): each band draws them
// on its own rows once it has drawn the rest of the list there; a list drawn on one thread
// shares them out in chunks.
void drawMaskedRows(void* context, SDL_Surface* frame, int y0, int y1, bool alone) {
    auto& m = *static_cast<LineMasks*>(context);
    auto* pixels = static_cast<unsigned char*>(frame->pixels);
    const int pitch = frame->pitch;
    if (!alone) {
        blendMasked(m, pixels, pitch, y0, y1);
        return;
    }
    const int k0 = y0 / kMaskRows;
    auto rows = [&](int i) {
        const int k = k0 + i;
        blendMasked(m, pixels, pitch, std::max(y0, k * kMaskRows), std::min(y1, (k + 1) * kMaskRows));
    };
    runComposite(compositeWorkers(), (y1 - 1) / kMaskRows + 1 - k0, std::ref(rows));  // by reference: nothing allocated
}
#endif
}  // namespace

namespace detail {

// Each empty pixel near a coloured one takes the colour of that channel (red, green, blue:
// colours 1, 2, 3). Only bands of rows near a shape are worked out and drawn, each over the
// columns its shapes reach; inside a band, sixteen pixels at a time, those inside a shape or
// with a colour found early take no more samples. Lines drawn onto the screen outside its
// list leave its next frame to be drawn whole.
void drawOutlines(SDL_Renderer* r, RenderTexture* buffer, const Material& m, int dstW, int dstH, SDL_Surface* frame,
                  bool onScreen, bool mayRecord) {
    // One composite in the list at a time: what the last one recorded reads is made again below.
    static uint64_t recordedIn = ~uint64_t(0);
    if (recordedIn == bandListsDrawn() && bandsPending()) drawBands(r);
    auto listFirst = [&] {
        if (bandsPending()) drawBands(r);
    };
    ChannelMap& map = buffer->channelMap();
    if (!buffer->channelsDrawn) {
        listFirst();
        if (!readChannels(r, buffer, map)) return;
    }
    if (!map.any()) return;  // no shape, no outline
    const int w = map.width(), h = map.height();
    if (w != buffer->width || h != buffer->height) return;
    const bool flip = m.getFloat("_FlipY", 0) != 0;
    // The map's row of a row of the picture (the buffer read upside down or not).
    auto mapRow = [&](int y) { return flip ? h - 1 - y : y; };
    constexpr int kReach = ChannelMap::kReach;
    int rx = std::max(1, static_cast<int>(std::lround(m.getFloat("_LineThicknessX", 0.004f) * h)));
    int ry = std::max(1, static_cast<int>(std::lround(m.getFloat("_LineThicknessY", 0.008f) * h * 0.5f)));
    rx = std::min(rx, kReach);
    ry = std::min(ry, kReach);
    float intensity = std::clamp(m.getFloat("_LineIntensity", 0.5f), 0.f, 1.f);
    bool dark = m.getFloat("_Dark", 0) != 0;
    Color colors[4] = {{0, 0, 0, 0}, m.getColor("_LineColor1", {1, 0, 0, 1}), m.getColor("_LineColor2", {0, 1, 0, 1}),
                       m.getColor("_LineColor3", {0, 0, 1, 1})};
    // The overlay's pixel of each channel, as its bytes lie in memory (R, G, B, A).
    Uint32 pixelOf[4] = {};
    for (int i = 1; i < 4; ++i) {
        Color c = dark ? Color{0, 0, 0, 1} : colors[i].clamped();
        unsigned char rgba[4] = {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                                 static_cast<unsigned char>(c.b * 255),
                                 static_cast<unsigned char>(std::lround(c.a * intensity * 255))};
        std::memcpy(&pixelOf[i], rgba, 4);
    }
    // Straight into the frame only where the blend is sums it can work out sixteen pixels at a
    // time; otherwise SDL blends the overlay itself.
#if defined(__SSE2__)
    const FrameBlend* blend = frame ? frameBlendOf(frame, pixelOf) : nullptr;
    if (!blend || !blend->linear) frame = nullptr;
    if (frame && mayRecord && buffer->channelsDrawn && map.bitsReady() && !SDL_MUSTLOCK(frame) &&
        bandsPending()) {
        // Into the frame's list: the rows of the shapes, and `ry` more above and below.
        int y0 = 0, y1 = 0;
        lineRows(map, ry, flip, y0, y1);
        if (bandRows(y0, y1, 4 * w, drawMaskedRows, &linesFor(map, blend, rx, ry, flip))) {
            recordedIn = bandListsDrawn();
            g_lastLines = {rx, ry, w, h, flip};
            return;
        }
    }
#else
    frame = nullptr;
#endif
    listFirst();
    if (onScreen) noteOtherDrawing();  // the lines are not in the frame's list
    SDL_Texture* t = nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (frame) {
        // What SDL and the bands hold for the frame is drawn first.
        SDL_RenderFlush(r);
        if (bandsPending()) drawBands(r);
        if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return;
        pixels = frame->pixels;
        pitch = frame->pitch;
    } else {
        t = overlayTexture(r, w, h);
        // The overlay is written in one lock: every band writes each pixel of its own
        // rectangle (clear where no line falls), and only those rectangles are drawn from it.
        if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return;
    }
    const long down = flip ? -static_cast<long>(map.pitch()) : static_cast<long>(map.pitch());
    long soff[16];
    for (int step = 2, k = 0; step >= 1; --step)
        for (auto& d : kDirs) soff[k++] = static_cast<long>(d[1] * ry * step / 2) * down + d[0] * rx * step / 2;
    const Lanes none{};
    constexpr int kBand = 32;
    const int workers = compositeWorkers();
    const int bandsN = (h + kBand - 1) / kBand;
    // What each band draws of the overlay (x0, y0, w, h; w 0: nothing).
    static std::vector<SDL_Rect> drawn;
    drawn.assign(static_cast<size_t>(bandsN), SDL_Rect{0, 0, 0, 0});
    auto workBand = [&](int bi) {
        const int ys = bi * kBand, ye = std::min(h, ys + kBand);
        // The shapes whose outline may reach the band: rows up to `ry` above or below it.
        int lo = w, hi = -1;
        for (int y = std::max(0, ys - ry); y < std::min(h, ye + ry); ++y) {
            lo = std::min(lo, map.rowLo(mapRow(y)));
            hi = std::max(hi, map.rowHi(mapRow(y)));
        }
        if (hi < 0) return;
        // Groups of sixteen from a whole block (the pixels left of lo - rx take no line).
        const int x0 = std::max(0, lo - rx) & ~15, x1 = std::min(w - 1, hi + rx);
        const int ow = x1 - x0 + 1, oh = ye - ys;
        // The coloured cells of the rows a group's samples read (its own, `ry` and ry / 2 above
        // and below), gathered per block, row by row: a group with none within `rx` columns
        // of its pixels takes no line, and no sample. `reachB` blocks either side.
        const int reachB = (rx + 15) / 16, groups = (ow + 15) / 16, spanB = groups + 2 * reachB;
        constexpr int kMaxSpan = 512;
        const bool skipping = spanB <= kMaxSpan;
        Uint16 seen[kMaxSpan];
        const int rowsOff[5] = {0, -ry, ry, -(ry / 2), ry / 2};
        const int rowsN = ry / 2 == 0 ? 3 : 5;
        unsigned char* bandPixels = static_cast<unsigned char*>(pixels) + static_cast<size_t>(ys) * pitch +
                                    static_cast<size_t>(x0) * sizeof(Uint32);
        // The rows and groups of sixteen where some pixel takes a line: only they are drawn
        // (a clear pixel drawn over the image leaves it as it is).
        int rowFirst = oh, rowLast = -1, groupFirst = ow, groupLast = -1;
        for (int y = ys; y < ye; ++y) {
            const unsigned char* row = map.row(mapRow(y)) + x0;
            Uint32* line = reinterpret_cast<Uint32*>(bandPixels + static_cast<size_t>(y - ys) * pitch);
            bool lined = false;
            if (skipping) {
                std::fill(seen, seen + spanB, Uint16{0});
                const int my = mapRow(y);
                for (int k = 0; k < rowsN; ++k) {
                    const int r = my + rowsOff[k];
                    if (r < 0 || r >= h) continue;
                    const Uint16* b = map.blocks(r) + x0 / 16 - reachB;
                    int g = 0;
#if defined(__SSE2__)
                    for (; g + 8 <= spanB; g += 8) {
                        auto* at = reinterpret_cast<__m128i*>(seen + g);
                        _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at),
                                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + g))));
                    }
#endif
                    for (; g < spanB; ++g) seen[g] |= b[g];
                }
            }
            for (int i = 0; i < ow; i += 16) {
                if (skipping && !withinReach(seen + i / 16, reachB, rx)) {
                    if (!frame) {  // the overlay's pixels there are clear
                        const int left = std::min(16, ow - i);
                        std::memset(line + i, 0, static_cast<size_t>(left) * sizeof(Uint32));
                    }
                    continue;
                }
                const unsigned char* at = row + i;
                // Lanes inside a shape (which takes no line) start as found, so they ask for
                // no samples.
                Lanes f = load16(at);
                const Lanes empty = f == none;
                bool any = false;
                if (!allZero(empty)) {
                    for (int k = 0; k < 16; k += 2) {
                        f |= load16(at + soff[k]) & (f == none);
                        f |= load16(at + soff[k + 1]) & (f == none);
                        if (!anyZero(f)) break;
                    }
                    f &= empty;
                    any = !allZero(f);
                }
                const int left = std::min(16, ow - i);
#if defined(__SSE2__)
                if (frame) {
                    if (!any) continue;
                    // Blended straight into the frame where a line falls.
                    unsigned char n[16];
                    std::memcpy(n, &f, 16);
                    blendLines(*blend, n, line + i, left);
                    continue;
                }
#endif
                // Written straight into the overlay, a group of sixteen at a time (the last
                // one of a row through a scratch group when the band's width is not a whole
                // number of them).
                Uint32 scratch[16];
                Uint32* o = left == 16 ? line + i : scratch;
                if (any) {
                    unsigned char n[16];
                    std::memcpy(n, &f, 16);
                    for (int j = 0; j < 16; ++j) o[j] = pixelOf[n[j]];
                    lined = true;
                    groupFirst = std::min(groupFirst, i), groupLast = std::max(groupLast, i);
                } else {
                    std::memset(o, 0, 16 * sizeof(Uint32));
                }
                if (o == scratch) std::memcpy(line + i, scratch, static_cast<size_t>(left) * sizeof(Uint32));
            }
            if (lined) rowFirst = std::min(rowFirst, y - ys), rowLast = y - ys;
        }
        if (rowLast < 0) return;
        const int cx = groupFirst, cw = std::min(ow, groupLast + 16) - groupFirst, ch = rowLast - rowFirst + 1;
        drawn[static_cast<size_t>(bi)] = SDL_Rect{x0 + cx, ys + rowFirst, cw, ch};
    };
    // The shapes kept by the buffer's pass are written into the map band by band, when there
    // are any, and the bands of lines worked out from it (tasks below).
    const bool toWrite = buffer->channelsDrawn;
#if defined(__SSE2__)
    // Straight into the frame from shapes that all came with their silhouettes' bits: the map
    // is kept as two planes of bits, and the samples are taken 64 pixels at a time.
    const bool inBits = frame && toWrite && map.bitsReady();
    LineMasks* lines = inBits ? &linesFor(map, blend, rx, ry, flip) : nullptr;
    auto bitsBand = [&](int bi) {
        blendMasked(*lines, static_cast<unsigned char*>(pixels), pitch, bi * kBand, std::min(h, bi * kBand + kBand));
    };
#else
    const bool inBits = false;
    auto bitsBand = [](int) {};
#endif
    // The frame in which each band of the map was written (kept: no flag to reset).
    static std::vector<std::atomic<unsigned>> writtenIn(0);
    static unsigned stamp = 0;
    if (writtenIn.size() < static_cast<size_t>(bandsN)) std::vector<std::atomic<unsigned>>(bandsN).swap(writtenIn);
    ++stamp;
    // Task i writes the map's band i, then works out the band of lines whose rows lie `lag`
    // bands before it (in the map's order), once the map's rows it reads are written: its
    // own rows and those up to `ry` above and below, most of them by this thread or by tasks
    // taken before. Each task writes only rows of its own. From planes of bits, task i works
    // out band i alone.
    const int lag = toWrite && !inBits ? (ry + kBand - 1) / kBand : 0;
    const int tasks = bandsN + lag;
    auto task = [&](int i) {
        if (inBits) {
            bitsBand(i);
            return;
        }
        if (toWrite && i < bandsN) {
            map.writeRows(i * kBand, (i + 1) * kBand);
            writtenIn[static_cast<size_t>(i)].store(stamp, std::memory_order_release);
        }
        if (i < lag) return;
        const int bi = flip ? bandsN - 1 - (i - lag) : i - lag;
        if (toWrite) {
            // The map's rows under the band's rows, up to `ry` beyond them.
            const int y0 = std::max(0, bi * kBand - ry), y1 = std::min(h, (bi + 1) * kBand + ry);
            const int m0 = flip ? h - y1 : y0, m1 = flip ? h - y0 : y1;
            for (int j = m0 / kBand; j <= (m1 - 1) / kBand; ++j)
                for (int spins = 0; writtenIn[static_cast<size_t>(j)].load(std::memory_order_acquire) != stamp; ++spins)
                    if (spins < 4096) relax();
                    else std::this_thread::yield();
        }
        workBand(bi);
    };
    // Straight into the frame, on the threads that have just drawn it (still awake) when
    // there are some; else on the composite's own.
    auto runTask = [](void* t, int i) { (*static_cast<decltype(task)*>(t))(i); };
    if (!frame || !runOnBandThreads(tasks, runTask, &task))
        runComposite(workers, tasks, std::ref(task));  // by reference: nothing allocated
    if (frame) {
        if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
        return;
    }
    SDL_UnlockTexture(t);
    // The buffer's pixels onto the destination's (the same size unless the target differs),
    // in band order.
    const float sx = static_cast<float>(dstW) / static_cast<float>(w), sy = static_cast<float>(dstH) / static_cast<float>(h);
    for (const SDL_Rect& area : drawn) {
        if (area.w <= 0) continue;
        SDL_FRect dst{static_cast<float>(area.x) * sx, static_cast<float>(area.y) * sy, static_cast<float>(area.w) * sx,
                      static_cast<float>(area.h) * sy};
        SDL_RenderCopyF(r, t, &area, &dst);
    }
}

void outlineBufferDrawn(RenderTexture& buffer) {
#if defined(__SSE2__)
    const ChannelMap& map = buffer.channelMap();
    const LastLines& last = g_lastLines;
    if (last.rx == 0 || !map.any() || !map.bitsReady() || map.width() != last.w || map.height() != last.h ||
        !bandFrame())
        return;
    prepareMasks(g_masks, map, last.rx, last.ry, last.flip);
    bandPrework(maskAhead, &g_masks, g_masks.count);
#else
    (void)buffer;
#endif
}

void releaseOverlay() {
    if (g_overlay.tex && g_overlay.owner == renderer()) SDL_DestroyTexture(g_overlay.tex);
    g_overlay = {};
}
}  // namespace detail
}  // namespace rt
