/*
 * Turns the text of an automation script into commands tied to frames, and plays them into a
 * running scene. Loading and parsing give a list in script order; the runner sorts it by frame and
 * splits it into input steps, played by beginFrame(), and captures, written by endFrame(). Each of
 * the two queues has a cursor that only moves forward, so frames must be passed in rising order. A
 * tap also queues its own release for the next frame. finish() comes last and counts whatever was
 * not reached as failures.
 */
#include "runtime/app/Script.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "runtime/app/Dump.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Ui.h"

namespace rt {

namespace {

// Script coordinates are points on a layout of this size, whatever the output's size in pixels.
constexpr float kLayoutWidth = 320.f;
constexpr float kLayoutHeight = 569.f;
// Half the height of the view in world units, used only when the scene has no main camera.
constexpr float kDefaultOrthographicSize = 1.4225f;

// A newline is not listed because parse() has already split on it; '\r' is, so files with CRLF
// line ends read the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word; `rest` keeps what follows, trimmed.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

// The whole word must be the number: from_chars stops at the "a" of "12a", and the end check then
// refuses it. A value too large for an int fails through `ec`.
bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", which are no use as coordinates, hence the isfinite()
// test.
bool parseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool isCapture(const ScriptCommand& c) {
    return c.verb == ScriptCommand::Verb::Screenshot || c.verb == ScriptCommand::Verb::Dump;
}

}  // namespace

// Stops at the first bad line and returns nothing, with that line in `error`; a text with no
// commands gives an empty list, which is a success.
std::optional<std::vector<ScriptCommand>> Script::parse(std::string_view text, ScriptError& error) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    auto fail = [&](std::string msg) {
        error.line = lineNo;
        error.message = fmt::format("line {}: {}", lineNo, msg);
        return std::nullopt;
    };
    // Editors may start a UTF-8 file with a byte-order mark: it is no part of the first line.
    size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // Runs once more after the last newline: "1 tap A\n" gives the command, then an empty line
    // that is skipped. A last line without a newline is therefore read too.
    for (bool more = true; more;) {
        size_t nl = text.find('\n', pos);
        more = nl != std::string_view::npos;
        std::string_view line = trim(text.substr(pos, (more ? nl : text.size()) - pos));
        pos = more ? nl + 1 : text.size();
        ++lineNo;
        // Skipped lines are already counted, so reported numbers match an editor's. A '#' further
        // along a line is ordinary text.
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest = line;
        std::string_view frameWord = nextWord(rest);
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!parseInt(frameWord, cmd.frame) || cmd.frame < 1 || cmd.frame > Script::maxFrame)
            return fail(fmt::format("frame \"{}\" is not a whole number from 1 to {}", frameWord, Script::maxFrame));
        std::string_view verb = nextWord(rest);
        if (verb.empty()) return fail("a command is missing after the frame");
        if (verb == "tap") {
            // The rest of the line is the name, so "10 tap Play Button" looks for an object called
            // "Play Button".
            if (rest.empty()) return fail("tap needs an object name");
            cmd.verb = ScriptCommand::Verb::Tap;
            cmd.argument = std::string(rest);
        } else if (verb == "press" || verb == "move" || verb == "release") {
            cmd.verb = verb == "press"  ? ScriptCommand::Verb::Press
                       : verb == "move" ? ScriptCommand::Verb::Move
                                        : ScriptCommand::Verb::Release;
            // The declarators run left to right, so X takes the first word and Y the second;
            // anything left in `rest` is an error.
            std::string_view xs = nextWord(rest), ys = nextWord(rest);
            if (!parseFloat(xs, cmd.point.x) || !parseFloat(ys, cmd.point.y) || !rest.empty())
                return fail(fmt::format("{} needs two numbers X Y (layout points)", verb));
        } else if (verb == "key") {
            std::string_view key = nextWord(rest);
            if (key != "back" || !rest.empty()) return fail("the only key is \"back\"");
            cmd.verb = ScriptCommand::Verb::KeyBack;
        } else if (verb == "kill") {
            if (!rest.empty()) return fail("kill takes nothing after it");
            cmd.verb = ScriptCommand::Verb::Kill;
        } else if (verb == "screenshot" || verb == "dump") {
            if (rest.empty()) return fail(fmt::format("{} needs a file path", verb));
            cmd.verb = verb == "dump" ? ScriptCommand::Verb::Dump : ScriptCommand::Verb::Screenshot;
            cmd.argument = std::string(rest);
        } else {
            return fail(fmt::format("unknown command \"{}\"", verb));
        }
        out.push_back(std::move(cmd));
    }
    return out;
}

