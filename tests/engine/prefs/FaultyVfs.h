#pragma once
// An SQLite VFS over the default one that injects a fault into every connection opened while it
// is installed: the file system as a full disk, a failing disk, no memory or a read-only mount
// present it, without needing a real one.
#include <sqlite3.h>

#include <cstring>

namespace prefs_test {

enum class VfsFault {
    None,       // every call goes through: for a fault that comes and goes (Set)
    FullDisk,   // every write, truncate and shared-memory map fails with SQLITE_FULL
    ReadError,  // every read of the database file fails with SQLITE_IOERR_READ
    NoMemory,   // opening any file fails with SQLITE_NOMEM
    ReadOnly,   // the database file opens read-only, as on a read-only mount
};

class ScopedFaultyVfs {
public:
    explicit ScopedFaultyVfs(VfsFault fault) {
        State().fault = fault;
        State().real = sqlite3_vfs_find(nullptr);
        vfs_ = *State().real;
        vfs_.zName = "quorvin-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + State().real->szOsFile;
        vfs_.pAppData = nullptr;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ScopedFaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    // The fault from now on, for the connections already open too.
    static void Set(VfsFault fault) { State().fault = fault; }
    ScopedFaultyVfs(const ScopedFaultyVfs&) = delete;
    ScopedFaultyVfs& operator=(const ScopedFaultyVfs&) = delete;

private:
    struct Shared {
        VfsFault fault = VfsFault::FullDisk;
        sqlite3_vfs* real = nullptr;
    };
    static Shared& State() {
        static Shared shared;
        return shared;
    }

    // Our file header, followed in the same allocation by the real VFS's file.
    struct File {
        sqlite3_file base;
        bool mainDb;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
    static bool Fault(VfsFault fault) { return State().fault == fault; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(out);
        std::memset(file, 0, sizeof(File));
        if (Fault(VfsFault::NoMemory)) return SQLITE_NOMEM;
        file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        if (Fault(VfsFault::ReadOnly) && file->mainDb) {
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = State().real->xOpen(State().real, name, file->real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (outFlags != nullptr && Fault(VfsFault::ReadOnly) && file->mainDb) {
            *outFlags = (*outFlags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        }
        file->base.pMethods = &Methods();
        return SQLITE_OK;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) {
                const int rc = Real(f)->pMethods->xClose(Real(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                if (Fault(VfsFault::ReadError) && reinterpret_cast<File*>(f)->mainDb) return SQLITE_IOERR_READ;
                return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                if (Fault(VfsFault::FullDisk)) return SQLITE_FULL;
                return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                if (Fault(VfsFault::FullDisk)) return SQLITE_FULL;
                return Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                if (Fault(VfsFault::FullDisk)) return SQLITE_FULL;
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
            [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                // No memory-mapped reads: every read goes through xRead, where faults are injected.
                *out = nullptr;
                static_cast<void>(f);
                static_cast<void>(offset);
                static_cast<void>(amount);
                return SQLITE_OK;
            },
            [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
            },
        };
        return methods;
    }

    sqlite3_vfs vfs_{};
};

}  // namespace prefs_test
