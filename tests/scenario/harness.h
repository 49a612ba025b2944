#pragma once
// Runs the holdline binary headless with a fresh save folder and reads back what it wrote:
// exit status, stderr and the scene dump. Scenario tests drive the real game through it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// A temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

struct RunOptions {
    int frames = -1;                 // -1: let the script decide (one of the two is needed)
    std::optional<uint64_t> seed = 0;
    std::string script;              // script text (written to a file for the run)
    std::string saveDir;             // empty: a fresh folder for this run
    std::string scene;               // empty: the game's main scene
    bool screenshot = false;         // also write a PNG (Result::screenshotPath)
    bool dump = true;
    std::vector<std::string> extraArgs;
};

struct Result {
    int status = -1;                 // exit status (-1: did not exit normally)
    std::string stderrText;
    std::string stdoutText;
    nlohmann::json dump;             // null when no dump was written or it is not JSON
    std::string screenshotPath;      // in the run's own folder (kept until the Result goes)
    std::string saveDir;             // the save folder used
    std::shared_ptr<TempDir> files;  // the run's folder (script, dump, screenshot, default save)
};

// Runs `holdline --headless ...` and waits for it.
Result runGame(const RunOptions& run);
// Runs the binary with exactly these arguments (after the program name).
Result runBinary(const std::vector<std::string>& args);

// The first dumped object whose name (or path, when `nameOrPath` has a '/') matches.
const nlohmann::json* findObject(const nlohmann::json& dump, std::string_view nameOrPath);
// Every dumped object with this name.
std::vector<const nlohmann::json*> findObjects(const nlohmann::json& dump, std::string_view name);
// true when a log line of the dump contains `needle`.
bool logContains(const nlohmann::json& dump, std::string_view needle);

std::string readFile(const std::string& path);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The pixels of a PNG the game wrote, read back through the runtime's own loader.
class Picture {
public:
    explicit Picture(const std::string& pngPath);
    ~Picture();
    Picture(Picture&&) noexcept;
    Picture& operator=(Picture&&) noexcept;
    bool ok() const;
    int width() const;
    int height() const;
    Rgb at(int x, int y) const;
    // Pixels of the box [x0, x1) x [y0, y1) brighter than `level` in every channel.
    int brightIn(int x0, int y0, int x1, int y1, int level = 200) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

}  // namespace scenario
