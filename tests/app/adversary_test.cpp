// The program against an adversary: bad command lines, two games on one folder, saves
// that cannot be written, and kills at any moment of a run and its results.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/program.h"
#include "tests/support/engine_fixture.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using Result = tavrin::testing::ProgramResult;
using tavrin::testing::RunShell;

Result Shell(const std::string& cmd) { return RunShell(cmd); }

// Single quotes keep the shell from splitting a path at spaces or expanding a $ in it. The path
// must hold no single quote itself, which would end the quoting early.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }
std::string Exe() { return std::string("'") + TAVRIN_EXE + "'"; }

std::string ReadFile(const fs::path& p) { return tavrin::testing::ReadFileText(p); }

// Counts newline characters, so text after the last newline is not counted: a result of 1 means
// one finished line.
size_t Lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

// The game as a child process we can kill.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out) { return tavrin::testing::SpawnTavrin(args, out); }

// Each case goes through a real shell, so the quotes inside the arguments are the shell's:
// --frames '' reaches the program as an empty value and ' 12' as one value with a leading space.
TEST(AdversaryTest, EveryBadOptionValueIsOneLineAndExitCodeTwo) {
    const std::string huge(100000, 'x');  // near the system's limit for one argument
    // The expected text is only searched for in the output, so a case may give the whole message,
    // with its range, or just the start that names the option.
    const struct {
        std::string args;
        const char* says;
    } cases[] = {
        {"--frames", "--frames needs"},
        {"--frames abc", "bad value for --frames: 'abc'"},
        {"--frames 0", "bad value for --frames: '0' (a whole number from 1 to 10000000)"},
        {"--frames -5", "bad value for --frames: '-5'"},
        {"--frames 12abc", "bad value for --frames: '12abc'"},
        {"--frames ' 12'", "bad value for --frames"},
        {"--frames 1e3", "bad value for --frames"},
        {"--frames 99999999999999999999", "bad value for --frames"},
        {"--frames ''", "bad value for --frames: ''"},
        {"--dt nan", "bad value for --dt: 'nan' (seconds from 0.001 to 1)"},
        {"--dt inf", "bad value for --dt"},
        {"--dt 1e-30", "bad value for --dt: '1e-30'"},
        {"--dt 0", "bad value for --dt"},
        {"--dt -0.016", "bad value for --dt"},
        {"--dt 2", "bad value for --dt"},
        {"--dt 0.016s", "bad value for --dt"},
        {"--dt 0x10", "bad value for --dt"},
        {"--seed -1", "bad value for --seed: '-1'"},
        {"--seed +1", "bad value for --seed"},
        {"--seed 18446744073709551616", "bad value for --seed"},
        {"--seed 7x", "bad value for --seed"},
        {"--at-frame 0", "bad value for --at-frame"},
        {"--at-frame 2147483648", "bad value for --at-frame"},
        {"--data-dir ''", "bad value for --data-dir"},
        {"--input ''", "bad value for --input"},
        {"--trace ''", "bad value for --trace"},
        {"--frames " + huge, "bad value for --frames: 'xxxxxxxx"},
        {"--" + huge, "unknown option '--xxxxxx"},
    };
    for (const auto& c : cases) {
        // The label is cut to 60 characters because two of the cases carry an argument of 100000.
        SCOPED_TRACE(c.args.substr(0, 60));
        Result r = Shell(Exe() + " --headless " + c.args);
        EXPECT_EQ(r.code, 2) << r.out.substr(0, 300);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out.substr(0, 300);
        EXPECT_EQ(Lines(r.out), 1u) << r.out.substr(0, 300);
        // Echoing the long value whole would take more than 100000 bytes, so this bound fails
        // unless the message cuts it.
        EXPECT_LT(r.out.size(), 200u) << "a short prefix of the value, not all of it";
    }
    // the ends of the ranges are fine
    tavrin::testing::TempDir data;
    // One frame, a step of 1 second and the largest 64-bit seed are all accepted; the seed is one
    // below the 18446744073709551616 refused above. The next launch takes the other end of the
    // step range, 0.001, and the smallest seed, 0.
    Result ok = Shell(Exe() + " --headless --frames 1 --dt 1 --seed 18446744073709551615 --data-dir " + Q(data.path()));
    EXPECT_EQ(ok.code, 0) << ok.out;
    ok = Shell(Exe() + " --headless --frames 2 --dt 0.001 --seed 0 --data-dir " + Q(data.path()));
    EXPECT_EQ(ok.code, 0) << ok.out;
}

