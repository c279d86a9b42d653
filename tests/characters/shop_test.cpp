// The shop: commodity rows, purchases through the payment bridge granted exactly once
// whatever the store does, the gift packs, the gift buttons, the discount and the return tags.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_links.h"
#include "characters/shop_controller.h"
#include "foundation/date_time.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/services/android_side.h"
#include "platform/services/scripted_services.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "profile/new_player_data.h"
#include "foundation/character_data.h"
#include "foundation/language_data.h"
#include "platform/input/scripted_input.h"
#include "rewards/game_gift_ui.h"
#include "rewards/gift_pop_up_manager.h"
#include "rewards/rewards_scene.h"
#include "rewards/reward_links.h"
#include "runner/run_trace.h"
#include "services/ad_helper.h"
#include "services/pay_manager.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

using engine::GameObject;

// Tests the shop inside the engine, with a scripted store in place of the real one and a fixed
// clock. A purchase goes from the shop through PayManager to the store object, which records the
// request; the test then sends the answers itself, and the grant shows up in the profile and the
// trace. SetUp puts recording hooks in the shared link tables and TearDown removes them, because
// those tables outlive a test. Many tests reset the profile singleton before reading it, so that
// they check what was saved and not what was in memory. MakeShop must run before a test uses the
// shop or its buttons.
class ShopTest : public EngineTest {
protected:
    // Not owned: SetUp hands the object to AndroidSide. Its pays list keeps one entry for each
    // request and grows through the whole test, so tests compare against an earlier size.
    engine::ScriptedAndroidSide* store = nullptr;
    ShopController* shop = nullptr;
    PayManager* pay = nullptr;
    // One call of the openWarning hook. The shop gives either a text id (Words) or a finished text
    // (PopUp), and tests check the part that fits the kind.
    struct Warning {
        ShopWarning kind;
        int textId;
        std::string text;
    };
    std::vector<Warning> warnings;
    // Filled by the hooks in SetUp with the tag of the window each one would open, so it can be
    // compared directly with the return tag a test has set.
    std::vector<std::string> reopened;
    GameObject *coinBtn, *jewelBtn, *noviceBtn, *mofashiBtn, *degulaBtn;

