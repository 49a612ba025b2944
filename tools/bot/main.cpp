// holdline_bot: plays the game headless in this process and reports what it saw.
//   holdline_bot --seed 3 --stages 1000 --save-dir /tmp/bot
// Exit status 0 when every invariant held and no unexpected error line was logged, else 1.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "Bot.h"

// Parses the options, prepares the save folder, plays one whole run through bot::Bot and turns the
// returned Report into printed text and an exit status. The folder has to exist, and be emptied if
// asked, before the bot is built on it. Everything printed comes from the Report and the options,
// so the bot is already gone by then.
int main(int argc, char** argv) {
    CLI::App cli{"holdline_bot: plays holdline headless, checking the save after every stage", "holdline_bot"};
    bot::Options opt;
    cli.add_option("--seed", opt.seed, "Seed of the bot and of the game");
    cli.add_option("--stages", opt.stages, "Stage ends (clears and defeats) to play")->check(CLI::Range(1, 1000000));
    cli.add_option("--max-frames", opt.maxFrames, "Stop after this many frames (0: no limit)");
    cli.add_option("--save-dir", opt.saveDir, "Folder of the save store")->required();
    cli.add_flag("--far", opt.farSave, "Start from a save far into the game");
    cli.add_option("--digest-log", opt.digestLog, "Append the store's digest before every commit to this file");
    cli.add_flag("--quiet", opt.quiet, "No progress lines");
    bool mustFinish = false;
    cli.add_flag("--must-finish", mustFinish, "Fail when the stages are not all played within --max-frames");
    bool fresh = false;
    cli.add_flag("--fresh", fresh, "Start from an empty save folder (its holdline.db files are removed first)");
    // Returns from main on a bad option and also on --help, so neither case creates or empties a
    // folder.
    CLI11_PARSE(cli, argc, argv);
    std::filesystem::create_directories(opt.saveDir);
    // The test matches names that begin with holdline.db, so side files such as holdline.db-wal go
    // too; other files in the folder stay.
    if (fresh)
        for (const auto& e : std::filesystem::directory_iterator(opt.saveDir))
            if (e.path().filename().string().rfind("holdline.db", 0) == 0) std::filesystem::remove(e.path());

    // Declared outside the block so that it outlives the bot, whose destructor runs before the
    // first line is printed.
    bot::Report r;
    {
        bot::Bot b(opt);
        r = b.run();
    }
    std::printf("stages ended %d (cleared %d), highest stage %d, frames %lld (%.2f game hours), wall %.1f s\n",
                r.stagesEnded, r.stagesCleared, r.highestStage, static_cast<long long>(r.frames), r.gameHours,
                r.wallSeconds);
    std::printf("resident memory %ld kB after the first stage, %ld kB at the end\n", r.rssStartKb, r.rssEndKb);
    std::printf("played:");
    for (const auto& [name, n] : r.played) std::printf(" %s %lld;", name.c_str(), n);
    std::printf("\n");
    std::printf("error lines %d\n", r.errorLines);
    for (const auto& e : r.errors) std::printf("  error: %s\n", e.c_str());
    for (const auto& f : r.failures) std::printf("  FAILED: %s\n", f.c_str());
    // Defeats count as well as clears. With 12 of 30 stage ends at the frame limit, the status is
    // still 0 unless --must-finish was given, which makes it 1.
    bool finished = r.stagesEnded >= opt.stages;
    if (mustFinish && !finished)
        std::printf("  FAILED: only %d of %d stage ends within %lld frames\n", r.stagesEnded, opt.stages,
                    static_cast<long long>(opt.maxFrames));
    return r.failures.empty() && r.errorLines == 0 && (finished || !mustFinish) ? 0 : 1;
}
