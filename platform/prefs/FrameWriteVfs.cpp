#include "platform/prefs/FrameWriteVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace platform {
namespace {

// A log frame is a header of this size followed by its page, and SQLite writes the two one after
// the other. The header is held back and written together with the page.
constexpr int kFrameHeaderSize = 24;

struct File {
  sqlite3_file base;   // first: SQLite sees this
  sqlite3_file* real;  // the default layer's file, in the same allocation after this struct
  bool isLog;
  bool held;  // `header` waits for the page that follows it
  sqlite3_int64 heldOffset;
  unsigned char header[kFrameHeaderSize];
  unsigned char* joined;  // header + page, sized for the largest page seen
  int joinedSize;
};

sqlite3_vfs* Base(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
const sqlite3_io_methods* RealMethods(File* f) { return f->real->pMethods; }

// Writes a held header on its own: anything but its page comes next.
int Release(File* f) {
  if (!f->held) return SQLITE_OK;
  f->held = false;
  return RealMethods(f)->xWrite(f->real, f->header, kFrameHeaderSize, f->heldOffset);
}

int Close(sqlite3_file* file) {
  File* f = Of(file);
  const int released = Release(f);
  const int rc = RealMethods(f)->xClose(f->real);
  sqlite3_free(f->joined);
  f->joined = nullptr;
  return released != SQLITE_OK ? released : rc;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xRead(f->real, out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  File* f = Of(file);
  if (f->isLog && !f->held && amount == kFrameHeaderSize) {
    std::memcpy(f->header, data, kFrameHeaderSize);
    f->heldOffset = offset;
    f->held = true;
    return SQLITE_OK;
  }
  if (f->held && offset == f->heldOffset + kFrameHeaderSize && amount > 0) {
    const int total = kFrameHeaderSize + amount;
    if (total > f->joinedSize) {
      auto* grown = static_cast<unsigned char*>(sqlite3_realloc(f->joined, total));
      if (grown != nullptr) {
        f->joined = grown;
        f->joinedSize = total;
      }
    }
    if (total <= f->joinedSize) {
      std::memcpy(f->joined, f->header, kFrameHeaderSize);
      std::memcpy(f->joined + kFrameHeaderSize, data, static_cast<std::size_t>(amount));
      f->held = false;
      return RealMethods(f)->xWrite(f->real, f->joined, total, f->heldOffset);
    }
  }
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xWrite(f->real, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xTruncate(f->real, size);
}

int Sync(sqlite3_file* file, int flags) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xSync(f->real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xFileSize(f->real, size);
}

int Lock(sqlite3_file* file, int level) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xLock(f->real, level);
}

int Unlock(sqlite3_file* file, int level) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xUnlock(f->real, level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xCheckReservedLock(f->real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xFileControl(f->real, op, arg);
}

int SectorSize(sqlite3_file* file) { return RealMethods(Of(file))->xSectorSize(Of(file)->real); }

int DeviceCharacteristics(sqlite3_file* file) {
  return RealMethods(Of(file))->xDeviceCharacteristics(Of(file)->real);
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xShmMap(f->real, region, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xShmLock(f->real, offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) { RealMethods(Of(file))->xShmBarrier(Of(file)->real); }

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xShmUnmap(f->real, deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xFetch(f->real, offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return RealMethods(Of(file))->xUnfetch(Of(file)->real, offset, page);
}

// One table per version of the default layer's methods, so a method it lacks stays absent here.
sqlite3_io_methods MethodsFor(const sqlite3_io_methods* real) {
  sqlite3_io_methods m{};
  m.iVersion = real->iVersion;
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Write;
  m.xTruncate = Truncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = Lock;
  m.xUnlock = Unlock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  if (real->iVersion >= 2) {
    m.xShmMap = real->xShmMap ? ShmMap : nullptr;
    m.xShmLock = real->xShmLock ? ShmLock : nullptr;
    m.xShmBarrier = real->xShmBarrier ? ShmBarrier : nullptr;
    m.xShmUnmap = real->xShmUnmap ? ShmUnmap : nullptr;
  }
  if (real->iVersion >= 3) {
    m.xFetch = real->xFetch ? Fetch : nullptr;
    m.xUnfetch = real->xUnfetch ? Unfetch : nullptr;
  }
  return m;
}

struct MethodTable {
  const sqlite3_io_methods* real = nullptr;
  sqlite3_io_methods ours{};
};
// The default layer uses a few method tables (one per kind of locking); each gets its mirror.
MethodTable gTables[4];
std::mutex gTablesMutex;

const sqlite3_io_methods* OursFor(const sqlite3_io_methods* real) {
  std::lock_guard<std::mutex> lock(gTablesMutex);
  for (MethodTable& t : gTables) {
    if (t.real == real) return &t.ours;
    if (t.real == nullptr) {
      t.ours = MethodsFor(real);
      t.real = real;
      return &t.ours;
    }
  }
  return nullptr;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* f = Of(file);
  f->base.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->isLog = (flags & SQLITE_OPEN_WAL) != 0;
  f->held = false;
  f->heldOffset = 0;
  f->joined = nullptr;
  f->joinedSize = 0;
  const int rc = Base(vfs)->xOpen(Base(vfs), name, f->real, flags, outFlags);
  if (f->real->pMethods == nullptr) return rc;
  const sqlite3_io_methods* ours = OursFor(f->real->pMethods);
  if (ours == nullptr) {
    // A method table we cannot mirror: close the file rather than pass it on unwrapped.
    f->real->pMethods->xClose(f->real);
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  f->base.pMethods = ours;
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return Base(vfs)->xDelete(Base(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Base(vfs)->xAccess(Base(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  return Base(vfs)->xFullPathname(Base(vfs), name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Base(vfs)->xDlOpen(Base(vfs), name); }
void DlError(sqlite3_vfs* vfs, int n, char* out) { Base(vfs)->xDlError(Base(vfs), n, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Base(vfs)->xDlSym(Base(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Base(vfs)->xDlClose(Base(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int n, char* out) { return Base(vfs)->xRandomness(Base(vfs), n, out); }
int Sleep(sqlite3_vfs* vfs, int microseconds) { return Base(vfs)->xSleep(Base(vfs), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Base(vfs)->xCurrentTime(Base(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int n, char* out) { return Base(vfs)->xGetLastError(Base(vfs), n, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Base(vfs)->xCurrentTimeInt64(Base(vfs), out);
}
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
  return Base(vfs)->xSetSystemCall(Base(vfs), name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) {
  return Base(vfs)->xGetSystemCall(Base(vfs), name);
}
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) {
  return Base(vfs)->xNextSystemCall(Base(vfs), name);
}

constexpr const char* kName = "plonq-frame-write";

sqlite3_vfs* Register() {
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  if (base == nullptr) return nullptr;
  static sqlite3_vfs vfs{};
  vfs.iVersion = base->iVersion < 3 ? base->iVersion : 3;
  vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
  vfs.mxPathname = base->mxPathname;
  vfs.zName = kName;
  vfs.pAppData = base;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.xDlOpen = base->xDlOpen ? DlOpen : nullptr;
  vfs.xDlError = base->xDlError ? DlError : nullptr;
  vfs.xDlSym = base->xDlSym ? DlSym : nullptr;
  vfs.xDlClose = base->xDlClose ? DlClose : nullptr;
  vfs.xRandomness = Randomness;
  vfs.xSleep = Sleep;
  vfs.xCurrentTime = CurrentTime;
  vfs.xGetLastError = GetLastError;
  if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = base->xCurrentTimeInt64 ? CurrentTimeInt64 : nullptr;
  if (vfs.iVersion >= 3) {
    vfs.xSetSystemCall = base->xSetSystemCall ? SetSystemCall : nullptr;
    vfs.xGetSystemCall = base->xGetSystemCall ? GetSystemCall : nullptr;
    vfs.xNextSystemCall = base->xNextSystemCall ? NextSystemCall : nullptr;
  }
  return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? &vfs : nullptr;
}

}  // namespace

const char* FrameWriteVfsName() {
  static sqlite3_vfs* registered = Register();
  return registered != nullptr ? kName : nullptr;
}

}  // namespace platform
