// Drops: pop, settle, wait, fly to the counter and credit the save state.
#include "battle/DropItem.h"

DropItem::DropItem() = default;
DropItem::~DropItem() = default;

void DropItem::spawn(DropType, const big_int_tamsu&, unit*) {}
void DropItem::onPressed() {}
void DropItem::onFrame() {}
void DropItem::flyToCounter() {}
void DropItem::credit() {}
