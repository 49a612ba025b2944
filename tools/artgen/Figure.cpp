// Character assembly: every hero, summon and enemy look is drawn here from a
// Look (body, colours, head wear, held thing, back piece) and a Pose.
#include "Figure.h"

namespace art {

// Draws a straight limb as two strokes. The ink line is wider by kLine on each side, and what the
// coloured line leaves uncovered becomes the outline, so the order matters. A limb drawn later
// covers the outline of an earlier one where they cross.
void limb(Svg& s, double x1, double y1, double x2, double y2, double w, Color c) {
    s.line(x1, y1, x2, y2, pal::ink, w + 2 * kLine);
    s.line(x1, y1, x2, y2, c, w);
}

// A limb with a joint at the second point. Both segments are one path, stroked twice, so the ink
// runs around the bend without crossing it. Two calls to limb would leave an ink edge at the
// joint.
void limb3(Svg& s, double x1, double y1, double x2, double y2, double x3, double y3, double w, Color c) {
    std::string d = fmt::format("M{} {} L{} {} L{} {}", num(x1), num(y1), num(x2), num(y2), num(x3), num(y3));
    s.path(d, Svg::strokeOnly(pal::ink, w + 2 * kLine));
    s.path(d, Svg::strokeOnly(c, w));
}

// Gives leg offsets in units, arm angles in degrees from straight down (90 points forward), the
// lean in degrees and a vertical bob, where negative lifts the upper body. The brief numbers fit a
// figure facing right; mirroring happens later.
Pose poseOf(PoseKind k, bool zombieArms) {
    Pose p;
    // Zombies with empty hands hold their arms further out. The walking and attack poses build on
    // this angle, so changing it moves them together.
    double reach = zombieArms ? 80 : 55;
    switch (k) {
    // Idle gives 80 and 65 degrees for stretched arms, and 75 and 62 for other figures.
    case PoseKind::Idle: p = {1.5, -1.5, zombieArms ? reach : 75, zombieArms ? reach - 15 : 62, 0, 0}; break;
    case PoseKind::Walk1: p = {4.5, -3.5, reach + 5, reach - 20, 4, 0}; break;
    case PoseKind::Walk2: p = {-2.5, 3.0, reach - 8, reach - 5, 2, -0.8}; break;
    // The front arm reaches 55 + 55 = 110 degrees, or 135 when stretched. Beast, ghost and bomb
    // recognise an attack by an angle above 100, so this value must stay over that mark and the
    // walking ones below it. The death poses exceed it as well.
    case PoseKind::Attack: p = {6, -5, reach + 55, reach + 35, 15, 0.6}; break;
    case PoseKind::After: p = {2, -2, 20, 15, -3, 0}; break;
    case PoseKind::Stand: p = {1.5, -1.5, 12, 8, 0, 0}; break;
    // The rotation is set after the braces because assigning a whole Pose resets the fields that
    // are not listed.
    case PoseKind::Die1: p = {5, -2, 150, 130, -10, 0}; p.rot = -35; break;
    // drawFigureInto compares this with exactly -90 to choose the lying transform, so a slightly
    // different angle would be handled like the falling pose.
    case PoseKind::Die2: p = {2, -2, 175, 160, 0, 0}; p.rot = -90; break;
    case PoseKind::Run1: p = {7, -6, 70, 20, 14, 0}; break;
    case PoseKind::Run2: p = {1, 0, 60, 40, 12, -1.8}; break;
    case PoseKind::Run3: p = {-6, 7, 50, 70, 14, 0}; break;
    }
    return p;
}

namespace {

constexpr double kPi = 3.14159265358979;

// Pairs the drawing with the side the light comes from. It holds a reference, so it must not
// outlive the Svg, and the gradients it makes belong to that same Svg.
struct Painter {
    Svg& s;
    bool lightRight;  // in local coordinates: true when the figure is mirrored
    // A fill shaded across [x0, x1] (lit side brighter), with the outline.
    std::string shaded(Color c, double x0, double x1, double line = kLine) {
        Color lit = c.shade(1.14), dim = c.shade(0.78);
        // Mirroring flips the gradient together with the shape. Swapping the two ends beforehand
        // cancels that, so heroes and enemies are both lit from the left of the screen.
        std::string url = lightRight ? s.linear(dim, lit, x0, 0, x1, 0) : s.linear(lit, dim, x0, 0, x1, 0);
        return Svg::fillUrl(url, line);
    }
};

// Proportions in the local 40 by 44 grid, with y growing downwards and the figure facing right.
// There is no leg length: the legs span whatever lies between hipY and ground.
struct Frame {
    double cx = 18;       // body centre line
    double ground = 43;
    double hipY = 31, shoulderY = 20, headY = 12, headR = 6.5;
    double torsoW = 11, armW = 3.2, legW = 3.6, armLen = 9;
};

// Starts from the plain body, applies the body type, and then girth and height. The order matters,
// since girth multiplies the width that the body type has just set.
Frame frameOf(const Look& l) {
    Frame f;
    switch (l.body) {
    case Body::Brute: f.torsoW = 16; f.armW = 4.6; f.legW = 5; f.hipY = 32; f.shoulderY = 19; f.headY = 12.5; f.headR = 6; f.armLen = 10; break;
    case Body::Slim: f.torsoW = 8.5; f.armW = 2.6; f.legW = 3; f.hipY = 30; f.shoulderY = 19; f.headY = 11.5; f.headR = 6; break;
    case Body::Skeleton: f.torsoW = 8; f.armW = 2; f.legW = 2.2; f.headR = 6.2; break;
    // Human, Small and Robot keep the plain proportions. Small is shrunk as a whole in
    // drawFigureInto.
    default: break;
    }
    // Widens the torso only. The hips follow, because drawHuman places them at 0.22 of this width
    // on either side of the centre. The bloater gets 11 * 1.5 = 16.5.
    f.torsoW *= l.girth;
    // Taller bodies: raise the upper body.
    double lift = (l.height - 1) * 10;
    // The feet stay on the ground while the rest moves. A height of 1.03 gives a lift of 0.3: head
    // and shoulders rise by 0.3 and the hips by 0.18, so the extra length is shared between legs
    // and torso.
    f.hipY -= lift * 0.6; f.shoulderY -= lift; f.headY -= lift;
    return f;
}

// Draws eyes and mouth for a head of radius r centred at (hx, hy). The features sit right of the
// centre, which turns the face slightly towards the viewer while it looks right.
void drawEyes(Svg& s, const Look& l, double hx, double hy, double r) {
    // With a radius of 6.5 the nearer eye is about 2.3 units right of the centre. The distance to
    // the second eye is fixed and does not grow with the head.
    double ex = hx + r * 0.35, ey = hy - r * 0.05;
    switch (l.eyes) {
    case Eyes::Normal:
        s.ellipse(ex, ey, 1.1, 1.5, Svg::paint(pal::ink, 0));
        s.ellipse(ex + 2.8, ey, 0.9, 1.4, Svg::paint(pal::ink, 0));
        s.circle(ex - 0.3, ey - 0.6, 0.4, Svg::paint(pal::white, 0));
        break;
    case Eyes::Zombie:
        // The uneven pair is deliberate in its sizes: a large white eye with a pupil, and a
        // smaller one filled with eyeColor.
        s.circle(ex, ey, 1.9, Svg::paint(pal::white, 0.6));
        s.circle(ex + 0.5, ey + 0.2, 0.8, Svg::paint(pal::ink, 0));
        s.circle(ex + 3.1, ey + 0.3, 1.0, Svg::paint(l.eyeColor, 0.5));
        break;
    case Eyes::Glow:
        // The translucent glow goes underneath, so the bright centre drawn next stays crisp.
        s.circle(ex, ey, 2.6, Svg::paintA(l.eyeColor, 0.35));
        s.circle(ex, ey, 1.3, Svg::paint(l.eyeColor.shade(1.5), 0));
        s.circle(ex + 3, ey, 1.1, Svg::paint(l.eyeColor.shade(1.5), 0));
        break;
    case Eyes::Angry:
        s.circle(ex, ey + 0.3, 1.4, Svg::paint(pal::white, 0.5));
        s.circle(ex + 0.4, ey + 0.5, 0.6, Svg::paint(pal::ink, 0));
        s.line(ex - 1.6, ey - 2.2, ex + 1.6, ey - 1.0, pal::ink, 0.9);
        s.line(ex + 2.4, ey - 1.0, ex + 4.2, ey - 2.0, pal::ink, 0.9);
        break;
    case Eyes::Closed:
        s.path(fmt::format("M{} {} q1.2 1 2.4 0", num(ex - 1.2), num(ey)), Svg::strokeOnly(pal::ink, 0.8));
        s.path(fmt::format("M{} {} q1 0.9 2 0", num(ex + 2.2), num(ey)), Svg::strokeOnly(pal::ink, 0.8));
        break;
    case Eyes::Visor:
        s.rect(hx - r * 0.1, ey - 1.4, r * 1.1, 2.8, 1.2, Svg::paint(l.eyeColor, 0.6));
        s.rect(hx + r * 0.1, ey - 0.9, r * 0.5, 0.9, 0.4, Svg::paint(l.eyeColor.shade(1.6), 0));
        break;
    }
    // Mouth.
    double mx = hx + r * 0.45, my = hy + r * 0.5;
    // Only Zombie, Angry and Normal eyes come with a mouth. Glow, Closed and Visor leave the lower
    // face empty.
    if (l.eyes == Eyes::Zombie) {
        s.path(fmt::format("M{} {} l1 -0.8 l0.8 0.8 l0.8 -0.8 l0.8 0.8", num(mx - 1.6), num(my)), Svg::strokeOnly(pal::ink, 0.6));
    } else if (l.eyes == Eyes::Angry) {
        s.line(mx - 1, my, mx + 1.6, my - 0.3, pal::ink, 0.7);
    } else if (l.eyes == Eyes::Normal) {
        s.path(fmt::format("M{} {} q1 0.8 2 0", num(mx - 0.8), num(my - 0.3)), Svg::strokeOnly(pal::ink, 0.6));
    }
}

// Covers the hair that hangs behind the head. It must run before the skull is drawn, which then
// hides the roots. Styles other than Long, Ponytail and Bun add nothing here.
void drawHairBack(Svg& s, Painter& P, const Look& l, double hx, double hy, double r) {
    Color c = l.hairColor;
    if (l.hair == Hair::Long)
        s.path(fmt::format("M{} {} q-2 8 1 13 l6 -2 q-2 -5 -1 -10 z", num(hx - r * 0.6), num(hy - r * 0.4)), P.shaded(c, hx - r, hx));
    if (l.hair == Hair::Ponytail)
        s.path(fmt::format("M{} {} q-5 2 -5 9 q2 -1 4 -6 z", num(hx - r * 0.8), num(hy - r * 0.3)), P.shaded(c, hx - r - 5, hx));
    if (l.hair == Hair::Bun) s.circle(hx - r * 0.8, hy - r * 0.8, r * 0.45, P.shaded(c, hx - r * 1.3, hx - r * 0.3));
}

// Draws the hair over the skull, after the face and before the hat.
void drawHairFront(Svg& s, Painter& P, const Look& l, double hx, double hy, double r) {
    Color c = l.hairColor;
    std::string p = P.shaded(c, hx - r, hx + r);
    switch (l.hair) {
    // These four share one cap of hair; what sets Long, Bun and Ponytail apart from Short was
    // already drawn by drawHairBack.
    case Hair::Short:
    case Hair::Long:
    case Hair::Bun:
    case Hair::Ponytail:
        // The arc runs from beside the ear over the crown to the forehead, and two curves lead
        // back along the fringe. Closing the path forms the hairline.
        s.path(fmt::format("M{} {} A{} {} 0 0 1 {} {} Q{} {} {} {} Q{} {} {} {} Z", num(hx - r), num(hy + 1), num(r), num(r),
                           num(hx + r * 0.9), num(hy - r * 0.4), num(hx + r * 0.4), num(hy - r * 0.8), num(hx), num(hy - r * 0.5),
                           num(hx - r * 0.4), num(hy - r * 0.75), num(hx - r * 0.6), num(hy - r * 0.1)), p);
        break;
    case Hair::Spiky:
        // The spikes use fixed steps, so only their starting point follows the head radius.
        s.path(fmt::format("M{0} {1} l-1 -5 l3 2 l1 -5 l2.5 4 l2.5 -4.5 l1 5 l3 -2 l-1 5 q-6 -2 -11 0.5 z", num(hx - r * 0.95), num(hy - 0.5)), p);
        break;
    case Hair::Mohawk:
        s.path(fmt::format("M{} {} q2 -9 8 -6 q-3 0 -4 3 z", num(hx - r * 0.6), num(hy - r * 0.6)), p);
        break;
    case Hair::Messy:
        s.path(fmt::format("M{} {} A{} {} 0 0 1 {} {} l-1.5 -1 l-1 1.2 l-1.8 -1.6 l-1.2 1.4 l-1.8 -1.4 l-1.4 1.6 l-1.3 -1.2 L{} {} Z",
                           num(hx - r), num(hy + 0.8), num(r), num(r), num(hx + r), num(hy - 2.4), num(hx - r * 0.55), num(hy - r * 0.15)), p);
        break;
    default: break;
    }
}

// Drawn last on a head, over hair and face. Sizes are mostly multiples of r, because the same hats
// go on heads from radius 5 (beast and rider) up to 8 (bomb).
void drawHat(Svg& s, Painter& P, const Look& l, double hx, double hy, double r) {
    Color c = l.hatColor;
    auto sh = [&](double x0, double x1) { return P.shaded(c, x0, x1); };
    switch (l.hat) {
    case Hat::None: break;
    case Hat::Cap:
        // A pattern many hats repeat: start at the left edge, sweep an arc over the head to the
        // right edge, and close along the brow. At radius 6.5 this dome is 12.35 wide.
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r * 0.95), num(hy - r * 0.2), num(r * 0.95), num(r * 0.9), num(r * 1.9)), sh(hx - r, hx + r));
        // The peak extends to the right, the side the figure faces.
        s.path(fmt::format("M{} {} l6 0.6 q0 1 -1 1.2 l-5 -0.2 z", num(hx + r * 0.5), num(hy - r * 0.3)), Svg::paint(c.shade(0.8)));
        break;
    case Hat::Helmet:
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r * 1.08), num(hy - r * 0.05), num(r * 1.08), num(r * 1.05), num(r * 2.16)), sh(hx - r, hx + r));
        s.rect(hx - r * 1.2, hy - r * 0.15, r * 2.4, 1.6, 0.8, Svg::paint(c.shade(0.75)));
        break;
    case Hat::Hood:
        // One arc goes around the outside of the head and a second returns along the inside, so
        // the face stays open. The steps of 1.5 and 3 leave a rim 1.5 units wide at each side.
        s.path(fmt::format("M{} {} a{} {} 0 1 1 {} 0 l-1.5 -0.5 a{} {} 0 1 0 {} 0 z", num(hx - r * 1.15), num(hy + r * 0.9), num(r * 1.15), num(r * 1.2),
                           num(r * 2.3), num(r * 0.8), num(r * 0.85), num(-r * 2.3 + 3)), sh(hx - r, hx + r));
        break;
    case Hat::Wizard:
        s.path(fmt::format("M{} {} l{} -13 l{} 12.5 z", num(hx - r * 0.9), num(hy - r * 0.45), num(r * 0.5), num(r * 1.7)), sh(hx - r, hx + r));
        s.ellipse(hx, hy - r * 0.45, r * 1.35, 1.4, Svg::paint(c.shade(0.8)));
        s.circle(hx - r * 0.2, hy - r * 1.6, 0.9, Svg::paint(pal::yellow, 0));
        break;
    case Hat::Crown:
        // Always gold; hatColor is not used.
        s.path(fmt::format("M{} {} l0 -5 l2 2.5 l2 -4 l2 4 l2 -4 l2 4 l2 -2.5 l0 5 z", num(hx - r * 0.9), num(hy - r * 0.55)), Svg::paint(pal::gold));
        s.circle(hx + 1, hy - r * 0.55 - 2, 0.8, Svg::paint(pal::red, 0.4));
        break;
    case Hat::Beanie:
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r), num(hy - r * 0.1), num(r), num(r * 1.05), num(2 * r)), sh(hx - r, hx + r));
        s.rect(hx - r * 1.05, hy - r * 0.35, r * 2.1, 2.2, 1, Svg::paint(c.shade(0.8)));
        s.circle(hx - r * 0.2, hy - r * 1.2, 1.5, Svg::paint(c.shade(1.3)));
        break;
    case Hat::Bandana:
        s.rect(hx - r, hy - r * 0.55, r * 2, 2.4, 1, Svg::paint(c));
        s.path(fmt::format("M{} {} l-4 -1.5 l0.5 3.5 z", num(hx - r), num(hy - r * 0.35)), Svg::paint(c));
        break;
    case Hat::Horns:
        s.path(fmt::format("M{} {} q-2 -4 0.5 -7 q0 3 2.2 5.5 z", num(hx - r * 0.5), num(hy - r * 0.65)), Svg::paint(c));
        s.path(fmt::format("M{} {} q2 -4 -0.5 -7 q0 3 -2.2 5.5 z", num(hx + r * 0.6), num(hy - r * 0.65)), Svg::paint(c));
        break;
    case Hat::Halo:
        // A ring without a fill, so the background shows through it. The thin white stroke on top
        // makes it shine.
        s.ellipse(hx, hy - r - 2.5, r * 0.8, 1.6, Svg::strokeOnly(pal::yellow, 1.4));
        s.ellipse(hx, hy - r - 2.5, r * 0.8, 1.6, Svg::strokeOnly(pal::white, 0.5, 0.8));
        break;
    case Hat::Kasa:
        // The brim reaches 1.8 r to each side, wider than the head, so the shading is spread over
        // 2 r as well.
        s.path(fmt::format("M{} {} l{} -6 l{} 6 q{} 1.5 {} 0 z", num(hx - r * 1.8), num(hy - r * 0.25), num(r * 1.8), num(r * 1.8), num(-r * 1.8), num(-r * 3.6)), sh(hx - 2 * r, hx + 2 * r));
        break;
    case Hat::TopHat:
        s.rect(hx - r * 0.7, hy - r - 7, r * 1.4, 8, 0.6, sh(hx - r, hx + r));
        s.rect(hx - r * 1.2, hy - r + 0.2, r * 2.4, 1.6, 0.8, Svg::paint(c.shade(0.8)));
        // The band follows the crown and brim because it has to lie on top of the crown.
        s.rect(hx - r * 0.7, hy - r - 1.6, r * 1.4, 1.2, 0, Svg::paint(pal::red, 0));
        break;
    case Hat::HardHat:
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r), num(hy - r * 0.2), num(r), num(r), num(2 * r)), sh(hx - r, hx + r));
        s.rect(hx - r * 1.1, hy - r * 0.3, r * 2.6, 1.6, 0.8, Svg::paint(c.shade(0.85)));
        s.rect(hx - 0.8, hy - r * 1.15, 1.6, r * 0.9, 0.8, Svg::paint(c.shade(1.2), 0));
        break;
    case Hat::PoliceCap:
        s.path(fmt::format("M{} {} l-0.5 -4 l{} -1.5 l0.5 5.5 z", num(hx - r * 0.9), num(hy - r * 0.35), num(r * 2)), sh(hx - r, hx + r));
        s.path(fmt::format("M{} {} l5 0.4 l-1 1.4 l-4.5 -0.3 z", num(hx + r * 0.4), num(hy - r * 0.4)), Svg::paint(pal::ink, 0));
        s.circle(hx + r * 0.2, hy - r * 0.95, 0.9, Svg::paint(pal::gold, 0.4));
        break;
    case Hat::NinjaMask:
        // Two pieces leave a slit between hy - 0.3 r and hy + 0.25 r. The eyes lie at hy - 0.05 r
        // and were drawn before the hat, so widening either piece would cover them.
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r), num(hy - r * 0.3), num(r), num(r), num(2 * r)), sh(hx - r, hx + r));
        s.path(fmt::format("M{} {} l{} 0 a{} {} 0 0 1 {} 0 z", num(hx - r), num(hy + r * 0.25), num(2 * r), num(r), num(r * 0.9), num(-2 * r)), sh(hx - r, hx + r));
        s.path(fmt::format("M{} {} l-4 -2 l0.5 3 z", num(hx - r), num(hy - r * 0.2)), Svg::paint(c.shade(0.8)));
        break;
    case Hat::Kabuto:
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r * 1.1), num(hy - r * 0.1), num(r * 1.1), num(r * 1.05), num(r * 2.2)), sh(hx - r, hx + r));
        // The two halves of the crest are mirror images about hx.
        s.path(fmt::format("M{} {} q-3 -6 -6 -7 q4 4 4.5 7 z M{} {} q3 -6 6 -7 q-4 4 -4.5 7 z", num(hx - 0.5), num(hy - r * 0.9), num(hx + 0.5), num(hy - r * 0.9)), Svg::paint(pal::gold, 0.7));
        s.path(fmt::format("M{} {} l-3 4 l{} 0 z", num(hx - r * 1.1), num(hy - r * 0.1), num(r * 0.8)), Svg::paint(c.shade(0.8)));
        break;
    // On a human body drawHead has already drawn the pumpkin and returned, so this case is not
    // reached from there.
    case Hat::Pumpkin:
        break;  // drawn as the head itself
    case Hat::Goggles:
        s.rect(hx - r, hy - r * 0.45, r * 2, 1.4, 0.7, Svg::paint(pal::dark, 0));
        s.circle(hx + r * 0.45, hy - r * 0.3, 2.1, Svg::paint(c, 0.8));
        s.circle(hx + r * 0.45, hy - r * 0.3, 1.0, Svg::paint(c.shade(1.5), 0));
        break;
    case Hat::Headband:
        s.rect(hx - r, hy - r * 0.5, r * 2, 1.8, 0.8, Svg::paint(c));
        s.path(fmt::format("M{} {} l-4 2 l1 1 z M{} {} l-3.5 3.5 l1.2 0.4 z", num(hx - r), num(hy - r * 0.4), num(hx - r), num(hy - r * 0.3)), Svg::paint(c));
        break;
    case Hat::Beret:
        s.ellipse(hx - 0.5, hy - r * 0.75, r * 1.1, r * 0.45, sh(hx - r, hx + r));
        break;
    case Hat::Visor:
        s.path(fmt::format("M{} {} a{} {} 0 0 1 {} 0 z", num(hx - r * 1.05), num(hy + r * 0.1), num(r * 1.05), num(r * 1.1), num(r * 2.1)), sh(hx - r, hx + r));
        // The glass takes eyeColor, not hatColor, so a look with this hat needs its eye colour set
        // to suit.
        s.rect(hx - r * 0.1, hy - r * 0.35, r * 1.15, r * 0.55, 1, Svg::paint(l.eyeColor, 0.6));
        s.rect(hx + r * 0.1, hy - r * 0.25, r * 0.5, r * 0.15, 0.3, Svg::paint(l.eyeColor.shade(1.6), 0));
        break;
    case Hat::Antenna:
        s.line(hx, hy - r, hx - 1, hy - r - 4.5, pal::ink, 0.8);
        s.circle(hx - 1, hy - r - 4.8, 1.2, Svg::paint(c, 0.6));
        break;
    case Hat::Turban:
        s.ellipse(hx, hy - r * 0.6, r * 1.05, r * 0.65, sh(hx - r, hx + r));
        s.circle(hx + r * 0.5, hy - r * 0.6, 1, Svg::paint(pal::red, 0.4));
        break;
    }
}

