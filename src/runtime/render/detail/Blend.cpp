#include "runtime/render/detail/Blend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define HOLDLINE_BLEND_AVX2 1
#endif

namespace rt::detail {

namespace {

// Channels in the image's own order: each channel (alpha too) is taken as
// c * a / 256 + frame * (255 - a) / 256, each product shifted down on its own, the image's alpha
// counted as 255 in its own channel; a clear texel leaves the frame, an opaque one is copied.
inline Uint32 blendSame(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 ia = 255 - a;
    Uint32 out = 0;
    for (int sh = 0; sh < 24; sh += 8) out |= ((((s >> sh) & 255) * a >> 8) + (((d >> sh) & 255) * ia >> 8)) << sh;
    return out | ((a * 255 >> 8) + ((d >> 24) * ia >> 8)) << 24;
}

// Red and blue swapped: red with blue and green each moved from the frame towards the image by
// (image - frame) * a / 256 in 32-bit arithmetic, two channels in one word as SDL does (so a
// channel below the frame's borrows from the one above it before the shift), the alpha
// a + frame alpha * (255 - a) / 256; an opaque texel is copied with its alpha made 255.
inline Uint32 blendSwapped(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    Uint32 s1 = s & 0xff00ff;
    s1 = s1 << 16 | s1 >> 16;
    const Uint32 s2 = s & 0xff00;
    if (a == 255) return s1 | s2 | 0xff000000u;
    const Uint32 d1 = d & 0xff00ff, d2 = d & 0xff00;
    const Uint32 rb = (((s1 - d1) * a >> 8) + d1) & 0xff00ff;
    const Uint32 g = (((s2 - d2) * a >> 8) + d2) & 0xff00;
    const Uint32 da = d >> 24;
    return rb | g | (a + (da * (a ^ 0xff) >> 8)) << 24;
}

#ifdef HOLDLINE_BLEND_AVX2

// Eight pixels of the image over eight of the frame, as blendSame does each.
__attribute__((target("avx2"))) inline __m256i sameEight(__m256i sv, __m256i dv) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a32 = _mm256_srli_epi32(sv, 24);
    const __m256i a16 = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
    const __m256i aLo = _mm256_unpacklo_epi32(a16, a16), aHi = _mm256_unpackhi_epi32(a16, a16);
    const __m256i alphaLane = _mm256_set1_epi64x(0x00FF000000000000LL);
    const __m256i inverse = _mm256_set1_epi16(0x00FF);
    const __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(dv, zero), dHi = _mm256_unpackhi_epi8(dv, zero);
    const __m256i rLo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sLo, _mm256_or_si256(aLo, alphaLane)), 8),
                                         _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_xor_si256(aLo, inverse)), 8));
    const __m256i rHi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sHi, _mm256_or_si256(aHi, alphaLane)), 8),
                                         _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_xor_si256(aHi, inverse)), 8));
    __m256i out = _mm256_packus_epi16(rLo, rHi);
    out = _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(a32, zero));
    return _mm256_blendv_epi8(out, sv, _mm256_cmpeq_epi32(a32, _mm256_set1_epi32(255)));
}

// The same for blendSwapped.
__attribute__((target("avx2"))) inline __m256i swappedEight(__m256i sv, __m256i dv) {
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i rbMask = _mm256_set1_epi32(0xff00ff);
    const __m256i gMask = _mm256_set1_epi32(0xff00);
    const __m256i a = _mm256_srli_epi32(sv, 24);
    __m256i s1 = _mm256_and_si256(sv, rbMask);
    s1 = _mm256_or_si256(_mm256_slli_epi32(s1, 16), _mm256_srli_epi32(s1, 16));
    const __m256i s2 = _mm256_and_si256(sv, gMask);
    const __m256i copied =
        _mm256_or_si256(_mm256_or_si256(s1, s2), _mm256_set1_epi32(static_cast<int>(0xff000000u)));
    const __m256i d1 = _mm256_and_si256(dv, rbMask), d2 = _mm256_and_si256(dv, gMask);
    const __m256i rb = _mm256_and_si256(
        _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(s1, d1), a), 8), d1), rbMask);
    const __m256i g = _mm256_and_si256(
        _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(s2, d2), a), 8), d2), gMask);
    const __m256i outA =
        _mm256_add_epi32(a, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(dv, 24), _mm256_xor_si256(a, full)), 8));
    __m256i out = _mm256_or_si256(_mm256_or_si256(rb, g), _mm256_slli_epi32(outA, 24));
    out = _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
    return _mm256_blendv_epi8(out, copied, _mm256_cmpeq_epi32(a, full));
}

