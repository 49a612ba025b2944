#pragma once
// One row of the card table.
#include <string>
#include <vector>

#include "runtime/table/Table.h"

struct Card {
    int cardId = 0;         // a Qwerty::Cards value, 1 to 20
    std::string name;       // display name
    std::string info;       // description in the card list
    std::string imagePath;  // sprite key of the picture

    static const std::vector<rt::Field<Card>>& tableFields();
};
