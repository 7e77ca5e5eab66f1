/*
 * Exercises how the settings store survives missing, damaged, locked, unreadable or full-disk
 * files, and when its backup is refreshed. A test usually builds a store and its backup in a
 * temporary folder, closes them, spoils something, then opens the store again and checks
 * howOpened, the values and the files on disk. Writes collect in memory until flush commits them,
 * and a requested backup follows a flush, so setInt, requestBackup, flush and waitForBackup come
 * in that order. On-disk results are queried from the files directly, so that they show what was
 * committed and not what the store holds in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "StoreTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "support/FullDiskVfs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using namespace storetest;

namespace {

// The same key is spelled out inside SQL strings below, so the two have to change together.
constexpr const char* kBest = "highestArcadeModeScore";

/// A store whose file and backup both hold kBest = best.
void makeStoreWithBackup(const fs::path& dir, int best) {
    // The store closes when this returns, so a test can change the files or open them again.
    // waitForBackup matters because the default store may still be copying when flush returns; a
    // failed assertion here ends this helper, not the calling test.
    auto s = SettingsStore::open(dir);
    s->setInt(kBest, best);
    s->requestBackup();
    s->flush();
    ASSERT_TRUE(s->waitForBackup());
}

// Gives -1 both when the query fails, as with a missing backup, and when it yields no text, so a
// test can compare with one number and stoi is not handed an empty string.
int backupBest(const fs::path& dir) {
    const std::string v = sqlOne(dir / "settings.db.bak",
                                 "SELECT int_value FROM settings WHERE key = 'highestArcadeModeScore'");
    return v == "<error>" || v.empty() ? -1 : std::stoi(v);
}

bool fileExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

TEST(SettingsRecovery, WritesAreCommittedTogetherAtTheEndOfTheFrame) {
    QuietLog quiet;
    test::TempDir dir;
    auto s = SettingsStore::open(dir.path);
    const fs::path db = dir / "settings.db";
    // The keys cycle through k0 to k4, so fifty writes leave five keys, and name makes six. The
    // last value for k4 comes from i = 49.
    for (int i = 0; i < 50; ++i) s->setInt("k" + std::to_string(i % 5), i);
    s->setString("name", "x");
    EXPECT_EQ(s->pendingWrites(), 6u) << "a key written many times is one write";
    EXPECT_EQ(sqlOne(db, "SELECT count(*) FROM settings"), "0") << "nothing committed inside the frame";
    {
        // The test does not flush by itself: the commit has to come from frame. The engine holds a
        // bare pointer to the store, so it goes out of scope first.
        eng::Engine engine;
        engine.setStore(s.get());
        engine.frame(1.0 / 60.0);
    }
    EXPECT_EQ(s->pendingWrites(), 0u);
    EXPECT_EQ(sqlOne(db, "SELECT count(*) FROM settings"), "6");
    EXPECT_EQ(sqlOne(db, "SELECT int_value FROM settings WHERE key = 'k4'"), "49");
}

TEST(SettingsRecovery, AMissingStoreIsRestoredAndNeverReplacesTheBackup) {
    QuietLog quiet;
    test::TempDir dir;
    makeStoreWithBackup(dir.path, 321);
    fs::remove(dir / "settings.db");
    {
        auto s = SettingsStore::open(dir.path);
        EXPECT_EQ(s->howOpened(), SettingsStore::Opened::RestoredBackup);
        EXPECT_EQ(s->getInt(kBest), 321);
        ASSERT_EQ(quiet.lines().size(), 1u);
        EXPECT_NE(quiet.lines()[0].find("is missing; restored the last good backup"), std::string::npos);
    }
    EXPECT_EQ(backupBest(dir.path), 321);

    // A store with less in it than the backup (put there by hand) does not replace the backup at
    // start; the player's next game over does.
    fs::remove(dir / "settings.db");
    // The right columns but no rows: the file opens as an existing store, yet it lacks the best
    // that the backup has.
    ASSERT_TRUE(sqlExec(dir / "settings.db",
                        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)"));
    auto s = SettingsStore::open(dir.path);
    EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Existing);
    s->waitForBackup();
    EXPECT_EQ(backupBest(dir.path), 321);
    s->setInt(kBest, 5);
    s->requestBackup();
    s->flush();
    EXPECT_TRUE(s->waitForBackup());
    EXPECT_EQ(backupBest(dir.path), 5);
}

TEST(SettingsRecovery, TheBackupIsRefreshedAfterAGameOverWithoutSideFiles) {
    QuietLog quiet;
    test::TempDir dir;
    makeStoreWithBackup(dir.path, 10);
    auto s = SettingsStore::open(dir.path);
    s->setInt(kBest, 77);
    s->requestBackup();
    s->flush();
    ASSERT_TRUE(s->waitForBackup());
    EXPECT_EQ(backupBest(dir.path), 77);
    // A backup in WAL mode would need its side files as soon as something read it; in delete mode
    // it is one self-contained file.
    EXPECT_EQ(sqlOne(dir / "settings.db.bak", "PRAGMA journal_mode"), "delete") << "opens without -wal or -shm";
    EXPECT_FALSE(fileExists(dir / "settings.db.bak-wal"));
    EXPECT_FALSE(fileExists(dir / "settings.db.bak-shm"));
}

// Returns 0 when there is no file, so a backup that appears where none was also counts as a
// changed inode.
ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SettingsRecovery, AStartRewritesTheBackupOnlyWhenItDiffersFromTheStore) {
    // A backup is only ever put in place by a rename, so a new inode is a rewrite.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> before;  // what happens to the folder between the runs
        bool rewritten;
        int backupAfter;
    } cases[] = {
        {"the game over's backup holds the store", [](const fs::path&) {}, false, 321},
        {"no backup", [](const fs::path& d) { fs::remove(d / "settings.db.bak"); }, true, 321},
        {"a damaged backup (moved aside)", [](const fs::path& d) { test::writeFile(d / "settings.db.bak", "junk"); }, true,
         321},
        {"a store newer than its backup (a run killed before the game over's backup)",
         [](const fs::path& d) {
             ASSERT_TRUE(
                 sqlExec(d / "settings.db", "UPDATE settings SET int_value = 400 WHERE key = 'highestArcadeModeScore'"));
         },
         true, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        test::TempDir dir;
        makeStoreWithBackup(dir.path, 321);
        c.before(dir.path);
        // Taken after the case's change, so that the change itself is not mistaken for a rewrite
        // by the start.
        const ino_t before = inodeOf(dir / "settings.db.bak");
        {
            // The inline runner does the copy on this thread, so no wait is needed before the
            // inodes are compared.
            auto s = SettingsStore::open(dir.path, std::make_unique<eng::InlineJobRunner>());
            EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Existing);
        }
        EXPECT_EQ(inodeOf(dir / "settings.db.bak") != before, c.rewritten);
        EXPECT_EQ(backupBest(dir.path), c.backupAfter);
    }
    // A fresh store holds nothing worth a copy.
    QuietLog quiet;
    test::TempDir dir;
    SettingsStore::open(dir.path, std::make_unique<eng::InlineJobRunner>());
    EXPECT_FALSE(fileExists(dir / "settings.db.bak"));
}

TEST(SettingsRecovery, WithoutThreadsTheBackupIsWrittenInlineAndEveryCommitIsAnnounced) {
    QuietLog quiet;
    test::TempDir dir;
    makeStoreWithBackup(dir.path, 10);
    auto s = SettingsStore::open(dir.path, std::make_unique<eng::InlineJobRunner>());
    int committed = 0;
    s->setOnCommitted([&] { ++committed; });
    s->flush();
    EXPECT_EQ(committed, 0) << "nothing written, nothing to announce";
    s->setInt(kBest, 77);
    s->setInt("other", 1);
    s->flush();
    EXPECT_EQ(committed, 1) << "one announcement per committed flush";
    EXPECT_EQ(sqlOne(dir / "settings.db", "SELECT int_value FROM settings WHERE key = 'highestArcadeModeScore'"), "77")
        << "announced after the commit";
    s->requestBackup();
    s->flush();
    EXPECT_EQ(committed, 2) << "a backup refresh is announced too";
    EXPECT_EQ(backupBest(dir.path), 77) << "written before flush returns, no wait needed";
    EXPECT_TRUE(s->waitForBackup());
}

/// Kills a child process at one named step of opening (or of a backup) and checks what the next
/// start finds.
struct CrashStep {
    const char* step;
    bool fresh;      // the folder is empty: the child creates the store
    bool damage;     // the store is damaged before the child opens it
    bool backupRun;  // the child writes 500 and refreshes the backup
    int expectBest;  // what the next start reads
    // -1 means that there is no backup to read, as backupBest reports it.
    int expectBackup;
};

TEST(SettingsRecovery, AKillAtAnyStepLeavesTheOldStateOrTheRecoveredOne) {
    // In the backup rows the store commits 500 before the copy is put in place: at backup-synced
    // the old backup still reads 321, at backup-renamed the new one reads 500. In the damage rows
    // the backup's 321 has to come back wherever the restore was cut off.
    const CrashStep steps[] = {
        {"create-synced", true, false, false, 0, -1},     {"created", true, false, false, 0, -1},
        {"aside", false, true, false, 321, 321},          {"restore-synced", false, true, false, 321, 321},
        {"restored", false, true, false, 321, 321},       {"backup-synced", false, false, true, 500, 321},
        {"backup-renamed", false, false, true, 500, 500},
    };
    for (const CrashStep& c : steps) {
        SCOPED_TRACE(c.step);
        QuietLog quiet;
        test::TempDir dir;
        if (!c.fresh) makeStoreWithBackup(dir.path, 321);
        const fs::path db = dir / "settings.db";
        if (c.damage) test::writeFile(db, "musicTap=true\n");
        // No store is open in the parent here, as SQLite connections must not be carried across a
        // fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Static, so that the hook needs no capture. Both it and stepHook are set after the
            // fork, in the child's memory, and the parent's later open runs without a hook.
            static const char* target = nullptr;
            target = c.step;
            const auto killThere = [](const char* at) {
                // SIGKILL cannot be caught, so no destructor, flush or SQLite cleanup runs after
                // the step.
                if (std::strcmp(at, target) == 0) raise(SIGKILL);
            };
            // When opening is under test the hook must be in place before open; a backup run
            // installs it later, so that the steps seen are those of the requested backup.
            if (!c.backupRun) SettingsStore::stepHook = killThere;
            auto s = SettingsStore::open(dir.path);
            if (c.backupRun) {
                s->waitForBackup();  // the refresh at start, not the one under test
                SettingsStore::stepHook = killThere;
                s->setInt(kBest, 500);
                s->requestBackup();
                s->flush();
                s->waitForBackup();
            }
            // Leaves without running the destructors and exit handlers of the copied test process;
            // a normal exit also makes the WIFSIGNALED check fail.
            _exit(3);  // the step was never reached
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "killed at the step";

        // Read before the store is opened again, because a start refreshes a backup that differs:
        // after backup-synced it would find 500 in the store and replace the 321.
        EXPECT_EQ(backupBest(dir.path), c.expectBackup) << "the old backup or the new one, whole";
        auto s = SettingsStore::open(dir.path);
        EXPECT_EQ(s->getInt(kBest), c.expectBest);
        EXPECT_NE(s->howOpened(), SettingsStore::Opened::FreshAfterDamage);
        s->setInt(kBest, 600);
        s->flush();
        EXPECT_TRUE(s->writable()) << "the next start finishes the job";
        if (c.damage) {
            const auto aside = damagedFiles(dir.path);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(test::readFile(aside[0]), "musicTap=true\n") << "the damaged file is kept";
        }
    }
}

TEST(SettingsRecovery, TwoCopiesOnAFreshFolderShareOneStore) {
    QuietLog quiet;
    test::TempDir dir;
    constexpr int kCopies = 6;
    pid_t children[kCopies];
    for (int i = 0; i < kCopies; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            auto s = SettingsStore::open(dir.path);
            s->setInt("copy" + std::to_string(i), i + 1);
            // A flush may lose to another copy's lock and leave the write pending, so it is tried
            // up to 2000 times with a pause of 1 ms, at least 2 seconds in all.
            for (int frame = 0; frame < 2000 && s->pendingWrites() > 0; ++frame) {
                s->flush();
                usleep(1000);
            }
            // The exit code is how the child reports, since a gtest failure recorded in a forked
            // process does not reach the parent.
            _exit(s->pendingWrites() == 0 && s->howOpened() != SettingsStore::Opened::FreshAfterDamage ? 0 : 1);
        }
    }
    for (pid_t c : children) {
        int status = 0;
        waitpid(c, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(damagedFiles(dir.path).empty()) << "no copy moved another's new file aside";
    auto s = SettingsStore::open(dir.path);
    EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Existing);
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(s->getInt("copy" + std::to_string(i)), i + 1);
}

TEST(SettingsRecovery, ALockedStoreIsLeftAloneAndTheGameStillShowsTheBests) {
    struct Locker {
        const char* name;
        const char* journalMode;
        const char* sql;
    };
    // Both must shut out readers too. A WAL writer normally lets others read, hence the exclusive
    // locking mode; its UPDATE matches no row, so it takes locks without changing data. In
    // rollback mode BEGIN EXCLUSIVE is enough.
    const Locker lockers[] = {
        {"exclusive locking mode", "wal",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; UPDATE settings SET int_value = 1 WHERE 0"},
        {"BEGIN EXCLUSIVE in rollback mode", "delete", "BEGIN EXCLUSIVE"},
    };
    for (const Locker& l : lockers) {
        SCOPED_TRACE(l.name);
        QuietLog quiet;
        test::TempDir dir;
        makeStoreWithBackup(dir.path, 321);
        const fs::path db = dir / "settings.db";
        ASSERT_TRUE(sqlExec(db, std::string("PRAGMA journal_mode=") + l.journalMode));
        const std::string before = test::readFile(db);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, l.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        {
            // The block closes this store while the lock is still held, so 999 cannot be saved on
            // the way out.
            auto s = SettingsStore::open(dir.path);
            EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Unavailable);
            EXPECT_EQ(s->getInt(kBest), 321) << "read from the backup";
            s->setInt(kBest, 999);
            s->flush();
            ASSERT_EQ(quiet.lines().size(), 1u);
            EXPECT_NE(quiet.lines()[0].find("in use by another program"), std::string::npos) << quiet.lines()[0];
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        // Closing is needed as well as the rollback: in exclusive locking mode a connection keeps
        // its file locks after the transaction ends.
        sqlite3_close(other);
        EXPECT_TRUE(damagedFiles(dir.path).empty());
        EXPECT_EQ(test::readFile(db), before) << "the file is untouched";
        EXPECT_EQ(SettingsStore::open(dir.path)->getInt(kBest), 321);
    }
}

/// Runs check as an ordinary user: in a child process that drops root (CI runs as root, which
/// reads and writes regardless of permissions). The check returns what went wrong, empty if nothing.
std::string asOrdinaryUser(const fs::path& dir, const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    chmod(dir.c_str(), 0777);
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // Groups and group id go first, because after setuid the process no longer has the right
        // to change them.
        std::string result = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? check()
                                                                                                    : "cannot drop root";
        if (write(out[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    // The parent must drop its own write end, or read would never see end of file.
    close(out[1]);
    std::string result;
    char buf[256];
    // Drains the pipe before waiting; a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that died or could not write must not pass for an empty, successful result.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child failed";
}

TEST(SettingsRecovery, AnUnreadableStoreIsNotDamage) {
    QuietLog quiet;
    test::TempDir dir;
    makeStoreWithBackup(dir.path, 321);
    const fs::path db = dir / "settings.db";
    // Mode 0 shuts out the owner as well; root alone would still read it, hence the helper.
    chmod(db.c_str(), 0);
    EXPECT_EQ(asOrdinaryUser(dir.path,
                             [&]() -> std::string {
                                 auto s = SettingsStore::open(dir.path);
                                 if (s->howOpened() != SettingsStore::Opened::Unavailable) return "not unavailable";
                                 if (s->getInt(kBest) != 321) return "the bests are not shown";
                                 return {};
                             }),
              "");
    chmod(db.c_str(), 0600);
    EXPECT_TRUE(damagedFiles(dir.path).empty());
    EXPECT_EQ(SettingsStore::open(dir.path)->howOpened(), SettingsStore::Opened::Existing);
}

TEST(SettingsRecovery, AReadOnlyFolderShowsTheBestsAndSavesNothing) {
    QuietLog quiet;
    test::TempDir dir;
    const fs::path data = dir / "data";
    {
        auto s = SettingsStore::open(data);
        s->setInt(kBest, 321);
    }
    chmod(dir.path.c_str(), 0755);
    chmod(data.c_str(), 0555);
    // Is given the parent folder, because the helper sets its folder to 0777 when run as root and
    // data has to stay at 0555.
    EXPECT_EQ(asOrdinaryUser(dir.path,
                             [&]() -> std::string {
                                 auto s = SettingsStore::open(data);
                                 if (s->howOpened() != SettingsStore::Opened::ReadOnly) return "not read-only";
                                 if (s->getInt(kBest) != 321) return "the bests are not shown";
                                 s->setInt(kBest, 400);
                                 s->flush();
                                 if (s->getInt(kBest) != 400) return "a write is not kept in memory";
                                 const auto& lines = eng::Log::instance().captured();
                                 if (lines.size() != 1 || lines[0].find("progress will not be saved") == std::string::npos)
                                     return "not said once";
                                 return {};
                             }),
              "");
    chmod(data.c_str(), 0755);
    EXPECT_TRUE(damagedFiles(data).empty());
    EXPECT_EQ(SettingsStore::open(data)->getInt(kBest), 321);
}

TEST(SettingsRecovery, OutOfRangeIntegersAreClampedNotWrapped) {
    QuietLog quiet;
    test::TempDir dir;
    SettingsStore::open(dir.path);
    // With wrapping, 4294967296 (2^32) would read as 0 and 2147483648 as -2147483648. 2147483647
    // itself fits and comes back unchanged.
    const struct {
        const char* stored;
        std::int32_t read;
    } cases[] = {
        {"9223372036854775807", std::numeric_limits<std::int32_t>::max()},
        {"4294967296", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483649", std::numeric_limits<std::int32_t>::min()},
        {"-9223372036854775808", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(sqlExec(dir / "settings.db",
                            std::string("INSERT INTO settings VALUES('k") + c.stored + "', " + c.stored + ", NULL)"));
    auto s = SettingsStore::open(dir.path);
    for (const auto& c : cases) EXPECT_EQ(s->getInt(std::string("k") + c.stored), c.read) << c.stored;
}

TEST(SettingsRecovery, AFullDiskIsNeverDamage) {
    // Has to come before the first open: a connection keeps the VFS that it was opened with.
    test::FullDiskVfs::install();
    QuietLog quiet;
    test::TempDir dir;
    makeStoreWithBackup(dir.path, 321);
    const std::string backupBefore = test::readFile(dir / "settings.db.bak");
    test::FullDiskVfs::full = true;
    {
        auto s = SettingsStore::open(dir.path);
        EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Existing);
        EXPECT_EQ(s->getInt(kBest), 321);
        s->setInt(kBest, 400);
        s->setInt(kBest, 401);
        for (int frame = 0; frame < 3; ++frame) s->flush();
        EXPECT_FALSE(s->writable());
        EXPECT_EQ(s->getInt(kBest), 401);
        // Asked for while nothing can be written; the request has to survive until the first flush
        // that succeeds.
        s->requestBackup();
        s->flush();
        s->waitForBackup();
        int cannotWrite = 0;
        for (const auto& line : quiet.lines()) cannotWrite += line.find("cannot write") != std::string::npos;
        EXPECT_EQ(cannotWrite, 1) << "said once";
        EXPECT_TRUE(test::readFile(dir / "settings.db.bak") == backupBefore) << "the backup is never half-replaced";
        EXPECT_FALSE(fileExists(dir / "settings.db.bak-wal"));
        EXPECT_FALSE(fileExists(dir / "settings.db.bak-shm"));
        for (const auto& e : fs::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
        test::FullDiskVfs::full = false;
        s->flush();
        EXPECT_TRUE(s->writable()) << "retried once there is room";
        EXPECT_TRUE(s->waitForBackup()) << "and the game over's backup follows";
    }
    EXPECT_TRUE(damagedFiles(dir.path).empty());
    EXPECT_EQ(backupBest(dir.path), 401);
    EXPECT_EQ(SettingsStore::open(dir.path)->getInt(kBest), 401);
}

TEST(SettingsRecovery, ARestoreOnAFullDiskLeavesNoHalfFileAndIsRetried) {
    test::FullDiskVfs::install();
    QuietLog quiet;
    test::TempDir dir;
    makeStoreWithBackup(dir.path, 321);
    const fs::path db = dir / "settings.db";
    // 4096 bytes of x have no SQLite header, so the store is damaged rather than merely
    // unreadable.
    test::writeFile(db, std::string(4096, 'x'));
    test::FullDiskVfs::full = true;
    {
        auto s = SettingsStore::open(dir.path);
        EXPECT_EQ(s->getInt(kBest), 321) << "the backup's values while the disk is full";
        EXPECT_FALSE(fileExists(db)) << "no empty or half-copied store";
        for (const auto& e : fs::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
        // Set while there is no store file, this has to end up beside the restored 321.
        s->setInt("soundTap", 1);
        s->flush();
        test::FullDiskVfs::full = false;
        // The retry need not come at the first flush, so up to 200 frames are allowed and the loop
        // stops at success.
        for (int frame = 0; frame < 200 && !s->writable(); ++frame) s->flush();
        EXPECT_TRUE(s->writable()) << "the restore is retried";
    }
    auto s = SettingsStore::open(dir.path);
    EXPECT_EQ(s->howOpened(), SettingsStore::Opened::Existing);
    EXPECT_EQ(s->getInt(kBest), 321);
    EXPECT_EQ(s->getInt("soundTap"), 1);
    EXPECT_EQ(damagedFiles(dir.path).size(), 1u);
}

}  // namespace
