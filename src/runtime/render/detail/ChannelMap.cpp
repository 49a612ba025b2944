#include "runtime/render/detail/ChannelMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::detail {

void ChannelMap::begin(int w, int h) {
    w = std::max(1, w), h = std::max(1, h);
    if (w != w_ || h != h_) {
        w_ = w, h_ = h;
        pitch_ = w + 2 * kReach + 16;
        cells_.assign(static_cast<size_t>(pitch_) * (h + 2 * kReach), 0);
        blockPitch_ = (w + 15) / 16 + 2 * kBlockPad;
        blocks_.assign(static_cast<size_t>(blockPitch_) * h, 0);
        dirtyLo_.assign(static_cast<size_t>(h), w);
        dirtyHi_.assign(static_cast<size_t>(h), -1);
    }
    lo_.assign(static_cast<size_t>(h), w);
    hi_.assign(static_cast<size_t>(h), -1);
    shapes_.clear();
    any_ = false;
}

void ChannelMap::wrote(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        lo_[static_cast<size_t>(y)] = std::min(lo_[static_cast<size_t>(y)], x0);
        hi_[static_cast<size_t>(y)] = std::max(hi_[static_cast<size_t>(y)], x1 - 1);
    }
    any_ = true;
}

void ChannelMap::claim(int x0, int y0, int x1, int y1) {
    writeRows(0, h_);
    x0 = std::clamp(x0, 0, w_), x1 = std::clamp(x1, x0, w_);
    y0 = std::clamp(y0, 0, h_), y1 = std::clamp(y1, y0, h_);
    for (int y = y0; y < y1; ++y) dirtyLo_[static_cast<size_t>(y)] = x0, dirtyHi_[static_cast<size_t>(y)] = x1 - 1;
}

bool ChannelMap::cut(SDL_Rect& dst, const SDL_Rect* clip) const {
    SDL_Rect whole{0, 0, w_, h_};
    if (clip && !SDL_IntersectRect(&whole, clip, &whole)) return false;
    return SDL_IntersectRect(&dst, &whole, &dst) == SDL_TRUE;
}

void ChannelMap::fill(const SDL_Rect& dst, unsigned char channel, const SDL_Rect* clip) {
    Shape s;
    s.dst = dst;
    s.fill = channel;
    if (!cut(s.dst, clip)) return;
    shapes_.push_back(s);
    if (channel) wrote(s.dst.x, s.dst.y, s.dst.x + s.dst.w, s.dst.y + s.dst.h);
}

bool ChannelMap::copyOpaque(const BandImage& img, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* clip) {
    if (!img.pixels || SDL_BYTESPERPIXEL(img.format) != 4 || src.w != dst.w || src.h != dst.h) return false;
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    if (!SDL_PixelFormatEnumToMasks(img.format, &bpp, &rm, &gm, &bm, &am) || bpp != 32) return false;
    int shift = 0;
    while (shift < 32 && ((am >> shift) & 0xffu) != 0xffu) shift += 8;
    if (shift >= 32 || (am >> shift) != 0xffu) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return false;
    // As a blit clips: the destination cut to the buffer and the clip, the source moved with it.
    Shape s;
    s.dst = dst;
    if (!cut(s.dst, clip)) return true;
    s.img = img;
    s.sx = src.x + (s.dst.x - dst.x), s.sy = src.y + (s.dst.y - dst.y);
    s.alphaShift = shift;
    s.masks[0] = rm, s.masks[1] = gm, s.masks[2] = bm;
    shapes_.push_back(s);
    wrote(s.dst.x, s.dst.y, s.dst.x + s.dst.w, s.dst.y + s.dst.h);
    return true;
}

