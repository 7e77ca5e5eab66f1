#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

// File-level steps of the settings store: checking a file, moving it aside, and putting a copy in
// place through a synced temporary file. Internal to engine/store.
namespace eng::storefiles {

enum class Health {
    Missing,
    Sound,
    Damaged,      ///< SQLite reads it and finds it corrupt, empty or foreign
    Unavailable,  ///< locked, unreadable or an I/O error: says nothing about the contents
};

struct Check {
    Health health = Health::Missing;
    std::string why;  ///< "is damaged", "is in use by another program", ... (empty when sound)
};

/// An SQLite URI for p; `immutable` opens without locks or side files (for files only we rename;
/// a `-wal` beside the file is not read).
std::string uriFor(const std::filesystem::path& p, bool immutable);
/// Opens a connection; null (with the error code in rc) on failure. Waits at most busyMs for a lock.
sqlite3* openDb(const std::string& uri, int flags, int& rc, int busyMs = 100);

enum class Access {
    Immutable,  ///< the file alone, as it is on disk (backups, and the store without its -wal)
    Live,       ///< the store as SQLite recovers it: a hot journal rolled back, its -wal read
};
/// Checks p: its header, PRAGMA integrity_check and that it holds our table and nothing else.
/// A Live check may roll back a hot journal (SQLite's own recovery) but never checkpoints a -wal
/// into the file, so a -wal that turns out not to be ours can still be moved aside.
Check checkFile(const std::filesystem::path& p, Access access, int busyMs = 100);
/// True when p has a -wal with something in it.
bool hasWal(const std::filesystem::path& p);
/// Moves p's -wal (and -shm) to `<p>.damaged-<stamp>-wal`; the new name, or empty on failure.
std::filesystem::path moveWalAside(const std::filesystem::path& p);
/// True for the result codes that mean the file itself is wrong (corrupt, not a database, read-only
/// by its header, a constraint of a schema that is not ours): damage, not a reason to retry.
bool isDamageCode(int rc);
/// Reads every row into out, integers clamped into 32 bits; an SQLite result code.
int readValues(sqlite3* db, std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>& out);
/// Moves p (then its -wal / -shm companions) to a free `<p>.damaged-<stamp>[-n]`; empty on failure.
std::filesystem::path moveAside(const std::filesystem::path& p);
/// A `-wal` left without its database would be replayed into the next file of that name: moved
/// aside; the new name, or empty when there was none to move.
std::filesystem::path moveOrphanWal(const std::filesystem::path& p);
/// Removes temporary files of ours that a killed run left behind (older than a minute).
void removeStaleTemps(const std::filesystem::path& p);
/// A fresh name beside p for a temporary copy.
std::filesystem::path tempBeside(const std::filesystem::path& p, const char* purpose);
/// Removes a temporary database and its journal.
void removeTemp(const std::filesystem::path& tmp);
/// Journal mode of a copy: a backup stays in rollback mode (it opens without side files); a store
/// put in place is in WAL mode already, so nothing switches it in place, where a kill would leave a
/// hot journal.
enum class Journal { Rollback, Wal };
/// Copies the database at fromUri into tmp with SQLite's backup API, in the given journal mode,
/// checks the copy and syncs it. An SQLite result code; tmp is removed on failure.
int copyInto(const std::string& fromUri, const std::filesystem::path& tmp, Journal journal);
/// Writes a new empty store into tmp, in WAL mode, and syncs it.
int createInto(const std::filesystem::path& tmp);
/// Puts tmp in place at p and syncs the folder. noReplace: an existing p (another copy of the game
/// was quicker) is kept and tmp dropped; that still counts as success.
bool install(const std::filesystem::path& tmp, const std::filesystem::path& p, bool noReplace);

}  // namespace eng::storefiles
