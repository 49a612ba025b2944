// artgen: draws every sprite of the game from code and writes PNG files (at 3x
// their size in points) with a NAME.meta.json beside each giving the logical
// size in points and the pivot.
//
//   artgen OUT_DIR [--jobs N] [--svg]     (--svg also keeps the SVG sources)
//
// Output is reproducible: no timestamps, fixed seeds, a fixed order.
#include "Svg.h"
#include "strings/Art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace art {

// Gathers the sprites into one list, checks it for duplicates, empties the output folders and then
// rasterises the entries on several threads. A key in a known group goes to that group's fixed
// folder; another key is split at its last slash, so "a/b/c" gives folder "a/b" and name "c", and
// a key without a slash gets an empty folder. main fills the list completely before a worker
// starts. After that the workers only read it and share an atomic index that hands out the
// entries.
std::pair<std::string, std::string> placeOfKey(std::string_view key) {
    auto sep = key.find(strings::keySeparator);
    std::string_view group = sep == std::string_view::npos ? std::string_view{} : key.substr(0, sep);
    std::string_view name = sep == std::string_view::npos ? key : key.substr(sep + 1);
    if (group == strings::groupMenu) return {std::string(strings::spriteFolderMenu), std::string(name)};
    if (group == strings::groupWeapon) return {std::string(strings::spriteFolderWeapon), std::string(name)};
    if (group == strings::groupItems) return {std::string(strings::spriteFolderItems), std::string(name)};
    if (group == strings::groupCards || group == strings::groupGuardians)
        return {std::string(strings::spriteFolderCardsGuardians), std::string(name)};
    auto slash = key.rfind('/');
    if (slash == std::string_view::npos) return {"", std::string(key)};
    return {std::string(key.substr(0, slash)), std::string(key.substr(slash + 1))};
}

// Sets only the pixel scale; the pivot and the logical scale keep the values SpriteOut gives them.
void put(Sink& sink, std::string_view key, Svg s, double scale) {
    auto [folder, name] = placeOfKey(key);
    SpriteOut o{folder, name, std::move(s)};
    o.scale = scale;
    sink.push_back(std::move(o));
}

}  // namespace art

namespace {

// Binary mode keeps line ends the same on every platform. A file that could not be opened leaves
// the stream failed, so the one test at the end covers that too.
bool writeFile(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
    return bool(f);
}

// Runs on several threads at once: it writes only files named after its own sprite, which the
// uniqueness check in main keeps distinct. On failure it fills error and returns false.
bool render(const art::SpriteOut& s, const fs::path& out, bool keepSvg, std::string& error) {
    std::string svg = s.svg.text();
    fs::path dir = out / s.folder;
    // A width of 40.5 at scale 3 is 121.5 and rounds to 122 pixels. A tiny drawing is raised to
    // one pixel, because a zero side would leave the size for SDL_image to choose.
    int w = std::max(1, int(std::lround(s.svg.width() * s.scale)));
    int h = std::max(1, int(std::lround(s.svg.height() * s.scale)));
    // SDL reads straight from the string without copying it, so svg must stay alive and unchanged
    // until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surf) {
        error = fmt::format("{}/{}: could not rasterise: {}", s.folder, s.name, IMG_GetError());
        return false;
    }
    fs::path png = dir / (s.name + ".png");
    int rc = IMG_SavePNG(surf, png.string().c_str());
    SDL_FreeSurface(surf);
    if (rc != 0) {
        error = fmt::format("{}: could not write: {}", png.string(), IMG_GetError());
        return false;
    }
    // The size in points uses logicalScale, not scale: a drawing 50 wide at scale 3 and logical
    // scale 1 is a 150 pixel image with 50 points here. Doubled braces print as single ones.
    std::string meta = fmt::format("{{\"points\":[{},{}],\"pivot\":[{},{}]}}\n", art::num(s.svg.width() * s.logicalScale),
                                   art::num(s.svg.height() * s.logicalScale), art::num(s.pivotX), art::num(s.pivotY));
    if (!writeFile(dir / (s.name + ".meta.json"), meta)) {
        error = fmt::format("{}/{}: could not write meta", s.folder, s.name);
        return false;
    }
    if (keepSvg) writeFile(dir / (s.name + ".svg.txt"), svg);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen OUT_DIR [--jobs N] [--svg]\n");
        return 2;
    }
    fs::path out = argv[1];
    int jobs = 1;
    bool keepSvg = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Text that is no number reads as 0 and becomes one job. A --jobs at the very end, with no
        // value after it, is ignored.
        if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--svg") keepSvg = true;
    }
    auto t0 = std::chrono::steady_clock::now();

    art::Sink sink;
    art::addCharacters(sink);
    art::addWeapons(sink);
    art::addItems(sink);
    art::addInterface(sink);
    art::addScenery(sink);

    // Names must be unique per folder: a duplicate would silently overwrite.
    std::set<std::string> seen;
    // The set is sorted, so a folder comes before those nested in it ("a" before "a/b"), and
    // emptying the parent cannot delete a child that was just created.
    std::set<std::string> folders;
    for (auto& s : sink) {
        std::string id = s.folder + "/" + s.name;
        // This runs before a folder is touched, so a duplicate leaves the earlier output in place.
        if (!seen.insert(id).second) {
            std::fprintf(stderr, "artgen: sprite %s drawn twice\n", id.c_str());
            return 1;
        }
        folders.insert(s.folder);
    }
    // Start from empty folders so that a renamed sprite leaves nothing behind.
    std::error_code ec;
    for (auto& f : folders) {
        fs::remove_all(out / f, ec);
        fs::create_directories(out / f, ec);
        if (ec) {
            std::fprintf(stderr, "artgen: cannot create %s: %s\n", (out / f).string().c_str(), ec.message().c_str());
            return 1;
        }
    }

    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "artgen: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        // Taking an index and advancing it is one atomic step. With 3 sprites and 2 workers, 0, 1
        // and 2 are handed out once, then 3 and 4 end the two loops.
        for (size_t i = nextJob++; i < sink.size(); i = nextJob++) {
            std::string err;
            if (!render(sink[i], out, keepSvg, err)) {
                std::fprintf(stderr, "artgen: %s\n", err.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    // The main thread works as well, so --jobs 4 starts three extra threads.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    IMG_Quit();
    SDL_Quit();

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("artgen: %zu sprites in %zu folders, %.2f s\n", sink.size(), folders.size(), secs);
    return failed ? 1 : 0;
}
