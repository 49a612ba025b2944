/*
 * Loads the card and costume tables from text assets into lists of records and answers lookups on
 * them. Each load picks a resource cache, reads the text under the table folder and maps its
 * columns through the row type's tableFields. The lookups hand out pointers into the lists, so the
 * tables must be loaded first.
 */
#include "data/GlobalConfig.h"

#include "data/ResourceManager.h"
#include "game/engine.h"
#include "runtime/core/Log.h"
#include "strings/Data.h"

const std::vector<rt::Field<Card>>& Card::tableFields() {
    static const std::vector<rt::Field<Card>> fields = {
        {"cardId", &Card::cardId}, {"name", &Card::name}, {"info", &Card::info}, {"imagePath", &Card::imagePath}};
    return fields;
}

const std::vector<rt::Field<Costume>>& Costume::tableFields() {
    static const std::vector<rt::Field<Costume>> fields = {{"heroID", &Costume::heroID},
                                                           {"icon", &Costume::icon},
                                                           {"image", &Costume::image},
                                                           {"name", &Costume::name},
                                                           {"effect", &Costume::effect}};
    return fields;
}

namespace {

template <class T>
std::vector<T> readTableText(ResourceManager* cache, std::string_view tableName) {
    std::string path = std::string(strings::tableFolder) + std::string(tableName);
    std::shared_ptr<TextAsset> text = cache ? cache->loadCached<TextAsset>(path, KORVA::ResourceType::TextAsset)
                                            : ResourceLoader::load<TextAsset>(path);
    if (!text) {
        rt::Log::error(strings::msgTableMissing(path));
        return {};
    }
    return rt::readTable<T>(text->text, path, T::tableFields());
}

}  // namespace

// The controller's manager wins over the component's own. With neither the result is null, and
// readTableText loads the asset directly.
static ResourceManager* cacheFor(ResourceManager* own) {
    if (engine* e = engine::getInstance(); e && e->resourceManager) return e->resourceManager;
    return own;
}

// Another row type needs its own specialisation here and a declaration in the header, since the
// template has no general body.
template <>
std::vector<Card> GlobalConfig::loadTable<Card>(std::string_view tableName) {
    return readTableText<Card>(cacheFor(resources), tableName);
}

template <>
std::vector<Costume> GlobalConfig::loadTable<Costume>(std::string_view tableName) {
    return readTableText<Costume>(cacheFor(resources), tableName);
}

void GlobalConfig::loadTables() {
    // Replacing a list invalidates the pointers that findCard or costumesOf gave out before.
    CostumeConfig = loadTable<Costume>(strings::costumeTableName);
    CardConfig = loadTable<Card>(strings::cardTableName);
}

const Card* GlobalConfig::findCard(int cardId) const {
    for (const auto& c : CardConfig)
        if (c.cardId == cardId) return &c;
    return nullptr;
}

// An unknown name gives an empty list. Rows of other heroes in between do not shift the slots.
std::vector<const Costume*> GlobalConfig::costumesOf(std::string_view heroName) const {
    std::vector<const Costume*> out;
    for (const auto& c : CostumeConfig)
        if (c.heroID == heroName) out.push_back(&c);
    return out;
}