// A thing held in the front hand at (x, y), pointing along angle a (degrees from down).
void drawHeld(Svg& s, Painter& P, const Look& l, double x, double y, double a) {
    Color c = l.heldColor;
    // Zero degrees gives (0, 1), straight down, and 90 gives (1, 0), straight ahead, matching how
    // drawHuman turns arm angles into hand positions.
    double rad = a * kPi / 180;
    // (dx, dy) follows the forearm. (ux, uy) is the same direction less 135 degrees, so a tool
    // laid along it keeps a fixed angle to the arm in each pose. Both have length 1, so the
    // factors below are distances in units.
    double dx = std::sin(rad), dy = std::cos(rad);
    // Tools are held across the hand: the long axis points "up-forward" from it.
    double ux = std::sin(rad - kPi * 0.75), uy = std::cos(rad - kPi * 0.75);
    // A point len units beyond the hand in line with the arm, used for things that are aimed or
    // hung in front of it.
    auto along = [&](double len) { return std::pair{x + dx * len, y + dy * len}; };
    switch (l.held) {
    case Held::None: break;
    case Held::Sword: case Held::Katana: {
        double len = l.held == Held::Katana ? 13 : 11;
        limb(s, x, y, x + ux * len, y + uy * len, 1.8, c.shade(1.2));
        // (-uy, ux) is the blade direction turned by a right angle, so the guard crosses the blade
        // with 2 units on each side of the hand. The same trick serves the spear tip, the bow and
        // the fan.
        s.line(x - uy * 2, y + ux * 2, x + uy * 2, y - ux * 2, pal::ink, 1.6);
        break;
    }
    case Held::Knife:
        limb(s, x, y, x + ux * 5, y + uy * 5, 1.5, pal::silver);
        break;
    case Held::Axe: case Held::Scythe: {
        double hx = x + ux * 10, hy = y + uy * 10;
        // The shaft starts 2 units behind the hand and ends 10 beyond it, where the head is
        // attached.
        limb(s, x - ux * 2, y - uy * 2, hx, hy, 1.4, pal::wood);
        if (l.held == Held::Axe)
            s.path(fmt::format("M{} {} q4 1 5 5 l-6 -1 z", num(hx - 1), num(hy - 1)), P.shaded(c, hx, hx + 5));
        else
            s.path(fmt::format("M{} {} q7 -2 9 5 q-4 -3 -9 -3 z", num(hx), num(hy)), P.shaded(c, hx, hx + 9));
        break;
    }
    case Held::Staff: case Held::Spear: case Held::Broom: {
        double tx = x + ux * 12, ty = y + uy * 12;
        // The shaft is 18 units long, 6 behind the hand and 12 ahead. Staff and spear carry their
        // head at the far end and the broom has its bristles at the near one.
        limb(s, x - ux * 6, y - uy * 6, tx, ty, 1.4, l.held == Held::Spear ? pal::wood : pal::woodDark);
        if (l.held == Held::Staff) {
            // From back to front: a translucent glow in the held colour, the orb itself and a
            // small glint.
            s.circle(tx, ty, 4, Svg::paintA(c, 0.3));
            s.circle(tx, ty, 2.2, Svg::paint(c.shade(1.3), 0.8));
            s.circle(tx - 0.7, ty - 0.7, 0.7, Svg::paint(pal::white, 0));
        } else if (l.held == Held::Spear) {
            s.poly({{tx + ux * 4, ty + uy * 4}, {tx - uy * 1.5, ty + ux * 1.5}, {tx + uy * 1.5, ty - ux * 1.5}}, Svg::paint(pal::silver, 0.7));
        } else {
            double bx = x - ux * 6, by = y - uy * 6;
            s.path(fmt::format("M{} {} l-3 5 l6 0 z", num(bx), num(by)), Svg::paint(pal::yellow.shade(0.8), 0.7));
        }
        break;
    }
    case Held::Gun: case Held::Musket: {
        double len = l.held == Held::Musket ? 12 : 7;
        auto [ex, ey] = along(len);
        limb(s, x - dx, y - dy, ex, ey, 2.2, c);
        // The stock is drawn over the barrel and reaches from 3 units behind the hand to 2 ahead
        // of it.
        if (l.held == Held::Musket) limb(s, x - dx * 3, y - dy * 3, x + dx * 2, y + dy * 2, 2.6, pal::wood);
        break;
    }
    case Held::Bow:
        // The tips lie 6 units to either side of the hand. The arm direction supplies the control
        // point, so the bow bends the way the arm points. The string below joins the same two
        // tips.
        s.path(fmt::format("M{} {} q{} {} {} {}", num(x - uy * 6), num(y + ux * 6), num(dx * 7), num(dy * 7), num(uy * 12), num(-ux * 12)), Svg::strokeOnly(pal::ink, 2.4));
        s.path(fmt::format("M{} {} q{} {} {} {}", num(x - uy * 6), num(y + ux * 6), num(dx * 7), num(dy * 7), num(uy * 12), num(-ux * 12)), Svg::strokeOnly(c, 1.2));
        s.line(x - uy * 6, y + ux * 6, x + uy * 6, y - ux * 6, pal::cream, 0.4);
        break;
    case Held::Shield:
        // The shield does not turn with the arm; only its position follows the hand. drawHuman
        // draws it before the arm for the same reason it can stay upright: the arm lies across it.
        s.path(fmt::format("M{} {} l5 -2 l5 2 q0 7 -5 10 q-5 -3 -5 -10 z", num(x - 3), num(y - 5)), P.shaded(c, x - 3, x + 7));
        s.path(fmt::format("M{} {} l0 9", num(x + 2), num(y - 6)), Svg::strokeOnly(pal::gold, 0.9));
        break;
    case Held::Hook:
        limb(s, x, y, x + ux * 6, y + uy * 6, 1.2, pal::steel);
        s.path(fmt::format("M{} {} q4 -1 3 3 q-1 2 -3 1", num(x + ux * 6), num(y + uy * 6)), Svg::strokeOnly(pal::ink, 2.4));
        s.path(fmt::format("M{} {} q4 -1 3 3 q-1 2 -3 1", num(x + ux * 6), num(y + uy * 6)), Svg::strokeOnly(pal::silver, 1.1));
        break;
    case Held::Magnet: {
        auto [ex, ey] = along(3);
        // Stays upright at any arm angle, with the silver pole tips below it.
        s.path(fmt::format("M{} {} a4 4 0 1 1 8 0 l-2.6 0 a1.4 1.4 0 1 0 -2.8 0 z", num(ex - 4), num(ey)), Svg::paint(pal::red));
        s.rect(ex - 4, ey, 2.6, 2.2, 0, Svg::paint(pal::silver, 0.7));
        s.rect(ex + 1.4, ey, 2.6, 2.2, 0, Svg::paint(pal::silver, 0.7));
        break;
    }
    case Held::Bag:
        s.path(fmt::format("M{} {} q-4 1 -4 6 q0 3 5 3 q5 0 5 -3 q0 -5 -4 -6 z", num(x), num(y)), P.shaded(c, x - 4, x + 6));
        s.raw(fmt::format("<path d=\"M{} {} l2 0\" {}/>", num(x - 1), num(y + 5), Svg::strokeOnly(pal::goldDark, 1.2)));
        break;
    case Held::Book:
        s.rect(x - 2, y - 3, 6, 5, 0.6, Svg::paint(c));
        s.line(x + 1, y - 3, x + 1, y + 2, pal::cream, 0.7);
        break;
    case Held::Claws:
        // Three short lines fan out from the hand, one unit apart at their ends.
        for (int i = 0; i < 3; ++i) s.line(x, y, x + dx * 4 + i - 1, y + dy * 4 - i * 0.6, pal::bone, 0.8);
        break;
    case Held::Bomb:
        s.circle(x + dx * 2, y + dy * 2, 3.2, Svg::paint(pal::dark));
        s.line(x + dx * 2 + 1.5, y + dy * 2 - 2.8, x + dx * 2 + 3, y + dy * 2 - 4.5, pal::woodDark, 0.8);
        s.circle(x + dx * 2 + 3, y + dy * 2 - 4.7, 1, Svg::paint(pal::orange, 0));
        break;
    case Held::Fan:
        s.path(fmt::format("M{} {} l{} {} a8 8 0 0 1 {} {} z", num(x), num(y), num(ux * 8 - uy * 4), num(uy * 8 + ux * 4), num(uy * 8), num(-ux * 8)), Svg::paint(c));
        break;
    case Held::Wrench:
        limb(s, x, y, x + ux * 7, y + uy * 7, 1.6, pal::iron);
        s.circle(x + ux * 7, y + uy * 7, 1.8, Svg::paint(pal::iron));
        break;
    case Held::Lantern: {
        auto [ex, ey] = along(3);
        // The glow is larger than the lantern and goes behind it. The lantern hangs upright 3
        // units beyond the hand.
        s.circle(ex, ey + 2, 4, Svg::paintA(pal::yellow, 0.35));
        s.rect(ex - 1.8, ey, 3.6, 4, 0.8, Svg::paint(pal::yellow));
        break;
    }
    case Held::Bone:
        limb(s, x, y, x + ux * 7, y + uy * 7, 1.8, pal::bone);
        break;
    }
}

