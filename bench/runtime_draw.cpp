// Drawing cost of the runtime against the bare GPU calls: 1000 sprites and 100 text labels
// drawn headless (software renderer, 540 x 960) through cameras, sorting and batching,
// versus the same quads sent straight to SDL_RenderGeometry in the same batches.
// Goal: runtime / direct at most 1.15. The ratio is printed at the end of the run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Text.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/TextureAccess.h"

#include "support/CountAllocations.h"

namespace {

constexpr int W = 540, H = 960;
// Half the visible height in world units; open() derives the direct path's pixel scale from it, H
// / (2 * S) = 960 / 2.845, about 337.4 pixels a unit.
constexpr float S = 1.4225f;
constexpr int kSprites = 1000, kLabels = 100, kTextures = 4;

// Both drawing paths over one renderer and one set of textures, so that they differ only in how
// the quads reach SDL. open() must succeed before runtimeFrame() or directFrame() is called.
struct Bench {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<rt::Scene> scene;
    std::vector<std::shared_ptr<rt::Texture>> textures;
    // The direct path's batches: texture and its triangles.
    struct Batch {
        SDL_Texture* tex;
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
    };
    // Drawn in index order: the four sprite batches first, then one batch a label, so the texts
    // lie over the sprites as their higher sortingOrder puts them in the scene.
    std::vector<Batch> batches;

    // A filled circle of one colour with hard edges. The half added to dx and dy measures from
    // pixel centres: at size 48, x = 0 gives -23.5 and x = 47 gives 23.5, against a radius of 24.
    static std::shared_ptr<rt::Texture> disc(int size, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float dx = x - size / 2.f + 0.5f, dy = y - size / 2.f + 0.5f;
                // Rows are stepped by pitch, in bytes, since a surface's rows may be padded beyond
                // size * 4.
                Uint8* p = px + y * s->pitch + x * 4;
                p[0] = r, p[1] = g, p[2] = b;
                p[3] = (dx * dx + dy * dy) < size * size / 4.f ? 255 : 0;
            }
        return rt::detail::TextureAccess::adopt(s, "disc");
    }

