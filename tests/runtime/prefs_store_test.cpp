// The preferences store: values, frame commits, batches, and what happens to bad files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
        std::string tmpl = (fs::temp_directory_path() / "holdline-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        rt::Log::setEcho(true);
    }

    std::string dbFile() const { return (fs::path(dir) / "holdline.db").string(); }

    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n.rfind("holdline.db.corrupt-", 0) == 0 && !n.ends_with("-wal") && !n.ends_with("-shm"))
                out.push_back(e.path());
        }
        return out;
    }

    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeFile(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string dir;
};

TEST_F(PrefsStore, ValuesDefaultsAndKindsSurviveReopen) {
    const std::string withNul("a\0b", 3);
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        EXPECT_TRUE(p.isOpen());
        EXPECT_EQ(p.path(), dbFile());
        p.setInt("min", INT_MIN);
        p.setInt("max", INT_MAX);
        p.setString("empty", "");
        p.setString("text", "h\xC3\xA9llo, \"world\"\n");
        p.setString("nul", withNul);
        p.setInt("changes", 5);
        p.setString("changes", "now a text");
        p.setString("flip", "x");
        p.setInt("flip", 7);
        p.commitFrame();
    }
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("min"), INT_MIN);
    EXPECT_EQ(p.getInt("max"), INT_MAX);
    EXPECT_TRUE(p.hasKey("empty"));
    EXPECT_EQ(p.getString("empty", "dflt"), "");
    EXPECT_EQ(p.getString("text"), "h\xC3\xA9llo, \"world\"\n");
    EXPECT_EQ(p.getString("nul"), withNul);
    EXPECT_EQ(p.getString("changes"), "now a text");
    EXPECT_EQ(p.getInt("flip"), 7);

    EXPECT_EQ(p.getInt("missing", 42), 42);
    EXPECT_EQ(p.getString("missing", "none"), "none");
    EXPECT_FALSE(p.hasKey("missing"));
    EXPECT_EQ(rt::Log::errorCount(), 0u);

    // A key of the other kind reads across: an integer as its decimal text, a text that is a
    // whole number as that number. What still does not read gives the default, logged once.
    EXPECT_EQ(p.getString("max", "dflt"), "2147483647");
    EXPECT_EQ(p.getString("min"), "-2147483648");
    EXPECT_EQ(p.getString("flip", "d"), "7");
    EXPECT_EQ(p.unreadableReads(), 0);
    EXPECT_EQ(p.getInt("text", -3), -3);
    EXPECT_EQ(p.getInt("text", -3), -3);
    EXPECT_EQ(p.getInt("changes", 11), 11);
    EXPECT_EQ(p.unreadableReads(), 3);
    EXPECT_EQ(rt::Log::errorCount(), 2u);  // once per key
    EXPECT_TRUE(rt::Log::contains("\"text\""));
    EXPECT_TRUE(rt::Log::contains("\"changes\""));
    EXPECT_FALSE(rt::Log::contains("llo"));  // values stay out of the log
}

