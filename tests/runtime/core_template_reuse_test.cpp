// A template's next instance built from a finished one: it must be the very instance a fresh
// build would give (values, creation order, hooks, handles), whatever its earlier life did.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/audio/AudioSource.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"

namespace {

using rt::Object;
using rt::Ref;

// One object with a text and a button, one child with a burst of four particles. Five
// creation serials: root, its two components, the child, its component.
constexpr const char* kTemplate = R"({
  "name": "Row",
  "components": [{"type": "UiText", "text": "hello", "fontSize": 9}, {"type": "UiButton"}],
  "children": [{"name": "Spark", "position": [1, 2, 0],
                "components": [{"type": "ParticleSystem", "burstCount": 4, "lifetime": 0.5,
                                "duration": 0.5, "destroyWhenDone": true}]}]
})";

// A pooled label: a sprite with a text child; a sprite is not rebuilt from a finished one.
// Four serials: root, its sprite, the child, its text.
constexpr const char* kTagTemplate = R"({
  "name": "Tag",
  "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0.25, 1], "sortingOrder": 40}],
  "children": [{"name": "Text", "position": [0, 0, -1], "scale": [0.5, 0.25, 1],
                "components": [{"type": "TextLabel", "text": "7", "fontSize": 22}]}]
})";

// A sprite, a world text and a sound source with values of their own.
constexpr const char* kBadgeTemplate = R"({
  "name": "Badge",
  "components": [{"type": "SpriteRenderer", "color": [0.5, 0.25, 1, 0.75], "flipX": true,
                  "sortingLayer": "Back", "sortingOrder": 3},
                 {"type": "AudioSource", "volume": 0.5, "pitch": 1.5, "loop": true}],
  "children": [{"name": "Label",
                "components": [{"type": "TextLabel", "text": "12", "fontSize": 20, "characterSize": 2,
                                "anchor": "UpperLeft", "alignment": "Right", "color": [0, 1, 0, 1],
                                "lineSpacing": 1.5, "box": [40, 10], "boxObject": "Frame",
                                "fitToBox": false, "sortingOrder": 7}]}]
})";

class TemplateReuse : public ::testing::Test {
protected:
    void SetUp() override {
        rt::registerRuntimeComponents();
        rt::Log::setEcho(false);
        rt::Log::clear();
        rt::Clock::reset();
        savedRoot = rt::Resources::root();
        dir = std::filesystem::temp_directory_path() / ("holdline_reuse_" + std::to_string(::getpid()) + "_" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates/row.json") << kTemplate;
        std::ofstream(dir / "templates/tag.json") << kTagTemplate;
        std::ofstream(dir / "templates/badge.json") << kBadgeTemplate;
        rt::Resources::setRoot(dir.string());
        rt::Resources::clearCache();
        scene.makeCurrent();
    }
    void TearDown() override {
        rt::Resources::setRoot(savedRoot);
        rt::Resources::clearCache();
        std::filesystem::remove_all(dir);
    }
    Object* make() { return scene.instantiate("templates/row", holder); }
    // Destroyed, and the frame ended: the instance is finished.
    void finish(Object* o) {
        scene.destroy(o);
        scene.runEndOfFrame();
    }
    void frame() {
        rt::Clock::advance(1.0 / 60);
        scene.step();
        scene.runEndOfFrame();
    }
    static rt::UiText* text(Object* o) { return o->getComponent<rt::UiText>(); }
    static rt::UiButton* button(Object* o) { return o->getComponent<rt::UiButton>(); }
    static rt::ParticleSystem* spark(Object* o) {
        Object* c = o->findChild("Spark");
        return c ? c->getComponent<rt::ParticleSystem>() : nullptr;
    }
    rt::Scene scene;
    Object* holder = scene.createObject("Holder");
    std::string savedRoot;
    std::filesystem::path dir;
};

TEST_F(TemplateReuse, TheNextInstanceHasTheTemplatesValuesWhateverTheLastOneDid) {
    Object* first = make();
    ASSERT_NE(first, nullptr);
    frame();  // started: the burst is out
    ASSERT_EQ(spark(first)->particleCount(), 4u);
    // A life of changes, as the game makes them.
    first->setName("card_7");
    first->transform().setLocalPosition({5, 6, 7});
    first->setLayer(3);
    text(first)->text = "a much longer text than the template's own";
    text(first)->fontSize = 30;
    button(first)->addListener([] {});
    spark(first)->burstCount = 40;
    first->findChild("Spark")->setActive(false);
    finish(first);

    Object* next = make();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "Row");
    EXPECT_EQ(next->transform().localPosition(), (rt::Vec3{0, 0, 0}));
    EXPECT_EQ(next->layer(), 0);
    EXPECT_EQ(next->parent(), holder);
    EXPECT_EQ(holder->children().size(), 1u);
    EXPECT_EQ(text(next)->text, "hello");
    EXPECT_EQ(text(next)->fontSize, 9);
    EXPECT_EQ(button(next)->listenerCount(), 0u);
    ASSERT_EQ(next->children().size(), 1u);
    Object* child = next->children()[0];
    EXPECT_EQ(child->name(), "Spark");
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(child->transform().localPosition(), (rt::Vec3{1, 2, 0}));
    EXPECT_EQ(spark(next)->burstCount, 4);
    EXPECT_EQ(spark(next)->particleCount(), 0u);  // nothing until it starts, as a new one
    frame();
    EXPECT_EQ(spark(next)->particleCount(), 4u);
    EXPECT_TRUE(spark(next)->isPlaying());
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

TEST_F(TemplateReuse, HandlesAndDelayedDestroysOfTheLastLifeDoNotReachTheNextOne) {
    Object* first = make();
    Ref<Object> oldRoot(first);
    Ref<rt::UiText> oldText(text(first));
    Ref<Object> oldChild(first->findChild("Spark"));
    scene.destroy(first, 3.0f);  // as the game asks for an effect, which then ends itself first
    finish(first);
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldText);
    EXPECT_FALSE(oldChild);