// Back pieces are anchored to the shoulders and mostly placed by the torso width, so those move
// outwards with girth. drawHuman calls this first, and the body then hides their inner edges.
void drawBack(Svg& s, Painter& P, const Look& l, const Frame& f, double bob) {
    Color c = l.backColor;
    double sx = f.cx, sy = f.shoulderY + bob;
    switch (l.back) {
    case Back::None: break;
    case Back::Wings: case Back::DarkWings: {
        // Both kinds of wings have a fixed colour and ignore backColor.
        Color w = l.back == Back::Wings ? pal::white : Color::hex(0x3a2f4a);
        s.path(fmt::format("M{} {} q-12 -10 -16 -2 q4 0 5 3 q-4 1 -4 4 q5 -1 6 1 q3 -3 9 -3 z", num(sx - 1), num(sy + 2)), P.shaded(w, sx - 16, sx));
        break;
    }
    case Back::Cape:
        // The length is hipY - sy + 8, so the hem stays at hipY + 8 whatever the bob; only the
        // shoulder end moves. On the plain body that is y = 39, four units above the ground.
        s.path(fmt::format("M{} {} q-7 10 -5 {} l9 0 l0 {} z", num(sx - 2), num(sy), num(f.hipY - sy + 8), num(-(f.hipY - sy + 8))), P.shaded(c, sx - 8, sx + 4));
        break;
    case Back::Tail:
        s.path(fmt::format("M{} {} q-8 0 -9 -7 q3 4 9 4 z", num(sx - f.torsoW * 0.4), num(f.hipY + bob)), Svg::paint(c));
        break;
    case Back::WindKey:
        s.line(sx - f.torsoW / 2, sy + 5, sx - f.torsoW / 2 - 4, sy + 5, pal::ink, 1.6);
        s.path(fmt::format("M{} {} l-2 -4 l-2 4 l2 4 z", num(sx - f.torsoW / 2 - 3.5), num(sy + 5)), Svg::paint(pal::gold));
        break;
    case Back::Quiver:
        s.rect(sx - f.torsoW / 2 - 2, sy - 3, 3.5, 10, 1, Svg::paint(pal::woodDark));
        for (int i = 0; i < 3; ++i) s.line(sx - f.torsoW / 2 - 1 + i, sy - 3, sx - f.torsoW / 2 - 2 + i, sy - 6, pal::red, 0.8);
        break;
    case Back::Tank:
        s.rect(sx - f.torsoW / 2 - 3.5, sy, 4, 9, 1.8, P.shaded(c, sx - 8, sx - 3));
        break;
    case Back::Backpack:
        s.rect(sx - f.torsoW / 2 - 3, sy + 1, 4.5, 8, 1.5, P.shaded(c, sx - 8, sx - 3));
        break;
    case Back::Scarf:
        s.path(fmt::format("M{} {} l-6 3 l1 2 l6 -2 z", num(sx - 1), num(sy + 0.5)), Svg::paint(c));
        break;
    }
}

