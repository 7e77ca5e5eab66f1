#include "engine/store/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteHeap.h"
#include "engine/store/StoreFiles.h"

namespace fs = std::filesystem;
using namespace eng::storefiles;

namespace eng {

namespace {

void step(const char* name) {
    if (SettingsStore::stepHook) SettingsStore::stepHook(name);
}

fs::path backupOf(const fs::path& p) { return p.string() + ".bak"; }

/// A damaged backup is kept aside, like a damaged store, before anything takes its name.
/// False when it cannot be moved: then it must not be replaced either.
bool moveBackupAside(const fs::path& bak, const std::string& why) {
    const fs::path aside = moveAside(bak);
    log("settings store: " + bak.string() + " " + why + "; " +
        (aside.empty() ? std::string("it cannot be moved aside") : "moved it aside as " + aside.filename().string()));
    return !aside.empty();
}

/// Values of p for showing when the store cannot be used for saving; false when unreadable.
bool readFrom(const fs::path& p, std::map<std::string, SettingsStore::Value, std::less<>>& out) {
    for (Access access : {Access::Live, Access::Immutable}) {  // a read-only folder cannot hold a WAL file's index
        if (checkFile(p, access).health != Health::Sound) continue;
        int rc = SQLITE_OK;
        sqlite3* db = openDb(uriFor(p, access == Access::Immutable), SQLITE_OPEN_READONLY, rc);
        std::map<std::string, SettingsStore::Value, std::less<>> values;
        if (db) rc = readValues(db, values);
        sqlite3_close(db);
        if (db && rc == SQLITE_OK) {
            out = std::move(values);
            return true;
        }
    }
    return false;
}

/// Puts a copy of the good backup (or a new empty store) in place at p; an SQLite result code.
int restoreOrCreate(const fs::path& p, bool fromBackup) {
    const fs::path tmp = tempBeside(p, fromBackup ? "restore" : "new");
    const int rc = fromBackup ? copyInto(uriFor(backupOf(p), true), tmp, Journal::Wal) : createInto(tmp);
    if (rc != SQLITE_OK) return rc;
    step(fromBackup ? "restore-synced" : "create-synced");
    if (!install(tmp, p, true)) return SQLITE_CANTOPEN;
    step(fromBackup ? "restored" : "created");
    return SQLITE_OK;
}

/// Copies the live store over its backup through a synced temporary file (run by the job runner).
/// A copy that fails the check is never installed.
bool writeBackup(const fs::path& p) {
    const fs::path bak = backupOf(p);
    const fs::path tmp = tempBeside(bak, "new");
    if (copyInto(uriFor(p, false), tmp, Journal::Rollback) != SQLITE_OK) return false;
    step("backup-synced");
    if (!install(tmp, bak, false)) return false;
    step("backup-renamed");
    return true;
}

/// Whether a start should copy a sound store over its backup (checked as `health`). A backup that
/// holds what the store holds already is left alone, so a start after a game over (which refreshed
/// it) or after a run that changed nothing writes and syncs nothing. One with keys the store lacks
/// (the store was replaced or lost) is kept until the player's next game over replaces it.
bool backupNeedsRefresh(const fs::path& bak, Health health,
                        const std::map<std::string, SettingsStore::Value, std::less<>>& values) {
    if (health == Health::Missing || health == Health::Damaged) return !values.empty();  // none now
    if (health != Health::Sound) return false;
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(bak, true), SQLITE_OPEN_READONLY, rc);
    std::map<std::string, SettingsStore::Value, std::less<>> old;
    if (db) rc = readValues(db, old);
    sqlite3_close(db);
    if (!db || rc != SQLITE_OK || old == values) return false;
    return std::all_of(old.begin(), old.end(), [&](const auto& entry) { return values.count(entry.first) > 0; });
}

constexpr int kFlushesBetweenRetries = 120;  // about 2 s of frames between attempts to open or put the file in place
constexpr int kMaxRecoveries = 3;            // a file that keeps failing commits is not moved aside forever

std::string quoted(const std::vector<std::string>& keys) {
    std::string out;
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) out += (i ? ", \"" : "\"") + keys[i] + "\"";
    if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
    return out;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->jobs_ = std::make_unique<ThreadJobRunner>();
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& dir, std::unique_ptr<JobRunner> jobs) {
    useRecycledSqliteHeap();  // before SQLite's first use: the frame's commits then take nothing from the heap
    auto store = inMemory();
    if (jobs) store->jobs_ = std::move(jobs);
    const fs::path p = dir / kFileName;
    const fs::path bak = backupOf(p);
    store->path_ = p;
    store->problem_ = "no folder";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        log("settings store: cannot open " + p.string() + "; this run's settings will not be saved");
        return store;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        // Nothing can be moved, restored or saved here, but the player still sees their progress.
        store->opened_ = Opened::ReadOnly;
        store->problem_ = "read-only folder";
        if (!readFrom(p, store->values_)) readFrom(bak, store->values_);
        log("settings store: " + dir.string() + " is read-only; progress will not be saved this run");
        return store;
    }
    removeStaleTemps(p);
    if (const fs::path wal = moveOrphanWal(p); !wal.empty())
        log("settings store: " + p.string() + "-wal had no database beside it; moved it aside as " +
            wal.filename().string());
    store->tracking_ = true;
    store->connect(true);
    return store;
}

