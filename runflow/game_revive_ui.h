#pragma once
// The revive offer after a death: eight seconds to pay a rising price in daibi
// (10, 20, then 40) for another go; running out, or no paid revives left, ends the run.
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class GameReviveUI : public engine::Behaviour {
public:
    static inline GameReviveUI* Instance = nullptr;
    // paid revives left in this run
    static inline int resurgenceNum = 3;

    float m_TotalTime = 8;
    float m_pastTime = 0;
    engine::ui::Text* countTimeText = nullptr;
    engine::ui::Image* progressImg = nullptr;
    engine::ui::Text* dbNum = nullptr;
    engine::ui::Text* coinNumTex = nullptr;
    engine::ui::Button* freeRevive = nullptr;
    engine::ui::Button* adRevive = nullptr;
    engine::Transform* btn2T = nullptr;
    engine::ui::Text *Tips1 = nullptr, *Tips2 = nullptr, *freeT = nullptr, *AddT = nullptr;
    engine::ui::Image* titileImg = nullptr;
    engine::Animator* animator = nullptr;
    // the offer's card and its "no thanks" caption (the dim behind the card stays up
    // from the offer's end until the results cover it)
    engine::GameObject* card = nullptr;
    engine::ui::Text* noThanksT = nullptr;

    void Init() { Instance = this; }
    void OnEnable() override;
    // The captions and the title picture in the player's language; the scene build asks
    // it too, so showing the offer later only rewrites the same texts.
    void ShowTexts();
    void OnDestroy() override;
    void Update() override;

    // price of the next paid revive for a number of paid revives left
    static int RevivePrice(int left);

    void Show();
    void GameOverShow();
    void ClickCoinRevive();
    void ClickFreeReviveBtn();
    void ClickAdReviveBtn();
    // Ends the offer at once, as its clock running out does.
    void ClickNoThanksBtn();
    void WatchAdCallBack(const std::string& res);
    void PlayerRevive();
    void PauseTime() { pauseTime = true; }
    void ResumeTime();
    void Hide();

    // the offer is open (not its dim left over while the results come)
    bool isShowing() const;
    bool inCount() const { return InCount; }
    bool timeHeld() const { return pauseTime; }

private:
    bool InCount = false;
    bool pauseTime = false;
    bool closing_ = false;
    std::string titlePath_;  // the title picture's path, its room kept
};

} // namespace tavrin
