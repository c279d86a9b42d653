/*
 * Keeps the player's progress and settings as one JSON object in memory and moves it to and from
 * disk. Loading takes the save, else its backup, else the template; what it reads is checked
 * against the template's value kinds and brought into range before it is adopted. Typed getters
 * read that object and copy a missing key in from the template. Many setters change memory alone,
 * and the file follows at the next SaveData, which writes directly or hands a snapshot to the
 * saver thread. Save failures are remembered and reported, and play goes on from memory.
 */
#include "profile/new_player_data.h"

#include "profile/profile_saver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "foundation/character_data.h"
#include "foundation/convert_tool.h"
#include "foundation/errors.h"
#include "foundation/profile_link.h"
#include "foundation/text_parse.h"
#include "platform/app/frame_stats.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "profile/des_code.h"
#include "profile/file_tool.h"
#include "profile/save_settings.h"

namespace tavrin {

using Json = nlohmann::json;

namespace {

// The tables read the language and the hero's upgrades from the profile of the process.
const bool kLinked = [] {
    // This runs during static initialisation and stores functions without calling them. The
    // profile is therefore loaded at the first real question, not before main.
    auto& link = ProfileLink::Get();
    link.language = [] { return NewPlayerData::Instance().GetLanguage(); };
    link.chosenCharacter = [] { return NewPlayerData::Instance().GetChosenCharacter(); };
    // A hero the player does not own gives no value, which differs from an owned hero with zero
    // upgrades. The kept list of OwnedCharacters is used, so repeated questions do not parse the
    // text again.
    link.ownedUpgrades = [](int cid) -> std::optional<engine::Vec4> {
        for (auto& c : NewPlayerData::Instance().OwnedCharacters())
            if (c.characterId == cid) return c.upgrateTimes;
        return std::nullopt;
    };
    return true;
}();

// These are the key names inside the save and the template. Renaming one orphans the value in
// existing saves, and a key found in neither object makes GetProperty throw.
const std::string kCoin = "Coin", kJewel = "Jewel", kDaiBi = "DaiBi", kMiaoBi = "MiaoBi", kSetMiaoBi = "SetMiaoBi",
                  kBulId = "BulId", kBoxTimeNum = "BoxTimeNum", kCommonTB = "CommonTreasureBoxNum",
                  kMatBrole = "Mat_Brole", kMatDouble = "Mat_Double", kMatMag = "Mat_Mag", kMatPlane = "Mat_Plane",
                  kChosen = "ChosenCharacter", kUnlockChar = "UnlockChar", kHadCharacters = "HadCharacters",
                  kBuildLevel = "BuildLevel", kFinishedTasks = "FinishedTasks", kCurrentDay = "CurrentDay",
                  kCurrentProgress = "CurrentProgress", kHadNewDayList = "HadNewDayList", kRunLevel = "RunLevel",
                  kScore = "Score", kHangonTBList = "HangonTBList", kLastOpenFreeTBTime = "LastOpenFreeTBTime",
                  kGuideState = "GuideState", kPayPolicy = "PayPolicy", kNoviceBuy = "NoviceBuy",
                  kDailyNums = "DailyNums", kDailyMissionInfo = "DailyMissionInfo", kLoginDay = "LoginDay",
                  kTodayGet = "TodayGet", kLastGetDay = "LastGetDay", kLianji = "Lianji",
                  kLianjiReward = "LianjiReward", kVideoRewardNum = "VideoRewardNum", kFirstDay = "FirstDay",
                  kLanguage = "Language", kMusic = "Music", kSound = "Sound", kUseHighQuality = "UseHighQuality",
                  kYULu = "YULu", kBuffDoubleCoin = "Buff_DoubleCoinNum", kBuffBig = "Buff_BigNum",
                  kDoubleCoinNum = "DoubleCoinNum", kDoubleScoreNum = "DoubleScoreNum",
                  kShopRefreshTime = "ShopRefreshTime", kShopObjectList = "ShopObjectList";

// Reads a value as a 32-bit integer the way its text would parse; false when it does not.
bool TryInt(const Json& v, int& out) {
    // The JSON library gives non-negative numbers read from a file the unsigned kind, while
    // numbers set from an int are signed, so the same key can arrive here as either.
    switch (v.type()) {
    case Json::value_t::number_integer: {
        int64_t i = v.get<int64_t>();
        // The range is tested before the cast, so a larger number is refused instead of being cut
        // to 32 bits.
        if (i < INT32_MIN || i > INT32_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    case Json::value_t::number_unsigned: {
        uint64_t u = v.get<uint64_t>();
        if (u > INT32_MAX) return false;
        out = static_cast<int>(u);
        return true;
    }
    case Json::value_t::number_float: {
        // A whole float prints without a fraction ("5"), so it reads back as that integer.
        double d = v.get<double>();
        // 5.0 is accepted as 5 and 5.5 is refused. The finite test also turns away infinity and
        // NaN before the cast.
        if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    // Some numbers are kept as text: CurrentDay is written with SetText and read back with GetInt.
    case Json::value_t::string: return TryParseInt(v.get_ref<const std::string&>(), out);
    default: return false;
    }
}

// Reads "id:a,b,c,d" entries joined by semicolons: "1001:0,1,2,0;1002:0,0,0,0" gives two
// characters with four upgrade counts apiece. An empty list, an entry without a colon or one with
// fewer than four counts throws. LoadSaveText relies on these exceptions to recognise an
// unreadable value.
std::vector<Character> ParseOwned(const std::string& text) {
    std::vector<Character> out;
    auto entries = ConvertTool::StringToAnyTypeList<std::string>(text, ';');
    if (!entries) throw FormatError("HadCharacters is empty: the profile names no character");
    for (auto& e : *entries) {
        size_t colon = e.find(':');
        if (colon == std::string::npos) throw IndexError("owned character without upgrade counts: \"" + e + "\"");
        Character c;
        c.characterId = ParseInt(std::string_view(e).substr(0, colon));
        auto counts = ConvertTool::StringToAnyTypeList<std::string>(e.substr(colon + 1), ',');
        if (!counts || counts->size() < 4) throw IndexError("owned character needs four upgrade counts: \"" + e + "\"");
        // The first four counts are taken; further ones are ignored and disappear when the list is
        // next encoded.
        for (int i = 0; i < 4; ++i) c.upgrateTimes[i] = ParseFloat((*counts)[static_cast<size_t>(i)]);
        out.push_back(std::move(c));
    }
    return out;
}

// The reverse of ParseOwned. Since a count of 2.7 comes out as 2, encoding also brings the text
// into one standard form, which ClampToRules compares with the stored text to see whether anything
// changed.
std::string EncodeOwned(const std::vector<Character>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += IntText(list[i].characterId);
        out += ':';
        for (int k = 0; k < 4; ++k) {
            if (k) out += ',';
            // counts are whole numbers; a fraction is dropped
            out += IntText(static_cast<int64_t>(list[i].upgrateTimes[k]));
        }
    }
    return out;
}

// Collects the entries that NextHangonTB steps through, so both readers of the box text share one
// format and the same errors. The start time is copied because the entry's view points into the
// text passed in.
std::vector<HangonTBData> ParseBoxes(std::string_view text) {
    std::vector<HangonTBData> out;
    NewPlayerData::HangonTBEntry e;
    for (size_t at = 0; NewPlayerData::NextHangonTB(text, at, e);) {
        HangonTBData d;
        d.type = e.type;
        d.beginTime = std::string(e.beginTime);
        out.push_back(std::move(d));
    }
    return out;
}

// Writes "type&start" entries joined by semicolons. A box whose wait has not begun keeps its
// ampersand, as in "2&", because NextHangonTB refuses an entry without one. The price label
// pointer belongs to the window and is not written.
std::string EncodeBoxes(const std::vector<HangonTBData>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += IntText(static_cast<int>(list[i].type));
        out += '&';
        out += list[i].beginTime;
    }
    return out;
}

// A time stamp for file names, with fixed widths so names sort by time: 09:05:03 ends in
// "-090503". It has no colons, which some file systems refuse in names.
std::string Stamp() {
    DateTime n = DateTime::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", n.Year(), n.Month(), n.Day(), n.Hour(), n.Minute(),
                  n.Second());
    return buf;
}

// How deep arrays and objects nest in a JSON text (outside strings). The profile is one flat
// object; a save nested thousands deep would overflow the stack of every later save.
int NestingDepth(std::string_view text) {
    // Counts brackets in a plain loop without recursion, so it can measure a text of any depth
    // ahead of the parser. {"a":[1,{"b":2}]} gives 3. Unbalanced text still gives a number;
    // rejecting it is left to the parser.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Otherwise brackets inside a text value would be counted.
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '{' || ch == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (ch == '}' || ch == ']') {
            --depth;
        }
    }
    return deepest;
}

// Character ids begin at 1001, so id 1001 belongs to row 1. The row is bounded before the table is
// read, and the id found there must match as well. Reading the table may throw, which ClampToRules
// catches.
bool IsKnownCharacter(int cid) {
    const auto& table = CharacterData::Instance();
    const int row = cid - 1000;
    return row >= 1 && row <= table.GetDataRow() && table.GetCharacterId(row) == cid;
}

// The interface language of a locale name, when it is one of the game's five.
int LanguageFromLocale(const char* lang) {
    // No locale means English, number 1, as does any language that is not recognised below.
    if (!lang) return 1;
    std::string l(lang);
    if (l.rfind("zh_CN", 0) == 0) return 2;
    // The two letters must be the whole language part: "en" and "en_US.UTF-8" match, while a
    // longer code that merely starts with "en" does not.
    auto is = [&](const char* p) { return l.rfind(p, 0) == 0 && (l.size() == 2 || l[2] == '_' || l[2] == '.' || l[2] == '@'); };
    if (is("en")) return 1;
    if (is("es")) return 3;
    if (is("fr")) return 4;
    if (is("de")) return 5;
    return 1;
}

} // namespace

