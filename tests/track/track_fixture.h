/*
 * Two gtest fixtures build on EngineTest and share one problem: pools, templates and track tables
 * outlive a test, so both fixtures empty them on the way in and on the way out. TrackRulesTest
 * then registers hand-built templates, loads tables from CSV text and makes a bare spawner or
 * road. TrackSceneTest builds the whole run world instead: a test calls Build, usually
 * SkipOpening, and then works on the live hero, road and spawner through the accessors. Deaths
 * come back through the run event hook as numbers in a list.
 */
#pragma once
// Small fixture tables and plain templates for the road and item rules, and a
// run world with the real track for scene tests.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/content/pools.h"
#include "platform/content/templates.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/shader.h"
#include "platform/tween/tweens.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "runner/run_world.h"
#include "tests/support/engine_fixture.h"
#include "track/curver_control.h"
#include "track/customs_group_data.h"
#include "track/game_item_data.h"
#include "track/items_create_manager.h"
#include "track/new_item_base_obstracle.h"
#include "track/new_item_base_props.h"
#include "track/road_build_name_data.h"
#include "track/road_creater_manager.h"
#include "track/track_links.h"
#include "track/track_move_data.h"
#include "track/track_world.h"

namespace tavrin::testing {

// Rows joined the way the tables are stored.
inline std::string Csv(std::initializer_list<std::string> rows) {
    // The last row gets its line end too: rows "a" and "b" give "a\r\nb\r\n", and an empty list
    // gives an empty string.
    std::string out;
    for (auto& r : rows) out += r + "\r\n";
    return out;
}

inline const char* kItemHeader = "Id,AppearScene,UnitName,UnitEx,Length,Pivot,Type,DifficultLock,RoadNum,SpecialNature,Rotation";
inline const char* kGroupHeader = "Id,PartId,PartHard,UnitId,UnitType,UnitWay,SpaceLeast,SpaceMost,Levitate,UnitSpecial,ItemId";

// These tables are process-wide singletons, so rows loaded by one test would still be there for
// the next.
inline void DropTrackTables() {
    GameItemData::ResetInstance();
    CustomsGroupData::ResetInstance();
    GameItemSubjectData::ResetInstance();
    RoadBuildNameData::ResetInstance();
    TrackMoveData::ResetInstance();
}

// An engine with plain templates: "Box" (an obstacle), "Coin9" (a coin group of 9),
// pieces "P1"/"P2" and the transitions, scenery "S1", "S1b", "S1c", "Cave".
class TrackRulesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Pools::Clear();
        engine::Templates::Clear();
        DropTrackTables();
        RegisterPlainTemplates();
        // Set by hand so that the rules do not depend on a subject left over from elsewhere.
        GameData::Instance()->roadSubject = 1;
    }
    // Runs in the reverse order of SetUp: the track's shared state goes first, while the engine of
    // the base class is still up.
    void TearDown() override {
        engine::Pools::Clear();
        engine::Templates::Clear();
        DropTrackTables();
        EngineTest::TearDown();
    }

    // Registers factories and creates no object yet; each spawn builds a new one under the parent
    // it is given. Box alone gets a tag and a collider, the others carry just their component and,
    // for coin groups, the child coins.
    static void RegisterPlainTemplates() {
        engine::Templates::Register("Box", [](engine::Transform* p) -> engine::GameObject& {
            auto& go = engine::GameObject::Create("Box", p);
            go.set_tag("Item");
            go.AddComponent<NewItemBaseObstracle>();
            go.AddComponent<engine::BoxCollider>().isTrigger = true;
            return go;
        });
        engine::Templates::Register("Roller", [](engine::Transform* p) -> engine::GameObject& {
            auto& go = engine::GameObject::Create("Roller", p);
            go.AddComponent<CollapseObstracle>();
            return go;
        });
        for (int n : {8, 9, 12, 16}) {
            // n is captured by value because the factory runs long after the loop has ended.
            engine::Templates::Register("Coin" + std::to_string(n), [n](engine::Transform* p) -> engine::GameObject& {
                auto& go = engine::GameObject::Create("Coins", p);
                go.AddComponent<CoinGroup>();
                for (int i = 0; i < n; ++i) {
                    auto& c = engine::GameObject::Create("Coin", &go.transform());
                    // The coins start hidden and at an odd spot, so a coin seen active in its row
                    // must have been both moved and switched on by the code under test.
                    c.transform().set_localPosition(engine::Vec3(5, 5, 5));
                    c.AddComponent<CoinProps>();
                    c.SetActive(false);
                }
                return go;
            });
        }
        engine::Templates::Register("Plane", [](engine::Transform* p) -> engine::GameObject& {
            auto& go = engine::GameObject::Create("Plane", p);
            go.AddComponent<NewItemBaseProps>().itemType = Airplane;
            return go;
        });
        for (const char* name : {"P1", "P2", "Straight1to2", "Straight2to1"}) {
            // Capturing the bare pointer works because it points to a string literal, which lives
            // as long as the program.
            engine::Templates::Register(name, [name](engine::Transform* p) -> engine::GameObject& {
                auto& go = engine::GameObject::Create(name, p);
                go.AddComponent<RoadPiece>();
                return go;
            });
        }
        for (const char* name : {"S1", "S1b", "S1c", "S2", "Cave"}) {
            engine::Templates::Register(name, [name](engine::Transform* p) -> engine::GameObject& {
                auto& go = engine::GameObject::Create(name, p);
                // Cave alone cannot be flown over. The std::string makes this a comparison of
                // text; two char pointers would compare addresses.
                go.AddComponent<BuildGroup>().canFly = std::string(name) != "Cave";
                return go;
            });
        }
    }

    // Loads the item, group and fixed-item tables from text.
    static void Tables(const std::string& items, const std::string& groups, const std::string& subjects = "") {
        GameItemData::Instance().InitDataContent(items);
        CustomsGroupData::Instance().InitDataContent(groups);
        // A caller that leaves out the subjects still gets a table of one row: Id 1 with 1 for
        // both subjects.
        GameItemSubjectData::Instance().InitDataContent(subjects.empty() ? Csv({"Id,Subject1,Subject2", "1,1,1"})
                                                                         : subjects);
    }

    ItemsCreateManager& MakeSpawner() {
        auto& go = scene().CreateObject("Items");
        return go.AddComponent<ItemsCreateManager>();
    }
    RoadCreaterManager& MakeRoad() {
        auto& go = scene().CreateObject("Road");
        return go.AddComponent<RoadCreaterManager>();
    }

    // z of every placed item, in placing order
    static std::vector<float> PlacedZ(const ItemsCreateManager& m) {
        std::vector<float> z;
        for (auto* t : m.RoadItemsList) z.push_back(t->localPosition().z);
        return z;
    }
    GameData& gd() { return *GameData::Instance(); }
};

