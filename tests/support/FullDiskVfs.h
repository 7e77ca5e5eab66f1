#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace test {

/// An SQLite VFS over the default one whose writes fail with SQLITE_FULL while `full` is set, the
/// way SQLite's own tests inject I/O errors: a full disk without root or a small file system.
/// Registered as the default VFS for the rest of the process; pass-through while not full.
/// `noShm` also refuses the shared-memory index of a -wal, as a disk with no room for a new
/// `-shm` file does.
class FullDiskVfs {
public:
    static inline std::atomic<bool> full{false};
    static inline std::atomic<bool> noShm{false};

    static void install() {
        static bool done = false;
        // A second pass would find this wrapper as the default and store it in real(), so
        // openFile() would call itself without end.
        if (done) return;
        done = true;
        real() = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs;
        // The copy keeps the other function pointers, so deleting a file, for one, runs the
        // default VFS's own code even while `full` is set.
        std::memcpy(&vfs, real(), sizeof vfs);
        vfs.zName = "fulldisk";
        // SQLite allocates szOsFile bytes per open file: room for the wrapper and, right behind
        // it, the real file object that inner() points to.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
        vfs.xOpen = &openFile;
        sqlite3_vfs_register(&vfs, 1);
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_vfs*& real() {
        static sqlite3_vfs* r = nullptr;
        return r;
    }
    static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }

    static int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so it stays null
        // until the inner open has succeeded.
        file->base.pMethods = nullptr;
        const int rc = real()->xOpen(real(), name, file->inner(), flags, outFlags);
        if (rc == SQLITE_OK && file->inner()->pMethods) file->base.pMethods = &methods();
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) {
                const int rc = in(f)->pMethods->xClose(in(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return in(f)->pMethods->xRead(in(f), b, n, o); },
            [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return full ? SQLITE_FULL : in(f)->pMethods->xWrite(in(f), b, n, o);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                sqlite3_int64 now = 0;
                in(f)->pMethods->xFileSize(in(f), &now);
                return full && size > now ? SQLITE_FULL : in(f)->pMethods->xTruncate(in(f), size);
            },
            [](sqlite3_file* f, int flags) { return in(f)->pMethods->xSync(in(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* s) { return in(f)->pMethods->xFileSize(in(f), s); },
            [](sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); },
            [](sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); },
            [](sqlite3_file* f, int* r) { return in(f)->pMethods->xCheckReservedLock(in(f), r); },
            [](sqlite3_file* f, int op, void* a) { return in(f)->pMethods->xFileControl(in(f), op, a); },
            [](sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); },
            [](sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); },
            [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
                if (noShm) return SQLITE_IOERR_SHMSIZE;
                return in(f)->pMethods->xShmMap(in(f), pg, sz, ext, p);
            },
            [](sqlite3_file* f, int o, int n, int fl) { return in(f)->pMethods->xShmLock(in(f), o, n, fl); },
            [](sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); },
            [](sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                // Memory-mapped reads would bypass the wrapper's view of the file: refuse them.
                (void)f, (void)o, (void)n;
                *p = nullptr;
                return SQLITE_OK;
            },
            [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
        };
        return m;
    }
};

}  // namespace test