void SettingsStore::say(const std::string& line) {
    if (line == said_) return;
    said_ = line;
    log(line);
}

void SettingsStore::wait(const std::string& why) {
    pending_ = true;
    writeFailed_ = true;
    flushesUntilRetry_ = kFlushesBetweenRetries;
    problem_ = why;
}

void SettingsStore::backupUnreadable(const std::string& why) {
    backupAllowed_ = false;  // what we cannot read we do not replace
    if (backupUnreadableSaid_) return;
    backupUnreadableSaid_ = true;
    log("settings store: " + backupOf(path_).string() + " " + why + "; it is kept as it is and not refreshed");
}

bool SettingsStore::connect(bool atStart) {
    const fs::path& p = path_;
    const fs::path bak = backupOf(p);
    const int busyMs = atStart ? 100 : 0;  // once play has begun no frame waits for a lock
    Check live = checkFile(p, Access::Live, busyMs);
    if (live.health == Health::Damaged && hasWal(p) && checkFile(p, Access::Immutable, busyMs).health == Health::Sound) {
        // The file alone is a sound store and only its -wal makes it damaged or foreign: the -wal is
        // another database's (a copied or restored file meeting an old -wal), not ours to replay.
        // SQLite links a -wal to its file by name alone, so this is the one sign there is.
        if (const fs::path aside = moveWalAside(p); !aside.empty()) {
            log("settings store: " + p.string() + "-wal does not belong to " + p.filename().string() +
                " (with it the store " + live.why + "); moved it aside as " + aside.filename().string());
            live = checkFile(p, Access::Live, busyMs);
        }
    }
    if (live.health == Health::Unavailable) {
        // Locked, unreadable or not openable yet says nothing about the contents: leave the file alone.
        if (atStart) {
            opened_ = Opened::Unavailable;
            if (!readFrom(p, values_)) readFrom(bak, values_);
        }
        wait(live.why);
        say("settings store: " + p.string() + " " + live.why +
            "; left it as it is, progress waits in memory and is saved once the file can be used");
        return false;
    }

    Opened how = Opened::Existing;
    Health backupHealth = Health::Unavailable;  // at a start with a sound store: what its backup was
    if (live.health == Health::Sound) {
        const Check b = checkFile(bak, Access::Immutable);
        backupAllowed_ = true;
        backupHealth = b.health;
        if (b.health == Health::Unavailable) backupUnreadable(b.why);
        if (b.health == Health::Damaged) backupAllowed_ = moveBackupAside(bak, b.why);
    } else {
        // A restored store is the backup; a fresh one holds nothing worth a copy.
        backupAllowed_ = true;
        if (!replaceLive(live, atStart, how)) return false;
    }

    std::map<std::string, Value, std::less<>> loaded;
    if (const int rc = attach(loaded); rc != SQLITE_OK) {
        // The disk is nearly full (no room for the -wal index), most likely.
        if (atStart) {
            opened_ = Opened::Unavailable;
            if (!readFrom(p, values_)) readFrom(bak, values_);
        }
        wait(std::string("cannot open it (") + sqlite3_errstr(rc) + ")");
        say("settings store: cannot open " + p.string() + " (" + sqlite3_errstr(rc) +
            "); progress waits in memory and is saved once it can be opened");
        return false;
    }
    pending_ = false;
    writeFailed_ = false;
    said_.clear();
    if (atStart || opened_ == Opened::Unavailable) opened_ = how;
    if (atStart) {
        values_ = std::move(loaded);
    } else {
        // This copy's values stay as the game has seen them (an Add key's difference is taken
        // from them); what only the file has is added.
        values_.merge(loaded);
    }
    // Another program holding the write lock (the sqlite3 tool's BEGIN EXCLUSIVE, say) lets us read
    // but not write; say so now, not at the first game over.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        writeFailed_ = true;
        problem_ = sqlite3_errstr(sqlite3_extended_errcode(db_));
        log("settings store: " + p.string() + " is in use by another program (" + problem_ +
            "); progress waits in memory and is saved once it is free");
    }
    if (atStart && backupAllowed_ && backupNeedsRefresh(bak, backupHealth, values_)) startBackup();
    return true;
}