// The run world with the real track content, headless.
class TrackSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Pools::Clear();
        engine::Templates::Clear();
        engine::Shader::ClearGlobals();
        DropTrackTables();
        // The profile is a member handed over by address, so TearDown takes it back before the
        // fixture is destroyed.
        RunProfile::Set(&profile);
        deaths.clear();
        // Other run events are ignored. The value is the kind of death: an event "death" with 4.0
        // is stored as 4.
        RunLinks::Get().runEvent = [this](const char* name, float v) {
            if (std::string(name) == "death") deaths.push_back(static_cast<int>(v));
        };
    }
    void TearDown() override {
        engine::Pools::Clear();
        engine::Templates::Clear();
        RunProfile::Set(nullptr);
        DropTrackTables();
        EngineTest::TearDown();
    }

    // The track comes last because it hangs under the root of the run world, and the run world is
    // told not to lay its own test road.
    void Build(bool prewarm = false) {
        TrackWorld::InstallLinks();
        RunWorldOptions o;
        o.testRoadIfNoTrack = false;
        world = RunWorld::Build(scene(), o);
        track = TrackWorld::Build(world.root->transform(), prewarm);
    }
    // Plays the opening move until the hero runs on the road.
    void SkipOpening() {
        // Gives up without failing after 400 frames, so a test that needs the hero on the road
        // should check inRoadNode itself.
        for (int i = 0; i < 400 && !(pc().inRoadNode && !gd().pauseRun && pc().startSpeedCheck); ++i) Frames(1);
        Frames(40);
    }
    // This and the accessors below dereference pointers that Build fills in, so they must not be
    // used before it.
    PlayerController& pc() { return *world.player; }
    GameData& gd() { return *world.gameData; }
    ItemsCreateManager& items() { return *track.items; }
    RoadCreaterManager& road() { return *track.road; }
    engine::Transform& heroTrigger() { return *pc().transform().Find("PlayerTrigger"); }

    // An item from the real pool, placed at local (x, y, z) like the spawner does.
    engine::GameObject& Place(const std::string& templ, engine::Vec3 at, int itemId = 0) {
        // Needs Build first, for the pool and the spawner. The item also joins RoadItemsList,
        // which is how the spawner finds it for removal and look-ahead; itemId is used for
        // obstacles and ignored for the rest.
        auto& go = engine::Pools::Get("GameItemPool").Spawn(templ, &items().transform());
        go.transform().set_localPosition(at);
        if (auto* o = go.GetComponent<NewItemBaseObstracle>()) o->m_ItemId = itemId;
        items().RoadItemsList.push_back(&go.transform());
        return go;
    }

    MemoryRunProfile profile;
    RunWorld world;
    TrackWorld track;
    std::vector<int> deaths;
};

} // namespace tavrin::testing
