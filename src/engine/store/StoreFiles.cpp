#include "engine/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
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

bool isCorrupt(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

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

Check verdict(int rc) {
    if (isCorrupt(rc)) return {Health::Damaged, "is damaged"};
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

std::uint32_t bigEndian(const unsigned char* b) {
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

/// What the 100-byte header shows that SQLite itself would not call damage: a file cut short
/// (SQLite reads missing bytes as zeros) or a format version that makes it read-only. Empty when
/// it looks right, or is not an SQLite header at all (SQLite then says so itself).
std::string headerFault(const fs::path& p, std::uintmax_t size, bool walInUse) {
    unsigned char h[100];
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = ::pread(fd, h, sizeof h, 0);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return {};
    const std::uint32_t pageSize = h[16] == 0 && h[17] == 1 ? 65536u : (std::uint32_t{h[16]} << 8 | h[17]);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "page size";
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return "format version";
    if (size % pageSize != 0) return "cut short";
    // The page count in the header is valid when its change counter matches the one beside it;
    // a -wal may hold pages the file does not have yet.
    if (bigEndian(h + 92) == bigEndian(h + 24) && !walInUse && std::uintmax_t{bigEndian(h + 28)} * pageSize > size)
        return "cut short";
    return {};
}

std::string normalised(std::string sql) {
    std::string out;
    for (char c : sql)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '"' && c != '`' && c != '[' && c != ']')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// sqlite_master rows (type|name|tbl_name|sql, sorted): our table with its primary-key index and
/// nothing else.
bool isOurSchema(const std::vector<std::string>& objects) {
    return objects.size() == 2 && objects[0] == "index|sqlite_autoindex_settings_1|settings|" &&
           objects[1].rfind("table|settings|settings|", 0) == 0 &&
           normalised(objects[1].substr(std::strlen("table|settings|settings|"))) == normalised(kSchema);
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

sqlite3* openDb(const std::string& uri, int flags, int& rc, int busyMs) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    return db;
}

bool isDamageCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_READONLY:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH: return true;
        default: return false;
    }
}

bool hasWal(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p.string() + "-wal", ec);
    return !ec && size > 0;
}

Check checkFile(const fs::path& p, Access access, int busyMs) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) {
        if (errno != ENOENT) return {Health::Unavailable, std::string("cannot be read (") + std::strerror(errno) + ")"};
        struct stat link {};
        // A symbolic link to nothing: where it points is the player's choice, so it is neither
        // replaced nor written through.
        if (::lstat(p.c_str(), &link) == 0) return {Health::Unavailable, "is a symbolic link to a missing file"};
        return {Health::Missing, "is missing"};
    }
    if (!S_ISREG(st.st_mode)) return {Health::Unavailable, "is not a regular file"};
    if (st.st_size == 0) return {Health::Damaged, "is empty"};
    if (access == Access::Live && ::access(p.c_str(), W_OK) != 0) return {Health::Unavailable, "is read-only"};
    if (std::string fault = headerFault(p, static_cast<std::uintmax_t>(st.st_size), access == Access::Live && hasWal(p));
        !fault.empty())
        return {Health::Damaged, "is damaged (" + fault + ")"};
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(p, access == Access::Immutable),
                         access == Access::Live ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, rc, busyMs);
    if (!db) return verdict(rc);
    // Reading through the -wal is a check, not a commit: nothing of it reaches the file here.
    if (access == Access::Live) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Check out{Health::Sound, {}};
    std::vector<std::string> rows, objects;
    // integrity_check, not quick_check: only it compares every index with its table, so a flipped
    // key byte that leaves a row out of reach is found.
    if ((rc = query(db, "PRAGMA integrity_check", rows)) != SQLITE_OK) {
        out = verdict(rc);
    } else if (rows != std::vector<std::string>{"ok"}) {
        out = {Health::Damaged, "is damaged (" + (rows.empty() ? std::string("no answer") : rows.front()) + ")"};
    } else if ((rc = query(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", objects)) !=
               SQLITE_OK) {
        out = verdict(rc);
    } else if (!isOurSchema(objects)) {
        // Other columns, a constraint, a trigger, an index or a table of something else: written by
        // another program, not ours to change.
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

fs::path moveOrphanWal(const fs::path& p) {
    std::error_code ec;
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0 || !hasWal(p)) return {};
    const std::string target = p.string() + ".damaged-" + utcStamp() + "-orphan-wal";
    if (fs::exists(target, ec) || ::rename((p.string() + "-wal").c_str(), target.c_str()) != 0) return {};
    fs::remove(p.string() + "-shm", ec);  // shared-memory index only, rebuilt from the files
    syncDir(p.parent_path());
    return target;
}

fs::path moveWalAside(const fs::path& p) {
    const std::string base = p.string() + ".damaged-" + utcStamp();
    std::string target = base + "-wal";
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n) + "-wal";
    if (::rename((p.string() + "-wal").c_str(), target.c_str()) != 0) return {};
    fs::remove(p.string() + "-shm", ec);  // the index of the -wal just moved: it must not be reused
    syncDir(p.parent_path());
    return target;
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
    for (const char* side : {"-journal", "-wal", "-shm"}) fs::remove(tmp.string() + side, ec);
}

namespace {
/// Sets the journal mode of db; SQLITE_OK when it took.
int setJournal(sqlite3* db, Journal journal) {
    std::vector<std::string> mode;
    const int rc = query(db, journal == Journal::Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", mode);
    if (rc != SQLITE_OK) return rc;
    return mode == std::vector<std::string>{journal == Journal::Wal ? "wal" : "delete"} ? SQLITE_OK : SQLITE_CANTOPEN;
}

/// Closes the copy, checks it as the store would and syncs it; tmp is removed on failure.
int finishCopy(sqlite3* dst, const fs::path& tmp, int rc) {
    const int closed = sqlite3_close(dst);
    if (rc == SQLITE_OK) rc = closed;
    // A copy that fails the check never takes the place of a good file.
    if (rc == SQLITE_OK && checkFile(tmp, Access::Immutable).health != Health::Sound) rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK && !syncFile(tmp)) rc = SQLITE_IOERR_FSYNC;
    if (rc != SQLITE_OK) removeTemp(tmp);
    return rc;
}
}  // namespace

int copyInto(const std::string& fromUri, const fs::path& tmp, Journal journal) {
    int rc = SQLITE_OK;
    sqlite3* src = openDb(fromUri, SQLITE_OPEN_READONLY, rc);
    sqlite3* dst = src ? openDb(uriFor(tmp, false), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc) : nullptr;
    if (dst) {
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            const int step = sqlite3_backup_step(b, -1);
            rc = sqlite3_backup_finish(b);
            if (step != SQLITE_DONE) rc = step;
        } else {
            rc = sqlite3_errcode(dst);
        }
        if (rc == SQLITE_OK) rc = setJournal(dst, journal);
    }
    sqlite3_close(src);
    if (!dst) {
        removeTemp(tmp);
        return rc;
    }
    return finishCopy(dst, tmp, rc);
}

int createInto(const fs::path& tmp) {
    int rc = SQLITE_OK;
    sqlite3* db = openDb(uriFor(tmp, false), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (!db) {
        removeTemp(tmp);
        return rc;
    }
    rc = setJournal(db, Journal::Wal);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    return finishCopy(db, tmp, rc);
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
