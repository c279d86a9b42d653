#pragma once
// The player's one persistent profile: a map of keys to values over the save file,
// with a template that fills in keys the save lacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/character.h"
#include "foundation/date_time.h"
#include "foundation/tb_type.h"
#include "profile/hangon_tb_data.h"
#include "profile/player_data_change_handler.h"

namespace tavrin {

class ProfileSaver;

class NewPlayerData {
public:
    using Json = nlohmann::json;
    using IntList = std::optional<std::vector<int>>;  // nothing for an empty text
    // A save nested deeper than this is unreadable (the profile itself is one level).
    static constexpr int kMaxSaveNesting = 8;

    // The profile of the process, loaded on first access.
    static NewPlayerData& Instance();
    static bool HasInstance() { return instance_ != nullptr; }
    // Drops the loaded profile (tests; the next Instance loads from disk again).
    static void ResetInstance();

    NewPlayerData();
    explicit NewPlayerData(bool useDes);

    std::string DataFileName;

    // ---- change events (each carries the key's new value) ----
    PlayerDataChangeHandler<int> CoinChangeEvent, JewelChangeEvent, BulidChangeEvent, RMBChangeEvent,
        DaibiChangeEvent, MiaoBiChangeEvent, BoxNumChangeEvent, StarChangeEvent, Mat_BroleChangeEvent,
        Mat_DoubleChangeEvent, Mat_PlaneChangeEvent, Mat_MagChangeEvent, CommonTreasureBoxChangeEvent;
    // The volume steps (0..10); process-wide, so a listener outlives a reloaded profile.
    static inline PlayerDataChangeHandler<int> MusicChangeEvent, SoundChangeEvent;
    static void ClearEvent(PlayerDataChangeHandler<int>& handler) { handler.Clear(); }
    void ClearAllEvent() {}

    // Sent by SetYuLu (69 on, 68 off); the advert helper plugs in here.
    static inline std::function<void(int eventId)> analyticsEvent;
    // Asked after SetFinishedTasks so the town's progress masks redraw.
    static inline std::function<void()> finishedTasksChanged;
    // Asked first by SaveData, so a part that keeps values in memory between saves (the
    // daily-mission counters) writes them into the profile in time.
    static inline std::function<void()> beforeSave;

    // ---- generic access ----
    // The live value, filled in from the template when missing (and so saved next time).
    // KeyNotFoundError when neither has it.
    const Json& GetProperty(const std::string& keyName);
    void SetProperty(const std::string& keyName, Json value);
    const Json& GetProperty(const std::string& keyName, const std::string& secondKeyName);
    void SetProperty(const std::string& keyName, const std::string& secondKeyName, Json value);

    // ---- save file ----
    void InitData(const std::string& fileName);
    // Writes the profile. Never throws: a save that cannot be written (full or read-only
    // folder) is logged, told once through saveFailed, and tried again at the next save.
    void SaveData();
    // Whether the latest write of the save failed, and why.
    bool saveFailing() const { return !saveError_.empty(); }
    const std::string& saveError() const { return saveError_; }
    // Told when saves start failing (again only after one has worked since); the
    // screens show the player a notice.
    static inline std::function<void(const std::string& why)> saveFailed;
    // On: SaveData captures the profile and a saver thread writes it (the game turns
    // it on at launch); off (the default): SaveData writes before it returns.
    void SetBackgroundSaving(bool on);
    // Profiles made from now on start with background saving on (the game's launch sets it).
    static inline bool saveInBackground = false;
    bool backgroundSaving() const { return saver_ != nullptr; }
    // Waits until every save asked for is on disk, then reports as SaveData would.
    void FlushSaves();
    // Reports the saver's finished writes (a failure tells saveFailed); once a frame.
    void PollSaves();
    ~NewPlayerData();
    void refresh();
    // The live map as the next save will write it.
    std::string SerializedText() const;
    // The same text in a buffer kept between saves: a save point in a run allocates nothing
    // once the buffer has grown to the profile's size. Valid until the next capture.
    const std::string& CaptureText();
    // the writer CaptureText uses and its room, made ahead
    void PrepareCapture();
    const Json& liveData() const { return miniJsonData; }
    const Json& templateData() const { return miniOriginalFileJsonData; }

