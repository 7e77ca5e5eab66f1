/*
 * Checks, copies, creates and swaps SQLite files so that a settings database is replaced by a
 * whole file. checkFile sorts a path into missing, sound, damaged or unavailable, and moveAside or
 * moveOrphanWal clears the way. A replacement then takes a name from tempBeside, is filled and
 * synced by copyInto or createInto, and gets its final name from install; syncing before that last
 * step keeps half-written contents from appearing under the real name. Failures come back as
 * SQLite codes, false or an empty path, not as exceptions of this code's own.
 */
#include "engine/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace eng::storefiles {

namespace {

// The column names, types and order must agree with the list checkFile compares against, or a
// store made by createInto would be judged foreign at the next check.
constexpr const char* kSchema = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

// The low byte is the primary code; extended codes add detail above it. SQLITE_CORRUPT_INDEX is
// 779, and 779 & 0xff gives 11, SQLITE_CORRUPT.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

/// Runs a statement, each row's columns joined with '|'; an SQLite result code (SQLITE_OK when done).
int query(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c) row += '|';
            // A NULL column adds nothing but keeps its separator, so the column positions in the
            // joined text stay fixed.
            if (const unsigned char* t = sqlite3_column_text(st, c)) row += reinterpret_cast<const char*>(t);
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string unavailableWhy(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "is in use by another program";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return "cannot be read";
        default: return std::string("cannot be read (") + sqlite3_errstr(rc) + ")";
    }
}

// Only corruption and "not a database" count as damage. Every other code, such as a lock or an I/O
// error, becomes Unavailable, because it proves nothing about the contents.
Check verdict(int rc) {
    if (isDamage(rc)) return {Health::Damaged, "is damaged"};
    return {Health::Unavailable, unavailableWhy(rc)};
}

// The result has one-second resolution, so two calls within a second can return the same text;
// moveAside adds a number when its name is already taken.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// A rename or link survives a power cut only once the folder itself is synced. This is best
// effort: no result is reported. An empty path, the parent of a bare file name, means the current
// folder.
void syncDir(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool syncFile(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string uriFor(const fs::path& p, bool immutable) {
    std::string uri = "file:";
    for (char c : fs::absolute(p).string()) {
        // In a URI '?' would start the parameters, '#' would end the path and '%' would begin an
        // escape. A file named a#b therefore becomes a%23b.
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + (immutable ? "?immutable=1" : "");
}

sqlite3* openDb(const std::string& uri, int flags, int& rc) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);
    return db;
}

// Tests run from cheap to costly, and each later one relies on the earlier ones: file type and
// size first, then SQLite's own check, then the table's shape.
Check checkFile(const fs::path& p, bool immutable) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return errno == ENOENT ? Check{Health::Missing, "is missing"}
                               : Check{Health::Unavailable, std::string("cannot be read (") + std::strerror(errno) + ")"};
    if (!S_ISREG(st.st_mode)) return {Health::Unavailable, "is not a regular file"};
    // This has to come before SQLite sees the file, since SQLite accepts a zero-length file as a
    // valid empty database.
    if (st.st_size == 0) return {Health::Damaged, "is empty"};
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(p, immutable), SQLITE_OPEN_READONLY, rc);
    if (!db) return verdict(rc);
    Check out{Health::Sound, {}};
    std::vector<std::string> rows, kind, cols;
    // quick_check reports corruption as rows while the statement itself succeeds, so both the code
    // and the rows are tested. A single row "ok" is the one passing answer.
    if ((rc = query(db, "PRAGMA quick_check", rows)) != SQLITE_OK) {
        out = verdict(rc);
    } else if (rows != std::vector<std::string>{"ok"}) {
        out = {Health::Damaged, "is damaged"};
    } else if ((rc = query(db, "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE", kind)) !=
                   SQLITE_OK ||
               (rc = query(db, "SELECT name, upper(type), pk FROM pragma_table_info('settings') ORDER BY cid", cols)) !=
                   SQLITE_OK) {
        out = verdict(rc);
    } else if (kind != std::vector<std::string>{"table"} ||
               cols != std::vector<std::string>{"key|TEXT|1", "int_value|INTEGER|0", "text_value|TEXT|0"}) {
        // A view, a missing key or other columns: written by something else, not ours to change.
        out = {Health::Damaged, "is not a settings store"};
    }
    sqlite3_close(db);
    return out;
}

