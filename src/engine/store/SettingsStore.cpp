#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

sqlite3* openDb(const fs::path& p, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 500);  // ms; only another running copy of the game contends
    return db;
}

/// Runs a statement that returns rows of text; false on any error.
bool queryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

/// Why the file at p is not a sound settings store; empty when it is.
std::string problemWith(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    if (ec) return "cannot be read";
    if (size == 0) return "is empty";
    sqlite3* db = openDb(p, SQLITE_OPEN_READWRITE);
    if (!db) return "cannot be opened";
    std::string problem;
    std::vector<std::string> rows;
    if (!queryTexts(db, "PRAGMA quick_check", rows) || rows.size() != 1 || rows[0] != "ok") {
        problem = "is damaged";
    } else {
        std::vector<std::string> cols;
        if (!queryTexts(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", cols) ||
            cols != std::vector<std::string>{"key", "int_value", "text_value"})
            problem = "is not a settings store";
    }
    sqlite3_close(db);
    return problem;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

/// Moves p (and its -wal / -shm companions) to a free `<p>.damaged-<stamp>[-n]` name.
fs::path moveAside(const fs::path& p) {
    const std::string base = p.string() + ".damaged-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(p, target, ec);
    if (ec) return {};
    for (const char* side : {"-wal", "-shm"}) {
        const fs::path s = p.string() + side;
        if (fs::exists(s, ec)) fs::rename(s, target + side, ec);
    }
    return target;
}

/// Copies the live store into `<p>.bak` through a temporary file, so a crash never leaves a half backup.
void refreshBackup(sqlite3* db, const fs::path& p) {
    const fs::path tmp = p.string() + ".bak.tmp";
    const fs::path bak = p.string() + ".bak";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3* out = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!out) return;
    bool ok = false;
    if (sqlite3_backup* b = sqlite3_backup_init(out, "main", db, "main")) {
        ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    sqlite3_close(out);
    if (ok) fs::rename(tmp, bak, ec);
    if (!ok || ec) fs::remove(tmp, ec);
}

bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& dir) {
    auto store = inMemory();
    const fs::path p = dir / kFileName;
    store->path_ = p;
    std::error_code ec;
    fs::create_directories(dir, ec);

    Opened how = Opened::Existing;
    std::string note;
    if (!fs::exists(p, ec)) {
        how = Opened::Fresh;
    } else if (const std::string problem = problemWith(p); !problem.empty()) {
        const fs::path aside = moveAside(p);
        if (aside.empty()) {
            log("settings store: " + p.string() + " " + problem +
                " and cannot be moved aside; this run's settings will not be saved");
            return store;
        }
        const fs::path bak = p.string() + ".bak";
        if (fs::exists(bak, ec) && problemWith(bak).empty() && copyFile(bak, p)) {
            how = Opened::RestoredBackup;
            note = "restored the last good backup";
        } else {
            how = Opened::FreshAfterDamage;
            note = "no good backup, started a fresh store";
        }
        log("settings store: " + p.string() + " " + problem + "; moved it aside as " + aside.filename().string() +
            " and " + note);
    }

    sqlite3* db = openDb(p, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db || !store->attach(db)) {
        if (db) sqlite3_close(db);
        log("settings store: cannot open " + p.string() + "; this run's settings will not be saved");
        return store;
    }
    store->opened_ = how;
    refreshBackup(store->db_, p);
    return store;
}

bool SettingsStore::attach(sqlite3* db) {
    // WAL with synchronous=NORMAL: every commit survives a crash of the game; only a power cut
    // may lose the last moments. That keeps a write well under a millisecond on the main thread.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM settings", -1, &st, nullptr) != SQLITE_OK)
        return false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
            values_[key] = static_cast<std::int32_t>(sqlite3_column_int64(st, 1));
        } else if (const unsigned char* t = sqlite3_column_text(st, 2)) {
            values_[key] = std::string(reinterpret_cast<const char*>(t),
                                       static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        }
    }
    sqlite3_finalize(st);
    const char* upsertInt =
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL) "
        "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL";
    const char* upsertText =
        "INSERT INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2) "
        "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value";
    if (sqlite3_prepare_v2(db, upsertInt, -1, &putInt_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, upsertText, -1, &putText_, nullptr) != SQLITE_OK)
        return false;
    db_ = db;
    return true;
}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(putInt_);
    sqlite3_finalize(putText_);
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
    auto [it, _] = values_.insert_or_assign(std::string(key), Value(value));
    persist(it->first, it->second);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    auto [it, _] = values_.insert_or_assign(std::string(key), Value(std::string(value)));
    persist(it->first, it->second);
}

void SettingsStore::persist(const std::string& key, const Value& v) {
    if (!db_) return;
    if (!writeRow(key, v)) {
        unsaved_.insert(key);
        if (!writeFailed_) {
            writeFailed_ = true;  // said once; the game keeps the value in memory
            log("settings store: cannot write to " + path_.string() + " (" + sqlite3_errstr(lastError_) +
                "); keeping changes in memory and retrying with the next write");
        }
        return;
    }
    unsaved_.erase(key);
    // The disk takes writes again: save what failed before.
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        auto value = values_.find(*it);
        if (value != values_.end() && !writeRow(value->first, value->second)) return;
        it = unsaved_.erase(it);
    }
    writeFailed_ = false;
}

bool SettingsStore::writeRow(const std::string& key, const Value& v) {
    sqlite3_stmt* st = std::holds_alternative<std::int32_t>(v) ? putInt_ : putText_;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<std::int32_t>(&v)) {
        sqlite3_bind_int64(st, 2, *i);
    } else {
        const std::string& t = std::get<std::string>(v);
        sqlite3_bind_text(st, 2, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return true;
    lastError_ = rc;
    return false;
}

}  // namespace eng