    void SetUp() override {
        EngineTest::SetUp();
        NewPlayerData::ResetInstance();
        CharacterLinks::Reset();
        RewardLinks::Reset();
        // The clock stands still at 12:30 on 5 March 2024 until a test moves it. The countdown and
        // discount checks depend on this moment: 11 h 30 min remain until midnight.
        DateTime::SetNowOverride(DateTime::FromCivil(2024, 3, 5, 12, 30));
        auto side = std::make_unique<engine::ScriptedAndroidSide>();
        // The raw pointer is taken before the move, which leaves side empty.
        store = side.get();
        engine::AndroidSide::Set(std::move(side));
        pay = &GameObject::Create("PayManager").AddComponent<PayManager>();
        tracePath_ = dataDir() + "trace.jsonl";
        std::filesystem::create_directories(dataDir());
        // A fatal failure here keeps the test body from running, so no test counts events in a
        // trace that was never opened.
        ASSERT_TRUE(trace_.Open(tracePath_));
        trace_.Install();
        // every store answer in the trace, as the scene's wiring writes it
        AdHelper::links().payAnswered = [](int payId, const std::string& r, int tx, bool stale) {
            RunTrace::EmitPay(payId, r, tx, stale);
        };
        auto& l = CharacterLinks::Get();
        // The hooks capture this fixture, so they must be gone before it is destroyed; TearDown
        // resets the link tables for that reason.
        l.openWarning = [this](ShopWarning k, int id, const std::string& t) { warnings.push_back({k, id, t}); };
        l.openDailyTask = [this] { reopened.push_back("Task"); };
        l.openTBWindow = [this] { reopened.push_back("BoxOpen"); };
        l.openCharacterWindow = [this] { reopened.push_back("HeroBuy"); };
        l.openTaskWindow = [this] { reopened.push_back("Build"); };
        l.clearConfirmListeners = [this] { reopened.push_back("MainMenu"); };
    }
    void TearDown() override {
        AdHelper::links().payAnswered = nullptr;
        trace_.Close();
        CharacterLinks::Reset();
        RewardLinks::Reset();
        EngineTest::TearDown();
        NewPlayerData::ResetInstance();
        // Gives the real clock back, or later tests in the same process would still see March
        // 2024.
        DateTime::SetNowOverride(std::nullopt);
    }
    NewPlayerData& profile() { return NewPlayerData::Instance(); }
    // a new player: the saved profile gone
    void FreshProfile() {
        NewPlayerData::ResetInstance();
        // The trace stays because it is still open and its counts run over all cases of a test.
        // The other regular files go, so the next profile access finds nothing saved.
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename() != "trace.jsonl" && e.is_regular_file()) std::filesystem::remove(e.path());
        NewPlayerData::ResetInstance();
    }

    // the shop with its buttons; the rows' texts when `rows`
    void MakeShop(bool rows = false) {
        // Builds the shop by hand in place of its scene. The controller's fields are filled before
        // the first frame, since Start runs in that frame and works on them.
        auto& root = GameObject::Create("Shop");
        shop = &root.AddComponent<ShopController>();
        auto& show = GameObject::Create("showObj");
        show.transform().SetParent(&root.transform());
        shop->showObj = &show;
        // The buttons hang under showObj, so they disappear with the window, yet activeSelf still
        // tells each button's own state.
        auto button = [&](const char* name) {
            auto& b = GameObject::Create(name);
            b.transform().SetParent(&show.transform());
            return &b;
        };
        // One object is stored twice, in the controller for its work and in the fixture for the
        // checks.
        coinBtn = shop->coinBtn = button("coin");
        jewelBtn = shop->jewelBtn = button("jewel");
        noviceBtn = shop->noviceBtn = button("novice");
        mofashiBtn = shop->mofashiBtn = button("mofashi");
        degulaBtn = shop->degulaBtn = button("degula");
        shop->resumeBuyObj = button("resume");
        shop->successTipObj = button("tip");
        shop->JEObj = button("je");
        shop->DBObj = button("db");
        shop->numT = &engine::ui::CreateText("numT", &show.transform(), "", 20, {});
        shop->disLeaveTime.push_back(&engine::ui::CreateText("left", &show.transform(), "", 20, {}));
        // Without rows the lists vector stays empty, and purchases must still work, as most tests
        // here show.
        if (rows)
            for (int i = 0; i < ShopController::kCommodityRows; ++i) {
                CommmodityShow c;
                c.getNum = &engine::ui::CreateText("n", &show.transform(), "", 20, {});
                c.RMBNum = &engine::ui::CreateText("p", &show.transform(), "", 20, {});
                shop->lists.push_back(c);
            }
        // One entry for each gift pack, in id order: GiftList[0] belongs to pack 1 and GiftList[4]
        // to pack 5.
        for (int i = 0; i < 5; ++i) {
            GiftShow g;
            g.Price = &engine::ui::CreateText("gp", &show.transform(), "", 20, {});
            g.CoinNum = &engine::ui::CreateText("gc", &show.transform(), "", 20, {});
            g.JewelNum = &engine::ui::CreateText("gj", &show.transform(), "", 20, {});
            shop->GiftList.push_back(g);
        }
        // The shop starts hidden, so that shown() reports a change made by Show.
        show.SetActive(false);
        Frames(1);  // Start
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 1.5 s gives 90 frames and
    // 1.1 s gives 66.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // Counts matching lines since the start of the test, not since the last call. Pieces that end
    // in a closing brace pin the last number, so a source of 1 does not also match 10.
    int Traced(const std::string& piece) const {
        std::ifstream in(tracePath_);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(piece) != std::string::npos) ++n;
        return n;
    }
    // Adds the character with default upgrades, without a purchase.
    void Own(int cid) {
        Character c;
        c.characterId = cid;
        profile().SetHadCharacters(c);
    }

private:
    RunTrace trace_;
    std::string tracePath_;
};

TEST_F(ShopTest, RowsShowAmountsAndEuroPricesAndTheRestoreButtonIsHidden) {
    MakeShop(true);
    EXPECT_FALSE(shop->resumeBuyObj->activeSelf());
    EXPECT_EQ(shop->lists[0].getNum->text, "x50");
    // The first literal holds the UTF-8 bytes of the euro sign. It is closed before the digits
    // because a hex escape would otherwise take 0.99's first digit as part of itself.
    EXPECT_EQ(shop->lists[0].RMBNum->text, "\xe2\x82\xac" "0.99");
    EXPECT_EQ(shop->lists[5].getNum->text, "x800");
    EXPECT_EQ(shop->lists[5].RMBNum->text, "\xe2\x82\xac" "9.99");
    // the coin pack: its price label, its coins and its extra coins
    EXPECT_EQ(shop->GiftList[0].Price->text, "\xe2\x82\xac" "20");
    // In this pack the field called JewelNum shows extra coins: 1600 and 400 make the 2000 coins
    // that the daibi pack test sees granted. For pack 3, below, the same field does show jewels.
    EXPECT_EQ(shop->GiftList[0].CoinNum->text, "1600");
    EXPECT_EQ(shop->GiftList[0].JewelNum->text, "400");
    EXPECT_EQ(shop->GiftList[2].CoinNum->text, "3000");
    EXPECT_EQ(shop->GiftList[2].JewelNum->text, "30");
}

