/*
 * Checks when the settings backup is written, by running the whole game headless and then looking
 * at the files it left. One test compares the backup's values with the run's own report; the other
 * traces system calls to show that an idle start and exit leave the disk alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;

// Gives -1 when the file cannot be opened or the key is absent, so a missing value never passes
// for a stored 0.
int storedInt(const std::filesystem::path& db, const char* key) {
    sqlite3* h = nullptr;
    int out = -1;
    // With immutable set, SQLite takes no locks and ignores any journal or WAL beside the file, so
    // only what the backup itself holds is read.
    const std::string uri = "file:" + db.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT int_value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    // Closed after a failed open as well, since SQLite usually hands out a handle even then.
    sqlite3_close(h);
    return out;
}

TEST(BackupRun, AGameOverRefreshesTheBackupWithTheRoundsScore) {
    test::TempDir dir;
    const auto r =
        test::runGame("--headless --scene 3 --autoplay --seed 7 --quit-at-game-over --quit-after 300 --data-dir " +
                      (dir / "data").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(test::readFile(dir / "r.json"));
    const int best = j["highest"]["arcade"].get<int>();
    ASSERT_GT(best, 0);
    EXPECT_EQ(storedInt(dir / "data" / "settings.db.bak", "highestArcadeModeScore"), best)
        << "the backup holds the best of the round that just ended, not the state at start";
    EXPECT_EQ(storedInt(dir / "data" / "settings.db.bak", "over_arcade"), 1);
}

TEST(BackupRun, AStartAndExitThatChangeNothingWriteAndSyncNothing) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    test::TempDir dir;
    const std::string data = " --data-dir " + (dir / "data").string();
    // A full round first, so that the store and its backup exist and the second run has nothing
    // left to change.
    ASSERT_EQ(test::runGame("--headless --scene 3 --autoplay --seed 7 --quit-at-game-over --quit-after 300" + data).status,
              0);
    const std::string backup = test::readFile(dir / "data" / "settings.db.bak");
    const fs::path trace = dir / "trace";
    // LeakSanitizer cannot work under ptrace, which strace uses, so leak detection is off for this
    // run.
    const auto r = test::runCommand("ASAN_OPTIONS=detect_leaks=0 strace -f -o " + trace.string() +
                                    " -e trace=fsync,fdatasync,sync_file_range,rename,renameat,renameat2,link,linkat " +
                                    PB_BINARY " --headless --quit-after 0" + data);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string calls = test::readFile(trace);
    // Matched as parts of names: "sync" finds fsync, fdatasync and sync_file_range alike.
    for (const char* call : {"sync", "rename", "link("})
        EXPECT_EQ(calls.find(call), std::string::npos) << call << " in\n" << calls;
    EXPECT_TRUE(test::readFile(dir / "data" / "settings.db.bak") == backup) << "the game over's backup is kept";
}

}  // namespace
