#include "engine/store/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <set>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
    for (bool immutable : {false, true}) {  // a read-only folder cannot hold a WAL file's index
        if (checkFile(p, immutable).health != Health::Sound) continue;
        int rc = SQLITE_OK;
        sqlite3* db = openDb(uriFor(p, immutable), SQLITE_OPEN_READONLY, rc);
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
    const int rc = fromBackup ? copyInto(uriFor(backupOf(p), true), tmp) : createInto(tmp);
    if (rc != SQLITE_OK) return rc;
    step(fromBackup ? "restore-synced" : "create-synced");
    if (!install(tmp, p, true)) return SQLITE_CANTOPEN;
    step(fromBackup ? "restored" : "created");
    return SQLITE_OK;
}

/// Copies the live store over its backup through a synced temporary file (run by the job runner).
bool writeBackup(const fs::path& p) {
    const fs::path bak = backupOf(p);
    const fs::path tmp = tempBeside(bak, "new");
    if (copyInto(uriFor(p, false), tmp) != SQLITE_OK) return false;
    step("backup-synced");
    if (!install(tmp, bak, false)) return false;
    step("backup-renamed");
    return true;
}

/// What a sound store may do with its backup: replace it, and (a sound backup) keep it instead
/// while it holds keys the store lacks.
struct BackupVerdict {
    bool mayReplace = true;
    bool keepIfRicher = false;
};

BackupVerdict judgeBackup(const fs::path& bak) {
    const Check b = checkFile(bak, true);
    if (b.health == Health::Unavailable) return {false, false};  // what we cannot read we do not replace
    if (b.health == Health::Damaged) return {moveBackupAside(bak, b.why), false};
    if (b.health == Health::Sound) return {true, true};  // decided once the store's own values are read
    return {};
}

constexpr int kFlushesBetweenRetries = 120;  // about 2 s of frames between attempts to put the file in place

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->jobs_ = std::make_unique<ThreadJobRunner>();
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& dir, std::unique_ptr<JobRunner> jobs) {
    auto store = inMemory();
    if (jobs) store->jobs_ = std::move(jobs);
    const fs::path p = dir / kFileName;
    const fs::path bak = backupOf(p);
    store->path_ = p;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        log("settings store: cannot open " + p.string() + "; this run's settings will not be saved");
        return store;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        // Nothing can be moved, restored or saved here, but the player still sees their progress.
        store->opened_ = Opened::ReadOnly;
        if (!readFrom(p, store->values_)) readFrom(bak, store->values_);
        log("settings store: " + dir.string() + " is read-only; progress will not be saved this run");
        return store;
    }
    removeStaleTemps(p);
    moveOrphanWal(p);

    const Check live = checkFile(p, false);
    if (live.health == Health::Unavailable) {
        // Locked or unreadable says nothing about the contents: leave the file alone.
        store->opened_ = Opened::Unavailable;
        readFrom(bak, store->values_);
        log("settings store: " + p.string() + " " + live.why + "; left it as it is, this run's settings will not be saved");
        return store;
    }

    Opened how = Opened::Existing;
    bool refreshBackup = true;
    bool keepRicherBackup = false;
    if (live.health == Health::Sound) {
        const BackupVerdict verdict = judgeBackup(bak);
        store->backupAllowed_ = verdict.mayReplace;
        keepRicherBackup = verdict.keepIfRicher;
    } else {
        store->backupAllowed_ = true;
        if (!store->replaceLive(p, live, how, refreshBackup)) return store;
    }

    if (std::string error; !store->attach(p, error)) {
        if (!readFrom(p, store->values_)) readFrom(bak, store->values_);
        store->opened_ = Opened::MemoryOnly;
        log("settings store: cannot open " + p.string() + "; this run's settings will not be saved");
        return store;
    }
    store->opened_ = how;
    if (keepRicherBackup) {
        // A backup with keys the store lacks (the store was replaced or lost) is kept until the
        // player's next game over replaces it.
        std::map<std::string, Value, std::less<>> old;
        if (readFrom(bak, old))
            for (const auto& entry : old) refreshBackup = refreshBackup && store->values_.count(entry.first) > 0;
    }
    if (refreshBackup && store->backupAllowed_) store->startBackup();
    return store;
}

