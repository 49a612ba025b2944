// Loading sprites, folders, templates, texts and fonts from a small asset tree made here.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Log.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/TextureAccess.h"

namespace fs = std::filesystem;
using rt::Log;
using rt::Resources;

namespace {

// Counts matching log lines, not matches: a line holding the needle twice still adds one. Tests
// compare the result with 1 to show that a problem was logged exactly once since the last
// Log::clear().
size_t logLinesWith(std::string_view needle) {
    size_t n = 0;
    for (const auto& l : Log::lines())
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

// Gives each test a fresh asset folder. Resources and Log are reached through static calls, so
// their state outlives a test; SetUp resets it and no test depends on what ran before.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template must be a writable
        // string, and tmpl holds the real folder name afterwards.
        std::string tmpl = (fs::temp_directory_path() / "holdline-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        Resources::setRoot(root.string());
        // Tests reuse names such as sprites/f/a, so an entry cached under an earlier root must not
        // answer for this one.
        Resources::clearCache();
        Log::setEcho(false);
        Log::clear();
    }
    void TearDown() override {
        Resources::clearCache();
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Binary mode keeps \r\n and raw bytes exactly as given. The unnamed stream closes at the end
    // of its statement, so the file is complete before a test loads it.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // A w x h PNG filled with one colour.
    void png(const std::string& rel, int w, int h, Uint8 r = 255, Uint8 g = 255, Uint8 b = 255) {
        fs::create_directories((root / rel).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // An ASSERT in a helper leaves only the helper: the failure is recorded, but the calling
        // test runs on.
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        ASSERT_EQ(IMG_SavePNG(s, (root / rel).string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    fs::path root;
};

// Keeps order and repeats. Sprites from different folders can share a name, so tests also compare
// rect.w to tell them apart.
std::vector<std::string> names(const std::vector<std::shared_ptr<rt::Sprite>>& sprites) {
    std::vector<std::string> out;
    for (auto& s : sprites) out.push_back(s->name);
    return out;
}

// Every image has its own width (1 to 4), which identifies the file behind an entry when two are
// both named "a".
TEST_F(ResourcesTest, FolderInPathByteOrderWithSubfoldersAndDuplicateNames) {
    png("sprites/f/b.png", 2, 2);
    png("sprites/f/a.png", 1, 1);
    png("sprites/f/B.png", 3, 3);  // upper case sorts first in byte order
    png("sprites/f/sub/a.png", 4, 4);
    write("sprites/f/a.meta.json", R"({"pivot": [0, 1]})");  // not a sprite itself
    write("sprites/f/notes.txt", "not a sprite");
    // The trailing slash is deliberate; other tests pass the folder without one.
    auto list = Resources::loadSpriteFolder("sprites/f/");
    // 'B' (0x42) sorts before 'a' (0x61), and sub/a comes last because 's' follows 'b'. Names
    // carry neither folder nor extension.
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "a", "b", "a"}));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1]->rect.w, 1);  // the folder's own a, then sub/a
    EXPECT_EQ(list[3]->rect.w, 4);
    // Comparing the pointers shows that both routes return one shared object, not two equal ones.
    EXPECT_EQ(list[1], Resources::loadSprite("sprites/f/a"));  // shared with direct loads
    // The meta file yields no entry of its own, yet its pivot reaches the sprite beside it.
    EXPECT_EQ(list[1]->pivot, (rt::Vec2{0, 1}));
}

TEST_F(ResourcesTest, OrderFileOverridesAndMayRepeat) {
    png("sprites/f/a.png", 1, 1);
    png("sprites/f/b.png", 2, 2);
    png("sprites/f/c.png", 3, 3);
    png("sprites/f/sub/a.png", 4, 4);
    write("sprites/f/_order.txt", "c\r\nsub/a\n\n# comment\n  a  \nc\nghost\n");
    auto list = Resources::loadSpriteFolder("sprites/f");
    // Listed entries in their order (c twice), then the unlisted b; the unknown one is skipped.
    EXPECT_EQ(names(list), (std::vector<std::string>{"c", "a", "a", "c", "b"}));
    ASSERT_EQ(list.size(), 5u);
    // Width 4 is sub/a and width 1 is the folder's own a, so the path in the order file picks
    // between equal names.
    EXPECT_EQ(list[1]->rect.w, 4);
    EXPECT_EQ(list[2]->rect.w, 1);
    // A repeated entry is the same sprite object listed again, not a second load.
    EXPECT_EQ(list[0], list[3]);
    EXPECT_EQ(logLinesWith("sprites/f/_order.txt:7"), 1u);
    EXPECT_TRUE(Log::contains("ghost"));
    // The same order every time.
    EXPECT_EQ(names(Resources::loadSpriteFolder("sprites/f")), names(list));
}

TEST_F(ResourcesTest, LogicalSizeFromMetaOrPixels) {
    png("plain.png", 30, 20);
    png("hi.png", 120, 90);  // 3x art of a 40 x 30 point sprite
    write("hi.meta.json", R"({"points": [40, 30], "pivot": [0.5, 0]})");
    png("badmeta.png", 8, 6);
    // A zero and a negative size: neither can be a sprite's size, so the loader must fall back to
    // the pixels and log the file.
    write("badmeta.meta.json", R"({"points": [0, -3]})");

    auto plain = Resources::loadSprite("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "plain");
    EXPECT_EQ(plain->sizePoints(), (rt::Vec2{30, 20}));
    // 100 points make one world unit, so 30 points are 0.3 wide.
    EXPECT_FLOAT_EQ(plain->worldSize().x, 0.3f);
    EXPECT_EQ(plain->pivot, (rt::Vec2{0.5f, 0.5f}));

    auto hi = Resources::loadSprite("hi");
    ASSERT_TRUE(hi);
    EXPECT_EQ(hi->texture->width(), 120);
    EXPECT_EQ(hi->sizePoints(), (rt::Vec2{40, 30}));
    EXPECT_FLOAT_EQ(hi->worldSize().y, 0.3f);
    // Pixels over world width: 120 px across 40 points, or 0.4 units, gives 300. The plain 1x
    // image would give 100.
    EXPECT_FLOAT_EQ(hi->pixelsPerUnit, 300.f);
    EXPECT_EQ(hi->pivot, (rt::Vec2{0.5f, 0}));

    auto bad = Resources::loadSprite("badmeta");  // a broken meta keeps the pixel size
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->sizePoints(), (rt::Vec2{8, 6}));
    EXPECT_TRUE(Log::contains("badmeta.meta.json"));
}

TEST_F(ResourcesTest, SvgRasterisedAtThreeTimesItsSize) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
        R"(<rect x="0" y="0" width="20" height="10" fill="#ff0000"/></svg>)";
    write("icons/flag.svg", svg);
    write("icons/big.svg", svg);
    // Doubles the size the SVG itself states, so the raster must follow the meta: 40 points times
    // 3 is 120 px, where the SVG's own 20 would give 60.
    write("icons/big.meta.json", R"({"points": [40, 20]})");

