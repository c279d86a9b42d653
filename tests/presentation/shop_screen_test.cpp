// Pictures of the shop with a discount running (the player's first week) and of the gift
// panel over it, in English and German, in a real window. With a display the
// ShopScreenTest cases run directly; without one, ShopUnderXvfb re-runs them under
// xvfb-run when it is installed (and skips otherwise). The PNGs are kept in
// $TAVRIN_SHOT_DIR (default: the temp folder's tavrin-shop-shots).
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "characters/shop_controller.h"
#include "characters/shop_scene.h"
#include "foundation/date_time.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "presentation/game_pictures.h"
#include "profile/new_player_data.h"
#include "rewards/game_gift_ui.h"
#include "rewards/reward_links.h"
#include "rewards/rewards_scene.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// an object's rectangle in window pixels (x0, y0, x1, y1; y down)
struct Box {
    int x0, y0, x1, y1;
};
Box BoxOf(const GameObject& go) {
    engine::Vec2 c[4];
    go.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    const float xs[] = {c[0].x, c[1].x, c[2].x, c[3].x}, ys[] = {c[0].y, c[1].y, c[2].y, c[3].y};
    return {static_cast<int>(*std::min_element(xs, xs + 4)), static_cast<int>(*std::min_element(ys, ys + 4)),
            static_cast<int>(*std::max_element(xs, xs + 4)), static_cast<int>(*std::max_element(ys, ys + 4))};
}

bool Red(Rgb c) { return c.r > 170 && c.g < 120 && c.b < 120; }
bool Green(Rgb c) { return c.g > 140 && c.r < 150 && c.b < 120; }
bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Cream(Rgb c) { return c.r > 225 && c.g > 200 && c.b > 160 && c.b < 235; }
// not the warm card or glow: a cat's grey or white fur, a purple hat, a dark cloak
bool Cool(Rgb c) { return c.b + 12 >= c.r; }

class ShopScreenTest : public EngineTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    ShopController* shop = nullptr;
    GameGiftUI* gift = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        host_ = OpenShotWindow(why);
        if (!host_) GTEST_SKIP() << "no display: " << why;
        NewPlayerData::ResetInstance();
        RewardLinks::Reset();
        DateTime::SetNowOverride(DateTime::FromCivil(2024, 3, 5, 12, 30));
        // the first week: the character packs are discounted, 6 days left
        NewPlayerData::Instance().SetFirstDay(DateTime::Now().DayOfYear());
        // the novice pack bought: the magician's and the dracula's packs are the two on offer
        NewPlayerData::Instance().SetNoviceGiftBuy(1);
        GamePictures::Install();
        auto& cam = GameObject::Create("Camera");
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex(0x7ec850);
    }
    void Build() {
        auto& canvas = engine::ui::CreateCanvas("Town");
        shop = &BuildShopWindow(canvas.transform());
        gift = &RewardsScene::BuildGiftPanel(canvas.transform());
        RewardLinks::Get().giftPackPayId = [this](int gid) { return ShopController::GiftPayId(gid, shop->holidayLeftDay >= 0); };
        Frames(1);
        shop->Show();
    }
    void TearDown() override {
        app().Shutdown();
        host_.reset();
        RewardLinks::Reset();
        EngineTest::TearDown();
        NewPlayerData::ResetInstance();
        DateTime::SetNowOverride(std::nullopt);
    }
    Picture Shot(const std::string& name) {
        Frames(2);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        fs::path file = ShotDir("tavrin-shop-shots") / name;
        EXPECT_TRUE(engine::Screenshot::Save(file.string())) << file;
        return p;
    }
    // The discounted character packs as drawn: the badge across each card's top edge with
    // its rate at a readable size, the countdown, the struck normal price, the green price.
    void ExpectDiscountedPacks(const Picture& p, int rateMinPixels) {
        ASSERT_EQ(shop->holidayLeftDay, 6);
        const GameObject* cards[] = {shop->mofashiBtn, shop->degulaBtn};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(cards[i]->activeInHierarchy());
            const size_t k = static_cast<size_t>(i) + 1;  // the discount parts of packs 3..5
            ASSERT_TRUE(shop->discountBadges[k]->activeInHierarchy());
            const Box card = BoxOf(*cards[i]), badge = BoxOf(*shop->discountBadges[k]);
            EXPECT_GE(badge.x0, card.x0 - 1) << "the badge lies within its card";
            EXPECT_LE(badge.x1, card.x1 + 1);
            EXPECT_GT(p.Count(badge.x0, badge.y0, badge.x1, badge.y1, Red), (badge.x1 - badge.x0) * (badge.y1 - badge.y0) / 8)
                << "the red badge";
            EXPECT_GT(p.Count(badge.x0, badge.y0, badge.x1, badge.y1, White), 20) << "its rate, drawn";
            EXPECT_GE(shop->disTip[k]->renderedPixelSize(), rateMinPixels) << shop->disTip[k]->text;
            EXPECT_FALSE(shop->disLeaveTime[k]->text.empty());
            const Box left = BoxOf(shop->disLeaveTime[k]->gameObject());
            EXPECT_GT(p.Count(left.x0, left.y0, left.x1, left.y1, Red), 15) << "the countdown, drawn";
            EXPECT_TRUE(shop->disP[k]->activeInHierarchy());
            EXPECT_FALSE(shop->normalP[k]->activeInHierarchy());
            const Box price = BoxOf(shop->disPrice[k]->gameObject());
            EXPECT_GT(p.Count(price.x0, price.y0, price.x1, price.y1, Green), 200) << "the green price button";
            EXPECT_GT(p.Count(price.x0, price.y0, price.x1, price.y1, White), 20) << "its price, drawn";
        }
        EXPECT_EQ(shop->disPrice[1]->text, "\xe2\x82\xac" "2.99");
        EXPECT_EQ(shop->normalPrice[1]->text, "\xe2\x82\xac" "4.99");
        EXPECT_EQ(shop->disPrice[2]->text, "\xe2\x82\xac" "5.99");
    }
};

