// Resident memory of the whole game over a long run: the binary headless, drawing every
// frame, tapped at random places of the screen (a press every few frames, let go two frames
// later), for 600,000 frame steps. Its VmRSS is sampled from /proc every half second and
// printed every ten seconds, with, at the end, the largest after the first minute and the
// share of the heap, the file mappings and the rest at the last sample. Goal: at most
// 120 MB, flat after the first minute.
//
//   bench_memory_run [FRAMES] [SEED]     (a shorter run: FRAMES, e.g. 60000)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BenchGame.h"
#include "support/Spawn.h"


namespace {

namespace fs = std::filesystem;

// A field of /proc/PID/status in kB (VmRSS, RssAnon, RssFile, ...); -1 when gone.
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// Resident kB of each kind of mapping: the heap and anonymous mappings, and each file.
std::string residentByMapping(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, name;
    std::vector<std::pair<std::string, long>> sums;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            std::istringstream s(line);
            std::string range, perms, offset, dev, inode;
            s >> range >> perms >> offset >> dev >> inode;
            std::getline(s, name);
            name.erase(0, name.find_first_not_of(' '));
            if (name.empty()) name = "[anonymous]";
            else if (name[0] == '/') name = fs::path(name).filename().string();
        } else if (line.rfind("Rss:", 0) == 0) {
            long kb = std::strtol(line.c_str() + 4, nullptr, 10);
            auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& p) { return p.first == name; });
            if (it == sums.end()) sums.emplace_back(name, kb);
            else it->second += kb;
        }
    }
    std::sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (size_t i = 0; i < sums.size() && i < 8; ++i)
        out += "  " + sums[i].first + " " + std::to_string(sums[i].second / 1024) + " MB\n";
    return out;
}

// Random taps all over the 320 x 569 layout; no back key (it leaves the game).
std::string writeScript(const std::string& dir, long frames, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(0, 319), y(0, 568), gap(4, 12);
    std::string path = dir + "/taps.txt";
    std::ofstream out(path);
    for (long f = 2; f + 2 < frames; f += gap(rng)) {
        int px = x(rng), py = y(rng);
        out << f << " press " << px << " " << py << "\n" << f + 2 << " release " << px << " " << py << "\n";
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600000;
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    if (frames < 10) frames = 600000;
    if (!getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
    std::string dir = bench::makeTempDir("holdline-memory");
    std::string script = writeScript(dir, frames, seed);
    pid_t pid = bench::spawnQuiet(HOLDLINE_BINARY, {"--headless", "--draw-every-frame", "--frames", std::to_string(frames),
                                                    "--seed", std::to_string(seed), "--save-dir", dir, "--script", script});
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", HOLDLINE_BINARY);
        return 1;
    }
    std::printf("%ld frames drawn, tapped at random (seed %u)\n", frames, seed);
    const auto t0 = std::chrono::steady_clock::now();
    long maxAfterMinute = 0, maxAll = 0, lastRss = 0;
    std::string lastBreakdown, lastStatus;
    int samples = 0;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::printf("exit status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            break;
        }
        long rss = statusKb(pid, "VmRSS");
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (rss > 0) {
            lastRss = rss;
            maxAll = std::max(maxAll, rss);
            if (s >= 60) maxAfterMinute = std::max(maxAfterMinute, rss);
            if (samples % 20 == 0) {
                std::printf("%6.0f s  %6.1f MB  (anonymous %.1f, files %.1f)\n", s, rss / 1024.0,
                            statusKb(pid, "RssAnon") / 1024.0, statusKb(pid, "RssFile") / 1024.0);
                std::fflush(stdout);
                lastBreakdown = residentByMapping(pid);
            }
        }
        ++samples;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    std::printf("largest %.1f MB; after the first minute %.1f MB; last %.1f MB\n", maxAll / 1024.0,
                maxAfterMinute / 1024.0, lastRss / 1024.0);
    std::printf("resident by mapping at the last sample:\n%s", lastBreakdown.c_str());
    fs::remove_all(dir);
    return 0;
}
