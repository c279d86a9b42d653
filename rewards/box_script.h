#pragma once
// The free box's daily timer (the next 20:00 after the last opening) and the town's box
// icons: opened / closed / hammer for the first hang-on box, ready / not ready for the
// free box, and their countdowns.
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "platform/core/behaviour.h"
#include "profile/hangon_tb_data.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace tavrin {

class BoxScript : public engine::Behaviour {
public:
    static inline BoxScript* Instance = nullptr;
    static constexpr const char* kTargetKey = "TargetTime";
    static constexpr int kFreeBoxHour = 20;

    // The moment the free box is next ready (read from the preferences on first use).
    static DateTime TargetTime();
    static void SetTargetTime(const DateTime& target);
    // Whole seconds until then, 0 once it has passed.
    static int NeedTime();
    // Today's 20:00, or tomorrow's when that has passed; `strict` also skips a boundary
    // that is exactly now (after an opening at 20:00:00 the box waits for tomorrow).
    static DateTime NextBoundary(const DateTime& now, bool strict = false);
    // Forgets the cached target (tests, a new data folder).
    static void ResetStatic();

    // "2019|3|7|20|0|0" and back; nothing for a text that is not one.
    static std::string DateToString(const DateTime& d);
    static std::optional<DateTime> StringToDate(const std::string& s);

    // The hang-on list of the save made sane: at most four boxes of known kinds, only the
    // first one waiting, readable begin times (a start in the future after the clock went
    // back starts the wait again from now). Logs and stores what it mends.
    static std::vector<HangonTBData> SaneHangonList();
    // Seconds the first box has waited (0 when it has not started).
    static double ElapsedOf(const HangonTBData& box);

    // icons, set by the town's assembly
    engine::GameObject* DaKai = nullptr;
    engine::GameObject* GuanBi = nullptr;
    engine::GameObject* ChuiZi = nullptr;
    engine::GameObject* FreeOpen = nullptr;
    engine::GameObject* FreeGuanBi = nullptr;
    engine::GameObject* RefreshFree = nullptr;
    engine::ui::Text* RefreshFreeText = nullptr;
    engine::GameObject* RefreshBigHangon = nullptr;
    engine::ui::Text* HangonText = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;
    // The town's box control: notes the first look ("LastOpenFreeTBTime"), then RefreshIcons.
    void ButtonBox();
    // The first hang-on box's icons from the saved list (on showing, and after every change
    // the box window makes); a wait that ends meanwhile flips them by itself.
    void RefreshIcons();

private:
    static inline DateTime targetTime;
    static inline bool targetRead = false;
    static inline int needTime = 0;
    int shownSeconds_ = -1;
    std::optional<DateTime> firstDoneAt_;
};

} // namespace tavrin