    auto flag = Resources::loadSprite("icons/flag");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->texture->width(), 60);
    EXPECT_EQ(flag->texture->height(), 30);
    EXPECT_EQ(flag->sizePoints(), (rt::Vec2{20, 10}));
    SDL_Surface* s = rt::detail::TextureAccess::surface(*flag->texture);
    // The pixel read below treats four bytes as one Uint32, which holds only for a 32-bit format,
    // so the test stops here on any other.
    ASSERT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    Uint8 r, g, b, a;
    // pitch is in bytes, so pitch / 4 is the row length in pixels. Row 15, column 30 is the middle
    // of the 60 x 30 raster, away from any softened edge.
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[15 * (s->pitch / 4) + 30], s->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(a, 255);

    auto big = Resources::loadSprite("icons/big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->texture->width(), 120);
    EXPECT_EQ(big->sizePoints(), (rt::Vec2{40, 20}));
}

// Images past the pixel budget are refused from their stated size, before a decode: a
// 20000 x 20000 SVG once took 1.6 GB on its way to a smaller raster.
TEST_F(ResourcesTest, ImagesPastThePixelBudgetAreRefusedBeforeDecoding) {
    // A PNG header alone says the size (no pixels follow: a decode would fail).
    auto pngHeader = [&](const std::string& rel, uint32_t w, uint32_t h) {
        // The explicit length is needed because the literal contains zero bytes, at which a plain
        // C string would end. The 16 bytes are the signature (8), the chunk length (4) and the
        // chunk type (4).
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores width and then height as four bytes each, highest first: 4096 becomes 00 00
        // 10 00.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
        // The five zero bytes fill the rest of the 13-byte IHDR data, after the two sizes.
        write(rel, b + std::string(5, '\0'));
    };
    // These three sizes bracket the limit: 16 times the pixels of 4096 x 4096, twice as many, and
    // exactly as many.
    pngHeader("huge.png", 16384, 16384);
    pngHeader("wide.png", 8192, 4096);
    pngHeader("edge.png", 4096, 4096);
    const std::string rect = R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    write("vast.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)" + rect);
    // Has no width or height, so the viewBox must count as the stated size for the budget to
    // apply.
    write("boxed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9000 9000">)" + rect);
    write("sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg">)" + rect);
    write("vast_meta.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">)" + rect);
    write("vast_meta.meta.json", R"({"points": [10, 10]})");  // the meta's size is the one used

    for (const char* name : {"huge", "wide", "vast", "boxed"}) {
        // Without this, the message logged for an earlier name would satisfy the check for the
        // next one.
        Log::clear();
        EXPECT_EQ(Resources::loadSprite(name), nullptr) << name;
        EXPECT_TRUE(Log::contains("past the budget of 4096 x 4096")) << name;
    }
    // Neither width, height nor viewBox: refused with a message of its own, since there is no size
    // to hold against the budget.
    EXPECT_EQ(Resources::loadSprite("sizeless"), nullptr);
    EXPECT_TRUE(Log::contains("states no size"));
    auto edge = Resources::loadTexture("edge");  // at the budget: taken (decoded on first use)
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->width(), 4096);
    auto fine = Resources::loadSprite("vast_meta");
    ASSERT_TRUE(fine);
    // 10 points at three pixels each; the 20000 in the SVG no longer matters once the meta states
    // a size.
    EXPECT_EQ(fine->texture->width(), 30);
}

