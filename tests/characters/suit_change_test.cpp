// Suits on the hero figure: the table's parts exist on the figure, dressing with the
// id wrap, browsing order, hiding rules, the two material sets, and the pictures
// drawn from the figure.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_portrait.h"
#include "characters/character_scene.h"
#include "characters/suit_change.h"
#include "foundation/character_data.h"
#include "foundation/character_material_data.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "profile/new_player_data.h"
#include "runner/hero_prefab.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

using engine::GameObject;

// Every test begins with a reset profile and a newly built figure, so a suit put on or a list
// edited in one test is not carried over on the figure to the next.
class SuitChangeTest : public EngineTest {
protected:
    GameObject* figure = nullptr;
    SuitChange* suit = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        NewPlayerData::ResetInstance();
        figure = &BuildShowFigure(nullptr, "Figure");
        suit = &AddSuitChange(*figure, true);
        // One frame runs before any check, so the tests look at the figure after its start-up
        // dressing.
        Frames(1);
    }
    // Lists only direct children whose own active flag is set, in child order. Nested pieces such
    // as J_Body/Body/Torso do not appear, and comparing with a vector checks the order as well as
    // the names.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* c : figure->transform().children())
            if (c->gameObject().activeSelf()) out.push_back(c->gameObject().name());
        return out;
    }
};

TEST_F(SuitChangeTest, EveryPartTheTablesNameIsOnTheFigure) {
    auto& table = CharacterData::Instance();
    // Rows count from 1 and id 1000 + row names a character, so 13 rows mean ids 1001 to 1013. The
    // wrap cases and the picture loop have these numbers written in, so a new row means changing
    // them too.
    ASSERT_EQ(table.GetDataRow(), 13);
    for (int row = 1; row <= table.GetDataRow(); ++row) {
        auto names = SuitChange::SplitNames(table.GetFbxList(row));
        EXPECT_GE(names.size(), 3u) << "row " << row;
        for (auto& n : names) EXPECT_NE(figure->transform().Find(n), nullptr) << n << " of row " << row;
    }
    auto& materials = CharacterMaterialData::Instance();
    for (int row = 1; row <= materials.GetDataRow(); ++row)
        EXPECT_NE(figure->transform().Find(materials.GetTavrinRoleName(row)), nullptr) << materials.GetTavrinRoleName(row);
}

TEST_F(SuitChangeTest, DressesTheEquippedCharacterAtStart) {
    EXPECT_EQ(suit->currentId, 1001);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"J_Body", "J_Head", "J_Tail", "J_Scarf"}));
}

TEST_F(SuitChangeTest, SetSuitWrapsIdsRoundTheTable) {
    // Ids outside the range move by the table's 13 rows: 1015 - 13 = 1002 and 999 + 13 = 1012. The
    // cases at 1014 and 1000 sit just past each end, and 1007 must pass through unchanged.
    struct Case {
        int asked, dressed;
    } cases[] = {{1015, 1002}, {999, 1012}, {1014, 1001}, {1000, 1013}, {1018, 1005}, {996, 1009}, {1007, 1007}};
    for (auto c : cases) {
        suit->SetSuit(c.asked);
        EXPECT_EQ(suit->currentId, c.dressed) << c.asked;
        auto names = SuitChange::SplitNames(CharacterData::Instance().GetFbxList(c.dressed - 1000));
        // This holds only while each row lists its parts in the same order as the figure's
        // children.
        EXPECT_EQ(Shown(), names) << c.asked;
    }
}

TEST_F(SuitChangeTest, NextAndPreviousWrapAtTheEnds) {
    suit->SetSuit(1013);
    EXPECT_EQ(suit->NextIndex(), 1001);
    // PreIndex still answers relative to 1013 after NextIndex returned 1001, so asking for a
    // neighbour must not dress it.
    EXPECT_EQ(suit->PreIndex(), 1012);
    suit->SetSuit(1001);
    EXPECT_EQ(suit->PreIndex(), 1013);
    EXPECT_EQ(suit->NextIndex(), 1002);
}

TEST_F(SuitChangeTest, PartsThatAllMissLeaveTheFigureAsItWas) {
    suit->SetSuit(1004);
    // The lists count from 0, so index 5 belongs to id 1006. The escaped bytes are a full-width
    // comma in UTF-8; a name starting with a hex digit right after them would be swallowed by the
    // last escape.
    suit->lists[5].suitListStr = "Nobody_Hat\xEF\xBC\x8CNobody_Coat";
    suit->SetSuit(1006);
    EXPECT_EQ(suit->currentId, 1004) << "nothing of 1006 was found";
}