    Object* next = make();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldText);
    EXPECT_FALSE(oldChild);
    Ref<Object> nextRef(next);
    // Past the first life's three seconds: the next instance is not destroyed with it.
    for (int i = 0; i < 200; ++i) {
        rt::Clock::advance(1.0 / 60);
        scene.runDue();
        scene.runEndOfFrame();
    }
    EXPECT_TRUE(nextRef);
    EXPECT_TRUE(next->activeInHierarchy());
}

TEST_F(TemplateReuse, TheNextInstanceTakesTheCreationOrderOfAFreshBuild) {
    finish(make());
    Object* before = scene.createObject("Before");
    Object* next = make();
    Object* after = scene.createObject("After");
    // Every object and every component takes the next serial, the template in its order.
    const uint64_t b = before->serial();
    EXPECT_EQ(next->serial(), b + 1);
    EXPECT_EQ(text(next)->serial(), b + 2);
    EXPECT_EQ(button(next)->serial(), b + 3);
    EXPECT_EQ(next->findChild("Spark")->serial(), b + 4);
    EXPECT_EQ(spark(next)->serial(), b + 5);
    EXPECT_EQ(after->serial(), b + 6);
    // So draw-order ties fall as for a new object: after one made before it.
    auto* older = before->addComponent<rt::UiText>();
    EXPECT_TRUE(rt::Renderer::drawsBefore(*older, *text(next)));
    EXPECT_TRUE(rt::Renderer::drawsBefore(*text(next), *after->addComponent<rt::UiText>()));
}

TEST_F(TemplateReuse, AnInstanceChangedInShapeDoesNotComeBackAsTheNextOne) {
    Object* first = make();
    scene.createObject("Extra", first);  // a child the template does not have
    first->addComponent<rt::UiImage>();  // and a component
    finish(first);
    Object* next = make();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->children().size(), 1u);
    EXPECT_EQ(next->children()[0]->name(), "Spark");
    EXPECT_EQ(next->getComponent<rt::UiImage>(), nullptr);
    EXPECT_EQ(next->components().size(), 2u);

    // The same number of objects, but a child without the template's component.
    scene.destroyImmediate(next->findChild("Spark"));
    scene.createObject("Spark", next);
    finish(next);
    Object* third = make();
    ASSERT_NE(third, nullptr);
    ASSERT_NE(spark(third), nullptr);
    EXPECT_EQ(spark(third)->burstCount, 4);
}

