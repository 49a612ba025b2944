// contact-sheet: renders every sprite of each sprite folder into one PNG, on a
// checkerboard with its name under it, for people to look at the art.
//
//   contact-sheet ASSETS_DIR OUT_DIR [--scale S] [--only FOLDER]
//
// S is the display scale in pixels per point (default 2). Headless.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Takes each folder under ASSETS_DIR/sprites in name order and hands it to sheet, which loads the
// PNGs into a list of Items, sizes one common cell from the largest of them and draws them row by
// row. The size in points comes from readPoints when a sprite has metadata and sets how large the
// sprite appears, whatever its pixel size. An Item does not free its surface, and copies share the
// pointer; sheet releases each one after drawing it. Failures to save are gathered in main and
// become the exit status.
struct Item {
    std::string name;
    SDL_Surface* image = nullptr;
    double pw = 0, ph = 0;  // size in points
};

// Searches the text for the first "points" pair instead of parsing the JSON: "points": [32, 48.5]
// gives w 32 and h 48.5. When it returns false, w and h are unchanged and the caller must supply a
// size.
bool readPoints(const fs::path& meta, double& w, double& h) {
    std::ifstream f(meta);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    std::smatch m;
    std::string t = ss.str();
    std::regex re("\"points\"\\s*:\\s*\\[\\s*([0-9.]+)\\s*,\\s*([0-9.]+)");
    if (!std::regex_search(t, m, re)) return false;
    w = std::stod(m[1]);
    h = std::stod(m[2]);
    return true;
}

void checker(SDL_Surface* s, SDL_Rect r) {
    const int cell = 8;
    for (int y = r.y; y < r.y + r.h; y += cell)
        for (int x = r.x; x < r.x + r.w; x += cell) {
            // Counted from the corner of r, not of the sheet, so the pattern starts with the same
            // shade in every cell.
            bool odd = ((x - r.x) / cell + (y - r.y) / cell) % 2;
            // Squares at the right and bottom edges are cut to stay inside r: a width of 340 ends
            // in a square 4 pixels wide.
            SDL_Rect c{x, y, std::min(cell, r.x + r.w - x), std::min(cell, r.y + r.h - y)};
            SDL_FillRect(s, &c, odd ? SDL_MapRGB(s->format, 0x9a, 0xa4, 0xad) : SDL_MapRGB(s->format, 0xb4, 0xbd, 0xc4));
        }
}

int sheet(const fs::path& folder, const fs::path& outFile, double scale, TTF_Font* font) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".png") files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the layout the same from run to run.
    std::sort(files.begin(), files.end());
    // A folder without PNGs counts as success and writes no sheet.
    if (files.empty()) return 0;
    std::vector<Item> items;
    double maxW = 0, maxH = 0;
    for (auto& p : files) {
        Item it;
        it.name = p.stem().string();
        it.image = IMG_Load(p.string().c_str());
        if (!it.image) continue;
        fs::path meta = p;
        // Replaces only the last extension, so hero.png looks for hero.meta.json.
        meta.replace_extension(".meta.json");
        if (!readPoints(meta, it.pw, it.ph)) { it.pw = it.image->w; it.ph = it.image->h; }
        maxW = std::max(maxW, it.pw);
        maxH = std::max(maxH, it.ph);
        items.push_back(it);
    }
    // Cells fit the largest sprite, capped so that big pictures are shrunk.
    int cellW = std::clamp(int(maxW * scale), 48, 340) + 12;
    // The 26 extra pixels are 4 above the picture and 22 below it for the name.
    int cellH = std::clamp(int(maxH * scale), 48, 340) + 26;
    int cols = std::max(1, std::min(int(items.size()), 2400 / cellW));
    // Rounds up so that a part-filled last row gets its space: 13 sprites in 6 columns need 3
    // rows.
    int rows = (int(items.size()) + cols - 1) / cols;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0x2a, 0x2e, 0x36));
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        int cx = int(i % cols) * cellW, cy = int(i / cols) * cellH;
        SDL_Rect box{cx + 6, cy + 4, cellW - 12, cellH - 26};
        checker(out, box);
        // Never enlarges beyond the asked scale, and shrinks by the tighter side. At scale 2 a
        // sprite of 400 by 100 points in a box 340 by 200 gets k = 0.85 and is drawn 340 by 85.
        // The floor of 1.0 avoids dividing by a zero size.
        double k = std::min({scale, box.w / std::max(1.0, it.pw), box.h / std::max(1.0, it.ph)});
        int w = std::max(1, int(it.pw * k)), h = std::max(1, int(it.ph * k));
        SDL_Rect dst{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
        // Blending lets the checkerboard show through transparent pixels.
        SDL_SetSurfaceBlendMode(it.image, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(it.image, nullptr, out, &dst);
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, it.name.c_str(), SDL_Color{230, 230, 230, 255});
            if (t) {
                SDL_Rect td{cx + 6, cy + cellH - 20, std::min(t->w, cellW - 12), t->h};
                // Takes only the left part of a name too long for its cell, so it does not run
                // into the next one.
                SDL_Rect src{0, 0, td.w, t->h};
                SDL_BlitSurface(t, &src, out, &td);
                SDL_FreeSurface(t);
            }
        }
        SDL_FreeSurface(it.image);
    }
    int rc = IMG_SavePNG(out, outFile.string().c_str());
    SDL_FreeSurface(out);
    std::printf("contact-sheet: %s (%zu sprites)\n", outFile.string().c_str(), items.size());
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contact-sheet ASSETS_DIR OUT_DIR [--scale S] [--only FOLDER]\n");
        return 2;
    }
    fs::path assets = argv[1], outDir = argv[2];
    double scale = 2;
    std::string only;
    // An option is read only when a value follows it; a last argument standing alone is ignored.
    for (int i = 3; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scale") scale = std::atof(argv[++i]);
        else if (a == "--only") only = argv[++i];
    }
    // No subsystem is started, so no display is needed; surfaces work without one.
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    TTF_Font* font = nullptr;
    // The copy in the assets is tried first, then the system's. If neither opens, font stays null
    // and the sheets come out without names.
    for (fs::path f : {assets / "fonts/DejaVuSans.ttf", fs::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")})
        if (!font && fs::exists(f)) font = TTF_OpenFont(f.string().c_str(), 11);
    fs::create_directories(outDir);
    int rc = 0;
    fs::path sprites = assets / "sprites";
    if (!fs::exists(sprites)) {
        std::fprintf(stderr, "contact-sheet: no sprites under %s\n", assets.string().c_str());
        return 1;
    }
    std::vector<fs::path> folders;
    for (auto& e : fs::directory_iterator(sprites))
        if (e.is_directory()) folders.push_back(e.path());
    std::sort(folders.begin(), folders.end());
    for (auto& f : folders) {
        if (!only.empty() && f.filename() != only) continue;
        // A failed sheet marks the run as failed, but the remaining folders are still drawn.
        rc |= sheet(f, outDir / (f.filename().string() + ".png"), scale, font);
    }
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc ? 1 : 0;
}
