// The software frame drawn again only on the rows whose drawing changed: after every frame of
// a changing scene (texts set again, a sprite moving across the bands' edges, a texture made
// again in a freed one's place, a colour, a render target drawn every frame, objects going and coming,
// the clear colour) the frame holds exactly the bytes of the same frame drawn whole, and the
// rows given to show hold every row that changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render_fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/render/detail/Bands.h"
#include "runtime/render/detail/Draw.h"

using rtest::RenderFixture;

namespace {

// w x h texels, each unlike its neighbours, alpha from 0 to 255 (or opaque); `salt` makes
// another picture of the same size.
std::shared_ptr<rt::Texture> patternTexture(int w, int h, bool opaque, int salt, const char* name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 37 + y * 11 + salt * 101);
            p[1] = static_cast<Uint8>(x * 5 + y * 53 + salt * 29);
            p[2] = static_cast<Uint8>((x * 91) ^ (y * 29 + salt));
            p[3] = opaque ? 255 : static_cast<Uint8>((x + y) * 255 / (w + h - 2));
        }
    return rt::detail::TextureAccess::adopt(s, name);
}

// An image effect that lets the camera draw into a render texture, which is then copied onto
// the screen: a render target drawn again every frame.
struct ThroughATarget : rt::Component {};

// An image effect that draws over the camera's image on the screen, through SDL: a bar lower
// down the screen every frame.
struct BarOver : rt::Component {
    int frames = 0;
    bool drawsOverImage() const override { return true; }
    bool onRenderImage(rt::Camera&, rt::RenderTexture*, rt::RenderTexture*) override {
        auto* r = static_cast<SDL_Renderer*>(rt::RenderSystem::nativeRenderer());
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 250, 240, 10, 255);
        const SDL_Rect bar{20, 100 + 37 * frames++, 150, 9};
        SDL_RenderFillRect(r, &bar);
        return true;
    }
};

class ChangedRows : public RenderFixture {
protected:
    // Pixels of the screen per world unit: a sprite of that many pixels per unit is drawn
    // texel for texel.
    static constexpr float kPixelsPerUnit = H / (2 * S);

    void SetUp() override {
        RenderFixture::SetUp();
        if (window) GTEST_SKIP() << "only the software frame is drawn by rows";
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, surface);
    }
    void TearDown() override {
        rt::RenderSystem::setDrawBands(0);
        rt::RenderSystem::setChangedRowsOnly(true);
        RenderFixture::TearDown();
    }

    std::vector<Uint8> bytes() const {
        auto* px = static_cast<const Uint8*>(surface->pixels);
        return {px, px + static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h)};
    }
    int rowOf(size_t byte) const { return static_cast<int>(byte / static_cast<size_t>(surface->pitch)); }

    rt::SpriteRenderer* sprite(const std::string& name, std::shared_ptr<rt::Texture> tex, float x, float y, float k,
                               int order, rt::Color c = {1, 1, 1, 1}, float ppu = 100) {
        rt::Object* o = scene->createObject(name);
        o->transform().setLocalPosition({x, y, 0});
        o->transform().setLocalScale({k, k, 1});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = rt::Sprite::create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                        {0.5f, 0.5f}, ppu, name);
        sr->color = c;
        sr->sortingOrder = order;
        return sr;
    }

    struct Frame {
        std::string what;
        std::vector<Uint8> bytes;
        bool byRows = false;
        std::vector<std::pair<int, int>> rows;
        int mostRows = -1;
    };

    // One frame drawn as the game draws it, kept with the rows given to show. `mostRows`
    // (>= 0): the frame changed at most that many rows, and must have been drawn by rows.
    void frame(std::vector<Frame>& out, const std::string& what, int mostRows = -1) {
        draw();
        Frame f{what, bytes(), false, {}, mostRows};
        f.byRows = rt::RenderSystem::rowsToShow(f.rows);
        out.push_back(std::move(f));
    }

    // The same frames drawn whole by a fresh renderer (its copies and text images made at
    // the same frames as the first time): frame by frame, the same bytes. And every row
    // whose bytes changed from one frame to the next is among the rows given to show.
    void compareWithWholeFrames(int bands, void (ChangedRows::*play)(std::vector<Frame>&, int)) {
        std::vector<Frame> byRows, whole;
        (this->*play)(byRows, bands);
        scene.reset();
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, surface);
        SDL_FillRect(surface, nullptr, 0);
        rt::RenderSystem::setChangedRowsOnly(false);
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
        (this->*play)(whole, bands);
        rt::RenderSystem::setChangedRowsOnly(true);
        ASSERT_EQ(byRows.size(), whole.size());
        int drawnByRows = 0;
        for (size_t k = 0; k < byRows.size(); ++k) {
            const Frame& f = byRows[k];
            SCOPED_TRACE(f.what);
            EXPECT_FALSE(whole[k].byRows) << "drawn whole, a frame is shown whole";
            const std::vector<Uint8>& a = f.bytes;
            const std::vector<Uint8>& b = whole[k].bytes;
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i] != b[i]) {
                    ADD_FAILURE() << "drawn by rows, the frame differs from the whole frame first at row " << rowOf(i)
                                  << ", column " << i % static_cast<size_t>(surface->pitch) / 4;
                    break;
                }
            if (f.mostRows >= 0) {
                EXPECT_TRUE(f.byRows) << "drawn whole where only some rows changed";
                int shown = 0;
                for (auto [y0, y1] : f.rows) shown += y1 - y0;
                EXPECT_LE(shown, f.mostRows);
            }
            if (!f.byRows) continue;
            ++drawnByRows;
            ASSERT_GT(k, 0u);
            int last = -1;
            for (auto [y0, y1] : f.rows) {
                EXPECT_LT(last, y0) << "rows to show overlap or are out of order";
                EXPECT_LT(y0, y1);
                last = y1;
            }
            auto shownRow = [&f](int y) {
                for (auto [y0, y1] : f.rows)
                    if (y >= y0 && y < y1) return true;
                return false;
            };
            const std::vector<Uint8>& before = byRows[k - 1].bytes;
            for (int y = 0; y < H; ++y) {
                const auto at = static_cast<long>(y) * surface->pitch;
                if (!std::equal(a.begin() + at, a.begin() + at + W * 4, before.begin() + at) && !shownRow(y)) {
                    ADD_FAILURE() << "row " << y << " changed but is not among the rows to show";
                    break;
                }
            }
        }
        EXPECT_GT(drawnByRows, static_cast<int>(byRows.size()) / 2);
    }