// What the store does after a tap on the 50-daibi row (and, in some cases, a later tap on the
// 60-jewel row while answers for the first still come), and what the player ends with.
TEST_F(ShopTest, EveryPaidCommodityIsGrantedExactlyOnceWhateverTheStoreDoes) {
    // The lists are played in the order answers, raw, lateFirst, toSecond, with the second
    // purchase made between raw and lateFirst. The two gains are what the player must end up with,
    // compared with the moment before the first tap.
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // to the first request
        bool closeFirst = false;
        std::vector<std::string> raw = {};         // messages that name no request
        bool second = false;                       // a second request (the jewel row) 1.5 s later
        std::vector<std::string> lateFirst = {};   // then more answers to the first request
        std::vector<std::string> toSecond = {};    // then the second request's answers
        int daibiGained = 0, jewelsGained = 0;
    };
    const Case cases[] = {
        {"answers once", {"1"}, false, {}, false, {}, {}, 50},
        {"answers twice", {"1", "1"}, false, {}, false, {}, {}, 50},
        {"success then failure", {"1", "0"}, false, {}, false, {}, {}, 50},
        {"refuses", {"0"}, false, {}, false, {}, {}, 0},
        {"junk", {"yes", "1 ", "", "\x01{"}, false, {}, false, {}, {}, 0},
        {"late, after the shop closed", {"1"}, true, {}, false, {}, {}, 50},
        {"never", {}, false, {}, false, {}, {}, 0},
        {"an answer naming no request", {}, false, {"1", ":1", "x:1", "-1:1"}, false, {}, {}, 0},
        {"a late second 1 while the next request waits", {"1"}, false, {}, true, {"1"}, {}, 50, 0},
        {"a late second 1, then the next request refused", {"1"}, false, {}, true, {"1"}, {"0"}, 50, 0},
        {"a late second 1, then the next request paid", {"1"}, false, {}, true, {"1", "1"}, {"1"}, 50, 60},
        {"a replaced request paid late gets its own row", {}, false, {}, true, {"1", "1"}, {"1"}, 50, 60},
        {"a replaced request refused late", {}, false, {}, true, {"0", "1"}, {}, 0, 0},
    };
    MakeShop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewPlayerData::ResetInstance();
        shop->SetLastUITag("");
        shop->Show();
        const int daibi = profile().GetDaiBiNum(), jewels = profile().GetJewelNum();
        // Earlier cases have left their requests in the list, so this index finds the case's own
        // first request again for ReplyTo.
        const size_t first = store->pays.size();
        shop->Buy(1);
        ASSERT_EQ(store->pays.size(), first + 1);
        EXPECT_EQ(store->pays.back().payId, 1);
        if (c.closeFirst) {
            shop->CloseShopWindow();
            EXPECT_FALSE(shop->shown());
        }
        Seconds(0.2f);
        // Reply answers the newest request, which is still the first one here. ReplyRaw sends the
        // message as it stands, so it may carry no usable request number.
        for (const auto& a : c.answers) store->Reply(a);
        for (const auto& a : c.raw) store->ReplyRaw(a);
        // Longer than the second for which an open request blocks the next one, so the second Buy
        // goes through even when the first was never answered.
        Seconds(1.5f);
        if (c.second) {
            shop->Buy(4);
            ASSERT_EQ(store->pays.size(), first + 2);
            // Different transaction numbers are what let a late answer be matched to its own row
            // and not to the row now waiting.
            EXPECT_NE(store->pays.back().transaction, store->pays[first].transaction);
            // These answers arrive while the jewel row waits. A late "1" for the first request
            // must neither pay the jewel row nor pay the daibi row a second time.
            for (const auto& a : c.lateFirst) store->ReplyTo(first, a);
            for (const auto& a : c.toSecond) store->Reply(a);
            Seconds(1.5f);
        }
        EXPECT_EQ(profile().GetDaiBiNum() - daibi, c.daibiGained);
        EXPECT_EQ(profile().GetJewelNum() - jewels, c.jewelsGained);
        // what was saved is what the player holds
        const int held = profile().GetDaiBiNum(), heldJewels = profile().GetJewelNum();
        // Dropping the instance forces a reload, so a grant that was made in memory but not saved
        // fails here.
        NewPlayerData::ResetInstance();
        EXPECT_EQ(profile().GetDaiBiNum(), held);
        EXPECT_EQ(profile().GetJewelNum(), heldJewels);
        // This must hold for the silent store too: a request that is never answered may not block
        // the shop for good.
        EXPECT_FALSE(pay->m_inPay) << "the next purchase can start";
        shop->Hide();
    }
    // every paid row is traced once as a grant; every answer as a pay event, the ignored ones stale
    EXPECT_EQ(Traced("\"kind\":\"daibi\",\"amount\":50,\"source\":1}"), 8);
    EXPECT_EQ(Traced("\"kind\":\"jewels\",\"amount\":60,\"source\":4}"), 2);
    // The first eight cases send 1, 2, 2, 1, 4, 1, 0 and 4 messages, which makes 15; the last five
    // send 2, 3, 4, 3 and 2, which makes 29 in all.
    EXPECT_EQ(Traced("\"event\":\"pay\""), 29);
    // By case these are 1 and 1 for the second answers, 3 for the junk, 4 for the raw messages,
    // then 1, 1, 2, 1 and 1 in the cases with a second request.
    EXPECT_EQ(Traced("\"stale\":true"), 15) << "second answers, junk after the first, messages naming no request";
    EXPECT_EQ(Traced("\"result\":\"yes\",\"transaction\""), 1);
    // The answer is compared and traced untrimmed: "1 " with its space is not a payment.
    EXPECT_EQ(Traced("\"result\":\"1 \",\"transaction\":"), 1);
}

