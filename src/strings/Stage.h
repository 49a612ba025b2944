#pragma once
// Texts of the stage flow and the waves: log lines, the boss banner, and the tips the heroes
// speak when one of them joins or the band changes.
#include <array>
#include <string_view>

namespace strings::stage {

inline constexpr std::string_view logStageStart = "Stage start, enemy hit points: ";
inline constexpr std::string_view logRichRoll = "Rich zombie roll: ";
inline constexpr std::string_view logRichThreshold = " against ";
inline constexpr std::string_view logRunInGlideLost = "Run-in return: hero gone before its glide";

// The boss warning banner (under the popup canvas) and its child that fades with it.
inline constexpr std::string_view bossBannerTemplate = "templates/boss_banner";
inline constexpr std::string_view bossBannerChild = "Text";
inline constexpr std::string_view bossBannerText = "BOSS INCOMING";

// Tips: who speaks (a hero name) and what.
struct Tip {
    std::string_view speaker;
    std::string_view text;
};
inline constexpr std::array<Tip, 3> tipsStage11 = {{
    {"Leon", "Leon here. Saw your flares from the ridge. My rifle reaches further than anything you've got."},
    {"Ted", "Welcome aboard. Keep your head down and pick off the big ones first."},
    {"Leon", "The road east is open. Let's push on before they regroup."},
}};
inline constexpr std::array<Tip, 2> tipsStage21 = {{
    {"Claire", "New ground, new trouble. Watch for the ones that dig under the sand."},
    {"Ted", "Every ten stages the road changes. Stay sharp and keep the Wall standing."},
}};
inline constexpr std::array<Tip, 4> tipsStage5 = {{
    {"Claire", "Hold your fire! I'm human. Name's Claire, and I brought a submachine gun."},
    {"Ted", "Glad to have you. The Wall won't hold by itself."},
    {"Claire", "Level me up in the unit tab and I'll shred anything that walks."},
    {"Ted", "Go when you're ready. They're coming again."},
}};

}  // namespace strings::stage