TEST_F(PrefsStore, TextsReadAsIntegersWhenTheyAreWholeNumbers) {
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        const std::pair<const char*, const char*> texts[] = {
            {"five", "5"}, {"neg", "-12"}, {"plus", "+3"}, {"big", "2147483648"}, {"blank", ""},
            {"spaced", " 4"}, {"half", "1.5"}, {"word", "1x"}};
        for (const auto& [key, text] : texts) p.setString(key, text);
        p.commitFrame();
    }
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("five"), 5);
    EXPECT_EQ(p.getInt("neg"), -12);
    EXPECT_EQ(p.getInt("plus"), 3);
    for (const char* key : {"big", "blank", "spaced", "half", "word"}) {
        EXPECT_EQ(p.getInt(key, -7), -7) << key;
        EXPECT_TRUE(rt::Log::contains(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_EQ(p.unreadableReads(), 5);
}

TEST_F(PrefsStore, StoredRowsOfAnUnknownFormReadAsMissing) {
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        p.setInt("good", 1);
        p.close();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES('huge', 0, 1099511627776, NULL), ('oddKind', 7, 1, 'x'), "
                           "('noText', 1, NULL, NULL), ('intAsText', 0, 'twelve', NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("good"), 1);
    EXPECT_EQ(p.getInt("huge", -1), -1);  // outside the integer range: the default
    for (const char* key : {"oddKind", "noText", "intAsText"}) {
        EXPECT_FALSE(p.hasKey(key)) << key;
        EXPECT_TRUE(rt::Log::contains(key)) << key;
    }
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PrefsStore, FrameWritesReachTheFileOnlyAtCommit) {
    rt::Prefs writer;
    ASSERT_TRUE(writer.open(dir));
    writer.setInt("a", 1);
    writer.setInt("b", 2);
    {
        rt::Prefs reader;
        EXPECT_FALSE(reader.open(dir));  // the writer holds the folder: the file as it is, read only
        EXPECT_FALSE(reader.hasKey("a"));
    }
    EXPECT_EQ(writer.getInt("a"), 1);  // the cache serves the frame's own writes
    writer.commitFrame();
    rt::Prefs reader;
    EXPECT_FALSE(reader.open(dir));  // the writer holds the folder: the file as it is, read only
    EXPECT_EQ(reader.getInt("a"), 1);
    EXPECT_EQ(reader.getInt("b"), 2);
}

TEST_F(PrefsStore, BatchReachesTheFileWholeAfterItsEnd) {
    rt::Prefs writer;
    ASSERT_TRUE(writer.open(dir));
    writer.setInt("before", 1);
    writer.beginBatch();
    writer.setInt("x", 10);
    writer.beginBatch();  // nested: no commit of its own
    writer.setInt("y", 20);
    writer.endBatch();
    writer.commitFrame();  // the batch is still open: only the write before it goes in
    {
        rt::Prefs reader;
        EXPECT_FALSE(reader.open(dir));  // the writer holds the folder: the file as it is, read only
        EXPECT_EQ(reader.getInt("before"), 1);
        EXPECT_FALSE(reader.hasKey("x"));
        EXPECT_FALSE(reader.hasKey("y"));
    }
    writer.setInt("z", 30);
    writer.endBatch();
    writer.commitFrame();
    rt::Prefs reader;
    EXPECT_FALSE(reader.open(dir));  // the writer holds the folder: the file as it is, read only
    EXPECT_EQ(reader.getInt("x"), 10);
    EXPECT_EQ(reader.getInt("y"), 20);
    EXPECT_EQ(reader.getInt("z"), 30);
}

TEST_F(PrefsStore, ThrowingBatchLeavesNoTrace) {
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    p.setInt("gold", 5);
    p.setString("name", "old");
    p.commitFrame();
    p.setInt("frame", 1);  // a write of the frame before the batch stays
    EXPECT_THROW(p.batch([&] {
        p.setInt("gold", 99);
        p.setString("name", "new");
        p.setInt("fresh", 1);
        p.batch([&] { p.setInt("gold", 100); });
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(p.getInt("gold"), 5);
    EXPECT_EQ(p.getString("name"), "old");
    EXPECT_FALSE(p.hasKey("fresh"));

    // An inner batch that fails drops its own writes only.
    p.batch([&] {
        p.setInt("outer", 1);
        p.setInt("gold", 6);
        try {
            p.batch([&] {
                p.setInt("gold", 7);
                p.setInt("inner", 1);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_EQ(p.getInt("gold"), 6);
    p.commitFrame();
    p.close();

    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("gold"), 6);
    EXPECT_EQ(p.getInt("outer"), 1);
    EXPECT_EQ(p.getInt("frame"), 1);
    EXPECT_EQ(p.getString("name"), "old");
    EXPECT_FALSE(p.hasKey("fresh"));
    EXPECT_FALSE(p.hasKey("inner"));
}

TEST_F(PrefsStore, CloseSavesTheFrameButNotAnOpenBatch) {
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        p.setInt("saved", 1);
        p.beginBatch();
        p.setInt("half", 1);
        p.close();
        EXPECT_TRUE(rt::Log::contains("batch"));
    }
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("saved"), 1);
    EXPECT_FALSE(p.hasKey("half"));
}

TEST_F(PrefsStore, FailedCommitKeepsTheWritesForTheNextOne) {
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    p.setInt("gold", 1);
    p.commitFrame();

    // Another connection holds the write lock: the next commits cannot go through.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.setInt("gold", 2);
    p.setString("name", "kept");
    p.commitFrame();
    p.setInt("stage", 3);
    p.commitFrame();
    EXPECT_EQ(rt::Log::errorCount(), 1u);  // one line for the whole failing stretch
    EXPECT_EQ(p.getInt("gold"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    p.commitFrame();
    p.close();
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("gold"), 2);
    EXPECT_EQ(p.getString("name"), "kept");
    EXPECT_EQ(p.getInt("stage"), 3);
}

// Makes the file bad in some way; the store must move it aside and start afresh.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
};

void writeGarbage(const std::string& file) {
    std::ofstream(file, std::ios::binary) << std::string(5000, '\x5a') << "not a database at all";
    std::ofstream(file + "-wal", std::ios::binary) << "garbage log";
}

void writeForeignSchema(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(k TEXT, v TEXT); INSERT INTO kv VALUES('a','b');", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void damagePages(const std::string& file) {
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(fs::path(file).parent_path().string()));
        for (int i = 0; i < 3000; ++i) p.setString("key" + std::to_string(i), std::string(40, 'v'));
        p.close();
    }
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096 * 3);
    f << std::string(4096 * 4, '\x7f');
}

TEST_F(PrefsStore, BadFileIsMovedAsideAndANewStoreWorks) {
    const Damage cases[] = {{"garbage bytes", writeGarbage},
                            {"foreign kv table", writeForeignSchema},
                            {"damaged pages", damagePages}};
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        rt::Log::clear();
        d.apply(dbFile());
        const std::string bad = readFile(dbFile());
        const bool hadWal = fs::exists(dbFile() + "-wal");

        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        EXPECT_TRUE(rt::Log::contains("moved aside"));
        auto moved = movedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(readFile(moved[0]), bad);  // kept byte for byte
        if (hadWal) {
            EXPECT_TRUE(fs::exists(moved[0].string() + "-wal"));
        }

        EXPECT_FALSE(p.hasKey("a"));
        EXPECT_FALSE(p.hasKey("key1"));
        p.setInt("fresh", 3);
        p.commitFrame();
        p.close();
        ASSERT_TRUE(p.open(dir));
        EXPECT_EQ(p.getInt("fresh"), 3);
        EXPECT_EQ(movedAside().size(), 1u);
    }
}

TEST_F(PrefsStore, RepeatedBadFilesGetTheirOwnNames) {
    for (int i = 0; i < 3; ++i) {
        writeGarbage(dbFile());
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
    }
    EXPECT_EQ(movedAside().size(), 3u);
}

TEST_F(PrefsStore, UnwritableDirectoryFallsBackToMemoryAndTheNextStartWorks) {
    const fs::path blocker = fs::path(dir) / "blocker";
    writeFile(blocker, "a file where the directory should be");
    const std::string saveDir = (blocker / "save").string();

    rt::Prefs p;
    EXPECT_FALSE(p.open(saveDir));
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(rt::Log::errorCount(), 1u);
    p.setInt("gold", 9);
    p.setString("name", "n");
    p.commitFrame();
    p.flush();
    EXPECT_EQ(p.getInt("gold"), 9);
    EXPECT_EQ(p.getString("name"), "n");
    EXPECT_EQ(rt::Log::errorCount(), 1u);  // logged once, not per write

    fs::remove(blocker);
    ASSERT_TRUE(p.open(saveDir));
    EXPECT_TRUE(p.isOpen());
    p.setInt("gold", 10);
    p.commitFrame();
    p.close();
    ASSERT_TRUE(p.open(saveDir));
    EXPECT_EQ(p.getInt("gold"), 10);
}

TEST_F(PrefsStore, StoreThatCannotBeReachedIsKeptAsItIs) {
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        p.setInt("gold", 77);
        p.close();
    }
    const std::string good = readFile(dbFile());
    // The write-ahead log cannot be created: an access problem, not a bad file.
    fs::create_directory(dbFile() + "-wal");
    {
        rt::Prefs p;
        EXPECT_FALSE(p.open(dir));
        EXPECT_FALSE(p.isOpen());
        p.setInt("gold", 1);
        p.commitFrame();
    }
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(readFile(dbFile()), good);

    fs::remove(dbFile() + "-wal");
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.getInt("gold"), 77);
}

TEST_F(PrefsStore, InstanceServesFromMemoryBeforeOpen) {
    rt::Prefs& p = rt::Prefs::instance();
    EXPECT_FALSE(p.isOpen());
    p.setInt("early", 4);
    EXPECT_EQ(p.getInt("early"), 4);
    p.commitFrame();
    ASSERT_TRUE(p.open(dir));
    EXPECT_TRUE(p.isOpen());
    p.setInt("k", 1);
    p.close();
    EXPECT_FALSE(p.isOpen());
}

}  // namespace