TEST_F(TemplateReuse, FinishedInstancesAreInNoLookupOrList) {
    const size_t objects = scene.objectCount();
    Object* a = make();
    Object* b = make();
    finish(a);
    finish(b);
    EXPECT_EQ(scene.objectCount(), objects);
    EXPECT_TRUE(holder->children().empty());
    EXPECT_EQ(scene.find("Row"), nullptr);
    EXPECT_EQ(scene.find("Spark"), nullptr);
    int seen = 0;
    scene.walkAll([&](Object& o) {
        seen += o.name() == "Row" || o.name() == "Spark";
        return true;
    });
    EXPECT_EQ(seen, 0);
    // Two rows again, then a third built new: all three show as fresh ones.
    Object* r1 = make();
    Object* r2 = make();
    Object* r3 = make();
    EXPECT_EQ(holder->children(), (std::vector<Object*>{r1, r2, r3}));
    for (Object* r : {r1, r2, r3}) EXPECT_EQ(text(r)->text, "hello");
}

TEST_F(TemplateReuse, ATemplateLoadedAnewIsBuiltFromItsNewText) {
    finish(make());
    std::ofstream(dir / "templates/row.json") << R"({"name": "Row", "components": [{"type": "UiText", "text": "bye"}]})";
    rt::Resources::clearCache();
    Object* next = make();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(text(next)->text, "bye");
    EXPECT_TRUE(next->children().empty());
}

