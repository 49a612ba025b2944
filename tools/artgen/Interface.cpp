// Interface sprites: tabs, buttons, counters, windows, rows, switches, stars,
// bars, frames, hero icons and portraits, costume icons and store pictures.
#include "Figure.h"
#include "Glyphs.h"
#include "strings/Art.h"

namespace art {
namespace {

using C = Color;
// Short form for colour literals. A parameter called h would hide this function, which is why
// heights here are named hh.
constexpr C h(uint32_t v) { return C::hex(v); }

// Shared by the windows, the bottom panel and the gold trimmings, so a change here recolours them
// together.
const C panelDark = h(0x26304a), panelMid = h(0x34416a), panelLight = h(0x8ea6d8), trim = h(0xf0c85a);

// Glossy rounded button body.
void buttonBody(Svg& s, double x, double y, double w, double hh, C c, double r = -1) {
    // A negative radius asks for one derived from the height, 40 percent of it: a height of 32
    // gives 12.8.
    if (r < 0) r = hh * 0.4;
    // The dark copy goes first and 1.5 lower. The face drawn over it is half a unit shorter, so a
    // strip 2 units high stays visible below as the button's thick edge. The whole body therefore
    // needs 1.5 more height than hh.
    s.rect(x, y + 1.5, w, hh, r, Svg::paint(c.shade(0.55), kLine * 1.1));
    s.rect(x, y, w, hh - 0.5, r, Svg::fillUrl(s.linear(c.shade(1.3), c.shade(0.85), 0, y, 0, y + hh), kLine * 1.1));
    s.rect(x + 2.5, y + 1.6, w - 5, hh * 0.36, r * 0.7, Svg::paintA(pal::white, 0.28));
}

Svg button(double w, double hh, C c, std::string_view g = {}, C gc = pal::white) {
    // The canvas is 2 taller than the button because the body starts at 0.5 and its lower edge
    // hangs 1.5 further down, ending at hh + 2. The 0.8 inset at each side leaves room for the
    // outline.
    Svg s(w, hh + 2);
    buttonBody(s, 0.8, 0.5, w - 1.6, hh, c);
    // An empty name leaves the face bare. The test is needed because glyph would draw its fallback
    // star for an empty name.
    if (!g.empty()) glyph(s, g, w / 2, hh / 2 + 0.5, hh * 0.62, gc);
    return s;
}

// A button whose caption is set beside its glyph: the glyph sits at the left end, inside the
// left 31 % of the width, and the caption takes the rest.
Svg captionButton(double w, double hh, C c, std::string_view g, C gc = pal::white) {
    Svg s(w, hh + 2);
    buttonBody(s, 0.8, 0.5, w - 1.6, hh, c);
    // The centre depends on the height alone, so the share of the width taken depends on the
    // proportions. At 80 by 28 the glyph is centred at x 16 and 17.36 wide, ending at 24.68, just
    // inside 31 percent of the width (24.8). A narrower button of the same height would break that
    // limit. There is no test for an empty name here.
    glyph(s, g, hh / 2 + 2, hh / 2 + 0.5, hh * 0.62, gc);
    return s;
}

Svg roundButton(double d, C c, std::string_view g, C gc = pal::white) {
    // The lower disc reaches 0.5 below d, so the extra 1.5 of canvas leaves one unit for its
    // outline. With d 30 the disc ends at 30.5 in a canvas 31.5 high.
    Svg s(d, d + 1.5);
    s.circle(d / 2, d / 2 + 1.5, d / 2 - 1, Svg::paint(c.shade(0.55), kLine * 1.1));
    s.circle(d / 2, d / 2, d / 2 - 1, Svg::fillUrl(s.linear(c.shade(1.3), c.shade(0.8), 0, 0, 0, d), kLine * 1.1));
    s.ellipse(d / 2, d * 0.3, d * 0.3, d * 0.14, Svg::paintA(pal::white, 0.3));
    glyph(s, g, d / 2, d / 2, d * 0.56, gc);
    return s;
}

// Layers run from back to front: shadow, light panel, dark well, sheen, optional title plate,
// corner studs. Callers may keep drawing on the returned Svg, as the tip box does, and their
// shapes land on top.
Svg window(double w, double hh, bool title) {
    Svg s(w, hh);
    // The shadow ends at hh - 1 and the panel at hh - 2, so one unit of it shows along the bottom.
    s.rect(1, 2.5, w - 2, hh - 3.5, 10, Svg::paintA(pal::ink, 0.45));
    // The gradient stops at y 40 whatever the window's height, so small and large windows have the
    // same bright top and an even tone below it. The well drawn next leaves 5 units of this panel
    // visible as a frame.
    s.rect(1, 1, w - 2, hh - 3, 10, Svg::fillUrl(s.linear(panelLight, panelMid, 0, 0, 0, 40), 1.6));
    s.rect(6, 6, w - 12, hh - 13, 7, Svg::fillUrl(s.linear(panelMid.shade(0.9), panelDark, 0, 6, 0, hh), 1.0));
    s.rect(8, 8, w - 16, 10, 5, Svg::paintA(pal::white, 0.06));
    if (title) {
        // The plate covers the middle 60 percent of the width, x 60 to 240 in a window 300 wide,
        // and overlaps the frame and the well, so it has to come after both.
        s.rect(w * 0.2, -0.5 + 1, w * 0.6, 16, 6, Svg::fillUrl(s.linear(trim.shade(1.2), trim.shade(0.75), 0, 0, 0, 17), 1.2));
        s.rect(w * 0.2 + 3, 2.5, w * 0.6 - 6, 4, 2, Svg::paintA(pal::white, 0.35));
    }
    // The lower studs sit 9 from the edge instead of 7, because the panel and the well stop short
    // of the bottom to leave space for the shadow.
    for (auto [x, y] : std::vector<std::pair<double, double>>{{7, 7}, {w - 7, 7}, {7, hh - 9}, {w - 7, hh - 9}})
        s.circle(x, y, 2, Svg::paint(trim, 0.6));
    return s;
}

Svg row(double w, double hh, C c) {
    Svg s(w, hh);
    // The face is drawn one unit higher than this shadow, which leaves a thin dark edge below the
    // row.
    s.rect(1, 1.5, w - 2, hh - 2, 6, Svg::paintA(pal::ink, 0.4));
    s.rect(1, 0.5, w - 2, hh - 2, 6, Svg::fillUrl(s.linear(c.shade(1.2), c.shade(0.85), 0, 0, 0, hh), 1.0));
    s.rect(4, 2.5, w - 8, hh * 0.3, 4, Svg::paintA(pal::white, 0.08));
    return s;
}

// Both states use the same canvas and outline, so one can replace the other without a shift. The
// selected one differs by a warmer colour, a larger white glyph and a bar below it.
Svg tab(std::string_view g, bool on) {
    Svg s(64, 44);
    C c = on ? h(0xf0a830) : h(0x4a5a80);
    // The path runs straight down to y 44, the canvas edge, so only the top corners are round and
    // the tab stands flat on whatever is below it.
    s.path("M2 44 L2 8 Q2 2 8 2 L56 2 Q62 2 62 8 L62 44 Z", Svg::fillUrl(s.linear(c.shade(1.25), c.shade(0.75), 0, 0, 0, 44), 1.3));
    s.path("M6 6 L58 6 L58 14 L6 14 Z", Svg::paintA(pal::white, on ? 0.25 : 0.1));
    glyph(s, g, 32, 22, on ? 26 : 22, on ? pal::white : h(0xb8c4e0));
    // The bar starts at y 38, clear of the selected glyph, whose box ends at y 35.
    if (on) s.rect(8, 38, 48, 3, 1.5, Svg::paint(pal::white, 0));
    return s;
}

// The trough starts at 40 percent of the height, behind the icon disc, so the disc has to be drawn
// later to cover the trough's round end. At 90 by 22 the disc ends near x 21 and the plus button
// starts near x 72; the dark space between them stays empty.
Svg pill(double w, double hh, std::string_view icon, C ic) {
    Svg s(w, hh);
    s.rect(hh * 0.4, 2, w - hh * 0.45, hh - 4, (hh - 4) / 2, Svg::paint(h(0x141826), 1.0));
    s.rect(hh * 0.4 + 2, 3.5, w - hh * 0.45 - 4, (hh - 4) * 0.35, 3, Svg::paintA(pal::white, 0.08));
    s.circle(hh / 2, hh / 2, hh / 2 - 0.8, Svg::paint(h(0x2a3048), 1.0));
    glyph(s, icon, hh / 2, hh / 2, hh * 0.75, ic);
    s.circle(w - hh * 0.5, hh / 2, hh * 0.3, Svg::paint(pal::green, 0.8));
    glyph(s, "plus", w - hh * 0.5, hh / 2, hh * 0.38, pal::white);
    return s;
}

Svg starIcon(bool on) {
    Svg s(16, 16);
    // The two states share one shape and outline width and differ only in fill and highlight, so
    // they can be swapped in place.
    s.poly(starPoints(8, 8.5, 7.5, 0.45), on ? Svg::fillUrl(s.linear(pal::yellow.shade(1.2), pal::goldDark, 0, 1, 0, 15), 1.0) : Svg::paint(h(0x4a4f60), 1.0));
    if (on) s.ellipse(6, 6, 1.5, 1, Svg::paintA(pal::white, 0.7));
    return s;
}

Svg frame(double w, double hh, C c) {
    Svg s(w, hh);
    // Three strokes follow one rectangle, widest first. Ink at 4.2 under colour at 2.4 leaves 0.9
    // of border on each side, and the white hairline runs down the middle. Nothing fills the
    // interior, so whatever is framed stays visible.
    s.rect(1.5, 1.5, w - 3, hh - 3, 6, Svg::strokeOnly(pal::ink, 4.2));
    s.rect(1.5, 1.5, w - 3, hh - 3, 6, Svg::strokeOnly(c, 2.4));
    s.rect(1.5, 1.5, w - 3, hh - 3, 6, Svg::strokeOnly(pal::white, 0.6, 0.8));
    for (auto [x, y] : std::vector<std::pair<double, double>>{{3, 3}, {w - 3, 3}, {3, hh - 3}, {w - 3, hh - 3}})
        s.poly(starPoints(x, y, 3, 0.35, 4), Svg::paint(pal::white, 0));
    return s;
}

// The track ignores c, so callers may pass an empty colour for it. The fill has no outline, unlike
// the track, and carries a gloss strip instead.
Svg bar(double w, double hh, C c, bool back) {
    Svg s(w, hh);
    if (back) {
        s.rect(0.8, 0.8, w - 1.6, hh - 1.6, (hh - 1.6) / 2, Svg::paint(h(0x141826), 1.0));
    } else {
        s.rect(0.5, 0.5, w - 1, hh - 1, (hh - 1) / 2, Svg::fillUrl(s.linear(c.shade(1.35), c.shade(0.75), 0, 0, 0, hh), 0));
        s.rect(2, 1, w - 4, hh * 0.3, hh * 0.15, Svg::paintA(pal::white, 0.4));
    }
    return s;
}

Svg plain(double w, double hh, C c, double r) {
    Svg s(w, hh);
    // Without an outline or an inset the colour reaches the canvas edges, rounded corners aside.
    s.rect(0, 0, w, hh, r, Svg::paint(c, 0));
    return s;
}

// Head-and-shoulders of a hero look inside a framed square.
Svg bust(std::string_view look, double w, double hh, C bg, double zoom, double headY) {
    Svg s(w, hh);
    s.rect(0.8, 0.8, w - 1.6, hh - 1.6, 6, Svg::fillUrl(s.linear(bg.shade(1.3), bg.shade(0.7), 0, 0, 0, hh), 0));
    s.circle(w / 2, hh * 0.45, std::min(w, hh) * 0.4, Svg::paintA(pal::white, 0.12));
    Look l = heroLook(look);
    // The head of a standing look sits near (19, 12) of its 40 x 44 box.
    std::string t = fmt::format("translate({} {}) scale({}) translate(-19 -12)", num(w / 2), num(hh * headY), num(zoom));
    // The transform puts the head point at (w / 2, hh * headY) and scales around it. For a 32 by
    // 32 icon with zoom 1.68 and headY 0.52 the head lands at (16, 16.64) and the feet at about y
    // 70, far outside the canvas, which crops the figure to head and shoulders. A change of zoom
    // therefore also changes how much of the body shows.
    drawFigureInto(s, l, PoseKind::Stand, false, t);
    // The border is stroked after the figure so that hair, shoulders or held things cannot cover
    // it. This is also why the background above is painted without an outline.
    s.rect(0.8, 0.8, w - 1.6, hh - 1.6, 6, Svg::strokeOnly(pal::ink, 1.4));
    s.rect(2.2, 2.2, w - 4.4, hh - 4.4, 5, Svg::strokeOnly(pal::white, 0.6, 0.35));
    return s;
}

Svg wallBust(double w, double hh, C bg) {
    Svg s(w, hh);
    s.rect(0.8, 0.8, w - 1.6, hh - 1.6, 6, Svg::fillUrl(s.linear(bg.shade(1.3), bg.shade(0.7), 0, 0, 0, hh), 0));
    // The boards take 70 percent of the width, centred: at w 90 they are 63 wide and start at x
    // 13.5.
    double pw = w * 0.7, x0 = (w - pw) / 2, rh = hh * 0.16;
    s.rect(x0 + pw * 0.12, hh * 0.15, pw * 0.12, hh * 0.75, 1.5, Svg::paint(pal::woodDark));
    s.rect(x0 + pw * 0.76, hh * 0.15, pw * 0.12, hh * 0.75, 1.5, Svg::paint(pal::woodDark));
    // Boards are 0.16 of the height and repeat every 0.208, so the posts show through the gaps.
    // The last board ends at 0.776 of the height while the posts run from 0.15 to 0.9, sticking
    // out at both ends.
    for (int i = 0; i < 3; ++i)
        s.rect(x0, hh * 0.2 + i * rh * 1.3, pw, rh, 1.5, Svg::fillUrl(s.linear(pal::wood.shade(1.2), pal::wood.shade(0.8), 0, 0, w, 0)));
    s.rect(0.8, 0.8, w - 1.6, hh - 1.6, 6, Svg::strokeOnly(pal::ink, 1.4));
    return s;
}

Svg bubbleSprite() {
    Svg s(200, 76);
    // The body ends at y 63; the lower part of the canvas belongs to the tail, whose tip is at
    // (44, 74). Anything centred on the whole sprite would sit too low in the bubble.
    s.path("M10 3 L190 3 Q197 3 197 10 L197 56 Q197 63 190 63 L60 63 L44 74 L46 63 L10 63 Q3 63 3 56 L3 10 Q3 3 10 3 Z", Svg::paint(pal::cream, 1.4));
    s.rect(8, 6, 184, 12, 6, Svg::paintA(pal::white, 0.6));
    return s;
}

Svg pointer() {
    Svg s(30, 30);
    // Turns the hand about the canvas centre, so the fingers lean to the upper left. The group has
    // to be closed again before the sprite is returned.
    s.begin("rotate(-30 15 15)");
    glyph(s, "hand", 15, 16, 24, pal::white);
    s.end();
    return s;
}

Svg bannerBoss() {
    Svg s(240, 54);
    // The ribbon ends reach x 20 and 220 while the plate covers 16 to 224, so the plate drawn over
    // them hides the joints.
    s.path("M0 10 L20 10 L14 27 L20 44 L0 44 L8 27 Z", Svg::paint(h(0x8a1a1a), 1.2));
    s.path("M240 10 L220 10 L226 27 L220 44 L240 44 L232 27 Z", Svg::paint(h(0x8a1a1a), 1.2));
    s.rect(16, 4, 208, 42, 6, Svg::fillUrl(s.linear(h(0xe04a3a), h(0x8a1a1a), 0, 4, 0, 46), 1.4));
    s.rect(22, 8, 196, 8, 4, Svg::paintA(pal::white, 0.2));
    s.rect(20, 8, 200, 34, 4, Svg::strokeOnly(trim, 1.2));
    glyph(s, "skull", 40, 25, 26, pal::bone);
    glyph(s, "skull", 200, 25, 26, pal::bone);
    return s;
}

// n sets the size of the heap for gold and diamond only; the other kinds show one large glyph and
// ignore it.
Svg storePicture(std::string_view kind, int n) {
    Svg s(80, 60);
    C bg = kind == "gold" ? h(0x8a6a2a) : kind == "diamond" ? h(0x2a5a8a) : h(0x4a3a7a);
    s.rect(1, 1, 78, 58, 6, Svg::fillUrl(s.radial(bg.shade(1.4), bg.shade(0.6), 40, 30, 45), 1.2));
    if (kind == "gold") {
        // Amounts 0, 1 and 2 give 3, 6 and 9 coins in rows of five. Integer division selects the
        // row, which moves 4 right and 7 up, and odd coins rise by 2 more. Coin 6 is the second of
        // the second row and lands at x 35, y 37. Later coins overlap earlier ones, which builds
        // the pile upwards.
        for (int i = 0; i < 3 + n * 3; ++i) {
            double x = 40 + (i % 5 - 2) * 9 + (i / 5) * 4, y = 44 - (i / 5) * 7 - (i % 2) * 2;
            s.ellipse(x, y + 2, 7, 4, Svg::paint(pal::goldDark, 0.9));
            s.ellipse(x, y, 7, 4, Svg::paint(pal::gold, 0.9));
        }
    } else if (kind == "diamond") {
        // Amounts 0, 1 and 2 give 1, 3 and 5 gems in rows of three, each row moved 8 right and 10
        // up. Gem 4 lands at x 48, y 22.
        for (int i = 0; i < 1 + n * 2; ++i) glyph(s, "gem", 40 + (i % 3 - 1) * 16 + (i / 3) * 8, 32 - (i / 3) * 10 + (i % 2) * 4, 20, h(0x4ac8f0));
    } else {
        // The kind "cards" has no test of its own: it takes the ticket as the last case, as any
        // unlisted kind would.
        std::string_view g = kind == "video" ? "play" : kind == "rebirth" ? "reset" : kind == "costume" ? "crown" : "ticket";
        glyph(s, g, 40, 30, 34, kind == "rebirth" ? pal::gold : pal::white);
    }
    return s;
}

}  // namespace

// Renders the interface sprites one by one and hands each to the sink under a key from strings, or
// under a literal path for three of the menu icons. The tables of glyphs, colours and amounts are
// matched by index with arrays in strings, so an entry added or moved on one side needs the same
// change on the other.
void addInterface(Sink& sink) {
    const char* tabGlyphs[5] = {"sword", "ticket", "sparkle", "scroll", "chest"};
    for (int i = 0; i < 5; ++i) {
        put(sink, strings::tabOnSprites[i], tab(tabGlyphs[i], true));
        put(sink, strings::tabOffSprites[i], tab(tabGlyphs[i], false));
    }
    put(sink, strings::spritePause, roundButton(30, h(0x4a5a80), "pause"));
    {
        Svg s(64, 34);
        buttonBody(s, 1, 0.5, 62, 31, h(0x3ab04a));
        // The play triangle fills only x 5 to 17 of its box, so these two cover x 19 to 31 and 33
        // to 45: a pair centred on 32 with a gap of 2.
        glyph(s, "play", 24, 16, 20, pal::white);
        glyph(s, "play", 38, 16, 20, pal::white);
        put(sink, strings::spriteGo, s);
    }
    put(sink, strings::spriteCounterGold, pill(90, 22, "coin", pal::gold));
    put(sink, strings::spriteCounterDiamond, pill(90, 22, "gem", h(0x4ac8f0)));
    put(sink, strings::spriteCounterToken, pill(90, 22, "sparkle", pal::purple));
    {
        // The currency icons repeat the glyph and colour of the counters above; change them
        // together to keep a currency recognisable. Size 19 in a canvas of 20 leaves half a unit
        // around the design box.
        Svg g(20, 20); glyph(g, "coin", 10, 10, 19, pal::gold); put(sink, strings::spriteIconGold, g);
        Svg d(20, 20); glyph(d, "gem", 10, 10, 19, h(0x4ac8f0)); put(sink, strings::spriteIconDiamond, d);
        Svg t(20, 20); glyph(t, "sparkle", 10, 10, 19, pal::purple); put(sink, strings::spriteIconToken, t);
        Svg c(20, 20); glyph(c, "ticket", 10, 10, 19, pal::pink); put(sink, "menu/icon_card", c);
        Svg gu(20, 20); glyph(gu, "sun", 10, 10, 19, pal::orange); put(sink, "menu/icon_guardian", gu);
        Svg q(20, 20); glyph(q, "scroll", 10, 10, 19, pal::teal); put(sink, "menu/icon_quest", q);
    }
    {
        Svg s(14, 14);
        s.circle(7, 7, 6, Svg::fillUrl(s.linear(h(0xff6a5a), h(0xc02020), 0, 1, 0, 13), 1.0));
        s.rect(6.1, 3, 1.8, 5.2, 0.9, Svg::paint(pal::white, 0));
        s.circle(7, 10.2, 1, Svg::paint(pal::white, 0));
        put(sink, strings::spriteBadge, s);
    }
    put(sink, strings::spriteNoticeBg, row(100, 20, pal::white));
    put(sink, strings::spriteMessageBg, row(100, 20, pal::white));
    // The empty colour is ignored for a track. At 200 by 14 it is 4 larger each way than the fill
    // below, which leaves a rim of 2 round a centred fill. The progress bar keeps the same
    // margins.
    put(sink, strings::spriteBossBarBg, bar(200, 14, {}, true));
    {
        // The fill shrinks toward its left end as the boss loses hit points.
        auto [folder, name] = placeOfKey(strings::spriteBossBarFill);
        SpriteOut fill{folder, name, bar(196, 10, pal::red, false)};
        // The sprite is assembled by hand so that the pivot can be set before it is moved into the
        // sink. At 0 the left end stays put while the width is scaled; a pivot in the middle would
        // pull in both ends.
        fill.pivotX = 0;
        sink.push_back(std::move(fill));
    }
    put(sink, strings::spriteBossBanner, bannerBoss());
    put(sink, strings::spriteStageLabelBg, row(120, 24, h(0x1a2036)));
    put(sink, strings::spriteTutorialBubble, bubbleSprite());
    put(sink, strings::spriteTutorialPointer, pointer());
    {
        Svg s = window(300, 74, false);
        // The picture well is 50 square and starts at 12, which leaves an equal margin of 12 above
        // and below in a box 74 high.
        s.rect(12, 12, 50, 50, 5, Svg::paint(h(0x1a2036), 0.8));
        put(sink, strings::spriteTipBox, s);
    }
    put(sink, strings::spriteWindowLarge, window(300, 420, true));
    put(sink, strings::spriteWindowMedium, window(280, 300, true));
    put(sink, strings::spriteWindowSmall, window(240, 160, true));
    {
        Svg s(200, 34);
        s.path("M0 8 L14 8 L10 18 L14 28 L0 28 L5 18 Z", Svg::paint(trim.shade(0.6), 1.0));
        s.path("M200 8 L186 8 L190 18 L186 28 L200 28 L195 18 Z", Svg::paint(trim.shade(0.6), 1.0));
        s.rect(10, 2, 180, 28, 6, Svg::fillUrl(s.linear(trim.shade(1.25), trim.shade(0.7), 0, 2, 0, 30), 1.3));
        s.rect(16, 5, 168, 7, 3.5, Svg::paintA(pal::white, 0.3));
        put(sink, strings::spriteWindowTitle, s);
    }
    {
        Svg s(320, 300);
        // Square corners and no outline let the panel run to the canvas edges. The gold and ink
        // strips drawn next mark its upper border only.
        s.rect(0, 0, 320, 300, 0, Svg::fillUrl(s.linear(panelMid, panelDark.shade(0.8), 0, 0, 0, 300), 0));
        s.rect(0, 0, 320, 4, 0, Svg::paint(trim, 0));
        s.rect(0, 4, 320, 2, 0, Svg::paint(pal::ink, 0));
        put(sink, strings::spritePanelBottom, s, 2);
    }
    {
        Svg s(300, 120);
        s.rect(1, 1, 298, 118, 8, Svg::paint(h(0x1a2036), 1.0));
        s.rect(3, 3, 294, 6, 3, Svg::paintA(pal::ink, 0.3));
        put(sink, strings::spritePanelInset, s);
    }
    put(sink, strings::spriteRow, row(290, 60, h(0x3a4a78)));
    put(sink, strings::spriteRowWide, row(300, 70, h(0x3a4a78)));
    put(sink, strings::spriteRowImage, row(290, 90, h(0x44386e)));
    {
        Svg s(48, 48);
        s.rect(1, 1, 46, 46, 6, Svg::paint(h(0x1a2036), 1.1));
        s.rect(3, 3, 42, 8, 4, Svg::paintA(pal::ink, 0.35));
        put(sink, strings::spriteSlot, s);
    }
    // The plain buttons have no glyph, which leaves the whole face free. The five of 90 by 32
    // differ in colour alone, so they can stand in for one another without a change of layout.
    put(sink, strings::spriteButtonGreen, button(90, 32, h(0x3ab04a)));
    put(sink, strings::spriteButtonBlue, button(90, 32, h(0x3a7ad0)));
    put(sink, strings::spriteButtonOrange, button(90, 32, h(0xf08a2c)));
    put(sink, strings::spriteButtonRed, button(90, 32, h(0xd8403a)));
    put(sink, strings::spriteButtonGrey, button(90, 32, h(0x7a8090)));
    put(sink, strings::spriteButtonSmall, button(50, 26, h(0x3a7ad0)));
    put(sink, strings::spriteButtonClose, roundButton(28, h(0xd8403a), "cross"));
    put(sink, strings::spriteButtonClaim, button(70, 28, h(0x3ab04a), "check"));
    put(sink, strings::spriteButtonUse, button(70, 28, h(0x3a7ad0), "play"));
    put(sink, strings::spriteButtonBuy, captionButton(80, 28, h(0xf08a2c), "gem", h(0xbff0ff)));
    put(sink, strings::spriteButtonVideo, captionButton(80, 28, h(0x8c52d6), "play"));
    put(sink, strings::spriteButtonLevelUp, button(90, 34, h(0x3ab04a), "arrowUp"));
    {
        // The sparkle sits at the left end: the button's caption takes the rest.
        Svg s(100, 30);
        // Nearly the layout captionButton would give for 100 by 28, but with the glyph at x 15 and
        // size 17, so it ends at x 23.5.
        buttonBody(s, 0.8, 0.5, 98.4, 28, h(0x8c52d6));
        glyph(s, "sparkle", 15, 14.5, 17, pal::yellow);
        put(sink, strings::spriteButtonSummon, s);
    }
    put(sink, strings::spriteButtonCraft, button(90, 32, h(0xf08a2c), "hammer", pal::iron));
    put(sink, strings::spriteButtonConfirm, captionButton(90, 32, h(0x3ab04a), "check"));
    put(sink, strings::spriteButtonCrafting, roundButton(40, h(0x8a6a4a), "anvil", pal::iron));
    put(sink, strings::spriteButtonCostume, roundButton(40, h(0xd05a8a), "crown", pal::gold));
    // Red reaches only the crossguard here, since the sword glyph keeps its own blade and grip
    // colours.
    put(sink, strings::spriteButtonChallenge, roundButton(40, h(0xc03a2a), "sword", pal::red));
    put(sink, strings::spriteButtonAchievement, roundButton(40, h(0x3a7ad0), "trophy", pal::gold));
    put(sink, strings::spriteButtonRebirth, roundButton(40, h(0x7a4ad0), "reset", pal::yellow));
    {
        Svg on(50, 24);
        on.rect(1, 1, 48, 22, 11, Svg::fillUrl(on.linear(h(0x6ae07a), h(0x2a8a3a), 0, 1, 0, 23), 1.2));
        // The knob stands at x 37 when on and x 13 when off, mirrored about the middle of the
        // 50-wide canvas. The tick takes the space the knob has left free.
        on.circle(37, 12, 9, Svg::fillUrl(on.linear(pal::white, h(0xd0d8e0), 0, 3, 0, 21), 1.0));
        glyph(on, "check", 16, 12, 12, pal::white);
        put(sink, strings::spriteSwitchOn, on);
        Svg off(50, 24);
        off.rect(1, 1, 48, 22, 11, Svg::paint(h(0x3a3f50), 1.2));
        off.circle(13, 12, 9, Svg::paint(h(0x8a90a0), 1.0));
        put(sink, strings::spriteSwitchOff, off);
    }
    put(sink, strings::spriteStarOn, starIcon(true));
    put(sink, strings::spriteStarOff, starIcon(false));
    {
        Svg s(20, 20); glyph(s, "lock", 10, 10, 19, pal::gold); put(sink, strings::spriteLock, s);
    }
    put(sink, strings::spriteProgressBg, bar(200, 12, {}, true));
    put(sink, strings::spriteProgressFill, bar(196, 8, pal::green, false));
    put(sink, strings::spriteSelectFrame, frame(56, 56, pal::yellow));
    // Sits on a 32-point hero icon; the icons stand 35 points apart, so it stays clear of the
    // neighbours.
    put(sink, strings::spriteHeroSelectFrame, frame(36, 36, pal::yellow));
    // The costume icons are 60 by 50, so this frame stands out by 3 on each side when centred on
    // one.
    put(sink, strings::spriteCostumeFrame, frame(66, 56, pal::yellow));
    {
        Svg s(60, 10);
        s.rect(2, 3, 56, 5, 2.5, Svg::paint(pal::yellow, 1.0));
        s.poly({{24, 3}, {30, 0}, {36, 3}}, Svg::paint(pal::yellow, 0.8));
        put(sink, strings::spriteTabMarker, s);
    }
    {
        Svg s(52, 52);
        s.rect(1, 1, 50, 50, 8, Svg::fillUrl(s.radial(pal::yellow, pal::yellow, 26, 26, 30, 0.05, 0.5), 0));
        s.rect(2, 2, 48, 48, 8, Svg::strokeOnly(pal::yellow, 2, 0.9));
        put(sink, strings::spriteCraftingMarker, s);
    }
    // A radius of half the height turns the ends into semicircles.
    put(sink, strings::spriteDamageNumberBg, plain(20, 10, pal::white, 5), 1);
    put(sink, strings::spriteCountdownBg, row(30, 16, h(0x1a2036)));
    put(sink, strings::spriteWhite, plain(8, 8, pal::white, 0), 1);
    put(sink, strings::fadeDefeat, plain(340, 600, pal::white, 0), 0.1);
    put(sink, strings::fadeRebirth, plain(340, 600, pal::white, 0), 0.1);

    // Hero icons and portraits (Wall, Ted, Claire, Smith, Leon). The icons are 32 points: they
    // stand 35 points apart in the hero row, and a pressed one grows to 1.08 without touching
    // its neighbours.
    const C heroBg[5] = {h(0x8a6a4a), h(0x3a6ab0), h(0xb04a6a), h(0x4a8a3a), h(0x4a4a6a)};
    // The index ties together the key, the icon, the portrait and the background colour. Entry 0
    // is the wall, which is drawn as a barricade instead of being looked up as a figure; the
    // others go through bust.
    for (int i = 0; i < 5; ++i) {
        std::string_view key = strings::heroKeys[i];
        if (i == 0) {
            put(sink, strings::heroIcons[i], wallBust(32, 32, heroBg[i]));
            put(sink, std::string(strings::portraitPrefix) + std::string(key) + std::string(strings::portraitSuffix), wallBust(90, 110, heroBg[i]));
        } else {
            put(sink, strings::heroIcons[i], bust(key, 32, 32, heroBg[i], 1.68, 0.52));
            // The portrait uses a larger zoom and a higher head than the icon. At 90 by 110 the
            // head lands at (45, 46.2), and the canvas cuts the figure about 15 of its own units
            // below that point.
            put(sink, std::string(strings::portraitPrefix) + std::string(key) + std::string(strings::portraitSuffix), bust(key, 90, 110, heroBg[i], 4.2, 0.42));
        }
    }
    // Costume icons by slot.
    auto costumes = [&](const auto& looks, const auto& icons, C bg) {
        // Each slot brightens the hero's background by 8 percent of the base, from 1.00 for slot 0
        // to 1.24 for slot 3, so neighbouring icons differ. The loop is bounded by looks alone, so
        // icons must have at least as many entries.
        for (size_t i = 0; i < looks.size(); ++i) put(sink, icons[i], bust(looks[i], 60, 50, bg.shade(1 + 0.08 * double(i)), 2.4, 0.55));
    };
    // The indices follow the hero order above: 1 for Ted, 2 for Claire, 4 for Leon. They must move
    // with that table.
    costumes(strings::costumeLooksTed, strings::costumeIconsTed, heroBg[1]);
    costumes(strings::costumeLooksClaire, strings::costumeIconsClaire, heroBg[2]);
    costumes(strings::costumeLooksLeon, strings::costumeIconsLeon, heroBg[4]);

    // Challenge tabs: the three challenge currencies.
    const char* chGlyph[3] = {"flame", "coin", "orb"};
    const C chColor[3] = {pal::orange, h(0xc89a4a), h(0x9a5ae8)};
    for (int i = 0; i < 3; ++i) {
        Svg s(90, 32);
        // The radius is given outright; the default would be 11.6 for this height and rounder than
        // wanted for a tab of radius 8.
        buttonBody(s, 1, 0.5, 88, 29, h(0x4a5a80), 8);
        glyph(s, chGlyph[i], 20, 15, 20, chColor[i]);
        // Tab i carries i + 1 stars, at x 48, 60 and 72. The third ends at about x 77, still
        // inside the 88-wide body, but a fifth would not fit.
        for (int k = 0; k <= i; ++k) s.poly(starPoints(48 + k * 12, 15, 5, 0.45), Svg::paint(pal::yellow, 0.8));
        put(sink, strings::challengeTabs[i], s);
    }
    const char* achGlyph[8] = {"flag", "skull", "arrowUp", "crown", "ticket", "sword", "scroll", "reset"};
    const C achColor[8] = {pal::red, pal::bone, pal::green, pal::gold, pal::pink, pal::silver, pal::cream, pal::purple};
    for (int i = 0; i < 8; ++i) {
        Svg s(36, 36);
        s.rect(1, 1, 34, 34, 7, Svg::fillUrl(s.linear(h(0x4a5a90), h(0x232a48), 0, 0, 0, 36), 1.2));
        // The glyph names and colours are parallel tables, so an entry has to be inserted at the
        // same position in both as well as in the icon keys.
        glyph(s, achGlyph[i], 18, 18, 24, achColor[i]);
        put(sink, strings::achievementIcons[i], s);
    }
    const char* storeKinds[10] = {"gold", "gold", "gold", "diamond", "diamond", "diamond", "video", "rebirth", "costume", "cards"};
    // Amounts run from 0 to 2 within the gold and diamond groups and pick the heap size. The
    // remaining zeros are placeholders for kinds that ignore the amount.
    const int storeN[10] = {0, 1, 2, 0, 1, 2, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) put(sink, strings::storeImages[i], storePicture(storeKinds[i], storeN[i]));
}

}  // namespace art