std::string ValueText(const Json& v) {
    // Text comes back without the quotes a JSON dump would put round it, and a number as its
    // digits, so callers can treat 5 and "5" alike. Null reads as empty text.
    switch (v.type()) {
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::boolean: return v.get<bool>() ? "True" : "False";
    case Json::value_t::null: return "";
    default: return v.dump();
    }
}

// ---------------------------------------------------------------- lifetime

NewPlayerData& NewPlayerData::Instance() {
    (void)kLinked;
    // The profile is loaded inside the constructor. If that throws, instance_ stays empty and the
    // next call tries again.
    if (!instance_) instance_ = std::make_unique<NewPlayerData>();
    return *instance_;
}

// The next Instance() call loads a new profile from disk. References and views obtained from the
// old object die with it.
void NewPlayerData::ResetInstance() { instance_.reset(); }

NewPlayerData::NewPlayerData() : NewPlayerData(save_settings::kUseDes) {}

NewPlayerData::NewPlayerData(bool useDes)
    : DataFileName(save_settings::kDataFileName), m_bUsedes(useDes), miniJsonData(Json::object()),
      miniOriginalFileJsonData(Json::object()) {
    // Loading comes before the saver exists, so the first write of a new profile happens on this
    // thread and its result is known at once. The encryption flag is already set by the
    // initialisers, as the load needs it.
    InitData(std::string(save_settings::kDataFileName));
    SetBackgroundSaving(saveInBackground);
}

// ---------------------------------------------------------------- save file

bool NewPlayerData::LoadSaveText(const std::string& fileName, const char* what, Json& out) {
    // The result is handed over at the very end, so a refused file leaves the caller's object
    // untouched. False means the whole file is unusable; a single bad value does not fail the
    // load. The label in `what` is used for log lines alone.
    auto text = FileTool::ReadFile(fileName);
    if (!text) return false;
    if (m_bUsedes) {
        text = DesCode::DecryptDES(*text, DesCode::PassWord());
        if (!text) {
            engine::LogLine(engine::LogLevel::Warning) << "profile: the " << what << " " << fileName << " does not decrypt";
            return false;
        }
    }
    // Measured before parsing, so a text that is too deep never becomes a JSON tree.
    if (NestingDepth(*text) > kMaxSaveNesting) {
        engine::LogLine(engine::LogLevel::Warning) << "profile: the " << what << " " << fileName << " nests deeper than "
                                                   << kMaxSaveNesting << " levels";
        return false;
    }
    // With exceptions off, a syntax error yields a discarded value, which is not an object either.
    // The one test below therefore covers broken text and a wrong top-level kind.
    Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_object()) {
        engine::LogLine(engine::LogLevel::Warning) << "profile: the " << what << " " << fileName << " is not a JSON object";
        return false;
    }
    // A value of the wrong kind would fail every later read of its key; drop it so the
    // template's value fills in, and keep the rest of the player's progress.
    auto drop = [&](const std::string& key, const char* why) {
        engine::LogLine(engine::LogLevel::Warning) << "profile: " << fileName << ": \"" << key << "\" " << why
                                                   << "; using the starting value";
        parsed.erase(key);
    };
    // The template decides what is checked. Keys the save has beyond it are kept as they are, and
    // keys the save lacks are skipped here and filled in by GetProperty when first asked for.
    for (auto it = miniOriginalFileJsonData.begin(); it != miniOriginalFileJsonData.end(); ++it) {
        auto found = parsed.find(it.key());
        if (found == parsed.end()) continue;
        int dummy = 0;
        // A number stored as text, such as "12", passes, because GetInt can read it. After a drop
        // the iterator `found` is no longer valid, so the loop moves on at once.
        if (it->is_number() && !TryInt(*found, dummy)) {
            drop(it.key(), "is not a whole number");
            continue;
        }
        if (!it->is_string()) continue;
        // Text keys read a whole number through its decimal text, so one is fine there.
        if (!found->is_string() && !found->is_number_integer()) {
            drop(it.key(), "is not a text");
            continue;
        }
        const std::string s = ValueText(*found);
        // A trial run: the text is parsed with the format its getter uses and the result is thrown
        // away. What fails here would otherwise throw later, in the middle of play.
        try {
            if (it.key() == kHadCharacters) ParseOwned(s);
            else if (it.key() == kHangonTBList) ParseBoxes(s);
            else if (it.key() == kBuildLevel || it.key() == kDailyNums) {
                // These two lists may not be empty, since their readers need one number per entry.
                // The lists in the next branch may be, and then read as no list.
                if (s.empty()) throw FormatError("empty");
                ConvertTool::StringToAnyTypeList<int>(s, ';');
            } else if (it.key() == kUnlockChar || it.key() == kFinishedTasks || it.key() == kHadNewDayList)
                ConvertTool::StringToAnyTypeList<int>(s, ';');
            else if (it.key() == kCurrentDay || it.key() == kCurrentProgress)
                ParseInt(s);
            else if (it.key() == kLastOpenFreeTBTime && !s.empty())
                DateTime::Parse(s);
        } catch (const std::exception&) {
            drop(it.key(), "is not readable");
        }
    }
    // Clamping comes after the dropping, so it works on values already known to be readable.
    ClampToRules(parsed, fileName);
    out = std::move(parsed);
    return true;
}