TEST_F(TemplateReuse, InstancesBuiltAheadComeOutAsFreshBuildsInCreationOrder) {
    Object* first = scene.instantiate("templates/tag", holder);
    ASSERT_NE(first, nullptr);
    const size_t objects = scene.objectCount();
    scene.prebuildInstances("templates/tag", 2);
    EXPECT_EQ(scene.readyInstances("templates/tag"), 2u);
    // Kept aside: in no count, lookup or walk, and they took no serials.
    EXPECT_EQ(scene.objectCount(), objects);
    EXPECT_EQ(holder->children(), (std::vector<Object*>{first}));
    Object* before = scene.createObject("Before");
    EXPECT_EQ(before->serial(), first->findChild("Text")->getComponent<rt::TextLabel>()->serial() + 1);

    Object* next = scene.instantiate("templates/tag", holder);
    Object* after = scene.createObject("After");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(scene.readyInstances("templates/tag"), 1u);
    EXPECT_EQ(scene.objectCount(), objects + 4);  // Before, the tag and its text, After
    EXPECT_EQ(holder->children(), (std::vector<Object*>{first, next}));
    const uint64_t b = before->serial();
    Object* text = next->findChild("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(next->serial(), b + 1);
    EXPECT_EQ(next->getComponent<rt::SpriteRenderer>()->serial(), b + 2);
    EXPECT_EQ(text->serial(), b + 3);
    EXPECT_EQ(text->getComponent<rt::TextLabel>()->serial(), b + 4);
    EXPECT_EQ(after->serial(), b + 5);
    // The template's values, alive and started like a new one.
    EXPECT_EQ(next->name(), "Tag");
    EXPECT_EQ(next->getComponent<rt::SpriteRenderer>()->color, rt::Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(text->transform().localPosition(), rt::Vec3(0, 0, -1));
    EXPECT_EQ(text->transform().localScale(), rt::Vec3(0.5f, 0.25f, 1));
    EXPECT_EQ(text->getComponent<rt::TextLabel>()->text, "7");
    EXPECT_TRUE(next->activeInHierarchy());
    Ref<Object> handle(next);
    EXPECT_TRUE(handle);
    EXPECT_EQ(scene.find("Tag"), first);

    // The last one built ahead, then a fresh build once none is left.
    Object* third = scene.instantiate("templates/tag", holder);
    EXPECT_EQ(scene.readyInstances("templates/tag"), 0u);
    Object* fourth = scene.instantiate("templates/tag", holder);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->serial(), third->findChild("Text")->getComponent<rt::TextLabel>()->serial() + 1);
    EXPECT_EQ(holder->children(), (std::vector<Object*>{first, next, third, fourth}));
}

// Components an instance built ahead was given to hold: nobody sees them until the object adds
// one of exactly that type, and then it is that very one, attached and started like a new one.
struct Probe : rt::Component {
    int creates = 0, starts = 0;
    void onCreate() override { ++creates; }
    void onStart() override { ++starts; }
    std::string_view typeName() const override { return "Probe"; }
};
struct SubProbe : Probe {
    std::string_view typeName() const override { return "SubProbe"; }
};

TEST_F(TemplateReuse, WhatAnInstanceBuiltAheadHoldsComesOutWhenItsTypeIsAdded) {
    ASSERT_NE(scene.instantiate("templates/tag", holder), nullptr);
    Probe* heldOnRoot = nullptr;
    SubProbe* heldOnText = nullptr;
    scene.prebuildInstances("templates/tag", 1, [&](Object& built) {
        auto probe = std::make_unique<Probe>();
        heldOnRoot = probe.get();
        built.holdComponent(std::move(probe));
        auto sub = std::make_unique<SubProbe>();
        heldOnText = sub.get();
        built.findChild("Text")->holdComponent(std::move(sub));
    });
    ASSERT_EQ(scene.readyInstances("templates/tag"), 1u);
    Object* next = scene.instantiate("templates/tag", holder);
    ASSERT_NE(next, nullptr);
    Object* text = next->findChild("Text");
    // Held, the components are in no list.
    EXPECT_EQ(next->components().size(), 1u);
    EXPECT_EQ(next->getComponent<Probe>(), nullptr);
    EXPECT_EQ(text->components().size(), 1u);
    EXPECT_EQ(text->getComponent<Probe>(), nullptr);

    Object* before = scene.createObject("Before");
    Probe* added = next->addComponent<Probe>();
    EXPECT_EQ(added, heldOnRoot);
    EXPECT_EQ(added->object(), next);
    EXPECT_EQ(added->serial(), before->serial() + 1);
    EXPECT_EQ(next->components().size(), 2u);
    EXPECT_EQ(next->components().back().get(), added);
    EXPECT_EQ(next->getComponent<Probe>(), added);
    EXPECT_EQ(added->creates, 1);
    frame();
    EXPECT_EQ(added->starts, 1);
    // Used up: the next one is made new.
    Probe* another = next->addComponent<Probe>();
    EXPECT_NE(another, heldOnRoot);
    EXPECT_EQ(next->components().size(), 3u);

    // Only exactly the held type takes it: a base type is made new, the held one stays out.
    Probe* base = text->addComponent<Probe>();
    EXPECT_NE(base, static_cast<Probe*>(heldOnText));
    EXPECT_EQ(text->components().size(), 2u);
    EXPECT_EQ(text->getComponent<SubProbe>(), nullptr);
    EXPECT_EQ(text->addComponent<SubProbe>(), heldOnText);
    EXPECT_EQ(text->components().size(), 3u);
}

TEST_F(TemplateReuse, NothingIsBuiltAheadOfATemplateNotYetInstantiated) {
    scene.prebuildInstances("templates/tag", 3);
    EXPECT_EQ(scene.readyInstances("templates/tag"), 0u);
}

// Every value a sprite, a world text and a sound source take from their template comes back
// in the next instance, whatever the last one's life changed.
TEST_F(TemplateReuse, SpritesTextsAndSoundSourcesComeBackWithTheTemplatesValues) {
    Object* first = scene.instantiate("templates/badge", holder);
    ASSERT_NE(first, nullptr);
    frame();
    auto* sr = first->getComponent<rt::SpriteRenderer>();
    auto* au = first->getComponent<rt::AudioSource>();
    auto* tl = first->findChild("Label")->getComponent<rt::TextLabel>();
    sr->color = {1, 1, 1, 0};
    sr->flipX = false;
    sr->flipY = true;
    sr->sortingLayer = "Front";
    sr->sortingOrder = 99;
    au->volume = 1;
    au->pitch = 0.5f;
    au->loop = false;
    au->playOnStart = true;
    au->music = true;
    au->play();
    tl->text = "a longer text than the template's";
    tl->fontSize = 5;
    tl->characterSize = 1;
    tl->anchor = rt::TextLabel::Anchor::LowerRight;
    tl->alignment = rt::TextLabel::Align::Left;
    tl->color = {1, 0, 0, 0.5f};
    tl->lineSpacing = 3;
    tl->box = {1, 1};
    tl->boxObject = "Other";
    tl->fitToBox = true;
    tl->sortingOrder = 0;
    finish(first);

    Object* next = scene.instantiate("templates/badge", holder);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, first);  // the finished one, built again
    sr = next->getComponent<rt::SpriteRenderer>();
    au = next->getComponent<rt::AudioSource>();
    tl = next->findChild("Label")->getComponent<rt::TextLabel>();
    EXPECT_EQ(sr->color, rt::Color(0.5f, 0.25f, 1, 0.75f));
    EXPECT_TRUE(sr->flipX);
    EXPECT_FALSE(sr->flipY);
    EXPECT_EQ(sr->sortingLayer, "Back");
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_EQ(au->volume, 0.5f);
    EXPECT_EQ(au->pitch, 1.5f);
    EXPECT_TRUE(au->loop);
    EXPECT_FALSE(au->playOnStart);
    EXPECT_FALSE(au->music);
    EXPECT_FALSE(au->isPlaying());
    EXPECT_EQ(tl->text, "12");
    EXPECT_EQ(tl->fontSize, 20);
    EXPECT_EQ(tl->characterSize, 2);
    EXPECT_EQ(tl->anchor, rt::TextLabel::Anchor::UpperLeft);
    EXPECT_EQ(tl->alignment, rt::TextLabel::Align::Right);
    EXPECT_EQ(tl->color, rt::Color(0, 1, 0, 1));
    EXPECT_EQ(tl->lineSpacing, 1.5f);
    EXPECT_EQ(tl->box, rt::Vec2(40, 10));
    EXPECT_EQ(tl->boxObject, "Frame");
    EXPECT_FALSE(tl->fitToBox);
    EXPECT_EQ(tl->sortingOrder, 7);
    EXPECT_EQ(rt::Log::errorCount(), 0u);
}

