#pragma once
// Automation scripts: one command a line, `FRAME VERB ARGS`, frames counted from 1.
//   FRAME tap NAME        press at the centre of the named object, release on the next frame
//   FRAME press X Y       press / move the pointer to / release at a point of the
//   FRAME move X Y        320 x 569 layout (a drag: press, moves, release)
//   FRAME release X Y
//   FRAME key back        the back key
//   FRAME screenshot PATH a PNG of frame FRAME once it is drawn
//   FRAME dump PATH       the scene dump of frame FRAME once it is drawn
//   FRAME kill            the process kills itself (SIGKILL) at the start of frame FRAME:
//                         the store keeps the commits of the frames before it, nothing more
// Input commands act at the start of their frame, before that frame's input dispatch.
// Lines starting with '#' (after blanks) and blank lines are ignored, and so is a UTF-8
// byte-order mark at the start of the file. Frames run from 1 to maxFrame, --frames' range.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Math.h"

namespace rt {

class Scene;

struct ScriptCommand {
    enum class Verb { Tap, Press, Move, Release, KeyBack, Screenshot, Dump, Kill };
    int frame = 1;
    Verb verb = Verb::Tap;
    std::string argument;  // object name (tap) or file path (screenshot, dump)
    Vec2 point;            // layout point (press, move, release)
    int line = 0;          // line number in the file, for messages
};

struct ScriptError {
    int line = 0;
    std::string message;  // "line 3: unknown command "jump""
};

class Script {
public:
    static constexpr int maxFrame = 100000000;
    // Parses the whole text; on the first bad line returns nullopt and fills `error`.
    static std::optional<std::vector<ScriptCommand>> parse(std::string_view text, ScriptError& error);
    // Reads and parses a file (a missing file is an error on line 0).
    static std::optional<std::vector<ScriptCommand>> load(const std::string& path, ScriptError& error);
};

// Plays parsed commands frame by frame against the running scene.
class ScriptRunner {
public:
    ScriptRunner() = default;
    explicit ScriptRunner(std::vector<ScriptCommand> commands);

    // Start of frame `frame`: input commands of that frame (and releases of earlier taps).
    void beginFrame(int frame, Scene& scene, int screenWidth, int screenHeight);
    // After frame `frame` is drawn: its screenshots and dumps.
    void endFrame(int frame, Scene& scene);

    // The last frame that has a command (or a pending tap release); 0 when empty.
    int lastFrame() const;
    // true when a screenshot or dump is due after frame `frame`.
    bool hasCaptureAt(int frame) const;
    // The run is over: commands of frames it never reached (and releases of taps still
    // pending) are logged with their line and count as failures.
    void finish();
    // Commands that could not be carried out (object not found, file not written, frame
    // never reached).
    int failures() const { return failures_; }

    // Pixel position of an object's centre on the screen (the UI rect, the collider or
    // sprite bounds, else the world position), through the main camera.
    static std::optional<Vec2> screenPointOf(Scene& scene, std::string_view name, int screenWidth, int screenHeight);
    // A point of the 320 x 569 layout in window pixels.
    static Vec2 layoutToPixel(Vec2 layout, int screenWidth, int screenHeight);

private:
    // An input command as it is kept for the run: a long script of taps holds hundreds of
    // thousands, so without a string of its own each (a tap's name is kept beside them).
    struct Step {
        int frame = 1;
        int line = 0;
        Vec2 point;
        uint32_t name = 0;  // a tap's: its index in names_
        ScriptCommand::Verb verb = ScriptCommand::Verb::Tap;
    };
    std::vector<Step> commands_;
    std::vector<std::string> names_;
    size_t next_ = 0;         // first command not yet run (commands sorted by frame, stable)
    size_t nextCapture_ = 0;  // first capture command not yet run
    std::vector<ScriptCommand> captures_;
    struct PendingRelease {
        int frame;
        Vec2 pixel;
        int line;
    };
    std::vector<PendingRelease> releases_;
    int failures_ = 0;
};

}  // namespace rt
