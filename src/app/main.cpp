// holdline: the command line, then the game in a window or headless.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/Register.h"
#include "runtime/app/App.h"
#include "runtime/app/Script.h"

namespace {

// "540x960" -> 540, 960. Sizes from 1 to 8192 pixels.
bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x only: "5x6x7" leaves "6x7" as the second half, which fails below
    // because the number stops before the end of its text.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto num = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars skips no spaces and accepts no plus sign, and the check on p refuses trailing
        // characters, so " 540" and "540px" both fail. The width may already be written when the
        // height fails, so the outputs count only on true.
        return !s.empty() && ec == std::errc() && p == s.data() + s.size() && out >= 1 && out <= 8192;
    };
    std::string_view all(text);
    return num(all.substr(0, x), w) && num(all.substr(x + 1), h);
}

}  // namespace

// Options bind to variables here and are filled by the parse; checks that span several options
// follow it. Bad usage returns 2, otherwise the exit code is that of App::run.
int main(int argc, char** argv) {
    CLI::App cli{"holdline: hold the wall against the waves, one tap at a time.", "holdline"};
    rt::AppOptions opts;
    std::string size;

    cli.set_version_flag("--version", std::string("holdline ") + HOLDLINE_VERSION, "Print the version and exit");
    cli.add_flag("--headless", opts.headless, "Run without a window or sound (software drawing, fixed steps)");
    cli.add_option("--frames", opts.frames, "Frame steps to run, then quit (headless: default the script's last frame)")
        ->check(CLI::Range(1, rt::Script::maxFrame));
    // The number parser would take "-1" as a huge unsigned seed, and a seed past 64 bits as
    // the largest one: only digits that fit in 64 bits pass.
    const CLI::Validator seedDigits(
        [](std::string& v) {
            uint64_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Twenty digits can still overflow: 18446744073709551616 passes the digit test but
            // gives a range error in ec.
            bool ok = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos && ec == std::errc() &&
                      p == v.data() + v.size();
            // For a CLI11 validator an empty string means accepted; any other text is the error
            // message.
            return ok ? std::string() : "a seed is a whole number from 0 to 18446744073709551615";
        },
        "", "unsigned");
    auto* seed = cli.add_option("--seed", opts.seed, "Seed of the random source (headless default 0)")->check(seedDigits);
    cli.add_option("--save-dir", opts.saveDir, "Folder of the save file holdline.db (else $HOLDLINE_SAVE_DIR)");
    cli.add_option("--script", opts.scriptPath, "Automation script: lines of FRAME VERB ARGS");
    cli.add_option("--screenshot", opts.screenshotPath, "Write a PNG of the last frame");
    cli.add_option("--dump", opts.dumpPath, "Write the scene as JSON after the last frame");
    auto* sizeOption = cli.add_option("--size", size, "Window or headless size WxH (default 540x960)");
    // Draw benchmarks and tests of the camera hooks want every frame drawn.
    cli.add_flag("--draw-every-frame", opts.drawEveryFrame,
                 "Headless: draw every frame (else only the last one when --screenshot is given, and the "
                 "frames of a script's screenshot and dump; camera pre-cull and post-render hooks run only "
                 "on drawn frames)");
    std::string renderer = "auto";
    cli.add_option("--renderer", renderer,
                   "Window drawing: auto (the GPU, unless it is a software rasteriser: then our own software "
                   "drawing), gpu or software (default auto)")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
    // The empty group name keeps this option out of the help text while it still parses.
    cli.add_option("--scene", opts.scenePath, "Scene to load (resource path or .json file)")->group("");

    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one, or --help would be reported as an error with
        // code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "holdline: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }

    if (sizeOption->count() > 0 && !parseSize(size, opts.width, opts.height)) {
        std::fprintf(stderr, "holdline: --size: \"%s\" is not WxH (1 to 8192 each)\n", size.c_str());
        return 2;
    }
    // The range check refuses any given count below 1, so a negative value here means --frames was
    // absent.
    if (opts.headless && opts.frames < 0 && opts.scriptPath.empty()) {
        std::fprintf(stderr, "holdline: --headless needs --frames N or a --script to know when to stop\n");
        return 2;
    }
    opts.renderer = rt::parseRendererChoice(renderer).value_or(rt::RendererChoice::Auto);
    // The count, not the value, tells an explicit "--seed 0" from no seed at all.
    opts.seedGiven = seed->count() > 0;

    return rt::App::run(opts, &registerGameComponents);
}