TEST_F(ShopTest, ASecondTapWithinTheBlockingSecondGrantsThePaidRowNotTheTappedOne) {
    MakeShop();
    shop->Show();
    const int daibi = profile().GetDaiBiNum(), jewels = profile().GetJewelNum();
    shop->Buy(1);  // 50 daibi
    Seconds(0.5f);
    shop->Buy(4);  // 60 jewels: dropped by the payment bridge
    // The dropped tap must leave no request behind, and it must not change which row the coming
    // answer pays for.
    ASSERT_EQ(store->pays.size(), 1u);
    store->Reply("1");
    EXPECT_EQ(profile().GetDaiBiNum(), daibi + 50);
    EXPECT_EQ(profile().GetJewelNum(), jewels);
    // The tip shows the icon of what was granted, DBObj for daibi and JEObj for jewels, together
    // with the amount of the paid row.
    EXPECT_TRUE(shop->successTipObj->activeSelf());
    EXPECT_TRUE(shop->DBObj->activeSelf());
    EXPECT_FALSE(shop->JEObj->activeSelf());
    EXPECT_EQ(shop->numT->text, "+50");
    // No time passes since the dropped tap, yet this one is accepted: an answer ends the blocking
    // at once.
    shop->Buy(4);
    store->Reply("1");
    EXPECT_EQ(profile().GetJewelNum(), jewels + 60);
    EXPECT_TRUE(shop->JEObj->activeSelf());
    EXPECT_EQ(shop->numT->text, "+60");
}

// A replaced request keeps its own item however many requests follow before its late answer
// (the list of recent items forgets a request after eight newer ones).
TEST_F(ShopTest, AReplacedRequestPaidAfterManyNewerOnesStillGetsItsOwnRow) {
    MakeShop();
    shop->Show();
    // The counts lie on both sides of the limit of eight. With 7 newer requests the first still
    // fits in a list of eight; with 12 it has long been pushed out and must be found another way.
    for (int newer : {1, 6, 7, 12}) {
        SCOPED_TRACE(newer);
        const int daibi = profile().GetDaiBiNum(), jewels = profile().GetJewelNum();
        const size_t first = store->pays.size();
        shop->Buy(1);  // 50 daibi, left waiting
        // Lets the blocking second run out, so the next Buy replaces the waiting request instead
        // of being dropped.
        Seconds(1.5f);
        for (int i = 0; i < newer; ++i) {
            shop->Buy(4);  // 60 jewels, refused
            store->Reply("0");
            Seconds(1.5f);
        }
        // By now the newest request has been refused, so a shop that credited the latest row would
        // add 60 jewels here instead of 50 daibi.
        store->ReplyTo(first, "1");
        EXPECT_EQ(profile().GetDaiBiNum() - daibi, 50);
        EXPECT_EQ(profile().GetJewelNum(), jewels);
        store->ReplyTo(first, "1");  // and only once
        EXPECT_EQ(profile().GetDaiBiNum() - daibi, 50);
    }
}

TEST_F(ShopTest, BuyFailSaysPaymentFailed) {
    MakeShop();
    shop->BuyFail();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, ShopWarning::Words);
    EXPECT_EQ(warnings[0].textId, 11);
}

TEST_F(ShopTest, DaibiPacksNeverTakeDaibiWithoutGranting) {
    MakeShop();
    struct Case {
        // daibi is the balance before the tap and daibiAfter the saved balance after it; coins and
        // jewels are gains.
        int gid, daibi, daibiAfter, coins, jewels;
        bool refused;
    };
    const Case cases[] = {
        {1, 20, 0, 2000, 0, false},   // exactly the price: 1600 coins and 400 extra coins
        {1, 19, 19, 0, 0, true},      // one short: nothing spent
        {2, 60, 0, 2000, 40, false},  // the jewel pack grants its jewels too
        {2, 59, 59, 0, 0, true},
    };
    // Each price is tried at its exact amount and one below it, because the balance check has its
    // edge there: 20 and 19 for pack 1, 60 and 59 for pack 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid * 100 + c.daibi);
        NewPlayerData::ResetInstance();
        warnings.clear();
        profile().SetDaiBiNum(c.daibi);
        // The balance is saved because the profile is reloaded below; otherwise the reload could
        // bring back an older one.
        profile().SaveData();
        const int coins = profile().GetCoinNum(), jewels = profile().GetJewelNum();
        shop->ClickBuyGiftButton(c.gid);
        EXPECT_TRUE(store->pays.empty()) << "paid with daibi, not at the store";
        NewPlayerData::ResetInstance();  // as saved
        EXPECT_EQ(profile().GetDaiBiNum(), c.daibiAfter);
        EXPECT_EQ(profile().GetCoinNum() - coins, c.coins);
        EXPECT_EQ(profile().GetJewelNum() - jewels, c.jewels);
        // Success and refusal each give exactly one message, so a refused purchase cannot also
        // report success.
        ASSERT_EQ(warnings.size(), 1u);
        if (c.refused) {
            EXPECT_EQ(warnings[0].kind, ShopWarning::PopUp);
            EXPECT_EQ(warnings[0].text, "not enough tavrincoins");
        } else {
            EXPECT_EQ(warnings[0].kind, ShopWarning::Words);
            EXPECT_EQ(warnings[0].textId, 10);
        }
    }
}

