/*
 * Builds the track under a run root and ties it to the runner. Build registers the templates,
 * checks the data tables against them, creates the curve, item and road objects, and then adds
 * checks to the hero and fills the pools if asked. During play the runner reaches the track
 * through the callbacks that InstallLinks puts in RunLinks, and hero contacts arrive in HeroTouch.
 * Build calls neither InstallLinks nor AddBot, so the caller has to do both.
 */
#include "track/track_world.h"

#include <stdexcept>

#include "platform/content/pool.h"
#include "platform/content/pools.h"
#include "platform/content/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/tags.h"
#include "track/auto_player.h"
#include "track/curver_control.h"
#include "track/customs_group_data.h"
#include "track/game_item_data.h"
#include "track/item_checks.h"
#include "track/items_create_manager.h"
#include "track/new_item_base_obstracle.h"
#include "track/road_build_name_data.h"
#include "track/road_creater_manager.h"
#include "track/road_type.h"
#include "track/text_pieces.h"
#include "track/theme_gate.h"
#include "track/track_move_data.h"
#include "track/track_prefabs.h"

namespace tavrin {

namespace {
// Sorts a hero contact by the tag of the touched object; other tags are ignored. A matching tag
// without the expected component does nothing.
void HeroTouch(engine::Collider& other, engine::Transform& heroTrigger) {
    auto& go = other.gameObject();
    const std::string& tag = go.tag();
    if (tag == tags::kItem) {
        if (auto* item = go.GetComponent<NewItemBase>()) item->GetItem(heroTrigger);
    } else if (tag == tags::kAppearCollider) {
        // The collapse component sits on the parent of the touched collider, so a collider at the
        // root of the scene is skipped.
        auto* parent = other.transform().parent();
        if (auto* c = parent ? parent->gameObject().GetComponent<CollapseObstracle>() : nullptr) {
            engine::Log::Info("CollapseObstracle rotate");
            c->PlayItemAnimationRotate();
        }
    } else if (tag == tags::kDanQi) {
        if (auto* gate = go.GetComponent<ThemeGate>()) gate->Pass();
    }
}
} // namespace

// The lambdas capture nothing and look up the manager's Instance on each call. They can therefore
// be installed before Build runs, and the manager links do nothing while Instance is null.
void TrackWorld::InstallLinks() {
    auto& l = RunLinks::Get();
    l.roadInit = [] {
        if (auto* r = RoadCreaterManager::Instance) r->Init();
    };
    l.createRandomRoad = [] {
        if (auto* r = RoadCreaterManager::Instance) r->CreateRandomRoad();
    };
    // The node passed in is ignored: RemoveRoad gets no argument and decides for itself what to
    // remove.
    l.delayRemoveRoad = [](RoadNode&) {
        if (auto* r = RoadCreaterManager::Instance) r->RemoveRoad();
    };
    l.removeAllRoads = [] {
        if (auto* r = RoadCreaterManager::Instance) r->RemoveAllRoads();
    };
    l.itemsResetPastPartNum = [] {
        if (auto* i = ItemsCreateManager::Instance) i->pastPartNum = 0;
    };
    l.itemsTouchTable = [] { GameItemData::Instance().JustInit(); };
    l.flyCoinDisappear = [] {
        if (auto* i = ItemsCreateManager::Instance) i->FlyCoinDisappear();
    };
    l.removeDownItems = [] {
        if (auto* i = ItemsCreateManager::Instance) i->RemoveDownItems();
    };
    l.createStartFlyCoins = [] {
        if (auto* i = ItemsCreateManager::Instance) i->CreateStartFlyCoins();
    };
    l.setDoubleCoinModelShow = [](bool on) {
        if (auto* i = ItemsCreateManager::Instance) i->SetDoubleCoinModelShow(on);
    };
    l.resetCurverControl = [] { TrackMoveData::Instance().ResetCurverControl(); };
    l.heroTriggerItem = HeroTouch;
}

// Needs PlayerController::Instance to be set already; otherwise it returns quietly and the hero
// gets no checks. Each check is added only if its child exists and lacks it, so repeated builds on
// one hero don't double them.
void TrackWorld::AttachHeroChecks() {
    auto* pc = PlayerController::Instance;
    if (!pc) return;
    auto& hero = pc->transform();
    // coins pulled by the magnet are handed the hero itself, which counts as the player
    if (hero.gameObject().tag() == tags::kUntagged) hero.gameObject().set_tag(tags::kPlayer);
    if (auto* t = hero.Find("NewMagnetCheck"); t && !t->gameObject().GetComponent<NewMagnetCheck>())
        t->gameObject().AddComponent<NewMagnetCheck>();
    if (auto* t = hero.Find("MovingCheck"); t && !t->gameObject().GetComponent<MovingCheck>())
        t->gameObject().AddComponent<MovingCheck>();
    if (auto* t = hero.Find("GrowCheck"); t && !t->gameObject().GetComponent<GrowCheck>())
        t->gameObject().AddComponent<GrowCheck>();
}

// Must run after RegisterTrackTemplates, since the item loop walks the names registered there.
void TrackWorld::PrewarmPools() {
    auto& roads = engine::Pools::Get("RoadPool");
    for (const char* n : {"Straight_1", "Straight_2"}) roads.Prewarm(n, 6);
    for (const char* n : {"Straight1to2", "Straight2to1"}) roads.Prewarm(n, 2);
    auto& builds = engine::Pools::Get("BuildGroupPool");
    for (const char* n : {"Build_1A", "Build_2A"}) builds.Prewarm(n, 6);
    for (const char* n : {"Build_1B", "Build_1C", "Cave_1", "Build_2B", "Build_2C", "Cave_2"}) builds.Prewarm(n, 3);
    auto& items = engine::Pools::Get("GameItemPool");
    // as many of each as the busiest stretch of 25 bot runs had out at once (5-8), and two more:
    // a pool that grows mid-run allocates a whole item in that frame
    for (const auto& n : TrackItemTemplateNames()) items.Prewarm(n, 7);
    for (const char* n : {"CoinRow", "Rock_2", "Stump_2", "Vine_2"}) items.Prewarm(n, 10);
    items.Prewarm("J1_99", 10);
}

// Returns a message for the first bad row, or an empty string when all checked names resolve.
// Items are checked before roads.
std::string TrackWorld::UnresolvedTemplate() {
    // An empty name counts as known, so blank item cells and blank scenery pass. The road piece,
    // which may not be blank, gets its own empty test below.
    auto unknown = [](std::string_view name) { return !name.empty() && !engine::Templates::Has(name); };
    // For example, table "GameItemData", id 12 and name "Foo" give "NewData/GameItemData: row 12
    // names 'Foo', which no template builds". The name is cut to 40 characters to keep a malformed
    // cell from flooding the message.
    auto said = [](const char* table, int id, std::string_view name) {
        return std::string("NewData/") + table + ": row " + std::to_string(id) + " names '" + std::string(name.substr(0, 40)) +
               "', which no template builds";
    };
    const auto& items = GameItemData::Instance();
    // Row ids start at 1, so the loop includes GetDataRow() itself.
    for (int id = 1; id <= items.GetDataRow(); ++id)
        if (unknown(items.GetItemPrefabName(id))) return said("GameItemData", id, items.GetItemPrefabName(id));
    // of the road table, the kind the road lays: straight pieces and their scenery
    const auto& roads = RoadBuildNameData::Instance();
    // Road types count from 1 while list positions count from 0, hence the minus one.
    const int straight = RoadType_Straight - 1;
    for (int id = 1; id <= roads.GetDataRow(); ++id) {
        std::string_view piece = pieces::At(roads.GetRoadNameList(id), ';', straight);
        if (piece.empty() || unknown(piece)) return said("RoadBuildNameData", id, piece.empty() ? "nothing" : piece);
        // Scenery is nested: ';' separates road types and '|' separates the groups within one. An
        // entry "Build_1A|Cave_1" is checked as two names.
        std::string_view groups = pieces::At(roads.GetBuildNameList(id), ';', straight);
        for (int a = 0; a < pieces::Count(groups, '|'); ++a)
            if (unknown(pieces::At(groups, '|', a))) return said("RoadBuildNameData", id, pieces::At(groups, '|', a));
    }
    return {};
}

// Throws std::runtime_error on a bad table before any object is created, so a failed build leaves
// nothing under runRoot. The returned TrackWorld only points at components whose objects hang
// under runRoot.
TrackWorld TrackWorld::Build(engine::Transform& runRoot, bool prewarm) {
    RegisterTrackTemplates();
    // a table naming a model that nothing builds would fail at every spawn of it, mid-run
    if (auto fault = UnresolvedTemplate(); !fault.empty()) throw std::runtime_error(fault);
    // read now rather than at the first piece that asks, deep into the run
    GameItemSubjectData::Instance();
    TrackWorld w;
    auto& curve = engine::GameObject::Create("CurverControl", &runRoot);
    w.curve = &curve.AddComponent<CurverControl>();
    CurverControl::Instance = w.curve;
    // pieces, groups and items share the hero's frame: all at the run root's origin
    auto& items = engine::GameObject::Create("ItemsCreateManager", &runRoot);
    w.items = &items.AddComponent<ItemsCreateManager>();
    auto& road = engine::GameObject::Create("RoadCreaterManager", &runRoot);
    w.road = &road.AddComponent<RoadCreaterManager>();
    AttachHeroChecks();
    if (prewarm) PrewarmPools();
    return w;
}

// The items object was created directly under the run root, so its parent is that root and the bot
// becomes a sibling of the managers. Calling this again makes world.bot point to the newest bot.
AutoPlayer& TrackWorld::AddBot(TrackWorld& world) {
    world.bot = &AddBot(world.items ? world.items->transform().parent() : nullptr);
    return *world.bot;
}

AutoPlayer& TrackWorld::AddBot(engine::Transform* parent, bool autoRevive) {
    auto& go = engine::GameObject::Create("AutoPlayer", parent);
    auto& bot = go.AddComponent<AutoPlayer>();
    bot.autoRevive = autoRevive;
    return bot;
}

} // namespace tavrin
