// Templates and scene files to objects: fields, components, children, nesting, and errors
// that name the file and the place while the rest still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/resources/Resources.h"

namespace {

using nlohmann::json;
using rt::Object;

// Test component that records what the loader handed it and what the scene looked like when its
// create hook ran, so the tests can check both the values and the order of the build.
struct TplProbe : rt::Component {
    int count = 0;
    std::string label;
    bool created = false;
    bool sawSibling = false;
    void onCreate() override {
        created = true;
        // Looks up a child of the root while the hook runs. On the root's probe this is true only
        // if the children already exist and can be found, so it tells a build that finishes the
        // tree first from one that creates as it goes.
        sawSibling = object()->scene().find("Sibling") != nullptr;
    }
    bool setProperty(std::string_view key, const json& v, std::string& error) override {
        if (key == "count") {
            // The comma expression fills the error text and then yields false. The tests expect
            // the loader to put the place and "TplProbe.count: " in front of this text, so it
            // holds only the reason.
            if (!v.is_number_integer()) return (error = "expected an integer"), false;
            count = v.get<int>();
            return true;
        }
        if (key == "label") {
            if (!v.is_string()) return (error = "expected a text"), false;
            label = v.get<std::string>();
            return true;
        }
        // Keys not handled above go to the base class. The "unknown property kept" case relies on
        // this: "colour" is logged but the object stays, while a false return from a bad "count"
        // drops the object.
        return Component::setProperty(key, v, error);
    }
    std::string_view typeName() const override { return "TplProbe"; }
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any instantiate call, since templates name the component by this
        // string.
        rt::ComponentRegistry::add<TplProbe>("TplProbe");
        rt::Log::setEcho(false);
        rt::Log::clear();
        savedRoot = rt::Resources::root();
        // Process id and test name keep tests running in parallel out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("holdline_tpl_" + std::to_string(::getpid()) + "_" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "templates");
    }
    void TearDown() override {
        // The resource root, the cache and the sorting layers are static state that outlives the
        // fixture, so they are put back here; otherwise a later test could read this directory's
        // templates or layers.
        rt::Resources::setRoot(savedRoot);
        rt::Resources::clearCache();
        rt::Layers::setSortingLayers({});
        std::filesystem::remove_all(dir);
    }
    // Overwrites a file below dir; its folder must exist already. The temporary stream closes at
    // the end of the statement, so the text is on disk before the next call reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    rt::Scene scene;
    std::string savedRoot;
    std::filesystem::path dir;
};

TEST_F(Templates, BuildsFieldsComponentsAndChildrenThenCreates) {
    // Named before the build so that "layer": "UI" in the template resolves to 5.
    rt::Layers::setName(5, "UI");
    json t = json::parse(R"({
        "name": "Root", "position": [1, 2, 3], "scale": [2, 2], "rotation": 90, "layer": "UI",
        "components": [{"type": "TplProbe", "count": 3, "label": "hi", "enabled": false}],
        "children": [
            {"name": "Sibling", "components": [{"type": "TplProbe"}]},
            {"name": "Off", "active": false, "components": [{"type": "TplProbe"}],
             "children": [{"name": "Deep"}]}
        ]})");
    // The last argument is only a label for the text's origin; it appears at the front of the
    // logged messages in the next test.
    Object* root = scene.instantiate(t, nullptr, "probe.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rt::Log::errorCount(), 0u);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform().localPosition(), (rt::Vec3{1, 2, 3}));
    // The template gives two scale numbers, and z stays 1.
    EXPECT_EQ(root->transform().localScale(), (rt::Vec3{2, 2, 1}));
    EXPECT_EQ(root->transform().localRotation(), 90);
    auto* p = root->getComponent<TplProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "hi");
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->created);
    EXPECT_TRUE(p->sawSibling);  // create hooks run once the whole tree is built
    Object* off = root->findChild("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->getComponent<TplProbe>()->created);  // waits for its activation
    EXPECT_NE(root->findChild("Off/Deep"), nullptr);          // inactive children are found
    EXPECT_EQ(scene.find("Root/Off"), nullptr);                // lookups see active objects only
    EXPECT_EQ(scene.find("Deep"), nullptr);
    EXPECT_EQ(scene.find("Root/Sibling"), root->findChild("Sibling"));
    off->setActive(true);
    // Activation runs the waiting create hook within the call; no frame is stepped before the
    // check.
    EXPECT_TRUE(off->getComponent<TplProbe>()->created);
    EXPECT_EQ(scene.find("Deep"), root->findChild("Off/Deep"));
}

