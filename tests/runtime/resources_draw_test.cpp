// Sprites loaded from files are drawn from pixels decoded at their first draw; a file whose
// pixels cannot be decoded draws nothing, is logged once, and the frame goes on. Once drawn,
// the decoded pixels are let go (the renderer's copy holds them), and the copies of images
// not drawn for a while go past their bound: drawn again, the files are decoded anew.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "runtime/render/SpriteRenderer.h"

namespace fs = std::filesystem;
using rtest::Rgb;

namespace {

class LazySpriteDraw : public rtest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "holdline-lazydraw-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        rt::Resources::setRoot(root.string());
        rt::Resources::clearCache();
    }
    void TearDown() override {
        rt::Resources::clearCache();
        rt::Resources::setRoot(HOLDLINE_ASSETS);
        std::error_code ec;
        fs::remove_all(root, ec);
        RenderFixture::TearDown();
    }
    // A w x h PNG of one colour; `spoil` keeps its header (size) and makes the rest junk.
    void png(const std::string& rel, int w, int h, Uint8 r, Uint8 g, Uint8 b, bool spoil = false) {
        fs::path file = root / rel;
        fs::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
        if (!spoil) return;
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        bytes.resize(33);  // signature and IHDR
        bytes += "junk instead of image data";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    rt::SpriteRenderer* place(const std::string& path, float x) {
        rt::Object* o = scene->createObject(path);
        o->transform().setLocalPosition({x, 0, 0});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = rt::Resources::loadSprite(path);
        return sr;
    }
    fs::path root;
};

TEST_F(LazySpriteDraw, DecodedAtFirstDrawAndASpoiltFileDrawsNothing) {
    addCamera();
    png("sprites/red.png", 40, 40, 255, 0, 0);
    png("sprites/spoilt.png", 40, 40, 0, 0, 255, true);
    auto* red = place("sprites/red", -0.5f);
    auto* spoilt = place("sprites/spoilt", 0.5f);
    ASSERT_TRUE(red->sprite && spoilt->sprite);
    EXPECT_FALSE(red->sprite->texture->pixelsLoaded());
    EXPECT_FLOAT_EQ(spoilt->sprite->worldSize().x, 0.4f);  // its size is known from the header

    const long decodes = rt::Texture::decodeCount();
    for (int i = 0; i < 2; ++i) draw();
    EXPECT_EQ(rt::Texture::decodeCount(), decodes + 2);  // each file once
    EXPECT_FALSE(red->sprite->texture->pixelsLoaded());  // the renderer's copy holds them
    EXPECT_NE(red->sprite->texture->gpuTexture(renderer), nullptr);
    EXPECT_EQ(probe(-0.5f, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(probe(0.5f, 0), (Rgb{0, 0, 0}));
    size_t logged = 0;
    for (const auto& l : rt::Log::lines()) logged += l.text.find("\"sprites/spoilt\"") != std::string::npos;
    EXPECT_EQ(logged, 1u);
}

// Twelve images of 4 MB each, all drawn once, then only one of them for eleven seconds: the
// renderer's copies are held within 16 MB, the images let go being those drawn longest ago,
// never the one on the screen; shown again, they are decoded anew and look the same.
TEST_F(LazySpriteDraw, CopiesOfImagesNotDrawnForAWhileGoPastTheirBound) {
    addCamera();
    constexpr int kImages = 12;
    std::vector<rt::SpriteRenderer*> sprites;
    for (int i = 0; i < kImages; ++i) {
        const std::string name = "sprites/big" + std::to_string(i);
        png(name + ".png", 1024, 1024, static_cast<Uint8>(20 * i), 200, 0);
        sprites.push_back(place(name, 0));
        sprites.back()->sortingOrder = i;  // the last one on top
    }
    frame();
    EXPECT_EQ(probe(0, 0), (Rgb{20 * (kImages - 1), 200, 0}));
    for (int i = 0; i + 1 < kImages; ++i) sprites[i]->object()->setActive(false);
    for (int f = 0; f < 660; ++f) frame();
    auto kept = [&] {
        int n = 0;
        for (auto* s : sprites) n += s->sprite->texture->gpuTexture(renderer) != nullptr;
        return n;
    };
    EXPECT_LE(kept(), 4);  // 16 MB hold four of them
    EXPECT_GE(kept(), 1);
    EXPECT_NE(sprites.back()->sprite->texture->gpuTexture(renderer), nullptr);
    for (int i = 0; i + 1 < kImages; ++i) {
        sprites[i]->object()->setActive(i == 3);
        if (i == 3) sprites.back()->object()->setActive(false);
    }
    const long decodes = rt::Texture::decodeCount();
    frame();
    EXPECT_EQ(probe(0, 0), (Rgb{60, 200, 0}));
    EXPECT_LE(rt::Texture::decodeCount(), decodes + 1);
}

}  // namespace
