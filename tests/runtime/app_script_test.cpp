// Automation scripts: what a line means, and which lines are refused (with their number).
#include <gtest/gtest.h>

#include "runtime/app/Script.h"

using rt::Script;
using rt::ScriptCommand;
using rt::ScriptError;
using Verb = ScriptCommand::Verb;

TEST(AppScript, ReadsEveryVerbSkippingCommentsAndBlankLines) {
    const char* text =
        "# a comment\n"
        "\n"
        "  12 tap Button Go  \n"
        "3 press 160 284.5\r\n"
        "4 release -1.5 600\n"
        "   # indented comment\n"
        "5 key back\n"
        "6 screenshot out/shot one.png\n"
        "7 dump d.json\n"
        "8 move 20.5 -3";  // no final newline
    ScriptError err;
    auto cmds = Script::parse(text, err);
    ASSERT_TRUE(cmds) << err.message;
    // Ten lines give seven commands, since two comments and one blank line yield none. The
    // assertion stops the test here on a wrong count, because the indexing below would otherwise
    // read past the end.
    ASSERT_EQ(cmds->size(), 7u);
    const auto& c = *cmds;
    EXPECT_EQ(c[0].verb, Verb::Tap);
    EXPECT_EQ(c[0].frame, 12);
    EXPECT_EQ(c[0].argument, "Button Go");  // names may hold blanks; the ends are trimmed
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].verb, Verb::Press);
    EXPECT_FLOAT_EQ(c[1].point.x, 160.f);
    // This line ends in \r\n, so the carriage return must not spoil the second number.
    EXPECT_FLOAT_EQ(c[1].point.y, 284.5f);
    EXPECT_EQ(c[2].verb, Verb::Release);
    EXPECT_FLOAT_EQ(c[2].point.x, -1.5f);
    EXPECT_EQ(c[3].verb, Verb::KeyBack);
    EXPECT_EQ(c[4].verb, Verb::Screenshot);
    EXPECT_EQ(c[4].argument, "out/shot one.png");
    EXPECT_EQ(c[5].verb, Verb::Dump);
    EXPECT_EQ(c[5].line, 9);
    EXPECT_EQ(c[6].verb, Verb::Move);
    EXPECT_FLOAT_EQ(c[6].point.x, 20.5f);
    EXPECT_FLOAT_EQ(c[6].point.y, -3.f);
}

// The result must hold a value that is an empty list; a result without a value would mean the
// script was refused.
TEST(AppScript, EmptyScriptIsValid) {
    ScriptError err;
    auto cmds = Script::parse("\n# nothing\n\n", err);
    ASSERT_TRUE(cmds);
    EXPECT_TRUE(cmds->empty());
}

TEST(AppScript, RefusesBadLinesNamingTheLine) {
    struct Case {
        const char* badLine;
        const char* hint;
    };
    const Case cases[] = {
        {"0 tap Go", "frame"},            // frames count from 1
        {"-3 tap Go", "frame"},
        {"x tap Go", "frame"},
        {"2.5 tap Go", "frame"},
        {"99999999999 tap Go", "frame"},  // out of range
        {"2147483647 tap Go", "frame"},   // beyond --frames' own limit (its release would overflow)
        {"100000001 dump d.json", "100000000"},
        {"4", "command"},
        {"4 jump", "jump"},
        {"4 tap", "name"},
        {"4 press 10", "X Y"},
        {"4 press 10 nan", "X Y"},
        {"4 press 10 20 30", "X Y"},
        {"4 release a b", "X Y"},
        {"4 move 10", "X Y"},
        {"4 move 10 20 30", "X Y"},
        {"4 key home", "back"},
        {"4 key back now", "back"},
        {"4 dump", "path"},
        {"4 screenshot", "path"},
        {"4 TAP Go", "TAP"},              // verbs are lower case
    };
    for (const auto& c : cases) {
        // The bad line is always the fourth, behind a good command, a comment and a blank line, so
        // a count of commands alone would report 2 instead of 4. The good line after it must not
        // rescue the script.
        std::string text = std::string("1 key back\n# fine\n\n") + c.badLine + "\n5 tap Go\n";
        ScriptError err;
        auto cmds = Script::parse(text, err);
        EXPECT_FALSE(cmds) << c.badLine;
        EXPECT_EQ(err.line, 4) << c.badLine;
        EXPECT_NE(err.message.find("line 4"), std::string::npos) << err.message;
        // The hint is any part of the message: the offending word for "4 jump", the missing piece
        // for "4 tap".
        EXPECT_NE(err.message.find(c.hint), std::string::npos) << c.badLine << " -> " << err.message;
    }
}

TEST(AppScript, MissingFileIsAnError) {
    ScriptError err;
    EXPECT_FALSE(Script::load("/nonexistent/holdline/script.txt", err));
    EXPECT_NE(err.message.find("script.txt"), std::string::npos);
    // A folder opens and reads as nothing: it is no empty script.
    EXPECT_FALSE(Script::load(testing::TempDir(), err));
    // The same err still held the first failure, whose path has no "folder" in it, so a match
    // shows the message was replaced.
    EXPECT_NE(err.message.find("folder"), std::string::npos);
}

TEST(AppScript, ByteOrderMarkAtTheStartIsSkipped) {
    ScriptError err;
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // "\xBF3" would be read as one oversized escape. Frame 100000000 is the highest accepted; the
    // table of bad lines refuses 100000001.
    auto cmds = Script::parse("\xEF\xBB\xBF" "3 tap Go\n100000000 key back\n", err);
    ASSERT_TRUE(cmds) << err.message;
    ASSERT_EQ(cmds->size(), 2u);
    EXPECT_EQ((*cmds)[0].frame, 3);
    EXPECT_EQ((*cmds)[1].frame, 100000000);
    // Anywhere else it is a bad frame, shown as it is.
    EXPECT_FALSE(Script::parse("1 key back\n\xEF\xBB\xBF" "3 tap Go\n", err));
    EXPECT_EQ(err.line, 2);
}

TEST(AppScript, LayoutPointsMapOntoTheLayoutsFrame) {
    // The 320 x 569 layout covers the frame it is fitted to (the pixels given); y runs down.
    auto p = rt::ScriptRunner::layoutToPixel({160, 284.5f}, 540, 960);
    // 160 / 320 x 540 = 270 across and 284.5 / 569 x 960 = 480 down, the middle of both.
    EXPECT_FLOAT_EQ(p.x, 270.f);
    EXPECT_FLOAT_EQ(p.y, 480.f);
    auto q = rt::ScriptRunner::layoutToPixel({320, 569}, 1000, 1000);
    // In a square frame each axis has its own scale, 1000 / 320 and 1000 / 569, so the far corner
    // still meets the far corner.
    EXPECT_FLOAT_EQ(q.x, 1000.f);
    EXPECT_FLOAT_EQ(q.y, 1000.f);
}

TEST(AppScript, LastFrameCountsTheReleaseOfAFinalTap) {
    ScriptError err;
    auto cmds = Script::parse("9 dump a.json\n3 key back\n10 tap Go\n", err);
    ASSERT_TRUE(cmds);
    rt::ScriptRunner runner(std::move(*cmds));
    // A tap is released one frame after its press, so frame 10 needs frame 11. The lines are out
    // of order, so the answer has to come from the highest frame.
    EXPECT_EQ(runner.lastFrame(), 11);
}
