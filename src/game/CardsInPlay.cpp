// Cards in play: their effects and countdowns.
#include "game/engine.h"

void engine::tickCardEffects() {}

#include "data/GlobalConfig.h"
#include "runtime/core/Log.h"
#include "data/Qwerty.h"
#include "strings/Progression.h"

void engine::giveCard(int kind) {
    Qwerty::getCurrent()->addCard(static_cast<Qwerty::Cards>(kind));
    refreshCardList();
    const Card* card = globalConfig ? globalConfig->findCard(kind) : nullptr;
    if (card) showNotice(std::string(strings::prog::obtainedPrefix) + card->name, card->imagePath);
    else rt::Log::errorf("card {} is not in the card table", kind);
    addCardBadge();
}
// A card kind for a card drop (1 to 14).
int engine::randomCardKind() { return 1; }
// A summon in the first free hero slot from 5 on.
unit_summon* engine::spawnSummon(const std::string&, unit_hero*, float, float) { return nullptr; }