bool SettingsStore::replaceLive(const Check& live, bool atStart, Opened& how) {
    const fs::path& p = path_;
    const fs::path bak = backupOf(p);
    fs::path aside;
    if (live.health == Health::Damaged) {
        aside = moveAside(p);
        if (aside.empty()) {
            if (atStart) readFrom(bak, values_);
            wait(live.why);
            say("settings store: " + p.string() + " " + live.why +
                " and cannot be moved aside; progress waits in memory and is saved once it can be");
            return false;
        }
        step("aside");
    }
    const Check b = checkFile(bak, Access::Immutable);
    std::string note;
    const bool fromBackup = b.health == Health::Sound;
    if (fromBackup) {
        how = Opened::RestoredBackup;
        note = "restored the last good backup";
    } else {
        how = live.health == Health::Missing ? Opened::Fresh : Opened::FreshAfterDamage;
        if (b.health == Health::Damaged) backupAllowed_ = moveBackupAside(bak, b.why);
        if (b.health == Health::Unavailable) backupUnreadable(b.why);
        note = "no good backup, started a fresh store";
    }
    const int rc = restoreOrCreate(p, fromBackup);
    if (rc != SQLITE_OK) {
        // Disk full, most likely: play on with what the backup holds and try again later.
        if (atStart) {
            if (fromBackup) readFrom(bak, values_);
            opened_ = how;
        }
        wait(std::string("cannot put ") + (fromBackup ? "the backup" : "a fresh store") + " in place (" +
             sqlite3_errstr(rc) + ")");
        note = std::string("cannot put ") + (fromBackup ? "the backup" : "a fresh store") + " in place yet (" +
               sqlite3_errstr(rc) + "); keeping the values in memory and retrying";
    }
    if (live.health == Health::Damaged)
        log("settings store: " + p.string() + " " + live.why + "; moved it aside as " + aside.filename().string() + " and " +
            note);
    else if (fromBackup || rc != SQLITE_OK || b.health != Health::Missing)
        say("settings store: " + p.string() + " is missing; " + note);
    return rc == SQLITE_OK;
}

