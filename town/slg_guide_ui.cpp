#include "town/slg_guide_ui.h"

#include <algorithm>

#include "foundation/character_data.h"
#include "foundation/convert_tool.h"
#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/core/link.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_ui_common.h"
#include "town/persistent_data.h"
#include "town/slg_controller.h"
#include "town/task_controller.h"
#include "town/task_slot_controller.h"
#include "town/town_links.h"
#include "town/town_trace.h"

namespace tavrin {

using engine::CallLink;

namespace {

// The profile key that remembers the lesson's free box was opened, so a lesson restarted
// after quitting never opens a second one.
constexpr const char* kGuideBoxKey = "GuideBoxOpened";
// the character whose shield the last lesson upgrades
constexpr int kGuideCharacter = 1001;
// after the guided build the screen waits for the town to hand the window back, at most this long
constexpr double kBuildHandBackLimit = 3.0;

TownLinks& links() { return TownLinks::Get(); }
std::string Lang(int id) { return LanguageData::Instance().GetLanguageById(id); }

void SetText(engine::ui::Text* t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void SLGGuideUI::Awake() { Instance = this; }

void SLGGuideUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int SLGGuideUI::LessonStart(int guideState) {
    switch (guideState) {
    case 1: return 6;
    case 2: return 11;
    case 3: return 16;
    // the last lesson restarts too: a player who quit on its screens would stay at 4 for good
    case 4: return 21;
    default: return 0;
    }
}

void SLGGuideUI::OnEnable() {
    auto& p = NewPlayerData::Instance();
    pending_ = false;
    Hide();
    const int state = p.GetGuideState();
    if (!BoxButtonShown(state)) {
        SetShown(boxObj, false);
        MarkShopYinDao();
    } else {
        SetShown(boxObj, links().treasureBoxWindowExists());
    }
    SetText(g8T, Lang(59));
    SetText(g10T, Lang(60));
    SetText(g12T, Lang(61));
    SetText(g13T, Lang(62));
    SetText(g17T, Lang(63));
    SetText(g18T, Lang(64));
    SetText(g19T, Lang(65));
    SetText(g22T, Lang(66));
    SetText(hintT, Lang(13));
    for (auto& [text, id] : captions) SetText(text, Lang(id));
    if (goImg) goImg->sprite = engine::SpriteResources::Get(LanImage("GO"));
    if (open1Img) open1Img->sprite = engine::SpriteResources::Get(LanImage("Open"));
    CheckShowGudieUI();
    // the lesson decides what opens: a window the results screen asked for would cover it
    if (showing())
        if (auto* pd = PersistentData::Instance) pd->openBox = pd->openBuild = false;
}

void SLGGuideUI::OnDisable() {
    // leaving the town ends a waiting screen with the guide's object; the lesson starts
    // again from its first screen when the town shows
    StopRoutine("DelayShowGuide");
    pending_ = false;
}

void SLGGuideUI::CheckShowGudieUI() {
    int first = LessonStart(NewPlayerData::Instance().GetGuideState());
    if (first) Show(first);
}

bool SLGGuideUI::showing() const {
    if (m_guideId < kFirstScreen || m_guideId > kLastScreen) return false;
    size_t i = static_cast<size_t>(m_guideId - kFirstScreen);
    return i < showList.size() && showList[i] && showList[i]->activeInHierarchy();
}

void SLGGuideUI::Show(int gid) {
    if (gid < kFirstScreen || gid > kLastScreen) return;
    // one screen at a time: a screen shown now replaces one still waiting to show
    StopRoutine("DelayShowGuide");
    pending_ = false;
    m_guideId = gid;
    for (size_t i = 0; i < showList.size(); ++i)
        SetShown(showList[i], static_cast<int>(i) + kFirstScreen == gid);
    FillNumbers(gid);
    LateUpdate();
    TownTrace::Guide(gid, NewPlayerData::Instance().GetGuideState());
}

void SLGGuideUI::Hide() {
    for (auto* s : showList) SetShown(s, false);
}

void SLGGuideUI::FillNumbers(int gid) {
    auto& p = NewPlayerData::Instance();
    switch (gid) {
    case 8: SetText(g8CoinNum, std::to_string(p.GetCoinNum())); break;
    case 10: SetText(g10ScaleFactor, std::to_string(p.GetScoreFactor())); break;
    case 12: {
        std::string info = p.GetDailyMissoinInfo();
        if (info.empty()) break;
        // the fourth number is the mission's coin reward; a shorter text leaves the label alone
        std::vector<std::string> parts;
        size_t at = 0;
        for (size_t sep; (sep = info.find(';', at)) != std::string::npos; at = sep + 1) parts.push_back(info.substr(at, sep - at));
        parts.push_back(info.substr(at));
        if (parts.size() >= 4) SetText(g12RewardCoinNum, "X" + parts[3]);
        break;
    }
    case 19: {
        // the box being opened is not pictured: the others still waiting are
        int waiting = static_cast<int>(p.GetHangonTBList().size());
        for (size_t i = 0; i < g17BoxList.size(); ++i) SetShown(g17BoxList[i], static_cast<int>(i) < waiting - 1);
        break;
    }
    case 22: {
        // table values: the price of the first upgrade, whatever was bought since
        Character c = CharacterData::Instance().GetCharacter(kGuideCharacter);
        int start = c.originalAndMax.empty() ? 0 : static_cast<int>(c.originalAndMax[0].x);
        SetText(g22NeeNum, std::to_string(p.GetMat_BroleNum()) + "/" + std::to_string(c.costEachUpgrade * (start + 1)));
        break;
    }
    default: break;
    }
}

void SLGGuideUI::LateUpdate() {
    if (!placeSpotlight || !showing()) return;
    const int i = m_guideId - kFirstScreen;
    engine::Transform* target = nullptr;
    if (auto& find = targets[static_cast<size_t>(i)]) target = find();
    if (target && !target->gameObject().activeInHierarchy()) target = nullptr;
    placeSpotlight(m_guideId, target);
}

void SLGGuideUI::SetState(int state) {
    auto& p = NewPlayerData::Instance();
    // the state only grows, and each step is kept at once: a lesson is never done twice
    if (state <= p.GetGuideState()) return;
    p.SetGuideState(state);
    p.SaveData();
}

void SLGGuideUI::MarkShopYinDao() { CallLink(links().shopSetLastUI, std::string("YinDao")); }

void SLGGuideUI::Later(int id, float seconds, bool afterConstruction) {
    Hide();
    pending_ = true;
    waitForBuild_ = afterConstruction;
    StartRoutine("DelayShowGuide", DelayShowGuide(id, seconds));
}

engine::Routine SLGGuideUI::DelayShowGuide(int id, float time) {
    pending_ = true;
    co_await engine::WaitSeconds(time);
    if (waitForBuild_) {
        // the construction ends at 6 s and gives the window back just after: the next
        // screen points into that window
        const double until = engine::Time::time + kBuildHandBackLimit;
        co_await engine::WaitUntil([until] {
            auto* ctl = SLGController::Instance;
            auto* tc = TaskController::Instance;
            bool back = (!ctl || !ctl->constructing()) && (!tc || tc->shown());
            return back || engine::Time::time >= until;
        });
        waitForBuild_ = false;
    }
    pending_ = false;
    Show(id);
}

void SLGGuideUI::ClickGuideBtn() {
    // a tap on a screen that is not up, or while the next one is on its way, does nothing
    if (!waitingForTap()) return;
    auto& p = NewPlayerData::Instance();
    auto* ctl = SLGController::Instance;
    auto* tc = TaskController::Instance;
    auto& l = links();
    switch (m_guideId) {
    case 6:
        if (ctl) ctl->Button_OpenTaskWindow();
        Later(7, 0.5f);
        break;
    case 7:
        // the lesson's step is built once: a lesson restarted after quitting finds it standing
        if (p.GetScoreFactor() <= 1 && tc && tc->firstSlotController) {
            tc->firstSlotController->NoTimeConstructButtonOnClick(-100);
            Later(8, 6.f, true);
        } else {
            Later(8, 0.5f);
        }
        break;
    case 8: Show(9); break;
    case 9:
        if (tc) tc->CloseTaskWindow();
        Hide();
        MarkShopYinDao();
        Later(10, 0.05f);
        break;
    case 10:
        SetState(2);
        Show(11);
        break;
    case 11:
        if (ctl) ctl->Button_OpenDailyTask();
        Later(12, 0.05f);
        break;
    case 12: Show(13); break;
    case 13: Show(14); break;
    case 14:
        CallLink(l.dailyMissionWindowHide);
        MarkShopYinDao();
        Show(15);
        break;
    case 15:
        SetState(3);
        Hide();
        if (ctl) ctl->Button_Go();
        break;
    case 16:
        if (ctl) ctl->Button_OpenTBWindow();
        Later(17, 0.05f);
        break;
    case 17: Show(18); break;
    case 18: Show(19); break;
    case 19:
        Hide();
        if (l.treasureBoxGuideOpenBigBox && p.GetInt(kGuideBoxKey) == 0) {
            // kept with the box's own save: quitting during the reveal gives no second box
            p.SetInt(kGuideBoxKey, 1);
            l.treasureBoxGuideOpenBigBox();
            p.SaveData();
            // the reward display shows screen 20 when the player closes it
        } else {
            Show(20);
        }
        break;
    case 20:
        CallLink(l.treasureBoxWindowClose);
        SetState(4);
        MarkShopYinDao();
        Show(21);
        break;
    case 21:
        if (ctl) ctl->Button_OpenChangeCharacterWindow();
        Show(22);
        break;
    case 22:
        SetState(5);
        CallLink(l.characterAbility1Upgrate);
        Hide();
        break;
    default: break;
    }
}

} // namespace tavrin