// Layers a head from back to front: hanging hair, skull, face, front hair, hat. The same routine
// serves the rider of a beast, with a smaller radius.
void drawHead(Svg& s, Painter& P, const Look& l, double hx, double hy, double r) {
    drawHairBack(s, P, l, hx, hy, r);
    // A pumpkin replaces the whole head. The early return skips skull, eyes, front hair and hat,
    // while hair behind the head has already been drawn and may show.
    if (l.hat == Hat::Pumpkin) {
        Color o = l.hatColor;
        s.ellipse(hx, hy, r * 1.25, r * 1.05, P.shaded(o, hx - r, hx + r));
        s.path(fmt::format("M{} {} q0 {} 0 {}", num(hx), num(hy - r), num(r), num(2 * r)), Svg::strokeOnly(o.shade(0.7), 0.7));
        s.rect(hx - 0.7, hy - r - 2.5, 1.4, 2.6, 0.5, Svg::paint(pal::green.shade(0.7), 0.6));
        // The cut-out face is shifted to the right like the ordinary one, so the head still looks
        // forward.
        s.poly({{hx + 1, hy - 1.5}, {hx + 3, hy - 1.5}, {hx + 2, hy - 3.3}}, Svg::paint(pal::yellow, 0));
        s.poly({{hx + 4, hy - 1.5}, {hx + 6, hy - 1.5}, {hx + 5, hy - 3.3}}, Svg::paint(pal::yellow, 0));
        s.path(fmt::format("M{} {} l1 1 l1 -1 l1 1 l1 -1 l1 1 l-0.5 1.2 l-4 0 z", num(hx + 0.5), num(hy + 1.5)), Svg::paint(pal::yellow, 0));
        return;
    }
    if (l.body == Body::Robot) {
        s.rect(hx - r, hy - r * 0.9, r * 2, r * 1.8, 1.6, P.shaded(l.skin, hx - r, hx + r));
    } else if (l.body == Body::Skeleton) {
        s.circle(hx, hy - 0.5, r, P.shaded(l.skin, hx - r, hx + r));
        s.rect(hx - r * 0.1, hy + r * 0.4, r * 0.9, r * 0.6, 0.8, Svg::paint(l.skin));
        s.circle(hx + r * 0.3, hy - 0.6, 1.6, Svg::paint(pal::ink, 0));
        s.circle(hx + r * 0.8 + 1.2, hy - 0.6, 1.2, Svg::paint(pal::ink, 0));
        // Only Glow puts a light into a socket, and only into the larger one. Other eye styles
        // leave the skull with dark sockets.
        if (l.eyes == Eyes::Glow) s.circle(hx + r * 0.3, hy - 0.6, 0.7, Svg::paint(l.eyeColor.shade(1.4), 0));
    } else {
        s.circle(hx, hy, r, P.shaded(l.skin, hx - r, hx + r));
        // ear
        s.ellipse(hx - r * 0.62, hy + 0.9, 1.1, 1.6, Svg::paint(l.skin.shade(0.85), 0.6));
    }
    // A skeleton has its sockets drawn with the skull, so the general eyes and mouth would cover
    // them.
    if (l.body != Body::Skeleton) drawEyes(s, l, hx, hy, r);
    drawHairFront(s, P, l, hx, hy, r);
    drawHat(s, P, l, hx, hy, r);
}

