// Every name that the string table, the main scene, the templates and the
// tables give for a sprite, clip, template, table or font must resolve to a
// file of the built assets.
#include "strings/Art.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/Sprite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace strings;

namespace {

// Every path in these tests hangs off this folder, which the build passes in as a macro. Names
// from the string table and the data are relative to it.
const fs::path kRoot = HOLDLINE_ASSETS;

// Binary mode keeps the bytes as they are on disk, which the WAV header offsets and sizes in the
// music test rely on. A file that can't be opened reads as an empty string, so the JSON checks
// then fail on it as a parse error.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Takes a path below the root without its extension, and either picture format will do. The
// extension is appended as text, so a dot inside the name does no harm.
bool spriteFileExists(const std::string& pathNoExt) {
    return fs::exists(kRoot / (pathNoExt + ".png")) || fs::exists(kRoot / (pathNoExt + ".svg"));
}

// The file behind a sprite key: a group word selects its sprite folder, any
// other key is a texture path taken whole.
std::string keyToPath(std::string_view key) {
    // Only the first separator splits the key, so the name part may contain more of them and still
    // ends up below the group's folder.
    auto cut = key.find(keySeparator);
    if (cut == std::string_view::npos) return std::string(key);
    std::string_view group = key.substr(0, cut), name = key.substr(cut + keySeparator.size());
    std::string_view folder;
    // Cards and guardians are two group words over one folder. A key whose first part is no group
    // word comes back whole, which lets full texture paths pass through keyResolves as well. A new
    // group needs a branch here, an entry in the list in resourceResolves and a word in the regex
    // of the tables test.
    if (group == groupMenu) folder = spriteFolderMenu;
    else if (group == groupWeapon) folder = spriteFolderWeapon;
    else if (group == groupItems) folder = spriteFolderItems;
    else if (group == groupCards || group == groupGuardians) folder = spriteFolderCardsGuardians;
    else return std::string(key);
    return std::string(folder) + "/" + std::string(name);
}

bool keyResolves(std::string_view key) { return spriteFileExists(keyToPath(key)); }

bool inFolder(std::string_view folder, const std::string& name) {
    return spriteFileExists(std::string(folder) + "/" + name);
}

// Accepts either sound format. The music test is stricter and looks for the .wav alone, because it
// reads the header.
bool clipExists(std::string_view path) {
    return fs::exists(kRoot / (std::string(path) + ".wav")) || fs::exists(kRoot / (std::string(path) + ".ogg"));
}

// A string_view can't be joined to a string with +, so the name pieces go through this first.
std::string s(std::string_view v) { return std::string(v); }

// Returns the keys that fail instead of asserting on each, so one run of a test lists all the
// gaps. Blank entries are skipped: in the tables they stand for slots that have no picture.
template <class Range>
std::vector<std::string> missingKeys(const Range& keys) {
    std::vector<std::string> out;
    for (auto k : keys)
        if (!k.empty() && !keyResolves(k)) out.push_back(s(k));
    return out;
}

// A resource path or sprite key found in data: checks it by its kind.
bool resourceResolves(const std::string& v, std::string& why) {
    // A match counts only at position 0, so a folder word in the middle of a longer text doesn't
    // make it a resource. On a match, `why` is set before the lookup and holds the kind whether or
    // not the file exists.
    auto starts = [&](std::string_view p) { return v.rfind(p, 0) == 0; };
    // Data may name a whole sprite folder as well as a single sprite, so a directory passes too.
    if (starts("sprites/")) { why = "sprite"; return spriteFileExists(v) || fs::is_directory(kRoot / v); }
    if (starts("sounds/") || starts("music/")) { why = "clip"; return clipExists(v); }
    if (starts("templates/")) { why = "template"; return fs::exists(kRoot / (v + ".json")); }
    if (starts("fonts/")) { why = "font"; return fs::exists(kRoot / (v + ".ttf")); }
    // Table names are accepted with or without their .csv extension.
    if (starts("tables/")) { why = "table"; return fs::exists(kRoot / v) || fs::exists(kRoot / (v + ".csv")); }
    for (auto g : {groupMenu, groupWeapon, groupItems, groupCards, groupGuardians})
        if (starts(s(g) + s(keySeparator))) { why = "sprite key"; return keyResolves(v); }
    why.clear();
    return true;  // not a resource name
}

// Walks the whole tree and builds a readable position on the way, for example "main.json/a[2]/b"
// for field b of the third element of a. Only string values are checked; object keys, numbers,
// booleans and nulls are passed over.
void walkJson(const nlohmann::json& j, const std::string& where, std::vector<std::string>& missing) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) walkJson(v, where + "/" + k, missing);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) walkJson(j[i], where + "[" + std::to_string(i) + "]", missing);
    } else if (j.is_string()) {
        std::string why;
        if (!resourceResolves(j.get<std::string>(), why)) missing.push_back(where + ": " + why + " " + j.get<std::string>());
    }
}

}  // namespace

