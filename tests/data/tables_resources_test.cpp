// Card and costume tables, the configuration holder and the resource manager's cache and
// sprite look-ups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/GlobalConfig.h"
#include "data/ResourceManager.h"
#include "data/save_fixture.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/Sprite.h"
#include "strings/Art.h"
#include "strings/Data.h"

namespace fs = std::filesystem;

namespace {

// Runs table loading, costume and card look-ups and the resource cache against real files. Each
// fixture test gets its own temporary directory as the resource root, writes the CSV text it needs
// there, then loads through GlobalConfig or ResourceManager. The resource root, resource cache and
// log are shared by the whole process, so set-up points or empties them before a test body runs,
// and tear-down empties the cache again and deletes the directory. The sprite look-up test needs
// no files and runs without the fixture.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this has to be a writable array, not a pointer
        // to a literal.
        char tmpl[] = "/tmp/holdline-assets-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ + "/tables");
        rt::Resources::setRoot(root_);
        // Tests reuse relative paths such as tables/costumes.csv with different contents, so an
        // entry left from an earlier root could answer for the new file.
        rt::Resources::clearCache();
        rt::Log::setEcho(false);
        rt::Log::clear();
    }
    void TearDown() override {
        rt::Resources::clearCache();
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load. It creates no directories: rel must lie in the root or in tables/, which SetUp
    // makes.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ + "/" + rel) << text; }
    std::string root_;
};

TEST_F(AssetsTest, CardLookupsTakeTheUpperRow) {
    // Two rows share id 3 to show which one wins. The quoted info field holds a comma and doubled
    // quotes, and must come out as one field: An, "odd" one.
    write("tables/cards.csv",
          "imagePath,cardId,name,info\n"
          "cards/a,3,First,\"An, \"\"odd\"\" one\"\n"
          "cards/b,3,Second,x\n"
          "cards/c,not a number,Broken,x\n"
          "cards/d,7,Seventh,x\n");
    // A header with no rows: the table exists but yields an empty list.
    write("tables/costumes.csv", "heroID,icon,image,name,effect\n");
    GlobalConfig config;
    config.loadTables();
    ASSERT_EQ(config.CardConfig.size(), 3u);  // the broken row is dropped, the order kept
    // Seventh is the fourth data row, but moves to index 2 once the broken row is gone.
    EXPECT_EQ(config.CardConfig[2].name, "Seventh");
    const Card* c = config.findCard(3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "First");
    EXPECT_EQ(c->info, "An, \"odd\" one");
    EXPECT_EQ(c->imagePath, "cards/a");
    EXPECT_EQ(config.findCard(4), nullptr);
    EXPECT_TRUE(config.CostumeConfig.empty());
}

TEST_F(AssetsTest, CostumeSlotsFollowEachHerosRows) {
    write("tables/costumes.csv",
          "heroID,icon,image,name,effect\n"
          "Ted,i,a,A,one\n"
          "Leon,i,x,X,one\n"
          "Ted,i,b,B,one;two;three\n"
          "Claire,i,y,Y,one\n"
          "Ted,i,c,C,one\n"
          "Ted,i,d,D,one\n");
    GlobalConfig config;
    // Loads the costume table alone, as this test writes no card table.
    config.CostumeConfig = config.loadTable<Costume>(strings::costumeTableName);
    // Ted's rows are the first, third, fifth and sixth in the file, and become slots 0 to 3 with
    // the other heroes' rows skipped.
    auto ted = config.costumesOf(strings::heroNameTed);
    ASSERT_EQ(ted.size(), 4u);
    EXPECT_EQ(ted[0]->name, "A");
    EXPECT_EQ(ted[1]->name, "B");
    EXPECT_EQ(ted[1]->effect, "one;two;three");
    EXPECT_EQ(ted[2]->name, "C");
    EXPECT_EQ(ted[3]->name, "D");
    EXPECT_EQ(config.costumesOf(strings::heroNameLeon).size(), 1u);
}

TEST_F(AssetsTest, MissingTablesGiveEmptyListsAndAnError) {
    GlobalConfig config;
    config.loadTables();
    EXPECT_TRUE(config.CardConfig.empty());
    EXPECT_TRUE(config.CostumeConfig.empty());
    // One error at least for each of the two absent tables; a lower bound leaves room for further
    // messages.
    EXPECT_GE(rt::Log::errorCount(), 2u);
    EXPECT_TRUE(rt::Log::contains(std::string(strings::cardTableName)));
    EXPECT_EQ(config.findCard(1), nullptr);
}