bool SettingsStore::replaceLive(const fs::path& p, const Check& live, Opened& how, bool& refreshBackup) {
    const fs::path bak = backupOf(p);
    fs::path aside;
    if (live.health == Health::Damaged) {
        aside = moveAside(p);
        if (aside.empty()) {
            readFrom(bak, values_);
            log("settings store: " + p.string() + " " + live.why +
                " and cannot be moved aside; this run's settings will not be saved");
            return false;
        }
        step("aside");
    }
    const Check b = checkFile(bak, true);
    std::string note;
    const bool fromBackup = b.health == Health::Sound;
    if (fromBackup) {
        how = Opened::RestoredBackup;
        refreshBackup = false;  // it is the backup
        note = "restored the last good backup";
    } else {
        how = live.health == Health::Missing ? Opened::Fresh : Opened::FreshAfterDamage;
        if (b.health == Health::Damaged) backupAllowed_ = moveBackupAside(bak, b.why);
        if (b.health == Health::Unavailable) backupAllowed_ = false;
        note = "no good backup, started a fresh store";
    }
    if (const int rc = restoreOrCreate(p, fromBackup); rc != SQLITE_OK) {
        // Disk full, most likely: play on with what the backup holds and try again later.
        if (fromBackup) readFrom(bak, values_);
        restorePending_ = true;
        tracking_ = true;
        opened_ = how;
        writeFailed_ = true;
        note = std::string("cannot put ") + (fromBackup ? "the backup" : "a fresh store") + " in place yet (" +
               sqlite3_errstr(rc) + "); keeping the values in memory and retrying";
    }
    if (live.health == Health::Damaged)
        log("settings store: " + p.string() + " " + live.why + "; moved it aside as " + aside.filename().string() + " and " +
            note);
    else if (fromBackup || restorePending_ || b.health != Health::Missing)
        log("settings store: " + p.string() + " is missing; " + note);
    return !restorePending_;
}

bool SettingsStore::attach(const fs::path& p, std::string& error) {
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(p, false), SQLITE_OPEN_READWRITE, rc);
    auto fail = [&](int code) {
        error = sqlite3_errstr(code);
        sqlite3_finalize(putInt_);
        sqlite3_finalize(putText_);
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        putInt_ = putText_ = begin_ = commit_ = nullptr;
        sqlite3_close(db);
        return false;
    };
    if (!db) return fail(rc);
    // WAL with synchronous=NORMAL: every commit survives a crash of the game; only a power cut may
    // lose the last moments. A file that cannot switch (disk full) stays in rollback mode, which
    // is just as safe.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    std::map<std::string, Value, std::less<>> loaded;
    if ((rc = readValues(db, loaded)) != SQLITE_OK) return fail(rc);
    const char* upsertInt =
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL) "
        "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
    const char* upsertText =
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2) "
        "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";
    if ((rc = sqlite3_prepare_v2(db, upsertInt, -1, &putInt_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, upsertText, -1, &putText_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db, "COMMIT", -1, &commit_, nullptr)) != SQLITE_OK)
        return fail(rc);
    // From now on a lock held by someone else is never waited for: the frame goes on and the
    // writes are retried by the next flush.
    sqlite3_busy_timeout(db, 0);
    if (!restorePending_) values_ = std::move(loaded);
    db_ = db;
    tracking_ = true;
    return true;
}

SettingsStore::~SettingsStore() {
    flush();
    waitForBackup();
    sqlite3_finalize(putInt_);
    sqlite3_finalize(putText_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    if (db_) sqlite3_close(db_);
}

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
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), value).first;
    } else if (auto* v = std::get_if<std::int32_t>(&it->second); v && *v == value) {
        return;  // unchanged: nothing to commit
    } else {
        it->second = value;
    }
    markDirty(*it);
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
    markDirty(*it);
}

void SettingsStore::markDirty(const Entry& e) {
    if (!tracking_) return;
    for (const Entry* d : dirty_)
        if (d == &e) return;
    dirty_.push_back(&e);
}

void SettingsStore::flush() {
    bool wrote = false;
    if (restorePending_ && --flushesUntilRetry_ <= 0) tryReattach();
    if (db_ && !dirty_.empty()) {
        if (commitDirty()) {
            dirty_.clear();
            writeFailed_ = false;
            wrote = true;
        } else if (!writeFailed_) {
            writeFailed_ = true;  // said once; the game keeps the values in memory
            log("settings store: cannot write to " + path_.string() + " (" + sqlite3_errstr(sqlite3_extended_errcode(db_)) +
                "); keeping changes in memory and retrying");
        }
    }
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

bool SettingsStore::commitDirty() {
    auto finish = [](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    if (!finish(begin_)) return false;
    for (const Entry* e : dirty_) {
        const bool isInt = std::holds_alternative<std::int32_t>(e->second);
        sqlite3_stmt* st = isInt ? putInt_ : putText_;
        sqlite3_bind_text(st, 1, e->first.data(), static_cast<int>(e->first.size()), SQLITE_STATIC);
        if (isInt) {
            sqlite3_bind_int64(st, 2, std::get<std::int32_t>(e->second));
        } else {
            const std::string& t = std::get<std::string>(e->second);
            sqlite3_bind_text(st, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        const bool ok = finish(st);
        sqlite3_clear_bindings(st);
        if (!ok) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (finish(commit_)) return true;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void SettingsStore::tryReattach() {
    flushesUntilRetry_ = kFlushesBetweenRetries;
    const bool fromBackup = opened_ == Opened::RestoredBackup;
    std::error_code ec;
    if (!fs::exists(path_, ec) && restoreOrCreate(path_, fromBackup) != SQLITE_OK) return;
    std::string error;
    if (!attach(path_, error)) return;
    // Memory holds the backup's values plus this run's writes; write them all into the new file.
    restorePending_ = false;
    dirty_.clear();
    for (const Entry& e : values_) dirty_.push_back(&e);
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