TEST_F(SuitChangeTest, NotSeenAndDefaultFollowTheNameRules) {
    // Both objects are added after the figure's own parts, which is why they come last in the
    // expected lists.
    auto& keep = GameObject::Create("Bip001", &figure->transform());
    auto& canvas = GameObject::Create("WorldSpaceCanvas", &figure->transform());
    suit->SetSuit(1008);
    suit->SetAsNotSeen();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bip001", "WorldSpaceCanvas"}));
    suit->SetAsDefault();
    // The default is the four parts 1001 wears at start, even though 1008 was set just before.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"J_Body", "J_Head", "J_Tail", "J_Scarf", "Bip001", "WorldSpaceCanvas"}));
    (void)keep, (void)canvas;
}

TEST_F(SuitChangeTest, InterfaceSetIsBrighterWithRimAndUnbentRunSetIsAsBuilt) {
    auto* torso = figure->transform().Find("J_Body/Body/Torso");
    ASSERT_NE(torso, nullptr);
    auto& r = *torso->gameObject().GetComponent<engine::MeshRenderer>();
    // Taken before any switch, so the figure must already wear the interface set after the
    // fixture's set-up.
    auto ui = r.material;
    suit->SetRunTavrinMatirial();
    auto run = r.material;
    ASSERT_NE(ui, run);
    EXPECT_TRUE(run->curved);
    EXPECT_FALSE(ui->curved);
    EXPECT_GT(ui->rim, run->rim);
    EXPECT_GT(ui->color.r + ui->color.g + ui->color.b, run->color.r + run->color.g + run->color.b);
    suit->SetUITavrinMatirial();
    EXPECT_EQ(r.material, ui) << "the same shared variant each time";
}

// ---- pictures ----

struct Picture {
    std::shared_ptr<engine::Sprite> s;
    // Counts pixels by their alpha byte, the fourth of each RGBA group; an alpha of exactly 128 is
    // not counted.
    int Opaque() const {
        int n = 0;
        for (size_t i = 3; i < s->texture->pixels.size(); i += 4) n += s->texture->pixels[i] > 128;
        return n;
    }
};

TEST_F(SuitChangeTest, PicturesComeFromTheFigureOneLookPerCharacter) {
    // Equal pixel buffers collapse into one entry, so a final size of 13 means no two icons match.
    std::set<std::vector<uint8_t>> icons;
    for (int id = 1001; id <= 1013; ++id) {
        Picture icon{PaintCharacterPortrait(id, PortraitKind::Icon, "i")};
        Picture full{PaintCharacterPortrait(id, PortraitKind::Figure, "f")};
        ASSERT_EQ(icon.s->texture->width, 128);
        EXPECT_GT(icon.Opaque(), 128 * 128 / 2) << id << ": the badge and the head fill the icon";
        icons.insert(icon.s->texture->pixels);
        auto& t = *full.s->texture;
        EXPECT_GT(full.Opaque(), t.width * t.height / 8) << id;
        EXPECT_LT(full.Opaque(), t.width * t.height * 3 / 4) << id << ": clear around the figure";
        EXPECT_EQ(t.GetPixel(0, 0).a, 0.f) << id;
        // the feet reach the bottom rows
        int bottom = 0;
        // Rows count downwards from the top, so height - 3 is the third row from the bottom.
        for (int x = 0; x < t.width; ++x) bottom += t.GetPixel(x, t.height - 3).a > 0.5f;
        EXPECT_GT(bottom, 5) << id;
    }
    EXPECT_EQ(icons.size(), 13u) << "thirteen different icons";
}

TEST_F(SuitChangeTest, APictureAskedForIsDrawnOnlyWhenItsPixelsAreNeeded) {
    auto lazy = LazyCharacterPortrait(1009, PortraitKind::Icon, "CharacterIcon/1009");
    ASSERT_EQ(lazy->w, 128.f);
    // A reference, so the comparison after WaitPainted reads the painted pixels; a copy would stay
    // all zero.
    auto& px = lazy->texture->pixels;
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint8_t b) { return b == 0; })) << "not drawn yet";
    lazy->texture->WaitPainted();  // what the upload to the screen calls
    // The two pictures have different names, so equality needs painting to depend on the id and
    // kind alone and to repeat exactly.
    EXPECT_EQ(px, PaintCharacterPortrait(1009, PortraitKind::Icon, "now")->texture->pixels);
    const auto version = lazy->texture->version;
    lazy->texture->WaitPainted();
    EXPECT_EQ(lazy->texture->version, version) << "drawn once";
}

} // namespace
} // namespace tavrin::testing
