/*
 * Helpers shared by the store tests: they keep the log quiet and inspect a store's folder from
 * outside. The SQL helpers open and close a connection on each call, so nothing stays locked
 * between checks.
 */
#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace storetest {

namespace fs = std::filesystem;

// Captures the log for as long as it lives. The log is one shared instance, so two of these must
// not overlap: the first to be destroyed would end the capture for both.
struct QuietLog {
    QuietLog() {
        eng::Log::instance().setStderr(false);
        eng::Log::instance().startCapture();
    }
    ~QuietLog() {
        eng::Log::instance().stopCapture();
        eng::Log::instance().setStderr(true);
    }
    const std::vector<std::string>& lines() const { return eng::Log::instance().captured(); }
};

inline std::string sqlOne(const fs::path& db, const char* sql) {
    sqlite3* h = nullptr;
    // Stays "<error>" if opening or preparing fails or no row comes back; a NULL value gives an
    // empty string.
    std::string out = "<error>";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_text(st, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        // Must come before the close, which SQLite refuses while a statement is unfinished.
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// Lists only the main databases moved aside. Their -wal and -shm companions are skipped, and
// "settings.db.bak.damaged-" names don't match the prefix.
inline std::vector<fs::path> damagedFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            out.push_back(e.path());
    return out;
}

/// Runs SQL on the file through a connection of its own; false on any error.
inline bool sqlExec(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    bool ok = sqlite3_open(db.c_str(), &h) == SQLITE_OK &&
              sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

}  // namespace storetest