void NewPlayerData::ClampToRules(Json& save, const std::string& fileName) {
    // Repairs values that can be read but break the game's rules: plain numbers first, then the
    // two fixed-length lists, then the owned characters and last the chosen one, which depends on
    // the owned list. The changes are made in memory and reach the file with the next save.
    std::string changed;  // one log line for the whole save
    auto note = [&](const std::string& key, const std::string& from, const std::string& to) {
        // Long old values are cut to 24 characters to keep the log line readable.
        if (!changed.empty()) changed += ", ";
        changed += key + " " + (from.size() > 24 ? from.substr(0, 24) + "..." : from) + " -> " + to;
    };
    auto clampInt = [&](const std::string& key, int lo, int hi) {
        auto it = save.find(key);
        int v = 0;
        // A missing or unreadable number is left alone, so the template can still supply it. A
        // value that is moved is stored as a number even if it was text: Music "14" becomes 10.
        if (it == save.end() || !TryInt(*it, v) || (v >= lo && v <= hi)) return;
        const int to = std::clamp(v, lo, hi);
        note(key, std::to_string(v), std::to_string(to));
        *it = to;
    };
    // counts never go below nothing
    for (const std::string* key : {&kCoin, &kJewel, &kDaiBi, &kMiaoBi, &kSetMiaoBi, &kBulId, &kBoxTimeNum, &kCommonTB,
                                   &kMatBrole, &kMatDouble, &kMatMag, &kMatPlane, &kRunLevel, &kScore, &kVideoRewardNum,
                                   &kLianji, &kBuffDoubleCoin, &kBuffBig, &kDoubleCoinNum, &kDoubleScoreNum, &kGuideState})
        clampInt(*key, 0, INT32_MAX);
    clampInt(kLianjiReward, 0, 4);
    // The same five numbers that LanguageFromLocale can give.
    clampInt(kLanguage, 1, 5);
    clampInt(kMusic, 0, 10);
    clampInt(kSound, 0, 10);

    // one level from 0 to 4 per building of the town, as many as the template has
    auto fixList = [&](const std::string& key, int hi) {
        auto it = save.find(key);
        auto t = miniOriginalFileJsonData.find(key);
        if (it == save.end() || t == miniOriginalFileJsonData.end()) return;
        auto want = ConvertTool::StringToAnyTypeList<int>(ValueText(*t), ';');
        if (!want) return;
        const std::string before = ValueText(*it);
        // With a template of three entries and a limit of 4, "7;-1" becomes 7, -1, 0 after the
        // resize and "4;0;0" after the clamp. Entries beyond the template's length are cut off.
        auto list = ConvertTool::StringToAnyTypeList<int>(before, ';').value_or(std::vector<int>{});
        list.resize(want->size(), 0);
        for (int& v : list) v = std::clamp(v, 0, hi);
        std::string after = ConvertTool::AnyTypeListToString(list, ";");
        // Texts are compared so that an untouched list causes neither a write nor a log entry.
        if (after == before) return;
        note(key, before, after);
        *it = after;
    };
    fixList(kBuildLevel, 4);
    fixList(kDailyNums, INT32_MAX);

    // the hero is a character the player owns and the game knows (either may come from the template)
    auto owned = save.find(kHadCharacters);
    // Points into the save or, when the key is missing there, into the template. The template's
    // list is read to learn who is owned; it is not copied into the save at this step.
    const Json* ownedValue = owned != save.end() ? &*owned : nullptr;
    if (!ownedValue) {
        auto t = miniOriginalFileJsonData.find(kHadCharacters);
        if (t != miniOriginalFileJsonData.end()) ownedValue = &*t;
    }
    std::vector<Character> kept;
    if (ownedValue) {
        // Cleared at the first failed table lookup, so the remaining ids are kept unchecked and
        // the warning is logged once.
        bool tableKnown = true;
        std::vector<Character> list;
        try {
            list = ParseOwned(ValueText(*ownedValue));
        } catch (const std::exception&) {
        }
        for (auto& ch : list) {
            bool known = true;
            try {
                known = !tableKnown || IsKnownCharacter(ch.characterId);
            } catch (const std::exception& e) {
                // without the table the ids cannot be checked; keep them
                tableKnown = false;
                engine::LogLine(engine::LogLevel::Warning) << "profile: cannot check characters: " << e.what();
            }
            if (!known) continue;
            for (int k = 0; k < 4; ++k) ch.upgrateTimes[k] = std::max(0.f, ch.upgrateTimes[k]);
            kept.push_back(ch);
        }
        if (owned != save.end()) {
            if (kept.empty()) {
                // nothing usable: the starting character and hero
                note(kHadCharacters, ValueText(*owned), "the starting character");
                // Both keys go together, so GetProperty later takes the matching pair from the
                // template. The empty list then skips the hero check below.
                save.erase(kHadCharacters);
                save.erase(kChosen);
                kept.clear();
            } else if (std::string after = EncodeOwned(kept); after != ValueText(*owned)) {
                note(kHadCharacters, ValueText(*owned), after);
                *owned = after;
            }
        }
    }
    if (!kept.empty()) {
        // The hero must be in the kept list. A choice of an unowned hero falls back to 1001, and
        // if 1001 is missing from the list too, it is put in front, so the two keys agree when
        // this ends.
        int chosen = 0;
        auto it = save.find(kChosen);
        const Json* value = it != save.end() ? &*it : nullptr;
        if (!value) {
            auto t = miniOriginalFileJsonData.find(kChosen);
            if (t != miniOriginalFileJsonData.end()) value = &*t;
        }
        bool ok = value && TryInt(*value, chosen) &&
                  std::any_of(kept.begin(), kept.end(), [&](const Character& ch) { return ch.characterId == chosen; });
        if (!ok) {
            // the default character, which every player owns
            constexpr int kDefault = 1001;
            note(kChosen, value ? ValueText(*value) : std::string("nothing"), std::to_string(kDefault));
            save[kChosen] = kDefault;
            if (std::none_of(kept.begin(), kept.end(), [](const Character& ch) { return ch.characterId == kDefault; })) {
                Character c;
                c.characterId = kDefault;
                kept.insert(kept.begin(), c);
                std::string after = EncodeOwned(kept);
                // Adding a key above leaves `owned` usable, because the JSON object is a std::map
                // whose iterators survive insertion. The branch that erased the entry left the
                // list empty and does not come here.
                note(kHadCharacters, owned != save.end() ? ValueText(*owned) : std::string("nothing"), after);
                save[kHadCharacters] = after;
            }
        }
    }
    if (!changed.empty())
        engine::LogLine(engine::LogLevel::Warning) << "profile: " << fileName << ": out of range, kept in range: " << changed;
}