TEST_F(ResourcesTest, SvgStatedSizesReadTheirUnits) {
    // Completes each head below, which leaves its svg element open.
    const std::string rect = R"(<rect width="1" height="1"/></svg>)";
    // In order: px and single quotes; inches and points at 96 units per inch (0.5in and 36pt are
    // both 48), with stroke-width not mistaken for width; percentages, which give way to the
    // viewBox, here with commas; a lone width, whose height follows the viewBox ratio (40 * 10 /
    // 20 = 20); and fractions, rounded up from 7.2 x 3.1 to 8 x 4.
    const std::pair<const char*, rt::Vec2> cases[] = {
        {R"(<?xml version="1.0"?><!-- a comment --><svg width="24px" height='12'>)", {24, 12}},
        {R"(<svg stroke-width="3" width="0.5in" height="36pt">)", {48, 48}},
        {R"(<svg width="100%" height="100%" viewBox="0,0,30,15">)", {30, 15}},
        {R"(<svg width="40" viewBox="0 0 20 10">)", {40, 20}},
        {R"(<svg viewBox="0 0 7.2 3.1">)", {8, 4}},
    };
    int i = 0;
    for (const auto& [head, points] : cases) {
        // A new name per case (s0, s1 and so on) keeps a cached sprite from answering for the next
        // head.
        std::string name = "s" + std::to_string(i++);
        write(name + ".svg", std::string(head) + rect);
        auto sp = Resources::loadSprite(name);
        ASSERT_TRUE(sp) << head;
        EXPECT_EQ(sp->sizePoints(), points) << head;
    }
}

