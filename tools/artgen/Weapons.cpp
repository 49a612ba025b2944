// Weapon sprites (held, two firing frames) and weapon icons. Each family has
// its own silhouette; the tier sets the material, from worn steel to gems.
#include "Figure.h"
#include "strings/Art.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace art {
namespace {

// The family picks the silhouette in drawWeapon, the firing effect in heldSprite and the tilt in
// iconSprite. The switch in drawWeapon has no default, so a new value draws nothing until it gets
// a case there.
enum class Fam { Pistol, Smg, Rifle, Shotgun, Sniper, Blade, Machete, Staff, Launcher, Star, Fan, Bow, Dagger, Wall };

// Colours of one tier: metal for the main body, dark for grips and barrels, accent for trim, glow
// for halos and slash arcs. With shine set, highlights are stronger and the icon gets a halo.
struct Tier {
    Color metal, dark, accent, glow;
    bool shine;
};

// Tiers 1 to 6 have their own case; tier 7 and any other number, 0 included, take the default
// colours.
Tier tierOf(int t) {
    switch (t) {
    case 1: return {Color::hex(0x6f747c), Color::hex(0x3e4248), pal::wood, pal::white, false};
    case 2: return {Color::hex(0x9aa3ab), Color::hex(0x545c64), Color::hex(0x4f9a3a), pal::green, false};
    case 3: return {Color::hex(0xd6e2ee), Color::hex(0x7088a4), Color::hex(0x3a7ad0), pal::ice, true};
    case 4: return {Color::hex(0xf3c744), Color::hex(0xa8741a), Color::hex(0xc8302a), pal::yellow, true};
    case 5: return {Color::hex(0xa65ee8), Color::hex(0x4e2288), Color::hex(0xf06ad0), pal::pink, true};
    case 6: return {Color::hex(0xe2434a), Color::hex(0x7a1420), Color::hex(0xffa23a), pal::orange, true};
    default: return {Color::hex(0x36c48e), Color::hex(0x16664a), Color::hex(0xf2c94a), Color::hex(0x9affd8), true};
    }
}

// One weapon to draw. The rows in weaponArts fill it by position, so the order of the fields
// matters.
struct WeaponArt {
    std::string key;  // sprite key name (empty: icon only)
    std::string icon; // icon name
    Fam fam;
    int tier;
    Color tint = pal::white;  // colour of a staff's orb and the like
};

// Lists each weapon once: five families over seven tiers less two skipped gives 33, then 7 walls
// and 12 single entries, 52 in all. Walls have an empty key, so they yield an icon and no held
// sprite.
std::vector<WeaponArt> weaponArts() {
    std::vector<WeaponArt> v;
    const char* fams[] = {"pistol", "rifle", "shotgun", "sniper", "blade"};
    // Runs parallel to fams: index f must mean the same family in both arrays, and the tier one
    // skip below relies on 1 being the rifle and 4 the blade.
    const Fam famv[] = {Fam::Pistol, Fam::Rifle, Fam::Shotgun, Fam::Sniper, Fam::Blade};
    for (int t = 1; t <= 7; ++t) {
        for (int f = 0; f < 5; ++f) {
            if (t == 1 && (f == 1 || f == 4)) continue;  // tier one has the SMG and the knife instead
            std::string n = fmt::format("{}_{}", fams[f], t);
            v.push_back({n, n, famv[f], t});
        }
        v.push_back({"", fmt::format("wall_{}", t), Fam::Wall, t});
    }
    v.push_back({"smg_1", "smg_1", Fam::Smg, 1});
    v.push_back({"", "wall_spike", Fam::Wall, 4, pal::silver});
    v.push_back({"staff_bat", "staff_bat", Fam::Staff, 2, Color::hex(0x8a4ad0)});
    v.push_back({"staff_skull", "staff_skull", Fam::Staff, 2, pal::bone});
    v.push_back({"staff_ice", "staff_ice", Fam::Staff, 4, pal::ice});
    v.push_back({"launcher_pumpkin", "launcher_pumpkin", Fam::Launcher, 2, pal::orange});
    v.push_back({"launcher_magic", "launcher_magic", Fam::Launcher, 4, pal::pink});
    v.push_back({"machete", "machete", Fam::Machete, 2});
    v.push_back({"star_thrower", "star_thrower", Fam::Star, 3});
    v.push_back({"fan_war", "fan_war", Fam::Fan, 3, Color::hex(0xc8302a)});
    v.push_back({"bow_hellfire", "bow_hellfire", Fam::Bow, 3, pal::fire});
    v.push_back({"dagger_thief", "dagger_thief", Fam::Dagger, 3, pal::green});
    return v;
}

// Adds a vertical gradient to s and returns fill and outline attributes that refer to it by id, so
// the result works only inside the same Svg. The gradient uses the drawing's own coordinates: pass
// the top and bottom of the shape as y0 and y1, or the light and dark ends fall in the wrong
// place.
std::string sh(Svg& s, Color c, double y0, double y1) {
    // Metal lit from above: bright top edge, darker underside.
    return Svg::fillUrl(s.linear(c.shade(1.25), c.shade(0.72), 0, y0, 0, y1));
}

// Draws the weapon in a 28 x 14 box (pointing right, grip on the left).
void drawWeapon(Svg& s, const WeaponArt& w) {
    Tier t = tierOf(w.tier);
    // Shared by the pistol, rifle and sniper; the shotgun and blade choose their own wood or dark
    // part.
    Color stock = w.tier == 1 ? pal::wood : t.dark;
    switch (w.fam) {
    case Fam::Pistol:
        s.path("M5 7 L9 7 L8 13 L4 13 Z", sh(s, stock, 7, 13));
        // The barrel grows with the tier: its right edge is 19 + 0.6 * tier, so 19.6 at tier 1 and
        // 23.2 at tier 7. heldSprite repeats this sum to place the flash, so change both together.
        s.rect(3, 3, 16 + w.tier * 0.6, 4.5, 1.2, sh(s, t.metal, 3, 7.5));
        s.rect(4, 3.6, 10, 1, 0.5, Svg::paintA(pal::white, t.shine ? 0.6 : 0.3));
        s.path("M9 7.5 q1.5 2.5 3 0", Svg::strokeOnly(pal::ink, 0.8));
        if (w.tier >= 4) s.circle(12, 5.2, 1, Svg::paint(t.accent, 0.4));
        break;
    case Fam::Smg:
        s.path("M6 8 L9 8 L8 13 L5 13 Z", sh(s, t.dark, 8, 13));
        s.rect(11, 8, 3, 5, 0.6, sh(s, t.dark, 8, 13));
        s.rect(3, 4, 19, 5, 1.2, sh(s, t.metal, 4, 9));
        // The barrel ends at x 26 with its middle at y 6.3, the muzzle point heldSprite uses. The
        // other guns are tied to it in the same way.
        s.rect(22, 5.3, 4, 2, 0.5, Svg::paint(t.dark));
        break;
    case Fam::Rifle:
        s.path("M1 5 L6 5 L6 10 L1 11 Z", sh(s, stock, 5, 11));
        s.rect(5, 4, 16, 5, 1, sh(s, t.metal, 4, 9));
        s.path("M12 9 q0 4 3 4.5 l1.5 -0.5 q-2 -1 -1.8 -4 z", sh(s, t.dark, 9, 13));
        s.rect(21, 5.5, 6.5, 1.8, 0.5, Svg::paint(t.dark));
        s.rect(9, 2.6, 6, 1.6, 0.5, Svg::paint(t.dark));
        // A line width of 0 makes paint leave out the outline, which would swamp a strip only 1
        // point high.
        if (w.tier >= 4) s.rect(6, 5, 5, 1, 0.4, Svg::paint(t.accent, 0));
        break;
    case Fam::Shotgun:
        s.path("M1 6 L7 5.5 L7 10.5 L2 12 Z", sh(s, w.tier <= 2 ? pal::wood : t.dark, 5.5, 12));
        s.rect(6, 4.5, 9, 5, 1, sh(s, t.metal, 4.5, 9.5));
        s.rect(14, 4.5, 13.5, 2.6, 1, sh(s, t.metal, 4.5, 7));
        s.rect(15, 7.1, 8, 2.4, 1, sh(s, w.tier <= 2 ? pal::woodDark : t.accent, 7, 9.5));
        break;
    case Fam::Sniper:
        s.path("M0.5 6 L6 5.5 L6 10 L1 11.5 Z", sh(s, stock, 5.5, 11.5));
        s.rect(5, 5, 12, 4, 1, sh(s, t.metal, 5, 9));
        s.rect(16.5, 6, 11.5, 1.6, 0.5, Svg::paint(t.dark));
        s.rect(7, 1.5, 9, 2.6, 1.2, sh(s, t.dark, 1.5, 4));
        s.circle(15.5, 2.8, 1.1, Svg::paint(t.glow, 0.4));
        s.path("M9 9 l-1 3 l2 0 z", Svg::paint(t.dark));
        break;
    case Fam::Blade: {
        s.rect(0.5, 5.5, 5, 3, 1.2, sh(s, w.tier == 1 ? pal::wood : t.dark, 5.5, 8.5));
        s.rect(5, 3, 1.8, 8, 0.8, Svg::paint(t.accent));
        // Only the shoulder moves with the tier, from x 23 at tier 2 to 25.5 at tier 7. The tip
        // stays at 27.5, so higher tiers get a longer straight edge and a blunter point.
        std::string blade = fmt::format("M6.8 5.3 L{} 5.3 L{} 7 L{} 8.7 L6.8 8.7 Z", num(22 + w.tier * 0.5), num(27.5), num(22 + w.tier * 0.5));
        s.path(blade, sh(s, t.metal, 5.3, 8.7));
        s.line(8, 6.5, 22, 6.5, pal::white, 0.5, t.shine ? 0.8 : 0.4);
        if (w.tier >= 5) s.circle(6, 7, 1, Svg::paint(t.glow, 0.3));
        break;
    }
    case Fam::Machete:
        s.rect(0.5, 5.5, 6, 3, 1.2, sh(s, pal::wood, 5.5, 8.5));
        s.path("M6.5 5 L22 4 Q27 4.5 27 8 L24 10 L6.5 9 Z", sh(s, t.metal, 4, 10));
        s.line(8, 5.5, 22, 5, pal::white, 0.5, 0.5);
        break;
    case Fam::Staff: {
        // A wide ink line under a narrower wood line leaves 0.8 points of ink on each side, which
        // serves as the outline. The bow limb is built the same way.
        s.line(0.5, 8.5, 21, 6.5, pal::ink, 3.2);
        s.line(0.5, 8.5, 21, 6.5, pal::woodDark, 1.6);
        // The wings come first because staff_bat also goes through the else branch below, whose
        // halo and orb are painted over them.
        if (w.key == "staff_bat") {
            s.path("M22 6 q-4 -5 -7 -3 q2 1 2 3 q-3 -1 -4 1 q4 0 9 -1 z", Svg::paint(w.tint));
            s.path("M23 6 q4 -5 4.5 -3 q-1 1 -1 3 q2 -1 2.5 1 q-3 0 -6 -1 z", Svg::paint(w.tint));
        }
        if (w.key == "staff_skull") {
            s.circle(23.5, 5.8, 3.5, Svg::paint(pal::bone));
            s.circle(24.5, 5.3, 0.9, Svg::paint(pal::ink, 0)).circle(22.3, 5.3, 0.9, Svg::paint(pal::ink, 0));
        } else {
            s.circle(23.5, 6, 4.5, Svg::paintA(w.tint, 0.3));
            if (w.key == "staff_ice")
                s.poly({{23.5, 1}, {26.5, 6}, {23.5, 11}, {20.5, 6}}, Svg::paint(w.tint));
            else
                s.circle(23.5, 6, 2.6, Svg::paint(w.tint));
            s.circle(22.6, 5, 0.8, Svg::paint(pal::white, 0));
        }
        break;
    }
    case Fam::Launcher:
        s.path("M4 8 L8 8 L7 13 L3.5 13 Z", sh(s, t.dark, 8, 13));
        // Only launcher_magic takes its body colour from the tier; other launchers get a fixed
        // green.
        s.rect(2, 3.5, 20, 5.5, 2.5, sh(s, w.key == "launcher_magic" ? t.metal : Color::hex(0x4a7a3a), 3.5, 9));
        s.rect(21, 2.5, 4, 7.5, 1.2, sh(s, t.dark, 2.5, 10));
        if (w.key == "launcher_pumpkin") {
            s.ellipse(14, 2.8, 3.5, 2.6, Svg::paint(pal::orange));
            s.line(14, 0.3, 14, -0.8, pal::green, 1);
        } else {
            s.poly({{13, 0.5}, {15.5, 3.5}, {13, 6.5}, {10.5, 3.5}}, Svg::paint(w.tint));
        }
        break;
    case Fam::Star:
        // Two four-pointed stars centred at x 10 and 19. Points reach 6 from the centre and
        // notches sit 1.6 off it on both axes, so the pair spans x 4 to 25.
        for (int i = 0; i < 2; ++i) {
            double cx = 10 + i * 9, cy = 7;
            s.poly({{cx, cy - 6}, {cx + 1.6, cy - 1.6}, {cx + 6, cy}, {cx + 1.6, cy + 1.6}, {cx, cy + 6}, {cx - 1.6, cy + 1.6}, {cx - 6, cy}, {cx - 1.6, cy - 1.6}},
                   sh(s, t.metal, 1, 13));
            s.circle(cx, cy, 1, Svg::paint(pal::ink, 0));
        }
        break;
    case Fam::Fan:
        s.path("M3 12 L26 1 A24 24 0 0 1 27 13 Z", Svg::paint(w.tint));
        // The ribs fan out from the pivot at (3, 12) to y 2, 5.3, 8.6 and 11.9 at the right edge.
        for (int i = 0; i < 4; ++i) s.line(3, 12, 26.5, 2 + i * 3.3, pal::ink, 0.5);
        s.circle(3, 12, 1.5, Svg::paint(pal::gold));
        break;
    case Fam::Bow:
        s.path("M8 0.5 Q22 7 8 13.5", Svg::strokeOnly(pal::ink, 3.2));
        s.path("M8 0.5 Q22 7 8 13.5", Svg::strokeOnly(Color::hex(0x8a1a1a), 1.8));
        s.line(8, 0.5, 8, 13.5, pal::cream, 0.5);
        s.line(6, 7, 20, 7, pal::woodDark, 0.9);
        s.poly({{20, 5.5}, {23.5, 7}, {20, 8.5}}, Svg::paint(w.tint, 0.5));
        break;
    case Fam::Dagger:
        s.rect(1, 5.8, 5, 2.6, 1, sh(s, Color::hex(0x3a2a2a), 5.8, 8.4));
        s.rect(5.5, 3.8, 1.6, 6.5, 0.6, Svg::paint(w.tint));
        s.path("M7 5.5 L19 7 L7 8.6 Z", sh(s, t.metal, 5.5, 8.6));
        break;
    case Fam::Wall: {
        // The spiked wall is steel whatever its tier, unless that is 1, where the next line makes
        // any wall wooden.
        Color m = w.key.empty() && w.icon == "wall_spike" ? pal::steel : t.metal;
        if (w.tier == 1) m = pal::wood;
        // Rows start at y 1, 5.2 and 9.4 and are 3.6 high, so 0.6 is left between them. The two
        // posts are drawn afterwards to lie across all three.
        for (int r = 0; r < 3; ++r) s.rect(4, 1 + r * 4.2, 20, 3.6, 1, sh(s, m, 1 + r * 4.2, 4.6 + r * 4.2));
        s.rect(6, 0, 2.5, 14, 0.8, Svg::paint(m.shade(0.6)));
        s.rect(19.5, 0, 2.5, 14, 0.8, Svg::paint(m.shade(0.6)));
        if (w.icon == "wall_spike")
            for (int r = 0; r < 3; ++r) s.poly({{24, 1.5 + r * 4.2}, {28, 2.8 + r * 4.2}, {24, 4 + r * 4.2}}, Svg::paint(pal::silver, 0.6));
        break;
    }
    }
}

// Decides which families get a muzzle flash in heldSprite. A gun added here also needs its own
// muzzle offset there, or it falls to the default, which fits the launcher.
bool isGun(Fam f) { return f == Fam::Pistol || f == Fam::Smg || f == Fam::Rifle || f == Fam::Shotgun || f == Fam::Sniper || f == Fam::Launcher; }

// Held weapon: the 28 x 14 drawing in a 40 x 16 canvas leaving room for the flash.
Svg heldSprite(const WeaponArt& w, int fire) {
    // fire is 0 for the resting frame, 1 for the full flash and 2 for the weaker one that uses
    // smaller shapes.
    Svg s(40, 16);
    // Both firing frames push the weapon 1 point left, so the drawing starts at x 1 instead of 2.
    double recoil = fire ? -1 : 0;
    s.begin(fmt::format("translate({} 1)", num(2 + recoil)));
    drawWeapon(s, w);
    s.end();
    if (!fire) return s;
    Tier t = tierOf(w.tier);
    if (isGun(w.fam)) {
        // Muzzle at the barrel's end (the drawing sits 2 points right, 1 down).
        double mx = 2, my = 1;
        // These offsets copy the barrel ends and centre heights in drawWeapon. A rifle barrel
        // starts at 21 and is 6.5 long, hence 27.5; its top at 5.5 plus half of 1.8 gives 6.4.
        switch (w.fam) {
        case Fam::Pistol: mx += 19 + w.tier * 0.6; my += 5.2; break;
        case Fam::Smg: mx += 26; my += 6.3; break;
        case Fam::Rifle: mx += 27.5; my += 6.4; break;
        case Fam::Shotgun: mx += 27.5; my += 5.8; break;
        case Fam::Sniper: mx += 28; my += 6.8; break;
        default: mx += 25; my += 6.2; break;
        }
        // The flash is drawn after the translated group has closed, so the recoil must be added by
        // hand or the flash would float 1 point off the barrel.
        mx += recoil;
        // The second frame shrinks the flash to 0.7. At full size the longest spike reaches 8.5
        // past the muzzle: for the sniper 2 + 28 - 1 + 8.5 = 37.5, inside the canvas width of 40.
        double big = fire == 1 ? 1 : 0.7;
        Color core = w.fam == Fam::Launcher ? w.tint : pal::yellow;
        s.poly({{mx - 1, my - 3 * big}, {mx + 3, my - 1}, {mx + 8 * big, my - 3.5 * big}, {mx + 5, my}, {mx + 8.5 * big, my + 3 * big}, {mx + 3, my + 1.2}, {mx - 1, my + 3 * big}},
               Svg::paint(pal::orange, 0.7));
        s.circle(mx + 2.5, my, 2 * big, Svg::paint(core.shade(1.4), 0));
        if (w.tier >= 5) s.circle(mx + 3, my, 5 * big, Svg::paintA(t.glow, 0.35));
    } else if (w.fam == Fam::Staff) {
        // The staff head is at (23.5, 6) in the drawing, so the canvas offset of 2 and 1 gives
        // (25.5, 7). The recoil is not added here.
        s.circle(25.5, 7, fire == 1 ? 7 : 5.5, Svg::paintA(w.tint, 0.45));
        s.circle(25.5, 7, fire == 1 ? 3.5 : 2.5, Svg::paint(pal::white, 0));
    } else if (w.fam == Fam::Bow) {
        s.poly({{26, 6.5}, {36, 8}, {26, 9.5}}, Svg::paint(w.tint, 0.5));
    } else {
        // Blades and thrown weapons: a slash arc in front.
        std::string d = fire == 1 ? "M22 1 Q38 8 22 15" : "M24 2 Q36 8 24 14";
        // The wide white arc goes down first and the narrower glow on top, which leaves a white
        // rim on both sides.
        s.path(d, Svg::strokeOnly(pal::white, 2.6, 0.85));
        s.path(d, Svg::strokeOnly(t.glow, 1.2, 0.9));
    }
    return s;
}

Svg iconSprite(const WeaponArt& w) {
    Svg s(40, 40);
    Tier t = tierOf(w.tier);
    // Above tier 1 the background is the dark colour moved 35% towards the metal. For tier 2 the
    // red part is 84 + (154 - 84) * 0.35, cut to 108.
    Color bg = w.tier == 1 ? Color::hex(0x7a8088) : t.dark.mix(t.metal, 0.35);
    std::string fill = s.linear(bg.shade(1.25), bg.shade(0.7), 0, 2, 0, 38);
    s.rect(1.5, 1.5, 37, 37, 6, Svg::fillUrl(fill, 1.4));
    s.rect(3.5, 3.5, 33, 14, 4.5, Svg::paintA(pal::white, 0.14));
    if (t.shine) s.circle(20, 20, 15, Svg::paintA(t.glow, 0.22));
    double k = (w.fam == Fam::Wall) ? 1.05 : 1.15;
    double rot = (w.fam == Fam::Wall || w.fam == Fam::Bow || w.fam == Fam::Star) ? 0 : -32;
    // SVG applies these from right to left: centre the 28 x 14 box on the origin, scale, rotate,
    // then move to (20, 19). Centring must come first so the weapon turns about its own middle. As
    // y points down, -32 degrees lifts the muzzle.
    s.begin(fmt::format("translate(20 19) rotate({}) scale({}) translate(-14 -7)", num(rot), num(k)));
    drawWeapon(s, w);
    s.end();
    // Tier pips along the bottom.
    for (int i = 0; i < w.tier; ++i) {
        // Keeps the row centred on x 20 with 4.8 between pips: tier 3 gives 15.2, 20 and 24.8, and
        // tier 7 runs from 5.6 to 34.4.
        double x = 20 - (w.tier - 1) * 2.4 + i * 4.8;
        s.circle(x, 34.5, 1.5, Svg::paint(w.tier >= 4 ? pal::yellow : pal::white, 0.5));
    }
    return s;
}

}  // namespace

