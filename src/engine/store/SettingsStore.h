#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/core/FrameCommitter.h"
#include "engine/store/JobRunner.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

namespace storefiles {
struct Check;
}

/// The persistent key-value settings store: text keys to 32-bit integers or texts, in SQLite
/// (`settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)`, exactly one
/// value set per row). Reads come from memory; writes are collected and committed together by
/// flush(), which the engine calls once at the end of every frame, so a frame pays at most one
/// commit and a kill loses nothing older than the last frame.
///
/// Opening checks the file. A damaged, empty or foreign file is moved aside as
/// `settings.db.damaged-<UTC timestamp>` (never deleted or overwritten); the last good backup
/// `settings.db.bak` is restored if it checks out, else a fresh store starts. A missing file is
/// restored from a good backup too. A file that is locked, unreadable or in a read-only folder is
/// not damage: it is left alone and read if it can be, and opening is tried again every couple of
/// seconds while the values wait in memory. One log line says which. Every step that puts a file
/// in place writes a temporary file beside it, syncs it and renames it.
///
/// Several copies of the game may share one store: keys declared Max or Add are merged with what
/// is stored when committed (in the same transaction), so copies add up instead of overwriting.
class SettingsStore : public FrameCommitter {
public:
    using Value = std::variant<std::int32_t, std::string>;

    /// How a committed integer meets the value already stored by another copy of the game.
    enum class Merge {
        Replace,  ///< the last writer wins (settings, selections)
        Max,      ///< the larger one stays (best scores)
        Add,      ///< what this copy added since its last commit is added to what is stored (counters)
    };

    enum class Opened {
        Fresh,
        Existing,
        RestoredBackup,
        FreshAfterDamage,
        MemoryOnly,
        ReadOnly,     ///< the folder is read-only: values shown, nothing saved this run
        Unavailable,  ///< locked, unreadable or cannot be opened yet: left alone, retried while values wait in memory
    };

    /// Opens `dir/settings.db`, creating the folder and the file if needed. Never fails: if the
    /// file cannot be used at all the store lives in memory for this run (and says so in the log).
    /// `jobs` runs the backup refresh (default: a worker thread).
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& dir, std::unique_ptr<JobRunner> jobs = nullptr);
    /// A store that is never written to disk (tests, or when no folder can be had).
    static std::unique_ptr<SettingsStore> inMemory();
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t missing = 0) const;
    void setInt(std::string_view key, std::int32_t value);
    /// The empty text when missing (or stored as an integer).
    std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);

    /// Declares how key is merged on commit (Replace unless declared). Declare before the first flush.
    void setMerge(std::string_view key, Merge how);

    /// Commits every write since the last flush in one transaction. Never waits for a lock: what
    /// cannot be committed now (busy, disk full) stays in memory and is retried by the next flush.
    /// A commit that fails because the file is damaged, read-only or not ours runs the recovery of
    /// open() again instead, and writes every value this copy holds into the recovered store.
    void flush() override;
    /// At exit: keeps trying to commit (or to open the file) for up to `patience`, waiting for a
    /// lock; what is still not saved then is named in the log and by unsaved().
    void flushBeforeExit(std::chrono::milliseconds patience = std::chrono::seconds(2));
    /// Keys written this run whose values are not in the file (sorted).
    std::vector<std::string> unsaved() const;
    /// Refreshes `settings.db.bak` from the store once the pending writes are committed (at the
    /// next flush), through the job runner: a copy through SQLite's backup API into a temporary file,
    /// synced and renamed over the backup.
    void requestBackup() { backupRequested_ = true; }
    /// Waits for a running backup refresh; true when the last one succeeded (tests, shutdown).
    bool waitForBackup();
    /// Called at the end of every flush that put something on disk (writes committed, or a backup
    /// refresh started there), e.g. to copy the files to storage that does not see them otherwise.
    void setOnCommitted(std::function<void()> callback) { onCommitted_ = std::move(callback); }

    const std::map<std::string, Value, std::less<>>& entries() const { return values_; }
    Opened howOpened() const { return opened_; }
    const std::filesystem::path& path() const { return path_; }
    /// False while some value could not be written; values are still kept in memory.
    bool writable() const { return db_ != nullptr && !writeFailed_; }
    /// Writes not yet committed.
    std::size_t pendingWrites() const { return dirty_.size(); }

    static constexpr const char* kFileName = "settings.db";

    /// Crash tests only: called with the name of each step of recovery and backup as it completes
    /// ("aside", "restore-synced", "restored", "create-synced", "created", "backup-synced",
    /// "backup-renamed"), so a child process can be killed exactly there.
    static inline void (*stepHook)(const char* step) = nullptr;

private:
    using Entry = std::map<std::string, Value, std::less<>>::value_type;
    /// A key written since the last commit, with its integer value before that first write (what
    /// an Add key's commit adds is the difference).
    struct Dirty {
        const Entry* entry;
        std::int64_t base;
    };

    SettingsStore() = default;
    /// Makes the file usable for saving: recovers a missing or damaged one, attaches to it. False
    /// (and the store waits, retrying from flush) when it cannot yet. `atStart` also loads the
    /// values to show, and refreshes a backup that does not hold what a sound store holds.
    bool connect(bool atStart);
    /// Puts the good backup, or a fresh store, where the store at p is missing or damaged (as
    /// `live` found it). False when the file could not be moved aside, or its replacement not put
    /// in place yet.
    bool replaceLive(const storefiles::Check& live, bool atStart, Opened& how);
    /// Opens the connection and prepares the statements; an SQLite result code.
    int attach(std::map<std::string, Value, std::less<>>& loaded);
    void detach();
    /// The file cannot be used now: values stay in memory, opening is retried.
    void wait(const std::string& why);
    void say(const std::string& line);
    void markDirty(const Entry& e, std::int64_t base);
    /// Commits the dirty keys and handles a failure; true when they are on disk.
    bool commitNow();
    int commitDirty();
    void startBackup();
    void backupUnreadable(const std::string& why);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    enum Statement { kPutInt, kPutMax, kPutAdd, kPutText, kBegin, kCommit, kStatements };
    sqlite3_stmt* st_[kStatements] = {};
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Merge, std::less<>> merges_;
    std::vector<Dirty> dirty_;                     // map nodes never move
    std::unordered_set<const Entry*> neverSaved_;  // written while nothing can ever be saved
    Opened opened_ = Opened::MemoryOnly;
    bool tracking_ = false;  // writes are collected for a database (now or after a retry)
    bool writeFailed_ = false;
    bool pending_ = false;  // the file could not be used yet (locked, disk full, damaged): retried
    int flushesUntilRetry_ = 0;
    int recoveries_ = 0;          // recoveries from damage found by a commit, this run
    std::string problem_;         // why the last attempt to open or commit failed
    std::string said_;            // the last waiting line logged, not repeated while it holds
    bool backupAllowed_ = false;  // the backup may be replaced by this store
    bool backupRequested_ = false;
    bool backupFailureSaid_ = false;
    bool backupUnreadableSaid_ = false;
    std::function<void()> onCommitted_;
    std::atomic<bool> backupRunning_{false};
    std::atomic<bool> backupOk_{true};
    std::unique_ptr<JobRunner> jobs_;  // last: destroyed first, so a running job never outlives the flags it sets
};

}  // namespace eng