// Readied at the start, before any instance: the instances are built ahead and handed out as
// fresh builds; a template that is not there gets none (and says so).
TEST_F(TemplateReuse, ATemplateReadiedBeforeItsFirstInstanceHandsOutBuiltOnes) {
    const size_t objects = scene.objectCount();
    const uint64_t serialBefore = scene.createObject("Before")->serial();
    scene.prepareInstances("templates/tag", 3);
    EXPECT_EQ(scene.readyInstances("templates/tag"), 3u);
    EXPECT_EQ(scene.objectCount(), objects + 1);  // only Before
    scene.prepareInstances("templates/tag", 2);  // as many as asked for are there already
    EXPECT_EQ(scene.readyInstances("templates/tag"), 3u);
    Object* tag = scene.instantiate("templates/tag", holder);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(scene.readyInstances("templates/tag"), 2u);
    EXPECT_EQ(tag->serial(), serialBefore + 1);  // building ahead took no serials
    EXPECT_EQ(tag->getComponent<rt::SpriteRenderer>()->color, rt::Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(tag->findChild("Text")->getComponent<rt::TextLabel>()->text, "7");
    EXPECT_EQ(holder->children(), (std::vector<Object*>{tag}));
    EXPECT_EQ(rt::Log::errorCount(), 0u);

    scene.prepareInstances("templates/none", 2);
    EXPECT_EQ(scene.readyInstances("templates/none"), 0u);
    EXPECT_EQ(rt::Log::errorCount(), 1u);
}

// A template with a fault is built ahead of nothing: its first instance is built as usual
// and logs its fault then, as without readying.
TEST_F(TemplateReuse, ATemplateThatDoesNotBuildCleanlyIsNotReadied) {
    std::ofstream(dir / "templates/bad.json") << R"({"name": "Bad", "components": [{"type": "NoSuchThing"}]})";
    scene.prepareInstances("templates/bad", 2);
    EXPECT_EQ(scene.readyInstances("templates/bad"), 0u);
}

}  // namespace
