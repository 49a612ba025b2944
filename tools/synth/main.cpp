// synth: writes every sound effect and music loop of the game as WAV
// (16-bit mono, 22050 Hz) under OUT_DIR, at the clip paths of the art table.
//
//   synth OUT_DIR
#include "Sounds.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: synth OUT_DIR\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    fs::path out = argv[1];
    std::vector<synth::Clip> clips = synth::soundClips();
    for (auto& m : synth::musicTracks()) clips.push_back(std::move(m));
    std::set<std::string> written;
    size_t bytes = 0;
    for (auto& c : clips) {
        if (!written.insert(c.path).second) continue;
        fs::path file = out / (c.path + ".wav");
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (!synth::writeWav(file.string(), c.samples)) {
            std::fprintf(stderr, "synth: cannot write %s\n", file.string().c_str());
            return 1;
        }
        bytes += c.samples.size() * 2 + 44;
    }
    // Every clip the art table names must have been made.
    for (auto p : strings::allClips)
        if (!written.count(std::string(p))) {
            std::fprintf(stderr, "synth: no recipe for %.*s\n", int(p.size()), p.data());
            return 1;
        }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("synth: %zu clips, %.1f MB, %.2f s\n", written.size(), double(bytes) / 1e6, secs);
    return 0;
}
