#pragma once
// The town's shared warning panels: a pop-up with a confirm button, a text-only
// notice, the obtain panel that offers to go and get what is missing, and the
// daibi exchange. Every town, character, shop and box window reports shortages
// and refusals through OpenWarningPanel.
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "town/warning_type.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace tavrin {

using CallBack = std::function<void()>;

class SLGWarningController : public engine::Behaviour {
public:
    static inline SLGWarningController* instance = nullptr;

    engine::GameObject* popUpWarningPanel = nullptr;
    engine::ui::Text* popUpWarningText = nullptr;
    engine::GameObject* wordsWarningPanel = nullptr;
    engine::ui::Text* wordsWarningText = nullptr;
    engine::GameObject* ObtainWarningPanel = nullptr;
    engine::ui::Text* obtainWarningText = nullptr;
    engine::GameObject* TiShi = nullptr;
    engine::GameObject* DaiBiWarningPanel = nullptr;
    engine::ui::Button* confirmButton = nullptr;
    engine::ui::Button* ObtainButton = nullptr;
    engine::ui::Button* DaiBiButton = nullptr;
    engine::ui::Text* DaiText = nullptr;
    engine::ui::Text* NumDai = nullptr;
    engine::GameObject* CoinTishi = nullptr;
    int monyeLessType = 0;
    // how long a Words notice stays
    static constexpr float kWordsSeconds = 2.f;
    engine::ui::Image* okImage1 = nullptr;
    // the daibi panel's OK picture (localised like okImage1)
    engine::ui::Image* okImage2 = nullptr;
    engine::ui::Text *goAndGetT = nullptr, *lackCoinT = nullptr, *lackJewelT = nullptr;

    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDestroy() override;

    // `textId` is the language text the message comes from (-1: none), for the trace.
    void OpenWarningPanel(WarningType type, const std::string& text, CallBack callback = nullptr, int textId = -1);
    // The language text `textId` as the message.
    void OpenWarningPanel(WarningType type, int textId, CallBack callback = nullptr);

    // The panels' own wiring: a notice goes by itself, the obtain panel's close button
    // forgets the shortage and the go-and-get listeners with it.
    void CloseWords();
    void CloseObtain();
    void CloseDaiBi();
    void ClosePopUp();

    static std::string Language(int id);
};

} // namespace tavrin
