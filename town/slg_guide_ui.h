#pragma once
// The town guide: after the run tutorial it walks a new player through four lessons,
// one screen at a time (build the first step; the daily missions and a run; a treasure
// box; a power upgrade). Each screen dims the town around the control the lesson wants
// and its button performs the guided action. Progress is the profile's guide state:
// 1 after the run tutorial, then 2, 3, 4 and 5 (finished) as the lessons end.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/time/routine.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class SLGGuideUI : public engine::Behaviour {
public:
    static inline SLGGuideUI* Instance = nullptr;
    static constexpr int kFirstScreen = 6, kLastScreen = 22;
    static constexpr int kScreens = kLastScreen - kFirstScreen + 1;

    int m_guideId = 0;
    // entry i is screen i + 6
    std::vector<engine::GameObject*> showList;
    engine::ui::Text *g8CoinNum = nullptr, *g10ScaleFactor = nullptr, *g12RewardCoinNum = nullptr,
                     *g15FreeBoxTime = nullptr, *g22NeeNum = nullptr;
    // the town's treasure box button, hidden during the first two lessons
    engine::GameObject* boxObj = nullptr;
    // the waiting boxes pictured on screen 19
    std::vector<engine::GameObject*> g17BoxList;
    engine::ui::Text *g8T = nullptr, *g10T = nullptr, *g12T = nullptr, *g13T = nullptr, *g17T = nullptr,
                     *g18T = nullptr, *g19T = nullptr, *g22T = nullptr, *hintT = nullptr;
    engine::ui::Image *goImg = nullptr, *open1Img = nullptr;
    // the other screens' captions and their language texts, set again at every showing
    std::vector<std::pair<engine::ui::Text*, int>> captions;

    // Per screen (index screen - 6): the control the screen points at, looked up when it
    // shows (slots and windows are rebuilt), or none for a screen that only explains.
    std::array<std::function<engine::Transform*()>, kScreens> targets;
    // Per screen: lays the dim, the spotlight, the hand and the bubble around the target
    // rectangle (window pixels, y down; empty when there is none). Set by the assembly.
    std::function<void(int screen, const engine::Transform* target)> placeSpotlight;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void CheckShowGudieUI();
    void Show(int gid);
    void Hide();
    void ClickGuideBtn();
    engine::Routine DelayShowGuide(int id, float time);

    // The screen that starts the lesson of a guide state, 0 for none.
    static int LessonStart(int guideState);
    // The town's treasure box button shows from the third lesson on.
    static bool BoxButtonShown(int guideState) { return guideState >= 3; }
    // Whether a guide screen is up (the town around it takes no taps then).
    bool showing() const;
    // Whether the button of the shown screen is waiting for a tap (no delayed screen pending).
    bool waitingForTap() const { return showing() && !pending_; }

private:
    void Later(int id, float seconds, bool afterConstruction = false);
    void SetState(int state);
    void FillNumbers(int gid);
    void MarkShopYinDao();
    bool pending_ = false;
    bool waitForBuild_ = false;
};

} // namespace tavrin