TEST_F(ResourcesTest, PngWinsOverSvgOfTheSameName) {
    png("x.png", 5, 5);
    // At three pixels per point this would be 27 px wide, so a width of 5 can only come from the
    // PNG.
    write("x.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)");
    auto x = Resources::loadSprite("x");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->texture->width(), 5);
    // The empty path is the root itself. The pair counts as one sprite in a folder listing too.
    EXPECT_EQ(Resources::loadSpriteFolder("").size(), 1u);
}

TEST_F(ResourcesTest, MissingResourcesAreNullAndLoggedOncePerPath) {
    // The second round repeats every miss, so a loader that logged each time would fail the count
    // of 1 below.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Resources::loadSprite("sprites/none"), nullptr);
        EXPECT_EQ(Resources::loadTexture("sprites/none"), nullptr);
        EXPECT_EQ(Resources::loadAudio("sounds/none"), nullptr);
        EXPECT_EQ(Resources::loadFont("fonts/none"), nullptr);
        EXPECT_EQ(Resources::loadTemplate("templates/none"), nullptr);
        EXPECT_FALSE(Resources::loadText("tables/none.csv").has_value());
        EXPECT_TRUE(Resources::loadSpriteFolder("sprites/nofolder").empty());
    }
    // sprites/none was asked for as a sprite and as a texture, in two rounds, and still has a
    // single line. The quotes in the needle keep a longer path from matching.
    for (const char* p : {"sprites/none", "sounds/none", "fonts/none", "templates/none", "tables/none.csv", "sprites/nofolder"})
        EXPECT_EQ(logLinesWith(std::string("\"") + p + "\""), 1u) << p;

    // A file that appears later is found: misses are not remembered.
    write("tables/none.csv", "a,b\n1,2\n");
    // Comparing the optional with a string is true only when it holds a value and that value is
    // equal.
    EXPECT_EQ(Resources::loadText("tables/none.csv"), "a,b\n1,2\n");
    png("sprites/none.png", 2, 2);
    EXPECT_TRUE(Resources::loadSprite("sprites/none"));
}

TEST_F(ResourcesTest, BrokenFilesAreNullAndLogged) {
    write("sprites/junk.png", "not a png at all");
    write("sounds/junk.wav", "RIFF....nope");
    // The libraries keep some memory of these two (the sanitizer build's suppressions).
    write("sprites/junksvg.svg", R"(<svg width="8" height="8"><path d="M 0 0 L 8 8 z)" + std::string(64, '\x01'));
    write("sounds/junkogg.ogg", "OggS" + std::string(60, '\x07'));
    EXPECT_EQ(Resources::loadSprite("sprites/junk"), nullptr);
    EXPECT_EQ(Resources::loadAudio("sounds/junk"), nullptr);
    EXPECT_EQ(logLinesWith("\"sprites/junk\""), 1u);
    EXPECT_EQ(logLinesWith("\"sounds/junk\""), 1u);
    // An SVG with a meta file is rasterised on first use: a body that is no drawing fails then.
    write("sprites/junkmeta.svg", "not an svg at all");
    write("sprites/junkmeta.meta.json", R"({"points": [10, 10]})");
    // Both outcomes are accepted: a null sprite at load, or a sprite whose surface is null on
    // first use.
    if (auto sp = Resources::loadSprite("sprites/junkmeta")) {
        EXPECT_EQ(rt::detail::TextureAccess::surface(*sp->texture), nullptr);
    }
    // Whichever step fails, the file must be reported once, not at load and again at first use.
    EXPECT_EQ(logLinesWith("junkmeta"), 1u);
    // Whatever the libraries make of them (a sprite, a silent clip, nothing), nothing breaks.
    if (auto svg = Resources::loadSprite("sprites/junksvg")) {
        EXPECT_NE(rt::detail::TextureAccess::surface(*svg->texture), nullptr);
    }
    if (auto ogg = Resources::loadAudio("sounds/junkogg")) {
        EXPECT_GE(ogg->length(), 0.f);
    }
}