// Takes the box of the shirt and darkens two notches rising from its lower edge plus one small
// hole. The positions are fractions of the width, so they spread with a wide torso, while the
// depths of the notches are fixed.
void drawTorn(Svg& s, double x, double y, double w, double h) {
    s.poly({{x + w * 0.2, y + h}, {x + w * 0.32, y + h - 2.2}, {x + w * 0.45, y + h}}, Svg::paint(pal::ink, 0));
    s.poly({{x + w * 0.62, y + h}, {x + w * 0.7, y + h - 1.6}, {x + w * 0.8, y + h}}, Svg::paint(pal::ink, 0));
    s.circle(x + w * 0.7, y + h * 0.35, 0.7, Svg::paint(pal::ink, 0));
}

// Draws from back to front: back piece, back arm and leg, front leg, torso, head, front arm. There
// is no depth other than this order. Bob moves the upper body alone, so the hips and feet stay
// planted.
void drawHuman(Svg& s, Painter& P, const Look& l, const Pose& p) {
    Frame f = frameOf(l);
    double bob = p.bob;
    // Sideways shift per unit of height above the hips. For a lean of 15 degrees it is about 0.27,
    // which moves plain shoulders, 11 units above the hips, by roughly 2.9.
    double leanX = std::tan(p.lean * kPi / 180);
    // Upper body leans by shifting points with their height above the hips.
    auto lx = [&](double x, double y) { return x + (f.hipY - y) * leanX; };
    // On the plain torso the hips are 2.42 units either side of the centre, at 15.58 and 20.42.
    double hipL = f.cx - f.torsoW * 0.22, hipR = f.cx + f.torsoW * 0.22;
    Color skinBack = l.skin.shade(0.8);
    bool bones = l.body == Body::Skeleton;

    drawBack(s, P, l, f, bob);
    // Back arm and leg (darker).
    {
        double sx = lx(f.cx - 1.5, f.shoulderY), sy = f.shoulderY + 1.5 + bob;
        double a = p.armBack * kPi / 180;
        // Sleeves take the shirt colour and a skeleton shows its bone. The darker shade sets the
        // far arm apart from the near one.
        limb(s, sx, sy, sx + std::sin(a) * f.armLen, sy + std::cos(a) * f.armLen, f.armW, bones ? l.skin.shade(0.8) : l.shirt.shade(0.72));
        s.circle(sx + std::sin(a) * f.armLen, sy + std::cos(a) * f.armLen, f.armW * 0.55, Svg::paint(skinBack, 0.7));
        double fx = hipL + p.legBack;
        // The knee is the midpoint between hip and foot, pushed 0.8 back here and 0.8 forward on
        // the front leg, so the legs never look like stiff rods. The foot stops 1.5 above the
        // ground to leave room for the shoe.
        limb3(s, hipL, f.hipY, (hipL + fx) / 2 - 0.8, (f.hipY + f.ground) / 2, fx, f.ground - 1.5, f.legW, bones ? l.skin.shade(0.8) : l.pants.shade(0.72));
        s.ellipse(fx + 1.2, f.ground - 1.1, f.legW * 0.75, 1.3, Svg::paint(l.shoes.shade(0.8), 0.7));
    }
    // Front leg.
    {
        double fx = hipR + p.legFront;
        limb3(s, hipR, f.hipY, (hipR + fx) / 2 + 0.8, (f.hipY + f.ground) / 2, fx, f.ground - 1.5, f.legW, bones ? l.skin : l.pants);
        s.ellipse(fx + 1.2, f.ground - 1.1, f.legW * 0.75, 1.3, Svg::paint(l.shoes, 0.7));
    }
    // Torso: a rounded, leaning quad.
    {
        // The lower edge reaches 1.5 past the hips to cover the tops of the legs, which were drawn
        // before.
        double top = f.shoulderY + bob, bottom = f.hipY + 1.5;
        double w = f.torsoW;
        // Only the top corners lean. The bottom ones stay over the hips, so the torso slants
        // without sliding off the legs.
        double x0 = lx(f.cx - w / 2, top), x1 = lx(f.cx + w / 2, top);
        double b0 = f.cx - w / 2 * 0.92, b1 = f.cx + w / 2 * 0.92;
        // Clockwise from the top left: a slightly raised shoulder line, the straight right side, a
        // sagging lower edge, and the left side with a rounded shoulder.
        std::string d = fmt::format("M{} {} Q{} {} {} {} L{} {} Q{} {} {} {} L{} {} Q{} {} {} {} Z",
                                    num(x0 + 1.5), num(top), num((x0 + x1) / 2), num(top - 1.2), num(x1 - 1.5), num(top),
                                    num(b1), num(bottom), num(f.cx), num(bottom + 1.2), num(b0), num(bottom),
                                    num(x0 - 0.3), num(top + 3), num(x0 - 0.2), num(top + 0.6), num(x0 + 1.5), num(top));
        if (bones) {
            // The dark shape acts as the hollow of the chest. Three ribs, 2.6 apart, and a spine
            // are laid over it, each leaning with the torso.
            s.path(d, P.shaded(pal::dark, b0, b1));
            for (int i = 0; i < 3; ++i) {
                double yy = top + 2.5 + i * 2.6;
                s.line(lx(f.cx - w * 0.35, yy), yy, lx(f.cx + w * 0.35, yy), yy, l.skin, 1.2);
            }
            s.line(lx(f.cx, top), top, f.cx, bottom, l.skin, 1.2);
        } else {
            s.path(d, P.shaded(l.shirt, b0, b1));
            // Belt line where the trousers begin.
            s.line(b0 + 0.6, bottom - 2.2, b1 - 0.6, bottom - 2.2, l.pants.shade(0.9), 1.6);
            // Passing 2.6 less than the full height puts the notches at the belt, so the cloth
            // looks torn there and not at the trousers.
            if (l.torn) drawTorn(s, b0, top, b1 - b0, bottom - top - 2.6);
            if (l.body == Body::Robot) {
                // The chest lamp shares the eye colour, so a robot needs just one accent colour.
                s.circle(lx(f.cx + 1, top + 5), top + 5, 1.6, Svg::paint(l.eyeColor, 0.5));
                s.line(lx(b0 + 1.5, top + 9), top + 9, lx(b1 - 1.5, top + 9), top + 9, pal::ink, 0.5);
            }
        }
    }
    // Head.
    double hx = lx(f.cx + 1, f.headY) , hy = f.headY + bob;
    // The head comes after the torso and covers the collar; the front arm in turn may pass in
    // front of the head.
    drawHead(s, P, l, hx, hy, f.headR);
    // Front arm with the held thing.
    {
        double sx = lx(f.cx + 1.5, f.shoulderY), sy = f.shoulderY + 1.5 + bob;
        double a = p.armFront * kPi / 180;
        double ex = sx + std::sin(a) * f.armLen, ey = sy + std::cos(a) * f.armLen;
        // The shield goes under the arm, so the arm is seen across it. Other things are drawn over
        // the sleeve but under the hand, which then seems to grip them. Keep both checks in step,
        // or a thing is drawn twice or not at all.
        if (l.held == Held::Shield) drawHeld(s, P, l, ex + 1, ey, p.armFront);
        limb(s, sx, sy, ex, ey, f.armW, bones ? l.skin : l.shirt.shade(0.95));
        if (l.held != Held::Shield) drawHeld(s, P, l, ex, ey, p.armFront);
        s.circle(ex, ey, f.armW * 0.6, Svg::paint(l.skin, 0.7));
    }
}

