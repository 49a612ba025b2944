// The store's file on a hostile machine: a lock that cannot be had, a read-only folder, a
// full disk and something other than a regular file under the store's name. The saved game
// is never lost nor written over, and saving() says when progress is not being saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"
#include "support/small_disk.h"

namespace fs = std::filesystem;
using Saving = rt::Prefs::Saving;

namespace {

class PrefsHostile : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
        std::string tmpl = (fs::temp_directory_path() / "holdline-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string dbFile() const { return (fs::path(dir) / "holdline.db").string(); }

    // A saved game: gold 77 in the store, closed cleanly.
    void saveGold(const std::string& in, int gold) {
        rt::Prefs p;
        ASSERT_TRUE(p.open(in));
        p.setInt("gold", gold);
        p.close();
    }

    std::string dir;
};

TEST_F(PrefsHostile, UnusableLockPlaysTheSaveWithoutSaving) {
    saveGold(dir, 77);
    fs::remove(fs::path(dir) / "holdline.db.lock");
    fs::create_directory(fs::path(dir) / "holdline.db.lock");  // no lock can be taken on a folder
    {
        // Two runs at once: neither writes, so neither undoes the other's progress.
        rt::Prefs a, b;
        EXPECT_FALSE(a.open(dir));
        EXPECT_FALSE(b.open(dir));
        EXPECT_EQ(a.saving(), Saving::NotSaving);
        EXPECT_EQ(a.getInt("gold"), 77);  // the saved game, not a new one
        EXPECT_EQ(b.getInt("gold"), 77);
        EXPECT_TRUE(rt::Log::contains("no usable lock"));
        a.setInt("gold", 1);
        b.setInt("gold", 2);
        a.commitFrame();
        b.commitFrame();
    }
    fs::remove(fs::path(dir) / "holdline.db.lock");
    rt::Prefs p;
    ASSERT_TRUE(p.open(dir));
    EXPECT_EQ(p.saving(), Saving::Saving);
    EXPECT_EQ(p.getInt("gold"), 77);
}

TEST_F(PrefsHostile, ReadOnlyFolderPlaysTheSaveWithoutSaving) {
    small_disk::Disk disk(dir, 4 << 20);
    saveGold(disk.path(), 77);
    // With the log still beside the file (a crash) and without it (a clean close).
    for (bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "log beside the file" : "clean close");
        if (crashed) {
            rt::Prefs w;
            ASSERT_TRUE(w.open(disk.path()));
            w.setInt("gold", 88);
            w.commitFrame();
            // Left open: copy the files as a crash leaves them, into the folder made read-only.
            for (const char* s : {"", "-wal", "-shm"})
                fs::copy_file(w.path() + s, disk.path() + "/crash" + s, fs::copy_options::overwrite_existing);
            w.close();
            for (const char* s : {"", "-wal", "-shm"}) {
                fs::remove(disk.path() + "/holdline.db" + s);
                if (fs::exists(disk.path() + "/crash" + s)) fs::rename(disk.path() + "/crash" + s, disk.path() + "/holdline.db" + s);
            }
        }
        if (!disk.makeReadOnly()) GTEST_SKIP() << "no way to make a folder read-only here";
        rt::Log::clear();
        {
            rt::Prefs p;
            EXPECT_FALSE(p.open(disk.path()));
            EXPECT_EQ(p.saving(), Saving::NotSaving);
            EXPECT_EQ(p.getInt("gold"), crashed ? 88 : 77);
            EXPECT_TRUE(rt::Log::contains("without saving"));
            p.setInt("gold", 5);
            p.commitFrame();
            EXPECT_EQ(p.getInt("gold"), 5);  // play goes on in memory
        }
        ASSERT_TRUE(disk.makeWritable());
        rt::Prefs p;
        ASSERT_TRUE(p.open(disk.path()));
        EXPECT_EQ(p.getInt("gold"), crashed ? 88 : 77);  // nothing was written
        p.close();
    }
}

TEST_F(PrefsHostile, FullDiskKeepsTheWritesAndSavesThemOnceThereIsRoom) {
    small_disk::Disk disk(dir, 1 << 20);
    rt::Prefs p;
    ASSERT_TRUE(p.open(disk.path()));
    p.setInt("gold", 1);
    p.commitFrame();
    EXPECT_EQ(p.saving(), Saving::Saving);

    ASSERT_TRUE(disk.fill());
    for (int i = 0; i < 5; ++i) {
        p.setString("page" + std::to_string(i), std::string(64 * 1024, 'x'));
        p.setInt("gold", 2 + i);
        p.commitFrame();
        EXPECT_EQ(p.saving(), Saving::Failing) << i;
    }
    EXPECT_EQ(rt::Log::errorCount(), 1u);  // one line for the failing stretch

    disk.unfill();
    p.commitFrame();  // nothing new written: the kept writes are tried again
    EXPECT_EQ(p.saving(), Saving::Saving);
    EXPECT_TRUE(rt::Log::contains("works again"));
    p.close();
    ASSERT_TRUE(p.open(disk.path()));
    EXPECT_EQ(p.getInt("gold"), 6);
    EXPECT_EQ(p.getString("page4").size(), 64u * 1024);
}

TEST_F(PrefsHostile, OnlyARegularFileIsOpenedAsTheStore) {
    const fs::path elsewhere = fs::path(dir) / "elsewhere";
    const fs::path save = fs::path(dir) / "save";
    struct Case {
        const char* name;
        std::function<void()> make;
        fs::path watched;  // a folder where nothing may appear
    };
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const Case cases[] = {
        {"a link to a saved game elsewhere",
         [&] {
             saveGold(elsewhere.string(), 77);
             fs::create_symlink(elsewhere / "holdline.db", save / "holdline.db");
         },
         elsewhere},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", save / "holdline.db"); }, "/dev"},
        {"a folder", [&] { fs::create_directory(save / "holdline.db"); }, save},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo((save / "holdline.db").c_str(), 0644), 0); }, save},
        {"a link as the log", [&] { fs::create_symlink("/dev/zero", save / "holdline.db-wal"); }, "/dev"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(save);
        fs::remove_all(elsewhere);
        fs::create_directories(save);
        fs::create_directories(elsewhere);
        c.make();
        auto listing = [](const fs::path& d) {
            std::set<std::string> names;
            for (const auto& e : fs::directory_iterator(d)) names.insert(e.path().filename().string());
            return names;
        };
        const auto before = listing(c.watched), beforeSave = listing(save);
        const std::string target = bytes(elsewhere / "holdline.db");
        rt::Log::clear();
        {
            rt::Prefs p;
            EXPECT_FALSE(p.open(save.string()));
            EXPECT_EQ(p.saving(), Saving::NotSaving);
            EXPECT_TRUE(rt::Log::contains("is not a regular file"));
            p.setInt("gold", 3);
            p.commitFrame();
        }
        EXPECT_EQ(listing(c.watched), before);  // no -journal, -wal or -shm beside what it points at
        EXPECT_EQ(listing(save), beforeSave);   // nothing moved aside, no lock made
        EXPECT_EQ(bytes(elsewhere / "holdline.db"), target);  // a saved game linked to is as it was
    }
}

}  // namespace