void NewPlayerData::KeepAside(const std::string& fileName, const char* why) {
    // An unreadable file is renamed instead of deleted, so its content stays available. A second
    // file within the same second gets "-2", then "-3", so an earlier one is not replaced.
    std::string aside = fileName + std::string(save_settings::kUnreadableSuffix) + Stamp();
    for (int n = 2; FileTool::IsFileExists(aside); ++n)
        aside = fileName + std::string(save_settings::kUnreadableSuffix) + Stamp() + "-" + std::to_string(n);
    if (FileTool::MoveFile(fileName, aside))
        engine::LogLine(engine::LogLevel::Warning) << "profile: " << why << " " << fileName << " kept aside as " << aside;
}

// The reservation follows the load because loading replaces the JSON values together with their
// buffers. refresh comes through here too.
void NewPlayerData::InitData(const std::string& fileName) {
    LoadProfile(fileName);
    KeepTextRoom();
}

namespace {
// Room for the longest text a run rewrites: four hang-on boxes with their start times, the
// eight daily counters at their largest.
constexpr size_t kTextRoom = 160;
} // namespace

// Gives a text value a buffer large enough for later rewrites, so that SetText can assign in place
// without allocating. Other kinds of value are left alone.
void NewPlayerData::KeepTextRoom(Json& value) {
    if (!value.is_string()) return;
    auto& s = value.get_ref<std::string&>();
    if (s.capacity() < kTextRoom) s.reserve(kTextRoom);
}

void NewPlayerData::KeepTextRoom() {
    if (miniJsonData.is_object())
        for (auto& v : miniJsonData) KeepTextRoom(v);
    textScratch_.reserve(kTextRoom);
    boxText_.reserve(kTextRoom);
    // the town's building levels, parsed when first asked (a results screen may be first)
    buildLevelsText_.reserve(kTextRoom);
    // A number and its separator take at least two characters, so a text of 160 characters holds
    // at most 80 numbers.
    buildLevels_.reserve(kTextRoom / 2);
}

void NewPlayerData::LoadProfile(const std::string& fileName) {
    FlushSaves();  // a write in flight must not meet the load
    DataFileName = fileName;
    // The template is needed even when a save exists: it tells LoadSaveText what kind each value
    // should have and supplies keys an older save lacks. A template that is not an object is an
    // error for the caller.
    const std::string templateText = engine::Resources::Text(std::string(save_settings::kTemplateFolder) + fileName);
    Json templ = Json::parse(templateText, nullptr, false);
    if (!templ.is_object()) throw FormatError("the template profile NewData/" + fileName + " is not a JSON object");
    // A copy, because the original may be moved into the live profile at the end.
    miniOriginalFileJsonData = templ;

    const std::string backup = fileName + std::string(save_settings::kBackupSuffix);
    const bool hadSave = FileTool::IsFileExists(fileName);
    Json live;
    if (hadSave) {
        if (LoadSaveText(fileName, "save", live)) {
            miniJsonData = std::move(live);
            return;
        }
        // Moving the bad save away also protects the backup. Restoring calls SaveData, and
        // WriteSave first keeps the current save as the backup; with no file under that name there
        // is nothing to put over the good backup.
        KeepAside(fileName, "unreadable save");
    }
    if (FileTool::IsFileExists(backup)) {
        if (LoadSaveText(backup, "backup", live)) {
            engine::LogLine(engine::LogLevel::Warning) << "profile: continuing from the backup save " << backup;
            miniJsonData = std::move(live);
            // Put it back as the save; if that cannot be written, play on from memory like a
            // first launch on an unwritable folder (the next save reports to its caller).
            SaveData();
            if (saveFailing())
                engine::LogLine(engine::LogLevel::Error) << "profile: cannot restore the save from the backup: " << saveError_;
            return;
        }
        KeepAside(backup, "unreadable backup");
    }
    if (hadSave) engine::LogLine(engine::LogLevel::Warning) << "profile: no readable save; starting from the template";

    // First launch: the file starts as exactly the template text.
    std::string text = templateText;
    // A failed encryption goes to the caller, since it happens outside the try block. A failed
    // write below is tolerated.
    if (m_bUsedes) {
        auto enc = DesCode::EncryptDES(text, DesCode::PassWord());
        if (!enc) throw IOError("cannot encrypt the profile");
        text = *enc;
    }
    try {
        FileTool::createORwriteFile(fileName, text);
        saveError_.clear();
    } catch (const IOError& e) {
        // Play on from memory; the next save tries again.
        engine::LogLine(engine::LogLevel::Error) << "profile: cannot write the first save: " << e.what();
        NoteSaveFailure(e.what());
    }
    // From here the template's values are the live profile, while the copy stays behind as the
    // fallback for missing keys.
    miniJsonData = std::move(templ);
    // In memory only: these reach the file with the next save.
    SetFirstDay(DateTime::Now().DayOfYear());
    // LANG may be unset, in which case getenv gives null and the language becomes 1.
    SetLanguage(LanguageFromLocale(std::getenv("LANG")));
}