void drawHead(Svg& s, Painter& P, const Look& l, double hx, double hy, double r);

void drawQuad(Svg& s, Painter& P, const Look& l, const Pose& p) {
    // Four-legged beast, body along x, head in front.
    double gy = 43, by = 31 + p.bob, bx = 14.5;
    // One number drives all four legs. Each diagonal pair moves the same way and the other pair
    // the opposite way, as in a trot: 4.5 in Walk1 shifts the feet by 2.7, and -2.5 in Walk2 by
    // 1.5 the other way.
    double phase = p.legFront;
    Color c = l.skin, back = l.skin.shade(0.75);
    // The two far legs are darker and come before the body. The near ones follow it and overlap
    // its lower edge.
    limb(s, bx - 6, by + 2, bx - 8 - phase * 0.6, gy - 1.5, 2.6, back);
    limb(s, bx + 6, by + 2, bx + 4 + phase * 0.6, gy - 1.5, 2.6, back);
    s.path(fmt::format("M{} {} q-7 -3 -9 -8 q4 4 9 5 z", num(bx - 9), num(by - 1)), Svg::paint(c));  // tail
    s.ellipse(bx, by, 11, 6, P.shaded(c, bx - 11, bx + 11));
    if (l.torn) s.path(fmt::format("M{} {} l2 -2 l1.5 2 l2 -2 l1.5 2", num(bx - 6), num(by - 4.5)), Svg::strokeOnly(pal::ink, 0.6));
    limb(s, bx - 4, by + 3, bx - 5 + phase * 0.6, gy - 1.5, 2.8, c);
    limb(s, bx + 8, by + 2, bx + 9 - phase * 0.6, gy - 1.5, 2.8, c);
    // Only a small part of the lean reaches the head, since the body itself stays level.
    double hx = bx + 12 + p.lean * 0.15, hy = by - 6;
    s.poly({{hx - 4, hy - 3}, {hx - 3, hy - 9}, {hx, hy - 4}}, Svg::paint(c.shade(0.85)));  // ear
    s.ellipse(hx, hy, 6, 5, P.shaded(c, hx - 6, hx + 6));
    s.ellipse(hx + 5, hy + 1.5, 3.5, 2.5, Svg::paint(c.shade(1.1)));  // snout
    s.circle(hx + 8, hy + 0.8, 0.9, Svg::paint(pal::ink, 0));
    s.circle(hx + 1.5, hy - 1.2, 1.4, Svg::paint(l.eyeColor.shade(1.3), 0.5));
    // Only the attack and death poses raise the arm angle above 100; a beast has no arms, so the
    // angle just acts as a signal here.
    if (p.armFront > 100)  // attack: open jaw with teeth
        s.path(fmt::format("M{} {} l7 2 l-6 2 z", num(hx + 2), num(hy + 3)), Svg::paint(pal::red.shade(0.6), 0.6));
    // A held thing means that somebody is riding. Hat, held thing and eyes then belong to the
    // rider, whose clothes are dyed in the hat colour, and the return keeps the beast bareheaded.
    if (l.held != Held::None) {
        // A rider: an undead soldier on the beast's back.
        Look rider = l;
        rider.skin = pal::zombie;
        double rx = bx + 1, ry = by - 6;
        limb(s, rx, ry + 2, rx + 3, ry + 8, 3, l.hatColor.shade(0.7));
        s.rect(rx - 3.5, ry - 9, 7.5, 11, 2.5, P.shaded(l.hatColor.shade(0.9), rx - 4, rx + 4));
        double a = p.armFront;
        // The weapon is drawn before the arm that holds it, and it points along the angle of the
        // pose although the arm itself stays fixed.
        drawHeld(s, P, rider, rx + 5, ry - 3, a);
        limb(s, rx + 1, ry - 7, rx + 5, ry - 3, 2.4, l.hatColor);
        Look riderHead = rider;
        riderHead.body = Body::Human;
        drawHead(s, P, riderHead, rx + 1, ry - 14, 5);
        return;
    }
    drawHat(s, P, l, hx, hy, 5);
}