TEST_F(AssetsTest, CacheLoadsOncePerPathAndKind) {
    write("tables/t.csv", "a\n1\n");
    ResourceManager rm;
    auto a = rm.loadCached<TextAsset>("tables/t.csv", KORVA::ResourceType::TextAsset);
    auto b = rm.loadCached<TextAsset>("tables/t.csv", KORVA::ResourceType::TextAsset);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(rm.cachedCount(), 1u);
    // The kind is part of the key, so the same path is loaded again into a second object and the
    // count rises to 2.
    auto c = rm.loadCached<TextAsset>("tables/t.csv", KORVA::ResourceType::Prefab);  // another key
    EXPECT_NE(a, c);
    EXPECT_EQ(rm.cachedCount(), 2u);
    // The entry under that key is text, not a sprite: none, and the entry stays.
    EXPECT_EQ(rm.loadCached<rt::Sprite>("tables/t.csv", KORVA::ResourceType::TextAsset), nullptr);
    EXPECT_EQ(rm.loadCached<TextAsset>("tables/t.csv", KORVA::ResourceType::TextAsset), a);
}

TEST_F(AssetsTest, MissingResourceIsTriedAgain) {
    ResourceManager rm;
    EXPECT_EQ(rm.loadCached<TextAsset>("tables/late.csv", KORVA::ResourceType::TextAsset), nullptr);
    // A failed load must leave no entry behind; a remembered miss would hide the file written
    // next.
    EXPECT_EQ(rm.cachedCount(), 0u);
    write("tables/late.csv", "a\n1\n");
    auto found = rm.loadCached<TextAsset>("tables/late.csv", KORVA::ResourceType::TextAsset);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, "a\n1\n");
    EXPECT_EQ(rm.cachedCount(), 1u);
}

TEST(SpriteLookups, FirstMatchWinsAndMissesAreLogged) {
    rt::Log::setEcho(false);
    auto sprite = [](std::string name, float ppu) {
        auto s = std::make_shared<rt::Sprite>();
        s->name = std::move(name);
        s->pixelsPerUnit = ppu;
        return s;
    };
    ResourceManager rm;
    // The two brute_w1 entries differ only in pixelsPerUnit, 1 and 2, which tells which of them
    // was returned.
    rm.spriteList_EnemyZombie = {sprite("walker_w1", 100), sprite("brute_w1", 1), sprite("brute_w1", 2)};
    rm.spriteList_Hero = {sprite("hero_Ted", 100)};
    auto found = rm.findEnemySprite("brute_w1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixelsPerUnit, 1);
    // Emptied here so that the count below covers just the two misses that follow.
    rt::Log::clear();
    EXPECT_EQ(rm.findEnemySprite("Brute_w1"), nullptr);  // exact comparison
    // This name exists in the enemy list only, so a hero look-up must not find it.
    EXPECT_EQ(rm.findHeroSprite("brute_w1"), nullptr);
    EXPECT_EQ(rt::Log::errorCount(), 2u);
    EXPECT_TRUE(rt::Log::contains("Brute_w1"));
    EXPECT_TRUE(rm.findHeroSprite("hero_Ted"));
}

// The game's own tables: every card kind has its row, and each costume hero has its five
// slots whose looks are the ones the stat bonuses know.
TEST_F(AssetsTest, GameTables) {
    // Moves the resource root to the real assets, while root_ still names the temporary directory,
    // so TearDown deletes that one and not the game's files.
    rt::Resources::setRoot(std::string(HOLDLINE_SOURCE_DIR) + "/assets");
    rt::Resources::clearCache();
    GlobalConfig config;
    config.loadTables();
    EXPECT_EQ(rt::Log::errorCount(), 0u);
    ASSERT_EQ(config.CardConfig.size(), 20u);
    std::set<std::string> pictures(strings::cardPictures.begin() + 1, strings::cardPictures.end());
    for (int id = 1; id <= 20; ++id) {
        const Card* c = config.findCard(id);
        ASSERT_NE(c, nullptr) << id;
        // Rows must stand in id order from 1: id 7, for example, is compared with index 6.
        EXPECT_EQ(c->cardId, config.CardConfig[id - 1].cardId);
        EXPECT_FALSE(c->name.empty());
        // The picture list is indexed by the id itself, without the minus one used for the rows.
        EXPECT_EQ(c->imagePath, strings::cardPictures[id]);
    }
    ASSERT_EQ(config.CostumeConfig.size(), 15u);
    struct Hero { std::string_view name; const std::array<std::string_view, 5>& looks; };
    const Hero heroes[] = {{strings::heroNameTed, strings::costumeLooksTed},
                           {strings::heroNameClaire, strings::costumeLooksClaire},
                           {strings::heroNameLeon, strings::costumeLooksLeon}};
    for (const auto& h : heroes) {
        auto slots = config.costumesOf(h.name);
        // Stops the test before the loop below can index past a shorter list.
        ASSERT_EQ(slots.size(), 5u) << h.name;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(slots[i]->image, h.looks[i]) << h.name << i;
    }
    EXPECT_EQ(config.costumesOf(strings::heroNameTed)[4]->image, strings::costumeT4);
    EXPECT_EQ(config.costumesOf(strings::heroNameLeon)[4]->image, strings::costumeL4);
}

}  // namespace
