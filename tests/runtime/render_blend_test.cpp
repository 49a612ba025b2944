// The frame's own blend of a sprite over the frame by its alpha: for every alpha, every image
// channel value against every frame channel value, the very bytes SDL's blitter writes for the
// same pair of formats: eight pixels at a time (rows of every length, so the last few of a
// row too) and one at a time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/render/detail/Blend.h"

using rt::detail::AlphaBlit;

namespace {

constexpr int kW = 261;  // 256 values, then a few past the last group of eight
constexpr int kH = 256;

// Image texel: every channel from v (each from its own start), alpha a; frame pixel of row y:
// every channel and its alpha from y. Texel x of row y in run a has v = x + y and alpha a + x
// (mod 256): over the 256 runs every texel value meets every alpha over every frame value,
// and each group of eight pixels mixes alphas (clear and opaque texels among them). Two runs
// more: every texel opaque, then every texel clear.
int alphaOf(int run, int x) { return run < 256 ? (run + x) % 256 : run == 256 ? 255 : 0; }
Uint32 imageTexel(int x, int a) {
    const Uint32 v = static_cast<Uint32>(x);
    return Uint32(a) << 24 | ((v + 170) & 255) << 16 | ((v + 85) & 255) << 8 | (v & 255);
}
Uint32 framePixel(int y) {
    const Uint32 v = static_cast<Uint32>(y);
    return ((v * 7 + 3) & 255) << 24 | ((v + 111) & 255) << 16 | ((v + 37) & 255) << 8 | v;
}

struct Pair {
    Uint32 src, dst;
    AlphaBlit kind;
    const char* name;
};

class RenderBlend : public ::testing::TestWithParam<Pair> {
protected:
    void TearDown() override { rt::detail::setBlendWide(true); }
};

TEST_P(RenderBlend, EveryAlphaAndChannelValueBlendsAsSdl) {
    const Pair p = GetParam();
    ASSERT_EQ(rt::detail::alphaBlitOf(p.src, p.dst), p.kind);
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, p.src);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, p.dst);
    ASSERT_TRUE(img && sdl);
    SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> wide(size_t(kW) * kH), runs(size_t(kW) * kH), single(size_t(kW) * kH);
    int wrong = 0;
    std::string first;
    for (int a = 0; a < 258 && wrong == 0; ++a) {
        for (int y = 0; y < kH; ++y) {
            auto* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(img->pixels) + y * img->pitch);
            auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sdl->pixels) + y * sdl->pitch);
            for (int x = 0; x < kW; ++x) {
                s[x] = imageTexel((x + y) % 256, alphaOf(a, x));
                d[x] = framePixel(y);
                wide[size_t(y) * kW + x] = d[x];
                runs[size_t(y) * kW + x] = d[x];
                single[size_t(y) * kW + x] = d[x];
            }
        }
        ASSERT_EQ(SDL_BlitSurface(img, nullptr, sdl, nullptr), 0);
        const auto* src = static_cast<const Uint32*>(img->pixels);
        rt::detail::blendAlpha(p.kind, src, img->pitch, wide.data(), kW * 4, kW, kH);
        // Runs of 1 to 11 pixels: every count of pixels left after the groups of eight.
        for (int x = 0, n = 1; x < kW; x += n, n = n % 11 + 1)
            rt::detail::blendAlpha(p.kind, src + x, img->pitch, runs.data() + x, kW * 4, std::min(n, kW - x), kH);
        rt::detail::setBlendWide(false);
        rt::detail::blendAlpha(p.kind, src, img->pitch, single.data(), kW * 4, kW, kH);
        rt::detail::setBlendWide(true);
        for (int y = 0; y < kH; ++y) {
            const auto* d = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sdl->pixels) + y * sdl->pitch);
            for (int x = 0; x < kW; ++x) {
                const size_t i = size_t(y) * kW + x;
                if (wide[i] == d[x] && runs[i] == d[x] && single[i] == d[x]) continue;
                if (wrong++ == 0) {
                    char buf[200];
                    std::snprintf(buf, sizeof buf,
                                  "alpha %d texel %08x over %08x: SDL %08x, eight at a time %08x, in short runs %08x, "
                                  "one at a time %08x",
                                  a, imageTexel((x + y) % 256, alphaOf(a, x)), framePixel(y), d[x], wide[i], runs[i],
                                  single[i]);
                    first = buf;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << first;
    SDL_FreeSurface(img);
    SDL_FreeSurface(sdl);
}

INSTANTIATE_TEST_SUITE_P(
    FormatPairs, RenderBlend,
    ::testing::Values(Pair{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888, AlphaBlit::Same, "AbgrOverAbgr"},
                      Pair{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, AlphaBlit::Same, "ArgbOverArgb"},
                      Pair{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, AlphaBlit::Swapped, "ArgbOverAbgr"},
                      Pair{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, AlphaBlit::Swapped, "AbgrOverArgb"}),
    [](const ::testing::TestParamInfo<Pair>& i) { return std::string(i.param.name); });

// Pairs SDL blends some other way stay with SDL.
TEST(RenderBlendPairs, OtherFormatsAreLeftToSdl) {
    for (auto [src, dst] : {std::pair{SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_ABGR8888},
                            std::pair{SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_BGRA8888},
                            std::pair{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888},
                            std::pair{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888},
                            std::pair{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565}})
        EXPECT_EQ(rt::detail::alphaBlitOf(src, dst), AlphaBlit::None) << SDL_GetPixelFormatName(src) << " over "
                                                                       << SDL_GetPixelFormatName(dst);
}

}  // namespace