TEST(AdversaryTest, AnInputThatIsNoFileIsRefused) {
    tavrin::testing::TempDir dir;
    fs::create_directories(dir.path() / "folder");
    // One path exists but is a directory, the other does not exist at all; both must give the same
    // exit code and a single line naming the path.
    for (const fs::path& p : {dir.path() / "folder", dir.path() / "missing"}) {
        Result r = Shell(Exe() + " --headless --frames 5 --data-dir " + Q(dir.path() / "data") + " --input " + Q(p));
        EXPECT_EQ(r.code, 2) << p;
        EXPECT_NE(r.out.find(p.string()), std::string::npos) << r.out;
        EXPECT_EQ(Lines(r.out), 1u) << r.out;
    }
    // a script line that does not parse, and a trace that cannot be written, are bad values too
    std::ofstream(dir.path() / "bad.txt") << "1 swipe left\n2147483647 key A\n";
    Result r = Shell(Exe() + " --headless --frames 5 --data-dir " + Q(dir.path() / "data") + " --input " +
                     Q(dir.path() / "bad.txt"));
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("bad.txt line 2: frame must be a whole number from 1 to 10000000"), std::string::npos) << r.out;
    // A directory cannot be opened for writing, which makes it a trace target that fails whatever
    // the user's permissions are.
    r = Shell(Exe() + " --headless --frames 5 --data-dir " + Q(dir.path() / "data") + " --trace " +
              Q(dir.path() / "folder"));
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(Lines(r.out), 1u) << r.out;
}

