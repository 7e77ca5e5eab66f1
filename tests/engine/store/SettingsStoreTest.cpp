/*
 * Drives the settings store directly in a temporary directory and judges it by what a later open
 * finds. The usual path is to write values, let the store go or commit with flush(), disturb
 * settings.db from outside, then open again and compare howOpened(), the values and the files left
 * in the folder. SQL run through the file's path gives a second view that does not depend on the
 * store's own reads. QuietLog collects the log lines, so several tests also check that one problem
 * gives one line. The directory is declared ahead of any store in it, so the store is destroyed
 * first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "support/CountingAllocator.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace storetest;

TEST(SettingsStore, DefaultsTypesAndReopen) {
    QuietLog quiet;
    test::TempDir dir;
    {
        // The inner block destroys this store before the second open. No flush() is called here,
        // so the values must reach the file by the time the store is gone.
        auto s = eng::SettingsStore::open(dir.path);
        EXPECT_EQ(s->howOpened(), eng::SettingsStore::Opened::Fresh);
        EXPECT_EQ(s->getInt("missing"), 0);
        EXPECT_EQ(s->getInt("missing", 2), 2);
        EXPECT_EQ(s->getString("missing"), "");
        s->setInt("score", -42);
        // Quotes and a semicolon would end the literal early if the text were pasted into a
        // statement; it has to come back character for character.
        s->setString("name", "it's \"quoted\"; DROP TABLE settings;--");
        // The later type must replace the earlier one: after the reopen getInt("flip", 7) gives
        // the default 7, not the old 1.
        s->setInt("flip", 1);
        s->setString("flip", "now text");
        EXPECT_EQ(s->getString("score"), "") << "an integer key read as text is missing";
    }
    auto s = eng::SettingsStore::open(dir.path);
    EXPECT_EQ(s->howOpened(), eng::SettingsStore::Opened::Existing);
    EXPECT_EQ(s->getInt("score"), -42);
    EXPECT_EQ(s->getString("name"), "it's \"quoted\"; DROP TABLE settings;--");
    EXPECT_EQ(s->getString("flip"), "now text");
    EXPECT_EQ(s->getInt("flip", 7), 7);
    const fs::path db = dir / "settings.db";
    // Compared as literal text, so even a change of spacing in the schema fails here. kSchema
    // below has to stay the same string.
    EXPECT_EQ(sqlOne(db, "SELECT sql FROM sqlite_master WHERE name = 'settings'"),
              "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)");
    // The comparison holds when both values are NULL or both are set. The score row has -42 and a
    // NULL text, so it reads 0 = 1 and is not counted.
    EXPECT_EQ(sqlOne(db, "SELECT count(*) FROM settings WHERE (int_value IS NULL) = (text_value IS NULL)"), "0")
        << "exactly one of the two values is set in every row";
    EXPECT_EQ(sqlOne(db, "PRAGMA journal_mode"), "wal");
    // The copy may still be under way when open() returns, so the file is looked for only after
    // this wait.
    s->waitForBackup();
    EXPECT_TRUE(fs::exists(dir / "settings.db.bak")) << "a store with values and no backup gets one at start";
}

TEST(SettingsStore, AFrameCommitTakesNothingFromTheHeap) {
    QuietLog quiet;
    test::TempDir dir;
    auto s = eng::SettingsStore::open(dir.path);
    s->setMerge("best", eng::SettingsStore::Merge::Max);
    s->setMerge("games", eng::SettingsStore::Merge::Add);
    // One frame covers a Max key, an Add key, a plain integer and a text, then commits them
    // together. Keys and texts are short enough for common std::string implementations to hold
    // inline; longer ones could allocate in the caller and be counted too.
    const auto frame = [&](int i) {
        s->setInt("best", i);
        s->setInt("games", i);
        s->setInt("volume", i % 100);
        s->setString("blade", i % 2 ? "Blade1" : "Blade2");
        s->flush();
    };
    for (int i = 0; i < 20; ++i) frame(i);  // the statements' memory, the page cache and the -wal's index settle
    test::AllocationCount::start();
    for (int i = 20; i < 220; ++i) frame(i);
    // Counting stops before the checks below, since running SQL and building strings may allocate.
    const std::size_t allocations = test::AllocationCount::stop();
    EXPECT_EQ(s->pendingWrites(), 0u);
    // The last value set, not the sum of all frames (0 + 1 + ... + 219 = 24090): Add does not pile
    // up repeated sets from one store. Together with no pending writes, it shows that the counted
    // frames really committed.
    EXPECT_EQ(sqlOne(dir / "settings.db", "SELECT int_value FROM settings WHERE key = 'games'"), "219");
    EXPECT_EQ(allocations, 0u) << "over 200 commits of every kind of write";
}

TEST(SettingsStore, AKilledWriterLeavesASoundStoreWithEveryAcknowledgedWrite) {
    QuietLog quiet;
    test::TempDir dir;
    // The temporary store is destroyed at the end of this statement, so no open SQLite connection
    // is carried across fork(), which SQLite does not allow.
    eng::SettingsStore::open(dir.path);  // create it first
    // The child sends each i only after its flush() returned, so a number read by the parent
    // stands for a write that must be found later.
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ack[0]);
        auto s = eng::SettingsStore::open(dir.path);
        for (int i = 0;; ++i) {
            s->setInt("k" + std::to_string(i), i);
            s->setString("last", std::to_string(i));
            s->flush();  // the end of a frame: from here on the write must survive a kill
            // _exit skips the exit handlers and destructors that the child inherited from the test
            // program.
            if (write(ack[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // With the parent's copy of the write end open, the reads after the kill would never see end
    // of file and would block.
    close(ack[1]);
    int last = -1, v = 0;
    while (last < 300 && read(ack[0], &v, sizeof v) == sizeof v) last = v;
    // The child loops until killed, so the signal can land anywhere: between two sets, inside a
    // commit, or between a commit and its acknowledgement.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(ack[0], &v, sizeof v) == sizeof v) last = v;  // acknowledged before the kill landed
    close(ack[0]);
    // Also catches a child that ended early, because the first read loop then stops at end of file
    // with a smaller number, or with -1 if nothing came.
    ASSERT_GE(last, 300);

    const fs::path db = dir / "settings.db";
    // Asked before the store opens the file again, so nothing the store does at open can have
    // mended it.
    EXPECT_EQ(sqlOne(db, "PRAGMA integrity_check"), "ok");
    auto s = eng::SettingsStore::open(dir.path);
    EXPECT_EQ(s->howOpened(), eng::SettingsStore::Opened::Existing);
    // The default of -1 tells a lost k0 from a stored 0.
    for (int i = 0; i <= last; ++i) ASSERT_EQ(s->getInt("k" + std::to_string(i), -1), i) << "write " << i << " lost";
    // The file may be ahead of the pipe. If the kill falls after commit 305 but before its
    // acknowledgement, last is 304 and the stored text is "305".
    EXPECT_GE(std::stoi(s->getString("last")), last);
}

/// A damage that swaps the store for a new database made by this SQL.
std::function<void(const fs::path&)> replacedBy(const char* sql) {
    // Captures the pointer, not the text, so the SQL must outlive the returned function. Literals
    // do; oursPlus keeps its own strings for this.
    return [sql](const fs::path& p) {
        fs::remove(p);
        sqlExec(p, sql);
    };
}

constexpr const char* kSchema = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

/// Our own schema with more in the file.
std::function<void(const fs::path&)> oursPlus(const char* sql) {
    static std::vector<std::string> kept;  // the SQL outlives the case table
    kept.push_back(std::string(kSchema) + "; " + sql);
    // Growing the vector moves its strings, and a moved long string keeps its heap buffer. Each
    // entry starts with kSchema, far too long to be held inline, so the pointers handed out
    // earlier stay valid.
    return replacedBy(kept.back().c_str());
}

/// Sets the first byte of the last occurrence of text in the file (in an index, for a key).
std::function<void(const fs::path&)> poke(const char* text, char value) {
    return [text, value](const fs::path& p) {
        std::string bytes = test::readFile(p);
        const auto at = bytes.rfind(text);
        // ASSERT needs a function returning void and leaves only this lambda; the test that called
        // it goes on.
        ASSERT_NE(at, std::string::npos);
        bytes[at] = value;
        test::writeFile(p, bytes);
    };
}

TEST(SettingsStore, DamagedFilesAreMovedAsideAndTheBackupRestored) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, 600); }},
        {"random bytes",
         [](const fs::path& p) {
             std::string junk(8192, '\0');
             // Computed instead of drawn at random, so a failure repeats with the same bytes: i =
             // 0 gives 0 and i = 1 gives 0xBB.
             for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
             test::writeFile(p, junk);
         }},
        {"empty", [](const fs::path& p) { test::writeFile(p, ""); }},
        {"text file", [](const fs::path& p) { test::writeFile(p, "musicTap=true\nsoundTap=false\n"); }},
        {"table without its primary key", replacedBy("CREATE TABLE settings(key TEXT, int_value INTEGER, text_value TEXT)")},
        {"view named settings",
         replacedBy("CREATE TABLE t(a, b, c); CREATE VIEW settings(key, int_value, text_value) AS SELECT * FROM t")},
        {"columns of other types",
         replacedBy("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value BLOB, text_value BLOB)")},
        {"database without the table", replacedBy("CREATE TABLE other(x)")},
        // What quick_check and a look at the columns let through.
        {"a CHECK on a value", replacedBy("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER "
                                          "CHECK(int_value < 100), text_value TEXT)")},
        {"a unique index on a value column", oursPlus("CREATE UNIQUE INDEX v ON settings(int_value)")},
        {"a trigger", oursPlus("CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END")},
        {"an extra table", oursPlus("CREATE TABLE other(x)")},
        {"a key byte flipped in the index", poke("highestArcadeModeScore", 'i')},
        {"one byte cut off", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
        {"a format version that makes it read-only",
         [](const fs::path& p) {
             std::string bytes = test::readFile(p);
             // Byte 18 of an SQLite header is the write version; a value above 2 lets the file be
             // read but not written.
             bytes[18] = 3;
             test::writeFile(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        test::TempDir dir;
        // The temporary store closes at the end of the statement, so the score is on disk before
        // the next open copies it.
        eng::SettingsStore::open(dir.path)->setInt("highestArcadeModeScore", 321);
        eng::SettingsStore::open(dir.path);  // a good check refreshes the backup with the score in it
        const fs::path db = dir / "settings.db";
        c.damage(db);
        // Read after the damage and before the open, as the reference for the file moved aside.
        const std::string damagedBytes = test::readFile(db);

        auto s = eng::SettingsStore::open(dir.path);
        EXPECT_EQ(s->howOpened(), eng::SettingsStore::Opened::RestoredBackup);
        EXPECT_EQ(s->getInt("highestArcadeModeScore"), 321);
        const auto aside = damagedFiles(dir.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::readFile(aside[0]), damagedBytes) << "moved aside untouched";
        ASSERT_EQ(quiet.lines().size(), 1u);
        EXPECT_NE(quiet.lines()[0].find("restored the last good backup"), std::string::npos) << quiet.lines()[0];

        // Damaged again, with a damaged backup too: a fresh store, and nothing overwritten.
        s.reset();
        // The restored file contains the score's key again, which poke has to find a second time.
        c.damage(db);
        test::writeFile(dir / "settings.db.bak", "not a database");
        auto fresh = eng::SettingsStore::open(dir.path);
        EXPECT_EQ(fresh->howOpened(), eng::SettingsStore::Opened::FreshAfterDamage);
        EXPECT_EQ(fresh->getInt("highestArcadeModeScore"), 0);
        // One for each damaged store. The damaged backup goes aside under its own prefix and is
        // counted separately below.
        EXPECT_EQ(damagedFiles(dir.path).size(), 2u);
        int backupsAside = 0;
        // rfind with position 0 can match only at the start of the name, so it serves as a prefix
        // test.
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("settings.db.bak.damaged-", 0) == 0) {
                ++backupsAside;
                EXPECT_EQ(test::readFile(e.path()), "not a database") << "the damaged backup is kept too";
            }
        EXPECT_EQ(backupsAside, 1);
    }
}

TEST(SettingsStore, AFailedWriteIsLoggedOnceAndKeptInMemory) {
    QuietLog quiet;
    test::TempDir dir;
    auto s = eng::SettingsStore::open(dir.path);
    s->setInt("before", 1);
    s->flush();
    // Another connection holds the write lock, as a stuck second copy of the game would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without a write, and keeps it until the
    // ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("during", 2);
    s->setString("during2", "x");
    for (int frame = 0; frame < 5; ++frame) s->flush();  // never waits for the lock
    EXPECT_FALSE(s->writable());
    // Counts the waiting values, not the attempts: five failed flushes still leave two.
    EXPECT_EQ(s->pendingWrites(), 2u);
    EXPECT_EQ(s->getInt("during"), 2);
    EXPECT_EQ(s->getString("during2"), "x");
    EXPECT_EQ(quiet.lines().size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The next flush after the lock is gone has to carry this value and the two that were waiting.
    s->setInt("after", 3);
    s->flush();
    EXPECT_TRUE(s->writable());
    EXPECT_EQ(s->pendingWrites(), 0u);
    s.reset();
    auto again = eng::SettingsStore::open(dir.path);
    EXPECT_EQ(again->getInt("before"), 1);
    EXPECT_EQ(again->getInt("after"), 3) << "writes go through again once the disk can take them";
    EXPECT_EQ(again->getInt("during"), 2) << "and what failed before is saved with them";
    EXPECT_EQ(again->getString("during2"), "x");
    ASSERT_EQ(quiet.lines().size(), 1u);
    EXPECT_NE(quiet.lines()[0].find("(database is locked)"), std::string::npos)
        << "the failing call's own error, not what the rollback left: " << quiet.lines()[0];
}

TEST(SettingsStore, AnUnusableFolderRunsFromMemory) {
    QuietLog quiet;
    test::TempDir dir;
    test::writeFile(dir / "file", "x");
    // No settings.db can be created below a plain file, so the store must still work, with one log
    // line for the whole run.
    auto s = eng::SettingsStore::open(dir / "file");  // a file where the folder should be
    EXPECT_EQ(s->howOpened(), eng::SettingsStore::Opened::MemoryOnly);
    s->setInt("a", 5);
    EXPECT_EQ(s->getInt("a"), 5);
    EXPECT_EQ(quiet.lines().size(), 1u);
}

}  // namespace
