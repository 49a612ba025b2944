#pragma once
// Texts of cards in play, summoned units and the guardians that act by themselves: messages,
// notices, log lines, effect templates and names, overlay sprites, summon names.
#include <string>
#include <string_view>

namespace strings::cards {

inline constexpr std::string_view stillRunning = "That card is still working!";
inline constexpr std::string_view noFallenHero = "Nobody has fallen: keep the feather for later.";
inline constexpr std::string_view obtainedPrefix = "You got ";
// Between the number of lottery cards a jackpot gave and the jackpot card's name.
inline constexpr std::string_view jackpotLink = " extra cards from the ";
std::string logCardUsed(int slot, int kind, int countLeft);
std::string logCandyRoll(int roll);


// The seven hero-effect cards: a looping aura under each shooter, found again by its name.
struct HeroEffect {
    std::string_view templatePath;
    std::string_view name;
};
inline constexpr HeroEffect effectInspire{"templates/fx_card_inspire", "cardEffect_inspire"};
inline constexpr HeroEffect effectEagleEye{"templates/fx_card_eagle", "cardEffect_eagleEye"};
inline constexpr HeroEffect effectBearClaw{"templates/fx_card_bear", "cardEffect_bearClaw"};
inline constexpr HeroEffect effectBatWing{"templates/fx_card_bat", "cardEffect_batWing"};
inline constexpr HeroEffect effectGorillaHand{"templates/fx_card_gorilla", "cardEffect_gorillaHand"};
inline constexpr HeroEffect effectLionFace{"templates/fx_card_lion", "cardEffect_lionFace"};
inline constexpr HeroEffect effectCheetahLeg{"templates/fx_card_cheetah", "cardEffect_cheetahLeg"};

// Field overlays of the Midas, freezing and invulnerable cards.
inline constexpr std::string_view overlayLayer = "Effect";
inline constexpr std::string_view midasOverlayName = "midasTouchEffect";
inline constexpr std::string_view freezingOverlayName = "freezingAuraEffect";
inline constexpr std::string_view invulnerableOverlayName = "invulnerableEffect";
inline constexpr std::string_view freezingParticleTemplate = "templates/fx_freezing_snow";
inline constexpr std::string_view freezingParticleName = "freezingAuraParticles";
inline constexpr std::string_view reviveParticleTemplate = "templates/fx_revive";

// Summoned units: the names name their objects and sprites; base hit points per summoner level.
inline constexpr std::string_view summonSkeleton = "Skeleton";
inline constexpr std::string_view summonShield = "Shield";
inline constexpr std::string_view skeletonHp = "60";
inline constexpr std::string_view shieldHp = "150";
inline constexpr std::string_view summonSortingLayer = "World";

}  // namespace strings::cards
