#pragma once
// One row of the costume table. The n-th row of a hero is that hero's costume slot n.
#include <string>
#include <vector>

#include "runtime/table/Table.h"

struct Costume {
    std::string heroID;  // the hero's name text
    std::string icon;    // sprite key of the icon in the costume window
    std::string image;   // the look the hero's `images` takes when it wears the costume
    std::string name;    // display name
    std::string effect;  // effect lines separated by semicolons

    static const std::vector<rt::Field<Costume>>& tableFields();
};