std::string NewPlayerData::SerializedText() const {
    // Compact, without line breaks. Bytes that are not valid UTF-8 are replaced, where the default
    // setting would throw and stop the save.
    return miniJsonData.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void NewPlayerData::PrepareCapture() {
    // what dump(-1, ' ', false, replace) writes, through one writer kept for the process
    if (captureWriter_) return;
    // The writer keeps a reference to capture_ and appends to it, so this string must stay the
    // same object for as long as the writer lives. The writer comes from the JSON library's detail
    // namespace, which is not part of its public interface, so a library update can change it.
    capture_.reserve(16 * 1024);
    captureWriter_ = std::make_unique<nlohmann::detail::serializer<Json>>(
        std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(capture_), ' ',
        Json::error_handler_t::replace);
}

// The returned text is valid until the next capture. It is cleared first because the writer
// appends, and clearing keeps the buffer for the next save.
const std::string& NewPlayerData::CaptureText() {
    PrepareCapture();
    capture_.clear();
    // No pretty printing, no escaping of non-ASCII characters and no indent, matching
    // SerializedText so that both save paths write the same text.
    captureWriter_->dump(miniJsonData, false, false, 0);
    return capture_;
}

// Can run on the saver thread, so it works from the text it is given and does not touch the live
// JSON. It also reads DataFileName, which is why LoadProfile flushes before changing that name.
// Failures are thrown for the caller or the saver to report.
void NewPlayerData::WriteSave(const std::string& serialized) {
    std::string text = serialized;
    if (m_bUsedes) {
        auto enc = DesCode::EncryptDES(text, DesCode::PassWord());
        // Never replace a good save with nothing.
        if (!enc) throw IOError("cannot encrypt the profile; the save was not written");
        text = std::move(*enc);
    }
    // The old save becomes the backup before the new one takes its place, so the backup lags one
    // save behind. At a first save there is nothing to keep, and the result is not needed.
    FileTool::KeepCopy(DataFileName, DataFileName + std::string(save_settings::kBackupSuffix));
    FileTool::createORwriteFile(DataFileName, text);
}

void NewPlayerData::NoteSaveFailure(const std::string& why) {
    // A non-empty saveError_ is the mark that saving is failing, which is why an empty reason is
    // replaced by a text. The listener is told at the first failure of a streak, not again until a
    // save has succeeded in between.
    const bool first = saveError_.empty();
    saveError_ = why.empty() ? std::string("unknown error") : why;
    engine::LogLine(engine::LogLevel::Error) << "profile: progress not saved: " << saveError_;
    // A failed save must not end the flow that asked for it (a click handler, the end of a
    // run): the game goes on from memory and the next save point tries again.
    if (first && saveFailed) {
        try {
            saveFailed(saveError_);
        } catch (const std::exception& e) {
            engine::LogLine(engine::LogLevel::Error) << "profile: save notice failed: " << e.what();
        }
    }
}

void NewPlayerData::SaveData() {
    const auto began = std::chrono::steady_clock::now();
    // The destructor reports how long the caller was held up, in microseconds, whichever return is
    // taken.
    struct Told {
        std::chrono::steady_clock::time_point began;
        ~Told() {
            engine::FrameStats::MarkSave(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
        }
    } told{began};
    // Runs before the capture, so whatever the hook puts into the profile is part of this save.
    if (beforeSave) beforeSave();
    if (saver_) {
        // captured now, written on the saver thread; what earlier writes told is reported here
        try {
            // The snapshot is taken on the calling thread, so later changes to the profile cannot
            // mix into it. A failure while writing it becomes known at a later poll or flush.
            saver_->Submit(CaptureText());
        } catch (const std::exception& e) {
            NoteSaveFailure(e.what());
            return;
        }
        PollSaves();
        return;
    }
    try {
        WriteSave(SerializedText());
    } catch (const std::exception& e) {
        NoteSaveFailure(e.what());
        return;
    }
    // A direct write that got this far succeeded, which ends a streak of failures.
    ApplySaveOutcome(true, {});
}

void NewPlayerData::ApplySaveOutcome(bool finished, const std::string& error) {
    // Nothing was completed since the last question, so the failing state stays as it is.
    if (!finished) return;
    if (!error.empty()) {
        NoteSaveFailure(error);
    } else if (!saveError_.empty()) {
        engine::LogLine(engine::LogLevel::Warning) << "profile: saving works again";
        saveError_.clear();
    }
}

void NewPlayerData::SetBackgroundSaving(bool on) {
    // Asking for the mode already in use changes nothing.
    if (on == (saver_ != nullptr)) return;
    if (!on) {
        // Flushing before dropping the saver waits for pending text and still reports its outcome.
        FlushSaves();
        saver_.reset();
        return;
    }
    // The saver calls back into this object, so it must not outlive it; the destructor lets it go
    // first.
    saver_ = std::make_unique<ProfileSaver>([this](const std::string& text) { WriteSave(text); });
    PrepareCapture();  // with the saver, not at a first save deep into a game
}

void NewPlayerData::FlushSaves() {
    // Without a saver each write was finished inside SaveData, so there is nothing to wait for.
    if (!saver_) return;
    saver_->Flush();
    PollSaves();
}

void NewPlayerData::PollSaves() {
    if (!saver_) return;
    saver_->Pump();
    // The outcome is fetched on the calling thread, so the saveFailed listener runs here and not
    // on the saver thread.
    auto o = saver_->TakeOutcome();
    ApplySaveOutcome(o.finished, o.error);
}

// The saver's last write still uses the file name and the encryption flag, so it has to end before
// the members are destroyed.
NewPlayerData::~NewPlayerData() {
    // the last snapshot reaches the disk before the profile goes
    saver_.reset();
}

// Reads the profile from disk again. Changes made since the last SaveData are lost, while
// snapshots already handed over are written first.
void NewPlayerData::refresh() { InitData(std::string(save_settings::kDataFileName)); }

// ---------------------------------------------------------------- generic access

const Json& NewPlayerData::GetProperty(const std::string& keyName) {
    // The live profile is asked first, then the template. The reference points into the live
    // object, so it should not be held across a change of that key or a load.
    if (miniJsonData.is_object()) {
        auto it = miniJsonData.find(keyName);
        if (it != miniJsonData.end()) return *it;
    } else {
        miniJsonData = Json::object();
    }
    auto t = miniOriginalFileJsonData.is_object() ? miniOriginalFileJsonData.find(keyName) : miniOriginalFileJsonData.end();
    if (!miniOriginalFileJsonData.is_object() || t == miniOriginalFileJsonData.end())
        throw KeyNotFoundError("the profile has no key \"" + keyName + "\"");
    // Copied in, so the next save writes it.
    Json& copied = miniJsonData[keyName] = *t;
    // A value copied in later than the load missed the reservation made there.
    KeepTextRoom(copied);
    return copied;
}

void NewPlayerData::SetProperty(const std::string& keyName, Json value) {
    if (!miniJsonData.is_object()) miniJsonData = Json::object();
    // Replaces whatever was stored, whatever its kind, without a check or an event. The file is
    // not touched.
    miniJsonData[keyName] = std::move(value);
}

const Json& NewPlayerData::GetProperty(const std::string& keyName, const std::string& secondKeyName) {
    const Json& inner = GetProperty(keyName);
    if (inner.is_object()) {
        auto it = inner.find(secondKeyName);
        // The inner object is used as found: a missing second key throws, with no further look at
        // the template.
        if (it != inner.end()) return *it;
    }
    throw KeyNotFoundError("the profile has no key \"" + keyName + "\" / \"" + secondKeyName + "\"");
}

void NewPlayerData::SetProperty(const std::string& keyName, const std::string& secondKeyName, Json value) {
    if (!miniJsonData.is_object()) miniJsonData = Json::object();
    Json& inner = miniJsonData[keyName];
    // A missing or non-object value is replaced by an empty object first, so its earlier content
    // is dropped.
    if (!inner.is_object()) inner = Json::object();
    inner[secondKeyName] = std::move(value);
}

int NewPlayerData::GetInt(const std::string& key) {
    const Json& v = GetProperty(key);
    int out = 0;
    // Text such as "12" is accepted through TryInt; anything else that is not a whole 32-bit
    // number throws instead of turning into zero.
    if (!TryInt(v, out)) throw FormatError("profile \"" + key + "\" is not a 32-bit integer: " + v.dump());
    return out;
}

std::string NewPlayerData::GetText(const std::string& key) { return ValueText(GetProperty(key)); }

std::string_view NewPlayerData::GetTextView(const std::string& key) {
    const Json& v = GetProperty(key);
    // Stored text is viewed in place without a copy, and the view ends when that key is written.
    // Other kinds are printed into one shared buffer, so a second such call overwrites the first
    // one's view.
    if (v.is_string()) return v.get_ref<const std::string&>();
    textScratch_ = ValueText(v);
    return textScratch_;
}

void NewPlayerData::SetText(const std::string& key, std::string_view value) {
    if (miniJsonData.is_object()) {
        auto it = miniJsonData.find(key);
        // Assigning into the existing string reuses its reserved buffer. Views of this key handed
        // out earlier are not valid afterwards.
        if (it != miniJsonData.end() && it->is_string()) {
            it->get_ref<std::string&>().assign(value);
            return;
        }
    }
    Json text = std::string(value);
    // Reserved before the text is moved in, so the next write of this key can go in place.
    KeepTextRoom(text);
    SetProperty(key, std::move(text));
}

void NewPlayerData::SetAndRaise(const std::string& key, int value, PlayerDataChangeHandler<int>& event) {
    // Stored before the event, so a listener that asks the getter sees the new value.
    SetInt(key, value);
    event.Invoke(value);
}

// Listeners receive the new total, not the amount added. Near the top, 2147483000 plus 1000 stays
// at 2147483647.
void NewPlayerData::AddAndRaise(const std::string& key, int add, PlayerDataChangeHandler<int>& event) {
    // 32-bit like the stored value, but stopping at its ends rather than wrapping round
    const int total = static_cast<int>(std::clamp<int64_t>(int64_t{GetInt(key)} + add, INT32_MIN, INT32_MAX));
    SetInt(key, total);
    event.Invoke(total);
}

std::vector<int> NewPlayerData::RequiredIntList(const std::string& key) {
    auto list = ConvertTool::StringToAnyTypeList<int>(GetText(key), ';');
    // For lists that must have entries; the plain list getters return no value for an empty text.
    if (!list) throw FormatError("profile \"" + key + "\" is empty");
    return *list;
}

// ---------------------------------------------------------------- currencies

int NewPlayerData::GetCoinNum() { return GetInt(kCoin); }
// The setters and adders from here to SetMat_PlaneNum change memory and raise their event without
// saving, so several changes can share one SaveData. They also accept negative numbers; those are
// raised to zero at the next load.
void NewPlayerData::SetCoinNum(int num) { SetAndRaise(kCoin, num, CoinChangeEvent); }
void NewPlayerData::AddCoin(int num) { AddAndRaise(kCoin, num, CoinChangeEvent); }
int NewPlayerData::GetJewelNum() { return GetInt(kJewel); }
void NewPlayerData::SetJewelNum(int num) { SetAndRaise(kJewel, num, JewelChangeEvent); }
void NewPlayerData::AddJewel(int addNum) { AddAndRaise(kJewel, addNum, JewelChangeEvent); }
int NewPlayerData::GetDaiBiNum() { return GetInt(kDaiBi); }
void NewPlayerData::SetDaiBiNum(int num) { SetAndRaise(kDaiBi, num, DaibiChangeEvent); }
void NewPlayerData::AddDaiBi(int num) { AddAndRaise(kDaiBi, num, DaibiChangeEvent); }
int NewPlayerData::GetMiaoBiNum() { return GetInt(kMiaoBi); }
void NewPlayerData::SetMiaoBiNum(int num) { SetAndRaise(kMiaoBi, num, MiaoBiChangeEvent); }
void NewPlayerData::AddMiaoBi(int num) { AddAndRaise(kMiaoBi, num, MiaoBiChangeEvent); }
// Reads a stored number like the getters around it; despite its name it assigns nothing.
int NewPlayerData::SetBI() { return GetInt(kSetMiaoBi); }
int NewPlayerData::GetBulidID() { return GetInt(kBulId); }
void NewPlayerData::SetBulidNum(int num) { SetAndRaise(kBulId, num, BulidChangeEvent); }
void NewPlayerData::AddBulid(int addNum) { AddAndRaise(kBulId, addNum, BulidChangeEvent); }
int NewPlayerData::GetBoxNum() { return GetInt(kBoxTimeNum); }
void NewPlayerData::SetBoxNum(int num) { SetAndRaise(kBoxTimeNum, num, BoxNumChangeEvent); }
int NewPlayerData::GetCommonTreasureBoxNum() { return GetInt(kCommonTB); }
void NewPlayerData::SetCommonTreasureBoxNum(int num) { SetAndRaise(kCommonTB, num, CommonTreasureBoxChangeEvent); }
int NewPlayerData::GetMat_BroleNum() { return GetInt(kMatBrole); }
void NewPlayerData::SetMat_BroleNum(int num) { SetAndRaise(kMatBrole, num, Mat_BroleChangeEvent); }
int NewPlayerData::GetMat_DoubleNum() { return GetInt(kMatDouble); }
void NewPlayerData::SetMat_DoubleNum(int num) { SetAndRaise(kMatDouble, num, Mat_DoubleChangeEvent); }
int NewPlayerData::GetMat_MagNum() { return GetInt(kMatMag); }
void NewPlayerData::SetMat_MagNum(int num) { SetAndRaise(kMatMag, num, Mat_MagChangeEvent); }
int NewPlayerData::GetMat_PlaneNum() { return GetInt(kMatPlane); }
void NewPlayerData::SetMat_PlaneNum(int num) { SetAndRaise(kMatPlane, num, Mat_PlaneChangeEvent); }

// ---------------------------------------------------------------- characters

int NewPlayerData::GetChosenCharacter() { return GetInt(kChosen); }
// Ownership is not tested here. A hero the player does not own is put right by ClampToRules at the
// next load.
void NewPlayerData::SetChosenCharacter(int id) { SetInt(kChosen, id); }
NewPlayerData::IntList NewPlayerData::GetUnlockCharList() {
    // Gives no value when the text is empty, which callers must handle.
    return ConvertTool::StringToAnyTypeList<int>(GetText(kUnlockChar), ';');
}
// Parses the text anew and returns a copy the caller may change; OwnedCharacters avoids that cost
// for frequent reads.
std::vector<Character> NewPlayerData::GetHadCharacters() { return ParseOwned(GetText(kHadCharacters)); }

const std::vector<Character>& NewPlayerData::OwnedCharacters() {
    const Json& text = GetProperty(kHadCharacters);
    // The stored value itself is compared, so a change is noticed whether a setter, a load or a
    // raw text write made it. If parsing throws, the kept text is not updated and the next call
    // tries again.
    if (!ownedValid_ || text != ownedText_) {
        owned_ = GetHadCharacters();
        ownedText_ = text;
        ownedValid_ = true;
    }
    return owned_;
}

// Updates the upgrade counts of a character already in the list or appends a new one, so an id is
// not added twice. It saves at once.
void NewPlayerData::SetHadCharacters(const Character& character) {
    auto list = GetHadCharacters();
    auto it = std::find_if(list.begin(), list.end(), [&](const Character& c) { return c.characterId == character.characterId; });
    if (it != list.end()) it->upgrateTimes = character.upgrateTimes;
    else list.push_back(character);
    SetText(kHadCharacters, EncodeOwned(list));
    SaveData();
}

std::string NewPlayerData::GetHadCharactersStr() { return GetText(kHadCharacters); }
// Stored as given, without parsing or saving; a text in the wrong format throws at the next read.
void NewPlayerData::SetHadCharactersStr(const std::string& allData) { SetText(kHadCharacters, allData); }
bool NewPlayerData::HasCharacterId(int cid) {
    for (auto& c : GetHadCharacters())
        if (c.characterId == cid) return true;
    return false;
}

// ---------------------------------------------------------------- town

NewPlayerData::IntList NewPlayerData::GetBuildLeve() { return ConvertTool::StringToAnyTypeList<int>(GetText(kBuildLevel), ';'); }

int NewPlayerData::GetBuildLevelById(int bid) {
    // asked every town frame: parsed again (into the kept list) only when the stored levels changed
    const std::string_view levels = GetTextView(kBuildLevel);
    if (!buildLevelsValid_ || levels != buildLevelsText_) {
        // Marked invalid before parsing, because a parse that throws may leave the kept list half
        // filled.
        buildLevelsValid_ = false;
        if (!ConvertTool::StringToIntListInto(levels, ';', buildLevels_))
            throw FormatError("profile \"" + kBuildLevel + "\" is empty");
        buildLevelsText_.assign(levels);
        buildLevelsValid_ = true;
    }
    // Building numbers start at 1, so building 3 reads the third entry at index 2. An unknown
    // building counts as level 0.
    if (bid <= 0 || bid > static_cast<int>(buildLevels_.size())) return 0;
    return buildLevels_[static_cast<size_t>(bid - 1)];
}

void NewPlayerData::SetBuildLevel(int bid, int level) {
    auto list = RequiredIntList(kBuildLevel);
    // A building number outside the list changes nothing, though the list is still written and
    // saved.
    if (bid > 0 && bid <= static_cast<int>(list.size())) list[static_cast<size_t>(bid - 1)] = level;
    SetText(kBuildLevel, ConvertTool::AnyTypeListToString(list, ";"));
    SaveData();
}

void NewPlayerData::SetBuildLevelStr(const std::string& data) { SetText(kBuildLevel, data); }

int NewPlayerData::GetScoreFactor() {
    // asked every run frame: parsed again only when the building levels changed,
    // however they were written (a level up, a load, a reset)
    const Json& levels = GetProperty(kBuildLevel);
    // A factor of 0 means not computed yet, which the sum below cannot give as long as the levels
    // are not negative.
    if (scoreFactor_ > 0 && levels == scoreFactorLevels_) return scoreFactor_;
    // Starts at 1, so a town without upgrades leaves a score unchanged when multiplied: levels
    // "2;0;3" give 6.
    int sum = 1;
    for (int v : RequiredIntList(kBuildLevel)) sum += v;
    scoreFactorLevels_ = levels;
    scoreFactor_ = sum;
    return sum;
}

NewPlayerData::IntList NewPlayerData::GetFinishedTasks() {
    return ConvertTool::StringToAnyTypeList<int>(GetText(kFinishedTasks), ';');
}
std::string NewPlayerData::GetFinishedTasksStr() { return GetText(kFinishedTasks); }
// Replaces the text alone; unlike SetFinishedTasks it neither calls the listener nor saves.
void NewPlayerData::SetFinishedTasksStr(const std::string& str) { SetText(kFinishedTasks, str); }
void NewPlayerData::SetFinishedTasks(const std::vector<int>& tasks) {
    SetText(kFinishedTasks, ConvertTool::AnyTypeListToString(tasks, ";"));
    // Called before the save, so profile changes made by the listener are written along with the
    // list.
    if (finishedTasksChanged) finishedTasksChanged();
    SaveData();
}

// The limit of 12 applies to reading; the stored day may be higher.
int NewPlayerData::GetCurrentDay() { return std::min(GetInt(kCurrentDay), 12); }
// Written as text, the kind LoadSaveText also expects to be able to parse as a number.
void NewPlayerData::SetCurrentDay(int day) { SetText(kCurrentDay, IntText(day)); }
int NewPlayerData::GetCurrentProgress() { return GetInt(kCurrentProgress); }
void NewPlayerData::SetCurrentProgress(int progress) { SetText(kCurrentProgress, IntText(progress)); }
NewPlayerData::IntList NewPlayerData::GetHadNewDayList() {
    return ConvertTool::StringToAnyTypeList<int>(GetText(kHadNewDayList), ';');
}
void NewPlayerData::SetHadNewDayList(int newDay) {
    auto list = GetHadNewDayList().value_or(std::vector<int>{});
    // Appended without looking for duplicates and without saving. An empty text starts a new list.
    list.push_back(newDay);
    SetText(kHadNewDayList, ConvertTool::AnyTypeListToString(list, ";"));
}

// ---------------------------------------------------------------- runs

int NewPlayerData::GetRunLevel() { return GetInt(kRunLevel); }
void NewPlayerData::SetRunLevel(int num) { SetInt(kRunLevel, num); }
int NewPlayerData::GetScore() { return GetInt(kScore); }
// Stores the number it is given without comparing it with the old score; that decision is the
// caller's.
void NewPlayerData::SetScore(int maxScore) { SetInt(kScore, maxScore); }

// ---------------------------------------------------------------- treasure boxes

std::vector<HangonTBData> NewPlayerData::GetHangonTBList() { return ParseBoxes(GetTextView(kHangonTBList)); }
// The text itself, for callers that step through it with NextHangonTB without building a list. It
// is valid until the boxes are next written.
std::string_view NewPlayerData::GetHangonTBText() { return GetTextView(kHangonTBList); }

// Start with `at` at 0 and call until it returns false. For "1&;2&t" the first call gives type 1
// with an empty start and moves `at` to 3, the second gives type 2 with start "t" and sets `at` to
// npos, and the third returns false.
bool NewPlayerData::NextHangonTB(std::string_view list, size_t& at, HangonTBEntry& out) {
    // entries split by ';', empty ones included (and refused); an empty text holds none
    if (list.empty() || at == std::string_view::npos) return false;
    const size_t sep = list.find(';', at);
    const std::string_view e = list.substr(at, sep == std::string_view::npos ? std::string_view::npos : sep - at);
    at = sep == std::string_view::npos ? std::string_view::npos : sep + 1;
    const size_t amp = e.find('&');
    // The message copies the entry, because the view may outlive neither the text nor this call's
    // caller.
    if (amp == std::string_view::npos) throw IndexError("hang-on box without a start time field: \"" + std::string(e) + "\"");
    out.type = static_cast<TBType>(ParseInt(e.substr(0, amp)));
    // A view into the list's own text, so the entry must be used or copied before that text
    // changes.
    out.beginTime = e.substr(amp + 1);
    return true;
}

void NewPlayerData::SetHangonTBList(const std::vector<HangonTBData>& data) {
    // The number of boxes is not limited here; the limit of four is applied in GetTB.
    SetText(kHangonTBList, EncodeBoxes(data));
    SaveData();
}
// Adds a box that has not started waiting and returns whether there was room. Stored "1&" and a
// type numbered 2 give "1&;2&". When four boxes are present, the profile is neither changed nor
// saved.
bool NewPlayerData::GetTB(TBType type) {
    // the list is written again (as SetHangonTBList would) into a kept buffer: a box pickup
    // allocates nothing
    const std::string_view text = GetTextView(kHangonTBList);
    boxText_.clear();
    size_t count = 0;
    HangonTBEntry e;
    // A 32-bit number needs at most 11 characters with its sign, so the conversion fits.
    char digits[16];
    for (size_t at = 0; NextHangonTB(text, at, e); ++count) {
        if (count) boxText_ += ';';
        boxText_.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<int>(e.type)).ptr);
        boxText_ += '&';
        boxText_ += e.beginTime;
    }
    if (count > 3) return false;
    if (count) boxText_ += ';';
    boxText_.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<int>(type)).ptr);
    boxText_ += '&';
    SetText(kHangonTBList, boxText_);
    SaveData();
    return true;
}
// Uses the same limit as GetTB, so false here means the next box will be accepted.
bool NewPlayerData::TbFull() {
    const std::string_view text = GetTextView(kHangonTBList);
    size_t count = 0;
    HangonTBEntry e;
    for (size_t at = 0; NextHangonTB(text, at, e);) ++count;
    return count > 3;
}