// Keeps a PNG's signature and IHDR chunk (its size) and replaces the rest with junk.
void spoilPngBody(const fs::path& file) {
    std::string bytes;
    {
        // The inner scope closes this reader before the same file is truncated and rewritten
        // below.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guarantees that the resize cuts bytes off and never pads a shorter file.
    ASSERT_GT(bytes.size(), 33u);
    bytes.resize(33);  // 8 signature bytes, then IHDR: length, type, 13 bytes of data, CRC
    // Framed like a real chunk: length 16, type IDAT, 16 bytes of junk, then 4 bytes in the
    // checksum's place. The count of 28 is explicit because the literal starts with zero bytes.
    bytes += std::string("\0\0\0\x10IDATjunkjunkjunkjunk????", 28);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(ResourcesTest, LoadsReadSizesOnlyAndDecodeOnFirstUse) {
    png("sprites/lazy/good.png", 6, 4, 0, 255, 0);
    png("sprites/lazy/broken.png", 9, 7);
    spoilPngBody(root / "sprites/lazy/broken.png");
    write("sprites/lazy/vec.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2">)"
                                  R"(<rect width="4" height="2" fill="#0000ff"/></svg>)");
    write("sprites/lazy/vec.meta.json", R"({"points": [10, 5]})");

    // The counter runs on across tests, so later checks are relative to this value.
    long before = rt::Texture::decodeCount();
    auto list = Resources::loadSpriteFolder("sprites/lazy");
    ASSERT_EQ(names(list), (std::vector<std::string>{"broken", "good", "vec"}));
    EXPECT_EQ(Resources::loadSprite("sprites/lazy/good"), list[1]);
    EXPECT_EQ(rt::Texture::decodeCount(), before);
    for (auto& sp : list) EXPECT_FALSE(sp->texture->pixelsLoaded()) << sp->name;
    EXPECT_EQ(list[0]->rect.w, 9);  // sizes from the headers and the meta
    EXPECT_EQ(list[0]->rect.h, 7);
    EXPECT_EQ(list[1]->sizePoints(), (rt::Vec2{6, 4}));
    EXPECT_EQ(list[2]->texture->width(), 30);
    EXPECT_EQ(list[2]->sizePoints(), (rt::Vec2{10, 5}));
    // The spoilt PNG must not be noticed yet, because its header is intact and nothing has read
    // past it.
    EXPECT_TRUE(Log::lines().empty());

    SDL_Surface* good = rt::detail::TextureAccess::surface(*list[1]->texture);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->w, 6);
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(good->pixels)[0], good->format, &r, &g, &b, &a);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rt::detail::TextureAccess::surface(*list[1]->texture), good);  // decoded once
    // Asking twice for the same surface adds one decode, not two.
    EXPECT_EQ(rt::Texture::decodeCount(), before + 1);
    SDL_Surface* vec = rt::detail::TextureAccess::surface(*list[2]->texture);
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(vec->w, 30);
    EXPECT_EQ(vec->h, 15);

    // The spoilt file: no pixels, logged on its first use only, never tried again.
    EXPECT_EQ(rt::detail::TextureAccess::surface(*list[0]->texture), nullptr);
    EXPECT_EQ(list[0]->texture->surfaceHandle(), nullptr);
    EXPECT_EQ(logLinesWith("\"sprites/lazy/broken\""), 1u);
    // Three tries: good, vec and the failed one for broken. The failure counts as a decode, and
    // the surfaceHandle() call after it adds none.
    EXPECT_EQ(rt::Texture::decodeCount(), before + 3);
}

