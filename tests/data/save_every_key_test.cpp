// Every key of the save state's list with every hostile value: the load never traps, and what
// it brings into range is in range (the save it writes loads again without a repair).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "data/Qwerty.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/prefs/Prefs.h"
#include "strings/Data.h"

namespace {

size_t repairLines() {
    size_t n = 0;
    for (const auto& l : rt::Log::lines())
        if (l.text.rfind("Stored value ", 0) == 0) ++n;
    return n;
}

TEST(SaveEveryKey, HostileValuesAreBroughtIntoRangeForGood) {
    rt::Log::setEcho(false);
    rt::Prefs& store = rt::Prefs::instance();  // no file: the store lives in memory
    const std::string longList = [] {
        std::string s;
        for (int i = 0; i < 1200; ++i) s += (i ? "," : "") + std::to_string(i % 3 == 0 ? INT_MIN : i % 3 == 1 ? 1000 : -1);
        return s;
    }();
    const std::vector<std::variant<int, std::string>> values = {
        INT_MIN, -1, 0, 2, 1000, INT_MAX,
        std::string(""), std::string("x"), std::string("-1e308"), std::string("1e308cl"), std::string("5zz"),
        std::string("nan"), std::string("1\xFF"), std::string("2147483648"), longList,
    };
    // The card slots are alike: the first three and the last stand for all of them.
    std::vector<std::string> keys;
    for (const auto& k : Qwerty::storeKeys()) {
        bool card = k.rfind(strings::prefixCardKind, 0) == 0 || k.rfind(strings::prefixCardCount, 0) == 0;
        if (card && !(k.ends_with("_0") || k.ends_with("_1") || k.ends_with("_2") || k.ends_with("_98"))) continue;
        keys.push_back(k);
    }
    for (const std::string& key : keys) {
        for (const auto& v : values) {
            SCOPED_TRACE(key + " = " + (std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v))
                                                                       : std::get<std::string>(v).substr(0, 20)));
            auto scene = std::make_unique<rt::Scene>();
            scene->makeCurrent();
            Qwerty::discardCurrentForTests();
            store.setInt(strings::keySavedFlag, 0);
            Qwerty::getCurrent();  // a new game, every key written
            Qwerty::discardCurrentForTests();
            if (const int* i = std::get_if<int>(&v)) store.setInt(key, *i);
            else store.setString(key, std::get<std::string>(v));
            store.setInt(strings::keySavedFlag, 1);

            scene = std::make_unique<rt::Scene>();
            scene->makeCurrent();
            ASSERT_NE(Qwerty::getCurrent(), nullptr);
            Qwerty::discardCurrentForTests();

            rt::Log::clear();
            scene = std::make_unique<rt::Scene>();
            scene->makeCurrent();
            Qwerty::getCurrent();
            EXPECT_EQ(repairLines(), 0u);
            EXPECT_EQ(rt::Log::errorCount(), 0u);
            Qwerty::discardCurrentForTests();
        }
    }
}

}  // namespace
