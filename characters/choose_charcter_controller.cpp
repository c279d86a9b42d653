/*
 * Runs the character window: Show raises it, swipes and buttons browse, and buying, building,
 * equipping and upgrading act on the character that catSuitChange currently wears. That id is the
 * shared state; currentId reads it, and RefreshCharacter redraws states, pips, prices and buttons
 * from it and the saved profile. Coin and money purchases both end in BuyCharacterBack, and Grant
 * puts the character into the profile. An upgrade checks level and stock first, then spends,
 * stores and repaints one slot. Show has to be paired with Hide, which drops the swipe
 * subscription and turns the stage off.
 */
#include "characters/choose_charcter_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "characters/character_links.h"
#include "characters/role_pre_and_next.h"
#include "characters/shop_controller.h"
#include "characters/suit_change.h"
#include "foundation/character_data.h"
#include "foundation/language_data.h"
#include "foundation/pay_data.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/gestures.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_ui_common.h"
#include "runner/run_trace.h"
#include "services/ad_helper.h"
#include "services/pay_manager.h"

namespace tavrin {

using engine::CallLink;
using engine::GameObject;

namespace {

CharacterLinks& links() { return CharacterLinks::Get(); }

std::string Lang(int id) { return LanguageData::Instance().GetLanguageById(id); }

// Assigns only on a change, so repeated refreshes do not touch a label whose text stays the same.
void SetText(engine::ui::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

// Splits rest at its first comma to slip the frame number in after the event name. Callers pass
// the name already quoted and at least one more field: without a comma the second substr would
// start at npos and throw.
void Trace(const std::string& rest) {
    if (RunTrace::installed())
        RunTrace::Emit("{\"event\":" + rest.substr(0, rest.find(',')) + ",\"frame\":" +
                       std::to_string(engine::Time::frameCount) + rest.substr(rest.find(',')) + "}");
}

// The next upgrade's material price rises by these steps from 10.
constexpr int kNeedValue[14] = {2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 7, 8, 10};

// Returns a reference so that Upgrade can raise the count in place inside its own copy of the
// character. Any slot other than 0 to 2 falls to w.
float& UpgradeCount(Character& c, int slot) {
    switch (slot) {
    case 0: return c.upgrateTimes.x;
    case 1: return c.upgrateTimes.y;
    case 2: return c.upgrateTimes.z;
    default: return c.upgrateTimes.w;
    }
}

// Takes the amount without looking at the stock, so the caller has to compare it with
// GetMaterialHeld first, as Upgrade does. The slot order here and in GetMaterialHeld must stay the
// same, or one material would be checked and another spent.
void SpendMaterial(int slot, int amount) {
    auto& p = NewPlayerData::Instance();
    switch (slot) {
    case 0: p.SetMat_BroleNum(p.GetMat_BroleNum() - amount); break;
    case 1: p.SetMat_DoubleNum(p.GetMat_DoubleNum() - amount); break;
    case 2: p.SetMat_MagNum(p.GetMat_MagNum() - amount); break;
    default: p.SetMat_PlaneNum(p.GetMat_PlaneNum() - amount); break;
    }
}

// to_chars writes the shortest digits that read back as the same float and ignores the locale, so
// 4.99f gives 4.99 with a point. A failed conversion gives an empty string.
std::string FloatText(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
}

} // namespace

// Adds one step for each level above 1: level 1 costs 10, level 3 costs 10 + 2 + 2 = 14, level 6
// costs 21. The steps run out at level 15, so the price stays at 74 from there on, and a level
// below 1 costs 10.
int ChooseCharcterController::MaterialNeed(int level) {
    const int n = level - 1;
    int price = 10;
    for (int i = 0; i < n && i < 14; ++i) price += kNeedValue[i];
    return price;
}

int ChooseCharcterController::GetMaterialHeld(int slot) {
    auto& p = NewPlayerData::Instance();
    switch (slot) {
    case 0: return p.GetMat_BroleNum();
    case 1: return p.GetMat_DoubleNum();
    case 2: return p.GetMat_MagNum();
    default: return p.GetMat_PlaneNum();
    }
}

void ChooseCharcterController::Awake() { Instance = this; }

// The swipe handler holds this, so it has to be removed before the object goes. Instance is
// cleared only while it still points here, so a newer window that took it over keeps it.
void ChooseCharcterController::OnDestroy() {
    if (swipeSub_) engine::Gestures::onFingerSwipe.Remove(swipeSub_);
    swipeSub_ = 0;
    if (Instance == this) Instance = nullptr;
}

// Show also calls this directly when the window was hidden, so it has to bear running repeatedly.
// The language number completes the sprite name, as in equip1_2 for language 2.
void ChooseCharcterController::OnEnable() {
    SetText(lockTips1, Lang(44));
    SetText(lockTips2, Lang(45));
    SetText(lockTips3, Lang(46));
    const std::string lan = std::to_string(NewPlayerData::Instance().GetLanguage());
    if (equip1img) equip1img->sprite = engine::SpriteResources::Get("LanImage/equip1_" + lan);
    if (equip2img) equip2img->sprite = engine::SpriteResources::Get("LanImage/equip2_" + lan);
    if (equip21img) equip21img->sprite = engine::SpriteResources::Get("LanImage/EquipUnlocked 2_" + lan);
}

bool ChooseCharcterController::shown() const { return showObj && showObj->activeInHierarchy(); }

// Without a linked suit changer the equipped character counts as the shown one.
int ChooseCharcterController::currentId() const {
    return catSuitChange ? catSuitChange->currentId : NewPlayerData::Instance().GetChosenCharacter();
}

void ChooseCharcterController::Show() {
    CallLink(links().setFrontPanel, std::string("Role"));
    CallLink(links().showCurrencyBar, true);
    CallLink(links().showJewelBar, false);
    CallLink(links().showPlayerButton, true);
    CallLink(links().showTownMenus, false);
    // Taken before showObj is switched on; afterwards a fresh opening could not be told from a
    // repeated call.
    const bool was = shown();
    SetShown(showObj, true);
    if (!was) OnEnable();  // the texts in the language of now
    // Id 0 means the suit changer has not been dressed yet. Another id is kept, so a character
    // browsed to before a plain Hide is still on show.
    if (catSuitChange && catSuitChange->currentId == 0) catSuitChange->SetSuit(NewPlayerData::Instance().GetChosenCharacter());
    SetShown(coinsImg, currentId() == 1012 || currentId() == 1013);
    RefreshCharacter();
    // Zero stands for no subscription. The test keeps a repeated Show from adding a second
    // handler, which would call FingerSwipe twice for one swipe.
    if (!swipeSub_)
        swipeSub_ = engine::Gestures::onFingerSwipe.Add([this](const engine::Finger& f) { FingerSwipe(f); });
}

// Only the horizontal part counts: left goes on, right goes back, and a purely vertical swipe does
// nothing. The shown test matters when the window disappears without Hide, because the
// subscription then lives on.
void ChooseCharcterController::FingerSwipe(const engine::Finger& finger) {
    if (!shown()) return;
    const float dx = finger.swipeScreenDelta().x;
    if (dx < 0)
        Button_ShowNextCharacter();
    else if (dx > 0)
        Button_ShowPreCharacter();
}

// Reverses the bars and menus set by Show, so a link switched in one has to be switched back in
// the other.
void ChooseCharcterController::Hide() {
    CallLink(links().setFrontPanel, std::string("Main"));
    CallLink(links().showPlayerButton, false);
    CallLink(links().showJewelBar, true);
    CallLink(links().showCurrencyBar, false);
    CallLink(links().showTownMenus, true);
    if (swipeSub_) engine::Gestures::onFingerSwipe.Remove(swipeSub_);
    swipeSub_ = 0;
    // Show does not turn the camera or the stage on again; the code that opens the window has to
    // do that.
    SetShown(characterCamera, false);
    SetShown(showObj, false);
    SetShown(FuHuo, false);
    // the stage's lights would light the run world
    SetShown(cats, false);
}

void ChooseCharcterController::Button_CloseChangeCharacterWindow() {
    PlayUISound("se_105");
    if (anim) anim->Play("ChooseCharacterWindow_3");
    SetShown(characterCamera, false);
    // Closing by the button discards the browsing: the figure goes back to the equipped character,
    // where a bare Hide leaves it as it is.
    if (catSuitChange) catSuitChange->SetSuit(NewPlayerData::Instance().GetChosenCharacter());
    PlayUIMusic("slg_bkg", 0.5f);
    if (auto* shop = ShopController::Instance) shop->SetLastUI("");
    Hide();
    if (auto* ad = AdHelper::Instance) ad->ShowInterstitialAd(3);
}

void ChooseCharcterController::ChooseWindow() { gameObject().SetActive(false); }

// The order decides: equipped wins over owned, and owned over the lock list, so an id still in
// that list does not lock a character the player has. With no list at all, a character not owned
// counts as for sale.
int ChooseCharcterController::CheckCharacterState() {
    auto& p = NewPlayerData::Instance();
    const int id = currentId();
    if (id == p.GetChosenCharacter()) return 1;
    if (p.HasCharacterId(id)) return 2;
    auto locked = p.GetUnlockCharList();
    if (!locked || std::find(locked->begin(), locked->end(), id) == locked->end()) return 3;
    return 4;
}

// Takes the record from the table and only the upgrade counts from the profile, so changed table
// values also reach characters already owned. As a side effect it switches text1 to text3: all off
// for an owned character, otherwise on for 1002, 1003 or 1005 respectively.
std::optional<Character> ChooseCharcterController::GetCharacter() {
    const int id = currentId();
    for (auto& c : NewPlayerData::Instance().GetHadCharacters()) {
        if (c.characterId != id) continue;
        Character full = CharacterData::Instance().GetCharacter(id);
        full.upgrateTimes = c.upgrateTimes;
        SetShown(text1, false);
        SetShown(text2, false);
        SetShown(text3, false);
        return full;
    }
    SetShown(text1, id == 1002);
    SetShown(text2, id == 1003);
    SetShown(text3, id == 1005);
    return std::nullopt;
}

void ChooseCharcterController::Button_OpenUpAbilityUpgrate() {
    SetShown(upAbilityUpgratePanel, true);
    SetShown(downAbilityUpgratePanel, false);
    // The fixed position stands in when upPos is not linked; it lies 47 units above the one for
    // the lowered panel, -89 against -136.
    if (stateAndSwitch) stateAndSwitch->set_localPosition(upPos ? upPos->localPosition() : engine::Vec3(0, -89, 0));
    if (catCamera) catCamera->set_localPosition(engine::Vec3(0, -0.42f, 5));
}

void ChooseCharcterController::Button_OpenDownAbilityUpgrate() {
    SetShown(upAbilityUpgratePanel, false);
    SetShown(downAbilityUpgratePanel, true);
    if (stateAndSwitch) stateAndSwitch->set_localPosition(downPos ? downPos->localPosition() : engine::Vec3(0, -136, 0));
    if (catCamera) catCamera->set_localPosition(engine::Vec3(0, -0.42f, 5));
}

// Redraws from the current id and the profile, so it has to run after a change of the shown, owned
// or equipped character.
void ChooseCharcterController::RefreshCharacter() {
    CallLink(links().rolePlayRandomShow);
    SetShown(equippedState, false);
    SetShown(ownedState, false);
    SetShown(unBoughtState, false);
    SetShown(lockedState, false);
    const int state = CheckCharacterState();
    switch (state) {
    case 1:
        SetShown(equippedState, true);
        Button_OpenUpAbilityUpgrate();
        break;
    case 2:
        SetShown(ownedState, true);
        Button_OpenDownAbilityUpgrate();
        break;
    case 3:
        SetShown(unBoughtState, true);
        Button_OpenDownAbilityUpgrate();
        break;
    default:
        SetShown(lockedState, true);
        Button_OpenDownAbilityUpgrate();
        break;
    }
    // States 3 and 4 are the ones not owned, so the mask covers the upgrades there and the arrow
    // is left to 1 and 2.
    SetShown(dontHadCharacterUpgradeMask, state >= 3);
    SetShown(upArrow, state <= 2);
    if (state <= 3) SetShown(HuiHua, state == 3);

    const int id = currentId();
    // A character not owned is drawn from the table's record, with whatever upgrade counts that
    // record holds.
    auto owned = GetCharacter();
    Character c = owned ? *owned : CharacterData::Instance().GetCharacter(id);
    for (int k = 0; k < 4; ++k) {
        const int original = static_cast<int>(c.originalAndMax[static_cast<size_t>(k)].x);
        const int max = static_cast<int>(c.originalAndMax[static_cast<size_t>(k)].y);
        const int ups = static_cast<int>(UpgradeCount(c, k));
        // A start of 1 with 2 upgrades is level 3, so the price shown is MaterialNeed(3), which is
        // 14.
        SetAbilityUpgrate(slots[static_cast<size_t>(k)], original, ups, max, GetMaterialHeld(k), MaterialNeed(original + ups));
    }
    SetText(characterName, c.name);

    // how the character is obtained; each later rule wins
    std::string icon, price;
    // A character with a coin price of 500 and a BulidID of 3 ends up with the bulidcon picture
    // and the number 3. With no positive value both strings stay empty, which hides the icon and
    // clears the number.
    if (c.coinPrice > 0) icon = coinIcon, price = std::to_string(c.coinPrice);
    if (c.gemPrice > 0) icon = gemIcon, price = std::to_string(c.gemPrice);
    if (c.BulidID > 0) icon = bulidcon, price = std::to_string(c.BulidID);
    // The three bytes are the euro sign in UTF-8, put in front of the amount.
    if (c.RMBPrice > 0) icon = RmbIcon, price = "\xe2\x82\xac" + FloatText(c.RMBPrice);
    if (payIcon && !icon.empty()) payIcon->sprite = engine::SpriteResources::Get(icon);
    if (payIcon) SetShown(&payIcon->gameObject(), !icon.empty());
    SetText(payNum, price);
    // the buy button carries the price: coins, jewels (shown, not taken) or money with a pay
    // item (none: not for sale for money); construction characters have their own button
    const bool earned = c.BulidID > 0;
    // A price without a pay item cannot be charged: Button_Buy returns on pay id 0, so the button
    // is not offered for it.
    const bool forMoney = c.RMBPrice > 0 && PayData::GetCharacterPayId(id) != 0;
    SetShown(buyButton, !earned && (c.coinPrice > 0 || c.gemPrice > 0 || forMoney));
    SetShown(bulidButton, earned);
    SetText(lockNum, std::to_string(c.BulidID));

    if (c.FuHuoNum > 0) {
        SetShown(FuHuo, true);
        SetText(FHNum, std::to_string(c.FuHuoNum) + Lang(43));
    } else {
        SetShown(FuHuo, false);
    }
}

// Draws one slot in both panels from numbers the caller has worked out; it reads neither the
// profile nor the shown character. At full level the price and upgrade controls give way to the
// full marks.
void ChooseCharcterController::SetAbilityUpgrate(Slot& s, int original, int upgrateTime, int max, int had, int need) {
    const int level = original + upgrateTime;
    const bool full = level >= max;
    auto paint = [&](engine::Transform* parent) {
        if (!parent) return;
        const int n = parent->childCount();
        for (int i = 0; i < n; ++i) {
            auto& pip = parent->GetChild(i).gameObject();
            auto* img = pip.GetComponent<engine::ui::Image>();
            const bool used = i < max;
            SetShown(&pip, used);
            if (!img) continue;
            // At level 3 of 5 in a row of 8, pips 0 to 2 take upgratedColor, 3 and 4 take
            // maxColor, and 5 to 7 are hidden and clear.
            img->color = !used ? engine::Color(1, 1, 1, 0) : i < level ? upgratedColor : maxColor;
        }
        // The pip of the current level plays, index 2 for level 3. The bounds keep level 0, or a
        // level above the number of children, from asking for a child that is not there.
        if (level >= 1 && level - 1 < n)
            if (auto* a = parent->GetChild(level - 1).gameObject().GetComponent<engine::Animator>()) a->Play("Image_2");
    };
    paint(s.up);
    needText_.clear();
    // The colour goes around the held number alone: 3 of 10 shows a red 3 followed by /10.
    if (had < need) needText_ += "<color=#ff0000>";
    needText_ += std::to_string(had);
    if (had < need) needText_ += "</color>";
    needText_ += "/";
    needText_ += std::to_string(need);
    SetText(s.need, needText_);
    SetShown(s.full, full);
    SetShown(s.control1, !full);
    SetShown(s.control3, !full);
    SetShown(s.need ? &s.need->gameObject() : nullptr, !full);
    SetShown(s.control2, false);
    paint(s.down);
    SetShown(s.downFull, full);
}

void ChooseCharcterController::Button_ShowNextCharacter() {
    auto* roles = RolePreAndNext::instance;
    // Refused during a turn, because the carousel ignores Next while isMoving and the shown id
    // would run ahead of the centre figure. Without a carousel the window still browses.
    if ((roles && roles->isMoving) || !catSuitChange) return;
    if (loding1) loding1->Play("loding1_1");
    // Dressing comes first: coinsImg and RefreshCharacter read currentId, which is the new
    // character only afterwards.
    catSuitChange->SetSuit(catSuitChange->NextIndex());
    const int id = catSuitChange->currentId;
    SetShown(coinsImg, id == 1012 || id == 1013);
    if (roles) roles->Next();
    PlayUISound("CharacterChangeSound");
    RefreshCharacter();
}

// Mirror of Button_ShowNextCharacter, with the same guard and order of steps; a change to one
// belongs in the other.
void ChooseCharcterController::Button_ShowPreCharacter() {
    auto* roles = RolePreAndNext::instance;
    if ((roles && roles->isMoving) || !catSuitChange) return;
    if (loding1) loding1->Play("loding2_1");
    catSuitChange->SetSuit(catSuitChange->PreIndex());
    const int id = catSuitChange->currentId;
    SetShown(coinsImg, id == 1012 || id == 1013);
    if (roles) roles->Pre();
    PlayUISound("CharacterChangeSound");
    RefreshCharacter();
}

void ChooseCharcterController::Button_Buy() {
    const int id = currentId();
    auto& p = NewPlayerData::Instance();
    // a character already owned is not sold again (a second tap, a late second answer)
    if (p.HasCharacterId(id)) return;
    Character c = CharacterData::Instance().GetCharacter(id);
    // A coin price settles the route: the money branch below is not reached, even when the coins
    // fall short.
    if (c.coinPrice > 0) {
        // With 500 coins and a price of 300, 200 are left. The ownership test above must stay
        // ahead of this, since BuyCharacterBack grants nothing for an owned character and the
        // coins would already be gone.
        if (p.GetCoinNum() >= c.coinPrice) {
            // the coins and the character go into the grant's one save
            p.SetCoinNum(p.GetCoinNum() - c.coinPrice);
            BuyCharacterBack(0, "1");
        } else {
            CallLink(links().openWarning, ShopWarning::PopUp, -1, std::string("not enough coins"));
        }
        return;
    }
    if (c.RMBPrice > 0) {
        const int payId = PayData::GetCharacterPayId(id);
        if (payId == 0) return;  // not sold for money
        // The answer may come after this call has returned, so the handler looks up Instance
        // rather than holding a this that may be destroyed by then.
        if (auto* pm = PayManager::Instance) pm->Pay(payId, [](int pid, const std::string& res) {
            if (auto* w = Instance) w->BuyCharacterBack(pid, res);
        });
    }
}

// Common end of both routes. A pid of 0 marks a coin purchase, which takes the shown character; a
// result other than "1" ends here without a message.
void ChooseCharcterController::BuyCharacterBack(int pid, const std::string& res) {
    if (res != "1") return;
    // a money answer grants the character it was paid for, even if the player browsed on
    int id = currentId();
    if (pid != 0) {
        try {
            // A pay item that belongs to no character ends in the catch, so the shown character is
            // not granted in its place.
            id = PayData::GetCharacterIdByPayId(pid);
        } catch (const std::exception&) {
            engine::LogLine(engine::LogLevel::Warning) << "characters: payment answer for pay item " << pid
                                                       << " is not a character";
            return;
        }
    }
    // Tested again because the check in Button_Buy ran before the payment, and the character may
    // have been granted since.
    if (NewPlayerData::Instance().HasCharacterId(id)) {
        engine::LogLine(engine::LogLevel::Info) << "characters: " << id << " is owned already; nothing granted";
        return;
    }
    CallLink(links().openWarning, ShopWarning::Words, 10, std::string());
    Grant(id, "buy");
    // Redraws the shown character, which need not be the one just granted.
    RefreshCharacter();
    PlayUISound("se_114");
}

// Stores the table's fresh record, without upgrade counts from the profile, so callers test
// ownership first.
void ChooseCharcterController::Grant(int characterId, const char* how) {
    NewPlayerData::Instance().SetHadCharacters(CharacterData::Instance().GetCharacter(characterId));
    Trace(std::string("\"") + how + "\",\"character\":" + std::to_string(characterId));
}

void ChooseCharcterController::Button_Bulid() {
    const int id = currentId();
    auto& p = NewPlayerData::Instance();
    Character c = CharacterData::Instance().GetCharacter(id);
    if (c.BulidID <= 0) return;
    // A BulidID of 5 needs a score factor of at least 6: at 5, 5 - 1 = 4 is still too few, and at
    // 6 the character is granted.
    if (p.GetScoreFactor() - 1 < c.BulidID) {
        CallLink(links().openWarning, ShopWarning::Words, 40, std::string());
        return;
    }
    if (p.HasCharacterId(id)) return;  // granted once, its upgrades kept
    Grant(id, "earn");
}

void ChooseCharcterController::Button_Equip() {
    const int id = currentId();
    auto& p = NewPlayerData::Instance();
    if (!p.HasCharacterId(id)) return;  // only an owned character runs
    p.SetChosenCharacter(id);
    p.SaveData();
    if (chooseRoleSuitChange) chooseRoleSuitChange->SetSuit(id);
    Trace("\"equip\",\"character\":" + std::to_string(id));
    // The shown id now equals the chosen one, so the state becomes 1 and the raised panel opens.
    RefreshCharacter();
}

// Works on a copy of the character, so the early returns leave the profile untouched. The slot
// indexes arrays unchecked and must be 0 to 3.
void ChooseCharcterController::Upgrade(int slot) {
    auto owned = GetCharacter();
    if (!owned) return;  // the mask covers the buttons of a character not owned
    Character c = *owned;
    auto& s = slots[static_cast<size_t>(slot)];
    const auto om = c.originalAndMax[static_cast<size_t>(slot)];
    const int original = static_cast<int>(om.x), max = static_cast<int>(om.y);
    float& count = UpgradeCount(c, slot);
    // A start of 1 and a maximum of 5 leave room for 4 upgrades. This comes before the price, so a
    // full slot does not ask for material.
    if (static_cast<int>(count) >= max - original) {
        CallLink(links().openWarning, ShopWarning::Words, slot == 0 ? 38 : 42, std::string());
        PlayUISound("se_113");
        return;
    }
    const int need = MaterialNeed(static_cast<int>(count) + original);
    const int had = GetMaterialHeld(slot);
    if (had < need) {
        SetShown(s.control1, true);
        SetShown(s.control2, false);
        SetShown(s.control3, false);
        // Only this slot's hint stays on, and the obtain panel is given the shortfall: 21 needed
        // with 15 held asks for 6.
        for (int k = 0; k < 4; ++k) SetShown(materialHints[static_cast<size_t>(k)], k == slot);
        CallLink(links().openObtain, Lang(41) + "\n" + std::to_string(need - had));
        PlayUISound("se_113");
        return;
    }
    SetShown(s.control1, false);
    SetShown(s.control2, true);
    // count refers into c, so this changes the record stored below. The price was taken before the
    // increment and belongs to the level being left.
    count += 1;
    // the material and the new level go into the one save of the upgrade
    SpendMaterial(slot, need);
    NewPlayerData::Instance().SetHadCharacters(c);
    if (auto* roles = RolePreAndNext::instance) roles->LeveUp();
    // The stock is read again after spending, and the price is that of the next step: going from
    // level 3 to 4 costs 14 and then shows 16 as needed.
    SetAbilityUpgrate(s, original, static_cast<int>(count), max, GetMaterialHeld(slot),
                      MaterialNeed(original + static_cast<int>(count)));
    if (slot == 0) {
        if (s.slotAnim) s.slotAnim->Play("AbilityUpSlot_2");
        if (anim) anim->Play("AbilityUpSlot_2");
    } else {
        if (anim) anim->Play("Image_2");
        static const char* names[4] = {"", "AbilityUpSlot_2_2", "AbilityUpSlot_3_2", "AbilityUpSlot_4_2"};
        if (s.slotAnim) s.slotAnim->Play(names[slot]);
    }
    Trace("\"upgrade\",\"character\":" + std::to_string(c.characterId) + ",\"slot\":" + std::to_string(slot) +
          ",\"level\":" + std::to_string(original + static_cast<int>(count)));
    PlayUISound("se_109");
}

} // namespace tavrin