// Goes through the runtime's own loader, unlike the other tests here, which only look at files. It
// therefore covers decoding and the size in points as well as the presence of a picture.
TEST(AssetsResolve, SpriteFoldersHoldSpritesWithTheirLogicalSize) {
    // Must come before the first load, so that the loader reads from the same folder as the file
    // checks below.
    rt::Resources::setRoot(kRoot.string());
    struct Case { std::string_view folder; size_t atLeast; };
    for (Case c : {Case{spriteFolderHero, 100}, {spriteFolderEnemy, 290}, {spriteFolderMenu, 100}, {spriteFolderWeapon, 150},
                   {spriteFolderItems, 70}, {spriteFolderCardsGuardians, 55}}) {
        auto list = rt::Resources::loadSpriteFolder(c.folder);
        // The lower bound matters because the loop below would pass without a single check on an
        // empty folder.
        EXPECT_GE(list.size(), c.atLeast) << c.folder;
        // Only these three folders are held to the pixel density check; menu, item and card
        // pictures just have to match their meta.
        bool sharp = c.folder == spriteFolderHero || c.folder == spriteFolderEnemy || c.folder == spriteFolderWeapon;
        for (auto& sp : list) {
            ASSERT_TRUE(sp) << c.folder;
            // Pixels are decoded on first use: a file with a good header and a bad body would
            // otherwise only show as a hole on screen.
            ASSERT_TRUE(sp->texture);
            EXPECT_NE(sp->texture->surfaceHandle(), nullptr) << c.folder << "/" << sp->name;
            // Each sprite has a meta with its size in points, and the runtime
            // honours it; bodies and weapons are drawn at 3x to stay crisp.
            fs::path meta = kRoot / (s(c.folder) + "/" + sp->name + ".meta.json");
            // Parsing is told not to throw: a missing or broken meta gives a discarded value,
            // which is not an object and fails the next line with the file's name.
            auto j = nlohmann::json::parse(readFile(meta), nullptr, false);
            ASSERT_TRUE(j.is_object() && j.contains("points")) << meta;
            EXPECT_NEAR(sp->sizePoints().x, j["points"][0].get<float>(), 0.01) << meta;
            if (sharp) {
                // Boss enemies are drawn double for their detail (6 pixels a point).
                bool doubled = c.folder == spriteFolderEnemy && std::fabs(sp->sizePoints().x * 6 - sp->rect.w) <= 3;
                // For a sprite 20 points wide, 60 pixels is the normal density and 120 the doubled
                // one: 20 * 6 - 120 is 0, within 3, so the 3x check is skipped. The tolerances of
                // 3 and 1.5 pixels are each half a point at their density. The exception holds for
                // the enemy folder alone.
                if (!doubled) {
                    EXPECT_NEAR(sp->sizePoints().x * 3, sp->rect.w, 1.5) << c.folder << "/" << sp->name;
                }
            }
        }
    }
    // A hero stands 30 to 40 points tall. A boss has a plain enemy's size in points, drawn
    // with twice the pixels: the game shows bosses at scale 2, so they read at double size.
    auto hero = rt::Resources::loadSprite(s(spriteFolderHero) + "/" + s(heroSpritePrefix) + s(lookTed));
    // An assertion that ends the test, since the next lines dereference the sprite.
    ASSERT_TRUE(hero);
    EXPECT_GE(hero->sizePoints().y, 30);
    EXPECT_LE(hero->sizePoints().y, 48);
    auto boss = rt::Resources::loadSprite(s(spriteFolderEnemy) + "/" + s(enemyImageKeys[2]) + s(enemyWalkSuffix1));
    ASSERT_TRUE(boss);
    auto plain = rt::Resources::loadSprite(s(spriteFolderEnemy) + "/" + s(enemyImageKeys[3]) + s(enemyWalkSuffix1));
    ASSERT_TRUE(plain);
    // Entries 2 and 3 of the enemy keys serve as the boss and the plain enemy, so reordering that
    // table breaks this pair. At 40 points tall, the plain one would have 120 pixels and the boss
    // 240.
    EXPECT_NEAR(boss->sizePoints().y, plain->sizePoints().y, 0.5);
    EXPECT_NEAR(boss->rect.h, 2 * plain->rect.h, 2);
}