int SettingsStore::attach(std::map<std::string, Value, std::less<>>& loaded) {
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(path_, false), SQLITE_OPEN_READWRITE, rc, pending_ ? 0 : 100);
    if (!db) return rc;
    auto fail = [&](int code) {
        for (sqlite3_stmt*& st : st_) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close(db);
        return code;
    };
    // WAL with synchronous=NORMAL: every commit survives a crash of the game; only a power cut may
    // lose the last moments. Files this store puts in place are in WAL mode already; an older or
    // hand-made one is switched here (a kill during the switch leaves a hot journal, which the
    // next start's read-write check rolls back). A file that cannot switch (disk full) stays in
    // rollback mode, which is just as safe.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if ((rc = readValues(db, loaded)) != SQLITE_OK) return fail(rc);
    // Stored integers are clamped into 32 bits before a merge, as reading does, so a sum never
    // overflows SQLite's 64-bit integers; an Add key never goes below what this copy has seen.
    static constexpr const char* kSql[kStatements] = {
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL) "
        "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL) "
        "ON CONFLICT(key) DO UPDATE SET int_value = max(excluded.int_value, CASE WHEN typeof(int_value) = 'integer' "
        "THEN min(int_value, 2147483647) ELSE excluded.int_value END), text_value = NULL",
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL) "
        "ON CONFLICT(key) DO UPDATE SET int_value = max(excluded.int_value, min(2147483647, ?3 + CASE WHEN "
        "typeof(int_value) = 'integer' THEN max(-2147483648, min(int_value, 2147483647)) ELSE 0 END)), "
        "text_value = NULL",
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2) "
        "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
        "BEGIN IMMEDIATE",
        "COMMIT",
    };
    for (int i = 0; i < kStatements; ++i)
        if ((rc = sqlite3_prepare_v2(db, kSql[i], -1, &st_[i], nullptr)) != SQLITE_OK) return fail(rc);
    // From now on a lock held by someone else is never waited for: the frame goes on and the
    // writes are retried by the next flush.
    sqlite3_busy_timeout(db, 0);
    db_ = db;
    return SQLITE_OK;
}

void SettingsStore::detach() {
    for (sqlite3_stmt*& st : st_) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SettingsStore::~SettingsStore() {
    flush();
    waitForBackup();
    detach();
}

void SettingsStore::setMerge(std::string_view key, Merge how) { merges_[std::string(key)] = how; }

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t missing) const {
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return missing;
}

std::string SettingsStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    std::int64_t before = 0;
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else if (auto* v = std::get_if<std::int32_t>(&it->second)) {
        if (*v == value) return;  // unchanged: nothing to commit
        before = *v;
        *v = value;
    } else {
        it->second = value;
    }
    markDirty(*it, before);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::string(value)).first;
    } else if (auto* v = std::get_if<std::string>(&it->second)) {
        if (*v == value) return;
        v->assign(value);
    } else {
        it->second = std::string(value);
    }
    markDirty(*it, 0);
}

void SettingsStore::markDirty(const Entry& e, std::int64_t base) {
    if (!tracking_) {
        neverSaved_.insert(&e);
        return;
    }
    for (const Dirty& d : dirty_)
        if (d.entry == &e) return;  // keeps the value before the first write since the last commit
    dirty_.push_back({&e, base});
}

