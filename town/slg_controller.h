#pragma once
// The root behaviour of the town screen: restores every building's look from the
// profile, keeps the coin and daibi counters current, turns taps on the map into
// clicks on buildings, opens the town's windows, starts a run, and owns the timed
// presentation that follows a paid construction step.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/task.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
struct Finger;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class AnimObjectShow;
class BaseSLGBuilding;
class SuitChange;

class SLGController : public engine::Behaviour {
public:
    static inline SLGController* Instance = nullptr;

    engine::GameObject* taskCamera = nullptr;
    engine::GameObject* characterCamera = nullptr;
    engine::Camera* MainCamere = nullptr;
    engine::GameObject* cat = nullptr;
    engine::ui::Text *commonDaibiText = nullptr, *commonCoinText = nullptr;
    engine::GameObject* levelupEffect = nullptr;
    engine::GameObject *CommonUp = nullptr, *GemUp = nullptr, *ScoreUp = nullptr;
    engine::GameObject* PlayerButton = nullptr;
    engine::GameObject* Downs = nullptr;
    engine::GameObject* Cats = nullptr;
    std::vector<AnimObjectShow*> shows;
    engine::GameObject* cats = nullptr;
    // the town hero's suit changer: the character the character window shows
    SuitChange* catSuitChange = nullptr;
    // the hero figure beside the town menu (hidden during a construction)
    engine::GameObject* ChooseRoleTavrinSuitChange = nullptr;
    std::string showUI = "Main";
    engine::ui::Image* goImage = nullptr;
    // the buttons of windows other folders build: shown only once their window exists
    engine::GameObject *characterButton = nullptr, *treasureBoxButton = nullptr, *shopButton = nullptr,
                       *settingButton = nullptr, *dailyTaskButton = nullptr;
    // the scene object named "jifen" with the score animation
    engine::GameObject* jifen = nullptr;
    // the jewel and score texts of the other top bars
    engine::ui::Text *gemJewelText = nullptr, *gemCoinText = nullptr, *gemDaibiText = nullptr;
    // the town score badge, which pulses with the score animation
    engine::GameObject* scoreBadge = nullptr;
    // per building (id order): the padlock of a group still waiting, the hint of a payable step
    std::vector<engine::GameObject*> lockBadges, hintBadges;
    // spaces the bottom row once buttons are shown or hidden
    std::function<void()> layoutDowns;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

    void SetCoinText(int num);
    void SetDaiText(int num);
    void FingerTap(const engine::Finger& finger);
    static BaseSLGBuilding* GetClosestBase(engine::Transform* target);
    void FingerSet(const engine::Finger& finger);
    void OpenMainMenu() { changeLookMenuIsIn = false; }

    void Button_Go();
    void Button_OpenTaskWindow();
    void Button_OpenChangeCharacterWindow();
    void Button_OpenTBWindow();
    void Button_Shop();
    void Button_OpenShopWindowInMain();
    void Button_TBShop();
    void Button_OpenSettingWindow();
    void Button_OpenDailyTask();
    void ClickAdBtn();
    void NoTimeConstructButtonOnClick(int coin);

    // construction presentation
    void PlayAndChangeLook(const Task& task);
    void playEffectAndChangeLook(const Task& task);
    void EndConstruction(const Task& task);
    engine::Routine ChangeLook(int buildingId, int taskIndex, float animTime);
    engine::Routine EndBuild(int endConversation, float animTime);
    engine::Routine EndBuildTask(int endConversation, float animTime);
    engine::Routine BulidUp();
    engine::Routine LeveUp();

    // From a paid step until camera control comes back: no second step, no run.
    bool constructing() const { return constructing_; }
    // The construction effect and the score pop stand on the site being built.
    void PlaceOnSite(const AnimObjectShow& building);
    // how high over the site's centre the score pop starts, in world units
    static constexpr float kScorePopHeight = 0.9f;
    // Padlocks on the groups still waiting, hints on the steps the player can pay now.
    void RefreshBadges();
    // Shows each window's button only when that window exists.
    void RefreshWindowButtons();
    // Character unlocks of a town score (25, 37, 49); false for any other score.
    static bool UnlockFor(int townScore, int& character, int& textId);

    // Scripted taps on the map: the window points of the buildings named `name` whose
    // centre is on the screen, free of windows and reaches the building.
    void FindMapTargets(std::string_view name, std::vector<engine::Vec2>& out) const;

private:
    engine::Routine AutoOpen();
    void RefreshCounters();
    void RouteFirstStep();
    void GrantUnlocks();
    bool changeLookMenuIsIn = false;
    bool constructing_ = false;
    int tapFinder_ = 0;
    int tapSub_ = 0, holdSub_ = 0, coinSub_ = 0, daiSub_ = 0, jewelSub_ = 0;
    std::string tracedUI_;
};

} // namespace tavrin
