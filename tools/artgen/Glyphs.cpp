/*
 * Draws small named symbols as layered vector shapes. A call to glyph opens a group that maps a 20
 * by 20 design box onto the requested centre and size, picks the shapes by comparing the name down
 * one chain of branches, and closes the group at the end. Later shapes cover earlier ones, so the
 * order inside a branch matters: ink goes down before the colour that it borders. starPoints
 * supplies vertices for the stars, and also for the lion's mane and the gear's teeth.
 */
#include "Glyphs.h"

namespace art {

// Walks round the centre in steps of 180 / points degrees, taking an outer vertex on even steps
// and an inner one on odd steps, so the list holds points * 2 entries. SVG's y axis runs
// downwards, so a rot of -90 puts the first tip at the top. Five points from -90 give an outer
// vertex at -90, an inner one at -54, an outer one at -18 and so on. Zero points give an empty
// list.
std::vector<std::pair<double, double>> starPoints(double cx, double cy, double r, double inner, int points, double rot) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < points * 2; ++i) {
        double a = (rot + i * 180.0 / points) * 3.14159265358979 / 180;
        // inner is a fraction of r, not a length: r 9 with inner 0.45 puts the notches at radius
        // 4.05. Smaller fractions give thinner spikes.
        double rr = i % 2 ? r * inner : r;
        p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return p;
}

