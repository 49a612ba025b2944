#pragma once
// Loading of the game's assets by path, relative to the asset root, without extension
// unless said otherwise. Everything is cached by path. A missing or broken file is logged
// once per path and gives null; a later call looks for it again (it may have appeared).
//
// The root: setRoot(), else $HOLDLINE_ASSETS, else <folder of the executable>/assets when
// that folder exists, else ./assets.
//
// Sprites: NAME.png, else NAME.svg. A PNG without meta file shows one pixel per point.
// An SVG is rasterised at 3x its logical size (3 pixels per point), so it stays crisp on
// high-density screens. Loading reads sizes only: a PNG's pixel size comes from its header
// and its pixels are decoded the first time they are used (see Texture); an SVG with a
// logical size in its meta file is rasterised on first use too, one without is rasterised
// at load (its size is in the SVG itself). A PNG whose header is not a PNG's fails at load. An optional meta file beside the image,
// NAME.meta.json = {"points": [w, h], "pivot": [x, y]}, gives the logical size in points
// (100 points per world unit; a 3x PNG of a 40 x 40 point icon is 120 x 120 pixels with
// "points": [40, 40]) and the pivot (fractions from the lower left corner; default centre).
//
// Sprite folders: every sprite under the folder, subfolders included, in the byte order
// of their paths relative to the folder ("b.png" < "boss/a.png" < "c.png"), a PNG and an
// SVG of the same stem counting once. A file `_order.txt` in the folder overrides that
// order: one entry per line, the path of a sprite relative to the folder without its
// extension ("walk_1", "boss/walk_1"); an entry may repeat (the sprite appears twice);
// blank lines and lines starting with '#' are skipped; a listed sprite that does not
// exist is logged and skipped; sprites not listed follow in byte order. Sprite names are
// file stems, so a folder can hold several sprites of the same name (in subfolders).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/resources/Font.h"
#include "runtime/resources/Sprite.h"

namespace rt {

class AudioClip;

class Resources {
public:
    // An empty dir goes back to the default root (looked up again on the next use).
    static void setRoot(std::string dir);
    static const std::string& root();
    // root + "/" + relative path (a file that may or may not exist).
    static std::string fullPath(std::string_view relative);

    static std::shared_ptr<Sprite> loadSprite(std::string_view path);
    static std::vector<std::shared_ptr<Sprite>> loadSpriteFolder(std::string_view folder);
    static std::shared_ptr<Texture> loadTexture(std::string_view path);
    // "templates/notice" reads templates/notice.json. Bad JSON: logged with the file, line
    // and column, null. The pointer stays valid until clearCache().
    static const nlohmann::json* loadTemplate(std::string_view path);
    // NAME.ogg, else NAME.wav.
    static std::shared_ptr<AudioClip> loadAudio(std::string_view path);
    // The exact path with its extension, e.g. "tables/cards.csv".
    static std::optional<std::string> loadText(std::string_view path);
    // NAME.ttf.
    static std::shared_ptr<Font> loadFont(std::string_view path);

    // Forgets every cached resource and every "already logged" mark. Loaded objects that
    // are still held elsewhere stay valid.
    static void clearCache();
    // Counts the clearCache() calls: what was built from a cached template before the last
    // one may not match the template any more.
    static uint64_t cacheGeneration();
};

}  // namespace rt
