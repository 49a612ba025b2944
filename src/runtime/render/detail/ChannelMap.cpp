#include "runtime/render/detail/ChannelMap.h"

#include <algorithm>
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
        lo_.assign(static_cast<size_t>(h), w);
        hi_.assign(static_cast<size_t>(h), -1);
    } else {
        for (int y = y0_; y < y1_; ++y) {
            std::memset(row(y) + x0_, 0, static_cast<size_t>(x1_ - x0_));
            lo_[static_cast<size_t>(y)] = w;
            hi_[static_cast<size_t>(y)] = -1;
        }
    }
    x0_ = y0_ = x1_ = y1_ = 0;
    any_ = false;
}

void ChannelMap::wrote(int x0, int y0, int x1, int y1) {
    if (x1_ <= x0_ || y1_ <= y0_) {
        x0_ = x0, y0_ = y0, x1_ = x1, y1_ = y1;
    } else {
        x0_ = std::min(x0_, x0), y0_ = std::min(y0_, y0);
        x1_ = std::max(x1_, x1), y1_ = std::max(y1_, y1);
    }
    for (int y = y0; y < y1; ++y) {
        lo_[static_cast<size_t>(y)] = std::min(lo_[static_cast<size_t>(y)], x0);
        hi_[static_cast<size_t>(y)] = std::max(hi_[static_cast<size_t>(y)], x1 - 1);
    }
    any_ = true;
}

void ChannelMap::claim(int x0, int y0, int x1, int y1) {
    x0_ = std::clamp(x0, 0, w_), x1_ = std::clamp(x1, x0_, w_);
    y0_ = std::clamp(y0, 0, h_), y1_ = std::clamp(y1, y0_, h_);
}

bool ChannelMap::cut(SDL_Rect& dst, const SDL_Rect* clip) const {
    SDL_Rect whole{0, 0, w_, h_};
    if (clip && !SDL_IntersectRect(&whole, clip, &whole)) return false;
    return SDL_IntersectRect(&dst, &whole, &dst) == SDL_TRUE;
}

void ChannelMap::fill(const SDL_Rect& dst, unsigned char channel, const SDL_Rect* clip) {
    SDL_Rect d = dst;
    if (!cut(d, clip)) return;
    for (int y = d.y; y < d.y + d.h; ++y) std::memset(row(y) + d.x, channel, static_cast<size_t>(d.w));
    if (channel) wrote(d.x, d.y, d.x + d.w, d.y + d.h);
}

bool ChannelMap::copyOpaque(const BandImage& img, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* clip) {
    if (!img.pixels || SDL_BYTESPERPIXEL(img.format) != 4 || src.w != dst.w || src.h != dst.h) return false;
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    if (!SDL_PixelFormatEnumToMasks(img.format, &bpp, &rm, &gm, &bm, &am) || bpp != 32) return false;
    int shift = 0;
    while (shift < 32 && ((am >> shift) & 0xffu) != 0xffu) shift += 8;
    if (shift >= 32 || (am >> shift) != 0xffu) return false;
    // As a blit clips: the destination cut to the buffer and the clip, the source moved with it.
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return false;
    SDL_Rect d = dst;
    if (!cut(d, clip)) return true;
    const int sx = src.x + (d.x - dst.x), sy = src.y + (d.y - dst.y);
    // The channel of the opaque pixels' colour, found at the first of them.
    int channel = -1;
    auto channelAt = [&](Uint32 v) {
        Uint8 r = 0, g = 0, b = 0;
        auto byteOf = [&](Uint32 mask) {
            if (!mask) return Uint8{0};
            int s = 0;
            while (!((mask >> s) & 1u)) ++s;
            return static_cast<Uint8>(((v & mask) >> s) & 0xffu);
        };
        r = byteOf(rm), g = byteOf(gm), b = byteOf(bm);
        return static_cast<int>(channelOf(r, g, b));
    };
    for (int y = 0; y < d.h; ++y) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img.pixels) +
                                                        static_cast<size_t>(sy + y) * img.pitch) + sx;
        unsigned char* c = row(d.y + y) + d.x;
        int x = 0;
#if defined(__SSE2__)
        const __m128i cut = _mm_cvtsi32_si128(shift), zero = _mm_setzero_si128();
        for (; x + 16 <= d.w; x += 16) {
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
        for (; x < d.w; ++x) {
            if (!((p[x] >> shift) & 0xffu)) continue;
            if (channel < 0) channel = channelAt(p[x]);
            c[x] = static_cast<unsigned char>(channel);
        }
    }
    if (channel > 0) wrote(d.x, d.y, d.x + d.w, d.y + d.h);
    return true;
}

}  // namespace rt::detail
