/*
 * Compares the starting profile and the data tables with a fixed description of the keys and
 * columns the game reads, and turns the first mismatch into text. A check returns nothing when its
 * content passes; otherwise it throws a Fault, which ends the whole walk and becomes the returned
 * string. Table text is parsed by the NewIData loader, then cells are looked up under keys built
 * from column and id. The loaded tables and JSON are dropped when their check ends. A column is
 * covered only once it stands in kTables.
 */
#include "app/content_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/new_i_data.h"
#include "foundation/text_parse.h"
#include "platform/content/resources.h"
#include "profile/new_player_data.h"
#include "profile/save_settings.h"

namespace tavrin {

namespace {

using Names = std::initializer_list<const char*>;

// What the game's readers take from each table: the columns, and which hold numbers.
struct Schema {
    const char* name;
    Names ints;
    Names floats;
    Names texts;       // present; any text
    Names languages;   // families: "NameL" means NameL1 .. NameL5
    Names intLists;    // ";"-joined whole numbers, maybe empty
    // Like ints, but a blank cell passes too.
    Names intsOrEmpty;
    int rows = 0;      // exact row count the game relies on, 0: any (at least one)
    std::initializer_list<int> ids = {};  // the ids read, when not 1 to the row count
};

// Entries fill Schema by position, so a field added anywhere but at the end shifts the values of
// every row. In PowerUpgradeData the closing 4 is the row count; in TreasureBoxData the 0 leaves
// the count open and {2, 3, 4} are the ids read.
const Schema kTables[] = {
    {"LanguageData", {}, {}, {}, {"L"}, {}, {}},
    {"CharacterData",
     {"CharacterId", "CoinPrice", "GemPrice", "Resurrection", "BulidPrice", "Cost", "BroleOriginal", "BroleMax",
      "DoubleCoinOriginal", "DoubleCoinMax", "PlaneOriginal", "PlaneMax", "MagnetOrigianl", "MagnetMax"},
     {}, {"ShowFbx"}, {"NameL"}, {}, {}},
    {"CharacterMaterialData", {"Mid"}, {}, {"Name"}, {}, {}, {}},
    {"PowerUpgradeData", {}, {"OriginalTime", "UpgradeTime"}, {}, {}, {}, {}, 4},
    // one row per kind of box, by its type number
    {"TreasureBoxData", {"GetGemNum", "NeedTime", "GetMatNum", "OpenCoin"}, {"PropChance"}, {"GetCoinNum", "Path"},
     {"TBNameL"}, {}, {}, 0, {2, 3, 4}},
    {"RewardData", {"RewardId", "Prop", "Odds", "Num", "NumFloat"}, {}, {}, {}, {}, {}},
    {"DailyMissionData", {"Type", "MissionType", "Nums", "Star", "PictureId", "TaskProp", "RewardId"}, {}, {},
     {"ExplainL", "Explain2L"}, {}, {}},
    {"HolidayData", {"ContinueDay"}, {}, {}, {}, {}, {}},
    {"PayData", {}, {"PriceAnd"}, {"NameAnd", "ContentAnd"}, {}, {}, {}},
    {"BuildingData", {"Id"}, {}, {"Name", "Words"}, {"NameL", "WordsL"}, {}, {}, 12},
    {"TaskData",
     {"Id", "Day", "Time", "NeedStar", "BuildingId", "TaskId", "DayProgress", "CostCoinNum", "CostJewelNum"}, {},
     {"Name", "IconPath"}, {}, {"Prepose", "Next"}, {"StartConversationId", "FinishConversationId"}},
    {"CatStory", {"Id"}, {}, {"Word"}, {}, {}, {}},
    {"MaterialData", {"MaterialID"}, {}, {"MaterialName"}, {}, {}, {}},
    {"LanImageLabels", {}, {}, {"Prefix"}, {"L"}, {}, {}},
    {"GameItemData", {"AppearScene", "Type", "DifficultLock", "RoadNum", "SpecialNature"}, {"Length", "Pivot"},
     {"UnitName", "Rotation", "UnitEx"}, {}, {}, {}},
    {"GameItemSubjectData", {"Subject1", "Subject2"}, {}, {}, {}, {}, {}},
    {"CustomsGroupData", {"PartId", "PartHard", "UnitId", "UnitType", "UnitWay", "Levitate", "ItemId"},
     {"SpaceLeast", "SpaceMost", "UnitSpecial"}, {}, {}, {}, {}},
    {"RoadBuildNameData", {"SubjectId"}, {}, {"BuildNameList", "RoadNameList"}, {}, {}, {}},
    {"TrackMoveData", {"NearX", "NearY", "FarX", "FarY"}, {}, {}, {}, {}, {}},
};

// Not derived from std::exception, so the handlers for loader and parser errors cannot catch it by
// accident and FirstFault can tell the two apart.
struct Fault {
    std::string text;
};

std::string Shown(std::string_view v) {
    std::string s(v.substr(0, 24));
    return "'" + s + (v.size() > 24 ? "...'" : "'");
}

// from_chars skips no leading blanks, hence the trim. The end pointer must reach the end of the
// text, so "1.5x" and "1,5" are refused, and isfinite turns away "inf" and "nan", which from_chars
// accepts.
bool IsFloat(std::string_view v) {
    v = TrimView(v);
    double d = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(d);
}

class TableText : public NewIData {
public:
    explicit TableText(const std::string& path) { source_ = path; }
};

void CheckTable(const Schema& s) {
    const std::string path = "NewData/" + std::string(s.name);
    std::string text;
    try {
        text = engine::Resources::Text(path);
    } catch (const std::exception&) {
        throw Fault{path + ": missing"};
    }
    TableText t(path);
    try {
        // A loader message that already starts with the path is passed on as it is; any other gets
        // the path in front, so the file is named once either way.
        t.InitDataContent(text);
    } catch (const std::exception& e) {
        // the loader's own words: a short row, a repeated id or column
        throw Fault{std::string(e.what()).rfind(path, 0) == 0 ? e.what() : path + ": " + e.what()};
    }
    const int rows = t.GetDataRow();
    if (rows < 1) throw Fault{path + ": no rows"};
    if (s.rows && rows != s.rows)
        throw Fault{path + ": " + std::to_string(rows) + " rows, the game needs " + std::to_string(s.rows)};
    // Without listed ids the rows must be numbered from 1 without a gap: 4 rows means ids 1, 2, 3
    // and 4 are looked up.
    std::vector<int> ids(s.ids);
    if (ids.empty())
        for (int id = 1; id <= rows; ++id) ids.push_back(id);
    // keys are column + "_" + id: a key missing is either no such column or a gap in the ids
    const auto& m = t.dataTable();
    // Cut at the last underscore, so a column name may hold underscores itself. The set serves
    // only to word the fault: it tells an absent column from an absent row.
    std::set<std::string, std::less<>> columns;
    for (const auto& kv : m) columns.insert(kv.first.substr(0, kv.first.rfind('_')));
    // Throws when the cell is absent, so a caller that ignores the result still checks presence.
    // The reference points into the table and stays good while t lives.
    auto cell = [&](const std::string& column, int id) -> const std::string& {
        auto it = m.find(column + "_" + std::to_string(id));
        if (it == m.end()) {
            if (!columns.count(column)) throw Fault{path + ": no column '" + column + "'"};
            throw Fault{path + ": no row " + std::to_string(id) +
                        (s.ids.size() ? std::string(" (the game reads it)") : " (rows are numbered 1 to " + std::to_string(rows) + ")")};
        }
        return it->second;
    };
    for (int id : ids) {
        auto where = [&](const std::string& c) { return path + ": " + c + " of row " + std::to_string(id) + " is "; };
        for (const char* c : s.ints) {
            int v = 0;
            if (!TryParseInt(cell(c, id), v)) throw Fault{where(c) + Shown(cell(c, id)) + ", not a whole number"};
        }
        for (const char* c : s.intsOrEmpty) {
            int v = 0;
            const std::string& x = cell(c, id);
            if (!TrimView(x).empty() && !TryParseInt(x, v)) throw Fault{where(c) + Shown(x) + ", not a whole number"};
        }
        for (const char* c : s.floats)
            if (!IsFloat(cell(c, id))) throw Fault{where(c) + Shown(cell(c, id)) + ", not a number"};
        for (const char* c : s.texts) (void)cell(c, id);
        // "NameL" at id 3 asks for NameL1_3 up to NameL5_3; the text may be empty, but the cell
        // must exist.
        for (const char* f : s.languages)
            for (int l = 1; l <= 5; ++l) (void)cell(std::string(f) + std::to_string(l), id);
        for (const char* c : s.intLists) {
            std::string_view x = cell(c, id);
            if (x.empty()) continue;
            // With "3;7" the first pass reads "3" and moves to position 2; the second finds no
            // further semicolon, reads "7" and stops. After a closing semicolon one last empty
            // piece goes to TryParseInt as well.
            for (size_t at = 0;;) {
                size_t semi = x.find(';', at);
                int v = 0;
                if (!TryParseInt(x.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at), v))
                    throw Fault{where(c) + Shown(x) + ", not a list of whole numbers"};
                if (semi == std::string_view::npos) break;
                at = semi + 1;
            }
        }
    }
}

// The starting profile: one object of every key, holding what the profile's readers take.
void CheckTemplate() {
    const std::string path = std::string(save_settings::kTemplateFolder) + std::string(save_settings::kDataFileName);
    std::string text;
    try {
        text = engine::Resources::Text(path);
    } catch (const std::exception&) {
        throw Fault{path + ": missing"};
    }
    using Json = nlohmann::json;
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // the next line catches bad syntax and a wrong top level alike.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) throw Fault{path + ": not a JSON object"};
    for (const char* key : {"Coin", "Jewel", "DaiBi", "MiaoBi", "SetMiaoBi", "BulId", "BoxTimeNum",
                            "CommonTreasureBoxNum", "Mat_Brole", "Mat_Double", "Mat_Mag", "Mat_Plane",
                            "ChosenCharacter", "RunLevel", "Score", "GuideState", "PayPolicy", "NoviceBuy",
                            "LoginDay", "TodayGet", "LastGetDay", "Lianji", "LianjiReward", "VideoRewardNum",
                            "FirstDay", "Language", "Music", "Sound", "Buff_DoubleCoinNum", "Buff_BigNum",
                            "DoubleCoinNum", "DoubleScoreNum"}) {
        auto it = j.find(key);
        if (it == j.end()) throw Fault{path + ": no key \"" + key + "\""};
        // The type test must come first: get on a text would throw the library's own error,
        // without the path and key. A value such as 3.0 is refused, as JSON reads it as a float.
        if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
            throw Fault{path + ": \"" + key + "\" is not a whole number"};
    }
    // These must be quoted even where they hold a number: "CurrentDay": 1 fails, "CurrentDay": "1"
    // passes.
    for (const char* key : {"UnlockChar", "HadCharacters", "BuildLevel", "FinishedTasks", "CurrentDay",
                            "CurrentProgress", "HadNewDayList", "HangonTBList", "LastOpenFreeTBTime", "DailyNums",
                            "DailyMissionInfo", "UseHighQuality", "YULu", "ShopRefreshTime", "ShopObjectList"}) {
        auto it = j.find(key);
        if (it == j.end()) throw Fault{path + ": no key \"" + key + "\""};
        if (!it->is_string()) throw Fault{path + ": \"" + key + "\" is not a text"};
    }
    // Relies on the loops above: the keys read from here on are known to exist with the right
    // type. The range matches the five language columns CheckTable asks for.
    const int language = j["Language"].get<int>();
    if (language < 1 || language > 5) throw Fault{path + ": \"Language\" must be 1 to 5"};
    // Counts separators, not contents: "4;0;2" has two semicolons and gives 3, an empty text gives
    // 0.
    auto count = [](const std::string& s) { return s.empty() ? 0 : 1 + static_cast<int>(std::count(s.begin(), s.end(), ';')); };
    if (count(j["DailyNums"].get<std::string>()) != 8) throw Fault{path + ": \"DailyNums\" needs 8 entries"};
    // The same 12 as the row count kTables demands of BuildingData; change both together.
    if (count(j["BuildLevel"].get<std::string>()) != 12) throw Fault{path + ": \"BuildLevel\" needs 12 entries, one per building"};
    const std::string owned = j["HadCharacters"].get<std::string>();
    // The colon ends the id, and the match must sit at the start or right after a semicolon. So 1
    // is not found in "1001:2", though "1:" occurs inside it.
    const std::string chosen = std::to_string(j["ChosenCharacter"].get<int>()) + ":";
    if (owned.empty()) throw Fault{path + ": \"HadCharacters\" names no character"};
    if (owned.rfind(chosen, 0) != 0 && owned.find(";" + chosen) == std::string::npos)
        throw Fault{path + ": \"ChosenCharacter\" is not among \"HadCharacters\""};
}

} // namespace

std::string ContentCheck::FirstFault() {
    try {
        CheckTemplate();
        for (const auto& s : kTables) CheckTable(s);
    } catch (const Fault& f) {
        return f.text;
    } catch (const std::exception& e) {
        // Catches what the checks did not turn into a Fault themselves, so the caller gets a line
        // of text for these too.
        return std::string("content: ") + e.what();
    }
    // Empty means no fault; every Fault text starts with a path, so a real one is never empty.
    return {};
}

} // namespace tavrin
