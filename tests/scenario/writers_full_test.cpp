// --screenshot and --dump onto a target with no room: the run says so and exits with status
// 1, and leaves no cut file (nor a file of its own) behind; a file already there stays whole.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "scenario/harness.h"
#include "support/small_disk.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

TEST(WritersOnAFullTarget, FailLoudlyAndLeaveNothingCut) {
    struct Case {
        const char* name;
        const char* flag;
        bool sizeLimit;  // a file-size limit (else a full disk)
    };
    const Case cases[] = {
        {"screenshot, full disk", "--screenshot", false},
        {"dump, full disk", "--dump", false},
        {"screenshot, file-size limit", "--screenshot", true},
        {"dump, file-size limit", "--dump", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenario::TempDir tmp;
        small_disk::Disk disk(tmp.path(), 512 << 10);
        if (!c.sizeLimit && !disk.mounted()) {
            std::printf("skipped %s: no small disk can be mounted here\n", c.name);
            continue;
        }
        const std::string target = disk.path() + "/out";
        // What the target held before (an earlier run's file) must survive a failed write.
        { std::ofstream(target) << "earlier"; }
        const auto before = namesIn(disk.path());

        scenario::RunOptions run;
        run.frames = 3;
        run.dump = false;
        run.extraArgs = {c.flag, target};
        scenario::Result r;
        if (c.sizeLimit) {
            // The game's child inherits a limit no screenshot or dump fits under; the
            // file-size signal keeps its default, so only the game's own handling saves it.
            rlimit saved{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit small = saved;
            small.rlim_cur = 16 << 10;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            r = scenario::runGame(run);
            setrlimit(RLIMIT_FSIZE, &saved);
        } else {
            ASSERT_TRUE(disk.fill());
            r = scenario::runGame(run);
            disk.unfill();
        }
        EXPECT_EQ(r.status, 1) << r.stderrText;  // not killed by the signal (153)
        EXPECT_NE(r.stderrText.find(target), std::string::npos) << r.stderrText;
        std::ifstream in(target);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, "earlier");
        auto after = namesIn(disk.path());
        after.erase("filler");
        EXPECT_EQ(after, before);  // no temporary file left beside it
    }
}

TEST(WritersOnAFullTarget, AWholeWriteReplacesTheTarget) {
    scenario::TempDir tmp;
    const std::string shot = tmp.file("shot.png"), dump = tmp.file("dump.json");
    { std::ofstream(shot) << "earlier"; }
    { std::ofstream(dump) << "earlier"; }
    scenario::RunOptions run;
    run.frames = 3;
    run.dump = false;
    run.extraArgs = {"--screenshot", shot, "--dump", dump};
    scenario::Result r = scenario::runGame(run);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    std::string png = scenario::readFile(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_FALSE(nlohmann::json::parse(scenario::readFile(dump), nullptr, false).is_discarded());
    EXPECT_EQ(namesIn(tmp.path()), (std::set<std::string>{"dump.json", "shot.png"}));  // no temporary left
}

TEST(WritersOnAFullTarget, ALinkStaysALinkAndADeviceADevice) {
    scenario::TempDir tmp;
    const std::string file = tmp.file("real.json"), link = tmp.file("link.json");
    { std::ofstream(file) << "earlier"; }
    fs::create_symlink(file, link);
    scenario::RunOptions run;
    run.frames = 2;
    run.dump = false;
    run.extraArgs = {"--dump", link};
    ASSERT_EQ(scenario::runGame(run).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(nlohmann::json::parse(scenario::readFile(file), nullptr, false).is_discarded());
    EXPECT_EQ(namesIn(tmp.path()), (std::set<std::string>{"link.json", "real.json"}));

    // A device is written to, never replaced by a file.
    run.extraArgs = {"--dump", "/dev/full"};
    EXPECT_EQ(scenario::runGame(run).status, 1);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