    // Appends two triangles that share a diagonal. Indices are offset by the vertices already in
    // the batch: the second quad uses 4, 5, 6 and 4, 6, 7. Screen y grows downwards, so y1 is the
    // bottom edge and takes texture row 1.
    static void addQuad(Batch& b, float x0, float y0, float x1, float y1, SDL_Color c) {
        int base = static_cast<int>(b.verts.size());
        b.verts.push_back({{x0, y1}, c, {0, 1}});
        b.verts.push_back({{x1, y1}, c, {1, 1}});
        b.verts.push_back({{x1, y0}, c, {1, 0}});
        b.verts.push_back({{x0, y0}, c, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) b.idx.push_back(base + i);
    }

    bool open() {
        rt::Log::setEcho(false);
        // Has to come before the video subsystem starts, which is when SDL chooses its driver; the
        // dummy one needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) return false;
        rt::Resources::setRoot(HOLDLINE_ASSETS);
        rt::Screen::setSize(W, H);
        rt::RenderSystem::init(renderer);
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
        rt::Object* camObj = scene->createObject("Main Camera");
        camObj->transform().setLocalPosition({0, 0, -10});
        camObj->addComponent<rt::Camera>()->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
        for (int t = 0; t < kTextures; ++t)
            textures.push_back(disc(48, Uint8(80 + 50 * t), Uint8(200 - 40 * t), Uint8(60 * t)));
        std::vector<std::shared_ptr<rt::Sprite>> sprites;
        for (auto& t : textures) sprites.push_back(rt::Sprite::create(t, {0, 0, 48, 48}, {0.5f, 0.5f}, 300, "disc"));
        // Positions from a fixed sequence; each texture in its own order so that the frame
        // is four sprite batches (the natural shape of a layered game screen).
        uint32_t seed = 12345;
        // Steps the seed with wrapping 32-bit arithmetic and keeps its top 24 bits, which a float
        // holds exactly, so the result is at least 0 and always below 1.
        auto rnd = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        // halfW is half the visible width in units, 1.4225 * 540 / 960, about 0.80.
        float ppu = H / (2 * S), halfW = S * W / H;
        batches.resize(kTextures);
        for (int i = 0; i < kSprites; ++i) {
            int t = i % kTextures;
            float x = (rnd() * 2 - 1) * halfW, y = (rnd() * 2 - 1) * S;
            rt::Object* o = scene->createObject("Sprite");
            o->transform().setLocalPosition({x, y, 0});
            auto* sr = o->addComponent<rt::SpriteRenderer>();
            sr->sprite = sprites[t];
            // The texture's index is also its sorting order, so the 250 sprites of each texture
            // are neighbours once sorted, matching the direct path's batch t.
            sr->sortingOrder = t;
            float half = 0.08f * ppu;  // 48 px at 300 px per unit = 0.16 units
            // World to screen: the origin goes to the centre (270, 480) and y is flipped, as world
            // y grows upwards.
            float px = x * ppu + W / 2.f, py = H / 2.f - y * ppu;
            batches[t].tex = rt::detail::gpuTextureOf(*textures[t]);
            addQuad(batches[t], px - half, py - half, px + half, py + half, {255, 255, 255, 255});
        }
        for (int i = 0; i < kLabels; ++i) {
            float x = (rnd() * 1.6f - 0.8f) * halfW, y = (rnd() * 2 - 1) * S * 0.9f;
            rt::Object* o = scene->createObject("Label");
            o->transform().setLocalPosition({x, y, 0});
            o->transform().setLocalScale({0.01f, 0.01f, 1});
            auto* tl = o->addComponent<rt::TextLabel>();
            // The 100 numbers all differ, because 37 shares no factor with 1000 (i = 28 gives
            // 1036, so 36). Each label thus needs a text image of its own.
            tl->text = "Wave " + std::to_string(i * 37 % 1000);
            tl->fontSize = 20;
            tl->sortingOrder = kTextures;
        }
        // One frame makes the text images; the direct path draws the same images.
        rt::RenderSystem::renderFrame(*scene);
        auto font = rt::detail::fontOrDefault(nullptr);
        if (!font) return false;
        // Font size times the label's scale times pixels a unit: 0.2 * 337.4 = 67.5, just under
        // the half, so 67.
        int pxSize = static_cast<int>(std::lround(20 * 0.01f * ppu));
        for (auto* tl : scene->findComponents<rt::TextLabel>()) {
            const rt::detail::TextImage* im = rt::detail::textImage(*font, pxSize, tl->text);
            if (!im) return false;
            rt::Vec3 p = tl->transform().position();
            float cx = p.x * ppu + W / 2.f, cy = H / 2.f - p.y * ppu;
            // The batch only borrows the image's texture. Its quad has the image's own pixel size,
            // so the text is drawn unscaled.
            Batch b{im->texture, {}, {}};
            addQuad(b, cx - im->w / 2.f, cy - im->h / 2.f, cx + im->w / 2.f, cy + im->h / 2.f, {255, 255, 255, 255});
            batches.push_back(std::move(b));
        }
        return true;
    }

    void runtimeFrame() {
        rt::RenderSystem::renderFrame(*scene);
        // SDL queues render commands; flushing here puts the software drawing itself inside the
        // timed call. directFrame() ends the same way.
        SDL_RenderFlush(renderer);
    }

    void directFrame() {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // The camera's background in bytes: 0.1 * 255 = 25.5, rounded to 26, and 0.2 * 255 = 51.
        SDL_SetRenderDrawColor(renderer, 26, 26, 51, 255);
        SDL_RenderClear(renderer);
        for (auto& b : batches) {
            SDL_SetTextureBlendMode(b.tex, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer, b.tex, b.verts.data(), static_cast<int>(b.verts.size()), b.idx.data(),
                               static_cast<int>(b.idx.size()));
        }
        SDL_RenderFlush(renderer);
    }
};

// Set up on the first call, outside the timed loops, and shared by both benchmarks. The function
// doesn't hide the namespace of the same name: before "::" the compiler looks only for namespaces
// and types.
Bench& bench() {
    static Bench b;
    static bool ok = b.open();
    if (!ok) std::fprintf(stderr, "runtime_draw: set-up failed\n");
    return b;
}

// Summed over every run of a benchmark, including the short ones the library makes to choose its
// iteration count; main() divides them into means.
double g_runtimeNs = 0, g_directNs = 0;
int64_t g_runtimeN = 0, g_directN = 0;

template <class F>
void timed(benchmark::State& state, F&& f, double& totalNs, int64_t& count) {
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++count;
    }
}

void BM_DrawDirect(benchmark::State& state) {
    Bench& b = bench();
    timed(state, [&] { b.directFrame(); }, g_directNs, g_directN);
}
BENCHMARK(BM_DrawDirect)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DrawRuntime(benchmark::State& state) {
    Bench& b = bench();
    b.runtimeFrame();  // the texts and kept copies made once
    const long long before = bench::allocations();
    // g_runtimeN carries over from earlier runs, so this run's frames are the difference: from 40
    // to 140 is 100 frames. The max with 1 below avoids dividing by zero.
    const int64_t frames = g_runtimeN;
    bench::traceAllocationsFromHere();
    timed(state, [&] { b.runtimeFrame(); }, g_runtimeNs, g_runtimeN);
    bench::stopTracingAllocations();
    // Heap allocations per drawn frame (goal: none).
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - before) / static_cast<double>(std::max<int64_t>(1, g_runtimeN - frames));
    auto st = rt::RenderSystem::lastFrameStats();
    state.counters["renderers"] = st.renderersDrawn;
    state.counters["geometryCalls"] = st.geometryCalls;
}
BENCHMARK(BM_DrawRuntime)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // A filter on the command line can leave one path unrun; the ratio needs both.
    if (g_runtimeN > 0 && g_directN > 0) {
        // Total nanoseconds over frames, then to milliseconds: 3e9 ns in 600 frames is 5 ms.
        double rtMs = g_runtimeNs / g_runtimeN / 1e6, dMs = g_directNs / g_directN / 1e6;
        std::printf("runtime %.3f ms, direct %.3f ms per frame: ratio %.3f (goal at most 1.15)\n", rtMs, dMs, rtMs / dMs);
    }
    benchmark::Shutdown();
    return 0;
}
