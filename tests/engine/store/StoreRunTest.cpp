/*
 * Plays whole rounds through the game binary and compares three accounts of each: the JSON report,
 * the error output and the values read straight from settings.db. Most tests play a first round to
 * create a store, disturb it by a kill, damage or a lock, then play another round on the same data
 * directory. expectARoundSaves is the shared check that a store still takes a game over after such
 * trouble. Each test has its own temporary directory, so rounds share data only where a test
 * passes the same folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "StoreTestUtil.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace storetest;

// The store as the player meets it: through the game binary.
namespace {

// Gives one string of arguments that a shell splits at spaces in some tests, so neither path may
// contain one. The time limit ends a round that never reaches its game over.
std::string round(const fs::path& data, const fs::path& report, int scene = 3, int seed = 7) {
    return "--headless --scene " + std::to_string(scene) + " --autoplay --seed " + std::to_string(seed) +
           " --quit-at-game-over --quit-after 300 --data-dir " + data.string() + " --report " + report.string();
}

// A half-written report makes parse throw, which gtest counts as a failure of the test.
nlohmann::json reportOf(const fs::path& p) { return nlohmann::json::parse(test::readFile(p)); }

// The key is pasted into the SQL, so pass only plain names without quotes. The result is text,
// which is why callers compare it with std::to_string.
std::string stored(const fs::path& data, const char* key) {
    return sqlOne(data / "settings.db", (std::string("SELECT int_value FROM settings WHERE key = '") + key + "'").c_str());
}

/// A round on data saves its game over: nothing left unsaved, and the file holds what the round's
/// report says is stored.
void expectARoundSaves(const fs::path& data, const fs::path& report) {
    const auto r = test::runGame(round(data, report));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = reportOf(report);
    // The message is built only if the check fails, which means the key exists. That matters
    // because operator[] on a const json must not be asked for a missing key.
    EXPECT_FALSE(j.contains("unsaved")) << j["unsaved"].dump() << "\n" << r.err;
    // Stops here if the key is missing, as the next line reads it from a const json. It leaves
    // only this helper, not the calling test.
    ASSERT_TRUE(j["store"].contains("over_arcade")) << r.err;
    EXPECT_EQ(stored(data, "over_arcade"), std::to_string(j["store"]["over_arcade"].get<int>())) << r.err;
    EXPECT_EQ(stored(data, "highestArcadeModeScore"), std::to_string(j["highest"]["arcade"].get<int>())) << r.err;
    EXPECT_EQ(r.err.find("will not be saved"), std::string::npos) << r.err;
}

TEST(StoreRun, AKillAtAnyUnlinkAtStartNeverStopsSaving) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    for (bool restore : {false, true}) {
        // Every unlink of the run in turn (the start's, the game over's backup, the exit's), until
        // a run has none left to be killed at.
        for (int when = 1;; ++when) {
            // Bounds the loop in case the run is killed or fails every time.
            ASSERT_LT(when, 40) << "a run that never gets through";
            SCOPED_TRACE((restore ? "restoring the backup, unlink " : "a fresh store, unlink ") + std::to_string(when));
            test::TempDir dir;
            const fs::path data = dir / "data";
            // The first round leaves a good store and its backup; spoiling the main file then
            // makes the next start take the restore path, with unlinks of its own.
            if (restore) {
                ASSERT_EQ(test::runGame(round(data, dir / "first.json")).status, 0);
                test::writeFile(data / "settings.db", "not a database");
            }
            // strace kills the game as it makes the unlink call numbered when, and -f follows its
            // threads and children. Leak detection is off because LeakSanitizer does not work
            // under ptrace.
            const auto killed = test::runCommand(
                "ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=unlink -e inject=unlink:signal=KILL:when=" +
                std::to_string(when) + " " PB_BINARY " " + round(data, dir / "killed.json"));
            // A zero status means no kill happened, so the previous value hit the last unlink.
            // Ending at 4 or later proves that at least three points were tried.
            if (killed.status == 0) {
                EXPECT_GT(when, 3) << "the start unlinks its temporary files";
                break;
            }
            // The same data directory as the killed run, so whatever that run left behind is still
            // there.
            expectARoundSaves(data, dir / "r.json");
        }
    }
}

TEST(StoreRun, AHotJournalLeftByAKilledWriterIsRolledBack) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    ASSERT_EQ(test::runGame(round(data, dir / "first.json")).status, 0);
    const int best = reportOf(dir / "first.json")["highest"]["arcade"].get<int>();
    const fs::path db = data / "settings.db";
    // The mode is kept in the file, so the child's connection also uses a rollback journal, the
    // kind that becomes hot when its writer dies.
    ASSERT_TRUE(sqlExec(db, "PRAGMA journal_mode=DELETE"));
    // A writer in rollback mode killed inside a transaction that has spilled pages into the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        // A cache of one page makes SQLite write changed pages to the database before any commit.
        // The file then holds zeroed scores and junk rows, and only the journal still has the old
        // pages.
        sqlite3_exec(h,
                     "PRAGMA cache_size=1; BEGIN; UPDATE settings SET int_value = 0;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO settings SELECT 'junk' || i, i, NULL FROM n;",
                     nullptr, nullptr, nullptr);
        // SIGKILL leaves no chance to close the connection, which would roll back and remove the
        // journal.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(fs::file_size(data / "settings.db-journal"), 0u) << "a hot journal";
    // Plays scene 3 with seed 7 again, so the check for an unchanged best relies on the same seed
    // giving the same score.
    expectARoundSaves(data, dir / "r.json");
    EXPECT_EQ(stored(data, "highestArcadeModeScore"), std::to_string(best)) << "rolled back, not judged";
    // Junk rows left here would mean that the uncommitted pages were taken as real data.
    EXPECT_EQ(sqlOne(db, "SELECT count(*) FROM settings WHERE key LIKE 'junk%'"), "0");
    EXPECT_TRUE(damagedFiles(data).empty());
}

TEST(StoreRun, DamageThatStillOpensIsFoundAndNeverReachesTheBackup) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"a key byte flipped in the index",
         [](const fs::path& p) {
             std::string bytes = test::readFile(p);
             const auto at = bytes.rfind("highestArcadeModeScore");
             ASSERT_NE(at, std::string::npos);
             // Turns the leading h into i and leaves the size alone, so the index entry no longer
             // agrees with the key in its row.
             bytes[at] = 'i';
             test::writeFile(p, bytes);
         }},
        {"one byte cut off", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path data = dir / "data";
        ASSERT_EQ(test::runGame(round(data, dir / "first.json", 3, 7)).status, 0);
        const int best = reportOf(dir / "first.json")["highest"]["arcade"].get<int>();
        c.damage(data / "settings.db");
        // Another seed may beat the old best, so the check below asks for at least best, not for
        // equality.
        const auto r = test::runGame(round(data, dir / "r.json", 3, 8));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
        EXPECT_EQ(damagedFiles(data).size(), 1u);
        EXPECT_GE(reportOf(dir / "r.json")["highest"]["arcade"].get<int>(), best) << "the best was not lost";
        // The backup is checked as well as the store, because a copy taken from the damaged file
        // would fail here.
        EXPECT_EQ(sqlOne(data / "settings.db.bak", "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(sqlOne(data / "settings.db", "PRAGMA integrity_check"), "ok");
    }
}

TEST(StoreRun, CopiesPlayingAtOnceAddUp) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    constexpr int kCopies = 4;
    std::string cmd;
    // Each copy runs in the background with its own seed, 20 to 23, and its own report, but all
    // share one data directory.
    for (int i = 0; i < kCopies; ++i)
        cmd += std::string(PB_BINARY) + " " + round(data, dir / ("r" + std::to_string(i) + ".json"), 3, 20 + i) +
               " >/dev/null 2>&1 & ";
    // A plain wait returns zero whatever the copies returned; the reports read below show whether
    // each one got through.
    ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
    int sum = 0, best = 0;
    for (int i = 0; i < kCopies; ++i) {
        const auto j = reportOf(dir / ("r" + std::to_string(i) + ".json"));
        EXPECT_FALSE(j.contains("unsaved"));
        sum += j["scores"]["arcade"].get<int>();
        best = std::max(best, j["scores"]["arcade"].get<int>());
    }
    // Each key merges in its own way. Scores of 10, 30, 20 and 5 would give an experience of 65,
    // four game overs and a best of 30; a copy that overwrote another's total would leave less
    // than the sum.
    EXPECT_EQ(stored(data, "playerExperience"), std::to_string(sum));
    EXPECT_EQ(stored(data, "over_arcade"), std::to_string(kCopies));
    EXPECT_EQ(stored(data, "highestArcadeModeScore"), std::to_string(best));
    EXPECT_EQ(stored(data, "leaderboard_arcade"), std::to_string(best)) << "the local board keeps the best too";
}

TEST(StoreRun, ALockHeldAcrossTheGameOverIsReportedNotClaimedSaved) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    // Scene 4 counts its game overs under over_relax, where scene 3 uses over_arcade. This round
    // leaves that count at 1.
    ASSERT_EQ(test::runGame(round(data, dir / "first.json", 4, 3)).status, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &other), SQLITE_OK);
    // Held for the whole second run. In WAL mode an exclusive transaction keeps out other writers
    // but not readers, so the stored values can still be read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto r = test::runGame(round(data, dir / "r.json", 4, 4) + " --log " + (dir / "log").string());
    // Released before the first ASSERT on the run, so a failure there cannot leave the lock or the
    // connection open.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = reportOf(dir / "r.json");
    ASSERT_TRUE(j.contains("unsaved")) << r.err;
    bool listed = false;
    for (const auto& key : j["unsaved"]) listed = listed || key == "over_relax";
    EXPECT_TRUE(listed) << j["unsaved"].dump();
    EXPECT_NE(r.err.find("progress waits"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not saved"), std::string::npos) << r.err;
    EXPECT_EQ(stored(data, "over_relax"), "1") << "the second game over did not reach the file";
}

TEST(StoreRun, AStaleReportTemporaryIsRemoved) {
    test::TempDir dir;
    // The two names differ only in the suffix, six characters here against seven in the other,
    // which must be enough to spare the second.
    const fs::path stale = dir / "r.json.tmp-AbC123";
    const fs::path other = dir / "r.json.tmp-notours";
    test::writeFile(stale, "{");
    test::writeFile(other, "{");
    // Both files are made an hour old, in access and modification time, so age cannot be why one
    // of them stays.
    const struct timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    utimes(stale.c_str(), old);
    utimes(other.c_str(), old);
    const auto r = test::runGame("--headless --quit-after 0 --data-dir " + (dir / "data").string() + " --report " +
                                 (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale)) << "left by a kill while the report was written";
    EXPECT_TRUE(fs::exists(other)) << "only names our report's writer makes";
    EXPECT_TRUE(fs::exists(dir / "r.json"));
}

}  // namespace
