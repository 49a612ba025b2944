#pragma once
// The scene component that holds the card and costume tables.
#include <string>
#include <string_view>
#include <vector>

#include "data/Card.h"
#include "data/Costume.h"
#include "runtime/core/Object.h"

class ResourceManager;

class GlobalConfig : public rt::Component {
public:
    std::vector<Costume> CostumeConfig;
    std::vector<Card> CardConfig;

    // Fills CostumeConfig, then CardConfig. Called once by the controller's start, after
    // the sprite lists are loaded. A missing table logs an error and leaves its list empty.
    void loadTables();

    // The records of the table (name under the table folder) in row order; rows that do
    // not map are dropped. Reads through the controller's resource cache when there is one.
    template <class T>
    std::vector<T> loadTable(std::string_view tableName);

    // The first card row with that id, or null (callers must check).
    const Card* findCard(int cardId) const;

    // The costume slots of one hero in slot order (the rows whose heroID is the name).
    std::vector<const Costume*> costumesOf(std::string_view heroName) const;

    std::string_view typeName() const override { return "GlobalConfig"; }

    // The cache used when the controller has none (tests, tools).
    ResourceManager* resources = nullptr;
};

template <>
std::vector<Card> GlobalConfig::loadTable<Card>(std::string_view tableName);
template <>
std::vector<Costume> GlobalConfig::loadTable<Costume>(std::string_view tableName);
