#pragma once
// The reward display: rolls a box's four rewards from the reward table, credits them at
// once, then reveals them one tap at a time over the opening box.
#include <memory>
#include <string>
#include <vector>

#include "foundation/tb_type.h"
#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

class TBWindowController;

class GetObjectsShow : public engine::Behaviour {
public:
    struct IconNum {
        std::shared_ptr<engine::Sprite> iconSp;
        std::string text;  // "x" + amount
        bool hadShow = false;
        int prop = 0;
        int amount = 0;
    };

    // Reward ids of the boxes, and of any box during the tutorial.
    static constexpr int kFreeReward = 1001, kCoinReward = 1002, kTutorialReward = 1003, kBigReward = 1004;
    static int RewardIdFor(TBType type, int guideState);

    std::vector<IconNum> iconNumList;
    std::shared_ptr<engine::Sprite> coin, gem, daibi, mat1, mat2, mat3, mat4;
    std::shared_ptr<engine::Sprite> FJ, XiTie, HuaBan, DoubleCoin;
    engine::GameObject* baoxiang1 = nullptr;  // free box
    engine::GameObject* baoxiang2 = nullptr;  // never shown
    engine::GameObject* baoxiang3 = nullptr;  // coin box
    engine::GameObject* baoxiang4 = nullptr;  // big box
    engine::ui::Image* showImg = nullptr;
    engine::ui::Text* showText = nullptr;
    engine::ui::Image* LeveShowImg = nullptr;
    engine::ui::Text* AddShowText = nullptr;
    engine::GameObject* m_showRewardObj = nullptr;
    engine::GameObject* ButtonImage = nullptr;
    engine::GameObject* panel = nullptr;          // the display's root
    engine::GameObject* closeButton = nullptr;    // shown once every reward is seen
    TBWindowController* window = nullptr;

    // Rolls and credits; the caller saves the profile with the rest of its change.
    // Throws (crediting nothing) when the table has fewer than four drawable rows.
    void GetObject(TBType type, bool needBackToSuccess = false);
    // Four different drawable rows of `rewardId`, "prop;amount" joined by "#".
    static std::string GetRewardPropsStr(int rewardId);
    void SetTouchEnable();
    void Button_image();
    const IconNum* GetCurrentReward() const;
    void Button_CloseTruelyOpenPanel();

    // the animator flag the box looks were last given ("first" .. "fourth", "Boxtrue")
    const std::string& boxFlag() const { return boxFlag_; }
    bool touchEnabled() const { return m_touch; }
    int unshown() const;
    // seconds of the opening animation before the first reward shows
    float openSeconds = 0.9f;

    void Update() override;

private:
    void SetBoxFlag(const char* flag);
    bool m_bNeedBackToSuccess = false;
    int m_allRewardCount = 0;
    bool m_touch = false;
    float openLeft_ = -1;
    std::string boxFlag_;
    TBType shownType_ = TBType::FreeTB;
};

// The material price of a power-up's next upgrade at `level` (upgrades + start level).
int MaterialNeedAtLevel(int level);

} // namespace tavrin
