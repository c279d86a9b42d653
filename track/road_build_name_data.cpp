/*
 * Turns a theme and a piece kind into template names by scanning the table rows of that theme. The
 * kind is a 1-based position in a list split at semicolons, and a scenery entry may split further
 * at bars into alternatives. If several rows fit, the last one wins, and without a fit the name is
 * empty.
 */
#include "track/road_build_name_data.h"

#include "track/text_pieces.h"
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
    std::string_view result;
    for (int id = 1; id <= GetDataRow(); ++id) {
        if (GetSubjectId(id) != subjectId) continue;
        const std::string& list = GetRoadNameList(id);
        // Kind 1 reads piece 0; a list shorter than the kind leaves the result as it was.
        if (roadType >= 1 && pieces::Count(list, ';') >= roadType) result = pieces::At(list, ';', roadType - 1);
    }
    return std::string(result);
}

std::string RoadBuildNameData::GetBuildPrefabName(int subjectId, int roadType) const {
    std::string_view result;
    for (int id = 1; id <= GetDataRow(); ++id) {
        if (GetSubjectId(id) != subjectId) continue;
        const std::string& list = GetBuildNameList(id);
        if (roadType < 1 || pieces::Count(list, ';') < roadType) continue;
        // For kind 2, a list "A;B|C;D" gives "B|C", which the code below narrows to B or C.
        const std::string_view e = pieces::At(list, ';', roadType - 1);
        if (e.find('|') == std::string_view::npos) {
            result = e;
            continue;
        }
        const int alts = pieces::Count(e, '|');
        int r = engine::Random::Range(0, 100);
        // Only a draw of 25 or less looks at the run's state, and the second draw covers the first
        // entry too, so the default can still come out.
        if (r <= 25 && AlternativesAllowed())
            result = pieces::At(e, '|', engine::Random::Range(0, alts));
        else
            result = pieces::At(e, '|', 0);
    }
    return std::string(result);
}

} // namespace tavrin