DateTime NewPlayerData::GeTLastOpenFreeTBTime() {
    std::string text = GetText(kLastOpenFreeTBTime);
    // An empty text means no free box was opened yet; the earliest possible time makes any waiting
    // period count as over.
    return text.empty() ? DateTime::MinValue() : DateTime::Parse(text);
}
void NewPlayerData::SetLastOpenFreeTBTime(const DateTime& time) {
    // The written form has to stay readable for DateTime::Parse, which is used by the getter and
    // by the check at load.
    SetText(kLastOpenFreeTBTime, time.ToString());
    SaveData();
}

// ---------------------------------------------------------------- tutorial, payment, daily

int NewPlayerData::GetGuideState() { return GetInt(kGuideState); }
// Like the other setters of this section, this changes memory without an event or a save.
void NewPlayerData::SetGuideState(int state) { SetInt(kGuideState, state); }
int NewPlayerData::GetPayPolicy() { return GetInt(kPayPolicy); }
void NewPlayerData::SetPayPolicy(int policy) { SetInt(kPayPolicy, policy); }
int NewPlayerData::GetNoviceGiftBuy() { return GetInt(kNoviceBuy); }
void NewPlayerData::SetNoviceGiftBuy(int value) { SetInt(kNoviceBuy, value); }
std::string NewPlayerData::GetDailyNumsStr() { return GetText(kDailyNums); }
// Taken as given; the next load brings the list to the template's length and raises negative
// counters to zero.
void NewPlayerData::SetDailyNumsStr(const std::string& data) { SetText(kDailyNums, data); }
std::string NewPlayerData::GetDailyMissoinInfo() { return GetText(kDailyMissionInfo); }
std::string_view NewPlayerData::GetDailyMissionInfoView() { return GetTextView(kDailyMissionInfo); }
void NewPlayerData::SetDailyMissionInfo(const std::string& data) { SetText(kDailyMissionInfo, data); }
int NewPlayerData::GetLoginDay() { return GetInt(kLoginDay); }
void NewPlayerData::SetLoginDay(int data) { SetInt(kLoginDay, data); }
int NewPlayerData::GetTodayGet() { return GetInt(kTodayGet); }
void NewPlayerData::SetTodayGet(int data) { SetInt(kTodayGet, data); }
int NewPlayerData::GetLastGetDay() { return GetInt(kLastGetDay); }
void NewPlayerData::SetLastGetDay(int data) { SetInt(kLastGetDay, data); }
int NewPlayerData::GetLianji() { return GetInt(kLianji); }
void NewPlayerData::SetLianji(int data) { SetInt(kLianji, data); }
int NewPlayerData::GetLianjiReward() { return GetInt(kLianjiReward); }
void NewPlayerData::SetLianjiReward(int data) { SetInt(kLianjiReward, data); }
int NewPlayerData::GetVideoRewardNum() { return GetInt(kVideoRewardNum); }
void NewPlayerData::SetVideoRewardNum(int data) { SetInt(kVideoRewardNum, data); }
int NewPlayerData::GetFirstDay() { return GetInt(kFirstDay); }
// LoadProfile stores the day of the year here when a new profile begins.
void NewPlayerData::SetFirstDay(int day) { SetInt(kFirstDay, day); }