    // ---- currencies and counters ----
    int GetCoinNum();
    void SetCoinNum(int num);
    void AddCoin(int num);
    int GetJewelNum();
    void SetJewelNum(int num);
    void AddJewel(int addNum);
    int GetDaiBiNum();
    void SetDaiBiNum(int num);
    void AddDaiBi(int num);
    int GetMiaoBiNum();
    void SetMiaoBiNum(int num);
    void AddMiaoBi(int num);
    int SetBI();  // reads "SetMiaoBi", despite the name
    int GetBulidID();
    void SetBulidNum(int num);
    void AddBulid(int addNum);
    int GetBoxNum();
    void SetBoxNum(int num);
    int GetCommonTreasureBoxNum();
    void SetCommonTreasureBoxNum(int num);
    int GetMat_BroleNum();
    void SetMat_BroleNum(int num);
    int GetMat_DoubleNum();
    void SetMat_DoubleNum(int num);
    int GetMat_MagNum();
    void SetMat_MagNum(int num);
    int GetMat_PlaneNum();
    void SetMat_PlaneNum(int num);

    // ---- characters ----
    int GetChosenCharacter();
    void SetChosenCharacter(int id);
    IntList GetUnlockCharList();
    std::vector<Character> GetHadCharacters();
    // the same list, parsed again only when the stored text changed (asked during runs)
    const std::vector<Character>& OwnedCharacters();
    // Replaces the upgrade counts of an owned character, or appends a new one; saves.
    void SetHadCharacters(const Character& character);
    std::string GetHadCharactersStr();
    void SetHadCharactersStr(const std::string& allData);
    bool HasCharacterId(int cid);
    bool HasXihaRole() { return HasCharacterId(1004); }
    bool HasMofashiRole() { return HasCharacterId(1007); }
    bool HasDegulaRole() { return HasCharacterId(1009); }

    // ---- town ----
    IntList GetBuildLeve();
    int GetBuildLevelById(int bid);
    void SetBuildLevel(int bid, int level);  // saves
    void SetBuildLevelStr(const std::string& data);
    // 1 + the sum of the building levels.
    int GetScoreFactor();
    IntList GetFinishedTasks();
    std::string GetFinishedTasksStr();
    void SetFinishedTasksStr(const std::string& str);
    void SetFinishedTasks(const std::vector<int>& tasks);  // saves
    int GetCurrentDay();  // at most 12
    void SetCurrentDay(int day);
    int GetCurrentProgress();
    void SetCurrentProgress(int progress);
    IntList GetHadNewDayList();
    void SetHadNewDayList(int newDay);  // appends

    // ---- runs ----
    int GetRunLevel();
    void SetRunLevel(int num);
    int GetScore();
    void SetScore(int maxScore);

    // ---- treasure boxes ----
    std::vector<HangonTBData> GetHangonTBList();
    void SetHangonTBList(const std::vector<HangonTBData>& data);  // saves
    // Puts a not-yet-started box into a free hang-on slot (saves); false when all four are taken.
    bool GetTB(TBType type);
    bool TbFull();
    // One box of the stored list, read in place (its text lives as long as the list is unchanged).
    struct HangonTBEntry {
        TBType type = TBType::BigTB;
        std::string_view beginTime;
    };
    // The stored hang-on list as text, not copied.
    std::string_view GetHangonTBText();
    // Reads the box that starts at `at` in a hang-on list text and moves `at` past it; false
    // after the last one. Throws for an unreadable entry, as GetHangonTBList does.
    static bool NextHangonTB(std::string_view list, size_t& at, HangonTBEntry& out);
    DateTime GeTLastOpenFreeTBTime();  // MinValue for an empty text
    void SetLastOpenFreeTBTime(const DateTime& time);  // saves

    // ---- tutorial, payment ----
    int GetGuideState();
    void SetGuideState(int state);
    int GetPayPolicy();
    void SetPayPolicy(int policy);
    int GetNoviceGiftBuy();
    void SetNoviceGiftBuy(int value);

