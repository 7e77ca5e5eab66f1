#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

/// The persistent key-value settings store: text keys to 32-bit integers or texts, in SQLite
/// (`settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)`, exactly one
/// value set per row). Every write is committed at once; reads come from memory.
///
/// Opening checks the file. A damaged, empty or foreign file is moved aside as
/// `settings.db.damaged-<UTC timestamp>` (never deleted or overwritten); the last good backup
/// `settings.db.bak` is restored if it checks out, else a fresh store starts. One log line says
/// which. After every good check the backup is refreshed.
class SettingsStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    enum class Opened { Fresh, Existing, RestoredBackup, FreshAfterDamage, MemoryOnly };

    /// Opens `dir/settings.db`, creating the folder and the file if needed. Never fails: if the
    /// file cannot be used at all the store lives in memory for this run (and says so in the log).
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& dir);
    /// A store that is never written to disk (tests, or when no folder can be had).
    static std::unique_ptr<SettingsStore> inMemory();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t missing = 0) const;
    void setInt(std::string_view key, std::int32_t value);
    /// The empty text when missing (or stored as an integer).
    std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);

    const std::map<std::string, Value, std::less<>>& entries() const { return values_; }
    Opened howOpened() const { return opened_; }
    const std::filesystem::path& path() const { return path_; }
    /// False while some value could not be written; values are still kept in memory.
    bool writable() const { return db_ != nullptr && !writeFailed_; }

    static constexpr const char* kFileName = "settings.db";

private:
    SettingsStore() = default;
    bool attach(sqlite3* db);
    void persist(const std::string& key, const Value& v);
    bool writeRow(const std::string& key, const Value& v);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putInt_ = nullptr;
    sqlite3_stmt* putText_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    Opened opened_ = Opened::MemoryOnly;
    bool writeFailed_ = false;
    int lastError_ = 0;
    std::set<std::string, std::less<>> unsaved_;  // failed writes, retried with the next one
};

}  // namespace eng
