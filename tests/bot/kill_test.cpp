// The game killed at random moments: a bot session is killed with SIGKILL at a random frame or
// just after something was paid for or earned, a hundred times in a row on one save folder.
// After each kill the store opens, holds a state the session really had at one of its
// commits, and the next session credits what was on its way and plays on from it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <thread>

#include "Bot.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

// What a session logged: the digest before each of its commits, the commits after which
// something was paid for or earned (a rebirth, a purchase, a claim, a boss, tokens in flight),
// and its start-up line ("start ok" when what the save held on its way was credited once).
struct SessionLog {
    std::set<std::string> digests;
    size_t commits = 0;
    std::vector<size_t> moments;  // commit counts at the end of which a moment happened
    std::string start;
};

SessionLog readLog(const fs::path& log) {
    SessionLog out;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string frame, digest, rest;
        if (!(words >> frame >> digest)) break;  // a line the kill cut short
        if (digest == "start") {
            std::getline(words, out.start);
            continue;
        }
        out.digests.insert(digest);
        ++out.commits;
        if (words >> rest) out.moments.push_back(out.commits);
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
    int atMoments = 0;
    for (int i = 0; i < kills; ++i) {
        fs::path log = dir / ("digests-" + std::to_string(i) + ".txt");
        // Half the kills fall a few frames after something was paid for or earned (the
        // session's moments), the others at a random frame. The first session starts from a
        // save far into the game, where rebirths, purchases and boss tokens happen.
        const bool atMoment = i % 2 == 1;
        size_t target = 30 + rng() % 400;  // the frame to die at
        const size_t afterMoment = rng() % 6;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string seed = std::to_string(100 + i);
            if (i == 0)
                execl(HOLDLINE_BOT, HOLDLINE_BOT, "--seed", seed.c_str(), "--stages", "100000", "--quiet", "--far",
                      "--save-dir", dir.c_str(), "--digest-log", log.c_str(), static_cast<char*>(nullptr));
            else
                execl(HOLDLINE_BOT, HOLDLINE_BOT, "--seed", seed.c_str(), "--stages", "100000", "--quiet",
                      "--save-dir", dir.c_str(), "--digest-log", log.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (atMoment) target = 1500;  // unless a moment comes first
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool hitMoment = false;
        while (std::chrono::steady_clock::now() < deadline) {
            SessionLog l = readLog(log);
            if (atMoment && !l.moments.empty() && l.moments.front() >= 10) {
                target = std::min(target, l.moments.front() + afterMoment);
                hitMoment = true;
            }
            if (l.commits >= target) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "session " << i << " ended by itself with status " << status;
        SessionLog l = readLog(log);
        ASSERT_GE(l.commits, 1u) << "session " << i << " never reached a commit";
        if (hitMoment) ++atMoments;
        // What the last session left on its way was credited at this one's start, once.
        EXPECT_EQ(l.start, " ok") << "session " << i;
        std::set<std::string> had = l.digests;
        if (!before.empty()) had.insert(before);
        std::string now = currentDigest(dir);
        ASSERT_TRUE(had.count(now)) << "after kill " << i << " (frame " << l.commits << ") the store holds a state "
                                    << "no commit of the session had";
        before = now;
    }
    // The moments were there to be picked: a kill right after a rebirth, a purchase, a claim
    // or tokens taking off.
    RecordProperty("killsAtMoments", atMoments);
    EXPECT_GE(atMoments, std::max(1, kills / 20)) << "kills at moments " << atMoments;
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