// A second game on the same data folder says so and leaves at once, touching nothing.
TEST(AdversaryTest, ASecondGameOnOneDataFolderRefusesBeforeTouchingAnything) {
    tavrin::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    // The frame count is the largest the option takes, so the first game is still running while
    // the second ones are tried.
    pid_t first = Spawn({"--headless", "--frames", "10000000", "--data-dir", data.string()}, dir.path() / "first.log");
    ASSERT_GT(first, 0);
    // wait until the first one holds the folder and has written its save
    bool held = false;
    // Polls up to 6000 times with 10 ms between tries, about a minute, and stops at the first
    // success.
    for (int i = 0; i < 6000 && !held; ++i) {
        // An flock lock belongs to the open file, not to the path, so this separate descriptor
        // conflicts with the one the game holds. The open fails until the lock file exists, and
        // the loop then simply tries again.
        int fd = ::open((data / "tavrin.lock").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            // The non-blocking request fails while another process has the lock. The save must
            // exist as well, since the comparison below needs a file to compare.
            held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && fs::exists(data / "NewPlayerData");
            // If the probe got the lock itself, it gives it back at once so that the starting game
            // can take it.
            if (!held) ::flock(fd, LOCK_UN);
            ::close(fd);
        }
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(held) << ReadFile(dir.path() / "first.log");
    // frozen, the first game keeps its lock but writes nothing more (its saves and caches
    // would otherwise change the folder under the comparison below)
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    int stopped = 0;
    // Sending the signal does not wait for its effect. WUNTRACED makes waitpid return for a
    // stopped child too, so the folder is read only after the first game has really halted.
    ASSERT_EQ(waitpid(first, &stopped, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(stopped));
    const std::string save = ReadFile(data / "NewPlayerData");
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so both lists of names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());

    // Tried with and without a run to start, as both ways into the game have to meet the lock
    // first.
    for (const char* extra : {"", "--start-run --seed 3"}) {
        Result second = Shell(Exe() + " --headless --frames 30 " + extra + " --data-dir " + Q(data));
        EXPECT_EQ(second.code, 1) << second.out;
        EXPECT_NE(second.out.find("another game is using the data folder " + data.string()), std::string::npos)
            << second.out;
        EXPECT_EQ(Lines(second.out), 1u) << second.out;
    }
    // The save must match byte for byte; for the rest of the folder only the file names are
    // compared, which shows a file added or removed.
    EXPECT_EQ(ReadFile(data / "NewPlayerData"), save);
    std::vector<std::string> after;
    for (auto& e : fs::directory_iterator(data)) after.push_back(e.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, names);

    // SIGKILL also ends a stopped process, so no SIGCONT is needed first.
    kill(first, SIGKILL);
    int status = 0;
    // Reaping the child makes sure it is gone, and its lock with it, before the next game asks for
    // the folder.
    waitpid(first, &status, 0);
    // the lock went with the process
    Result again = Shell(Exe() + " --headless --frames 5 --data-dir " + Q(data));
    EXPECT_EQ(again.code, 0) << again.out;
}

// A folder where nothing can be saved: the game plays, tells the player once, keeps trying
// at each save point, and does not call the ending a success.
TEST(AdversaryTest, AnUnsavableFolderPlaysOnTellsOnceAndExitsNonZero) {
    // In the first case the shell limits the size of written files and ignores SIGXFSZ. The
    // ignored signal is inherited by the game, so an oversized write returns an error instead of
    // killing it. In the second case a directory sits on the name NewPlayerData.tmp, so that name
    // cannot be opened for writing as a file.
    const struct {
        const char* name;
        const char* prepare;  // shell before the game: makes every save fail
        const char* says;
    } cases[] = {
        {"full", "ulimit -f 1; trap '' XFSZ;", "File too large"},
        {"in the way", "mkdir -p \"$D/NewPlayerData.tmp\";", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavrin::testing::TempDir dir;
        const fs::path data = dir.path() / "data";
        // The folder is made beforehand, so what fails is the saving and not the creation of the
        // folder.
        fs::create_directories(data);
        // a run that ends (no revive taken) and sits on the results until the last frame
        Result r = Shell(std::string("D=") + Q(data) + "; " + c.prepare + " " + Exe() +
                         " --headless --start-run --seed 10 --frames 1800 --data-dir \"$D\" --trace -");
        // Code 3 sets this ending apart from a refused launch (1) and bad options (2). The trace
        // shares this output, so only its last 2000 characters are printed on failure.
        EXPECT_EQ(r.code, 3) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
        EXPECT_NE(r.out.find("tavrin: progress could not be saved: "), std::string::npos);
        EXPECT_NE(r.out.find(c.says), std::string::npos);
        // Counts the notice events by searching again from one character past each hit, until find
        // reports npos.
        size_t notices = 0;
        for (size_t at = r.out.find("\"event\":\"saveFailedNotice\""); at != std::string::npos;
             at = r.out.find("\"event\":\"saveFailedNotice\"", at + 1))
            ++notices;
        EXPECT_EQ(notices, 1u) << "told once";
        EXPECT_NE(r.out.find("\"event\":\"runCoins\""), std::string::npos) << "the run ended and went on to its results";
        EXPECT_NE(r.out.find("{\"frame\":1800,"), std::string::npos) << "the game went on to the last frame";
    }
}

// Partial or junk content stops the game at launch with one line naming the file and the
// fault, before a scene is half built on it and before the player's save is touched.
TEST(AdversaryTest, BrokenContentStopsAtLaunchNamingTheFileAndTheFault) {
    const fs::path shipped = TAVRIN_SOURCE_CONTENT;
    // Each breakIt gets the NewData folder of a fresh copy of the content and damages it there;
    // the text is what the single output line must contain.
    const struct {
        const char* name;
        std::function<void(const fs::path& newData)> breakIt;
        const char* says;
    } cases[] = {
        {"junk item table", [](auto& d) { std::ofstream(d / "GameItemData.csv") << "junk,\x01\r\n1,2"; },
         "NewData/GameItemData: no column 'AppearScene'"},
        {"missing item table", [](auto& d) { fs::remove(d / "GameItemData.csv"); }, "NewData/GameItemData: missing"},
        {"only the template",
         [](auto& d) {
             // Every table is removed and only the save template stays. Which table is reported
             // first is left open, so the expected text names none.
             for (auto& e : fs::directory_iterator(d))
                 if (e.path().filename() != "NewPlayerData") fs::remove(e.path());
         },
         ": missing"},
        {"empty NewData", [](auto& d) { fs::remove_all(d); fs::create_directories(d); }, "NewData/NewPlayerData: missing"},
        {"junk template", [](auto& d) { std::ofstream(d / "NewPlayerData") << "{junk"; },
         "NewData/NewPlayerData: not a JSON object"},
        {"template without a hero",
         [](auto& d) {
             // The template stays valid JSON with one value changed, so the check of the value is
             // reached and not the one for syntax.
             Json t = Json::parse(ReadFile(d / "NewPlayerData"));
             t["HadCharacters"] = "";
             std::ofstream(d / "NewPlayerData") << t.dump();
         },
         "\"HadCharacters\" names no character"},
        {"template with eleven buildings",
         [](auto& d) {
             Json t = Json::parse(ReadFile(d / "NewPlayerData"));
             // Eleven entries where twelve are needed, so the list is well formed and only its
             // length is wrong.
             t["BuildLevel"] = "0;0;0;0;0;0;0;0;0;0;0";
             std::ofstream(d / "NewPlayerData") << t.dump();
         },
         "\"BuildLevel\" needs 12 entries"},
        {"short row", [](auto& d) { std::ofstream(d / "LanguageData.csv") << "Id,L1,L2\r\n1,a\r\n"; },
         "NewData/LanguageData: row 1"},
        {"repeated id",
         [](auto& d) {
             std::string t = ReadFile(d / "RewardData.csv");
             // The first '\r' ends the header and the second ends row 1. Writing up to the second
             // and then again from the first repeats row 1: "H\r\nA\r\nB" becomes
             // "H\r\nA\r\nA\r\nB".
             size_t second = t.find('\r', t.find('\r') + 1);
             std::ofstream(d / "RewardData.csv") << t.substr(0, second) << t.substr(t.find('\r'));
         },
         "NewData/RewardData: duplicate"},
        {"a word for a number",
         [](auto& d) {
             std::string t = ReadFile(d / "TrackMoveData.csv");
             // The first data row starts after the first '\n'. The text between its first and
             // second comma is replaced, so a row "1,5,9" would become "1,far,9".
             size_t row = t.find('\n') + 1;
             size_t comma = t.find(',', row);
             std::ofstream(d / "TrackMoveData.csv") << t.substr(0, comma + 1) << "far" << t.substr(t.find(',', comma + 1));
         },
         "NewData/TrackMoveData: NearX of row 1 is 'far', not a whole number"},
        {"a gap in the ids",
         [](auto& d) {
             std::string t = ReadFile(d / "CatStory.csv");
             // Only the id of the first data row changes, to 999; the other fields stay, so the
             // row is well formed but no row has the id 1.
             size_t row = t.find('\n') + 1;
             std::ofstream(d / "CatStory.csv") << t.substr(0, row) << "999" << t.substr(t.find(',', row));
         },
         "NewData/CatStory: no row 1"},
        {"an unknown model",
         [](auto& d) {
             std::string t = ReadFile(d / "GameItemData.csv");
             size_t row = t.find('\n') + 1;
             size_t name = t.find(',', t.find(',', row) + 1);  // Id, AppearScene, then UnitName
             std::ofstream(d / "GameItemData.csv") << t.substr(0, name + 1) << "NoSuchModel" << t.substr(t.find(',', name + 1));
         },
         "tavrin: cannot load UIScene: NewData/GameItemData: row 1 names 'NoSuchModel', which no template builds"},
        {"eleven buildings",
         [](auto& d) {
             std::string t = ReadFile(d / "BuildingData.csv");
             // Drops the last row. The search starts before the closing "\r\n", finds the end of
             // the row before it, and the +2 keeps that row's own "\r\n": "H\r\nA\r\nB\r\n"
             // becomes "H\r\nA\r\n". The table has to end in "\r\n" for this.
             t.resize(t.rfind('\r', t.size() - 3) + 2);
             std::ofstream(d / "BuildingData.csv") << t;
         },
         "NewData/BuildingData: 11 rows, the game needs 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavrin::testing::TempDir dir;
        const fs::path content = dir.path() / "content";
        // The damage is done to a copy, so the shipped content stays whole for the next case and
        // for the other tests.
        fs::copy(shipped, content, fs::copy_options::recursive);
        c.breakIt(content / "NewData");
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        // The player's save is taken from the undamaged template, so a failure can come only from
        // the content.
        const std::string save = ReadFile(shipped / "NewData" / "NewPlayerData");
        std::ofstream(data / "NewPlayerData") << save;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the expected text begins with the load error. Such a case passes the checks at launch
        // and fails when a scene is built.
        const bool atLoad = std::string(c.says).rfind("tavrin: cannot load", 0) == 0;
        for (const char* how : {"--headless --start-run --bot", "--headless"}) {
            if (atLoad && std::string(how) == "--headless") continue;  // the town's load comes later
            Result r = Shell("TAVRIN_CONTENT=" + Q(content) + " " + Exe() + " " + how + " --frames 120 --data-dir " + Q(data));
            EXPECT_EQ(r.code, 1) << how << "\n" << r.out.substr(0, 1500);
            if (std::string(c.says).rfind("tavrin: cannot load", 0) != 0) {
                // Faults found at launch must open the output with this prefix; finding it further
                // on is not enough.
                EXPECT_EQ(r.out.rfind("tavrin: bad content: ", 0), 0u) << r.out.substr(0, 300);
            }
            EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out.substr(0, 300);
            EXPECT_EQ(Lines(r.out), 1u) << r.out.substr(0, 600);
            // (a scene that fails to load comes after the launch: the quit saves the profile as it is)
            if (!atLoad) {
                EXPECT_EQ(ReadFile(data / "NewPlayerData"), save) << "the player's save is left alone";
            } else {
                // Here the quit may write the file again, so its bytes can differ; the coins must
                // still be the same.
                EXPECT_EQ(Json::parse(ReadFile(data / "NewPlayerData"))["Coin"], Json::parse(save)["Coin"]);
            }
        }
    }
}

// Saves an adversary wrote: the game starts, plays a run and leaves a save within the rules.
TEST(AdversaryTest, BadSavesNeitherCrashNorStopTheGame) {
    const Json templ = Json::parse(ReadFile(fs::path(TAVRIN_SOURCE_CONTENT) / "NewData" / "NewPlayerData"));
    // Lays the changes over the shipped template and sets GuideState last, so each save built here
    // has the value 4 there whatever the case changes.
    auto with = [&](const Json& changes) {
        Json j = templ;
        for (auto it = changes.begin(); it != changes.end(); ++it) j[it.key()] = *it;
        j["GuideState"] = 4;
        return j.dump();
    };
    std::string million;
    // The first entry has no separator, so a million entries are joined by 999999 semicolons.
    for (int i = 0; i < 1000000; ++i) million += i ? ";1" : "1";
    // The saves fail in different ways: some are not a usable JSON object, others are valid JSON
    // with values out of range. For the deep value, substr(1) drops the opening brace of a
    // complete save so that the nested "X" can be put in front of its other keys.
    const struct {
        const char* name;
        std::string save;
    } cases[] = {
        {"nested 100000 deep", std::string(100000, '[') + std::string(100000, ']')},
        {"a deep value", "{\"X\":" + std::string(100000, '[') + std::string(100000, ']') + "," + with({{"Coin", 5}}).substr(1)},
        {"negative coins", with({{"Coin", -5}})},
        {"huge levels", with({{"BuildLevel", "2147483647;2147483647;2147483647;2147483647;2147483647;2147483647;"
                                            "2147483647;2147483647;2147483647;2147483647;2147483647;2147483647"}})},
        {"a million buildings", with({{"BuildLevel", million}})},
        {"unknown hero", with({{"ChosenCharacter", 999999}})},
        {"junk", "\x01\x02\xff garbage"},
        {"a 10 MB text", with({{"ShopObjectList", std::string(10 << 20, 'z')}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavrin::testing::TempDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        // Binary mode writes the bytes exactly as given, control characters included.
        std::ofstream(data / "NewPlayerData", std::ios::binary) << c.save;
        Result r = Shell(Exe() + " --headless --start-run --seed 3 --frames 600 --data-dir " + Q(data));
        EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
        // With exceptions off, unreadable text gives a discarded value, and the assertion below
        // reports it for this case.
        Json after = Json::parse(ReadFile(data / "NewPlayerData"), nullptr, false);
        ASSERT_TRUE(after.is_object());
        EXPECT_GE(after["Coin"].get<int>(), 0);
        const std::string levels = after["BuildLevel"].get<std::string>();
        // Eleven separators mean twelve entries, so a list of a million has to come back at the
        // length the game uses.
        EXPECT_EQ(std::count(levels.begin(), levels.end(), ';'), 11) << levels.substr(0, 100);
        // The unknown hero 999999 must have been replaced by 1001, which the other cases also end
        // with.
        EXPECT_EQ(after["ChosenCharacter"].get<int>(), 1001);
    }
}

// Killed at any moment of a run, its end or its results: a finished run's coins are in the
// save exactly when its run count is, once. Rounds left alone finish a run and quit.
TEST(AdversaryTest, KillLoopLosesNoCoinsAndCreditsNoneTwice) {
    int rounds = 24;
    // The variable allows a longer or shorter loop. Text that is not a number reads as 0 and is
    // raised to 1, so at least one round is played.
    if (const char* env = std::getenv("TAVRIN_KILLS")) rounds = std::max(1, std::atoi(env));
    tavrin::testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    // The fixed seed repeats the same delays on each execution, but the moment of the game they
    // hit still depends on the machine's speed.
    std::mt19937 rng(1224);
    int kills = 0, finishedRuns = 0, lost = 0, doubled = 0;
    // One frame on the empty folder writes a first save, the baseline for the differences taken in
    // round 0.
    Result first = Shell(Exe() + " --headless --frames 1 --data-dir " + Q(data));
    ASSERT_EQ(first.code, 0) << first.out;
    Json before = Json::parse(ReadFile(data / "NewPlayerData"));
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const fs::path trace = dir.path() / "trace.jsonl";
        // A game killed before it opens its trace would otherwise leave the last round's events to
        // be counted again.
        fs::remove(trace);
        const std::string seed = std::to_string(10 + round % 5);
        pid_t pid = Spawn({"--headless", "--start-run", "--seed", seed, "--frames", "1800", "--data-dir", data.string(),
                           "--trace", trace.string()},
                          dir.path() / "game.log");
        ASSERT_GT(pid, 0);
        // Rounds 3, 7, 11 and so on are left alone, so the default 24 rounds make 18 strikes and 6
        // undisturbed games.
        const bool strike = round % 4 != 3;
        if (strike) {
            // The delay is anything below 0.7 seconds, so strikes can land during startup, in the
            // run or after it.
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 700000));
            // The call also succeeds on a child that has ended but is not yet reaped, so this
            // counts signals sent, not games cut short.
            if (kill(pid, SIGKILL) == 0) ++kills;
        }
        int status = 0;
        // Waiting for the end also makes sure that nothing writes to the save or the trace while
        // they are read.
        waitpid(pid, &status, 0);
        if (!strike) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir.path() / "game.log");
        }
        Json after = Json::parse(ReadFile(data / "NewPlayerData"), nullptr, false);
        ASSERT_TRUE(after.is_object()) << "the save reads after every kill";
        // the coins credited by runs of this round, in order, as the trace saw them before each save
        std::vector<int> credited;
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"event\":\"runCoins\"") != std::string::npos)
                credited.push_back(static_cast<int>(Json::parse(line)["value"].get<double>()));
        // The save's run count tells how many runs it has taken in since the last round; the coins
        // are then measured against that number.
        const int runs = after["RunLevel"].get<int>() - before["RunLevel"].get<int>();
        ASSERT_GE(runs, 0);
        // A kill between the trace line and the save leaves a run traced but not counted, so the
        // list may be longer than the count but not shorter.
        ASSERT_LE(static_cast<size_t>(runs), credited.size()) << "a run counted in the save was traced first";
        int expected = 0;
        // Only the first runs are summed. If the trace shows one credit of 40 but the save counts
        // no new run, the expected gain is 0, and 40 extra coins in the save would count as
        // doubled.
        for (int i = 0; i < runs; ++i) expected += credited[static_cast<size_t>(i)];
        const int got = after["Coin"].get<int>() - before["Coin"].get<int>();
        if (got < expected) lost += expected - got;
        if (got > expected) doubled += got - expected;
        EXPECT_EQ(got, expected) << "runs " << runs;
        finishedRuns += runs;
        if (!strike) {
            EXPECT_EQ(runs, 1) << "a round left alone ends its run";
        }
        // The save a kill left behind is the start of the next round, so balances are checked
        // along one chain of games and not from a fresh folder each time.
        before = after;
    }
    // The undisturbed rounds alone reach this: 24 rounds need 6 finished runs. Without the check,
    // kills that all came too early could pass with nothing tested.
    EXPECT_GE(finishedRuns, rounds / 4);
    std::cout << "kill loop: " << rounds << " rounds, " << kills << " kills, " << finishedRuns << " finished runs, "
              << lost << " coins lost, " << doubled << " coins credited twice\n";
}

} // namespace
