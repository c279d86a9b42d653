/*
 * Checks that picture paths the game uses lead to real drawn pictures, that label texts follow the
 * language table and fall back to English, and that pictures keep their sizes when painting is
 * off. Pictures are requested through SpriteResources once GamePictures::Install has run. The
 * sprite cache, the content override and Texture::paintPixels are shared state, so a test that
 * changes a source has to clear the cache before it asks again.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/content/paths.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite_resources.h"
#include "presentation/game_pictures.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using tavrin::GamePictures;

namespace {

class GamePicturesTest : public tavrin::testing::UiTest {
protected:
    // Install runs before Clear, so no picture cached earlier can stand in for one that is
    // resolved with the game's pictures in place.
    void SetUp() override {
        UiTest::SetUp();
        GamePictures::Install();
        SpriteResources::Clear();
    }
    void TearDown() override {
        Paths::SetContentOverride({});
        SpriteResources::Clear();
        UiTest::TearDown();
    }
};

TEST_F(GamePicturesTest, EveryNamedPicturePathResolves) {
    LogCapture log;
    std::vector<std::string> paths = {
        "GameSceneUI/TB/CoinTBIcon", "GameSceneUI/TB/FreeTBIcon", "GameSceneUI/TB/BigTBIcon", "PayType/mb",
        "PayType/Jewel", "CharacterIcon/1001", "CharacterIcon/1013", "Picture/1", "Picture/17",
        "LanImage/Yulu/24_5", "LanImage/Yulu/Setting_2", "LanImage/EquipUnlocked 2_1"};
    const char* prefixes[] = {"GO", "OK", "jfx2", "revive", "jixu2", "giveup", "continue", "gaofen", "doubleBtm",
                              "replay", "dffb", "g1", "g2", "g3", "g4", "g5", "cg", "equip1", "equip2", "gift1",
                              "gift2", "gift3", "gift4", "gift5", "TbTitle", "Open", "ljdk", "OpenAtOnce", "mrrw",
                              "lq", "SetTitle", "SetReturn"};
    // Each prefix is tried in all five languages: GO becomes LanImage/GO_1 to LanImage/GO_5.
    for (const char* p : prefixes)
        for (int lang = 1; lang <= 5; ++lang) paths.push_back(std::string("LanImage/") + p + "_" + std::to_string(lang));
    for (auto& k : GamePictures::FixedPaths()) paths.push_back(k);
    // the picture columns of the shipped tables
    struct Column {
        const char* table;
        const char* column;
        const char* prefix;
    };
    // The prefix turns a cell into a path, so 3 in PictureId is looked up as Picture/3; the other
    // two columns hold whole paths.
    const Column columns[] = {{"NewData/TaskData", "IconPath", ""},
                              {"NewData/TreasureBoxData", "Path", ""},
                              {"NewData/DailyMissionData", "PictureId", "Picture/"}};
    for (const Column& c : columns) {
        // A table that is absent is passed over, so the test also runs where that content is not
        // installed.
        if (!Resources::HasText(c.table)) continue;
        std::string text = Resources::Text(c.table);
        std::vector<std::vector<std::string>> rows;
        std::string line;
        auto flush = [&] {
            // Every \r and \n ends a line, so \r\n calls this twice; the second call finds nothing
            // and adds no empty row.
            if (line.empty()) return;
            rows.emplace_back();
            std::string cell;
            for (char ch : line) {
                if (ch == ',') rows.back().push_back(cell), cell.clear();
                else cell.push_back(ch);
            }
            // The last cell has no comma after it and must be added here; a line ending in a comma
            // therefore gets an empty last cell.
            rows.back().push_back(cell);
            line.clear();
        };
        for (char ch : text) {
            if (ch == '\r' || ch == '\n') flush();
            else line.push_back(ch);
        }
        // The text may end without a line break, and the last row would then be lost.
        flush();
        ASSERT_FALSE(rows.empty());
        // The column is found by its name in the header row. A missing name gives an index equal
        // to the row's size, which the next check stops on.
        auto col = std::find(rows[0].begin(), rows[0].end(), c.column) - rows[0].begin();
        ASSERT_LT(col, static_cast<long>(rows[0].size())) << c.table;
        for (size_t r = 1; r < rows.size(); ++r)
            if (col < static_cast<long>(rows[r].size()) && !rows[r][static_cast<size_t>(col)].empty())
                paths.push_back(c.prefix + rows[r][static_cast<size_t>(col)]);
    }
    for (auto& p : paths) {
        SCOPED_TRACE(p);
        auto s = SpriteResources::Get(p);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->placeholder);
        EXPECT_GT(s->w, 0);
        // something is drawn (a picture drawn on first use is drawn by this read)
        s->texture->WaitPainted();
        bool any = false;
        for (size_t i = 3; i < s->texture->pixels.size() && !any; i += 4) any = s->texture->pixels[i] > 0;
        EXPECT_TRUE(any);
    }
    EXPECT_FALSE(log.Contains("picture not found"));
}

TEST_F(GamePicturesTest, LabelsComeFromTheTableByLanguageWithEnglishFallback) {
    tavrin::testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "NewData");
    {
        std::ofstream f(dir.path() / "NewData" / "LanImageLabels.csv", std::ios::binary);
        // The rows end in a lone \r and the file is opened as binary to keep it so. GO has no text
        // in L4, and Custom has only L1, which gives the fallbacks below something to act on.
        f << "Id,Prefix,L1,L2,L3,L4,L5\r1,GO,GO!,\xE5\x87\xBA\xE5\x8F\x91,\xC2\xA1VAMOS!,,LOS!\r2,Custom,Hello,,,,\r";
    }
    Paths::SetContentOverride(dir.path());
    // Cleared after the override is set, so that the answers come from this table and not from
    // anything read before.
    SpriteResources::Clear();
    EXPECT_EQ(GamePictures::LabelText("GO", 3), "\xC2\xA1VAMOS!");
    EXPECT_EQ(GamePictures::LabelText("GO", 2), "\xE5\x87\xBA\xE5\x8F\x91");
    EXPECT_EQ(GamePictures::LabelText("GO", 4), "GO!") << "an empty cell reads the first language";
    EXPECT_EQ(GamePictures::LabelText("GO", 9), "GO!") << "languages outside 2..5 read L1";
    EXPECT_EQ(GamePictures::LabelText("Custom", 5), "Hello");
    EXPECT_EQ(GamePictures::LabelText("OK", 1), "OK") << "built in when the table lacks it";
    // Custom has no text for language 2, but falling back to Hello still gives a real picture.
    EXPECT_FALSE(SpriteResources::Get("LanImage/Custom_2")->placeholder);

    // no table at all: built-in English, said once
    std::filesystem::remove(dir.path() / "NewData" / "LanImageLabels.csv");
    SpriteResources::Clear();
    LogCapture log;
    EXPECT_EQ(GamePictures::LabelText("GO", 3), "GO!");
    // Custom was known only from the table, so with the file gone it has neither text nor picture,
    // while GO still has its built-in label.
    EXPECT_EQ(GamePictures::LabelText("Custom", 1), "");
    EXPECT_TRUE(SpriteResources::Get("LanImage/Custom_1")->placeholder);
    EXPECT_TRUE(log.Contains("LanImageLabels"));
}

// A headless game paints no pixels (its pictures have none), but every picture keeps the
// size and shape it has when painted: layout and taps by name read sizes, never pixels.
TEST_F(GamePicturesTest, UnpaintedPicturesKeepTheirSizes) {
    const std::vector<std::string> paths = {
        "LanImage/GO_1",  "LanImage/gift3_5", "LanImage/Yulu/24_5",           "PayType/Jewel", "Picture/1",
        "UI/Circle",      "UI/ButtonYellow",  "GameSceneUI/TB/BigTBIcon",     "CharacterIcon/1001"};
    struct Seen {
        float w, h;
        bool keepAspect, anyPixel;
    };
    // Sets the painting mode and then clears the cache, so each picture is made afresh in that
    // mode. The results are plain values, so they stay valid when the next call clears the cache
    // again.
    auto look = [&](bool paint) {
        Texture::paintPixels = paint;
        SpriteResources::Clear();
        std::vector<Seen> out;
        for (auto& p : paths) {
            auto s = SpriteResources::Get(p);
            bool any = false;
            for (int y = 0; y < s->texture->height && !any; ++y)
                for (int x = 0; x < s->texture->width && !any; ++x) any = s->texture->GetPixel(x, y).a > 0;
            out.push_back({s->w, s->h, s->keepAspect, any});
        }
        return out;
    };
    const auto painted = look(true);
    const auto blank = look(false);
    // The flag is static, so painting is switched back on before the checks to leave later tests
    // unaffected.
    Texture::paintPixels = true;
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        // Proves the painted pass really drew something; otherwise the blank pass would have
        // nothing to differ from.
        EXPECT_TRUE(painted[i].anyPixel);
        EXPECT_FALSE(blank[i].anyPixel);
        EXPECT_EQ(blank[i].w, painted[i].w);
        EXPECT_EQ(blank[i].h, painted[i].h);
        EXPECT_EQ(blank[i].keepAspect, painted[i].keepAspect);
    }
}

} // namespace