TEST_F(ShopTest, CharacterPacksChargeTheDiscountedIdAndGrantTheirNormalContents) {
    struct Case {
        int gid;
        bool discount;
        int payId, character, coins, jewels;
    };
    // With a discount the charged id is the normal one plus 12, as 9 becomes 21, while the
    // contents stay those of the normal id.
    const Case cases[] = {
        {3, false, 9, 1004, 3000, 30},  {4, false, 10, 1007, 5000, 60}, {5, false, 11, 1009, 10000, 120},
        {3, true, 21, 1004, 3000, 30},  {4, true, 22, 1007, 5000, 60},  {5, true, 23, 1009, 10000, 120},
    };
    MakeShop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payId);
        FreshProfile();
        // Set directly so that the case does not depend on the calendar: 0 or more means a
        // discount is running, -1 means none.
        shop->holidayLeftDay = c.discount ? 3 : -1;
        const int coins = profile().GetCoinNum(), jewels = profile().GetJewelNum();
        Seconds(1.1f);
        const size_t pays = store->pays.size();
        shop->ClickBuyGiftButton(c.gid);
        ASSERT_EQ(store->pays.size(), pays + 1);
        EXPECT_EQ(store->pays.back().payId, c.payId);
        // The second answer repeats the first and must add nothing; the coin and jewel checks
        // below would show double amounts.
        store->Reply("1");
        store->Reply("1");
        NewPlayerData::ResetInstance();
        EXPECT_TRUE(profile().HasCharacterId(c.character));
        EXPECT_EQ(profile().GetCoinNum() - coins, c.coins);
        EXPECT_EQ(profile().GetJewelNum() - jewels, c.jewels);
        // The novice flag belongs to pack 3 alone, at the normal and at the discounted price.
        EXPECT_EQ(profile().GetNoviceGiftBuy(), c.gid == 3 ? 1 : 0);
        // never sold again once owned
        Seconds(1.1f);
        // The wait before this tap rules out the blocking second as the reason for the missing
        // request: it is ownership that stops the sale.
        shop->ClickBuyGiftButton(c.gid);
        EXPECT_EQ(store->pays.size(), pays + 1);
    }
    // The source is the id that was charged, 22, not the normal id 10, and it appears once
    // although the store answered twice.
    EXPECT_EQ(Traced("\"kind\":\"character\",\"amount\":1007,\"source\":22"), 1);
}

TEST_F(ShopTest, AnOwnedCharacterKeepsItsUpgradesWhenItsPackIsPaidTwice) {
    MakeShop();
    const int coins = profile().GetCoinNum();
    shop->ClickBuyGiftButton(4);  // paying...
    Character c;
    c.characterId = 1007;
    c.upgrateTimes = engine::Vec4{3, 2, 1, 0};
    // The character arrives between request and answer, so the ownership check made at the tap
    // cannot catch it; the grant itself has to cope with an owned character.
    profile().SetHadCharacters(c);  // ...while it is bought another way
    store->Reply("1");
    // Counting guards against a second entry with the same id, and the upgrade values guard
    // against the entry being replaced by a fresh one.
    int found = 0;
    for (const auto& h : profile().GetHadCharacters())
        if (h.characterId == 1007) {
            ++found;
            EXPECT_EQ(h.upgrateTimes.x, 3.f);
            EXPECT_EQ(h.upgrateTimes.y, 2.f);
        }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(profile().GetCoinNum() - coins, 5000) << "the paid pack's coins still come";
}