public:
    void changingFrames(std::vector<Frame>& out, int bands) {
        rt::RenderSystem::setDrawBands(bands);
        rt::Camera* cam = addCamera({0.1f, 0.2f, 0.3f, 1});
        auto ground = patternTexture(64, 64, true, 0, "ground");
        auto soft = patternTexture(37, 23, false, 1, "soft");
        auto solid = patternTexture(50, 30, true, 2, "solid");
        sprite("Ground", ground, 0, -0.9f, 1.6f, 0);
        std::vector<rt::SpriteRenderer*> stills;
        for (int i = 0; i < 12; ++i)
            stills.push_back(sprite("Still" + std::to_string(i), i % 2 ? soft : solid, -0.7f + 0.13f * static_cast<float>(i),
                   1.2f - 0.2f * static_cast<float>(i), i % 3 == 0 ? 1.f : 1.4f, 1 + i % 3,
                   i % 4 == 0 ? rt::Color{1, 0.5f, 0.5f, 0.7f} : rt::Color{1, 1, 1, 1}));
        rt::SpriteRenderer* runner = sprite("Runner", soft, 0.3f, 1.3f, 1, 5);
        rt::SpriteRenderer* painted = sprite("Painted", solid, -0.5f, 0.4f, 1.4f, 2);
        rt::Object* label = scene->createObject("Label");
        label->transform().setLocalPosition({-0.6f, -0.2f, 0});
        label->transform().setLocalScale({0.01f, 0.01f, 1});
        auto* text = label->addComponent<rt::TextLabel>();
        text->text = "Gold 1000";
        text->fontSize = 24;
        text->sortingOrder = 6;
        rt::Object* canvas = scene->createObject("Canvas");
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
        rt::Object* pane = scene->createObject("Pane", canvas);
        pane->transform().setLocalPosition({40, -60, 0});
        auto* paneImage = pane->addComponent<rt::UiImage>();
        paneImage->size = {120, 50};
        paneImage->color = {0, 0, 0, 0.45f};
        paneImage->sortingOrder = 7;

        frame(out, "first frame (drawn whole)");
        // Drawn again, the sprites drawn at another size or tint come from kept copies (made
        // the second time they are asked for): other commands, most rows drawn again.
        frame(out, "the kept copies taken");
        frame(out, "nothing changed", 0);
        text->text = "Gold 1001";
        frame(out, "a text set again", 80);
        text->text = "Gold 1000";  // back to an image still kept
        frame(out, "a text set back", 80);
        // Over the frame's top row, then its bottom row.
        for (float y : {1.4f, -1.4f}) {
            runner->transform().setLocalPosition({0.3f, y, 0});
            frame(out, "the runner over an outermost row", 100);
        }
        // Down the frame by 23 pixels a frame, over every band's edge.
        for (int step = 0; step < 14; ++step) {
            runner->transform().setLocalPosition({0.3f, 1.3f - 0.1363f * static_cast<float>(step), 0});
            frame(out, "the runner at step " + std::to_string(step), 100);
        }
        // Across, on the same rows, by whole pixels (the same copy drawn elsewhere).
        for (int step = 0; step < 3; ++step) {
            runner->transform().setLocalPosition({(40.5f - 45.f * static_cast<float>(step)) / kPixelsPerUnit, -0.6f, 0});
            frame(out, "the runner across, step " + std::to_string(step), 100);
        }
        runner->color = {0.3f, 1, 0.4f, 0.8f};
        frame(out, "the runner's colour", 60);
        paneImage->color = {0.2f, 0, 0, 0.6f};
        frame(out, "the pane's colour", 100);
        // Another picture of the same size in place of the one freed just before: its pixels
        // may come where the old one's were.
        painted->sprite = nullptr;
        solid.reset();
        for (int i = 0; i < 12; i += 2) stills[static_cast<size_t>(i)]->sprite = nullptr;
        frame(out, "the painted sprite gone");
        auto repainted = patternTexture(50, 30, true, 3, "repainted");
        painted->sprite = rt::Sprite::create(repainted, {0, 0, 50, 30}, {0.5f, 0.5f}, 100, "repainted");
        for (int i = 0; i < 12; i += 2) stills[static_cast<size_t>(i)]->sprite = painted->sprite;
        frame(out, "a new picture in the freed one's place");
        frame(out, "its kept copies taken");
        frame(out, "nothing changed after it", 0);
        // A picture drawn texel for texel replaced, in one frame, by another of the same size
        // made as the old one is freed (its memory is likely taken again at once, so that only
        // the new picture's content version tells them apart); again and again.
        auto shown = patternTexture(40, 26, true, 10, "shown");
        rt::SpriteRenderer* exact = sprite("Exact", shown, 0.35f, -0.2f, 1, 8, {1, 1, 1, 1}, kPixelsPerUnit);
        shown.reset();
        frame(out, "a picture drawn texel for texel");
        for (int i = 0; i < 6; ++i) {
            exact->sprite = nullptr;  // the old picture freed
            exact->sprite = rt::Sprite::create(patternTexture(40, 26, true, 11 + i, "shown"), {0, 0, 40, 26},
                                               {0.5f, 0.5f}, kPixelsPerUnit, "shown");
            frame(out, "the picture drawn texel for texel replaced, time " + std::to_string(i), 60);
        }
        // The same, stretched: each new picture is stretched where it is drawn (its kept copy is
        // made only when it is drawn again).
        exact->transform().setLocalScale({1.7f, 1.3f, 1});
        for (int i = 0; i < 4; ++i) {
            exact->sprite = nullptr;
            exact->sprite = rt::Sprite::create(patternTexture(40, 26, true, 21 + i, "stretched"), {0, 0, 40, 26},
                                               {0.5f, 0.5f}, kPixelsPerUnit, "stretched");
            frame(out, "the stretched picture replaced, time " + std::to_string(i), i == 0 ? -1 : 60);
        }
        // A sprite turned (its triangles drawn by SDL, last) for a few frames.
        rt::SpriteRenderer* turned = sprite("Turned", soft, -0.2f, 0.9f, 1.5f, 9);
        for (int step = 0; step < 3; ++step) {
            turned->transform().setLocalRotation(20.f + 15.f * static_cast<float>(step));
            turned->transform().setLocalPosition({-0.2f, 0.9f - 0.3f * static_cast<float>(step), 0});
            frame(out, "a turned sprite, step " + std::to_string(step));
        }
        // And sprites laid over it after SDL has drawn it, in the same frame.
        rt::SpriteRenderer* overTurned = sprite("Over the turned", soft, -0.1f, 0.5f, 1.8f, 10, {1, 1, 1, 0.8f});
        for (int step = 0; step < 2; ++step) {
            overTurned->transform().setLocalPosition({-0.1f + 0.07f * static_cast<float>(step), 0.5f, 0});
            frame(out, "a sprite over the turned one, step " + std::to_string(step));
        }
        overTurned->object()->setActive(false);
        turned->object()->setActive(false);
        frame(out, "the turned sprite gone");
        frame(out, "nothing changed after it", 0);
        // An effect drawing over the image for a few frames.
        auto* bar = cam->object()->addComponent<BarOver>();
        for (int step = 0; step < 3; ++step) frame(out, "a bar drawn over the image, step " + std::to_string(step));
        bar->setEnabled(false);
        frame(out, "the bar no longer drawn");
        frame(out, "nothing changed after it", 0);
        // A render target drawn every frame and copied onto the screen, then no more.
        auto* through = cam->object()->addComponent<ThroughATarget>();
        for (int step = 0; step < 3; ++step) {
            runner->transform().setLocalPosition({0.3f - 0.05f * static_cast<float>(step), 0.2f, 0});
            frame(out, "through a render target, step " + std::to_string(step));
        }
        through->setEnabled(false);
        frame(out, "the render target no longer used");
        runner->transform().setLocalPosition({0.1f, -0.5f, 0});
        frame(out, "the runner moved after it", 100);
        runner->object()->setActive(false);
        frame(out, "the runner gone", 60);
        runner->object()->setActive(true);
        frame(out, "the runner back", 60);
        label->setActive(false);
        runner->object()->setActive(false);
        frame(out, "the runner and the label gone");
        frame(out, "nothing changed after it", 0);
        cam->backgroundColor = {0.5f, 0.1f, 0.1f, 1};
        frame(out, "another clear colour");
        frame(out, "nothing changed after it", 0);
        // Not cleared: every frame lays its translucent sprites over the last frame again.
        cam->clearFlags = rt::Camera::Nothing;
        for (int step = 0; step < 3; ++step) {
            paneImage->color = {0.2f, 0, 0.1f * static_cast<float>(step), 0.6f};
            frame(out, "not cleared, step " + std::to_string(step));
        }
        // What SDL drew in one frame (a turned sprite, its last) under what the next lays over it.
        turned->object()->setActive(true);
        frame(out, "not cleared, a turned sprite");
        turned->object()->setActive(false);
        for (int step = 0; step < 2; ++step) {
            paneImage->color = {0.1f * static_cast<float>(step), 0.2f, 0, 0.5f};
            frame(out, "not cleared, over the turned sprite, step " + std::to_string(step));
        }
        cam->clearFlags = rt::Camera::SolidColor;
        frame(out, "cleared again");
        frame(out, "nothing changed after it", 0);
        // A second camera over the first, for a layer of its own: two lists in a frame.
        rt::Object* over = scene->createObject("Over Camera");
        over->transform().setLocalPosition({0, 0, -10});
        auto* second = over->addComponent<rt::Camera>();
        second->clearFlags = rt::Camera::Depth;
        second->depth = 1;
        second->cullingMask = 1u << 9;
        cam->cullingMask = ~(1u << 9);
        rt::SpriteRenderer* top = sprite("Top", ground, 0.1f, 0.6f, 0.7f, 0, {1, 1, 1, 0.6f});
        top->object()->setLayer(9);
        for (int step = 0; step < 3; ++step) {
            top->transform().setLocalPosition({0.1f, 0.6f - 0.25f * static_cast<float>(step), 0});
            paneImage->color = {0.2f, 0.1f * static_cast<float>(step), 0, 0.6f};
            frame(out, "two cameras, step " + std::to_string(step));
        }
        // The first camera's effect draws a bar over its image, under the second camera's sprite.
        bar->setEnabled(true);
        for (int step = 0; step < 2; ++step) {
            top->transform().setLocalPosition({0.1f, 0.4f - 0.2f * static_cast<float>(step), 0});
            frame(out, "two cameras, a bar between them, step " + std::to_string(step));
        }
        bar->setEnabled(false);
        over->setActive(false);
        frame(out, "the second camera gone");
        frame(out, "nothing changed after it");
        frame(out, "nothing changed again", 0);
    }
};