// Each frame's writes go out in entries kept from the frames before: whatever key, kind and
// length an entry held last, the file gets exactly what this frame wrote.
TEST_F(PrefsStore, FramesAfterFramesWriteTheirOwnKeysKindsAndTexts) {
    const std::string longText(300, 'g');
    {
        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        // Frame 1: long keys and a long text.
        p.setString("a key long enough to leave the small buffer 1", longText);
        p.setInt("a key long enough to leave the small buffer 2", 11);
        p.setString("short", "first");
        p.commitFrame();
        // Frame 2: other keys in the kept entries; a text where an int was and back.
        p.setInt("k2", -5);
        p.setString("another long key that takes a kept entry", "x");
        p.setString("a key long enough to leave the small buffer 2", "now text");
        p.commitFrame();
        // Frame 3: a key written twice keeps the last value; an unchanged write is no write.
        p.setString("short", "second");
        p.setString("short", "third");
        p.setInt("k2", -5);
        p.setInt("a key long enough to leave the small buffer 2", 12);
        p.commitFrame();
        // Nothing committed twice over: every one of the five keys holds one row.
        EXPECT_EQ(p.keyCount(), 5u);
    }
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.keyCount(), 5u);
    EXPECT_EQ(p.getString("a key long enough to leave the small buffer 1"), longText);
    EXPECT_EQ(p.getInt("a key long enough to leave the small buffer 2"), 12);
    EXPECT_EQ(p.getString("short"), "third");
    EXPECT_EQ(p.getInt("k2"), -5);
    EXPECT_EQ(p.getString("another long key that takes a kept entry"), "x");
}