TEST(AssetsResolve, HeroWallAndSummonSprites) {
    std::vector<std::string> missing;
    // These names carry no group word, so they are looked up directly in the hero folder and not
    // through keyToPath.
    auto need = [&](const std::string& n) { if (!inFolder(spriteFolderHero, n)) missing.push_back(n); };
    std::vector<Name> shooters(costumeLooksTed.begin(), costumeLooksTed.end());
    shooters.insert(shooters.end(), costumeLooksClaire.begin(), costumeLooksClaire.end());
    shooters.insert(shooters.end(), costumeLooksLeon.begin(), costumeLooksLeon.end());
    shooters.push_back(lookSmith);
    // Each look needs six pictures, including two death and three run frames. Adding a costume
    // look to one of the lists above makes all six required.
    for (auto look : shooters)
        for (auto suffix : {Name(""), heroDeathSuffix1, heroDeathSuffix2, heroRunSuffix1, heroRunSuffix2, heroRunSuffix3})
            need(s(heroSpritePrefix) + s(look) + s(suffix));
    for (auto wall : wallLooks)
        for (auto suffix : {Name(""), heroDeathSuffix1, heroDeathSuffix2}) need(s(heroSpritePrefix) + s(wall) + s(suffix));
    // A blank entry has to be skipped here, or the prefix alone would be looked up as a sprite.
    for (auto w : wallImageByWeapon)
        if (!w.empty()) need(s(heroSpritePrefix) + s(w));
    for (auto summon : {lookSkeleton, lookShield})
        for (auto suffix : {Name(""), summonAttackSuffix}) need(s(heroSpritePrefix) + s(summon) + s(suffix));
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AssetsResolve, WeaponSpritesFiringFramesAndIcons) {
    std::vector<std::string> missing;
    for (auto key : weaponSpriteKeys) {
        // Checked before the prefix is added: afterwards the key would no longer be empty and a
        // weapon slot without a sprite would be reported.
        if (key.empty()) continue;
        for (auto suffix : {Name(""), weaponFireSuffix1, weaponFireSuffix2}) {
            std::string k = s(weaponSpritePrefix) + s(key) + s(suffix);
            if (!keyResolves(k)) missing.push_back(k);
        }
    }
    auto icons = missingKeys(weaponIcons);
    missing.insert(missing.end(), icons.begin(), icons.end());
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AssetsResolve, EnemyLooksFramesAndOverlays) {
    std::vector<std::string> missing;
    auto need = [&](const std::string& n) { if (!inFolder(spriteFolderEnemy, n)) missing.push_back(n); };
    // A set, so that a look shared by several kinds is checked and counted once.
    std::set<std::string> keys;
    for (auto k : enemyImageKeys)
        if (!k.empty()) keys.insert(s(k));
    // Variants are numbered from 1 up to and including the count.
    for (int i = 1; i <= enemyVariantCount; ++i) keys.insert(s(enemyVariantPrefix) + std::to_string(i));
    EXPECT_GE(keys.size(), 98u);
    for (auto& k : keys)
        for (auto suffix : {enemyWalkSuffix1, enemyWalkSuffix2, enemyAttackSuffix}) need(k + s(suffix));
    // Throwers change their look after the first and the last throw; curse-once
    // and first-strike kinds after their strike.
    for (int kind : {72, 77, 81})
        for (auto set : {enemyFirstThrowSuffix, enemyLastThrowSuffix})
            for (auto suffix : {enemyWalkSuffix1, enemyWalkSuffix2, enemyAttackSuffix}) need(s(enemyImageKeys[kind]) + s(set) + s(suffix));
    // The kind numbers index enemyImageKeys directly and must follow any reordering of it. These
    // two need a single extra picture, without walk or attack frames.
    for (int kind : {24, 86}) need(s(enemyImageKeys[kind]) + s(enemyAfterStrikeSuffix));
    for (auto o : {enemyBoxSprite, enemyCarSprite1, enemyCarSprite2, enemyShieldSprite, enemyHookChainSprite}) need(s(o));
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AssetsResolve, BulletsDropsItemsCardsGuardiansAndInterface) {
    std::vector<std::string> missing;
    auto add = [&](const std::vector<std::string>& m) { missing.insert(missing.end(), m.begin(), m.end()); };
    add(missingKeys(heroBulletSprites));
    add(missingKeys(heroBulletHitSprites));
    add(missingKeys(enemyBulletSprites));
    add(missingKeys(enemyBulletHitSprites));
    add(missingKeys(std::array{batWingSpriteA, batWingSpriteB, overlayMidas, overlayFreezing, overlayInvulnerable, fadeDefeat, fadeRebirth}));
    add(missingKeys(dropSprites));
    add(missingKeys(materialIcons));
    add(missingKeys(cardPictures));
    std::vector<std::string> guardians;
    // Blank names are dropped before the folder is put in front, because missingKeys could no
    // longer recognise them afterwards.
    for (auto n : guardianIconNames)
        if (!n.empty()) guardians.push_back(s(guardianIconFolder) + s(n));
    add(missingKeys(guardians));
    add(missingKeys(tabOnSprites));
    add(missingKeys(tabOffSprites));
    add(missingKeys(menuSprites));
    add(missingKeys(heroIcons));
    std::vector<std::string> portraits;
    for (auto k : heroKeys) portraits.push_back(s(portraitPrefix) + s(k) + s(portraitSuffix));
    add(missingKeys(portraits));
    add(missingKeys(costumeIconsTed));
    add(missingKeys(costumeIconsClaire));
    add(missingKeys(costumeIconsLeon));
    add(missingKeys(challengeTabs));
    add(missingKeys(achievementIcons));
    add(missingKeys(storeImages));
    add(missingKeys(backgroundPaths));
    add(missingKeys(floorPaths));
    // Effects are full paths, so they skip the key mapping and are looked up as they stand.
    for (auto fx : {fxSpark, fxSmoke, fxExplosion, fxFlame, fxStar, fxLevelUp, fxShieldShard, fxHeal, fxSnow, fxRevive, fxFeather, fxCoin, fxRing, fxBolt,
                    fxCardInspire, fxCardEagleEye, fxCardBearClaw, fxCardBatWing, fxCardGorillaHand, fxCardLionFace, fxCardCheetahLeg})
        if (!spriteFileExists(s(fx))) missing.push_back(s(fx));
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AssetsResolve, ClipsMusicAndFontAreRealFiles) {
    std::vector<std::string> missing;
    for (auto c : allClips)
        if (!clipExists(c)) missing.push_back(s(c));
    EXPECT_EQ(missing, std::vector<std::string>{});
    for (auto m : allMusic) {
        fs::path p = kRoot / (s(m) + ".wav");
        ASSERT_TRUE(fs::exists(p)) << m;
        std::string data = readFile(p);
        // 44 bytes is the length of the plain WAV header. This check ends the test early, so the
        // fixed offsets read below lie within the data.
        ASSERT_GT(data.size(), 44u) << m;
        ASSERT_EQ(data.substr(0, 4), "RIFF") << m;
        // Reads a little-endian 16-bit number: bytes 0x10 0x00 give 16. The cast to uint8_t stops
        // a byte of 0x80 or more from being sign-extended where char is signed.
        auto u16 = [&](size_t at) { return unsigned(uint8_t(data[at])) | unsigned(uint8_t(data[at + 1])) << 8; };
        // In a plain WAV header the channel count is at offset 22 and the bits per sample at
        // offset 34.
        EXPECT_EQ(u16(22), 1u) << m << ": mono";
        EXPECT_EQ(u16(34), 16u) << m << ": 16-bit";
        // About a minute at 22050 Hz.
        size_t n = (data.size() - 44) / 2;
        // The bound is 50 * 22050 = 1,102,500 samples, which is 50 seconds at that rate. One
        // sample is two bytes because the file is mono and 16-bit.
        EXPECT_GT(n, 50u * 22050) << m;
    }
    EXPECT_TRUE(fs::exists(kRoot / (s(fontPath) + ".ttf")));
    EXPECT_TRUE(fs::exists(kRoot / (s(fontBoldPath) + ".ttf")));
}

