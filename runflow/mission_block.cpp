/*
 * Turns the profile's mission information into the icon, texts and stars of a panel. MissionInfo
 * splits it at ';', and Fill takes the first integer as the id for its lookups in the mission
 * table. Null widgets are passed over.
 */
#include "runflow/mission_block.h"

#include <charconv>
#include <string>

#include "foundation/convert_tool.h"
#include "foundation/daily_mission_data.h"
#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_flow_links.h"

namespace tavrin {

bool MissionBlock::HasCurrentMission() {
    auto& l = RunFlowLinks::Get();
    if (!l.dailyMissionExists || !l.dailyMissionExists()) return false;
    return !NewPlayerData::Instance().GetDailyMissionInfoView().empty();
}

ConvertTool::FirstInts<8> MissionBlock::MissionInfo() {
    return ConvertTool::StringToFirstInts<8>(NewPlayerData::Instance().GetDailyMissionInfoView(), ';');
}

namespace {
void AppendInt(std::string& out, int v) {
    char digits[16];
    // to_chars writes no terminator, so the length comes from its end pointer; the longest int,
    // -2147483648, takes 11 of the 16 characters.
    out.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
}
} // namespace

bool MissionBlock::Fill() const {
    if (!HasCurrentMission()) return false;
    auto info = MissionInfo();
    // info[0] below needs at least one integer, and no widget is written before this last check.
    if (info.empty()) return false;
    int id = info[0];
    auto& dm = DailyMissionData::Instance();
    if (iconImg) iconImg->sprite = engine::SpriteResources::Get("Picture/" + std::to_string(dm.GetPictureId(id)));
    int need = dm.GetMissonNeedNum(id);
    // the lines are written into the labels' own texts: a panel shown again makes no new ones
    if (nameText) {
        std::string& t = nameText->text;
        t.assign(LanguageData::Instance().GetLanguageById(50)).append(dm.GetExplain(id)).append(" ");
        AppendInt(t, need);
        t.append(" ").append(dm.GetExplain2(id));
    }
    if (missionTip) {
        auto& l = RunFlowLinks::Get();
        // With no count installed the progress shows 0, as in "0/10" for a need of 10.
        int have = l.dailyNumsByType ? l.dailyNumsByType(dm.GetDailyMissionType(id)) : 0;
        std::string& t = missionTip->text;
        t.clear();
        AppendInt(t, have);
        t.append("/");
        AppendInt(t, need);
    }
    int star = dm.GetMissionStar(id);
    // Entry i stands for a rating of i + 1, so a rating of 2 shows starList[1] alone and a rating
    // of 0 shows none.
    for (size_t i = 0; i < starList.size(); ++i)
        if (starList[i]) starList[i]->SetActive(static_cast<int>(i) + 1 == star);
    return true;
}

} // namespace tavrin