TEST_F(ShopTest, TheNovicePackGrantsXihaFromTheGiftPanelToo) {
    auto& g = GameObject::Create("Gift").AddComponent<GameGiftUI>();
    auto& panel = GameObject::Create("panel");
    g.panelObj = &panel;
    panel.SetActive(false);
    // Under this policy the panel grants the pack by itself, so the test needs neither a shop nor
    // a store answer.
    profile().SetPayPolicy(2);  // the plain "get" button
    g.Show(GiftType_Novice);
    g.ClickGetButton();
    EXPECT_TRUE(profile().HasCharacterId(1004));
    EXPECT_FALSE(profile().HasCharacterId(1006));
    EXPECT_EQ(profile().GetNoviceGiftBuy(), 1);
    const int coins = profile().GetCoinNum();
    // The second round goes through the same button. The novice flag set by the first one must
    // stop the grant, or the coins would rise again.
    g.Show(GiftType_Novice);
    g.ClickGetButton();
    EXPECT_EQ(profile().GetCoinNum(), coins) << "a bought novice pack is not given again";
}

TEST_F(ShopTest, TheGiftPanelsBuyButtonPaysInTheShop) {
    auto& g = GameObject::Create("Gift").AddComponent<GameGiftUI>();
    auto& panel = GameObject::Create("panel");
    g.panelObj = &panel;
    panel.SetActive(false);
    std::vector<int> bought;
    // Stands in for the shop and records the pack that the panel asks for, so the test can tell a
    // request to pay from a grant.
    RewardLinks::Get().buyGiftPack = [&](int t) { bought.push_back(t); };
    g.Show(GiftType_Mofashi);
    g.ClickBuyButton();
    EXPECT_EQ(bought, std::vector<int>{GiftType_Mofashi});
    EXPECT_FALSE(profile().HasCharacterId(1007)) << "nothing granted before the payment";
    // The panel closes as soon as it has passed the request on and does not wait for the payment.
    EXPECT_FALSE(g.shown());
    // pay policy 3: closing the Mofashi pack gives it, any other pack only closes
    profile().SetPayPolicy(3);
    // Degula goes first to show that policy 3 alone does not give a pack away on closing.
    g.Show(GiftType_Degula);
    g.ClickCloseBtn();
    EXPECT_FALSE(profile().HasCharacterId(1009));
    g.Show(GiftType_Mofashi);
    g.ClickCloseBtn();
    EXPECT_TRUE(profile().HasCharacterId(1007));
}

// The gift panel as the scene builds it: one pack at a time, with its name, its cat, the
// price the shop would charge (daibi, the discounted id while a discount runs) or "get".
TEST_F(ShopTest, TheGiftPanelShowsOnePackWithItsNamePriceAndCat) {
    auto& canvas = engine::ui::CreateCanvas("Town");
    GameGiftUI& g = RewardsScene::BuildGiftPanel(canvas.transform());
    Frames(1);
    auto name = [](int cid) { return CharacterData::Instance().GetCharacter(cid).name; };
    struct Case {
        int type, policy, charged;  // charged: the pay id the shop charges now (0: no shop)
        const char *title, *price;
        bool daibi;
        const char* struck;
        int cat;
    };
    // The Magician row is charged id 22, so it shows the discounted price with the normal one
    // struck through. The Starter row is charged its normal id 9 and strikes nothing. With no shop
    // hook the Dracula row falls back to its normal price.
    const Case cases[] = {
        {1, 0, 0, "Coin Pack", "20", true, nullptr, 0},
        {2, 0, 0, "Jewel Pack", "60", true, nullptr, 0},
        {3, 0, 9, "Starter Pack", "\xe2\x82\xac" "1.99", false, nullptr, 1004},
        {4, 0, 22, "Magician Pack", "\xe2\x82\xac" "2.99", false, "\xe2\x82\xac" "4.99", 1007},
        {5, 0, 0, "Dracula Pack", "\xe2\x82\xac" "9.99", false, nullptr, 1009},
        {5, 2, 23, "Dracula Pack", nullptr, false, nullptr, 1009},  // pay policy 2: "get"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.policy);
        g.Hide();
        profile().SetPayPolicy(c.policy);
        // The hook is cleared first, so a case with charged 0 does not inherit the one from the
        // case before.
        RewardLinks::Get().giftPackPayId = nullptr;
        if (c.charged) RewardLinks::Get().giftPackPayId = [&c](int) { return c.charged; };
        g.Show(static_cast<GiftType>(c.type));
        Frames(1);
        ASSERT_TRUE(g.shown());
        // The arrays start at 0 and pack types at 1. Going through all five also proves that the
        // previous case's pack was hidden again.
        for (int t = 1; t <= 5; ++t) {
            EXPECT_EQ(g.titles[t - 1]->activeSelf(), t == c.type) << t;
            EXPECT_EQ(g.contents[t - 1]->activeSelf(), t == c.type) << t;
        }
        EXPECT_EQ(g.titleTexts[c.type - 1]->text, c.title);
        if (c.cat) {
            ASSERT_NE(g.catNames[c.type - 1], nullptr);
            EXPECT_EQ(g.catNames[c.type - 1]->text, name(c.cat));
        }
        const bool get = c.policy > 1;
        // Tap targets are looked up by handler name, so this checks what a player could press: the
        // buy and the get button exclude each other, and close is there in both cases.
        EXPECT_EQ(engine::ScriptedInput::FindTapTargets("ClickBuyButton").size(), get ? 0u : 1u);
        EXPECT_EQ(engine::ScriptedInput::FindTapTargets("ClickGetButton").size(), get ? 1u : 0u);
        EXPECT_EQ(engine::ScriptedInput::FindTapTargets("ClickCloseBtn").size(), 1u);
        if (get) {
            EXPECT_EQ(g.getLabel->text, "Get it");
            // With the get button there is no price to compare, so the price checks are skipped.
            continue;
        }
        EXPECT_EQ(g.priceLabel->text, c.price);
        EXPECT_EQ(g.daibiIcon->activeSelf(), c.daibi);
        EXPECT_EQ(g.normalPriceObj->activeSelf(), c.struck != nullptr);
        if (c.struck) {
            EXPECT_EQ(g.normalPriceLabel->text, c.struck);
        }
    }
    // in German, names and what the sandbox store says of a pay item
    profile().SetLanguage(5);
    // The panel is shown anew because its texts are checked as Show writes them after the language
    // change.
    g.Hide();
    g.Show(GiftType_Mofashi);
    EXPECT_EQ(g.titleTexts[3]->text, "Zaubererpaket");
    EXPECT_EQ(g.contentCaption->text, "In diesem Paket");
    EXPECT_EQ(GiftPacks::PayItemName(1), "50 Tavrin-M\xc3\xbcnzen");
    EXPECT_EQ(GiftPacks::PayItemName(4), "60 Juwelen");
    EXPECT_EQ(GiftPacks::PayItemName(21), "Starterpaket");
    // A character's own pay id is named by the character and not by a pack, so 14 gives the name
    // of 1007.
    EXPECT_EQ(GiftPacks::PayItemName(14), name(1007));
    // the strip offers no pack, and still opens the panel for a control that asks
    auto* strip = GiftButtonsPanel::Instance;
    ASSERT_NE(strip, nullptr);
    g.Hide();
    strip->Show();
    Frames(1);
    EXPECT_TRUE(strip->panelObj->activeSelf());
    EXPECT_TRUE(engine::ScriptedInput::FindTapTargets("ClickGiftButton").empty());
    // Called directly, since the strip has just been shown to hold no button that could be tapped.
    strip->ClickGiftButton(GiftType_Degula);
    EXPECT_TRUE(g.shown());
    EXPECT_EQ(g.m_giftType, GiftType_Degula);
}

