/*
 * Builds the shop window's object tree in code and hands its widgets to a ShopController, whose
 * methods the buttons call. The two sides meet through the controller's lists, which are read by
 * position, so the order of creation here decides which pay id or gift type a widget stands for.
 * Most texts are created empty and filled by the controller's Start and OnShown. The finished
 * window is hidden until Show is called.
 */
#include "characters/shop_scene.h"

#include <algorithm>
#include <string>

#include "characters/shop_controller.h"
#include "foundation/pay_data.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
using ui::TextAnchor;

namespace {

const Color kInk = Color::FromHex(0x5a3a1e);
const Color kCream = Color::FromHex(0xfff4dc);
const Color kCard = Color::FromHex(0xf6e3bf);
const Color kGold = Color::FromHex(0xffd54a);
const Color kRed = Color::FromHex(0xe53935);
const Color kDim{0.05f, 0.04f, 0.1f, 0.72f};
constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};

// Creates a text that shrinks to fit its box, since translations differ in length. The smallest
// size is three fifths of the given one in whole numbers: 34 gives 20.
ui::Text& Label(const char* name, Transform* parent, const std::string& text, int size, Vec2 sz, Vec2 pos,
                Color c = kInk, bool bold = false, Vec2 anchor = kCenter) {
    auto& t = ui::CreateText(name, parent, text, size, {sz, pos, anchor}, TextAnchor::MiddleCenter, c);
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = size;
    t.resizeTextMinSize = size * 3 / 5;
    if (bold) {
        t.fontStyle = ui::FontStyle::Bold;
        t.outline = 3;
    }
    return t;
}

// Pictures do not take taps, so one placed on a button leaves the tap to that button. Proportions
// are kept, which a caller must switch off to stretch a sprite.
ui::Image& Img(const char* name, Transform* parent, const std::string& sprite, Vec2 sz, Vec2 pos,
               Color c = Color::White(), Vec2 anchor = kCenter) {
    auto& i = ui::CreateImage(name, parent, sprite, {sz, pos, anchor}, c);
    i.raycastTarget = false;
    i.preserveAspect = true;
    return i;
}

// the six commodity rows: two columns of three
void BuildRows(ShopController& s, Transform* P) {
    auto& pay = PayData::Instance();
    for (int id = 1; id <= ShopController::kCommodityRows; ++id) {
        // Ids run down the left column, then the right: id 5 gets column 1 and row 1, which places
        // it at x 162, y -652.
        const int col = (id - 1) / 3, row = (id - 1) % 3;
        auto& b = ui::CreateButton("Buy", P, "UI/PanelWhite", {{310, 118}, {-162 + col * 324.f, -520 - row * 132.f}, kTop});
        Transform* B = &b.transform();
        // Four units wider than the button on each side, so it shows as a rim. It stays off until
        // Buy lights it.
        auto& hl = ui::CreateImage("Ybg", B, "", {{318, 126}, {0, 0}}, Color{1, 0.84f, 0.3f, 0.55f});
        hl.raycastTarget = false;
        hl.gameObject().SetActive(false);
        // Buy lights entry id - 1, so these must be pushed in id order.
        s.YbgList.push_back(&hl.gameObject());
        CommmodityShow c;
        c.Icon = &Img("Icon", B, "", {84, 84}, {-104, 0});
        c.getNum = &Label("getNum", B, "", 38, {170, 50}, {40, 24}, kInk, false);
        // Set by hand because Label's bold flag would add an outline as well.
        c.getNum->fontStyle = ui::FontStyle::Bold;
        auto& price = ui::CreateImage("PriceBox", B, "UI/ButtonGreen", {{150, 48}, {40, -28}});
        price.raycastTarget = false;
        c.RMBNum = &Label("RMBNum", &price.transform(), "", 30, {140, 44}, {0, 0}, Color::White(), true);
        (void)pay;
        // Pushed once its pointers are set, because the list keeps a copy of the struct.
        s.lists.push_back(c);
        // The id is captured by value since the loop variable is gone by the time of the tap. The
        // reference to s holds because the button lives below the controller's own object.
        b.onClick.AddListener([&s, id] { s.Buy(id); });
    }
}