TEST_F(ChangedRows, EveryFrameHoldsTheBytesOfTheWholeFrameOnOneBand) {
    compareWithWholeFrames(1, &ChangedRows::changingFrames);
}

TEST_F(ChangedRows, EveryFrameHoldsTheBytesOfTheWholeFrameOnSevenBands) {
    compareWithWholeFrames(7, &ChangedRows::changingFrames);
}

TEST_F(ChangedRows, EveryFrameHoldsTheBytesOfTheWholeFrameOnTheMachinesBands) {
    compareWithWholeFrames(0, &ChangedRows::changingFrames);
}

// An output of another shape than the layout's (taller, wider, or resized since the screen was
// laid out): the layout's frame drawn in bands onto a frame of its own, then put on the
// output, gives frame by frame the bytes of SDL drawing it into its frame texture.
struct OutputShape {
    const char* what;
    int w, h;          // the output's pixels
    int laidW, laidH;  // the output the screen was laid out for
};

void PrintTo(const OutputShape& o, std::ostream* os) { *os << o.what; }

class ShapedOutput : public ChangedRows, public ::testing::WithParamInterface<OutputShape> {
protected:
    void SetUp() override {
        ChangedRows::SetUp();
        if (IsSkipped()) return;
        const OutputShape& o = GetParam();
        rt::RenderSystem::shutdown();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, o.w, o.h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        rt::Screen::setSize(o.laidW, o.laidH);
        ASSERT_EQ(rt::Screen::width(), W);
        ASSERT_EQ(rt::Screen::height(), H);
    }
    void TearDown() override {
        rt::RenderSystem::setShapedFrameBands(true);
        ChangedRows::TearDown();
    }

