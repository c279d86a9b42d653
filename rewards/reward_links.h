#pragma once
// The reward windows' calls up into the town, the shop and the program's trace. Each
// hook is empty until its provider installs it; a missing hook is logged once and the
// call skipped (the window still works on its own).
#include <functional>
#include <string>

namespace tavrin {

// The kinds of the town's warning panel the reward windows open.
enum class RewardWarning { Words, CallBack, Obtain, PopUp };

struct RewardLinks {
    // SLGWarningController.OpenWarningPanel (town): the panel of `kind` with `text`;
    // `goAndGet` is the obtain panel's button (daibi shortage), empty for the others
    std::function<void(RewardWarning kind, const std::string& text, std::function<void()> goAndGet)> openWarning;
    // SLGController.showUI (town): the name of the front panel ("TB", "Mission", "Main")
    std::function<void(const std::string& panel)> setFrontPanel;
    // the town's currency bars (town): the plain bar, and the bar with jewels
    std::function<void(bool shown)> showCurrencyBar;
    std::function<void(bool shown)> showJewelBar;
    // SLGController.Button_TBShop (town): the treasure shop
    std::function<void()> openTreasureShop;
    // ShopController.m_lasUI (shop): which window opened the box window ("HeroBuy", "Build",
    // "BoxOpen"), and its clearing
    std::function<std::string()> shopLastUI;
    std::function<void()> clearShopLastUI;
    // the windows a closing box window returns to (characters, town tasks)
    std::function<void()> openCharacterWindow;
    std::function<void()> hideCharacterWindow;
    std::function<void()> openTaskWindow;
    // the town guide's step (town guide)
    std::function<void(int step)> showGuideStep;
    // the program's trace (app): one JSON object per line
    std::function<void(const std::string& json)> traceEvent;

    static RewardLinks& Get();
    static void Reset();
    // Logs a developer line the first time `what` is asked for and is not installed.
    static void Missing(const char* what);
};

// The trace line of an event, when a trace listens.
void RewardTrace(const std::string& json);

} // namespace tavrin
