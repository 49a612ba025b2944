// The game killed at random moments: a bot session is killed with SIGKILL at a random frame,
// a hundred times in a row on one save folder. After each kill the store opens, holds a state
// the session really had at one of its commits, and the next session plays on from it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "Bot.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

// Digests the session logged before each of its commits, and the count of lines.
std::set<std::string> readDigests(const fs::path& log, size_t& lines) {
    std::set<std::string> out;
    std::ifstream in(log);
    std::string frame, digest;
    lines = 0;
    while (in >> frame >> digest) {
        out.insert(digest);
        ++lines;
    }
    return out;
}

std::string currentDigest(const fs::path& dir) {
    rt::Prefs& p = rt::Prefs::instance();
    EXPECT_TRUE(p.open(dir.string()));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bot::storeDigest()));
    p.close();
    return buf;
}

TEST(Kills, EveryKillLeavesAStateTheSessionHadAtACommit) {
    rt::Log::setEcho(false);
    char tmpl[] = "/tmp/holdline-kills-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    int kills = 100;
    if (const char* k = std::getenv("HOLDLINE_KILLS")) kills = std::atoi(k);
    std::mt19937 rng(12345);
    std::string before;  // the store's digest before the session (no commit yet)
    for (int i = 0; i < kills; ++i) {
        fs::path log = dir / ("digests-" + std::to_string(i) + ".txt");
        size_t target = 30 + rng() % 400;  // the frame to die at
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string seed = std::to_string(100 + i);
            execl(HOLDLINE_BOT, HOLDLINE_BOT, "--seed", seed.c_str(), "--stages", "100000", "--quiet",
                  "--save-dir", dir.c_str(), "--digest-log", log.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        size_t lines = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            readDigests(log, lines);
            if (lines >= target) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "session " << i << " ended by itself with status " << status;
        std::set<std::string> had = readDigests(log, lines);
        ASSERT_GE(lines, 1u) << "session " << i << " never reached a commit";
        if (!before.empty()) had.insert(before);
        std::string now = currentDigest(dir);
        ASSERT_TRUE(had.count(now)) << "after kill " << i << " (frame " << lines << ") the store holds a state "
                                    << "no commit of the session had";
        before = now;
    }
    // The game goes on from the last state: a session that ends on its own plays a while and
    // keeps every invariant.
    {
        bot::Options o;
        o.seed = 999;
        o.stages = 2;
        o.maxFrames = 3000;
        o.saveDir = dir.string();
        o.quiet = true;
        bot::Bot b(o);
        bot::Report r = b.run();
        for (const auto& f : r.failures) ADD_FAILURE() << f;
        EXPECT_EQ(r.errorLines, 0) << (r.errors.empty() ? "" : r.errors.front());
    }
    fs::remove_all(dir);
}

}  // namespace
