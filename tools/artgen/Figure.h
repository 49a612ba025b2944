// Parametric characters: bodies, heads, hair, hats and held things assembled
// from a look description and a pose, in the shared style.
#pragma once

#include "Svg.h"

namespace art {

enum class Body { Human, Brute, Slim, Small, Quad, Ghost, Bomb, Snowman, Robot, Skeleton };
enum class Hair { None, Short, Spiky, Long, Bun, Mohawk, Ponytail, Messy };
enum class Hat {
    None, Cap, Helmet, Hood, Wizard, Crown, Beanie, Bandana, Horns, Halo, Kasa, TopHat, HardHat,
    PoliceCap, NinjaMask, Kabuto, Pumpkin, Goggles, Headband, Beret, Visor, Antenna, Turban
};
enum class Held { None, Sword, Axe, Staff, Gun, Bow, Shield, Hook, Magnet, Bag, Book, Claws, Bomb,
                  Scythe, Spear, Fan, Wrench, Musket, Lantern, Katana, Knife, Broom, Bone };
enum class Back { None, Wings, DarkWings, Cape, Tail, WindKey, Quiver, Tank, Backpack, Scarf };
enum class Eyes { Normal, Zombie, Glow, Angry, Closed, Visor };

struct Look {
    const char* name = "";
    Body body = Body::Human;
    Color skin = pal::zombie;
    Color shirt = pal::blue;
    Color pants = pal::navy;
    Color shoes = pal::dark;
    Hair hair = Hair::None;
    Color hairColor = Color::hex(0x4a3426);
    Hat hat = Hat::None;
    Color hatColor = pal::red;
    Held held = Held::None;
    Color heldColor = pal::iron;
    Back back = Back::None;
    Color backColor = pal::red;
    Eyes eyes = Eyes::Zombie;
    Color eyeColor = pal::red;
    bool boss = false;
    bool torn = true;      // ragged clothes of the undead
    double girth = 1;      // torso width factor
    double height = 1;     // body height factor
    double alpha = 1;      // ghosts and spirits
};

enum class PoseKind { Idle, Walk1, Walk2, Attack, Die1, Die2, Run1, Run2, Run3, After, Stand };

struct Pose {
    double legFront = 2, legBack = -2;  // foot x offsets from the hip
    double armFront = 40, armBack = 30; // degrees from straight down, towards the facing side
    double lean = 0;                    // degrees, forward
    double bob = 0;                     // y offset of the upper body
    double rot = 0;                     // whole-figure rotation (death)
    double dropY = 0;                   // whole-figure shift (death)
};

Pose poseOf(PoseKind k, bool zombieArms);

// Draws a character in a canvas of 40 x 44 points (80 x 88 for bosses), feet
// at the bottom, facing right unless mirrored (enemies face left).
Svg drawFigure(const Look& look, PoseKind pose, bool mirrored);
// The same, into an existing document under an outer transform (icons, portraits).
void drawFigureInto(Svg& s, const Look& look, PoseKind pose, bool mirrored, std::string_view outer);
// The hero looks by name (Ted, Ted_c1, ...); a plain look when unknown.
Look heroLook(std::string_view name);

// Outlined limb: a thick round-capped stroke with an ink border.
void limb(Svg& s, double x1, double y1, double x2, double y2, double w, Color c);
void limb3(Svg& s, double x1, double y1, double x2, double y2, double x3, double y3, double w, Color c);

}  // namespace art