std::optional<std::vector<ScriptCommand>> Script::load(const std::string& path, ScriptError& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {  // opens, and reads as nothing
        error.line = 0;
        error.message = fmt::format("\"{}\" is a folder, not a script", path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error.line = 0;
        error.message = fmt::format("cannot read \"{}\"", path);
        return std::nullopt;
    }
    std::stringstream ss;
    // An empty file sets the failbit of `ss`, which is not tested, so it parses as a script
    // without commands.
    ss << in.rdbuf();
    if (in.bad()) {
        error.line = 0;
        error.message = fmt::format("cannot read \"{}\"", path);
        return std::nullopt;
    }
    return parse(ss.str(), error);
}

// ---------------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands) {
    // Stable, so commands on the same frame keep their script order, such as a press followed by a
    // release.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    size_t inputs = 0;
    for (const auto& c : commands) inputs += !isCapture(c);
    commands_.reserve(inputs);
    for (auto& c : commands) {
        if (isCapture(c)) {
            captures_.push_back(std::move(c));
            continue;
        }
        Step s{c.frame, c.line, c.point, 0, c.verb};
        // Only a tap carries text. It is kept in names_ and the step holds its index; beginFrame()
        // does not read `name` for other verbs.
        if (c.verb == ScriptCommand::Verb::Tap) {
            s.name = static_cast<uint32_t>(names_.size());
            names_.push_back(std::move(c.argument));
        }
        commands_.push_back(s);
    }
}

// The frame a run must reach to finish the script, or 0 for an empty one. A tap needs one frame
// more for its release, so a tap on frame 10 gives 11 even if nothing else follows.
int ScriptRunner::lastFrame() const {
    int last = 0;
    if (!commands_.empty()) last = commands_.back().frame;
    if (!captures_.empty()) last = std::max(last, captures_.back().frame);
    for (auto& c : commands_)
        if (c.verb == ScriptCommand::Verb::Tap) last = std::max(last, c.frame + 1);
    for (auto& r : releases_) last = std::max(last, r.frame);
    return last;
}

// Ask before endFrame(), which moves the cursor past the captures it writes. A capture from an
// earlier frame that is still waiting also counts.
bool ScriptRunner::hasCaptureAt(int frame) const {
    return nextCapture_ < captures_.size() && captures_[nextCapture_].frame <= frame;
}

// Each axis scales on its own: on a 540 x 960 output, layout (160, 284.5) becomes pixel (270,
// 480).
Vec2 ScriptRunner::layoutToPixel(Vec2 layout, int w, int h) {
    return {layout.x / kLayoutWidth * float(w), layout.y / kLayoutHeight * float(h)};
}

// Finds the pixel to tap for an object: the centre of its UI rectangle, else of its collider, else
// of its renderer's bounds, and its bare position when it has none of these. Returns nothing when
// the object is not found, or when there is neither a camera nor a usable size.
std::optional<Vec2> ScriptRunner::screenPointOf(Scene& scene, std::string_view name, int w, int h) {
    Object* o = scene.find(name);
    if (!o) return std::nullopt;
    Vec3 world = o->transform().position();
    Rect r;
    if (auto* ui = o->getComponent<UiElement>()) {
        Rect wr = ui->worldRect();
        world.x = wr.x + wr.w * 0.5f;
        world.y = wr.y + wr.h * 0.5f;
    } else if (auto* box = o->getComponent<BoxCollider2D>()) {
        // The offset is in the object's own space, so it goes through the transform to reach world
        // space.
        Vec3 c = o->transform().transformPoint(Vec3(box->offset.x, box->offset.y, 0));
        world.x = c.x;
        world.y = c.y;
    } else if (auto* ren = o->getComponent<Renderer>(); ren && ren->worldBounds(r)) {
        world.x = r.x + r.w * 0.5f;
        world.y = r.y + r.h * 0.5f;
    }
    if (Camera* cam = Camera::main()) return cam->worldToScreen(world);
    // No camera: the default orthographic view centred on the world origin (pixel y down).
    if (w <= 0 || h <= 0) return std::nullopt;
    // At 540 x 960 halfW is about 0.8. The world origin lands on pixel (270, 480), and a world y
    // of 1.4225 on the top edge, y 0.
    float halfW = kDefaultOrthographicSize * float(w) / float(h);
    return Vec2((world.x / halfW + 1.f) * 0.5f * float(w), (1.f - world.y / kDefaultOrthographicSize) * 0.5f * float(h));
}