TEST_F(ResourcesTest, BadTemplateJsonNamesFileLineAndColumn) {
    write("templates/bad.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n");
    EXPECT_EQ(Resources::loadTemplate("templates/bad"), nullptr);
    EXPECT_TRUE(Log::contains("templates/bad.json:3:8:")) << (Log::lines().empty() ? "" : Log::lines().back().text);
    EXPECT_EQ(Resources::loadTemplate("templates/bad"), nullptr);
    // The second load fails again but adds no log line.
    EXPECT_EQ(logLinesWith("templates/bad.json"), 1u);

    write("templates/cut.json", "{\"a\": [1, 2");
    EXPECT_EQ(Resources::loadTemplate("templates/cut"), nullptr);
    EXPECT_TRUE(Log::contains("templates/cut.json:1:"));
}

TEST_F(ResourcesTest, TemplatesAndTextsAreCached) {
    // The // comment inside the JSON is part of the test: the template loader has to accept it.
    write("templates/ok.json", "{\"name\": \"Notice\", // the object's name\n \"children\": []}");
    const nlohmann::json* t = Resources::loadTemplate("templates/ok");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((*t)["name"], "Notice");
    // Changes the file behind a cached template. The same pointer must come back until
    // clearCache(), after which the new text is read.
    write("templates/ok.json", "{\"name\": \"Changed\"}");
    EXPECT_EQ(Resources::loadTemplate("templates/ok"), t);

    // These bytes are no real font: loadFont has to return a handle without parsing the file.
    write("fonts/Face.ttf", "ttf bytes");
    auto f = Resources::loadFont("fonts/Face");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->filePath(), (root / "fonts/Face.ttf").string());
    EXPECT_EQ(Resources::loadFont("fonts/Face"), f);

    png("s.png", 2, 2);
    auto s = Resources::loadSprite("s");
    EXPECT_EQ(Resources::loadSprite("s"), s);
    EXPECT_EQ(Resources::loadTexture("s"), s->texture);
    Resources::clearCache();
    EXPECT_NE(Resources::loadTemplate("templates/ok"), nullptr);
    EXPECT_EQ((*Resources::loadTemplate("templates/ok"))["name"], "Changed");
}

// Runs without the fixture because it tests how the root itself is chosen. It changes the process
// environment, so it must put both the variable and the root back.
TEST(ResourcesRoot, FromTheEnvironmentElseBesideTheExecutableElseHere) {
    const char* env = std::getenv("HOLDLINE_ASSETS");
    // Copied at once, since the pointer from getenv may become invalid when setenv or unsetenv
    // runs.
    std::string saved = env ? env : "";
    setenv("HOLDLINE_ASSETS", "/tmp/some/assets/", 1);
    // An empty root makes Resources choose one again, so this call has to follow each change of
    // the variable.
    Resources::setRoot("");
    EXPECT_EQ(Resources::root(), "/tmp/some/assets");
    EXPECT_EQ(Resources::fullPath("templates/a.json"), "/tmp/some/assets/templates/a.json");

    unsetenv("HOLDLINE_ASSETS");
    Resources::setRoot("");
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    // SDL's base path ends with a separator, so the folder name is appended directly. The string
    // is copied before SDL_free releases it.
    std::string besideExe = std::string(base) + "assets";
    SDL_free(base);
    // Either result is right, depending on whether an assets folder lies beside the test binary.
    EXPECT_EQ(Resources::root(), fs::is_directory(besideExe) ? besideExe : std::string("./assets"));

    // The variable is restored before the last setRoot, so the root left for later tests comes
    // from the original environment.
    if (!saved.empty()) setenv("HOLDLINE_ASSETS", saved.c_str(), 1);
    Resources::setRoot("");
}

}  // namespace
