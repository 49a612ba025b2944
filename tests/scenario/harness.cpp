/*
 * Runs the game binary as a child process in a fresh temporary folder and hands tests its exit
 * status, output, dump and screenshot. runGame turns its options into arguments and files, then
 * goes through the same spawn and read-back steps as runBinary, which passes its arguments on
 * untouched. The lookups below search a parsed dump, and Picture gives pixel access to a saved
 * PNG. Each Result shares ownership of its run's folder, so the files in it last as long as some
 * Result holds them.
 */
#include "scenario/harness.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <SDL.h>

#include "runtime/resources/Resources.h"
#include "runtime/resources/TextureAccess.h"

namespace scenario {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "holdline-run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and tmpl is the real path
    // only after the call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// fork + exec with stdout and stderr into files of `dir`; returns the exit status.
int spawn(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
    std::vector<char*> argv;
    std::string binary = HOLDLINE_BINARY;
    argv.push_back(binary.data());
    // execv takes writable char pointers, so argv points into these copies, which must not be
    // resized or destroyed before the exec.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) dup2(out, 1);
        if (err >= 0) dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A value already in the environment wins over the compiled-in assets path.
        if (!std::getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child without running the exit handlers or
        // flushing the stream buffers it inherited from the test process.
        _exit(127);
    }
    int st = 0;
    while (waitpid(pid, &st, 0) < 0) {
        // A signal can interrupt the wait, which then has to be repeated.
        if (errno != EINTR) return -1;
    }
    // A child killed by a signal gives -1, as a failed fork does.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

Result runIn(std::shared_ptr<TempDir> dir, const std::vector<std::string>& args) {
    Result r;
    r.files = dir;
    std::string out = dir->file("stdout.txt"), err = dir->file("stderr.txt");
    r.status = spawn(args, out, err);
    r.stdoutText = readFile(out);
    r.stderrText = readFile(err);
    return r;
}

}  // namespace

Result runBinary(const std::vector<std::string>& args) { return runIn(std::make_shared<TempDir>(), args); }

Result runGame(const RunOptions& run) {
    auto dir = std::make_shared<TempDir>();
    std::vector<std::string> args{"--headless"};
    if (run.frames >= 0) args.insert(args.end(), {"--frames", std::to_string(run.frames)});
    // Tests presence, not value: a seed of 0 is still passed.
    if (run.seed) args.insert(args.end(), {"--seed", std::to_string(*run.seed)});
    std::string saveDir = run.saveDir;
    // A caller's own save folder is used as it is, so it can be prepared beforehand and outlive
    // the run.
    if (saveDir.empty()) {
        saveDir = dir->file("save");
        fs::create_directories(saveDir);
    }
    args.insert(args.end(), {"--save-dir", saveDir});
    if (!run.script.empty()) {
        writeFile(dir->file("script.txt"), run.script);
        args.insert(args.end(), {"--script", dir->file("script.txt")});
    }
    if (!run.scene.empty()) args.insert(args.end(), {"--scene", run.scene});
    std::string dumpPath = dir->file("dump.json"), shotPath = dir->file("screen.png");
    if (run.dump) args.insert(args.end(), {"--dump", dumpPath});
    if (run.screenshot) args.insert(args.end(), {"--screenshot", shotPath});
    args.insert(args.end(), run.extraArgs.begin(), run.extraArgs.end());

    Result r = runIn(dir, args);
    r.saveDir = saveDir;
    if (run.screenshot) r.screenshotPath = shotPath;
    if (run.dump && fs::exists(dumpPath)) {
        // Parsing without exceptions marks bad JSON as discarded; it becomes null, for which the
        // lookups below find nothing.
        r.dump = nlohmann::json::parse(readFile(dumpPath), nullptr, false);
        if (r.dump.is_discarded()) r.dump = nullptr;
    }
    return r;
}

const nlohmann::json* findObject(const nlohmann::json& dump, std::string_view nameOrPath) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    // A slash selects the match on the full path: "Canvas_Menu/DashboardEdge" is compared with
    // path, "DashboardEdge" with name. The first match wins, and the pointer is valid only while
    // the dump lives unchanged.
    bool byPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& o : dump["objects"]) {
        const auto& key = o[byPath ? "path" : "name"];
        if (key.is_string() && key.get_ref<const std::string&>() == nameOrPath) return &o;
    }
    return nullptr;
}

std::vector<const nlohmann::json*> findObjects(const nlohmann::json& dump, std::string_view name) {
    std::vector<const nlohmann::json*> out;
    if (!dump.is_object() || !dump.contains("objects")) return out;
    for (const auto& o : dump["objects"])
        if (o["name"].is_string() && o["name"].get_ref<const std::string&>() == name) out.push_back(&o);
    return out;
}

bool logContains(const nlohmann::json& dump, std::string_view needle) {
    if (!dump.is_object() || !dump.contains("log")) return false;
    for (const auto& l : dump["log"])
        if (l.is_string() && l.get_ref<const std::string&>().find(needle) != std::string::npos) return true;
    return false;
}

struct Picture::Data {
    std::shared_ptr<rt::Texture> texture;
    // Not freed here; the texture is kept beside it for as long as the surface is used.
    SDL_Surface* surface = nullptr;
};

Picture::Picture(const std::string& pngPath) : d_(std::make_unique<Data>()) {
    namespace fs = std::filesystem;
    // The loader gets only the file's stem, so the root points at the picture's folder during the
    // load and is then put back.
    std::string oldRoot = rt::Resources::root();
    rt::Resources::setRoot(fs::path(pngPath).parent_path().string());
    d_->texture = rt::Resources::loadTexture(fs::path(pngPath).stem().string());
    rt::Resources::setRoot(oldRoot);
    rt::Resources::clearCache();
    if (d_->texture) d_->surface = rt::detail::TextureAccess::surface(*d_->texture);
}
Picture::~Picture() = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;
// Also false for a moved-from Picture; the accessors below dereference the surface and need this
// to be true.
bool Picture::ok() const { return d_ && d_->surface != nullptr; }
int Picture::width() const { return d_->surface->w; }
int Picture::height() const { return d_->surface->h; }
Rgb Picture::at(int x, int y) const {
    // Rows are pitch bytes apart and pixels 4 bytes: x 3, y 2 starts at 2 * pitch + 12.
    // Coordinates must lie inside the picture.
    const auto* p = static_cast<const Uint8*>(d_->surface->pixels) + y * d_->surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
}
// x1 and y1 are exclusive, and all three channels must exceed level: at level 200, (201, 201, 200)
// is not counted.
int Picture::brightIn(int x0, int y0, int x1, int y1, int level) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = at(x, y);
            if (c.r > level && c.g > level && c.b > level) ++n;
        }
    return n;
}

}  // namespace scenario
