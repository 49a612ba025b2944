// The scene dump: what is listed, how placement and state read, and what stays out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "runtime/app/Dump.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/TextLabel.h"

namespace {

// A component with state of its own, and one without a registered name.
class Counter : public rt::Component {
public:
    int hits = 7;
    void dumpTo(nlohmann::json& out) const override { out["hits"] = hits; }
    std::string_view typeName() const override { return "Counter"; }
};
class Plain : public rt::Component {};

// Returns the first object with this path, or null. The pointer leads into the given dump and is
// good only while that dump lives unchanged. The dump is const, so the "objects" key must exist:
// indexing a const object by a missing key is not allowed.
const nlohmann::json* byPath(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

TEST(AppDump, ListsVisibleObjectsWithWorldPlacementAndState) {
    rt::Scene scene;
    scene.makeCurrent();
    rt::Object* root = scene.createObject("Root");
    root->transform().setLocalPosition({1, 2, 3});
    root->transform().setLocalScale({2, 2, 1});
    rt::Object* child = scene.createObject("Child", root);
    child->transform().setLocalPosition({0.5f, 0, 1});
    child->transform().setLocalScale({3, 4, 1});
    auto* label = child->addComponent<rt::TextLabel>();
    label->text = "Stage 1";
    label->color = {1, 0, 0, 0.5f};
    child->addComponent<Counter>();
    // A second component of the same type, with a different value, shows that the two states do
    // not overwrite each other.
    child->addComponent<Counter>()->hits = 8;
    child->addComponent<Plain>();

    rt::Object* folded = scene.createObject("Folded", root);
    // Only the parent is switched off; the child keeps its own active flag, which is why its two
    // flags differ below.
    folded->setActive(false);
    scene.createObject("Inside", folded);

    rt::Object* secret = scene.createObject("Secret");
    secret->hidden = true;
    scene.createObject("UnderSecret", secret);

    // Emptied first so that the line found in the dump is this test's own. Echo is off just for
    // the deliberate error; the log still records it.
    rt::Log::clear();
    rt::Log::setEcho(false);
    rt::Log::error("a loud line");
    rt::Log::setEcho(true);

    nlohmann::json d = rt::dumpScene(scene);
    ASSERT_TRUE(d.contains("frame"));
    ASSERT_TRUE(d["objects"].is_array());

    const auto* c = byPath(d, "Root/Child");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["name"], "Child");
    // The other axes: y is 2 + 0 x 2 = 2 and z is 3 + 1 x 1 = 4.
    EXPECT_EQ((*c)["position"], nlohmann::json::array({2.f, 2.f, 4.f}));  // world: 1 + 0.5 x 2
    EXPECT_EQ((*c)["scale"], nlohmann::json::array({3.f, 4.f, 1.f}));     // local
    EXPECT_EQ((*c)["text"], "Stage 1");
    EXPECT_EQ((*c)["color"], nlohmann::json::array({1.f, 0.f, 0.f, 0.5f}));
    const auto& types = (*c)["components"];
    // The two counters are listed separately, in the order they were added: TextLabel, Counter,
    // Counter, Plain.
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], "TextLabel");
    EXPECT_EQ(types[1], "Counter");
    EXPECT_NE(types[3].get<std::string>().find("Plain"), std::string::npos);  // unregistered: C++ name
    EXPECT_EQ((*c)["state"]["Counter"]["hits"], 7);
    // The first of a type keeps the bare name as its key, and the second gets "#2".
    EXPECT_EQ((*c)["state"]["Counter#2"]["hits"], 8);

    const auto* inside = byPath(d, "Root/Folded/Inside");
    ASSERT_NE(inside, nullptr);  // inactive objects are listed, with their flags
    EXPECT_EQ((*inside)["activeSelf"], true);
    EXPECT_EQ((*inside)["activeInHierarchy"], false);

    EXPECT_EQ(byPath(d, "Secret"), nullptr);  // hidden objects and everything under them
    EXPECT_EQ(byPath(d, "Secret/UnderSecret"), nullptr);

    bool found = false;
    for (const auto& l : d["log"]) found = found || l.get<std::string>().find("a loud line") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(AppDump, UnwritablePathReportsFailure) {
    rt::Scene scene;
    scene.makeCurrent();
    rt::Log::setEcho(false);
    // The directory does not exist, so the file cannot even be opened; the caller gets false.
    EXPECT_FALSE(rt::writeDump(scene, "/nonexistent-dir/holdline/dump.json"));
    rt::Log::setEcho(true);
}

// Bytes that are not UTF-8 (a damaged store key in a log line, an odd file name) are
// replaced in the dump, which is still written whole.
TEST(AppDump, BytesThatAreNotUtf8AreReplaced) {
    rt::Scene scene;
    scene.makeCurrent();
    // 0xFF can never occur in UTF-8, while E2 82 is a three-byte character missing its last byte.
    // That cut pair becomes one replacement character, not two.
    scene.createObject("bad\xFFname")->addComponent<rt::TextLabel>()->text = "cut \xE2\x82";
    rt::Log::clear();
    rt::Log::setEcho(false);
    rt::Log::error("key \"gold\xFE\" damaged");
    const std::string path = testing::TempDir() + "holdline-dump-utf8.json";
    ASSERT_TRUE(rt::writeDump(scene, path));
    rt::Log::setEcho(true);

    std::ifstream in(path, std::ios::binary);
    // The parser throws on malformed UTF-8, so reading the file back is itself a check.
    nlohmann::json d = nlohmann::json::parse(in);  // valid JSON, valid UTF-8
    // The path is cleaned like the name, so the lookup needs the replacement character, EF BF BD.
    const nlohmann::json* o = byPath(d, "bad\xEF\xBF\xBDname");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ((*o)["text"], "cut \xEF\xBF\xBD");
    bool found = false;
    for (const auto& l : d["log"]) found = found || l.get<std::string>().find("gold\xEF\xBF\xBD") != std::string::npos;
    EXPECT_TRUE(found);
    std::remove(path.c_str());
}

TEST(AppDump, FullDiskReportsFailure) {
    rt::Scene scene;
    scene.makeCurrent();
    rt::Log::setEcho(false);
    // On Linux this device opens normally and then fails each write with "no space left", so the
    // failure shows only when data is written out, unlike the missing directory above.
    EXPECT_FALSE(rt::writeDump(scene, "/dev/full"));
    rt::Log::setEcho(true);
}