TEST_F(ShopTest, ClosingAfterAStartedPurchaseAsksForAGiftOffer) {
    MakeShop();
    GameObject::Create("Gifts").AddComponent<GiftPopUpManager>();
    shop->Show();
    shop->CloseShopWindow();
    EXPECT_EQ(Traced("\"event\":\"giftPopUp\""), 0) << "nothing bought: no offer";
    shop->Show();
    shop->Buy(1);
    // The store has not answered yet: starting a purchase is enough to bring the offer when the
    // shop closes.
    shop->CloseShopWindow();
    EXPECT_EQ(Traced("\"event\":\"giftPopUp\""), 1);
    EXPECT_EQ(Traced("\"condition\":3}"), 1);
}

TEST_F(ShopTest, GiftButtonChoice) {
    MakeShop();
    auto shownCount = [&] {
        return int(noviceBtn->activeSelf()) + int(mofashiBtn->activeSelf()) + int(degulaBtn->activeSelf());
    };
    // three candidates: exactly two shown, each of the three left out at some draw
    bool hidden[3] = {false, false, false};
    // Fixed seeds make the draws repeatable, and 40 of them give each of the three buttons a
    // chance to be the one left out. The flags gather over the loop and are checked after it.
    for (int seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        shop->SetGiftButtonsShow();
        EXPECT_EQ(shownCount(), 2);
        // While a character pack can still be offered, exactly one of the two daibi packs is shown
        // beside them.
        EXPECT_NE(coinBtn->activeSelf(), jewelBtn->activeSelf());
        hidden[0] |= !noviceBtn->activeSelf();
        hidden[1] |= !mofashiBtn->activeSelf();
        hidden[2] |= !degulaBtn->activeSelf();
    }
    EXPECT_TRUE(hidden[0] && hidden[1] && hidden[2]);
    // the novice pack leaves once bought; two candidates are both shown
    profile().SetNoviceGiftBuy(1);
    shop->SetGiftButtonsShow();
    EXPECT_FALSE(noviceBtn->activeSelf());
    EXPECT_TRUE(mofashiBtn->activeSelf() && degulaBtn->activeSelf());
    // Owning the character takes its pack out of the choice even though it was not bought in the
    // shop, which leaves Degula alone.
    Own(1007);
    shop->SetGiftButtonsShow();
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(degulaBtn->activeSelf());
    // all three owned: both daibi packs
    profile().SetNoviceGiftBuy(0);
    // The novice flag has just been cleared, so it is ownership of 1004 that keeps the novice
    // button away here.
    Own(1004);
    Own(1009);
    shop->SetGiftButtonsShow();
    EXPECT_EQ(shownCount(), 0);
    EXPECT_TRUE(coinBtn->activeSelf());
    EXPECT_TRUE(jewelBtn->activeSelf());
}