// ---------------------------------------------------------------- settings

int NewPlayerData::GetLanguage() { return GetInt(kLanguage); }
// The range of 1 to 5 is enforced at load, not here, and no event is raised, so the caller has to
// refresh what is on screen.
void NewPlayerData::SetLanguage(int data) { SetInt(kLanguage, data); }
int NewPlayerData::GetMusic() { return GetInt(kMusic); }
// Raises its event at once, so a listener can follow the setting before it is saved.
void NewPlayerData::SetMusic(int num) { SetAndRaise(kMusic, num, MusicChangeEvent); }
int NewPlayerData::GetSound() { return GetInt(kSound); }
void NewPlayerData::SetSound(int num) { SetAndRaise(kSound, num, SoundChangeEvent); }
// Exactly "1" means on; a stored number 1 reads the same through ValueText, and any other text
// means off.
bool NewPlayerData::GetIfUseHightQuality() { return GetText(kUseHighQuality) == "1"; }
void NewPlayerData::SetIfUseHighQuality(bool ifUse) { SetText(kUseHighQuality, ifUse ? "1" : "0"); }
bool NewPlayerData::GetYuLu() { return GetText(kYULu) == "1"; }
void NewPlayerData::SetYuLu(bool isYuLu) {
    // Reported before the value is stored, so a listener that reads the profile still sees the old
    // setting.
    if (analyticsEvent) analyticsEvent(isYuLu ? 69 : 68);
    SetText(kYULu, isYuLu ? "1" : "0");
}