void drawGhost(Svg& s, Painter& P, const Look& l, const Pose& p) {
    // Without legs, the stride shows as height: a front leg value above 3, as in Walk1 and Attack,
    // lifts the ghost by one unit.
    double cx = 19, top = 8 + p.bob - (p.legFront > 3 ? 1 : 0);
    Color c = l.skin;
    std::string d = fmt::format("M{} {} q0 -12 11 -12 q11 0 11 12 l0 16 l-3 -3 l-3 3 l-2.5 -3 l-2.5 3 l-3 -3 l-3 3 z", num(cx - 11), num(top + 12));
    s.path(d, P.shaded(c, cx - 11, cx + 11));
    // Arms like little flaps.
    double a = p.armFront;
    // In an attack the flap stretches from 4 to 7 units and rises from 10 to 35 degrees, turning
    // about its root on the body.
    double reach = a > 100 ? 7 : 4;
    s.begin(fmt::format("rotate({} {} {})", num(a > 100 ? -35 : -10), num(cx + 9), num(top + 16)));
    s.ellipse(cx + 9 + reach / 2, top + 16, reach / 2 + 2, 2.4, P.shaded(c, cx + 7, cx + 14 + reach));
    s.end();
    Look eyes = l;
    drawEyes(s, eyes, cx + 1, top + 10, 7);
    drawHat(s, P, l, cx + 1, top + 8, 7);
    // The hand is a fixed point at the front of the body, and only the angle of the thing follows
    // the pose.
    if (l.held != Held::None) drawHeld(s, P, l, cx + 13, top + 20, a);
}