std::vector<std::string> SettingsStore::unsaved() const {
    std::vector<std::string> keys;
    for (const Dirty& d : dirty_) keys.push_back(d.entry->first);
    for (const Entry* e : neverSaved_) keys.push_back(e->first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void SettingsStore::flush() {
    bool wrote = false;
    if (pending_ && --flushesUntilRetry_ <= 0 && !connect(false)) flushesUntilRetry_ = kFlushesBetweenRetries;
    if (db_ && !dirty_.empty()) wrote = commitNow();
    if (backupRequested_ && !backupAllowed_) backupRequested_ = false;
    if (backupRequested_ && db_ && dirty_.empty()) {
        startBackup();
        wrote = true;
    }
    if (!backupRunning_ && !backupOk_ && !backupFailureSaid_) {
        backupFailureSaid_ = true;
        log("settings store: cannot refresh the backup " + backupOf(path_).string() + "; the last one is kept");
    }
    if (wrote && onCommitted_) onCommitted_();
}

bool SettingsStore::commitNow() {
    const int rc = commitDirty();
    if (rc == SQLITE_OK) {
        dirty_.clear();
        writeFailed_ = false;
        return true;
    }
    problem_ = sqlite3_errstr(rc);
    if (isDamageCode(rc) && recoveries_ < kMaxRecoveries) {
        // The file is not what it seemed (damaged under us, replaced, read-only, a schema that is
        // not ours): not a reason to retry the same commit, but to recover the file as a start does.
        ++recoveries_;
        detach();
        log("settings store: cannot write to " + path_.string() + " (" + problem_ + "); checking the file again");
        tracking_ = true;
        if (connect(false)) {
            // Whatever the file now holds, it must hold everything this copy has (merged as declared).
            for (const Entry& e : values_) {
                const auto* v = std::get_if<std::int32_t>(&e.second);
                markDirty(e, v ? *v : 0);
            }
        }
        return false;
    }
    if (!writeFailed_) {
        writeFailed_ = true;  // said once; the game keeps the values in memory
        log("settings store: cannot write to " + path_.string() + " (" + problem_ +
            "); keeping changes in memory and retrying");
    }
    return false;
}

int SettingsStore::commitDirty() {
    // The failing call's own code: what a ROLLBACK leaves behind would name the wrong error.
    auto finish = [](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    };
    if (const int rc = finish(st_[kBegin]); rc != SQLITE_OK) return rc;
    for (const Dirty& d : dirty_) {
        const Entry& e = *d.entry;
        sqlite3_stmt* st = nullptr;
        if (const auto* v = std::get_if<std::int32_t>(&e.second)) {
            const auto merge = merges_.find(e.first);
            const Merge how = merge == merges_.end() ? Merge::Replace : merge->second;
            st = st_[how == Merge::Max ? kPutMax : how == Merge::Add ? kPutAdd : kPutInt];
            sqlite3_bind_int64(st, 2, *v);
            if (how == Merge::Add) sqlite3_bind_int64(st, 3, *v - d.base);
        } else {
            st = st_[kPutText];
            const std::string& t = std::get<std::string>(e.second);
            sqlite3_bind_text(st, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        sqlite3_bind_text(st, 1, e.first.data(), static_cast<int>(e.first.size()), SQLITE_STATIC);
        const int rc = finish(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
    }
    const int rc = finish(st_[kCommit]);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void SettingsStore::flushBeforeExit(std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    for (;;) {
        if (pending_) connect(false);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (db_ && !dirty_.empty()) {
            // The one place the store waits for a lock: the game is ending, no frame is waiting.
            sqlite3_busy_timeout(db_, static_cast<int>(std::max<std::int64_t>(0, left.count())));
            commitNow();
            if (db_) sqlite3_busy_timeout(db_, 0);
        }
        if (dirty_.empty() || !tracking_ || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(50)));
    }
    if (const std::vector<std::string> keys = unsaved(); !keys.empty() && !path_.empty())
        log("settings store: not saved to " + path_.string() + " (" + problem_ + "): " + quoted(keys));
}

void SettingsStore::startBackup() {
    if (backupRunning_) return;  // asked again while one runs: the next flush starts it
    backupRequested_ = false;
    backupRunning_ = true;
    jobs_->start([this, p = path_] {
        backupOk_ = writeBackup(p);
        backupRunning_ = false;
    });
}

bool SettingsStore::waitForBackup() {
    jobs_->wait();
    if (backupRequested_ && backupAllowed_ && db_ && dirty_.empty()) {  // asked for while the last one ran
        startBackup();
        jobs_->wait();
    }
    return backupOk_;
}

void Engine::setStore(SettingsStore* s) {
    store_ = s;
    storeCommit_ = s;
}

}  // namespace eng