TEST_F(Templates, ABadObjectIsSkippedWithItsPlaceAndTheRestLoads) {
    struct Case {
        const char* label;
        const char* badChild;
        const char* logged;
        bool childKept;
    };
    // A fault in a component's type or in a value removes the whole object; an unknown property is
    // the one case here that keeps it.
    const Case cases[] = {
        {"unknown component", R"({"name": "Bad", "components": [{"type": "Nope"}]})",
         R"(probe.json: children[1]/components[0]: unknown component "Nope")", false},
        {"wrong property type", R"({"name": "Bad", "components": [{"type": "TplProbe", "count": "three"}]})",
         "probe.json: children[1]/components[0]: TplProbe.count: expected an integer", false},
        {"wrong field type", R"({"name": "Bad", "position": "here"})", "probe.json: children[1]/position:", false},
        {"component without type", R"({"name": "Bad", "components": [{"count": 1}]})",
         "probe.json: children[1]/components[0]:", false},
        {"unknown property kept", R"({"name": "Bad", "components": [{"type": "TplProbe", "colour": 1}]})",
         R"(unknown TplProbe property "colour")", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rt::Log::clear();
        // The bad child goes between A and C, which makes its place children[1] and shows that
        // siblings on both sides, and D below C, still load.
        json t = json::parse(std::string(R"({"name": "Root", "children": [{"name": "A"}, )") + c.badChild +
                             R"(, {"name": "C", "children": [{"name": "D"}]}]})");
        Object* root = scene.instantiate(t, nullptr, "probe.json");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(rt::Log::contains(c.logged)) << (rt::Log::lines().empty() ? "" : rt::Log::lines().back().text);
        EXPECT_GE(rt::Log::errorCount(), 1u);
        EXPECT_NE(root->findChild("A"), nullptr);
        EXPECT_NE(root->findChild("C/D"), nullptr);
        EXPECT_EQ(root->findChild("Bad") != nullptr, c.childKept);
        // Removes this case's tree, so each case starts with no objects left from the one before.
        scene.destroyImmediate(root);
    }
}

TEST_F(Templates, NestedTemplatesApplyTheOuterFieldsAndStopOnLoops) {
    write("templates/base.json", R"({"name": "Base", "components": [{"type": "TplProbe", "count": 1, "label": "base"}],
                                     "children": [{"name": "Inner"}]})");
    write("templates/loop.json", R"({"template": "templates/loop"})");
    rt::Resources::setRoot(dir.string());
    rt::Resources::clearCache();
    // The outer component has the same type as the one in base, so it is merged into it: count
    // goes from 1 to 7, label keeps "base", and there is still one probe. Children are added
    // instead, giving Inner and Extra.
    Object* d = scene.instantiate(json::parse(R"({"template": "templates/base", "name": "Derived", "position": [5, 0],
        "components": [{"type": "TplProbe", "count": 7}], "children": [{"name": "Extra"}]})"), nullptr, "outer.json");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name(), "Derived");
    EXPECT_EQ(d->transform().localPosition().x, 5);
    ASSERT_EQ(d->getComponents<TplProbe>().size(), 1u);
    EXPECT_EQ(d->getComponent<TplProbe>()->count, 7);
    EXPECT_EQ(d->getComponent<TplProbe>()->label, "base");
    EXPECT_NE(d->findChild("Inner"), nullptr);
    EXPECT_NE(d->findChild("Extra"), nullptr);
    EXPECT_NE(scene.instantiate("templates/base"), nullptr);

    rt::Log::clear();
    // The template names itself, so building it would never end. The nesting limit stops it, and
    // the caller gets null rather than a partial object.
    EXPECT_EQ(scene.instantiate("templates/loop"), nullptr);
    EXPECT_TRUE(rt::Log::contains("nested too deep"));
}