    // The changing frames drawn by a fresh renderer, in bands or by SDL.
    std::vector<Frame> playOn(bool inBands, int bands) {
        scene.reset();
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, surface);
        SDL_FillRect(surface, nullptr, 0);
        rt::RenderSystem::setShapedFrameBands(inBands);
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
        std::vector<Frame> out;
        changingFrames(out, bands);
        // Drawn in bands, the bands' frame is the layout's own, not the output.
        SDL_Surface* bandFrame = rt::detail::bandFrame();
        EXPECT_TRUE(bandFrame && (bandFrame->w == W && bandFrame->h == H) == inBands);
        return out;
    }

    void compareWithSdl(int bands) {
        const std::vector<Frame> inBands = playOn(true, bands);
        const std::vector<Frame> bySdl = playOn(false, bands);
        ASSERT_EQ(inBands.size(), bySdl.size());
        int shownByRows = 0;
        for (size_t k = 0; k < inBands.size(); ++k) {
            const Frame& f = inBands[k];
            SCOPED_TRACE(f.what);
            EXPECT_FALSE(bySdl[k].byRows) << "drawn by SDL, the output is shown whole";
            const std::vector<Uint8>& a = f.bytes;
            const std::vector<Uint8>& b = bySdl[k].bytes;
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i] != b[i]) {
                    ADD_FAILURE() << "in bands, the output differs from SDL's first at row " << rowOf(i) << ", column "
                                  << i % static_cast<size_t>(surface->pitch) / 4;
                    break;
                }
            if (!f.byRows) continue;
            // Shown by rows: every row of the output changed since the last frame among them.
            ++shownByRows;
            ASSERT_GT(k, 0u);
            const std::vector<Uint8>& before = inBands[k - 1].bytes;
            const auto pitch = static_cast<size_t>(surface->pitch);
            for (int y = 0; y < surface->h; ++y) {
                bool shown = false;
                for (auto [y0, y1] : f.rows) shown = shown || (y >= y0 && y < y1);
                const size_t at = static_cast<size_t>(y) * pitch;
                if (!shown && !std::equal(a.begin() + static_cast<long>(at), a.begin() + static_cast<long>(at + pitch),
                                          before.begin() + static_cast<long>(at))) {
                    ADD_FAILURE() << "output row " << y << " changed but is not among the rows to show";
                    break;
                }
            }
        }
        // A frame of another shape put on the output by rows is shown by rows (resized but
        // not laid out again, it is scaled onto the output, and shown whole).
        if (GetParam().w == GetParam().laidW) EXPECT_GT(shownByRows, static_cast<int>(inBands.size()) / 3);
    }
};

TEST_P(ShapedOutput, EveryFrameHoldsTheBytesOfSdlsFrameOnOneBand) { compareWithSdl(1); }
TEST_P(ShapedOutput, EveryFrameHoldsTheBytesOfSdlsFrameOnSevenBands) { compareWithSdl(7); }
TEST_P(ShapedOutput, EveryFrameHoldsTheBytesOfSdlsFrameOnTheMachinesBands) { compareWithSdl(0); }

// 270 x 480 is the layout's frame in each: above and below it, beside it, and scaled.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapedOutput,
                         ::testing::Values(OutputShape{"Taller", 270, 560, 270, 560}, OutputShape{"Wider", 330, 480, 330, 480},
                                           OutputShape{"ResizedNotLaidOut", 300, 600, 270, 560}),
                         [](const ::testing::TestParamInfo<OutputShape>& i) { return std::string(i.param.what); });

}  // namespace