// Feeds the input due by this frame. Steps left from frames that were passed over are played now,
// not dropped.
void ScriptRunner::beginFrame(int frame, Scene& scene, int w, int h) {
    // Releases of earlier taps come first, so a tap on frame F and another on F+1 both land.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->frame <= frame) {
            // Released at the pixel that was pressed, even if the object has moved since.
            Input::releaseAt(it->pixel);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        const Step& c = commands_[next_++];
        switch (c.verb) {
            case ScriptCommand::Verb::Tap: {
                const std::string& name = names_[c.name];
                // Looked up when the tap is played, so the object may have been created or moved
                // during the run. If it is missing, the failure is counted, no release is queued,
                // and the script goes on.
                auto p = screenPointOf(scene, name, w, h);
                if (!p) {
                    Log::errorf("script line {}: no active object named \"{}\" to tap", c.line, name);
                    ++failures_;
                    break;
                }
                Input::moveTo(*p);
                Input::pressAt(*p);
                // Counted from the frame being played, not the one in the script, so a late tap is
                // also held for one frame.
                releases_.push_back({frame + 1, *p, c.line});
                break;
            }
            case ScriptCommand::Verb::Press: {
                Vec2 p = layoutToPixel(c.point, w, h);
                Input::moveTo(p);
                Input::pressAt(p);
                break;
            }
            case ScriptCommand::Verb::Move: Input::moveTo(layoutToPixel(c.point, w, h)); break;
            case ScriptCommand::Verb::Release: {
                Vec2 p = layoutToPixel(c.point, w, h);
                Input::moveTo(p);
                Input::releaseAt(p);
                break;
            }
            case ScriptCommand::Verb::KeyBack: Input::pressBack(); break;
            // Captures set for the same frame are not written either, since endFrame() is not
            // reached.
            case ScriptCommand::Verb::Kill:
                // Killed as a phone kills an app: no quit, no flush, nothing of this frame saved.
                std::raise(SIGKILL);
                break;
            default: break;
        }
    }
}

// Writes the captures due by this frame, in script order, after beginFrame() has played the
// frame's input. A file that cannot be written is logged and counted, and the later ones are still
// tried.
void ScriptRunner::endFrame(int frame, Scene& scene) {
    while (nextCapture_ < captures_.size() && captures_[nextCapture_].frame <= frame) {
        const ScriptCommand& c = captures_[nextCapture_++];
        bool ok = c.verb == ScriptCommand::Verb::Dump ? writeDump(scene, c.argument)
                                                      : RenderSystem::saveScreenshot(c.argument);
        if (!ok) {
            Log::errorf("script line {}: could not write \"{}\"", c.line, c.argument);
            ++failures_;
        }
    }
}

// Reports each step, capture and release the run did not get to, counting each as a failure. A tap
// on the last frame shows up here through its release, due one frame later. Both cursors end past
// their lists and releases_ is emptied, so a second call adds nothing.
void ScriptRunner::finish() {
    auto unreached = [&](int line, int frame, std::string_view what) {
        Log::errorf("script line {}: the run ended before frame {}; {} not done", line, frame, what);
        ++failures_;
    };
    for (; next_ < commands_.size(); ++next_) unreached(commands_[next_].line, commands_[next_].frame, "command");
    for (; nextCapture_ < captures_.size(); ++nextCapture_)
        unreached(captures_[nextCapture_].line, captures_[nextCapture_].frame,
                  captures_[nextCapture_].verb == ScriptCommand::Verb::Dump ? "dump" : "screenshot");
    for (const auto& r : releases_) unreached(r.line, r.frame, "the tap's release");
    releases_.clear();
}

}  // namespace rt