TEST_F(ShopTest, DiscountDaysAcrossTheYear) {
    struct Case {
        const char* name;
        DateTime first, today;
        int left;
    };
    const auto D = [](int y, int m, int d) { return DateTime::FromCivil(y, m, d, 10); };
    // The first week counts down as 6 minus the days passed, and -1 means no discount. The first
    // day is known only as a day of the year, so a later number than today's belongs to last year:
    // 28 December 2023 is day 362, 2 January is 365 - 362 + 2 = 5 days on, and 1 day is left.
    const Case cases[] = {
        {"first day today", D(2024, 3, 5), D(2024, 3, 5), 6},
        {"six days on", D(2024, 3, 5), D(2024, 3, 11), 0},
        {"seven days on: no holiday in 2024", D(2024, 3, 5), D(2024, 3, 12), -1},
        {"December start seen in January", D(2023, 12, 28), D(2024, 1, 2), 1},
        {"December start after a leap year", D(2024, 12, 30), D(2025, 1, 3), 2},
        {"December start long over", D(2023, 12, 1), D(2024, 1, 2), -1},
        {"first week beats the holiday", D(2019, 10, 2), D(2019, 10, 2), 6},
        {"then the holiday decides", D(2019, 9, 20), D(2019, 10, 2), 5},
        {"a holiday's last day", D(2019, 1, 1), D(2019, 12, 26), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShopController::DiscountDaysLeft(c.first.DayOfYear(), c.today), c.left);
    }
    // Day 0 stands for a first day that was never set, since DayOfYear starts at 1.
    EXPECT_EQ(ShopController::DiscountDaysLeft(0, D(2019, 10, 2)), 5) << "no first day: the holiday table";
}

TEST_F(ShopTest, RemainingTimeCountsDaysThenHoursAndMinutes) {
    // Must be set before MakeShop, because the days left are worked out when the shop starts: 6 -
    // 3 = 3.
    profile().SetFirstDay(DateTime::FromCivil(2024, 3, 2).DayOfYear());  // 3 days ago
    MakeShop();
    ASSERT_EQ(shop->holidayLeftDay, 3);
    shop->Show();
    // With whole days left the text stops at the hours and keeps its trailing space; the minutes
    // appear on the last day.
    EXPECT_EQ(shop->disLeaveTime[0]->text, "Ends in 3 days 11h ");
    shop->holidayLeftDay = 0;  // the last day
    Frames(1);
    EXPECT_EQ(shop->disLeaveTime[0]->text, "Ends in 11h 30min");
    DateTime::SetNowOverride(DateTime::FromCivil(2024, 3, 5, 12, 45, 10));
    Frames(1);
    // From 12:45:10 to midnight is 11 h 14 min 50 s, and the seconds are cut off, not rounded up.
    EXPECT_EQ(shop->disLeaveTime[0]->text, "Ends in 11h 14min") << "rewritten as the time goes";
}

TEST_F(ShopTest, ReturnTagsReopenTheWindowThePlayerCameFrom) {
    MakeShop();
    struct Case {
        std::string tag;
        std::vector<std::string> reopened;
        // Tells whether closing the shop also forgets the window set with SetLastUI; HeroBuy and
        // BoxOpen keep it.
        bool lastUICleared;
    };
    const Case cases[] = {
        {"", {}, true},
        {"MainMenu", {"MainMenu"}, true},
        {"Task", {"Task"}, true},
        {"Build", {"Build"}, true},
        {"HeroBuy", {"HeroBuy"}, false},  // straight back to the character window
        {"BoxOpen", {}, false},           // the box window stays under the shop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        reopened.clear();
        shop->SetLastUITag(c.tag);
        // Set anew for each case, or the cleared value from the case before would make the later
        // check pass or fail for the wrong reason.
        shop->SetLastUI("Shop");
        shop->Show();
        ASSERT_TRUE(shop->shown());
        shop->CloseShopWindow();
        EXPECT_FALSE(shop->shown());
        EXPECT_EQ(reopened, c.reopened);
        EXPECT_EQ(shop->m_lasUI.empty(), c.lastUICleared);
        EXPECT_EQ(shop->m_lastUITag, c.tag) << "the tag itself stays";
    }
    // the treasure box window's Hide asks for the way back too
    reopened.clear();
    shop->SetLastUITag("BoxOpen");
    // Calling BackToLastUI directly does open the box window, unlike closing the shop with the
    // same tag, which opened nothing above.
    shop->BackToLastUI();
    EXPECT_EQ(reopened, std::vector<std::string>{"BoxOpen"});
}

} // namespace
} // namespace tavrin::testing