TEST_F(Templates, SceneFilesSetLayersAndReportBadJsonWithFileAndLine) {
    write("scene.json", R"({"sortingLayers": ["Default", "World", "UI"], "layers": {"8": "Outline"},
        "objects": [{"name": "First"}, {"name": "Broken", "components": [{"type": "Nope"}]}, {"name": "Last"}]})");
    std::string path = (dir / "scene.json").string();
    ASSERT_TRUE(scene.loadSceneFile(path));
    // The index is the position in the file's list: Default 0, World 1, UI 2. An unknown name also
    // gives 0, the same as Default.
    EXPECT_EQ(rt::Layers::sortingLayerIndex("UI"), 2);
    EXPECT_EQ(rt::Layers::sortingLayerIndex("Missing"), 0);
    EXPECT_EQ(rt::Layers::nameToLayer("Outline"), 8);
    EXPECT_TRUE(rt::Log::contains(path + ": objects[1]/components[0]: unknown component \"Nope\""));
    EXPECT_NE(scene.find("First"), nullptr);
    EXPECT_EQ(scene.find("Broken"), nullptr);
    EXPECT_NE(scene.find("Last"), nullptr);

    write("bad.json", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}\n");
    rt::Log::clear();
    std::string bad = (dir / "bad.json").string();
    EXPECT_FALSE(scene.loadSceneFile(bad));
    EXPECT_TRUE(rt::Log::contains(bad + ": line 3")) << rt::Log::lines().back().text;
}

}  // namespace

namespace {

// `levels` objects, each the only child of the one before.
std::string nested(int levels) {
    std::string s;
    // nested(2) gives L0 holding L1 holding {}, so the result has levels + 1 objects. The
    // innermost {} is the only empty pair in the text, which the chained test uses as its place to
    // insert.
    for (int i = 0; i < levels; ++i) s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

TEST_F(Templates, ChildrenNestedPastTheLimitRefuseTheFile) {
    // Some thousands of levels ran out of stack; 64 are allowed (the game's own files use a handful).
    write("templates/deep.json", nested(3000));
    // 62 named objects and the innermost {} make 63, just within the limit.
    write("templates/fine.json", nested(62));
    write("templates/uses_deep.json", R"({"name": "Outer", "children": [{"template": "templates/deep"}]})");
    write("scene.json", R"({"objects": [{"name": "First"}, )" + nested(3000) + "]}");
    rt::Resources::setRoot(dir.string());
    rt::Resources::clearCache();

    EXPECT_NE(scene.instantiate("templates/fine"), nullptr);
    EXPECT_EQ(rt::Log::errorCount(), 0u);

    EXPECT_EQ(scene.instantiate("templates/deep"), nullptr);
    EXPECT_TRUE(rt::Log::contains("templates/deep.json: the template nests children deeper than 64 levels"));
    rt::Log::clear();
    Object* outer = scene.instantiate("templates/uses_deep");
    ASSERT_NE(outer, nullptr);
    // Only the reference to the refused template is dropped; the object around it is built.
    EXPECT_TRUE(outer->children().empty());
    EXPECT_TRUE(rt::Log::contains("template \"templates/deep\" nests children deeper"));

    rt::Log::clear();
    const std::string path = (dir / "scene.json").string();
    // Unlike a bad object, which is skipped alone, too deep a nesting refuses the scene before
    // anything is created, so even First, which comes earlier in the file, is missing.
    EXPECT_FALSE(scene.loadSceneFile(path));
    EXPECT_TRUE(rt::Log::contains(path + ": the scene nests children deeper than 64 levels; refused"));
    EXPECT_EQ(scene.find("First"), nullptr);  // refused whole
}

// Each template within the limit, but chained: the build still stops before the stack does.
TEST_F(Templates, TemplatesChainedDeepStopBeforeTheStack) {
    for (int i = 0; i < 20; ++i) {
        // Each file's innermost object refers to the next file, t0 to t1 and on to t19, which
        // keeps its plain {}. One file has 61 objects, within its own limit, but the chain comes
        // to 20 x 60 = 1200 levels, far past 256.
        std::string inner = i + 1 < 20 ? R"({"template": "templates/t)" + std::to_string(i + 1) + R"("})" : "{}";
        std::string s = nested(60);
        s.replace(s.find("{}"), 2, inner);
        write("templates/t" + std::to_string(i) + ".json", s);
    }
    rt::Resources::setRoot(dir.string());
    rt::Resources::clearCache();
    // Here the root is returned: the build is cut off at the depth limit and what stands above it
    // is kept, unlike the self-referring template, which gives null.
    EXPECT_NE(scene.instantiate("templates/t0"), nullptr);
    EXPECT_TRUE(rt::Log::contains("objects and templates nested deeper than 256 levels"));
}

}  // namespace
