/*
 * Puts the profile's save file through killed writers and random damage, and checks that a usable
 * state comes back. In the first test a forked child saves rising coin numbers and reports each
 * finished save through a pipe; the parent kills it, compares the file with the last report and
 * carries the coin number into the next round. The second test writes damaged text as the save,
 * with a whole, damaged or absent backup, then loads it, calls the getters and saves again. Fixed
 * seeds repeat the random choices, though the exact moment of a kill still depends on scheduling.
 */
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/profile/profile_fixture.h"

namespace tavrin {
namespace {

using testing::ProfileTest;
using Json = nlohmann::json;

// A child process saves again and again and is killed at a random moment; each time
// the save on disk must parse and hold the last completed save or the one in flight.
TEST_F(ProfileTest, KilledWhileSavingLeavesTheOldOrTheNewState) {
    {
        // The starting save holds coin 0, matching onDisk below, and the block ends this profile
        // before the first fork.
        NewPlayerData p;
        p.SetCoinNum(0);
        p.SaveData();
    }
    std::mt19937 rng(20261223);
    int onDisk = 0, torn = 0;
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // No exception may leave the child, or it would carry on as a second copy of the test
            // runner. The _exit codes end it at once and show up in the parent as a child that was
            // not killed.
            try {
                NewPlayerData p;
                // Each child loads what the last one left, so the numbers keep rising across
                // rounds and a coin value identifies a single save.
                for (int k = p.GetCoinNum() + 1;; ++k) {
                    p.SetCoinNum(k);
                    // vary the size so a torn or truncated write would show
                    p.SetShopObjectList(std::string(static_cast<size_t>(k * 7919 % 6000), 'a' + k % 26));
                    p.SaveData();
                    // The report is sent only after SaveData has returned. The file can therefore
                    // be one save ahead of the reports, but never behind them.
                    if (write(fds[1], &k, sizeof k) != sizeof k) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        // The parent has to close its own writing end, because the draining loop after the kill
        // stops only at end of file and would otherwise block forever.
        close(fds[1]);
        // let it finish a few saves, then strike somewhere inside the next one
        int acked = onDisk, k = 0;
        const int wait = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < wait && read(fds[0], &k, sizeof k) == sizeof k; ++i) acked = k;
        // The volatile counter keeps the compiler from removing the loop, whose only purpose is to
        // spend a varying amount of time before the kill.
        volatile unsigned spin = 0;
        for (unsigned i = 0, n = rng() % 200000; i < n; ++i) spin = spin + i;
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is reaped no further report can arrive, so draining the pipe afterwards
        // gives the final count, including saves finished between the last read and the kill.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
        while (read(fds[0], &k, sizeof k) == sizeof k) acked = k;
        close(fds[0]);

        const std::string text = ReadSave();
        // With exceptions turned off, broken text gives a discarded value that is not an object,
        // so the check below can report the round and the size.
        Json j = Json::parse(text, nullptr, false);
        ASSERT_TRUE(j.is_object()) << "round " << round << ": save does not parse (" << text.size() << " bytes)";
        const int coin = j["Coin"].get<int>();
        // If the last report was 7, the file holds 7, or 8 when the child died after save 8
        // reached the disk but before it was reported.
        ASSERT_TRUE(coin == acked || coin == acked + 1) << "round " << round << ": coin " << coin << ", acked " << acked;
        // The text length is tied to the coin number, so a mix of two saves is caught: coin 1 goes
        // with 1919 characters, coin 2 with 3838 and coin 4 with 1676.
        ASSERT_EQ(j["ShopObjectList"].get<std::string>().size(), static_cast<size_t>(coin * 7919 % 6000));
        if (std::filesystem::exists(Path("NewPlayerData.bak"))) {
            ASSERT_TRUE(Json::parse(testing::ReadFileBytes(Path("NewPlayerData.bak")), nullptr, false).is_object());
        }
        // A leftover temporary file is counted, not treated as a failure, and it stays there for
        // the next child to cope with.
        torn += std::filesystem::exists(Path("NewPlayerData.tmp"));
        onDisk = coin;
    }
    RecordProperty("killed_mid_write", torn);
    // and the profile itself loads it without setting anything aside
    NewPlayerData p;
    EXPECT_EQ(p.GetCoinNum(), onDisk);
    for (auto& n : Others()) EXPECT_EQ(n.find(".unreadable-"), std::string::npos) << n;
}

// Random damage to the save (and often its backup): the load never fails, every
// getter then works, and the next save is a whole JSON object.
TEST_F(ProfileTest, RandomlyCorruptedSavesAlwaysStart) {
    std::mt19937 rng(77);
    auto base = Json::parse(TemplateText());
    base["Coin"] = 123456;
    base["HadCharacters"] = "1001:3,1,0,2;1004:0,0,1,0";
    base["HangonTBList"] = "2&2025-01-02 03:04:05;4&";
    base["BuildLevel"] = "1;2;3;4;0;0;0;0;0;0;1;1";
    base["LastOpenFreeTBTime"] = "2025-01-02 03:04:05";
    base["CurrentDay"] = "4";
    const std::string good = base.dump();
    auto mutate = [&](std::string s) {
        // One to four damages are applied in a row. The loop also stops once the text is empty,
        // since cutting can remove everything and the modulo by its size would then divide by
        // zero.
        for (int n = 1 + static_cast<int>(rng() % 4); n-- > 0 && !s.empty();) {
            size_t at = rng() % s.size();
            switch (rng() % 6) {
            case 0: s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8))); break;
            case 1: s.resize(at); break;
            // The literal holds 14 characters, so the index never reaches its terminator. The last
            // two bytes make the text invalid UTF-8.
            case 2: s.insert(at, 1, "{}[]\",:;&0a-\x80\xff"[rng() % 14]); break;
            case 3: s.erase(at, 1 + rng() % 20); break;
            case 4: s[at] = (s[at] >= '0' && s[at] <= '9') ? 'x' : '9'; break;
            case 5: s.insert(at, s.substr(rng() % s.size(), rng() % 30)); break;
            }
        }
        return s;
    };
    int fellBack = 0;
    for (int round = 0; round < 400; ++round) {
        // The folder is emptied each round, because any set-aside file found later is compared
        // with this round's save and one from an earlier round would not match.
        for (auto& e : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove(e.path());
        const std::string save = mutate(good);
        WriteSave(save);
        // Rounds 0, 3, 6 have a whole backup, rounds 1, 4, 7 a damaged one, and rounds 2, 5, 8
        // none.
        switch (round % 3) {
        case 0: WriteSave(good, "NewPlayerData.bak"); break;
        case 1: WriteSave(mutate(good), "NewPlayerData.bak"); break;
        default: break;
        }
        std::unique_ptr<NewPlayerData> p;
        ASSERT_NO_THROW(p = std::make_unique<NewPlayerData>()) << "round " << round;
        try {
            // The results are ignored on purpose: damaged values may differ, but no getter may
            // throw on what the load accepted.
            p->GetCoinNum(); p->GetJewelNum(); p->GetDaiBiNum(); p->GetMiaoBiNum(); p->SetBI(); p->GetBulidID();
            p->GetBoxNum(); p->GetCommonTreasureBoxNum(); p->GetMat_BroleNum(); p->GetMat_DoubleNum();
            p->GetMat_MagNum(); p->GetMat_PlaneNum(); p->GetChosenCharacter(); p->GetUnlockCharList();
            p->GetHadCharacters(); p->HasCharacterId(1001); p->GetBuildLeve(); p->GetBuildLevelById(3);
            p->GetScoreFactor(); p->GetFinishedTasks(); p->GetCurrentDay(); p->GetCurrentProgress();
            p->GetHadNewDayList(); p->GetRunLevel(); p->GetScore(); p->GetHangonTBList(); p->TbFull();
            p->GeTLastOpenFreeTBTime(); p->GetGuideState(); p->GetPayPolicy(); p->GetNoviceGiftBuy();
            p->GetDailyNumsStr(); p->GetDailyMissoinInfo(); p->GetLoginDay(); p->GetTodayGet(); p->GetLastGetDay();
            p->GetLianji(); p->GetLianjiReward(); p->GetVideoRewardNum(); p->GetFirstDay(); p->GetLanguage();
            p->GetMusic(); p->GetSound(); p->GetIfUseHightQuality(); p->GetYuLu(); p->GetBuff_DoubleCoinNum();
            p->GetBuff_BigNum(); p->GetDoubleCoinNum(); p->GetDoubleScoreNum(); p->GetShopRefreshTime();
            p->GetShopObjectList();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << round << ": " << e.what() << "\nsave: " << save;
        }
        // This also counts rounds where only the coin digits were changed. It shows that the
        // damage reaches the data, not how often a backup was used.
        if (p->GetCoinNum() != 123456) ++fellBack;
        ASSERT_NO_THROW(p->SaveData());
        ASSERT_TRUE(Json::parse(ReadSave(), nullptr, false).is_object());
        // a save that was set aside is kept byte for byte
        for (auto& n : Others())
            if (n.rfind("NewPlayerData.unreadable-", 0) == 0) {
                EXPECT_EQ(testing::ReadFileBytes(Path(n)), save);
            }
    }
    EXPECT_GT(fellBack, 0);  // the damage did hit
}

} // namespace
} // namespace tavrin
