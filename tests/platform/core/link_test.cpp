/*
 * Checks that links can be called once installed, are skipped when empty, and are reported when
 * missing, and that scene references are checked in a similar way. Reports go through the log, so
 * the tests register a sink that collects lines and then count them by level and text.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/link.h"
#include "platform/core/log.h"
#include "platform/core/scene_refs.h"

using namespace engine;

namespace {

// Each member passes its table and its name to its Link. The LinkTable base is constructed before
// the members, so it is ready when they join.
struct TestLinks : LinkTable {
    explicit TestLinks(Scope scope = Scope::Scene) : LinkTable("TestLinks", scope) {}
    Link<int(int)> twice{this, "twice"};
    Link<void()> poke{this, "poke"};
    Link<void(const std::string&)> say{this, "say"};
};

// Captures lines with their level.
struct Lines {
    Lines() {
        // The sink captures this, so it has to be removed before the object goes; the destructor
        // does so with the id kept here.
        id = Log::AddSink([this](LogLevel l, const std::string& s) { got.emplace_back(l, s); });
    }
    ~Lines() { Log::RemoveSink(id); }
    int Count(LogLevel level, const std::string& part) const {
        int n = 0;
        for (auto& [l, s] : got) n += l == level && s.find(part) != std::string::npos;
        return n;
    }
    int id;
    std::vector<std::pair<LogLevel, std::string>> got;
};

TEST(Link, CallsWhenInstalledAndIsSkippedWhenEmpty) {
    TestLinks t;
    ASSERT_EQ(t.links().size(), 3u) << "each member joins its table";
    EXPECT_FALSE(t.twice);
    int pokes = 0;
    CallLink(t.poke);  // empty: nothing happens
    t.poke = [&] { ++pokes; };
    t.twice = [](int v) { return 2 * v; };
    CallLink(t.poke);
    EXPECT_EQ(pokes, 1);
    EXPECT_EQ(t.twice(21), 42);
    t.Reset();
    EXPECT_FALSE(t.poke);
    EXPECT_FALSE(t.twice);
}

TEST(Link, ReportNamesEachEmptyLinkOnceWarningUnlessAbsent) {
    LinkTable::ResetScenes();  // forget earlier reports
    TestLinks t;
    t.twice = [](int v) { return v; };
    Lines lines;
    // Of the three links, twice is installed and say is listed as absent, so the result counts
    // poke alone. An absent link still gets its line, at Debug level.
    EXPECT_EQ(t.ReportMissing("SomeScene", {"say"}), 1) << "poke is missing; say is known to be absent";
    EXPECT_EQ(lines.Count(LogLevel::Warning, "SomeScene: link TestLinks.poke is not installed"), 1);
    EXPECT_EQ(lines.Count(LogLevel::Debug, "SomeScene: link TestLinks.say is not installed"), 1);
    EXPECT_EQ(lines.Count(LogLevel::Warning, "TestLinks.twice"), 0);
    EXPECT_EQ(t.ReportMissing("SomeScene", {"say"}), 1) << "still missing";
    EXPECT_EQ(lines.got.size(), 2u) << "but said once per process";
}

TEST(Link, ResettingTheScenesKeepsProcessTables) {
    TestLinks scene, process(LinkTable::Scope::Process);
    scene.poke = [] {};
    process.poke = [] {};
    LinkTable::ResetScenes();
    EXPECT_FALSE(scene.poke);
    EXPECT_TRUE(process.poke);
}

TEST(SceneRefs, UnsetReferencesAreCountedAndSaidOnce) {
    int here = 1;
    int* unset = nullptr;
    Lines lines;
    for (int i = 0; i < 2; ++i) {
        // A fresh object on each pass counts its own missing reference again, yet the warning
        // appears once, so the memory of what was said outlives the object.
        SceneRefs refs("RefScene", "Panel");
        refs.Need("text", &here).Need("icon", unset);
        EXPECT_EQ(refs.missing(), 1);
    }
    EXPECT_EQ(lines.Count(LogLevel::Warning, "RefScene: Panel.icon is not set"), 1);
    EXPECT_EQ(lines.Count(LogLevel::Warning, "Panel.text"), 0);
}

} // namespace
