// The codec as a SQLite VFS: a wrapper over the default VFS whose main
// database files decipher pages on read and encipher them on write.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "sqlc/PageCodec.h"

namespace sqlc {

namespace codec_vfs {

constexpr const char* kName = "zel-page-codec";

// The codec of the database that open() is opening on this thread.
thread_local std::shared_ptr<const PageCodec> pendingCodec;

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, right after this record
    const PageCodec* codec;
    std::shared_ptr<const PageCodec>* owner;  // keeps codec alive with the file
    std::uint32_t pageSize;
    std::vector<std::uint8_t>* page;
};

sqlite3_vfs* realVfs();

File* asFile(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

std::uint32_t pageSizeFromHeader(const std::uint8_t* h) {
    const std::uint32_t v = (std::uint32_t(h[0]) << 8) | std::uint32_t(h[1]);
    return v == 1 ? 65536 : v;
}

bool plausiblePageSize(std::uint32_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// The page size of an existing file: bytes 16-17 stay clear.
bool knowPageSize(File* f) {
    if (f->pageSize) return true;
    std::uint8_t h[2];
    if (f->real->pMethods->xRead(f->real, h, 2, 16) != SQLITE_OK) return false;
    const std::uint32_t n = pageSizeFromHeader(h);
    if (!plausiblePageSize(n)) return false;
    f->pageSize = n;
    return true;
}

int xClose(sqlite3_file* file) {
    File* f = asFile(file);
    int rc = SQLITE_OK;
    if (f->real->pMethods) rc = f->real->pMethods->xClose(f->real);
    delete f->page;
    delete f->owner;
    f->page = nullptr;
    f->owner = nullptr;
    return rc;
}

// Reads whole pages (deciphered) and copies the asked part out.
int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    File* f = asFile(file);
    if (!f->codec) return f->real->pMethods->xRead(f->real, buffer, amount, offset);
    if (!knowPageSize(f)) return f->real->pMethods->xRead(f->real, buffer, amount, offset);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const sqlite3_int64 size = f->pageSize;
    int result = SQLITE_OK;
    sqlite3_int64 at = offset;
    const sqlite3_int64 end = offset + amount;
    auto& page = *f->page;
    page.resize(size);
    while (at < end) {
        const sqlite3_int64 pageIndex = at / size;
        const sqlite3_int64 pageStart = pageIndex * size;
        int rc = f->real->pMethods->xRead(f->real, page.data(), int(size), pageStart);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            result = SQLITE_IOERR_SHORT_READ;
        } else if (rc != SQLITE_OK) {
            return rc;
        } else {
            // A wrong key leaves page 1 undeciphered; SQLite then finds no database.
            f->codec->decipherPage(std::uint32_t(pageIndex + 1), page.data(), std::size_t(size));
        }
        const sqlite3_int64 from = at - pageStart;
        const sqlite3_int64 n = std::min(size - from, end - at);
        if (rc == SQLITE_IOERR_SHORT_READ)
            std::memset(out + (at - offset), 0, std::size_t(n));
        else
            std::memcpy(out + (at - offset), page.data() + from, std::size_t(n));
        at += n;
    }
    return result;
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    File* f = asFile(file);
    if (!f->codec) return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    if (!f->pageSize && offset == 0 && amount >= 100) {
        const std::uint32_t n = pageSizeFromHeader(in + 16);
        if (plausiblePageSize(n)) f->pageSize = n;
    }
    if (!knowPageSize(f)) return SQLITE_IOERR_WRITE;
    const sqlite3_int64 size = f->pageSize;
    auto& page = *f->page;
    page.resize(size);
    sqlite3_int64 at = offset;
    const sqlite3_int64 end = offset + amount;
    while (at < end) {
        const sqlite3_int64 pageIndex = at / size;
        const sqlite3_int64 pageStart = pageIndex * size;
        const sqlite3_int64 from = at - pageStart;
        const sqlite3_int64 n = std::min(size - from, end - at);
        if (n < size) {
            // Part of a page: the rest comes from the file as it stands.
            int rc = xRead(file, page.data(), int(size), pageStart);
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
        }
        std::memcpy(page.data() + from, in + (at - offset), std::size_t(n));
        if (!f->codec->encipherPage(std::uint32_t(pageIndex + 1), page.data(), std::size_t(size)))
            return SQLITE_IOERR_WRITE;
        int rc = f->real->pMethods->xWrite(f->real, page.data(), int(size), pageStart);
        if (rc != SQLITE_OK) return rc;
        at += n;
    }
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return asFile(f)->real->pMethods->xTruncate(asFile(f)->real, size);
}
int xSync(sqlite3_file* f, int flags) { return asFile(f)->real->pMethods->xSync(asFile(f)->real, flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return asFile(f)->real->pMethods->xFileSize(asFile(f)->real, size);
}
int xLock(sqlite3_file* f, int level) { return asFile(f)->real->pMethods->xLock(asFile(f)->real, level); }
int xUnlock(sqlite3_file* f, int level) { return asFile(f)->real->pMethods->xUnlock(asFile(f)->real, level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return asFile(f)->real->pMethods->xCheckReservedLock(asFile(f)->real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return asFile(f)->real->pMethods->xFileControl(asFile(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) { return asFile(f)->real->pMethods->xSectorSize(asFile(f)->real); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return asFile(f)->real->pMethods->xDeviceCharacteristics(asFile(f)->real);
}

// Version 1: no shared memory (no WAL) and no memory mapping, so every page
// passes through xRead and xWrite.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    (void)vfs;
    File* f = asFile(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->codec = nullptr;
    f->owner = nullptr;
    f->pageSize = 0;
    f->page = nullptr;
    sqlite3_vfs* real = realVfs();
    int rc = real->xOpen(real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->page = new std::vector<std::uint8_t>();
    if ((flags & SQLITE_OPEN_MAIN_DB) && pendingCodec) {
        f->owner = new std::shared_ptr<const PageCodec>(pendingCodec);
        f->codec = f->owner->get();
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs()->xDelete(realVfs(), name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return realVfs()->xDlOpen(realVfs(), name); }
void xDlError(sqlite3_vfs*, int n, char* out) { realVfs()->xDlError(realVfs(), n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return realVfs()->xDlSym(realVfs(), h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { realVfs()->xDlClose(realVfs(), h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return realVfs()->xRandomness(realVfs(), n, out); }
int xSleep(sqlite3_vfs*, int us) { return realVfs()->xSleep(realVfs(), us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return realVfs()->xCurrentTime(realVfs(), out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return realVfs()->xGetLastError ? realVfs()->xGetLastError(realVfs(), n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    sqlite3_vfs* r = realVfs();
    if (r->iVersion >= 2 && r->xCurrentTimeInt64) return r->xCurrentTimeInt64(r, out);
    double d = 0;
    int rc = r->xCurrentTime(r, &d);
    *out = sqlite3_int64(d * 86400000.0);
    return rc;
}

sqlite3_vfs* realVfs() {
    static sqlite3_vfs* v = sqlite3_vfs_find(nullptr);
    return v;
}

// Registered once, not as the default.
const char* vfsName() {
    static std::once_flag once;
    static sqlite3_vfs vfs;
    std::call_once(once, [] {
        sqlite3_vfs* real = realVfs();
        std::memset(&vfs, 0, sizeof vfs);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

// Whole-file transform, page by page.
bool transformFile(const std::string& from, const std::string& to, std::string_view password, bool encipher,
                   std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    std::ifstream in(from, std::ios::binary);
    if (!in) return fail("cannot read the database");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100) return fail("not a database");
    if (encipher && std::memcmp(bytes.data(), "SQLite format 3", 16) != 0) return fail("not a plain database");
    const std::uint32_t pageSize = pageSizeFromHeader(bytes.data() + 16);
    if (!plausiblePageSize(pageSize) || bytes.size() % pageSize != 0) return fail("not a database");
    const PageCodec codec(password);
    for (std::size_t i = 0; i < bytes.size() / pageSize; ++i) {
        std::uint8_t* page = bytes.data() + i * pageSize;
        const bool ok = encipher ? codec.encipherPage(std::uint32_t(i + 1), page, pageSize)
                                 : codec.decipherPage(std::uint32_t(i + 1), page, pageSize);
        if (!ok) return fail(encipher ? "the cipher failed" : "wrong key");
    }
    const std::string part = to + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return fail("cannot write the database");
    }
    std::error_code ec;
    std::filesystem::rename(part, to, ec);
    if (ec) return fail("cannot write the database");
    return true;
}

}  // namespace codec_vfs

int open(const std::string& path, std::string_view password, int flags, sqlite3** db) {
    codec_vfs::pendingCodec = std::make_shared<const PageCodec>(password);
    int rc = sqlite3_open_v2(path.c_str(), db, flags, codec_vfs::vfsName());
    codec_vfs::pendingCodec.reset();
    if (rc == SQLITE_OK) rc = sqlite3_exec(*db, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    return rc;
}

bool encipherFile(const std::string& plainPath, const std::string& outPath, std::string_view password,
                  std::string* error) {
    return codec_vfs::transformFile(plainPath, outPath, password, true, error);
}

bool decipherFile(const std::string& cipheredPath, const std::string& outPath, std::string_view password,
                  std::string* error) {
    return codec_vfs::transformFile(cipheredPath, outPath, password, false, error);
}

}  // namespace sqlc