// Adds three held frames for each weapon with a key and one icon for every weapon, then checks the
// result against the key lists in strings. A listed name without a drawing ends the program with
// exit code 1.
void addWeapons(Sink& sink) {
    const std::string dir(strings::spriteFolderWeapon);
    std::set<std::string> keys;
    for (const WeaponArt& w : weaponArts()) {
        if (!w.key.empty()) {
            keys.insert(w.key);
            // The fields left out keep the SpriteOut defaults: centred pivot, 3 pixels per point
            // and logical scale 1.
            sink.push_back({dir, w.key, heldSprite(w, 0)});
            sink.push_back({dir, w.key + std::string(strings::weaponFireSuffix1), heldSprite(w, 1)});
            sink.push_back({dir, w.key + std::string(strings::weaponFireSuffix2), heldSprite(w, 2)});
        }
        sink.push_back({dir, "icon_" + w.icon, iconSprite(w)});
    }
    // Each listed icon must resolve to this folder and to the name of a sprite already in the
    // sink, so this check has to follow the loop above.
    for (auto k : strings::weaponIcons)
        if (placeOfKey(k).first != dir || !std::any_of(sink.begin(), sink.end(), [&](const SpriteOut& o) { return o.folder == dir && o.name == placeOfKey(k).second; })) {
            fmt::print(stderr, "artgen: no drawing for weapon icon {}\n", k);
            std::exit(1);
        }
    // Empty entries are skipped. The check runs one way: a drawn key that is missing from the list
    // raises no error.
    for (auto k : strings::weaponSpriteKeys)
        if (!k.empty() && !keys.count(std::string(k))) {
            fmt::print(stderr, "artgen: no drawing for weapon key {}\n", k);
            std::exit(1);
        }
}

}  // namespace art