// A row eight pixels at a time, the last few through a mask; groups wholly clear are
// skipped and groups wholly opaque copied without reading the frame.
template <__m256i (*Eight)(__m256i, __m256i), bool kSame>
__attribute__((target("avx2"))) void blendRowAvx2(const Uint32* s, Uint32* d, int w) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i a = _mm256_and_si256(sv, alpha);
        if (_mm256_testz_si256(sv, alpha)) continue;  // all clear
        __m256i* to = reinterpret_cast<__m256i*>(d + x);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha)) == -1) {  // all opaque
            _mm256_storeu_si256(to, kSame ? sv : Eight(sv, _mm256_setzero_si256()));
            continue;
        }
        _mm256_storeu_si256(to, Eight(sv, _mm256_loadu_si256(to)));
    }
    if (x == w) return;
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(w - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), lanes);
    if (_mm256_testz_si256(sv, alpha)) return;
    const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + x), lanes);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), lanes, Eight(sv, dv));
}

bool avx2() {
    __builtin_cpu_init();  // may run before the constructors that would otherwise do it
    return __builtin_cpu_supports("avx2") != 0;
}
bool g_wide = avx2();
bool hasAvx2() { return g_wide; }

#endif

template <Uint32 (*Blend)(Uint32, Uint32)>
void blendRow(const Uint32* s, Uint32* d, int from, int w) {
    for (int x = from; x < w; ++x) d[x] = Blend(s[x], d[x]);
}

}  // namespace

void setBlendWide(bool on) {
#ifdef HOLDLINE_BLEND_AVX2
    g_wide = on && avx2();
#else
    (void)on;
#endif
}

AlphaBlit alphaBlitOf(Uint32 src, Uint32 dst) {
    const bool srcA = src == SDL_PIXELFORMAT_ARGB8888 || src == SDL_PIXELFORMAT_ABGR8888;
    if (!srcA) return AlphaBlit::None;
    if (dst == src) return AlphaBlit::Same;
    if ((src == SDL_PIXELFORMAT_ARGB8888 && dst == SDL_PIXELFORMAT_ABGR8888) ||
        (src == SDL_PIXELFORMAT_ABGR8888 && dst == SDL_PIXELFORMAT_ARGB8888))
        return AlphaBlit::Swapped;
    return AlphaBlit::None;
}

void blendAlpha(AlphaBlit kind, const Uint32* src, int srcPitch, Uint32* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const Uint32* s = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(src) + size_t(y) * srcPitch);
        Uint32* d = reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(dst) + size_t(y) * dstPitch);
#ifdef HOLDLINE_BLEND_AVX2
        if (hasAvx2()) {
            if (kind == AlphaBlit::Same) blendRowAvx2<sameEight, true>(s, d, w);
            else if (kind == AlphaBlit::Swapped) blendRowAvx2<swappedEight, false>(s, d, w);
            continue;
        }
#endif
        if (kind == AlphaBlit::Same) blendRow<blendSame>(s, d, 0, w);
        else if (kind == AlphaBlit::Swapped) blendRow<blendSwapped>(s, d, 0, w);
    }
}

}  // namespace rt::detail