TEST_F(ShopScreenTest, ShopWithTheFirstWeekDiscount) {
    Build();
    Picture p = Shot("shop_discount_en.png");
    ASSERT_GT(p.w, 0);
    ExpectDiscountedPacks(p, 12);
    EXPECT_EQ(shop->disLeaveTime[1]->text, "Ends in 6 days 11h ");
    EXPECT_EQ(shop->disTip[1]->text, "2x value");
    EXPECT_EQ(shop->packNames[3]->text, "Magician Pack");
    // the six rows' prices are there and the cream window behind them
    EXPECT_EQ(shop->lists[0].RMBNum->text, "\xe2\x82\xac" "0.99");
    const Box row = BoxOf(shop->lists[5].RMBNum->gameObject());
    EXPECT_GT(p.Count(row.x0, row.y0, row.x1, row.y1, Green), 100);
    EXPECT_GT(p.Count(p.w / 10, p.h / 5, p.w * 9 / 10, p.h * 4 / 5, Cream), p.w * p.h / 20) << "cream panel";
}

TEST_F(ShopScreenTest, GermanShopFitsItsLongerBadge) {
    NewPlayerData::Instance().SetLanguage(5);
    Build();
    Picture p = Shot("shop_discount_de.png");
    ASSERT_GT(p.w, 0);
    // "2.6-facher Wert" drawn at 22 canvas units or more (12 of the window's pixels), not shrunk away
    ExpectDiscountedPacks(p, 12);
    EXPECT_EQ(shop->disTip[2]->text, "2.6-facher Wert");
    EXPECT_EQ(shop->disLeaveTime[1]->text, "Noch 6 Tage 11h ");
    EXPECT_EQ(shop->packNames[3]->text, "Zaubererpaket");
    EXPECT_EQ(shop->shopTitleT->text, "Shop");
}

TEST_F(ShopScreenTest, GiftPanelShowsTheCatOfACharacterPack) {
    Build();
    shop->ClickGiftButton(GiftType_Mofashi);
    ASSERT_TRUE(gift->shown());
    Picture p = Shot("gift_panel_en.png");
    ASSERT_GT(p.w, 0);
    EXPECT_EQ(gift->titleTexts[3]->text, "Magician Pack");
    EXPECT_EQ(gift->priceLabel->text, "\xe2\x82\xac" "2.99");
    EXPECT_TRUE(gift->normalPriceObj->activeInHierarchy());
    // the cat's picture: not the cream of the card behind it
    const GameObject* picture = nullptr;
    for (auto* t : gift->contents[3]->transform().children())
        if (t->gameObject().name() == "Picture") picture = &t->gameObject();
    ASSERT_NE(picture, nullptr);
    const Box pic = BoxOf(*picture);
    const int area = (pic.x1 - pic.x0) * (pic.y1 - pic.y0);
    EXPECT_GT(p.Count(pic.x0, pic.y0, pic.x1, pic.y1, Cool), area / 8) << "a cat is drawn there";
    const Box price = BoxOf(gift->priceLabel->gameObject());
    EXPECT_GT(p.Count(price.x0, price.y0, price.x1, price.y1, Green), 200) << "the green buy button";
    EXPECT_GT(p.Count(price.x0, price.y0, price.x1, price.y1, White), 40) << "its price, drawn";
}

TEST(ShopUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("ShopScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
