/*
 * Checks what happens when several connections share one settings folder: merging at commit,
 * waiting out a lock, retrying on a full disk and recovering files that are damaged or out of
 * place. Stores come mostly from openShared, which sets the merge rules before the first write,
 * because a flush combines pending values with whatever the file holds by then. A second
 * connection or a file helper then changes or locks the file behind the store's back, and the
 * tests compare the store's own view from getInt and unsaved with the committed rows that stored
 * reads.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "StoreTestUtil.h"
#include "engine/store/SettingsStore.h"
#include "support/FullDiskVfs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using namespace storetest;

namespace {

constexpr const char* kBest = "highestArcadeModeScore";
constexpr const char* kExperience = "playerExperience";
constexpr const char* kGameOvers = "over_arcade";

// The merge rules are set before any key is written. Max keeps the larger of the stored and the
// pending value; Add adds what this copy gained since its last load or commit: loaded 100, set to
// 135, while the file has moved on to 287, gives 287 + 35 = 322. The inline runner leaves no
// backup thread behind.
std::unique_ptr<SettingsStore> openShared(const fs::path& dir) {
    auto s = SettingsStore::open(dir, std::make_unique<eng::InlineJobRunner>());
    s->setMerge(kBest, SettingsStore::Merge::Max);
    s->setMerge(kExperience, SettingsStore::Merge::Add);
    s->setMerge(kGameOvers, SettingsStore::Merge::Add);
    return s;
}

/// A game over as the game writes it: the best if beaten, the new experience total, the counter.
void gameOver(SettingsStore& s, int score) {
    if (score > s.getInt(kBest)) s.setInt(kBest, score);
    s.setInt(kExperience, s.getInt(kExperience) + score);
    s.setInt(kGameOvers, s.getInt(kGameOvers) + 1);
}

std::string stored(const fs::path& dir, const char* key) {
    return sqlOne(dir / "settings.db", (std::string("SELECT int_value FROM settings WHERE key = '") + key + "'").c_str());
}

TEST(SettingsSharing, CopiesOnOneFolderKeepTheBestAndAddTheirCounters) {
    QuietLog quiet;
    test::TempDir dir;
    {
        auto s = openShared(dir.path);
        gameOver(*s, 100);
    }
    // Both copies load best 100, experience 100, one game over, then commit in either order,
    // several times each: nothing one copy wrote is overwritten by the other.
    for (bool strongFirst : {true, false}) {
        SCOPED_TRACE(strongFirst ? "the stronger round commits first" : "the weaker round commits first");
        test::TempDir d;
        // The database file alone is enough, since the store above is closed and its last
        // connection has folded the -wal back in.
        fs::copy_file(dir / "settings.db", d / "settings.db");
        auto a = openShared(d.path);
        // Opened before either plays, so both start from the same loaded values and neither learns
        // of the other's writes by loading.
        auto b = openShared(d.path);
        SettingsStore& first = strongFirst ? *a : *b;
        SettingsStore& second = strongFirst ? *b : *a;
        gameOver(*a, 187);
        gameOver(*b, 35);
        first.flush();
        second.flush();
        // A second round per copy shows that a commit moves the base for Add; otherwise a would
        // add its 187 again along with the 10.
        gameOver(*a, 10);
        a->flush();
        gameOver(*b, 20);
        b->flush();
        EXPECT_EQ(stored(d.path, kBest), "187");
        EXPECT_EQ(stored(d.path, kExperience), std::to_string(100 + 187 + 35 + 10 + 20));
        EXPECT_EQ(stored(d.path, kGameOvers), "5");
        EXPECT_EQ(a->getInt(kBest), 187) << "each copy shows what it has seen";
        // 155 is b's own view: its commits add to the file without pulling a's 187 or 10 into
        // memory.
        EXPECT_EQ(b->getInt(kExperience), 100 + 35 + 20);
    }
}

TEST(SettingsSharing, MergedIntegersStayInsideThirtyTwoBits) {
    QuietLog quiet;
    test::TempDir dir;
    SettingsStore::open(dir.path);
    ASSERT_TRUE(sqlExec(dir / "settings.db", "INSERT INTO settings VALUES('playerExperience', 2147483000, NULL)"));
    auto s = openShared(dir.path);
    // Meanwhile another program (or a wrapped old build) stored more than 32 bits hold.
    ASSERT_TRUE(sqlExec(dir / "settings.db",
                        "UPDATE settings SET int_value = 9223372036854775807; "
                        "INSERT INTO settings VALUES('highestArcadeModeScore', 9223372036854775807, NULL)"));
    // This copy loaded 2147483000, so it adds 600 to the 9223372036854775807 now stored. That
    // overflows 64 bits too, where plain SQL addition would give a real.
    s->setInt(kExperience, 2147483600);
    s->setInt(kBest, 5);
    s->flush();
    EXPECT_TRUE(s->unsaved().empty());
    EXPECT_EQ(stored(dir.path, kExperience), "2147483647") << "clamped, not wrapped or turned into a real";
    EXPECT_EQ(stored(dir.path, kBest), "2147483647");
}

TEST(SettingsSharing, AtExitALockIsWaitedForABoundedTimeAndWhatIsNotSavedIsNamed) {
    struct Case {
        const char* name;
        int releaseAfterMs;  // -1: never
        bool saved;
    };
    for (const Case& c : {Case{"released during the wait", 300, true}, Case{"held past the wait", -1, false}}) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        test::TempDir dir;
        auto s = openShared(dir.path);
        s->setInt(kBest, 1);
        s->flush();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        s->setInt(kBest, 217);
        // Fails against the lock and returns with the value still pending, which unsaved then
        // names.
        s->flush();
        EXPECT_EQ(s->unsaved(), std::vector<std::string>{kBest});
        std::thread release;
        if (c.releaseAfterMs >= 0)
            release = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.releaseAfterMs));
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            });
        const auto start = std::chrono::steady_clock::now();
        s->flushBeforeExit(std::chrono::milliseconds(1000));
        const auto waited = std::chrono::steady_clock::now() - start;
        // Joined before the connection is used again and closed, since the thread works on it too.
        if (release.joinable()) release.join();
        // Well above the 1000 ms asked for, which leaves room for slow machines while still
        // catching an endless wait.
        EXPECT_LT(waited, std::chrono::seconds(5)) << "bounded";
        EXPECT_EQ(s->unsaved().empty(), c.saved);
        bool named = false;
        for (const auto& line : quiet.lines())
            named = named || (line.find("not saved") != std::string::npos && line.find(kBest) != std::string::npos &&
                              line.find("database is locked") != std::string::npos);
        EXPECT_EQ(named, !c.saved) << "the log names what was not saved, and why";
        EXPECT_EQ(stored(dir.path, kBest), c.saved ? "217" : "1");
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
}

TEST(SettingsSharing, AWriteLockHeldAtStartIsSaidAndProgressWaits) {
    QuietLog quiet;
    test::TempDir dir;
    // The temporary store saves 50 as it closes at the end of this statement.
    openShared(dir.path)->setInt(kBest, 50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto s = openShared(dir.path);
    EXPECT_EQ(s->getInt(kBest), 50) << "a WAL store can still be read";
    ASSERT_EQ(quiet.lines().size(), 1u);
    EXPECT_NE(quiet.lines()[0].find("in use by another program"), std::string::npos) << quiet.lines()[0];
    EXPECT_NE(quiet.lines()[0].find("progress waits"), std::string::npos) << quiet.lines()[0];
    s->setInt(kBest, 60);
    s->flush();
    EXPECT_EQ(quiet.lines().size(), 1u) << "not said again by the first failed commit";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s->flush();
    EXPECT_TRUE(s->unsaved().empty());
    EXPECT_EQ(stored(dir.path, kBest), "60");
}

TEST(SettingsSharing, OpeningOnANearlyFullDiskIsRetriedWhileValuesWaitInMemory) {
    test::FullDiskVfs::install();
    struct Case {
        const char* name;
        bool noShm;
        bool full;
    };
    for (const Case& c : {Case{"no room for the -shm index", true, false}, Case{"no room at all", true, true}}) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        test::TempDir dir;
        openShared(dir.path)->setInt(kBest, 321);
        // WAL mode normally needs its -shm index even for reading, so with noShm alone the store
        // cannot be opened although the disk takes other writes.
        test::FullDiskVfs::noShm = c.noShm;
        test::FullDiskVfs::full = c.full;
        auto s = openShared(dir.path);
        EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Unavailable);
        EXPECT_EQ(s->getInt(kBest), 321) << "the bests are shown";
        gameOver(*s, 400);
        // Ten failed flushes must neither repeat the message nor count the game over again, as the
        // 1 for kGameOvers checks below.
        for (int frame = 0; frame < 10; ++frame) s->flush();
        EXPECT_FALSE(s->writable());
        test::FullDiskVfs::noShm = false;
        test::FullDiskVfs::full = false;
        for (int frame = 0; frame < 200 && !s->unsaved().empty(); ++frame) s->flush();
        EXPECT_TRUE(s->unsaved().empty()) << "opened and saved once there is room";
        EXPECT_EQ(stored(dir.path, kBest), "400");
        EXPECT_EQ(stored(dir.path, kGameOvers), "1");
        int lines = 0;
        for (const auto& line : quiet.lines()) lines += line.find("progress waits") != std::string::npos;
        EXPECT_EQ(lines, 1) << "said once, not at every retry";
        EXPECT_TRUE(damagedFiles(dir.path).empty());
    }
}

TEST(SettingsSharing, FilesPutInPlaceAreInWalModeAlready) {
    QuietLog quiet;
    test::TempDir dir;
    // Static, because the hook's lambda captures nothing and still has to reach them; versions is
    // cleared in case the test is repeated in one process.
    static fs::path db;
    static std::string versions;
    db = dir / "settings.db";
    versions.clear();
    SettingsStore::stepHook = [](const char* step) {
        if (std::string(step) != "created" && std::string(step) != "restored") return;
        const std::string bytes = test::readFile(db);
        // Bytes 18 and 19 of a SQLite header are the write and read format versions: 1 for a
        // rollback journal, 2 for WAL. to_string prints them as numbers, so a WAL file adds 22.
        versions += std::string(step) + ":" + std::to_string(bytes[18]) + std::to_string(bytes[19]) + " ";
    };
    SettingsStore::open(dir.path)->setInt(kBest, 5);  // created
    // This start makes the backup that the restore after fs::remove needs.
    SettingsStore::open(dir.path)->waitForBackup();
    fs::remove(db);
    SettingsStore::open(dir.path);  // restored
    // The hook is static and would otherwise run in later tests.
    SettingsStore::stepHook = nullptr;
    EXPECT_EQ(versions, "created:22 restored:22 ") << "a kill right after linking leaves nothing to switch";
}

TEST(SettingsSharing, ACommitThatFindsDamageRecoversTheFileInsteadOfRetrying) {
    QuietLog quiet;
    test::TempDir dir;
    {
        auto s = openShared(dir.path);
        s->setInt(kBest, 321);
        s->requestBackup();
    }
    const fs::path db = dir / "settings.db";
    // Put in after the backup and before the open, so the store loads it but the backup lacks it.
    ASSERT_TRUE(sqlExec(db, "INSERT INTO settings VALUES('isOpens1', NULL, '4')"));  // newer than the backup
    auto s = openShared(dir.path);
    // The key index (page 3; opening read only the table) is wiped under the running game.
    std::string bytes = test::readFile(db);
    // Makes sure that page 3 is in the main file. Pages count from 1, so it covers bytes 8192 to
    // 12287.
    ASSERT_GE(bytes.size(), 3u * 4096u);
    std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\0');
    test::writeFile(db, bytes);
    // Saving a row by key has to go through the wiped index, which is where the damage shows.
    s->setInt(kBest, 400);
    for (int frame = 0; frame < 3; ++frame) s->flush();
    EXPECT_TRUE(s->unsaved().empty()) << "saved into the recovered store";
    EXPECT_EQ(damagedFiles(dir.path).size(), 1u) << "the damaged file is kept aside";
    EXPECT_EQ(sqlOne(db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(stored(dir.path, kBest), "400");
    EXPECT_EQ(sqlOne(db, "SELECT text_value FROM settings WHERE key = 'isOpens1'"), "4")
        << "everything this copy holds, not only what the backup had";
    bool named = false;
    for (const auto& line : quiet.lines()) named = named || line.find("malformed") != std::string::npos;
    EXPECT_TRUE(named) << "the commit's own error";
}

TEST(SettingsSharing, AWalOfAnotherDatabaseIsMovedAsideNotReplayed) {
    QuietLog quiet;
    test::TempDir dir;
    openShared(dir.path)->setInt(kBest, 187);
    // Another database's -wal, left by a crash (its connection never checkpointed).
    const fs::path other = dir / "other.db";
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &h), SQLITE_OK);
    // Without this the last connection to close would checkpoint and delete the -wal that the test
    // wants to keep.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    ASSERT_GT(fs::file_size(dir / "other.db-wal"), 0u);
    fs::copy_file(dir / "other.db-wal", dir / "settings.db-wal");
    const std::string walBytes = test::readFile(dir / "settings.db-wal");

    auto s = openShared(dir.path);
    EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Existing);
    EXPECT_EQ(s->getInt(kBest), 187) << "not replayed";
    EXPECT_TRUE(damagedFiles(dir.path).empty()) << "the store itself is not moved aside";
    int walsAside = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        // Starts with the set-aside prefix and ends in -wal, so a set-aside database file would
        // not count here.
        if (name.rfind("settings.db.damaged-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == "-wal") {
            ++walsAside;
            EXPECT_EQ(test::readFile(e.path()), walBytes);
        }
    }
    EXPECT_EQ(walsAside, 1);
    ASSERT_EQ(quiet.lines().size(), 1u);
    EXPECT_NE(quiet.lines()[0].find("does not belong"), std::string::npos) << quiet.lines()[0];
}

TEST(SettingsSharing, SideFilesAndLinksThatCostNothingAreStillSaid) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> arrange;
        const char* said;
        // Whether a write made after the start reaches the disk.
        bool saves;
    };
    const Case cases[] = {
        {"an orphan -wal",
         [](const fs::path& dir) {
             fs::remove(dir / "settings.db");
             // With a backup present the start would restore it; here it has to create a new store
             // beside the stray -wal.
             fs::remove(dir / "settings.db.bak");
             test::writeFile(dir / "settings.db-wal", std::string(64, 'w'));
         },
         "had no database beside it", true},
        {"a dangling symbolic link",
         [](const fs::path& dir) {
             fs::remove(dir / "settings.db");
             // The folder gone does not exist, so the link leads nowhere.
             fs::create_symlink(dir / "gone" / "settings.db", dir / "settings.db");
         },
         "symbolic link to a missing file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        test::TempDir dir;
        {
            auto s = openShared(dir.path);
            s->setInt(kBest, 5);
            s->requestBackup();
        }
        eng::Log::instance().startCapture();  // only what the start below says
        c.arrange(dir.path);
        auto s = openShared(dir.path);
        s->setInt("k", 1);
        s->flush();
        ASSERT_FALSE(quiet.lines().empty());
        EXPECT_NE(quiet.lines()[0].find(c.said), std::string::npos) << quiet.lines()[0];
        EXPECT_EQ(s->unsaved().empty(), c.saves);
        // The link case leaves the backup in place; in the first case it was removed along with
        // the store, so 5 is not expected there.
        if (!c.saves) {
            EXPECT_EQ(s->getInt(kBest), 5) << "the backup's bests are shown";
        }
    }
}

}  // namespace