// one gift pack card; `daibiPrice` > 0 for the packs paid with daibi
GameObject& BuildPack(ShopController& s, Transform* P, int gid, int daibiPrice) {
    auto& card = ui::CreateImage("Pack", P, "UI/PanelWhite", {{214, 370}, {0, -100}, kTop}, kCard);
    Transform* C = &card.transform();
    // the pack's picture: the cat of a character pack, else its chest or jewels
    const int character = GiftPacks::PackCharacter(gid + 6);
    // PackCharacter gives 0 for a pack without a character, and a chest or jewel picture is used
    // instead.
    const std::string picture = character ? "CharacterIcon/" + std::to_string(character)
                                : gid == GiftType_Coin ? "Box/Coin" : "Icon/Jewel";
    auto& pic = ui::CreateButton("ClickGiftButton", C, "", {{150, 118}, {0, -54}, kTop});
    // The button's own image is made fully transparent; what the player sees is the glow and the
    // picture laid on it.
    pic.gameObject().GetComponent<ui::Image>()->color = Color{1, 1, 1, 0};
    Img("Glow", &pic.transform(), "UI/Circle", {122, 122}, {0, 0}, Color{1, 0.93f, 0.6f, 0.55f});
    Img("Picture", &pic.transform(), picture, {character ? 116.f : 100.f, character ? 116.f : 92.f}, {0, 0});
    pic.onClick.AddListener([&s, gid] { s.ClickGiftButton(gid); });
    s.packNames.push_back(&Label("Name", C, "", 26, {200, 36}, {0, -16}, kInk, false, kTop));
    GiftShow g;
    Img("CoinIcon", C, "Icon/Coin", {32, 32}, {-54, -5});
    g.CoinNum = &Label("CoinNum", C, "", 28, {120, 34}, {14, -5});
    // The second amount of the coin pack is more coins, so JewelNum gets a coin icon there.
    const bool jewels = gid != GiftType_Coin;
    Img("JewelIcon", C, jewels ? "Icon/Jewel" : "Icon/Coin", {32, 32}, {-54, -39});
    g.JewelNum = &Label("JewelNum", C, "", 28, {120, 34}, {14, -39});
    auto& buy = ui::CreateButton("ClickBuyGiftButton", C, daibiPrice ? "UI/ButtonYellow" : "UI/ButtonGreen",
                                 {{184, 64}, {0, 12}, kBottom});
    Transform* Bt = &buy.transform();
    // This branch leaves g.Price null and adds nothing to the price and discount lists. Those
    // lists thus hold the three character packs alone, with index 0 for gift type 3, as the
    // controller's Start expects.
    if (daibiPrice) {
        // paid with daibi: the daibi price, not the table's money figure
        Img("Daibi", Bt, "Icon/Daibi", {44, 44}, {-40, 0});
        Label("Price", Bt, std::to_string(daibiPrice), 34, {90, 52}, {22, 0}, Color::White(), true);
    } else {
        // normalP and disP fill the same place on the button; Start shows one and hides the other.
        auto& normal = ui::CreateObject("normalP", Bt, {{176, 60}, {0, 0}});
        g.Price = &Label("Price", &normal.transform(), "", 34, {170, 52}, {0, 0}, Color::White(), true);
        s.normalP.push_back(&normal);
        // during a discount: the price charged on the button, the normal one struck through above it
        auto& dis = ui::CreateObject("disP", Bt, {{176, 60}, {0, 0}});
        s.disPrice.push_back(&Label("disPrice", &dis.transform(), "", 34, {170, 52}, {0, 0}, Color::White(), true));
        // A child of disP, so the old price and its red line appear and vanish with the discounted
        // price.
        auto& was = Label("normalPrice", &dis.transform(), "", 24, {110, 30}, {0, 70}, Color::FromHex(0x8a6a4a));
        auto& strike = ui::CreateImage("Strike", &was.transform(), "", {{84, 3}, {0, 0}}, kRed);
        strike.raycastTarget = false;
        s.normalPrice.push_back(&was);
        s.disP.push_back(&dis);
        // the discount badge across the card's top edge, and the countdown above the price
        auto& badge = ui::CreateImage("DiscountBadge", C, "UI/ButtonRed", {{150, 44}, {0, 30}, kTop});
        badge.raycastTarget = false;
        auto& tip = Label("disTip", &badge.transform(), "", 24, {140, 40}, {0, 0}, Color::White(), true);
        // Label would allow 14 here. The higher limit keeps the rate readable, and the badge is
        // widened to suit the text.
        tip.resizeTextMinSize = 20;
        s.disTip.push_back(&tip);
        // Belongs to the card rather than to disP, so it is not hidden without a discount; it then
        // simply keeps its empty text.
        s.disLeaveTime.push_back(&Label("disLeaveTime", C, "", 20, {204, 26}, {0, 75}, kRed, false, kBottom));
        s.discountBadges.push_back(&badge.gameObject());
    }
    buy.onClick.AddListener([&s, gid] { s.ClickBuyGiftButton(gid); });
    s.GiftList.push_back(g);
    return card.gameObject();
}

} // namespace