// A round body on two short legs with a burning fuse on top. It has no arms, so a held thing in
// the look is not drawn.
void drawBombBody(Svg& s, Painter& P, const Look& l, const Pose& p) {
    double cx = 19, cy = 28 + p.bob;
    limb(s, cx - 4, cy + 8, cx - 5 + p.legBack, 41.5, 2.4, pal::dark);
    limb(s, cx + 4, cy + 8, cx + 5 + p.legFront, 41.5, 2.4, pal::dark);
    s.circle(cx, cy, 11, P.shaded(l.skin, cx - 11, cx + 11));
    s.circle(cx - 4, cy - 4, 2.5, Svg::paintA(pal::white, 0.35));
    s.rect(cx - 3, cy - 14, 6, 4, 1, Svg::paint(pal::iron));
    s.path(fmt::format("M{} {} q3 -4 6 -3", num(cx), num(cy - 14)), Svg::strokeOnly(pal::woodDark, 1.2));
    // The spark at the end of the fuse grows from radius 2 to 3 during an attack.
    s.circle(cx + 6, cy - 17.3, p.armFront > 100 ? 3 : 2, Svg::paint(pal::orange, 0));
    s.circle(cx + 6, cy - 17.3, 1, Svg::paint(pal::yellow, 0));
    drawEyes(s, l, cx + 1, cy, 8);
    drawHat(s, P, l, cx, cy - 6, 8);
}

// Three balls, of which the lowest never moves and rests on y = 43. The upper two take the bob and
// a growing share of the lean, so the figure sways from its base. Eyes and nose are fixed and do
// not depend on the eye style of the look.
void drawSnowman(Svg& s, Painter& P, const Look& l, const Pose& p) {
    double cx = 19;
    Color c = l.skin;
    s.circle(cx, 34, 9, P.shaded(c, cx - 9, cx + 9));
    double b = p.bob;
    s.circle(cx + p.lean * 0.1, 22 + b, 7, P.shaded(c, cx - 7, cx + 7));
    double hx = cx + 1 + p.lean * 0.15, hy = 12 + b;
    s.circle(hx, hy, 5.5, P.shaded(c, hx - 6, hx + 6));
    s.poly({{hx + 3, hy + 0.5}, {hx + 9, hy + 1.5}, {hx + 3, hy + 2}}, Svg::paint(pal::orange, 0.6));
    s.circle(hx + 1.5, hy - 1.5, 0.9, Svg::paint(pal::ink, 0));
    s.circle(hx + 4, hy - 1.5, 0.8, Svg::paint(pal::ink, 0));
    for (int i = 0; i < 3; ++i) s.circle(cx + 3 + p.lean * 0.1, 19 + i * 3 + b, 0.8, Svg::paint(pal::ink, 0));
    double a = p.armFront * kPi / 180;
    s.line(cx + 5, 21 + b, cx + 5 + std::sin(a) * 9, 21 + b + std::cos(a) * 9, pal::woodDark, 1.2);
    s.line(cx - 5, 21 + b, cx - 11, 16 + b, pal::woodDark, 1.2);
    if (l.held != Held::None) drawHeld(s, P, l, cx + 5 + std::sin(a) * 9, 21 + b + std::cos(a) * 9, p.armFront);
    // The scarf is always drawn and takes backColor, even when the look has no back piece.
    s.path(fmt::format("M{} {} l10 0 l0 2 l-10 0 z", num(hx - 5), num(hy + 4)), Svg::paint(l.backColor, 0.6));  // scarf
    drawHat(s, P, l, hx, hy, 5.5);
}

}  // namespace

// Returns a figure on its own canvas: 40 by 44, or 80 by 88 for a boss, whose sprite the caller
// then marks with half the logical scale.
Svg drawFigure(const Look& look, PoseKind kind, bool mirrored) {
    double k = look.boss ? 2 : 1;
    Svg s(40 * k, 44 * k);
    drawFigureInto(s, look, kind, mirrored, "");
    return s;
}

// Draws into an existing Svg, optionally inside an outer transform that places the figure. The
// pose and body are worked out in the 40 by 44 grid, and the transform built here handles size,
// mirroring and falling.
void drawFigureInto(Svg& s, const Look& look, PoseKind kind, bool mirrored, std::string_view outer) {
    double k = look.boss ? 2 : 1;
    Painter P{s, mirrored};
    if (!outer.empty()) s.begin(outer);
    // Stretched arms need both Zombie eyes and empty hands. A figure that holds something uses the
    // ordinary angles.
    bool zombieArms = look.eyes == Eyes::Zombie && look.held == Held::None;
    Pose p = poseOf(kind, zombieArms);
    std::string t;
    // SVG applies the last transform first, so the pieces are appended in reverse: a small body is
    // shrunk, then the figure falls, then it is mirrored, and finally scaled up for a boss.
    // Because of this order each piece can use plain 40 by 44 coordinates.
    if (k != 1) t += fmt::format("scale({}) ", num(k));
    // Maps x to 40 - x, so the centre line moves from 18 to 22.
    if (mirrored) t += "translate(40 0) scale(-1 1) ";
    // A quarter turn that lays the figure on its back within the canvas. The feet go from (18, 43)
    // to (39, 33), and a head at (19, 12) goes to (8, 32).
    if (p.rot == -90) t += "rotate(-90 23.5 27.5) ";
    else if (p.rot != 0) t += fmt::format("translate(9 0) rotate({} 18 43) ", num(p.rot));
    // Shrinks towards the point (18, 43) between the feet, so the figure stays on the ground. A
    // head at y = 12 comes down to about 20.7.
    if (look.body == Body::Small) t += "translate(18 43) scale(0.72) translate(-18 -43) ";
    if (t.empty()) t = "translate(0 0)";
    double alpha = look.alpha;
    // Fades the last death frame on top of the transparency of the look: 0.8 becomes 0.68.
    if (kind == PoseKind::Die2) alpha *= 0.85;
    // Ground shadow for standing poses.
    if (kind != PoseKind::Die1 && kind != PoseKind::Die2 && look.body != Body::Ghost) {
        // Bosses stand on a dark red glow so they read as bosses at a glance.
        if (look.boss) s.ellipse(20 * k, 42.3 * k, 12 * k, 2.2 * k, Svg::paintA(Color::hex(0xb0202a), 0.35));
        // The shadow lies outside the figure group, so it neither tilts nor fades, and it has to
        // be multiplied by k itself. Falling and lying figures and ghosts have none.
        s.ellipse(20 * k, 42.5 * k, 9 * k, 1.6 * k, Svg::paintA(pal::ink, 0.25));
    }
    // Opacity is given to the group as a whole, so the overlapping parts of a translucent figure
    // do not show through one another.
    s.begin(t, alpha);
    switch (look.body) {
    case Body::Quad: drawQuad(s, P, look, p); break;
    case Body::Ghost: drawGhost(s, P, look, p); break;
    case Body::Bomb: drawBombBody(s, P, look, p); break;
    case Body::Snowman: drawSnowman(s, P, look, p); break;
    // Human, Brute, Slim, Small, Skeleton and Robot share this routine and differ through frameOf
    // and the checks inside it.
    default: drawHuman(s, P, look, p); break;
    }
    s.end();
    // Closes the outer group under the same condition that opened it, so that begin and end stay
    // balanced.
    if (!outer.empty()) s.end();
}

}  // namespace art