void ChannelMap::writeRows(int y0, int y1) {
    y0 = std::max(0, y0), y1 = std::min(h_, y1);
    for (int y = y0; y < y1; ++y) {
        const int lo = dirtyLo_[static_cast<size_t>(y)], hi = dirtyHi_[static_cast<size_t>(y)];
        if (lo <= hi) std::memset(row(y) + lo, 0, static_cast<size_t>(hi - lo + 1));
        dirtyLo_[static_cast<size_t>(y)] = lo_[static_cast<size_t>(y)];
        dirtyHi_[static_cast<size_t>(y)] = hi_[static_cast<size_t>(y)];
    }
    for (const Shape& s : shapes_) {
        const int a = std::max(y0, s.dst.y), b = std::min(y1, s.dst.y + s.dst.h);
        if (a >= b) continue;
        if (!s.img.pixels) {
            for (int y = a; y < b; ++y) std::memset(row(y) + s.dst.x, s.fill, static_cast<size_t>(s.dst.w));
        } else {
            copyRows(s, a, b);
        }
    }
    for (int y = y0; y < y1; ++y) blocksOf(y);
}

void ChannelMap::blocksOf(int y) {
    Uint16* b = &blocks_[static_cast<size_t>(y) * blockPitch_ + kBlockPad];
    const int n = (w_ + 15) / 16;
    const int lo = lo_[static_cast<size_t>(y)], hi = hi_[static_cast<size_t>(y)];
    std::fill(b, b + n, Uint16{0});
    if (lo > hi) return;
    // Only the row's coloured columns need looking at (the cells past the buffer's right
    // edge are always empty).
    const unsigned char* c = row(y);
    for (int k = lo / 16; k <= hi / 16; ++k) {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * k));
        b[k] = static_cast<Uint16>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
#else
        Uint16 bits = 0;
        for (int i = 0; i < 16; ++i) bits |= static_cast<Uint16>((c[16 * k + i] != 0) << i);
        b[k] = bits;
#endif
    }
}

void ChannelMap::copyRows(const Shape& s, int y0, int y1) {
    const int shift = s.alphaShift;
    // The channel of the opaque pixels' colour, found at the first of them.
    int channel = -1;
    auto channelAt = [&](Uint32 v) {
        Uint8 rgb[3] = {};
        for (int i = 0; i < 3; ++i) {
            const Uint32 mask = s.masks[i];
            if (!mask) continue;
            int at = 0;
            while (!((mask >> at) & 1u)) ++at;
            rgb[i] = static_cast<Uint8>(((v & mask) >> at) & 0xffu);
        }
        return static_cast<int>(channelOf(rgb[0], rgb[1], rgb[2]));
    };
    const int w = s.dst.w;
    for (int y = y0; y < y1; ++y) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.img.pixels) +
                                                        static_cast<size_t>(s.sy + y - s.dst.y) * s.img.pitch) + s.sx;
        unsigned char* c = row(y) + s.dst.x;
        int x = 0;
#if defined(__SSE2__)
        const __m128i cut = _mm_cvtsi32_si128(shift), zero = _mm_setzero_si128();
        for (; x + 16 <= w; x += 16) {
            auto alpha = [&](int k) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + k));
                return _mm_and_si128(_mm_srl_epi32(v, cut), _mm_set1_epi32(0xff));
            };
            __m128i a = _mm_packus_epi16(_mm_packs_epi32(alpha(0), alpha(4)), _mm_packs_epi32(alpha(8), alpha(12)));
            __m128i opaque = _mm_xor_si128(_mm_cmpeq_epi8(a, zero), _mm_set1_epi8(-1));
            const int bits = _mm_movemask_epi8(opaque);
            if (!bits) continue;
            if (channel < 0) channel = channelAt(p[x + __builtin_ctz(static_cast<unsigned>(bits))]);
            const __m128i fill = _mm_set1_epi8(static_cast<char>(channel));
            __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x),
                             _mm_or_si128(_mm_and_si128(opaque, fill), _mm_andnot_si128(opaque, old)));
        }
#endif
        for (; x < w; ++x) {
            if (!((p[x] >> shift) & 0xffu)) continue;
            if (channel < 0) channel = channelAt(p[x]);
            c[x] = static_cast<unsigned char>(channel);
        }
    }
}

}  // namespace rt::detail
