// Heroes, the Wall, summons and every enemy look, as one line of data each.
#include "Figure.h"
#include "strings/Art.h"

#include <cstdlib>
#include <map>

namespace art {
namespace {

using C = Color;
constexpr C h(uint32_t v) { return C::hex(v); }

// Builder so each look reads as one line of data.
struct L {
    // The look being built. Each setter writes straight into it, so when a chain sets the same
    // thing twice the last call wins. Leon_c3 relies on this: hero() gives it Normal eyes and its
    // own eyes() call replaces them with a visor.
    Look l;
    // Only the name is required. Whatever a chain does not set keeps the default that Look itself
    // declares.
    explicit L(const char* n) { l.name = n; }
    // Like the setters below, it returns the builder by reference, so the calls can be chained in
    // any order.
    L& body(Body b) { l.body = b; return *this; }
    L& skin(C c) { l.skin = c; return *this; }
    L& shirt(C c) { l.shirt = c; return *this; }
    L& pants(C c) { l.pants = c; return *this; }
    L& shoes(C c) { l.shoes = c; return *this; }
    L& hair(Hair x, C c) { l.hair = x; l.hairColor = c; return *this; }
    // The colour matters only for hats that use it. drawHat paints Crown in gold and Halo in
    // yellow and white whatever is passed here, which is why those two are given without a colour.
    L& hat(Hat x, C c = pal::red) { l.hat = x; l.hatColor = c; return *this; }
    // Knife, Spear, Broom, Hook, Magnet, Claws, Bomb, Wrench, Lantern and Bone have fixed colours
    // in drawHeld, so a colour given with them has no effect.
    L& held(Held x, C c = pal::iron) { l.held = x; l.heldColor = c; return *this; }
    L& back(Back x, C c = pal::red) { l.back = x; l.backColor = c; return *this; }
    L& eyes(Eyes e, C c = pal::red) { l.eyes = e; l.eyeColor = c; return *this; }
    L& boss() { l.boss = true; return *this; }
    // Turns off the ragged shirt hem that drawHuman adds, and the zigzag on the back of a
    // four-legged body.
    L& clean() { l.torn = false; return *this; }
    // A factor on the torso width of the chosen body, not a width in itself: Brute is 16 wide, so
    // girth(0.85) gives 13.6. Arms, legs and head keep their size.
    L& girth(double g) { l.girth = g; return *this; }
    L& tall(double t) { l.height = t; return *this; }
    L& alpha(double a) { l.alpha = a; return *this; }
    // Converts implicitly so that the braced lists below can turn each finished chain into a Look.
    // It returns a copy, so the temporary builder may die at the end of the expression.
    operator Look() const { return l; }
};

// Hero looks face right and are not undead.
L hero(const char* n) { return L(n).eyes(Eyes::Normal).clean().skin(pal::skin); }

// The list is built afresh on each call. A name here becomes part of the sprite name in
// addCharacters and is also the key that heroLook searches for, so renaming a look changes both.
std::vector<Look> heroLooks() {
    // hero() has already set eyes, skin and the untorn shirt, so an entry lists only what differs
    // from that. Bodies such as Slim and Brute change the proportions in frameOf but go through
    // the same drawing code as the plain body.
    return {
        hero("Ted").shirt(h(0x3d7fd6)).pants(h(0x3b3f5c)).shoes(h(0x5a3a22)).hair(Hair::Short, h(0x6b4324)),
        hero("Ted_c1").shirt(h(0x4f6b3a)).pants(h(0x3f4a2c)).hair(Hair::Short, h(0x6b4324)).hat(Hat::Helmet, h(0x56703f)),
        hero("Ted_c2").shirt(h(0xd94b3d)).pants(h(0x2e2e3a)).hair(Hair::Spiky, h(0xf0c040)).hat(Hat::Headband, pal::white),
        hero("Ted_c3").shirt(h(0x2a2a36)).pants(h(0x1f1f29)).hair(Hair::Short, h(0x222222)).hat(Hat::TopHat, h(0x2a2a36)).back(Back::Cape, h(0xb3202a)),
        hero("Ted_c4").shirt(pal::gold).pants(h(0x8a5a12)).hair(Hair::Short, h(0x6b4324)).hat(Hat::Crown).back(Back::Cape, h(0x7c3bc7)),
        hero("Claire").shirt(h(0xe0527a)).pants(h(0x3b3f5c)).hair(Hair::Long, h(0xc7502c)),
        hero("Claire_c1").shirt(h(0x2fa6a0)).pants(h(0x214f5e)).hair(Hair::Ponytail, h(0xc7502c)).hat(Hat::Cap, h(0x1f7f7a)),
        hero("Claire_c2").shirt(h(0xf2f2f2)).pants(h(0x6d6d80)).hair(Hair::Long, h(0xf3e3b0)).hat(Hat::Halo),
        hero("Claire_c3").shirt(h(0x3a2350)).pants(h(0x241533)).hair(Hair::Long, h(0x241533)).hat(Hat::Wizard, h(0x5d2f8a)),
        hero("Claire_c4").shirt(h(0xb31f3a)).pants(h(0x2a1a22)).hair(Hair::Bun, h(0x141414)).hat(Hat::Kabuto, h(0xb31f3a)),
        hero("Smith").shirt(h(0x5e8c3a)).pants(h(0x4b3a2a)).shoes(h(0x332211)).hair(Hair::Short, h(0x333333)).hat(Hat::Cap, h(0x8c3a2a)).body(Body::Brute).girth(0.85),
        hero("Leon").shirt(h(0x3f3a52)).pants(h(0x24222e)).hair(Hair::Messy, h(0x1c1c24)).back(Back::Scarf, h(0xc23a3a)).body(Body::Slim),
        hero("Leon_c1").shirt(h(0x2b2b2b)).pants(h(0x1a1a1a)).hat(Hat::NinjaMask, h(0x2b2b2b)).back(Back::Scarf, h(0x3a6fd6)).body(Body::Slim),
        hero("Leon_c2").shirt(h(0x8a6b3a)).pants(h(0x4a3a28)).hair(Hair::Messy, h(0x1c1c24)).hat(Hat::Kasa, h(0xc9a35a)).body(Body::Slim),
        hero("Leon_c3").shirt(h(0x20304a)).pants(h(0x161f30)).hat(Hat::Visor, h(0x3a4a66)).eyes(Eyes::Visor, pal::ice).body(Body::Slim),
        hero("Leon_c4").shirt(h(0x1b1b1b)).pants(h(0x111111)).hair(Hair::Messy, h(0xe8e8e8)).back(Back::Cape, h(0x101010)).body(Body::Slim).eyes(Eyes::Glow, pal::red),
    };
}

// The fifteen common zombie variants (kinds 1, 11 and 63): skins, clothes and hair mixed.
std::vector<Look> variantLooks() {
    // The tables are walked with different strides so that neighbouring variants share little.
    // Each stride has no common factor with its table length, so each entry comes up before any
    // repeats. The moduli below are written as literals and must change along with the table
    // sizes.
    const C skins[] = {h(0x8fbf6a), h(0x9cc27d), h(0x7fae78), h(0xa7b86a), h(0x88a88f)};
    const C shirts[] = {h(0x4a78b5), h(0xb5544a), h(0x6e8f3a), h(0x8a6bb0), h(0xc9a23a), h(0x5a5a66), h(0x3a9a8a), h(0xd07a3a)};
    const C pants[] = {h(0x3b3f5c), h(0x4b3a2a), h(0x2f4a3a), h(0x55555f)};
    const Hair hairs[] = {Hair::Short, Hair::Messy, Hair::None, Hair::Spiky, Hair::Long, Hair::Mohawk};
    const C hairC[] = {h(0x4a3426), h(0x222222), h(0x8a6a3a), h(0x6a2a1a), h(0x9a9a9a)};
    // Five of the eight slots are None, so most variants go bareheaded. Repeating None is how the
    // share of hats is set.
    const Hat hats[] = {Hat::None, Hat::None, Hat::Cap, Hat::None, Hat::Beanie, Hat::None, Hat::Bandana, Hat::None};
    std::vector<Look> out;
    // A look takes its name from c_str(), and that pointer is good only while the string lives.
    // The vector is static so that the names outlast this function.
    static std::vector<std::string> names;
    // Clearing ends the life of the strings from an earlier call, so looks returned by that call
    // must not have their names used after a new one.
    names.clear();
    // All names are made before any c_str() is taken. Growing the vector inside the loop below
    // could move the strings and leave earlier pointers dangling. Names count from 1, while the
    // loop below counts from 0.
    for (int i = 1; i <= strings::enemyVariantCount; ++i) names.push_back(std::string(strings::enemyVariantPrefix) + std::to_string(i));
    for (int i = 0; i < strings::enemyVariantCount; ++i) {
        Look l;
        l.name = names[i].c_str();
        // Worked example for i = 4: skin 12 % 5 = 2, shirt 21 % 8 = 5, trousers 28 % 4 = 0, hair
        // 20 % 6 = 2 (None), hat 14 % 8 = 6 (Bandana) and hat colour 16 % 8 = 0.
        l.skin = skins[(i * 3) % 5];
        l.shirt = shirts[(i * 5 + 1) % 8];
        l.pants = pants[(i * 7) % 4];
        l.hair = hairs[(i * 5) % 6];
        l.hairColor = hairC[(i * 2 + 1) % 5];
        l.hat = hats[(i * 3 + 2) % 8];
        // Hats borrow the shirt colours but never match the shirt of the same variant. The two
        // indices, 5i + 1 and 3i + 4, differ by 2i - 3, which is odd and so never a multiple of 8.
        l.hatColor = shirts[(i * 3 + 4) % 8];
        // Runs through 0.9, 0.98, 1.06 and 1.14, which makes the plain torso of 11 units between
        // 9.9 and 12.54 wide.
        l.girth = 0.9 + 0.08 * (i % 4);
        // Cycles through 0.95, 0.99 and 1.03. With the girth cycle of four, a pair of build values
        // repeats only after twelve variants.
        l.height = 0.95 + 0.04 * (i % 3);
        // One variant, the fifth, gets the narrow body. Its girth is 0.9 at this index, so the
        // torso comes out at 8.5 * 0.9 = 7.65.
        if (i == 4) l.body = Body::Slim;
        out.push_back(l);
    }
    return out;
}

// Every other enemy image key, by the name in the string table.
std::vector<Look> enemyLooks() {
    // Three shared skin tones: the ordinary one, a darker one used mostly for heavy or veteran
    // figures, and a pale one.
    const C z = pal::zombie, zDark = h(0x6f9a55), zPale = h(0xa9c9a0);
    // The names must cover the image keys of the string table, since addCharacters ends the
    // program when a key has no look. It also fetches spirit_stunner, pumpkin_gunner, barbarian,
    // hex_boss and ninja_master by name. The snowman has no back piece but still passes a back
    // colour, because drawSnowman paints its scarf with it. On a Quad body a held thing, as with
    // cavalry, brings in a rider.
    return {
        L("brute").body(Body::Brute).skin(zDark).shirt(h(0x7a4a3a)).pants(h(0x3a3a4a)).hair(Hair::None, pal::ink).boss(),
        L("rich").skin(z).shirt(h(0x2a2a36)).pants(h(0x2a2a36)).hat(Hat::TopHat, h(0x2a2a36)).held(Held::Bag, pal::gold).clean(),
        L("stalker").body(Body::Slim).skin(zPale).shirt(h(0x2e2e3a)).pants(h(0x22222c)).hat(Hat::Hood, h(0x2e2e3a)).held(Held::Knife).eyes(Eyes::Glow, pal::red),
        L("bloater").skin(h(0xa8c25a)).shirt(h(0x9a8a3a)).pants(h(0x4a4a2a)).girth(1.5).hair(Hair::None, pal::ink).eyes(Eyes::Zombie, pal::yellow),
        L("brute_armored").body(Body::Brute).skin(zDark).shirt(pal::steel).pants(h(0x3a3a4a)).hat(Hat::Helmet, pal::iron).held(Held::Shield, pal::iron).boss(),
        L("rammer_boss").body(Body::Brute).skin(h(0x7a9a5a)).shirt(h(0xb03a2a)).pants(h(0x3a2a2a)).hat(Hat::Horns, pal::bone).boss(),
        L("digger").skin(z).shirt(h(0x8a6a3a)).pants(h(0x5a4a2a)).hat(Hat::HardHat, pal::yellow).held(Held::Wrench),
        L("icethrower").skin(h(0x9ab8c8)).shirt(h(0x3a7ab5)).pants(h(0x2a3a5a)).hat(Hat::Beanie, h(0x3a9ad5)).held(Held::None),
        L("snowman").body(Body::Snowman).skin(h(0xf4f8ff)).hat(Hat::TopHat, h(0x2a2a36)).back(Back::None, pal::red),
        L("snow_brute").body(Body::Brute).skin(h(0xd8ecf8)).shirt(h(0x9ac8e8)).pants(h(0x6a9ac8)).hat(Hat::Horns, pal::ice).eyes(Eyes::Glow, pal::blue).boss(),
        L("mecha").body(Body::Robot).skin(pal::silver).shirt(pal::steel).pants(pal::gunmetal).eyes(Eyes::Visor, pal::red).hat(Hat::Antenna, pal::red).clean(),
        L("bomb").body(Body::Bomb).skin(h(0x33333f)).eyes(Eyes::Angry),
        L("bomb_boss").body(Body::Brute).skin(zDark).shirt(h(0x3a3a3a)).pants(h(0x2a2a2a)).hat(Hat::Goggles, pal::orange).held(Held::Bomb).back(Back::Backpack, h(0x6a4a2a)).boss(),
        L("professor").skin(z).shirt(pal::white).pants(h(0x4a4a5a)).hair(Hair::Messy, h(0xdadada)).hat(Hat::Goggles, pal::ice).held(Held::Book, pal::blue),
        L("worker").skin(z).shirt(h(0xe08a2a)).pants(h(0x3a4a6a)).hat(Hat::HardHat, h(0xf0c030)).held(Held::Wrench),
        L("rammer").skin(z).shirt(h(0x9a3a2a)).pants(h(0x3a2a2a)).hat(Hat::Horns, pal::bone).girth(1.2),
        L("mecha_boss").body(Body::Robot).skin(h(0xd9b74a)).shirt(h(0x8a6a2a)).pants(pal::gunmetal).eyes(Eyes::Visor, pal::red).hat(Hat::Antenna, pal::yellow).back(Back::Tank, pal::steel).clean().boss(),
        L("hexer").body(Body::Slim).skin(zPale).shirt(h(0x3a2a4a)).pants(h(0x2a1a3a)).hat(Hat::Hood, h(0x3a2a4a)).held(Held::Staff, pal::purple).eyes(Eyes::Glow, pal::purple),
        L("hex_boss").skin(h(0x9a8ab0)).shirt(h(0x24182e)).pants(h(0x1a1020)).hat(Hat::Wizard, h(0x24182e)).held(Held::Staff, h(0xb04ad0)).back(Back::Cape, h(0x5a1a6a)).eyes(Eyes::Glow, h(0xd04af0)).boss(),
        L("cop").skin(z).shirt(h(0x2a4a8a)).pants(h(0x1a2a4a)).hat(Hat::PoliceCap, h(0x1a2a5a)).held(Held::Gun, pal::gunmetal),
        L("Shield").skin(h(0xc9b89a)).shirt(pal::iron).pants(pal::steel).hat(Hat::Helmet, pal::steel).held(Held::Shield, h(0x6a7a8a)).eyes(Eyes::Angry).clean(),
        L("sniper_boss").skin(zDark).shirt(h(0x4a5a3a)).pants(h(0x3a3a2a)).hat(Hat::Beret, h(0x3a4a2a)).held(Held::Musket, pal::gunmetal).back(Back::Backpack, h(0x5a4a2a)).boss(),
        L("gravecaller").skin(zPale).shirt(h(0x3a3a3a)).pants(h(0x2a2a2a)).hat(Hat::Hood, h(0x1f2a1f)).held(Held::Staff, pal::green).eyes(Eyes::Glow, pal::green),
        L("corpse").body(Body::Small).skin(h(0x8a9a7a)).shirt(h(0x6a6a5a)).pants(h(0x4a4a3a)).hair(Hair::Messy, h(0x5a5a4a)),
        L("sneaker").body(Body::Slim).skin(z).shirt(h(0x5a5a6a)).pants(h(0x3a3a4a)).hat(Hat::Hood, h(0x5a5a6a)).shoes(pal::white),
        L("smasher").body(Body::Brute).skin(zDark).shirt(h(0x8a5a3a)).pants(h(0x3a3a3a)).held(Held::Axe, pal::iron).girth(0.9),
        L("spitter").skin(h(0xa0c850)).shirt(h(0x6a8a2a)).pants(h(0x3a4a2a)).hair(Hair::None, pal::ink).eyes(Eyes::Zombie, pal::yellow).girth(1.1),
        L("brute_mini").body(Body::Brute).skin(z).shirt(h(0x5a6a8a)).pants(h(0x3a3a4a)).hair(Hair::Mohawk, h(0xd03a3a)).boss().girth(0.85),
        L("sandman").skin(h(0xd8b878)).shirt(h(0xc09a5a)).pants(h(0xa07a4a)).hat(Hat::Turban, h(0xe8d8a8)),
        L("sandling").body(Body::Small).skin(h(0xe0c080)).shirt(h(0xc8a060)).pants(h(0xa88050)).hair(Hair::None, pal::ink),
        L("quaker").body(Body::Brute).skin(h(0x9a8a6a)).shirt(h(0x6a5a3a)).pants(h(0x4a3a2a)).held(Held::Axe, h(0x7a6a5a)).girth(0.95),
        L("sand_brute").body(Body::Brute).skin(h(0xc8a868)).shirt(h(0x9a7a4a)).pants(h(0x6a5a3a)).hat(Hat::Turban, h(0xe8d8a8)).boss(),
        L("sand_brute_half").body(Body::Brute).skin(h(0xd8b878)).shirt(h(0xb08a5a)).pants(h(0x7a6a4a)).hair(Hair::None, pal::ink).boss().girth(0.8),
        L("shinobi").body(Body::Slim).skin(z).shirt(h(0x2a2a3a)).pants(h(0x1a1a2a)).hat(Hat::NinjaMask, h(0x2a2a3a)).held(Held::Katana, pal::silver).alpha(0.92),
        L("shinobi_girl").body(Body::Slim).skin(zPale).shirt(h(0x6a2a4a)).pants(h(0x3a1a2a)).hair(Hair::Ponytail, h(0x1a1a1a)).hat(Hat::Headband, h(0xd03a5a)),
        L("peasant").skin(z).shirt(h(0x9a8a5a)).pants(h(0x6a5a3a)).hat(Hat::Kasa, h(0xc8a860)).held(Held::Scythe, pal::iron),
        L("knight").skin(zDark).shirt(pal::silver).pants(pal::iron).hat(Hat::Helmet, pal::silver).held(Held::Sword, pal::silver).clean(),
        L("priest").skin(z).shirt(pal::white).pants(h(0xd8d0c0)).hat(Hat::Hood, pal::white).held(Held::Book, h(0xb03a2a)).clean(),
        L("samurai_boss").skin(zDark).shirt(h(0xa02a2a)).pants(h(0x2a1a1a)).hat(Hat::Kabuto, h(0x2a2a2a)).held(Held::Katana, pal::silver).boss(),
        L("angel").skin(h(0xd8e0c8)).shirt(pal::white).pants(h(0xe0e0f0)).hair(Hair::Short, h(0xf0d890)).hat(Hat::Halo).back(Back::Wings).eyes(Eyes::Closed).clean(),
        L("archangel").skin(h(0xe0e8d0)).shirt(h(0xf0e8c0)).pants(pal::white).hair(Hair::Long, h(0xf8e0a0)).hat(Hat::Halo).back(Back::Wings).held(Held::Spear).eyes(Eyes::Glow, pal::yellow).clean(),
        L("archangel_soul").body(Body::Ghost).skin(h(0xfff4c0)).hat(Hat::Halo).eyes(Eyes::Glow, pal::yellow).alpha(0.8),
        L("fallen_boss").skin(h(0x9a7a9a)).shirt(h(0x2a1a2a)).pants(h(0x1a101a)).hair(Hair::Long, h(0x1a1a1a)).hat(Hat::Horns, h(0x5a1a2a)).back(Back::DarkWings).held(Held::Scythe, h(0x8a2a4a)).eyes(Eyes::Glow, pal::red).boss(),
        L("fallen_soul").body(Body::Ghost).skin(h(0x6a3a6a)).hat(Hat::Horns, h(0x3a1a2a)).eyes(Eyes::Glow, pal::red).alpha(0.85).boss(),
        L("hookman").skin(zDark).shirt(h(0x3a4a5a)).pants(h(0x2a2a3a)).hat(Hat::Bandana, h(0x8a2a2a)).held(Held::Hook),
        L("pumpkin_tosser").skin(z).shirt(h(0x6a3a8a)).pants(h(0x2a2a3a)).hat(Hat::Pumpkin, pal::orange),
        L("deadboy").body(Body::Small).skin(zPale).shirt(h(0xd05a3a)).pants(h(0x3a5a8a)).hat(Hat::Cap, h(0x3a8ad0)).held(Held::Bone),
        L("hook_boss").body(Body::Brute).skin(zDark).shirt(h(0x2a3a4a)).pants(h(0x1a2a3a)).hat(Hat::Bandana, h(0xc03a2a)).held(Held::Hook).back(Back::Cape, h(0x4a1a1a)).boss(),
        L("jumper").body(Body::Slim).skin(z).shirt(h(0x3ab06a)).pants(h(0x2a5a4a)).hat(Hat::Headband, h(0xf0d040)).shoes(h(0xd03a3a)),
        L("gunner").skin(zDark).shirt(h(0x3a5a8a)).pants(h(0x2a3a5a)).hat(Hat::Visor, h(0x2a3a5a)).eyes(Eyes::Visor, pal::ice).held(Held::Gun, h(0x4a8ad0)),
        L("tanker_boss").body(Body::Brute).skin(zDark).shirt(pal::gunmetal).pants(h(0x2a2a2a)).hat(Hat::Helmet, pal::steel).held(Held::Shield, pal::steel).boss().girth(1.1),
        L("archer_boss").skin(z).shirt(h(0x3a6a3a)).pants(h(0x2a4a2a)).hat(Hat::Hood, h(0x2a5a2a)).held(Held::Bow, pal::wood).back(Back::Quiver).boss(),
        L("speedy_boss").body(Body::Slim).skin(z).shirt(h(0xe0c03a)).pants(h(0x3a3a4a)).hair(Hair::Spiky, h(0xe03a3a)).shoes(h(0xe03a3a)).boss(),
        L("magnet").skin(z).shirt(h(0x8a2a3a)).pants(h(0x3a2a3a)).hat(Hat::Goggles, pal::yellow).held(Held::Magnet),
        L("toyman").skin(h(0xe8c8a8)).shirt(h(0xd03a3a)).pants(h(0x2a3a8a)).hat(Hat::TopHat, h(0x2a3a8a)).back(Back::WindKey).eyes(Eyes::Angry).clean(),
        L("super_tank").body(Body::Robot).skin(pal::iron).shirt(h(0x4a5a3a)).pants(pal::gunmetal).eyes(Eyes::Visor, pal::orange).held(Held::Hook).back(Back::Tank, h(0x4a5a3a)).clean().boss(),
        L("leech").body(Body::Slim).skin(h(0xb0a0b0)).shirt(h(0x6a1a2a)).pants(h(0x2a1a1a)).hair(Hair::Long, h(0xe8e8e8)).held(Held::Claws).eyes(Eyes::Glow, pal::red),
        L("axe_berserker").body(Body::Brute).skin(h(0x9aa070)).shirt(h(0x8a3a2a)).pants(h(0x4a3a2a)).hair(Hair::Mohawk, h(0xe08a2a)).held(Held::Axe, pal::iron).girth(0.9),
        L("berserk_boss").body(Body::Brute).skin(h(0xa08a60)).shirt(h(0x6a1a1a)).pants(h(0x3a2a1a)).hat(Hat::Horns, pal::bone).held(Held::Axe, pal::gold).eyes(Eyes::Glow, pal::orange).boss(),
        L("spirit_fighter").skin(h(0x7ab8e8)).shirt(h(0x3a7ab8)).pants(h(0x2a5a9a)).hair(Hair::Spiky, h(0x2a4a8a)).eyes(Eyes::Glow, pal::white).alpha(0.9).clean(),
        L("spirit_archer").body(Body::Slim).skin(h(0x8ae0c8)).shirt(h(0x3a9a8a)).pants(h(0x2a6a6a)).hair(Hair::Ponytail, h(0x2a6a5a)).held(Held::Bow, h(0x9af0e0)).eyes(Eyes::Glow, pal::white).alpha(0.9).clean(),
        L("spirit_stunner").skin(h(0xb89ae8)).shirt(h(0x6a4ab8)).pants(h(0x4a3a8a)).hat(Hat::Headband, pal::yellow).held(Held::Staff, pal::yellow).eyes(Eyes::Glow, pal::white).alpha(0.9).clean(),
        L("spirit_chief").body(Body::Brute).skin(h(0x7ab0e8)).shirt(h(0x2a5aa8)).pants(h(0x1a3a7a)).hat(Hat::Crown, pal::gold).held(Held::Spear).back(Back::Cape, h(0x2a3a8a)).eyes(Eyes::Glow, pal::white).alpha(0.92).clean().boss(),
        L("pumpkin_dancer").body(Body::Slim).skin(z).shirt(h(0x3a8a3a)).pants(h(0x2a3a2a)).hat(Hat::Pumpkin, h(0xf09a2a)),
        L("scaredy_cat").body(Body::Quad).skin(h(0x3a3a4a)).eyes(Eyes::Glow, pal::yellow),
        L("hellhound").body(Body::Quad).skin(h(0x8a2a1a)).eyes(Eyes::Glow, pal::orange).hat(Hat::Horns, h(0x2a1a1a)),
        L("pumpkin_gunner").skin(z).shirt(h(0x2a2a3a)).pants(h(0x3a2a1a)).hat(Hat::Pumpkin, pal::orange).held(Held::Gun, pal::gunmetal).back(Back::Cape, h(0x5a2a7a)),
        L("ghost").body(Body::Ghost).skin(h(0xe8f0ff)).eyes(Eyes::Zombie, pal::ink).alpha(0.85),
        L("witch").skin(h(0x9ac07a)).shirt(h(0x3a2a4a)).pants(h(0x2a1a3a)).hair(Hair::Long, h(0x6a3a8a)).hat(Hat::Wizard, h(0x2a1a3a)).held(Held::Broom),
        L("footman").skin(z).shirt(h(0x8a2a2a)).pants(h(0x4a4a5a)).hat(Hat::Helmet, pal::iron).held(Held::Spear),
        L("barbarian").body(Body::Brute).skin(h(0xa0b070)).shirt(h(0x7a5a3a)).pants(h(0x4a3a2a)).hair(Hair::Long, h(0xc06a2a)).held(Held::Axe, pal::iron).girth(0.9),
        L("cavalry").body(Body::Quad).skin(h(0x5a3a2a)).hat(Hat::Helmet, pal::iron).held(Held::Spear).eyes(Eyes::Zombie, pal::red),
        L("ninja").body(Body::Slim).skin(z).shirt(h(0x1a2a4a)).pants(h(0x101a30)).hat(Hat::NinjaMask, h(0x1a2a4a)).held(Held::Knife),
        L("monk").skin(h(0x9ab078)).shirt(h(0xe0902a)).pants(h(0xb06a1a)).hair(Hair::None, pal::ink).held(Held::Staff, pal::gold).eyes(Eyes::Closed),
        L("musketeer").skin(z).shirt(h(0x2a4a9a)).pants(h(0x3a3a3a)).hat(Hat::Beret, h(0x2a2a4a)).held(Held::Musket, pal::gunmetal).back(Back::Cape, h(0x2a3a8a)),
        L("ninja_master").body(Body::Slim).skin(zDark).shirt(h(0x4a1a1a)).pants(h(0x2a0a0a)).hat(Hat::NinjaMask, h(0x4a1a1a)).held(Held::Katana, pal::silver).back(Back::Scarf, h(0xe0c03a)),
        L("mage_trainee").skin(z).shirt(h(0x4a6ab0)).pants(h(0x2a3a6a)).hat(Hat::Wizard, h(0x4a6ab0)).held(Held::Staff, pal::orange),
        L("mage_arcane").skin(zPale).shirt(h(0x7a3ab0)).pants(h(0x3a1a6a)).hat(Hat::Wizard, h(0x7a3ab0)).held(Held::Staff, pal::pink).eyes(Eyes::Glow, pal::pink),
        L("mage_ghost").body(Body::Ghost).skin(h(0xc8d0f0)).hat(Hat::Wizard, h(0x4a4a8a)).held(Held::Staff, pal::ice).eyes(Eyes::Glow, pal::ice).alpha(0.8),
        L("mage_fire").skin(z).shirt(h(0xb02a1a)).pants(h(0x5a1a0a)).hat(Hat::Wizard, h(0xb02a1a)).held(Held::Staff, pal::fire).eyes(Eyes::Glow, pal::orange),
        L("mage_ice").skin(h(0xa0c8d8)).shirt(h(0x3a8ad0)).pants(h(0x1a4a8a)).hat(Hat::Wizard, h(0x3a8ad0)).held(Held::Staff, pal::ice).eyes(Eyes::Glow, pal::ice),
        L("mage_white").skin(zPale).shirt(pal::white).pants(h(0xd0d0e0)).hair(Hair::Long, h(0xf0f0f0)).hat(Hat::Wizard, pal::white).held(Held::Staff, pal::yellow).clean(),
        L("mage_summoner").skin(zDark).shirt(h(0x2a5a3a)).pants(h(0x1a3a2a)).hat(Hat::Wizard, h(0x1a3a2a)).held(Held::Book, pal::green).back(Back::Cape, h(0x1a4a2a)).eyes(Eyes::Glow, pal::green),
    };
}

// Kept apart from heroLooks because it gets an idle and an attack sprite, not the death and
// running ones. Glow eyes matter here: drawHead leaves the sockets of a skeleton dark otherwise.
Look skeletonLook() {
    return L("Skeleton").body(Body::Skeleton).skin(pal::bone).held(Held::Sword, pal::silver).eyes(Eyes::Glow, pal::ice).clean();
}

// Adds three sprites for one wall: whole, cracked and leaning, then collapsed. The tier picks the
// material and must lie between 0 and 7.
void addWall(Sink& sink, const std::string& name, int tier) {
    // Barricade facing right: posts and plates whose material rises with the tier.
    struct M { Color main, trim; bool planks; bool spikes; };
    // One entry per tier, in rising order. The flags choose the build: only tier 0 has wooden
    // planks and only tier 4 has spikes, while the other tiers use plain plates. Gems and diamonds
    // are chosen by tier number further down, so inserting an entry shifts those too.
    const M mats[] = {{pal::wood, pal::woodDark, true, false},      {pal::iron, pal::steel, false, false},
                      {h(0xdfe8f0), h(0x8aa0b8), false, false},   {pal::gold, pal::goldDark, false, false},
                      {pal::steel, pal::gunmetal, false, true},   {h(0xa05ae0), h(0x5a2a9a), false, false},
                      {h(0xe04a4a), h(0x8a1a2a), false, false},   {h(0x3ac08a), h(0xd8b040), false, false}};
    // The index is not checked here. addCharacters passes positions in strings::wallLooks, so that
    // list may not grow past eight names unless a material is added with it.
    const M& m = mats[tier];
    for (int frame = 0; frame < 3; ++frame) {
        Svg s(42, 48);
        // The ground shadow is drawn before the group opens, so it stays flat while the wall
        // tilts.
        s.ellipse(21, 46.5, 15, 1.8, Svg::paintA(pal::ink, 0.25));
        // SVG applies the rightmost transform first. The cracked wall turns 6 degrees about its
        // foot at (18, 46) and then moves 3 right; the fallen one turns 4 degrees the other way
        // and sinks by 14.
        std::string g = frame == 0 ? "translate(3 0)" : frame == 1 ? "translate(3 0) rotate(6 18 46)" : "translate(3 14) rotate(-4 18 40)";
        s.begin(g, frame == 2 ? 0.9 : 1.0);
        // The collapsed frame starts lower, which shortens the posts from 40 units to 26 and
        // leaves room for just two rows.
        double top = frame == 2 ? 20 : 6;
        // two posts
        s.rect(4, top, 5, 46 - top, 1.5, Svg::paint(m.trim));
        // The second post starts 2 lower and is 2 shorter, so both posts end at y = 46.
        s.rect(27, top + 2, 5, 44 - top, 1.5, Svg::paint(m.trim));
        int rows = frame == 2 ? 2 : 4;
        for (int r = 0; r < rows; ++r) {
            // Rows are 9.5 apart. A whole wall has them at 9, 18.5, 28 and 37.5, so the last
            // plate, 8 high, ends at 45.5, just above the foot of the posts.
            double y = top + 3 + r * 9.5;
            std::string fill = s.linear(m.main.shade(1.15), m.main.shade(0.8), 2, 0, 34, 0);
            if (m.planks) s.rect(2, y, 32, 7.5, 1.2, Svg::fillUrl(fill)).line(5, y + 3.7, 31, y + 3.7, m.trim, 0.5, 0.6);
            else {
                s.rect(2, y, 32, 8, 1.8, Svg::fillUrl(fill));
                // A rivet at each end of the plate, without an outline because its width is passed
                // as 0.
                s.circle(5.5, y + 4, 0.9, Svg::paint(m.trim, 0)).circle(30.5, y + 4, 0.9, Svg::paint(m.trim, 0));
                s.rect(4, y + 1, 20, 1.2, 0.6, Svg::paintA(pal::white, 0.35));
            }
            if (m.spikes)
                for (int k = 0; k < 3; ++k) s.poly({{34, y + 1 + k * 2.5}, {40, y + 2.2 + k * 2.5}, {34, y + 3.2 + k * 2.5}}, Svg::paint(pal::silver, 0.7));
        }
        // Tiers 5, 6 and 7 carry a round gem with a white core.
        if (tier >= 5) s.circle(18, top + 15, 3.5, Svg::paint(m.trim.shade(1.4), 0.8)).circle(18, top + 15, 1.5, Svg::paint(pal::white, 0));
        // Tier 7 gets both ornaments. The diamond runs from top + 12 to top + 18, centred on the
        // gem, and so must be drawn after it.
        if (tier == 3 || tier == 7) s.path(fmt::format("M18 {} l2 3 l-2 3 l-2 -3 z", num(top + 12)), Svg::paint(pal::white, 0.6));
        // The cracks are inside the group and therefore tilt and fade with the wall. The collapsed
        // frame keeps them.
        if (frame >= 1) {  // cracks
            s.path(fmt::format("M10 {} l4 5 l-2 4 l5 6", num(top + 4)), Svg::strokeOnly(pal::ink, 1.1));
            s.path(fmt::format("M26 {} l-3 6 l3 3", num(top + 14)), Svg::strokeOnly(pal::ink, 1.1));
        }
        s.end();
        // Rubble comes after the group has closed, so it lies on the ground in canvas units at
        // full opacity. The four heaps start at x = 7, 15, 23 and 31, with peaks alternating
        // between 41.5 and 42.5.
        if (frame == 2)  // rubble
            for (int k = 0; k < 4; ++k) s.poly({{7.0 + k * 8, 46}, {10.0 + k * 8, 41.5 + (k % 2)}, {13.0 + k * 8, 46}}, Svg::paint(m.main.shade(0.8), 0.8));
        std::string n = std::string(strings::heroSpritePrefix) + name;
        // The wall uses the same prefix and death suffixes as the heroes, so its damage frames are
        // named the way their death frames are. The whole wall has no suffix.
        if (frame == 1) n += std::string(strings::heroDeathSuffix1);
        if (frame == 2) n += std::string(strings::heroDeathSuffix2);
        sink.push_back({std::string(strings::spriteFolderHero), n, s});
    }
}

// Draws a shield on two legs. It is not built from a Look, so drawFigure plays no part. For the
// attack the whole drawing tips 8 degrees to the right about its feet at y = 42.
Svg shieldSummon(bool attack) {
    Svg s(36, 44);
    s.ellipse(18, 42.5, 10, 1.6, Svg::paintA(pal::ink, 0.25));
    s.begin(attack ? "rotate(8 18 42) translate(2 0)" : "translate(0 0)");
    // Legs go first so that the plate covers their upper ends.
    limb(s, 14, 34, 13, 41.5, 3, pal::steel);
    limb(s, 22, 34, 23, 41.5, 3, pal::steel);
    std::string fill = s.linear(h(0x7a9ac0), h(0x3a5a8a), 6, 0, 30, 0);
    s.path("M6 8 L18 4 L30 8 Q31 28 18 38 Q5 28 6 8 Z", Svg::fillUrl(fill, 1.4));
    s.path("M10 10 L18 7.5 L26 10 Q26.5 26 18 33 Q9.5 26 10 10 Z", Svg::strokeOnly(pal::gold, 1.2));
    s.path("M18 11 l0 17 M12 17 l12 0", Svg::strokeOnly(pal::gold, 1.6));
    s.circle(14.5, 14, 1.3, Svg::paint(pal::white, 0.5)).circle(21.5, 14, 1.3, Svg::paint(pal::white, 0.5));
    s.end();
    return s;
}

// A closed box on a 22 by 18 canvas. The lid is drawn as a slanted strip above the front, and the
// band of tape is centred on x = 11, the middle of the canvas.
Svg boxOverlay() {
    Svg s(22, 18);
    std::string f = s.linear(Color::hex(0xd8a868), Color::hex(0xa8783a), 0, 0, 22, 0);
    s.rect(1, 3, 20, 14, 1, Svg::fillUrl(f, 1.1));
    s.poly({{1, 3}, {4, 0.5}, {18, 0.5}, {21, 3}}, Svg::paint(Color::hex(0xe8c088), 1.0));
    s.rect(9, 3, 4, 14, 0, Svg::paintA(Color::hex(0xe8d8b0), 0.8));
    s.path("M4 8 l3 0 M4 10 l5 0", Svg::strokeOnly(Color::hex(0x7a5a2a), 0.7));
    return s;
}

// The two frames share the body and differ in the wheel spokes and a puff behind the car, so
// alternating them gives the impression of driving. Frame 0 has no puff.
Svg carOverlay(int frame) {
    Svg s(46, 26);
    s.ellipse(23, 24.5, 20, 1.6, Svg::paintA(pal::ink, 0.25));
    std::string body = s.linear(Color::hex(0xe8503a), Color::hex(0xa02a1a), 0, 6, 0, 20);
    s.path("M3 19 L3 13 Q4 10 9 9.5 L14 4 Q16 2.5 20 2.5 L31 2.5 Q34 2.5 36 5 L39 9.5 Q44 10 44 14 L44 19 Z", Svg::fillUrl(body, 1.2));
    s.path("M16 5 L21 5 L21 9.5 L12.5 9.5 Z M23 5 L30 5 Q32 5 33 6.5 L35 9.5 L23 9.5 Z", Svg::paint(Color::hex(0xbfe8ff), 0.8));
    s.rect(40, 12, 3.5, 2.5, 1, Svg::paint(pal::yellow, 0.6));
    s.rect(3.5, 12, 2.5, 2.5, 1, Svg::paint(pal::red.shade(1.3), 0.6));
    for (double x : {11.0, 35.0}) {
        s.circle(x, 19.5, 5, Svg::paint(pal::dark, 1.1));
        s.circle(x, 19.5, 2.2, Svg::paint(pal::silver, 0.6));
        // 0.785 radians is about 45 degrees. The spoke goes from level, 2.2 units to either side
        // of the hub, to slanted, about 1.56 across and 1.56 down.
        double a = frame ? 0.785 : 0;
        s.line(x - std::cos(a) * 2.2, 19.5 - std::sin(a) * 2.2, x + std::cos(a) * 2.2, 19.5 + std::sin(a) * 2.2, pal::ink, 0.6);
    }
    if (frame) s.circle(1.5, 17, 1.8, Svg::paintA(Color::hex(0xc8c8c8), 0.7));
    return s;
}

Svg shieldBubble() {
    Svg s(46, 50);
    // The bubble is a translucent fill with no outline of its own, so that whatever is behind it
    // still shows. The rim is a separate stroke over the same ellipse.
    s.ellipse(23, 25, 21, 23, Svg::fillUrl(s.radial(Color::hex(0x7ad0ff), Color::hex(0x3a8ae0), 23, 25, 23, 0.08, 0.45), 0));
    s.ellipse(23, 25, 21, 23, Svg::strokeOnly(Color::hex(0xbfeaff), 1.6, 0.9));
    s.path("M10 14 Q15 6 24 5", Svg::strokeOnly(pal::white, 1.6, 0.8));
    // Six small triangles, each 4 units further right, alternate between y = 36 and y = 33 to
    // suggest a faceted surface.
    for (int i = 0; i < 6; ++i) s.poly({{14.0 + i * 4, 36 - (i % 2) * 3}, {16.0 + i * 4, 33 - (i % 2) * 3}, {18.0 + i * 4, 36 - (i % 2) * 3}}, Svg::strokeOnly(Color::hex(0xbfeaff), 0.6, 0.4));
    return s;
}

Svg hookChain() {
    // One world unit long; its right end sits at the thrower and it reaches left.
    Svg s(100, 8);
    // Links sit 6 apart but are 7.2 wide, so neighbours overlap, and the last is centred at x =
    // 92. Ink and silver are drawn link by link: the ink of the next link cuts across the silver
    // of the one before, which keeps them distinct.
    for (double x = 8; x < 98; x += 6) s.ellipse(x, 4, 3.6, 2, Svg::strokeOnly(pal::ink, 2.4)).ellipse(x, 4, 3.6, 2, Svg::strokeOnly(pal::silver, 1.0));
    // Two prongs curl from (7, 4) towards the top and bottom edge. The wide ink stroke must come
    // before the narrower silver one on the same path to be left showing as an outline.
    s.path("M7 4 Q1 4 1.5 7.5 M7 4 Q1 4 1.5 0.5", Svg::strokeOnly(pal::ink, 2.6));
    s.path("M7 4 Q1 4 1.5 7.5 M7 4 Q1 4 1.5 0.5", Svg::strokeOnly(pal::silver, 1.2));
    return s;
}

}  // namespace

// Finds a hero by exact, case-sensitive name and returns a copy.
Look heroLook(std::string_view name) {
    for (const Look& l : heroLooks())
        if (name == l.name) return l;
    // An unknown or empty name is not an error; the caller gets a default Look.
    return Look{};
}

// Fills the sink in order: heroes, walls, summons, ordinary enemy sets, overlays, and then the
// extra sets of enemies whose look changes during a fight. The key check sits before those extra
// sets, so their lookups in byName come after it.
void addCharacters(Sink& sink) {
    const std::string heroDir(strings::spriteFolderHero), enemyDir(strings::spriteFolderEnemy);
    const std::string pre(strings::heroSpritePrefix);
    // Shooting heroes: idle, two death and three running sprites per look.
    for (const Look& l : heroLooks()) {
        // The bare name without a suffix is the idle sprite. Heroes are drawn unmirrored, facing
        // right.
        std::string n = pre + l.name;
        sink.push_back({heroDir, n, drawFigure(l, PoseKind::Idle, false)});
        sink.push_back({heroDir, n + std::string(strings::heroDeathSuffix1), drawFigure(l, PoseKind::Die1, false)});
        sink.push_back({heroDir, n + std::string(strings::heroDeathSuffix2), drawFigure(l, PoseKind::Die2, false)});
        sink.push_back({heroDir, n + std::string(strings::heroRunSuffix1), drawFigure(l, PoseKind::Run1, false)});
        sink.push_back({heroDir, n + std::string(strings::heroRunSuffix2), drawFigure(l, PoseKind::Run2, false)});
        sink.push_back({heroDir, n + std::string(strings::heroRunSuffix3), drawFigure(l, PoseKind::Run3, false)});
    }
    // The position in wallLooks doubles as the tier, so reordering that list gives the walls other
    // materials.
    for (size_t i = 0; i < strings::wallLooks.size(); ++i) addWall(sink, std::string(strings::wallLooks[i]), int(i));
    // Summons: idle and attack.
    Look sk = skeletonLook();
    sink.push_back({heroDir, pre + sk.name, drawFigure(sk, PoseKind::Idle, false)});
    sink.push_back({heroDir, pre + sk.name + std::string(strings::summonAttackSuffix), drawFigure(sk, PoseKind::Attack, false)});
    // The shield summon takes its name from the string table, since it has no Look to carry one.
    sink.push_back({heroDir, pre + std::string(strings::lookShield), shieldSummon(false)});
    sink.push_back({heroDir, pre + std::string(strings::lookShield) + std::string(strings::summonAttackSuffix), shieldSummon(true)});

    // Enemies face left: two walking frames and an attack frame each.
    std::vector<Look> looks = variantLooks();
    // Variants come first, then the named enemies. Both groups go through the same code from here
    // on.
    for (const Look& l : enemyLooks()) looks.push_back(l);
    std::map<std::string, Look> byName;
    // If two looks share a name, the later one replaces the earlier in this map, though both still
    // stay in the list and produce sprites.
    for (const Look& l : looks) byName[l.name] = l;
    // Bosses: drawn double for their detail, declared at normal size (the game doubles them).
    auto enemySprite = [&](const Look& l, const std::string& name, PoseKind pose) {
        // Mirrored, because figures are laid out facing right and enemies face left.
        sink.push_back({enemyDir, name, drawFigure(l, pose, true)});
        // Changes the entry just pushed, so it must stay directly after push_back. A boss canvas
        // is 80 by 88, which at scale 0.5 counts as 40 by 44 like any other figure.
        if (l.boss) sink.back().logicalScale = 0.5;
    };
    // The key is passed apart from the look so that one look, or a changed copy of it, can be
    // emitted again under a longer name.
    auto addSet = [&](const Look& l, const std::string& key) {
        enemySprite(l, key + std::string(strings::enemyWalkSuffix1), PoseKind::Walk1);
        enemySprite(l, key + std::string(strings::enemyWalkSuffix2), PoseKind::Walk2);
        enemySprite(l, key + std::string(strings::enemyAttackSuffix), PoseKind::Attack);
    };
    for (const Look& l : looks) addSet(l, l.name);
    sink.push_back({enemyDir, std::string(strings::enemyBoxSprite), boxOverlay()});
    sink.push_back({enemyDir, std::string(strings::enemyCarSprite1), carOverlay(0)});
    sink.push_back({enemyDir, std::string(strings::enemyCarSprite2), carOverlay(1)});
    sink.push_back({enemyDir, std::string(strings::enemyShieldSprite), shieldBubble()});
    sink.push_back({enemyDir, std::string(strings::enemyHookChainSprite), hookChain(), 1.0, 0.5});
    // Every image key of the kind table must have a look.
    for (auto key : strings::enemyImageKeys)
        if (!key.empty() && !byName.count(std::string(key))) {
            // Stops with exit status 1, so a missing look is reported when the art is generated.
            // Empty keys are skipped. The test runs one way: a look that no key mentions is still
            // drawn.
            fmt::print(stderr, "artgen: no look for enemy image key {}\n", key);
            std::exit(1);
        }
    // Throwers change their look once their throws are spent (the held thing is gone).
    for (const char* k : {"spirit_stunner", "pumpkin_gunner", "barbarian"}) {
        // at() throws when the name is absent, so these names must stay in enemyLooks.
        Look l = byName.at(k);
        Look spent = l;
        // Besides removing the staff, gun or axe, this can alter the pose: drawFigureInto
        // stretches the arms of a figure with Zombie eyes and empty hands. The stunner has Glow
        // eyes and keeps its arms as they were.
        spent.held = Held::None;
        // These two sets come on top of the ordinary set made earlier, so each of the three
        // enemies ends up with nine sprites.
        addSet(l, std::string(k) + std::string(strings::enemyFirstThrowSuffix));
        addSet(spent, std::string(k) + std::string(strings::enemyLastThrowSuffix));
    }
    // After the first strike: a lowered pose, and a full set in it.
    for (const char* k : {"hex_boss", "ninja_master"}) {
        Look l = byName.at(k);
        // The lowered pose uses the unchanged look and ends at the after-strike suffix. The set
        // below adds the walk and attack suffixes to that same stem, so the four names do not
        // collide.
        enemySprite(l, std::string(k) + std::string(strings::enemyAfterStrikeSuffix), PoseKind::After);
        Look angry = l;
        // The hex boss already has glowing eyes in purple, so only their colour changes; both
        // enemies end up with red ones.
        angry.eyes = Eyes::Glow;
        angry.eyeColor = pal::red;
        addSet(angry, std::string(k) + std::string(strings::enemyAfterStrikeSuffix));
    }
}

}  // namespace art