// ---------------------------------------------------------------- boosts, shop

int NewPlayerData::GetBuff_DoubleCoinNum() { return GetInt(kBuffDoubleCoin); }
// The two Buff_ setters save at once, unlike SetDoubleCoinNum and SetDoubleScoreNum below, whose
// callers must save.
void NewPlayerData::SetBuff_DoubleCoinNum(int num) {
    SetInt(kBuffDoubleCoin, num);
    SaveData();
}
int NewPlayerData::GetBuff_BigNum() { return GetInt(kBuffBig); }
void NewPlayerData::SetBuff_BigNum(int num) {
    SetInt(kBuffBig, num);
    SaveData();
}
int NewPlayerData::GetDoubleCoinNum() { return GetInt(kDoubleCoinNum); }
void NewPlayerData::SetDoubleCoinNum(int data) { SetInt(kDoubleCoinNum, data); }
int NewPlayerData::GetDoubleScoreNum() { return GetInt(kDoubleScoreNum); }
void NewPlayerData::SetDoubleScoreNum(int data) { SetInt(kDoubleScoreNum, data); }
std::string NewPlayerData::GetShopRefreshTime() { return GetText(kShopRefreshTime); }
// The shop's time and object list are plain text here; their format is not checked at load either.
void NewPlayerData::SetShopRefreshTime(const std::string& time) { SetText(kShopRefreshTime, time); }
std::string NewPlayerData::GetShopObjectList() { return GetText(kShopObjectList); }
void NewPlayerData::SetShopObjectList(const std::string& str) { SetText(kShopObjectList, str); }

} // namespace tavrin
