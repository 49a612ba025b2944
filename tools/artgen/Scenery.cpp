// Backgrounds and floors, one pair per theme. The themes run from a quiet
// suburb through the city, snow, desert, old towns and castles up to the sky,
// the underworld and the void, so that each band of stages looks new.
#include "Glyphs.h"
#include "strings/Art.h"

namespace art {
namespace {

using C = Color;
// Short form for colour literals, which keeps the rows of the theme table below narrow enough to
// compare.
constexpr C h(uint32_t v) { return C::hex(v); }

// Canvas sizes shared by the drawing code below. They are doubles because they take part in
// fractional coordinates and gradient ends; the loops use kW as the right-hand limit.
constexpr double kW = 320, kBgH = 155, kFloorH = 160;

// Kinds of silhouette. The same list serves the far and the near layer, and several kinds look
// different in each: Sea is open water when far, but boats and crates when near.
enum class Far { Hills, Houses, Skyline, Factories, Mountains, Lab, Dunes, Mesas, Pagodas, Castle, Clouds, Spikes, Sea, DeadTrees, Forest, Towers, Planets };
// What hangs in the sky. Both moon values also bring the stars with them, so there is no separate
// value for a moon with stars.
enum class Sky { Sun, Moon, Stars, None, Aurora, BigMoon };
// Picks the pattern drawn over the floor's colour gradient. Grass and Moss share a branch, as do
// StoneTiles and Cobble.
enum class Ground { Grass, Asphalt, Concrete, Snow, MetalTiles, Sand, Dirt, StoneTiles, Cobble, CloudFloor, Lava, Planks, Field, Moss, Runes, Crystal };

// The rows of the table below fill these fields by position. Two neighbouring fields of the same
// type, such as sky0 and sky1, can be swapped without a compile error, so a new field needs care
// with its place.
struct Theme {
    // sky0 is the colour at the top and sky1 the one at the horizon. sky1 also tints the sun and
    // the haze between the two layers.
    C sky0, sky1;
    Sky sky;
    Far far;
    C farColor;
    Far near;
    C nearColor;
    Ground ground;
    // g0 colours the far edge of the floor and g1 the edge nearest the viewer.
    C g0, g1;
    // Starting point for the random placement in both pictures of the theme. Changing it moves the
    // scattered details but leaves colours and kinds alone.
    int seed;
};

// The position in this table is the theme number used for the picture paths in addScenery. The
// seeds run from 1 to 20, so no two themes begin with the same random sequence.
const Theme themes[20] = {
    {h(0x7ec8f0), h(0xd8f0ff), Sky::Sun, Far::Hills, h(0x9ad08a), Far::Houses, h(0xc88a6a), Ground::Grass, h(0x7cc25a), h(0x4f9a3a), 1},
    {h(0xf08a5a), h(0xffd0a0), Sky::Sun, Far::Hills, h(0x8a6a7a), Far::Houses, h(0x6a4a5a), Ground::Grass, h(0x6aa04a), h(0x3f7a32), 2},
    {h(0x8ab8e0), h(0xe0eef8), Sky::None, Far::Skyline, h(0xa8b4c8), Far::Skyline, h(0x6a7890), Ground::Asphalt, h(0x5a5f6a), h(0x3f434c), 3},
    {h(0x141a3a), h(0x3a3a6a), Sky::Stars, Far::Skyline, h(0x2a2f50), Far::Skyline, h(0x1a1e36), Ground::Asphalt, h(0x3a3e4a), h(0x24262e), 4},
    {h(0xc8b87a), h(0xe8dcb0), Sky::Sun, Far::Factories, h(0x8a8070), Far::Factories, h(0x5a5448), Ground::Concrete, h(0x9a948a), h(0x6a665e), 5},
    {h(0xa8d0f0), h(0xf0f8ff), Sky::Sun, Far::Mountains, h(0xb8c8e0), Far::Forest, h(0x4a7a6a), Ground::Snow, h(0xf4f8ff), h(0xc8d8ec), 6},
    {h(0x0a1a3a), h(0x2a4a7a), Sky::Aurora, Far::Mountains, h(0x3a5a8a), Far::Forest, h(0x1a3a4a), Ground::Snow, h(0xb8cce8), h(0x7a90b8), 7},
    {h(0x2a3a4a), h(0x4a5a6a), Sky::None, Far::Lab, h(0x5a6a7a), Far::Lab, h(0x3a4a5a), Ground::MetalTiles, h(0x8a96a4), h(0x5a6470), 8},
    {h(0xf0c870), h(0xfff0c0), Sky::Sun, Far::Dunes, h(0xe8c080), Far::Dunes, h(0xd8a860), Ground::Sand, h(0xf0d08a), h(0xd0a864), 9},
    {h(0xd0603a), h(0xf8b070), Sky::Sun, Far::Mesas, h(0xb05a3a), Far::Mesas, h(0x8a3a2a), Ground::Sand, h(0xd08050), h(0xa85a3a), 10},
    {h(0xd8e0d0), h(0xf4f4ea), Sky::Sun, Far::Mountains, h(0xa8b8a8), Far::Pagodas, h(0x6a4a4a), Ground::Dirt, h(0xb89a6a), h(0x8a6a4a), 11},
    {h(0x1a1a3a), h(0x4a3a5a), Sky::Moon, Far::Mountains, h(0x2a2a4a), Far::Pagodas, h(0x1a1424), Ground::StoneTiles, h(0x6a6a7a), h(0x44444e), 12},
    {h(0x8aa8c8), h(0xd0dce8), Sky::None, Far::Hills, h(0x8a9aa8), Far::Castle, h(0x7a7a8a), Ground::Cobble, h(0x8a8a90), h(0x5a5a62), 13},
    {h(0x8ad0ff), h(0xfff8e0), Sky::Sun, Far::Clouds, h(0xffffff), Far::Towers, h(0xf0d890), Ground::CloudFloor, h(0xffffff), h(0xd8e4f4), 14},
    {h(0x3a0a0a), h(0xb83a1a), Sky::None, Far::Spikes, h(0x5a1a14), Far::Spikes, h(0x2a0a08), Ground::Lava, h(0x3a2a2a), h(0x1a1212), 15},
    {h(0x6ab0e0), h(0xc8e8f8), Sky::Sun, Far::Sea, h(0x3a7ab0), Far::Sea, h(0x5a4a3a), Ground::Planks, h(0xb08a5a), h(0x7a5a3a), 16},
    {h(0x4a2a5a), h(0xf09a4a), Sky::BigMoon, Far::Hills, h(0x3a2a3a), Far::DeadTrees, h(0x1a1018), Ground::Field, h(0x7a6a3a), h(0x4a3a22), 17},
    {h(0x1a2a2a), h(0x4a6a5a), Sky::Moon, Far::Forest, h(0x2a3a34), Far::DeadTrees, h(0x101a16), Ground::Moss, h(0x4a6a4a), h(0x2a3a2a), 18},
    {h(0x2a1a5a), h(0x8a5ad0), Sky::Stars, Far::Towers, h(0x4a3a8a), Far::Towers, h(0x2a1a4a), Ground::Runes, h(0x5a4a8a), h(0x34285a), 19},
    {h(0x05020f), h(0x2a0a4a), Sky::Stars, Far::Planets, h(0x6a3ab0), Far::Spikes, h(0x1a0a2a), Ground::Crystal, h(0x3a2a6a), h(0x1a1030), 20},
};

// Draws the sky's ornaments before any silhouette, so hills and buildings can cover them. The
// generator comes by reference from background and is used by the layers afterwards; a sun or an
// empty sky takes no numbers from it, while stars do.
void skyDeco(Svg& s, const Theme& t, Rng& r) {
    switch (t.sky) {
    case Sky::Sun:
        s.circle(250, 30, 22, Svg::paintA(pal::white, 0.25));
        // The disc mixes a lightened horizon colour half and half with yellow, so that the sun
        // suits each theme's light.
        s.circle(250, 30, 14, Svg::paint(t.sky1.shade(1.4).mix(pal::yellow, 0.5), 0));
        break;
    case Sky::Moon: case Sky::BigMoon: {
        // The other parts of the moon are sized from this radius. For the big moon the halo has
        // radius 44.8 around y 32 and is cut off by the top of the canvas, while the disc itself,
        // with radius 28, still fits.
        double rr = t.sky == Sky::BigMoon ? 28 : 12;
        s.circle(240, 32, rr * 1.6, Svg::paintA(pal::white, 0.12));
        s.circle(240, 32, rr, Svg::paint(h(0xf8f0d0), 0));
        s.circle(240 - rr * 0.3, 32 + rr * 0.2, rr * 0.2, Svg::paintA(h(0xd8d0b0), 0.6));
        // Moon skies deliberately run on into the star case. A break here would leave them without
        // stars. As the stars come after the moon, some may land on its disc.
        [[fallthrough]];
    }
    case Sky::Stars:
        for (int i = 0; i < 40; ++i) s.circle(r.uniform(0, kW), r.uniform(0, 90), r.uniform(0.4, 1.1), Svg::paintA(pal::white, r.uniform(0.4, 0.9)));
        break;
    case Sky::Aurora:
        // The stars go first so that the translucent bands lie over them. The three bands become
        // thinner from one to the next, 7, 5 and 3, and alternate between green and teal. Their
        // paths start at -10 and end at 340, which hides the line ends outside the canvas.
        for (int i = 0; i < 30; ++i) s.circle(r.uniform(0, kW), r.uniform(0, 80), r.uniform(0.4, 1), Svg::paintA(pal::white, 0.7));
        for (int k = 0; k < 3; ++k)
            s.path(fmt::format("M-10 {} Q80 {} 160 {} T340 {}", num(30 + k * 9), num(5 + k * 10), num(35 + k * 6), num(20 + k * 8)), Svg::strokeOnly(k % 2 ? pal::teal : pal::green, 7 - k * 2, 0.35));
        break;
    case Sky::None: break;
    }
}

// A silhouette layer along the horizon at `base`, with its own kind.
void layer(Svg& s, Far kind, C c, double base, double scale, Rng& r, bool nearLayer) {
    // Two ready-made styles: p is a flat fill, and edge adds a darker outline. Most kinds use p in
    // the far layer and edge in the near one, so that closer shapes look crisper.
    std::string p = Svg::paint(c, 0);
    std::string edge = Svg::paint(c, kLine * 0.8, c.shade(0.6));
    // The kinds take different amounts of random numbers from r. As the far layer runs first with
    // the same generator, changing its kind also rearranges the near layer.
    switch (kind) {
    case Far::Hills: {
        std::string d = fmt::format("M0 {} ", num(base));
        // Each step adds a 40-wide curve whose control point is 15 to 35 above the base, times
        // scale. A quadratic curve rises just part of the way to its control point, so the hills
        // come out lower than these numbers. The loop goes past kW so that no hill ends in view.
        for (double x = 0; x <= kW + 40; x += 40) d += fmt::format("Q{} {} {} {} ", num(x + 20), num(base - r.uniform(15, 35) * scale), num(x + 40), num(base - r.uniform(2, 10)));
        // Leads the outline down to the bottom of the canvas and back, so the silhouette is filled
        // all the way down and no sky shows under it.
        d += fmt::format("L{} {} L0 {} Z", num(kW + 40), num(kBgH), num(kBgH));
        s.path(d, p);
        break;
    }
    case Far::Houses:
        // The start may lie left of the canvas, so that the row does not always begin with a whole
        // house. The step is drawn anew after each house, which makes the gaps uneven.
        for (double x = r.uniform(-10, 5); x < kW; x += r.uniform(48, 70)) {
            double w = r.uniform(30, 42), hh = r.uniform(20, 28);
            C wall = c.shade(r.uniform(0.9, 1.15));
            // The extra 60 runs the wall far below the horizon. With the near base of 106 it ends
            // at 166, beyond the 155 high canvas, so the house never appears to float.
            s.rect(x, base - hh, w, hh + 60, 0, Svg::paint(wall, kLine));
            s.poly({{x - 4, base - hh}, {x + w / 2, base - hh - r.uniform(12, 18)}, {x + w + 4, base - hh}}, Svg::paint(h(0x8a3a3a).shade(r.uniform(0.8, 1.2)), kLine));
            s.rect(x + 6, base - hh + 6, 7, 7, 1, Svg::paint(h(0xf8e8a0), kLine * 0.6));
            // The window is 7 wide, so w - 13 leaves the same 6 units to the right wall as the
            // first window has to the left.
            s.rect(x + w - 13, base - hh + 6, 7, 7, 1, Svg::paint(h(0xf8e8a0), kLine * 0.6));
            s.rect(x + w / 2 - 4, base - 11, 8, 11, 1, Svg::paint(pal::woodDark, kLine * 0.6));
        }
        break;
    case Far::Skyline:
        for (double x = r.uniform(-10, 0); x < kW; x += r.uniform(22, 36)) {
            double w = r.uniform(18, 30), hh = r.uniform(30, 75) * scale;
            s.rect(x, base - hh, w, hh + 60, 0, nearLayer ? edge : p);
            // Windows are drawn for near buildings only and some are skipped at random. Their
            // opacity depends on the wall: channels that add up to less than 200 count as night.
            // 0x1a1e36 adds up to 110 and gets bright windows at 0.85; 0x6a7890 adds up to 370 and
            // gets 0.4.
            if (nearLayer)
                for (double wy = base - hh + 5; wy < base - 4; wy += 7)
                    for (double wx = x + 3; wx < x + w - 4; wx += 6)
                        if (r.range(0, 3) > 0) s.rect(wx, wy, 3, 3.5, 0.4, Svg::paintA(h(0xfff0a0), c.r + c.g + c.b < 200 ? 0.85 : 0.4));
        }
        break;
    case Far::Factories:
        for (double x = r.uniform(-10, 0); x < kW; x += r.uniform(50, 70)) {
            double w = r.uniform(36, 50), hh = r.uniform(18, 30) * scale;
            s.rect(x, base - hh, w, hh + 60, 0, nearLayer ? edge : p);
            // Three right-angled triangles, each a third of the width and 8 high, form the
            // sawtooth roof. They stand on the top edge of the wall drawn just before.
            for (int k = 0; k < 3; ++k) s.poly({{x + k * w / 3, base - hh}, {x + (k + 1) * w / 3, base - hh - 8}, {x + (k + 1) * w / 3, base - hh}}, nearLayer ? edge : p);
            double cx = x + w * 0.7;
            s.rect(cx, base - hh - 34 * scale, 6, 34 * scale, 0, nearLayer ? edge : p);
            if (nearLayer) {
                // Two puffs above the chimney; the second is higher, further right, larger and
                // fainter, which suggests drifting smoke.
                s.circle(cx + 3, base - hh - 40 * scale, 6, Svg::paintA(h(0xd0d0d0), 0.5));
                s.circle(cx + 9, base - hh - 48 * scale, 8, Svg::paintA(h(0xd0d0d0), 0.35));
            }
        }
        break;
    case Far::Mountains: {
        std::string d = fmt::format("M-20 {} ", num(base));
        // Remembers the summits while the outline is being built as one string. The snow caps can
        // be added only after that path has been painted, or the mountains would cover them.
        std::vector<std::pair<double, double>> peaks;
        for (double x = -20; x < kW + 40; x += r.uniform(45, 70)) {
            double py = base - r.uniform(35, 60) * scale;
            // Each round adds a peak at x + 30 and a valley at x + 60. The next round starts at
            // least 45 further on, so its peak is at x + 75 or later and the outline does not turn
            // back on itself.
            d += fmt::format("L{} {} L{} {} ", num(x + 30), num(py), num(x + 60), num(base - r.uniform(5, 15)));
            peaks.push_back({x + 30, py});
        }
        d += fmt::format("L{} {} L-20 {} Z", num(kW + 60), num(kBgH), num(kBgH));
        s.path(d, p);
        for (auto [x, y] : peaks) s.poly({{x, y}, {x - 9, y + 12}, {x - 3, y + 9}, {x + 2, y + 13}, {x + 9, y + 11}}, Svg::paintA(pal::white, 0.85));
        break;
    }
    case Far::Forest:
        for (double x = r.uniform(-10, 0); x < kW; x += r.uniform(12, 20)) {
            double hh = r.uniform(20, 34) * scale;
            // A tree is 14 wide and the next may start after 12, so neighbours can overlap and
            // read as a dense wood.
            s.poly({{x, base + 2}, {x + 7, base - hh}, {x + 14, base + 2}}, nearLayer ? edge : p);
            // The white tip covers the upper 45% of the tree. Among the themes the near forest
            // goes with snowy ground; the wood in the far layer of the moss theme stays free of
            // snow.
            if (nearLayer) s.poly({{x + 7, base - hh}, {x + 3.5, base - hh * 0.55}, {x + 10.5, base - hh * 0.55}}, Svg::paintA(pal::white, 0.6));
        }
        break;
    case Far::Lab:
        // A solid back wall instead of a skyline, so this kind has no random parts and ignores
        // scale. When both layers are Lab, the near wall hides nearly all of the far one except a
        // strip at the top.
        s.rect(0, base - 80, kW, 90, 0, Svg::paint(c, 0));
        for (double x = 0; x < kW; x += 40) {
            s.rect(x + 2, base - 76, 36, 60, 2, Svg::paint(c.shade(1.15), kLine * 0.6));
            if (nearLayer) {
                s.rect(x + 12, base - 60, 14, 30, 6, Svg::paintA(pal::teal, 0.5));
                s.rect(x + 15, base - 45, 8, 14, 3, Svg::paintA(pal::green, 0.6));
            }
        }
        s.rect(0, base - 14, kW, 4, 0, Svg::paint(pal::yellow, kLine * 0.5));
        break;
    case Far::Dunes: {
        std::string d = fmt::format("M-10 {} ", num(base));
        // Curves 80 wide that return to the base line. Starting at -10, the five of them end at
        // 390, well beyond the right edge.
        for (double x = -10; x < kW + 60; x += 80) d += fmt::format("Q{} {} {} {} ", num(x + 40), num(base - r.uniform(14, 28) * scale), num(x + 80), num(base));
        d += fmt::format("L{} {} L-10 {} Z", num(kW + 80), num(kBgH), num(kBgH));
        s.path(d, p);
        if (nearLayer)
            for (int k = 0; k < 3; ++k) {
                double x = r.uniform(20, 300), y = base - 6;
                s.rect(x, y - 16, 5, 18, 2.5, Svg::paint(h(0x5a8a3a), kLine * 0.7));
                // A bent stroke forms the arm of the cactus: 5 to the left of the trunk, then 6
                // up.
                s.path(fmt::format("M{} {} l-5 0 l0 -6", num(x + 1), num(y - 8)), Svg::strokeOnly(h(0x5a8a3a), 3));
            }
        break;
    }
    case Far::Mesas:
        for (double x = r.uniform(-20, 0); x < kW; x += r.uniform(60, 90)) {
            double w = r.uniform(40, 70), hh = r.uniform(25, 50) * scale;
            // The sides slope in by 8, so even the narrowest mesa, 40 wide, keeps a flat top of
            // 24. The pale strip below uses the same inset to follow that top.
            s.poly({{x, base + 2}, {x + 8, base - hh}, {x + w - 8, base - hh}, {x + w, base + 2}}, nearLayer ? edge : p);
            s.rect(x + 8, base - hh, w - 16, 3, 0, Svg::paintA(pal::white, 0.15));
        }
        break;
    case Far::Pagodas:
        // The step is at least 80, because one pagoda needs its 34 units, the overhanging eaves,
        // and then the bamboo, which reaches about 65 from x.
        for (double x = r.uniform(0, 20); x < kW; x += r.uniform(80, 110)) {
            double w = 34, y = base;
            for (int k = 0; k < 3; ++k) {
                // The tiers are 34, 26 and 18 wide; half of the difference is added on the left to
                // keep them centred.
                double ww = w - k * 8;
                s.rect(x + (w - ww) / 2 + 4, y - 12, ww - 8, 12, 0, Svg::paint(c.shade(1.2), kLine * 0.7));
                // The roof goes from eave to eave along a high curve and returns along a flatter
                // one, leaving a crescent with thin tips. The eaves stick out 6 beyond the tier.
                s.path(fmt::format("M{} {} Q{} {} {} {} L{} {} Q{} {} {} {} Z", num(x + (w - ww) / 2 - 6), num(y - 12), num(x + w / 2), num(y - 22),
                                   num(x + w - (w - ww) / 2 + 6), num(y - 12), num(x + w - (w - ww) / 2 + 6), num(y - 12), num(x + w / 2), num(y - 16),
                                   num(x + (w - ww) / 2 - 6), num(y - 12)), Svg::paint(c, kLine * 0.7));
                // Moves the floor line up for the next tier. After three tiers it is 42 above the
                // base, and the spire starts 2 higher, within the top roof.
                y -= 14;
            }
            s.line(x + w / 2, y - 2, x + w / 2, y - 10, c, 1.2);
            // bamboo
            for (int b = 0; b < 4; ++b) s.line(x + 50 + b * 5, base, x + 49 + b * 5, base - r.uniform(30, 50), h(0x5a8a4a), 1.8);
        }
        break;
    case Far::Castle: {
        s.rect(20, base - 40, 280, 60, 0, Svg::paint(c, kLine));
        // Battlements 6 wide every 10 units, leaving gaps of 4. The castle has a fixed layout and
        // takes nothing from the generator.
        for (double x = 20; x < 300; x += 10) s.rect(x, base - 45, 6, 6, 0, Svg::paint(c, kLine * 0.6));
        for (double tx : {30.0, 150.0, 270.0}) {
            s.rect(tx, base - 70, 24, 90, 0, Svg::paint(c.shade(1.08), kLine));
            s.poly({{tx - 4, base - 70}, {tx + 12, base - 92}, {tx + 28, base - 70}}, Svg::paint(h(0x5a3a6a), kLine));
            s.rect(tx + 9, base - 58, 6, 10, 3, Svg::paint(pal::ink, 0));
            s.path(fmt::format("M{} {} l0 -12 l10 4 l-10 4", num(tx + 12), num(base - 92)), Svg::paint(pal::red, kLine * 0.5));
        }
        // The gate comes last so that it covers the foot of the middle tower.
        s.rect(135, base - 20, 50, 40, 12, Svg::paint(pal::woodDark, kLine));
        break;
    }
    case Far::Clouds:
        for (int k = 0; k < 8; ++k) {
            double x = r.uniform(0, kW), y = base - r.uniform(5, 60);
            // Four overlapping puffs make one cloud; the two in the middle sit 5 higher and give
            // it a rounded top.
            for (int j = 0; j < 4; ++j) s.circle(x + j * 9 - 13, y - (j == 1 || j == 2 ? 5 : 0), r.uniform(7, 11), Svg::paintA(c, 0.9));
        }
        break;
    case Far::Spikes:
        for (double x = r.uniform(-10, 0); x < kW; x += r.uniform(14, 26)) {
            double hh = r.uniform(20, 55) * scale;
            // The tip and the right foot are drawn independently, so the spikes lean and differ in
            // width. The feet go 2 below the base to close the seam.
            s.poly({{x, base + 2}, {x + r.uniform(4, 10), base - hh}, {x + r.uniform(12, 20), base + 2}}, nearLayer ? edge : p);
        }
        if (nearLayer)
            for (int k = 0; k < 12; ++k) s.circle(r.uniform(0, kW), r.uniform(20, base), r.uniform(0.8, 1.8), Svg::paintA(pal::orange, 0.8));
        break;
    case Far::Sea:
        // The far layer lays down the water and small wave marks. The near layer adds no water of
        // its own and relies on what is already there.
        if (!nearLayer) {
            s.rect(0, base - 20, kW, 100, 0, Svg::paint(c, 0));
            for (int k = 0; k < 14; ++k) {
                double x = r.uniform(0, kW), y = r.uniform(base - 16, base + 20);
                s.path(fmt::format("M{} {} q3 -2 6 0", num(x), num(y)), Svg::strokeOnly(pal::white, 0.8, 0.6));
            }
        } else {
            for (double x : {40.0, 210.0}) {
                s.path(fmt::format("M{} {} L{} {} L{} {} L{} {} Z", num(x), num(base - 22), num(x + 60), num(base - 22), num(x + 52), num(base - 10), num(x + 6), num(base - 10)),
                       Svg::paint(c, kLine));
                s.line(x + 30, base - 22, x + 30, base - 55, pal::woodDark, 1.5);
                s.poly({{x + 31, base - 53}, {x + 50, base - 28}, {x + 31, base - 28}}, Svg::paint(pal::cream, kLine * 0.7));
            }
            // The crates stand between the two boats, from x 100 to 154.
            for (int k = 0; k < 4; ++k) s.rect(100 + k * 14, base - 12, 12, 12, 1, Svg::paint(pal::wood, kLine * 0.7));
        }
        break;
    case Far::DeadTrees:
        for (double x = r.uniform(0, 20); x < kW; x += r.uniform(45, 80)) {
            double hh = r.uniform(40, 60);
            // The numbered placeholders reuse the base and top heights. The trunk is 9 wide at the
            // foot and 3 at the top.
            s.path(fmt::format("M{0} {1} L{2} {3} L{4} {3} L{5} {1} Z", num(x), num(base + 2), num(x + 3), num(base - hh), num(x + 6), num(x + 9)), Svg::paint(c, 0));
            for (int b = 0; b < 3; ++b) {
                // Branches start at 45%, 63% and 81% of the height and go left, right, left.
                double by = base - hh * (0.45 + b * 0.18);
                double dir = b % 2 ? 1 : -1;
                s.path(fmt::format("M{} {} q{} -6 {} -14", num(x + 4.5), num(by), num(dir * 8), num(dir * 14)), Svg::strokeOnly(c, 2.2));
            }
            if (r.range(0, 1)) {
                s.rect(x + 16, base - 12, 9, 12, 4, Svg::paint(h(0x6a6a7a), kLine * 0.8));
                s.line(x + 20.5, base - 10, x + 20.5, base - 4, pal::ink, 0.8);
            }
        }
        break;
    case Far::Towers:
        for (double x = r.uniform(0, 20); x < kW; x += r.uniform(50, 80)) {
            double hh = r.uniform(45, 80) * scale, w = r.uniform(14, 22);
            s.rect(x, base - hh, w, hh + 60, 2, nearLayer ? edge : p);
            s.poly({{x - 4, base - hh}, {x + w / 2, base - hh - 22}, {x + w + 4, base - hh}}, nearLayer ? Svg::paint(c.shade(1.3), kLine) : p);
            if (nearLayer) {
                s.circle(x + w / 2, base - hh + 10, 2.6, Svg::paint(pal::yellow, 0));
                // A small diamond floating beside the tower, centred 16 beyond its right wall, so
                // it may come close to the next tower.
                s.poly({{x + w + 16, base - hh + 5}, {x + w + 20, base - hh + 12}, {x + w + 16, base - hh + 19}, {x + w + 12, base - hh + 12}}, Svg::paint(pal::pink, kLine * 0.6));
            }
        }
        break;
    case Far::Planets:
        // Planets hang at fixed places in the sky and use neither base nor scale. The ring is
        // painted after its planet and crosses in front of it.
        s.circle(70, 45, 22, Svg::fillUrl(s.linear(h(0xd07a5a), h(0x5a2a3a), 50, 25, 90, 65), kLine));
        s.ellipse(70, 45, 34, 6, Svg::strokeOnly(h(0xe8c8a0), 2, 0.8));
        s.circle(250, 30, 10, Svg::fillUrl(s.linear(h(0x7ac8e8), h(0x2a4a8a), 240, 20, 260, 40), kLine));
        for (int k = 0; k < 5; ++k) s.poly({{r.uniform(0, kW), base - r.uniform(0, 10)}, {r.uniform(0, kW), base + 10}, {r.uniform(0, kW), base + 5}}, Svg::paintA(c, 0.5));
        break;
    }
}

Svg background(const Theme& t) {
    Svg s(kW, kBgH);
    // Backgrounds and floors derive different generator seeds from the theme's number: theme seed
    // 1 gives 38 here and 20 in floorOf. The same generator then serves sky, far layer and near
    // layer in that order, so one extra draw early on shifts everything after it.
    Rng r(uint64_t(t.seed) * 31 + 7);
    // The gradient ends at 110, near the horizon, so the sky reaches its lower colour where the
    // silhouettes stand rather than at the bottom of the canvas.
    s.rect(0, 0, kW, kBgH, 0, Svg::fillUrl(s.linear(t.sky0, t.sky1, 0, 0, 0, 110), 0));
    skyDeco(s, t, r);
    layer(s, t.far, t.farColor, 100, 1.0, r, false);
    // Haze between the far and near layers gives depth.
    s.rect(0, 60, kW, 95, 0, Svg::fillUrl(s.linear(t.sky1, t.sky1, 0, 60, 0, 110, 0, 0.35), 0));
    // The near layer stands 6 lower and is drawn with scale 1.2, which brings it forward. It must
    // follow the haze, which is meant to fade just the far layer.
    layer(s, t.near, t.nearColor, 106, 1.2, r, true);
    return s;
}

Svg floorOf(const Theme& t) {
    Svg s(kW, kFloorH);
    Rng r(uint64_t(t.seed) * 17 + 3);
    // The top edge fades into the background's horizon.
    s.rect(0, 0, kW, 8, 0, Svg::fillUrl(s.linear(t.g0, t.g0, 0, 0, 0, 8, 0, 1), 0));
    s.rect(0, 8, kW, kFloorH - 8, 0, Svg::fillUrl(s.linear(t.g0, t.g1, 0, 8, 0, kFloorH), 0));
    // Scatters n flat blotches, starting at y 12 to stay clear of the top edge. The vertical
    // radius is halved so that they seem to lie on the ground. r is captured by reference, so each
    // call moves the shared random sequence on.
    auto dots = [&](C c, double a, int n, double rmin, double rmax) {
        for (int i = 0; i < n; ++i) s.ellipse(r.uniform(0, kW), r.uniform(12, kFloorH), r.uniform(rmin, rmax), r.uniform(rmin, rmax) * 0.5, Svg::paintA(c, a));
    };
    switch (t.ground) {
    case Ground::Grass: case Ground::Moss:
        dots(t.g1.shade(0.8), 0.5, 40, 3, 9);
        for (int i = 0; i < 70; ++i) {
            double x = r.uniform(0, kW), y = r.uniform(12, kFloorH);
            // One zigzag stroke gives two blades of grass, 4 and 3 high, starting from the chosen
            // point.
            s.path(fmt::format("M{} {} l1 -4 l1 4 l1 -3 l0.5 3", num(x), num(y)), Svg::strokeOnly(t.g0.shade(1.25), 0.7, 0.9));
        }
        // Grass gets a translucent sandy path across the middle, laid over the tufts so that they
        // still show through. Moss gets extra green blotches instead.
        if (t.ground == Ground::Grass) s.rect(0, 70, kW, 26, 0, Svg::paintA(h(0xc8a870), 0.45));
        else dots(h(0x7aa05a), 0.5, 20, 4, 10);
        break;
    case Ground::Asphalt:
        s.rect(0, 10, kW, 6, 0, Svg::paint(h(0x9a9aa0), 0));
        // Lane marks 22 long, repeated every 40 units from x 6; eight of them fit, the last ending
        // at 308.
        for (double x = 6; x < kW; x += 40) s.rect(x, 78, 22, 3, 1, Svg::paintA(pal::yellow, 0.85));
        dots(pal::ink, 0.2, 40, 1, 4);
        break;
    case Ground::Concrete:
        // The joints end 20 further left at the bottom, which gives the slab a slight slant.
        for (double x = 0; x < kW; x += 64) s.line(x, 8, x - 20, kFloorH, pal::ink, 0.6, 0.3);
        for (int i = 0; i < 8; ++i) {
            double x = r.uniform(0, kW), y = r.uniform(20, kFloorH);
            s.path(fmt::format("M{} {} l6 3 l-2 5 l7 4", num(x), num(y)), Svg::strokeOnly(pal::ink, 0.7, 0.4));
        }
        dots(h(0xb0a040), 0.25, 6, 8, 16);
        break;
    case Ground::Snow:
        dots(pal::white, 0.8, 30, 6, 16);
        dots(t.g1.shade(0.9), 0.4, 25, 4, 12);
        for (int i = 0; i < 5; ++i) {
            double x = r.uniform(0, kW), y = r.uniform(20, kFloorH - 10);
            s.poly({{x, y + 6}, {x + 6, y - 10}, {x + 12, y + 6}}, Svg::paint(h(0x2a5a4a), kLine * 0.6));
        }
        break;
    case Ground::MetalTiles:
        for (double y = 8; y < kFloorH; y += 24) s.line(0, y, kW, y, pal::ink, 0.7, 0.5);
        for (double x = 0; x < kW; x += 32) s.line(x, 8, x, kFloorH, pal::ink, 0.7, 0.5);
        for (double x = 0; x < kW; x += 32)
            for (double y = 8; y < kFloorH; y += 24) s.circle(x + 3, y + 3, 0.8, Svg::paintA(pal::white, 0.5));
        // An opaque yellow strip with a thin ink tint over it. It comes after the seams and
        // rivets, so it hides them along the top.
        s.rect(0, 8, kW, 5, 0, Svg::paint(pal::yellow, 0)).rect(0, 8, kW, 5, 0, Svg::paintA(pal::ink, 0.2));
        break;
    case Ground::Sand:
        for (int i = 0; i < 25; ++i) {
            // A ripple is 20 wide, so starting as far left as -20 lets some of them enter from
            // outside the canvas.
            double x = r.uniform(-20, kW), y = r.uniform(14, kFloorH);
            s.path(fmt::format("M{} {} q10 -3 20 0", num(x), num(y)), Svg::strokeOnly(t.g1.shade(0.85), 0.9, 0.7));
        }
        dots(t.g0.shade(1.15), 0.5, 20, 3, 8);
        for (int i = 0; i < 4; ++i) s.ellipse(r.uniform(0, kW), r.uniform(30, kFloorH), 6, 3, Svg::paint(h(0x9a8a7a), kLine * 0.6));
        break;
    case Ground::Dirt:
        dots(t.g1.shade(0.8), 0.5, 30, 3, 9);
        for (int i = 0; i < 14; ++i) s.ellipse(r.uniform(0, kW), r.uniform(16, kFloorH), r.uniform(3, 6), 2.5, Svg::paint(h(0x9a9a8a), kLine * 0.6));
        for (int i = 0; i < 30; ++i) {
            double x = r.uniform(0, kW), y = r.uniform(12, kFloorH);
            s.path(fmt::format("M{} {} l1 -4 l1 4", num(x), num(y)), Svg::strokeOnly(h(0x6a9a4a), 0.7, 0.8));
        }
        break;
    case Ground::StoneTiles: case Ground::Cobble: {
        double tw = t.ground == Ground::Cobble ? 16 : 30, th = t.ground == Ground::Cobble ? 10 : 18;
        // Counts the courses so that odd rows can start half a stone to the left, at -15 for tiles
        // and -8 for cobbles, as in brickwork. Stones are 0.8 smaller on each side, and the floor
        // gradient shows through as mortar. Their colour is mixed by y, so they darken towards the
        // viewer like that gradient.
        int row = 0;
        for (double y = 9; y < kFloorH; y += th, ++row)
            for (double x = (row % 2) * -tw / 2; x < kW; x += tw)
                s.rect(x + 0.8, y + 0.8, tw - 1.6, th - 1.6, t.ground == Ground::Cobble ? 4 : 1.5,
                       Svg::paint(t.g0.mix(t.g1, double(y) / kFloorH).shade(r.uniform(0.9, 1.1)), kLine * 0.5, t.g1.shade(0.6)));
        break;
    }
    case Ground::CloudFloor:
        for (int i = 0; i < 40; ++i) s.circle(r.uniform(0, kW), r.uniform(10, kFloorH), r.uniform(8, 16), Svg::paintA(i % 2 ? pal::white : h(0xe0eaf8), 0.9));
        for (int i = 0; i < 6; ++i) s.poly(starPoints(r.uniform(0, kW), r.uniform(20, kFloorH), 3, 0.3, 4), Svg::paint(pal::yellow, 0));
        break;
    case Ground::Lava:
        for (int i = 0; i < 12; ++i) {
            double x = r.uniform(-10, kW), y = r.uniform(16, kFloorH);
            // The crack's path is kept in a string because it is stroked twice: a wide translucent
            // orange glow, then a thin yellow core on exactly the same line.
            std::string d = fmt::format("M{} {} l10 4 l6 -3 l12 6 l8 -2", num(x), num(y));
            s.path(d, Svg::strokeOnly(pal::orange, 3, 0.5));
            s.path(d, Svg::strokeOnly(pal::yellow, 1.2, 0.9));
        }
        dots(pal::ink, 0.4, 20, 4, 10);
        break;
    case Ground::Planks:
        for (double y = 8; y < kFloorH; y += 12) {
            s.line(0, y, kW, y, pal::ink, 0.8, 0.55);
            // The first joint is chosen anew for each row of boards, so the joints do not line up
            // from row to row.
            for (double x = r.uniform(0, 40); x < kW; x += r.uniform(50, 90)) {
                s.line(x, y, x, y + 12, pal::ink, 0.8, 0.45);
                s.circle(x + 3, y + 6, 0.7, Svg::paintA(pal::ink, 0.6));
            }
        }
        break;
    case Ground::Field:
        // The T command mirrors the previous control point, so a furrow that bulges up on the left
        // half dips on the right half.
        for (double y = 16; y < kFloorH; y += 14) s.path(fmt::format("M0 {} Q80 {} 160 {} T320 {}", num(y), num(y - 3), num(y), num(y)), Svg::strokeOnly(t.g1.shade(0.8), 1.2, 0.7));
        for (int i = 0; i < 9; ++i) {
            // k scales the pumpkin and its stalk together, from 0.7 to 1.2.
            double x = r.uniform(0, kW), y = r.uniform(22, kFloorH - 6), k = r.uniform(0.7, 1.2);
            s.ellipse(x, y, 7 * k, 5.5 * k, Svg::paint(pal::orange, kLine * 0.7));
            s.line(x, y - 5 * k, x + 1, y - 8 * k, pal::green.shade(0.6), 1.2);
        }
        break;
    case Ground::Runes:
        for (double y = 9; y < kFloorH; y += 26)
            for (double x = 0; x < kW; x += 40) s.rect(x + 1, y + 1, 38, 24, 2, Svg::paint(t.g0.shade(r.uniform(0.9, 1.1)), kLine * 0.5, t.g1.shade(0.6)));
        for (int i = 0; i < 10; ++i) {
            // The margin of 10 is more than the rune's radius of 6, so no rune is cut off at an
            // edge.
            double x = r.uniform(10, kW - 10), y = r.uniform(20, kFloorH - 10);
            s.circle(x, y, 6, Svg::strokeOnly(pal::pink, 0.8, 0.7));
            s.poly(starPoints(x, y, 5, 0.4, 5), Svg::strokeOnly(pal::pink, 0.6, 0.7));
        }
        break;
    case Ground::Crystal:
        for (int i = 0; i < 16; ++i) {
            double x = r.uniform(0, kW), y = r.uniform(20, kFloorH), k = r.uniform(0.6, 1.4);
            // A crystal is 6k wide and 12k high, growing up from its left foot at (x, y).
            s.poly({{x, y}, {x + 3 * k, y - 12 * k}, {x + 6 * k, y}}, Svg::paint(h(0x9a6ae8).shade(r.uniform(0.8, 1.3)), kLine * 0.6));
        }
        for (int i = 0; i < 30; ++i) s.circle(r.uniform(0, kW), r.uniform(10, kFloorH), r.uniform(0.5, 1.2), Svg::paintA(pal::white, 0.7));
        break;
    }
    // A darker strip at the far edge gives the ground a lip against the horizon.
    s.rect(0, 8, kW, 3, 0, Svg::paintA(pal::ink, 0.18));
    return s;
}

}  // namespace

// Writes the two pictures of each theme to the sink. The paths and the theme table are read with
// the same index, so themeCount must not go beyond the 20 entries of themes, and the path lists
// must keep the order of that table.
void addScenery(Sink& sink) {
    for (int i = 0; i < strings::themeCount; ++i) {
        // The key is split into two parts, which the sink entry stores separately ahead of the
        // picture.
        auto [bf, bn] = placeOfKey(strings::backgroundPaths[i]);
        auto [ff, fn] = placeOfKey(strings::floorPaths[i]);
        // Backgrounds are texture keys; their size in points goes beside them like
        // every other sprite's, so they are drawn at 3x too and stay sharp.
        sink.push_back({bf, bn, background(themes[i]), 0.5, 0.5, 3});
        sink.push_back({ff, fn, floorOf(themes[i]), 0.5, 0.5, 3});
    }
}

}  // namespace art