    // ---- daily missions ----
    std::string GetDailyNumsStr();
    void SetDailyNumsStr(const std::string& data);
    std::string GetDailyMissoinInfo();
    std::string_view GetDailyMissionInfoView();  // the same, not copied
    void SetDailyMissionInfo(const std::string& data);
    int GetLoginDay();
    void SetLoginDay(int data);
    int GetTodayGet();
    void SetTodayGet(int data);
    int GetLastGetDay();
    void SetLastGetDay(int data);
    int GetLianji();
    void SetLianji(int data);
    int GetLianjiReward();
    void SetLianjiReward(int data);
    int GetVideoRewardNum();
    void SetVideoRewardNum(int data);
    int GetFirstDay();
    void SetFirstDay(int day);

    // ---- settings ----
    int GetLanguage();
    void SetLanguage(int data);
    int GetMusic();
    void SetMusic(int num);
    int GetMusicOn() { return GetMusic(); }
    void SetMusicOn(int value) { SetMusic(value); }
    int GetSound();
    void SetSound(int num);
    int GetSoundOn() { return GetSound(); }
    void SetSoundOn(int value) { SetSound(value); }
    bool GetIfUseHightQuality();
    void SetIfUseHighQuality(bool ifUse);
    bool GetYuLu();
    void SetYuLu(bool isYuLu);

    // ---- stored boosts and shop state ----
    int GetBuff_DoubleCoinNum();
    void SetBuff_DoubleCoinNum(int num);  // saves
    int GetBuff_BigNum();
    void SetBuff_BigNum(int num);  // saves
    int GetDoubleCoinNum();
    void SetDoubleCoinNum(int data);
    int GetDoubleScoreNum();
    void SetDoubleScoreNum(int data);
    std::string GetShopRefreshTime();
    void SetShopRefreshTime(const std::string& time);
    std::string GetShopObjectList();
    void SetShopObjectList(const std::string& str);

    // Shared readers: any stored value as a 32-bit integer / as text.
    int GetInt(const std::string& key);
    std::string GetText(const std::string& key);
    // The same without a copy: valid until the profile changes.
    std::string_view GetTextView(const std::string& key);
    void SetInt(const std::string& key, int value) { SetProperty(key, Json(value)); }
    // a key that holds text already keeps its string's room: rewriting it allocates nothing
    void SetText(const std::string& key, std::string_view value);

private:
    void SetAndRaise(const std::string& key, int value, PlayerDataChangeHandler<int>& event);
    void AddAndRaise(const std::string& key, int add, PlayerDataChangeHandler<int>& event);
    // For the list operations that cannot work on an empty text.
    std::vector<int> RequiredIntList(const std::string& key);
    bool LoadSaveText(const std::string& fileName, const char* what, Json& out);
    // Brings a loaded save within the profile's own rules (counts from 0, building levels
    // 0 to 4 and one per building, an owned and known hero); logs once what it changed.
    void ClampToRules(Json& save, const std::string& fileName);
    void KeepAside(const std::string& fileName, const char* why);
    void WriteSave(const std::string& text);
    void ApplySaveOutcome(bool finished, const std::string& error);
    void NoteSaveFailure(const std::string& why);
    void LoadProfile(const std::string& fileName);
    // Gives the live text values room to be rewritten in place (a pickup's save point then
    // allocates nothing): kept in memory only, the saved text is the same.
    void KeepTextRoom();
    void KeepTextRoom(Json& value);

    bool m_bUsedes;
    Json miniJsonData;
    Json miniOriginalFileJsonData;
    // GetScoreFactor's last answer and the building levels it was computed from
    Json scoreFactorLevels_;
    int scoreFactor_ = 0;
    // GetBuildLevelById's parse of the stored levels, kept while they stay the same
    std::vector<int> buildLevels_;
    std::string buildLevelsText_;
    bool buildLevelsValid_ = false;
    std::vector<Character> owned_;
    Json ownedText_;
    bool ownedValid_ = false;
    std::string saveError_;
    std::string textScratch_;  // GetTextView of a value that is not text
    std::string boxText_;      // GetTB writes the new list here
    std::unique_ptr<ProfileSaver> saver_;
    std::string capture_;
    std::unique_ptr<nlohmann::detail::serializer<Json>> captureWriter_;  // writes into capture_
    static inline std::unique_ptr<NewPlayerData> instance_;
};

// The text of a stored value as the integer getters read it ("12" for 12 and for "12").
std::string ValueText(const nlohmann::json& v);

} // namespace tavrin