ShopController& BuildShopWindow(Transform& parent) {
    auto& root = ui::CreateStretched("Shop", &parent);
    // The controller sits on the root while showObj is a child, so hiding the window leaves the
    // controller running. Its Awake needs no widgets, but its Start reads the lists filled below.
    auto& s = root.AddComponent<ShopController>();
    auto& show = ui::CreateStretched("showObj", &root.transform());
    s.showObj = &show;
    auto& dim = ui::CreateImage("Dim", &show.transform(), "", {{10, 10}, {0, 0}}, kDim);
    // Stretch replaces the 10 by 10 size given above, so the dimming covers the whole parent.
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    auto& panel = ui::CreateImage("Panel", &show.transform(), "UI/Panel", {{700, 1000}, {0, -40}}, kCream);
    Transform* P = &panel.transform();
    auto& ribbon = Img("Ribbon", P, "UI/ButtonPurple", {460, 92}, {0, 40}, Color::White(), kTop);
    ribbon.preserveAspect = false;
    s.shopTitleT = &Label("Title", &ribbon.transform(), "", 44, {420, 70}, {0, 4}, Color::White(), true);
    auto& close = ui::CreateButton("CloseShopWindow", P, "UI/ButtonRed", {{84, 84}, {18, 18}, kTopRight});
    Img("X", &close.transform(), "Icon/Close", {50, 50}, {0, 0});
    close.onClick.AddListener([&s] { s.CloseShopWindow(); });

    // the packs: up to three cards side by side, laid out by what is on offer
    auto& packs = ui::CreateObject("Packs", P, {{680, 360}, {0, 0}, kTop});
    Transform* K = &packs.transform();
    // The order of gift types matters: GiftList, packNames and the price lists are later read by
    // index.
    for (int gid = GiftType_Coin; gid <= GiftType_Degula; ++gid) {
        GameObject& pack = BuildPack(s, K, gid, GiftPacks::DaibiPrice(gid));
        // Maps types 1 to 5 to the controller's fields. A new type needs an entry here, in the
        // layout callback's list and in SetGiftButtonsShow.
        GameObject** slot[] = {&s.coinBtn, &s.jewelBtn, &s.noviceBtn, &s.mofashiBtn, &s.degulaBtn};
        *slot[gid - 1] = &pack;
    }
    // Called at the end of SetGiftButtonsShow, when the rate texts and the active cards are
    // settled.
    s.onGiftButtonsChosen = [&s] {
        // each discount badge as wide as its rate text in the player's language, within the card
        for (size_t i = 0; i < s.disTip.size() && i < s.discountBadges.size(); ++i) {
            // A text 130 wide gives a badge of 158. The upper limit of 212 stays inside the card's
            // 214, and the text box below is 12 narrower than the badge.
            const float w = std::clamp(s.disTip[i]->preferredSize().x + 28.f, 120.f, 212.f);
            s.discountBadges[i]->GetComponent<ui::RectTransform>()->sizeDelta = {w, 44};
            s.disTip[i]->gameObject().GetComponent<ui::RectTransform>()->sizeDelta = {w - 12, 40};
        }
        GameObject* all[] = {s.coinBtn, s.jewelBtn, s.noviceBtn, s.mofashiBtn, s.degulaBtn};
        int n = 0;
        // Asks for the card's own flag, not its visibility on screen, so the layout does not
        // depend on the window being open.
        for (auto* b : all) n += b->activeSelf() ? 1 : 0;
        int i = 0;
        for (auto* b : all) {
            if (!b->activeSelf()) continue;
            // Centres the row at a step of 218, the card's width plus a gap of 4: two cards stand
            // at -109 and 109, three at -218, 0 and 218.
            const float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 218.f;
            b->GetComponent<ui::RectTransform>()->set_anchoredPosition({x, -100});
            ++i;
        }
    };

    // the currency rows
        BuildRows(s, P);

    // restore purchases: hidden (no store here keeps purchases to restore)
    auto& resume = ui::CreateButton("ClickResumeBuyBtn", P, "UI/ButtonBlue", {{200, 60}, {0, 30}, kBottom});
    resume.onClick.AddListener([&s] { s.ClickResumeBuyBtn(); });
    // The controller's Start hides this button through the pointer.
    s.resumeBuyObj = &resume.gameObject();

    // the success tip over the window
    auto& tip = ui::CreateStretched("successTipObj", &show.transform());
    s.successTipObj = &tip;
    auto& tipDim = ui::CreateImage("Dim", &tip.transform(), "", {{10, 10}, {0, 0}}, kDim);
    tipDim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    // The whole card is the closing button, so a tap anywhere on it dismisses the tip.
    auto& card = ui::CreateButton("ClickCloseSuccessTip", &tip.transform(), "UI/Panel", {{520, 360}, {0, 40}});
    card.onClick.AddListener([&s] { s.ClickCloseSuccessTip(); });
    Transform* T = &card.transform();
    s.buySuccessT = &Label("buySuccessT", T, "", 40, {480, 60}, {0, 110}, kInk, false);
    // Shares its position with JEObj below; BuySuccess chooses which of the two is seen.
    s.DBObj = &Img("DBObj", T, "Icon/Daibi", {110, 110}, {-80, -20}).gameObject();
    s.JEObj = &Img("JEObj", T, "Icon/Jewel", {110, 110}, {-80, -20}).gameObject();
    s.numT = &Label("numT", T, "", 56, {200, 80}, {70, -20}, kGold, true);
    tip.SetActive(false);

    // Starting hidden makes the first Show count as an opening, so OnShown runs and fills the
    // language texts.
    show.SetActive(false);
    return s;
}

} // namespace tavrin