int readValues(sqlite3* db, std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM settings", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Rows read before a failing step stay in the map, so the caller must look at the returned
    // code before relying on its contents.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        // The integer column wins when it holds an integer; a stored 3000000000 is read as
        // 2147483647. A row with neither an integer nor a text adds no entry.
        if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
            // Clamped, not wrapped: a best score must never shrink by being read.
            const std::int64_t v = std::clamp<std::int64_t>(sqlite3_column_int64(st, 1),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max());
            out[key] = static_cast<std::int32_t>(v);
        } else if (const unsigned char* t = sqlite3_column_text(st, 2)) {
            out[key] = std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

fs::path moveAside(const fs::path& p) {
    const std::string base = p.string() + ".damaged-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    // The -wal name is tested as well, so the renames below do not replace the log of a file set
    // aside earlier. Taken names lead to -2, then -3 and so on.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    if (::rename(p.c_str(), target.c_str()) != 0) return {};
    // SQLite finds these companions by the database's name plus a suffix, so they take the new
    // name too and stay paired with the moved file.
    for (const char* side : {"-wal", "-shm"}) {
        const std::string s = p.string() + side;
        if (fs::exists(s, ec)) ::rename(s.c_str(), (target + side).c_str());
    }
    syncDir(p.parent_path());
    return target;
}

void moveOrphanWal(const fs::path& p) {
    std::error_code ec;
    const fs::path wal = p.string() + "-wal";
    // A missing log makes file_size return a huge value and set ec, so the last test catches that
    // case, while the middle one catches an empty log with nothing to replay.
    if (fs::exists(p, ec) || fs::file_size(wal, ec) == 0 || ec) return;
    const std::string target = p.string() + ".damaged-" + utcStamp() + "-orphan-wal";
    if (!fs::exists(target, ec)) ::rename(wal.c_str(), target.c_str());
    fs::remove(p.string() + "-shm", ec);  // shared-memory index only, rebuilt from the files
}

void removeStaleTemps(const fs::path& p) {
    const std::string prefix = p.filename().string() + ".";
    std::error_code ec;
    // The one-minute margin leaves alone a temporary file that another running process may still
    // be writing.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (const auto& e : fs::directory_iterator(p.parent_path().empty() ? "." : p.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        // The marker may stand anywhere in the name, so the -journal companion of a temporary
        // database matches as well.
        if (name.rfind(prefix, 0) != 0 || name.find(".tmp-") == std::string::npos) continue;
        std::error_code tec;
        if (e.is_regular_file(tec) && e.last_write_time(tec) < cutoff && !tec) fs::remove(e.path(), tec);
    }
}

// Staying in the same folder keeps the later rename or link on one file system. The process id
// separates running processes, and the atomic counter separates calls from several threads of one
// process.
fs::path tempBeside(const fs::path& p, const char* purpose) {
    static std::atomic<int> counter{0};
    return p.string() + "." + purpose + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void removeTemp(const fs::path& tmp) {
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::remove(tmp.string() + "-journal", ec);
}

int copyInto(const std::string& fromUri, const fs::path& tmp) {
    int rc = SQLITE_OK;
    sqlite3* src = openDb(fromUri, SQLITE_OPEN_READONLY, rc);
    // The target is opened only if the source was; otherwise rc keeps the source's error and the
    // copy is skipped.
    sqlite3* dst = src ? openDb(uriFor(tmp, false), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc) : nullptr;
    if (dst) {
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            // -1 copies all pages in one call. A busy or locked step is not reported by
            // sqlite3_backup_finish, so the step's own code has to be kept.
            const int step = sqlite3_backup_step(b, -1);
            rc = sqlite3_backup_finish(b);
            if (step != SQLITE_DONE) rc = step;
        } else {
            rc = sqlite3_errcode(dst);
        }
        if (rc == SQLITE_OK) {
            std::vector<std::string> mode;
            // The copied header carries the source's journal mode, so a copy of a WAL database
            // would still be marked as WAL without this.
            rc = query(dst, "PRAGMA journal_mode=DELETE", mode);
        }
        // The connection is closed before the file is synced, and a close error counts only if
        // nothing failed earlier, so the first cause is the one returned.
        const int closed = sqlite3_close(dst);
        if (rc == SQLITE_OK) rc = closed;
    }
    sqlite3_close(src);
    if (rc == SQLITE_OK && !syncFile(tmp)) rc = SQLITE_IOERR_FSYNC;
    if (rc != SQLITE_OK) removeTemp(tmp);
    return rc;
}

// Expects a name not yet in use: on a database that already has the table, the CREATE fails and
// the file at tmp is removed.
int createInto(const fs::path& tmp) {
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(tmp, false), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (db) {
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        const int closed = sqlite3_close(db);
        if (rc == SQLITE_OK) rc = closed;
    }
    if (rc == SQLITE_OK && !syncFile(tmp)) rc = SQLITE_IOERR_FSYNC;
    if (rc != SQLITE_OK) removeTemp(tmp);
    return rc;
}

bool install(const fs::path& tmp, const fs::path& p, bool noReplace) {
    bool ok = false;
    if (noReplace) {
        // link() fails on an existing name, so a second copy of the game never replaces the first's file.
        if (::link(tmp.c_str(), p.c_str()) == 0 || errno == EEXIST) {
            // After a successful link the file has two names and unlink drops the temporary one;
            // after EEXIST it deletes the unused copy.
            ok = true;
            ::unlink(tmp.c_str());
        } else if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK) {
            ok = ::rename(tmp.c_str(), p.c_str()) == 0;  // a file system without hard links
        }
    } else {
        ok = ::rename(tmp.c_str(), p.c_str()) == 0;
    }
    if (!ok) removeTemp(tmp);
    syncDir(p.parent_path());
    return ok;
}

}  // namespace eng::storefiles
