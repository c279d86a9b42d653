#include "track/road_build_name_data.h"

#include "foundation/convert_tool.h"
#include "platform/core/random.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "track/items_create_manager.h"
#include "track/road_type.h"
#include "track/track_links.h"

namespace tavrin {

namespace {
// Alternatives (caves among them) stay out while flying, while an aeroplane lies
// on the road, during the tutorial and in the first 100 m.
bool AlternativesAllowed() {
    if (auto* pc = PlayerController::Instance; pc && pc->isFlying()) return false;
    if (auto* items = ItemsCreateManager::Instance; items && items->HasPlaneItems()) return false;
    if (auto& guide = TrackLinks::Get().inRunGuide; guide && guide()) return false;
    return GameData::Instance()->m_RunDistance > 100.f;
}
} // namespace

std::string RoadBuildNameData::GetRoadPrefabName(int subjectId, int roadType) const {
    if (roadType == RoadType_Straight2to1) return "Straight2to1";
    if (roadType == RoadType_Straight1to2) return "Straight1to2";
    std::string result;
    for (int id = 1; id <= GetDataRow(); ++id) {
        if (GetSubjectId(id) != subjectId) continue;
        auto list = ConvertTool::StringToAnyTypeList<std::string>(GetRoadNameList(id), ';');
        if (list && roadType >= 1 && static_cast<int>(list->size()) >= roadType) result = (*list)[roadType - 1];
    }
    return result;
}

std::string RoadBuildNameData::GetBuildPrefabName(int subjectId, int roadType) const {
    std::string result;
    for (int id = 1; id <= GetDataRow(); ++id) {
        if (GetSubjectId(id) != subjectId) continue;
        auto list = ConvertTool::StringToAnyTypeList<std::string>(GetBuildNameList(id), ';');
        if (!list || roadType < 1 || static_cast<int>(list->size()) < roadType) continue;
        const std::string& e = (*list)[roadType - 1];
        if (e.find('|') == std::string::npos) {
            result = e;
            continue;
        }
        auto alts = *ConvertTool::StringToAnyTypeList<std::string>(e, '|');
        int r = engine::Random::Range(0, 100);
        if (r <= 25 && AlternativesAllowed())
            result = alts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alts.size())))];
        else
            result = alts[0];
    }
    return result;
}

} // namespace tavrin