// Names are compared exactly, case included, and one branch runs. A new symbol needs its own
// branch before the final else. Not every symbol is filled with c: some keep fixed material
// colours and use c for a detail only, so check the branch before choosing a colour.
void glyph(Svg& s, std::string_view n, double cx, double cy, double size, Color c) {
    // Everything is drawn in a 20 x 20 box and scaled.
    double k = size / 20;
    // SVG applies the transform list from right to left: the box centre (10, 10) moves to the
    // origin, the shape is scaled there, and the result moves to (cx, cy). With size 40, k is 2
    // and the box corner (0, 0) lands 20 units left of and above the centre.
    s.begin(fmt::format("translate({} {}) scale({}) translate(-10 -10)", num(cx), num(cy), num(k)));
    // The group's scale also multiplies stroke widths, so dividing by k keeps the outline near 0.9
    // kLine at different sizes. The 0.4 floor applies below size 8, where lw stops at 2.25 kLine
    // and the outline thins with the symbol; at size 4 it comes out at 0.45 kLine. Literal widths
    // in the branches skip this correction and simply scale.
    const double lw = kLine / std::max(0.4, k) * 0.9;
    auto P = [&](Color col) { return Svg::paint(col, lw); };
    // The gradient runs from y 2 to y 18 of the design box, not of the single shape, so parts of
    // one symbol share the same light from above. P is the flat counterpart with the same outline
    // width.
    auto F = [&](Color col) { return Svg::fillUrl(s.linear(col.shade(1.25), col.shade(0.75), 0, 2, 0, 18), lw); };
    Color w = pal::white;
    if (n == "heart") {
        s.path("M10 17 C3 12 1 8 3.5 5 C6 2.5 9 4 10 6 C11 4 14 2.5 16.5 5 C19 8 17 12 10 17 Z", F(c));
        s.ellipse(6.5, 7, 1.6, 1.1, Svg::paintA(w, 0.6));
    } else if (n == "shield") {
        s.path("M10 2 L17 4.5 Q17 13 10 18 Q3 13 3 4.5 Z", F(c));
        s.path("M10 5 L14 6.5 Q14 12 10 15 Z", Svg::paintA(w, 0.35));
    } else if (n == "sword") {
        // The blade is silver and the grip is wood whatever the caller passes; c tints only the
        // crossguard.
        s.path("M14.5 2.5 L17.5 2.5 L17.5 5.5 L8 15 L5 12 Z", F(pal::silver));
        // A bordered line is two strokes on the same points, the wide ink one first. Ink at 2.6
        // under colour at 1.4 leaves 0.6 of border on each side. In the other order the ink would
        // hide the colour.
        s.line(4, 11, 9, 16, pal::ink, 2.6);
        s.line(4, 11, 9, 16, c, 1.4);
        s.line(3, 17, 5.5, 14.5, pal::ink, 2.6);
        s.line(3, 17, 5.5, 14.5, pal::woodDark, 1.4);
    } else if (n == "skull") {
        s.path("M10 2.5 C15 2.5 17 5.5 17 9 C17 11.5 15.5 12.5 14.5 13 L14.5 16.5 L5.5 16.5 L5.5 13 C4.5 12.5 3 11.5 3 9 C3 5.5 5 2.5 10 2.5 Z", F(c));
        s.circle(7.2, 9.3, 1.9, Svg::paint(pal::ink, 0)).circle(12.8, 9.3, 1.9, Svg::paint(pal::ink, 0));
        s.poly({{10, 11}, {11, 13}, {9, 13}}, Svg::paint(pal::ink, 0));
    } else if (n == "coin") {
        s.circle(10, 10, 7.5, F(c));
        s.circle(10, 10, 5.2, Svg::strokeOnly(c.shade(0.7), 1.2));
        s.rect(9, 6.5, 2, 7, 1, Svg::paint(c.shade(0.7), 0));
        s.ellipse(7, 6.5, 2, 1.2, Svg::paintA(w, 0.6));
    } else if (n == "gem") {
        s.poly({{5, 3.5}, {15, 3.5}, {18.5, 8}, {10, 17.5}, {1.5, 8}}, F(c));
        s.poly({{5, 3.5}, {8, 8}, {12, 8}, {15, 3.5}}, Svg::paintA(w, 0.4));
        s.poly({{1.5, 8}, {18.5, 8}, {10, 17.5}}, Svg::paintA(pal::ink, 0.15));
    } else if (n == "snowflake") {
        // Three lines through the centre at 0, 60 and 120 degrees make six arms. The ink for all
        // three goes down before any colour, since the lines cross and a later ink stroke would
        // cut through an arm already coloured.
        for (int i = 0; i < 3; ++i) {
            double a = i * 60 * 3.14159265358979 / 180;
            double dx = std::cos(a) * 8, dy = std::sin(a) * 8;
            s.line(10 - dx, 10 - dy, 10 + dx, 10 + dy, pal::ink, 3.4);
        }
        for (int i = 0; i < 3; ++i) {
            double a = i * 60 * 3.14159265358979 / 180;
            double dx = std::cos(a) * 8, dy = std::sin(a) * 8;
            s.line(10 - dx, 10 - dy, 10 + dx, 10 + dy, c, 1.6);
        }
        s.circle(10, 10, 2, P(w));
    } else if (n == "flame") {
        s.path("M10 18 C4 18 3 13 5 9.5 C6 12 7.5 12 7.5 10 C7.5 6 11 5 10 1.5 C15 4 17 9 16 13 C15.5 16 13 18 10 18 Z", F(c));
        s.path("M10 17 C7.5 17 7 14.5 8.5 12 C9 14 10.5 13.5 10.5 11.5 C13 13 13 17 10 17 Z", Svg::paint(pal::yellow, 0));
    } else if (n == "bolt") {
        s.poly({{12, 1.5}, {4.5, 11}, {9.5, 11}, {7.5, 18.5}, {15.5, 8.5}, {10.5, 8.5}}, F(c));
    } else if (n == "eye") {
        s.path("M1.5 10 Q10 1.5 18.5 10 Q10 18.5 1.5 10 Z", P(w));
        s.circle(10, 10, 4, F(c));
        s.circle(10, 10, 1.8, Svg::paint(pal::ink, 0));
        s.circle(8.8, 8.8, 0.9, Svg::paint(w, 0));
    } else if (n == "wing") {
        s.path("M3 14 C3 7 9 3 18 3 C16 5 15 6 15.5 7 C13.5 7.5 13 8.5 13.5 9.5 C11 10 10.5 11 11 12 C8 12.5 6 13.5 3 14 Z", F(c));
        s.path("M5 13 C7 9 10 7 14 6", Svg::strokeOnly(c.shade(0.7), 0.7));
    } else if (n == "claw") {
        for (int i = 0; i < 3; ++i) {
            // Each slash is the same curve moved 4.5 to the right, starting at x 5, 9.5 and 14.
            // The curves do not cross and stand farther apart than the 3.6 ink stroke is wide, so
            // ink and colour can be drawn together in one pass, unlike the snowflake.
            std::string d = fmt::format("M{} 3 Q{} 10 {} 17", num(5 + i * 4.5), num(9 + i * 4.5), num(4 + i * 4.5));
            s.path(d, Svg::strokeOnly(pal::ink, 3.6));
            s.path(d, Svg::strokeOnly(c, 1.8));
        }
    } else if (n == "fist") {
        s.rect(4, 6, 12, 10, 3, F(c));
        for (int i = 0; i < 3; ++i) s.line(7 + i * 3, 6.5, 7 + i * 3, 10, pal::ink, 0.7);
        s.rect(2.5, 9, 5, 4.5, 2, F(c.shade(0.95)));
    } else if (n == "paw") {
        s.ellipse(10, 13, 5, 4, F(c));
        // The toes sit at x 4.5, 8.2, 11.9 and 15.6. The middle two are raised by 1.5, from y 6.5
        // to y 5, which gives the row its arch.
        for (int i = 0; i < 4; ++i) s.circle(4.5 + i * 3.7, 6.5 - (i == 1 || i == 2 ? 1.5 : 0), 1.8, F(c));
    } else if (n == "moon") {
        s.path("M13 2.5 A8 8 0 1 0 17.5 14 A6.5 6.5 0 1 1 13 2.5 Z", F(c));
    } else if (n == "sun") {
        for (int i = 0; i < 8; ++i) {
            double a = i * 45 * 3.14159265358979 / 180;
            s.line(10 + std::cos(a) * 6, 10 + std::sin(a) * 6, 10 + std::cos(a) * 9, 10 + std::sin(a) * 9, c.shade(0.85), 1.8);
        }
        s.circle(10, 10, 5.3, F(c));
    } else if (n == "hourglass") {
        s.path("M4 2.5 L16 2.5 L16 4 Q16 8 11.5 10 Q16 12 16 16 L16 17.5 L4 17.5 L4 16 Q4 12 8.5 10 Q4 8 4 4 Z", P(pal::cream));
        // One path holds two closed shapes, the pile at the bottom and the sand still in the upper
        // half, so both take c in a single fill. The glass itself stays cream.
        s.path("M6 15.8 Q8 13 10 12.5 Q12 13 14 15.8 Z M7 5 L13 5 Q12 7.5 10 8.2 Q8 7.5 7 5 Z", Svg::paint(c, 0));
    } else if (n == "clover") {
        // The leaf centres lie 3.6 from (10, 9), equal to the leaf radius, so each circle passes
        // through the middle and no gap opens between them.
        for (int i = 0; i < 4; ++i) {
            double a = (45 + i * 90) * 3.14159265358979 / 180;
            s.circle(10 + std::cos(a) * 3.6, 9 + std::sin(a) * 3.6, 3.6, F(c));
        }
        s.line(10, 11, 12, 18, pal::green.shade(0.6), 1.4);
    } else if (n == "crown") {
        s.path("M2.5 15.5 L2.5 6 L6.5 10 L10 3.5 L13.5 10 L17.5 6 L17.5 15.5 Z", F(c));
        s.circle(10, 12, 1.4, Svg::paint(pal::red, 0.5));
    } else if (n == "arrowUp") {
        s.poly({{10, 1.5}, {18, 10}, {13, 10}, {13, 18.5}, {7, 18.5}, {7, 10}, {2, 10}}, F(c));
    } else if (n == "swirl") {
        // The ink and colour strokes repeat the same path text. Change both together, or the
        // border slips off the curve. The same holds for lock, check, cross and reset.
        s.path("M10 10 m-1 0 a1.5 1.5 0 1 1 3 0 a3.5 3.5 0 1 1 -6.5 -1 a5.5 5.5 0 1 1 2 8 a7.5 7.5 0 0 1 -4 -9",
               Svg::strokeOnly(pal::ink, 3.4));
        s.path("M10 10 m-1 0 a1.5 1.5 0 1 1 3 0 a3.5 3.5 0 1 1 -6.5 -1 a5.5 5.5 0 1 1 2 8 a7.5 7.5 0 0 1 -4 -9",
               Svg::strokeOnly(c, 1.6));
    } else if (n == "ticket") {
        s.path("M2 5 L18 5 L18 8 A2 2 0 0 0 18 12 L18 15 L2 15 L2 12 A2 2 0 0 0 2 8 Z", F(c));
        s.line(13, 5.5, 13, 14.5, c.shade(0.6), 0.8);
        s.poly(starPoints(7.5, 10, 3, 0.45), Svg::paint(pal::white, 0));
    } else if (n == "candy") {
        s.poly({{2, 6}, {6, 10}, {2, 14}}, F(c.shade(0.9)));
        s.poly({{18, 6}, {14, 10}, {18, 14}}, F(c.shade(0.9)));
        s.circle(10, 10, 5, F(c));
        s.path("M7 7 Q10 10 7.5 13.5 M11 5.5 Q14 9 12 14.5", Svg::strokeOnly(pal::white, 1.1, 0.8));
    } else if (n == "bone") {
        s.path("M5 6 a2.5 2.5 0 1 1 3 -2 L14 10 a2.5 2.5 0 1 1 2 3 a2.5 2.5 0 1 1 -3 2 L7 9 a2.5 2.5 0 1 1 -2 -3 Z", F(c));
    } else if (n == "feather") {
        s.path("M16 2 C8 4 4 10 4 17 C10 15 15 10 16 2 Z", F(c));
        s.line(15, 3.5, 3, 18, c.shade(0.6), 0.8);
    } else if (n == "scales") {
        s.line(10, 3, 10, 16, pal::ink, 2.6);
        s.line(10, 3, 10, 16, c, 1.2);
        s.line(3, 6, 17, 6, pal::ink, 2.4);
        s.line(3, 6, 17, 6, c, 1.1);
        s.path("M1 11 L5 6 L9 11 Z", P(c));
        s.path("M11 11 L15 6 L19 11 Z", P(c));
        s.rect(6, 15.5, 8, 2.5, 1, P(c));
    } else if (n == "hammer") {
        s.line(6, 16, 12, 8, pal::ink, 3.4);
        s.line(6, 16, 12, 8, pal::wood, 1.8);
        s.path("M8 5 L14 2 L18 8 L12 11 Z", F(c));
    } else if (n == "bomb") {
        // The body is dark regardless of c, which colours only the spark at the end of the fuse.
        s.circle(9, 11.5, 6.5, F(pal::dark));
        s.ellipse(6.5, 9, 1.8, 1.2, Svg::paintA(w, 0.5));
        s.path("M12.5 6 Q14 3 16.5 3.5", Svg::strokeOnly(pal::woodDark, 1.2));
        s.poly(starPoints(17, 3.5, 2.8, 0.45, 5), Svg::paint(c, 0));
    } else if (n == "boot") {
        s.path("M6 2.5 L12 2.5 L12 11 L17.5 13 L17.5 17 L4 17 L4 13 Z", F(c));
        s.path("M12 6 C16 4 18 5 19 3", Svg::strokeOnly(pal::white, 1.4));
    } else if (n == "flag") {
        s.line(4, 2, 4, 18.5, pal::ink, 2.4);
        s.line(4, 2, 4, 18.5, pal::woodDark, 1.1);
        s.path("M4.5 3 L17 5.5 L13.5 8.5 L17 12 L4.5 11 Z", F(c));
    } else if (n == "cup") {
        s.path("M4 3 L16 3 L14.5 10 Q10 13 5.5 10 Z", F(c));
        s.rect(9, 12, 2, 3.5, 0.5, P(c));
        s.rect(6, 15.5, 8, 2.5, 1, P(c));
    } else if (n == "leaf") {
        s.path("M3 17 C3 8 9 3 17.5 3 C17.5 11 12 17 3 17 Z", F(c));
        s.line(4, 16, 15, 5, c.shade(0.6), 0.8);
    } else if (n == "hand") {
        s.path("M5 18 L5 9 Q5 7.5 6.2 7.5 Q7.4 7.5 7.4 9 L7.4 4 Q7.4 2.6 8.6 2.6 Q9.8 2.6 9.8 4 L9.8 3 Q9.8 1.6 11 1.6 Q12.2 1.6 12.2 3 L12.2 4 Q12.2 2.8 13.4 2.8 Q14.6 2.8 14.6 4 L14.6 13 Q14.6 18 10 18 Z", F(c));
    } else if (n == "globe") {
        s.circle(10, 10, 8, F(c));
        s.path("M5 6 Q8 8 7 11 Q5 13 6.5 16 M12 3 Q11 6 14 7 Q17 8 16 12", Svg::strokeOnly(pal::green.shade(0.8), 1.4));
        s.ellipse(10, 10, 3.6, 8, Svg::strokeOnly(c.shade(0.7), 0.6));
    } else if (n == "lion") {
        // The mane is a twelve-pointed star with shallow notches, radius 9 at the tips and 7.02
        // between them, in a fixed orange. c fills only the face.
        s.poly(starPoints(10, 10, 9, 0.78, 12), F(pal::orange.shade(0.85)));
        s.circle(10, 10.5, 5.5, F(c));
        s.circle(8, 9.5, 0.9, Svg::paint(pal::ink, 0)).circle(12, 9.5, 0.9, Svg::paint(pal::ink, 0));
        s.poly({{9, 12}, {11, 12}, {10, 13.3}}, Svg::paint(pal::ink, 0));
    } else if (n == "bat") {
        s.path("M10 8 C8 5 4 4 1 6 C3 7 3 9 2.5 11 C4.5 10 6 10.5 7 12.5 C8 11 9 11 10 12 C11 11 12 11 13 12.5 C14 10.5 15.5 10 17.5 11 C17 9 17 7 19 6 C16 4 12 5 10 8 Z", F(c));
        s.circle(9, 9, 0.6, Svg::paint(pal::red, 0)).circle(11, 9, 0.6, Svg::paint(pal::red, 0));
    } else if (n == "plus") {
        s.poly({{7.5, 2}, {12.5, 2}, {12.5, 7.5}, {18, 7.5}, {18, 12.5}, {12.5, 12.5}, {12.5, 18}, {7.5, 18}, {7.5, 12.5}, {2, 12.5}, {2, 7.5}, {7.5, 7.5}}, F(c));
    } else if (n == "lock") {
        s.path("M6 9 L6 6 A4 4 0 0 1 14 6 L14 9", Svg::strokeOnly(pal::ink, 3.6));
        s.path("M6 9 L6 6 A4 4 0 0 1 14 6 L14 9", Svg::strokeOnly(pal::silver, 1.8));
        s.rect(3.5, 8.5, 13, 9.5, 2, F(c));
        s.circle(10, 12.5, 1.5, Svg::paint(pal::ink, 0));
        s.rect(9.4, 12.5, 1.2, 3, 0.4, Svg::paint(pal::ink, 0));
    } else if (n == "check") {
        s.path("M3 10.5 L8 15.5 L17 4.5", Svg::strokeOnly(pal::ink, 5.2));
        s.path("M3 10.5 L8 15.5 L17 4.5", Svg::strokeOnly(c, 2.8));
    } else if (n == "cross") {
        s.path("M4.5 4.5 L15.5 15.5 M15.5 4.5 L4.5 15.5", Svg::strokeOnly(pal::ink, 5.2));
        s.path("M4.5 4.5 L15.5 15.5 M15.5 4.5 L4.5 15.5", Svg::strokeOnly(c, 2.8));
    } else if (n == "pause") {
        s.rect(4.5, 3.5, 4, 13, 1.2, F(c));
        s.rect(11.5, 3.5, 4, 13, 1.2, F(c));
    } else if (n == "play") {
        s.poly({{5, 3}, {17, 10}, {5, 17}}, F(c));
    } else if (n == "gear") {
        // Eight shallow spikes stand in for teeth, with notches at radius 6.75. The hub is painted
        // in ink rather than cut out, so the background does not show through it.
        s.poly(starPoints(10, 10, 9, 0.75, 8, -90), F(c));
        s.circle(10, 10, 3, Svg::paint(pal::ink, 0));
    } else if (n == "trophy") {
        s.path("M5 3 L15 3 L14.5 9 Q10 13 5.5 9 Z", F(c));
        s.path("M5 4.5 Q1.5 4.5 2.5 7.5 Q3.5 9.5 6 9.5 M15 4.5 Q18.5 4.5 17.5 7.5 Q16.5 9.5 14 9.5", Svg::strokeOnly(pal::ink, 1.2));
        s.rect(9, 11.5, 2, 3, 0.5, P(c));
        s.rect(6, 14.5, 8, 3, 1, P(c.shade(0.8)));
    } else if (n == "scroll") {
        // The sheet is always cream; c is the colour of the three lines of writing.
        s.rect(4, 3, 12, 14, 1.5, F(pal::cream));
        for (int i = 0; i < 3; ++i) s.line(6.5, 7 + i * 3, 13.5, 7 + i * 3, c, 1);
    } else if (n == "chest") {
        // The wood is fixed, and c goes to the band and the latch.
        s.rect(2.5, 8, 15, 9, 1.5, F(pal::wood));
        s.path("M2.5 9 L2.5 6.5 Q10 1 17.5 6.5 L17.5 9 Z", F(pal::wood.shade(1.1)));
        s.rect(2.5, 8, 15, 1.6, 0, Svg::paint(c, 0.6));
        s.rect(8.5, 8.5, 3, 4, 0.8, P(c));
    } else if (n == "anvil") {
        s.path("M2 5 L17 5 Q17 8 13 9 L13 12 L16 16 L4 16 L7 12 L7 9 Q3 8.5 2 5 Z", F(c));
    } else if (n == "orb") {
        s.circle(10, 10, 7.5, Svg::paintA(c, 0.35));
        s.circle(10, 10, 5.5, F(c));
        s.circle(8, 8, 1.7, Svg::paint(pal::white, 0));
    } else if (n == "portal") {
        s.ellipse(10, 10, 6.5, 8.5, F(c));
        s.ellipse(10, 10, 3.5, 5.5, Svg::paint(c.shade(1.5), 0));
    } else if (n == "music") {
        s.path("M7 15 L7 4 L16 2 L16 13", Svg::strokeOnly(pal::ink, 2.6));
        s.path("M7 15 L7 4 L16 2 L16 13", Svg::strokeOnly(c, 1.2));
        s.ellipse(5.5, 15, 2.6, 2, F(c)).ellipse(14.5, 13, 2.6, 2, F(c));
    } else if (n == "speaker") {
        s.path("M3 7.5 L7 7.5 L12 3 L12 17 L7 12.5 L3 12.5 Z", F(c));
        s.path("M14 7 Q16 10 14 13 M16 5 Q19.5 10 16 15", Svg::strokeOnly(c, 1.3));
    } else if (n == "sparkle") {
        s.poly(starPoints(10, 10, 9, 0.25, 4, -90), F(c));
    } else if (n == "up2") {
        s.poly({{10, 1.5}, {17, 8.5}, {3, 8.5}}, F(c));
        s.poly({{10, 9}, {17, 16}, {3, 16}}, F(c));
    } else if (n == "skeletonHead") {
        // An alias that draws the skull inside the group already open. Centre (10, 10) and size 20
        // make the inner transform an identity, so the skull lands exactly in the outer box. The
        // inner call closes its own group before the outer one is closed.
        glyph(s, "skull", 10, 10, 20, c);
    } else if (n == "reset") {
        s.path("M15.5 6 A7 7 0 1 0 16.5 12", Svg::strokeOnly(pal::ink, 4));
        s.path("M15.5 6 A7 7 0 1 0 16.5 12", Svg::strokeOnly(c, 2.2));
        s.poly({{13, 2.5}, {18.5, 3.5}, {16.5, 8.5}}, Svg::paint(c, lw));
    } else {
        // A misspelt name ends up here and shows as a star instead of failing. The centre is
        // lowered to 10.5 because an upright star reaches less far down than up: its points span y
        // 1.5 to about 17.8.
        s.poly(starPoints(10, 10.5, 9, 0.45), F(c));
        s.ellipse(8, 7.5, 1.8, 1.1, Svg::paintA(w, 0.6));
    }
    // Closes the group opened at the top. No branch may return early, or what the caller draws
    // next would inherit this transform.
    s.end();
}

}  // namespace art
