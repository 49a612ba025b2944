// A game killed in the middle of saving keeps every frame it committed, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int keysPerFrame = 12;

std::string keyName(int i) { return "slot" + std::to_string(i); }
std::string textFor(int frame) { return "frame-" + std::to_string(frame) + std::string(200, '.'); }

// Child: resume from the store, then write frames as fast as it can, reporting each commit.
[[noreturn]] void writeFramesForever(const std::string& dir, int reportFd) {
    rt::Log::setEcho(false);
    rt::Prefs p;
    if (!p.open(dir)) _exit(3);
    int frame = p.getInt("counter");
    for (;;) {
        ++frame;
        p.setInt("counter", frame);
        for (int i = 0; i < keysPerFrame; ++i) p.setInt(keyName(i), frame * 10 + i);
        p.setString("text", textFor(frame));
        p.batch([&] { p.setInt("batched", frame); });
        p.commitFrame();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
}

bool readInt(int fd, int& out) {
    size_t got = 0;
    char* dst = reinterpret_cast<char*>(&out);
    while (got < sizeof out) {
        ssize_t n = read(fd, dst + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(PrefsDurability, KilledWhileWritingKeepsEveryCommittedFrame) {
    rt::Log::setEcho(false);
    std::string tmpl = (fs::temp_directory_path() / "holdline-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;

    int lastCommitted = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeFramesForever(dir, fds[1]);
        }
        close(fds[1]);

        // Let it commit a good number of frames (more each round), then kill it mid-stride.
        int frame = 0;
        int seen = 0;
        while (seen < 150 + 50 * round && readInt(fds[0], frame)) {
            ++seen;
            lastCommitted = frame;
        }
        ASSERT_GT(seen, 0) << "the writer died on its own";
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (readInt(fds[0], frame)) lastCommitted = frame;  // reports still in the pipe
        close(fds[0]);

        rt::Prefs p;
        ASSERT_TRUE(p.open(dir));
        const int counter = p.getInt("counter");
        EXPECT_GE(counter, lastCommitted);
        EXPECT_LE(counter, lastCommitted + 1);  // at most the frame under way besides
        for (int i = 0; i < keysPerFrame; ++i) EXPECT_EQ(p.getInt(keyName(i)), counter * 10 + i) << keyName(i);
        EXPECT_EQ(p.getString("text"), textFor(counter));
        EXPECT_EQ(p.getInt("batched"), counter);
        p.close();
        lastCommitted = counter;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