TEST(AssetsResolve, SceneAndTemplatesNameOnlyExistingResources) {
    std::vector<std::string> missing;
    std::vector<fs::path> files = {kRoot / "scenes/main.json"};
    ASSERT_TRUE(fs::exists(files[0]));
    // Looks at the top level of the folder only; a template in a subfolder isn't visited.
    for (auto& e : fs::directory_iterator(kRoot / "templates"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    for (auto& f : files) {
        auto j = nlohmann::json::parse(readFile(f), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << f;
        walkJson(j, f.filename().string(), missing);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AssetsResolve, TablesNameExistingPicturesAndLooks) {
    std::vector<std::string> missing;
    for (auto& e : fs::directory_iterator(kRoot / "tables")) {
        std::istringstream in(readFile(e.path()));
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            if (n++ == 0) continue;  // header
            // Any cell that is a sprite key must resolve.
            std::regex cell("(^|,)((menu|weapon|items|cards|guardians)/[A-Za-z0-9_]+)");
            // A key counts only at the start of a cell, and the second capture leaves out the
            // comma: "5,menu/coin,3" yields "menu/coin". The comma after a key isn't consumed, so
            // two neighbouring key cells are both found.
            for (std::sregex_iterator it(line.begin(), line.end(), cell), end; it != end; ++it)
                if (!keyResolves((*it)[2].str())) missing.push_back(e.path().filename().string() + ": " + (*it)[2].str());
        }
    }
    // Costume looks worn by a hero must be hero sprites.
    std::ifstream costumes(kRoot / "tables/costumes.csv");
    std::string line;
    std::getline(costumes, line);
    while (std::getline(costumes, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        // Splits at plain commas and stops after three cells, the third being the look. Blank and
        // shorter lines are ignored.
        for (std::string c; std::getline(ss, c, ',') && cells.size() < 3;) cells.push_back(c);
        if (cells.size() == 3 && !inFolder(spriteFolderHero, s(heroSpritePrefix) + cells[2])) missing.push_back("costume look " + cells[2]);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AssetsResolve, ResourceNamesInTheStringTableResolve) {
    // Every literal of the string table that reads as a resource path or a
    // sprite key (not a prefix ending in "_" or "/", not a format) must exist.
    std::vector<std::string> missing;
    // The whole literal must fit, so one with a space, a dot or a percent sign is not picked up.
    // The part after the slash may be empty, but the match always holds the slash, so calling
    // back() on it is valid.
    std::regex lit("\"([a-z_]+/[A-Za-z0-9_/\\-]*)\"");
    // Reads the sources themselves, so a name is checked even if none of the arrays used above
    // contains it.
    for (auto& e : fs::directory_iterator(fs::path(HOLDLINE_SOURCE_DIR) / "src/strings")) {
        std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), lit), end; it != end; ++it) {
            std::string v = (*it)[1].str();
            if (v.back() == '_' || v.back() == '/') continue;
            std::string why;
            // Literals that merely contain a slash pass here, since resourceResolves returns true
            // for anything without a known prefix.
            if (!resourceResolves(v, why)) missing.push_back(e.path().filename().string() + ": " + why + " " + v);
        }
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}
