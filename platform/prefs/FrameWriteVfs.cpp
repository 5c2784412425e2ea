#include "platform/prefs/FrameWriteVfs.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// A log frame is a header of this size followed by its page, and SQLite writes the two one after
// the other, frame after frame. The frames of a transaction are gathered and handed to the kernel
// together once its commit frame is complete; anything else done with the file hands over what was
// gathered first, so the kernel sees the same writes in the same order, only fewer calls.
constexpr int kFrameHeaderSize = 24;
// The log file's own header, before its first frame.
constexpr sqlite3_int64 kLogHeaderSize = 32;
// A new frame starts a new write once this much is gathered, so that a big transaction's frames need
// not all sit in memory, and a write stays well under what the default layer takes in one call (it
// masks the size to 17 bits: 128 KiB and more fail as a short write). A page is 64 KiB at most.
constexpr sqlite3_int64 kMaxGathered = 32 * 1024;

struct File {
  sqlite3_file base;   // first: SQLite sees this
  sqlite3_file* real;  // the default layer's file, in the same allocation after this struct
  bool isLog;
  bool pageNext;             // the last thing gathered is a frame header; its page comes next
  bool commitFrame;          // that header is of a commit frame
  sqlite3_int64 gatheredAt;  // the file offset of gathered[0]
  unsigned char* gathered;
  sqlite3_int64 gatheredSize;
  sqlite3_int64 gatheredRoom;
  // The log's own shared mapping (see MapUpTo): a second handle on the same file, opened with it.
  int mapFd;
  unsigned char* map;
  sqlite3_int64 mapSize;
  sqlite3_int64 fileSize;  // as this layer wrote it; -1 when it must be asked again
  bool prefaultDue;        // synced since the mapping's pages were last made writable (see Prefault)
};

sqlite3_vfs* Base(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
const sqlite3_io_methods* RealMethods(File* f) { return f->real->pMethods; }

// ---- log writes through a shared mapping ----
// The log starts again from its head after every fold, so from the first fold on nearly every commit
// lands inside the log file as it already is. Such writes are copied into a shared mapping of the
// file instead of being handed over by a write call: the mapping's pages are the kernel's page cache,
// so the commit is the kernel's the moment the copy ends (a kill of the game cannot take it, exactly
// as after a write call), reads see it, and a sync writes it out. It saves the system call; the
// price is a page fault for each page of the log (one in about eight commits of a small page) once a
// fold's sync has written it out, which on a board frame cost about half of what the calls did (the
// kernel's time for a frame fell by a fifth). Writes that grow the file still go through the default
// layer, so the file is exactly what it would have written.

// File systems that write a page of an existing file in place, so that storing into the mapping
// cannot run into a full disk or a remote server. Elsewhere the log is written by write calls only.
bool MapsWell(int fd) {
  struct statfs info {};
  if (fstatfs(fd, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x01021994:  // tmpfs
      return true;
    default:
      return false;
  }
}

// A store into a mapping whose page cannot be had (the file was cut short under it, or the disk
// failed) raises SIGBUS. The copy into the log's mapping is guarded: such a fault ends the copy, and
// the write is made again by a write call, which reports the failure as an error. Faults anywhere
// else go to whatever handled SIGBUS before.
thread_local std::atomic<unsigned char*> tGuardFrom{nullptr};
thread_local std::atomic<unsigned char*> tGuardTo{nullptr};
thread_local sigjmp_buf tGuardJump;
struct sigaction gPreviousBus {};

void OnBus(int signal, siginfo_t* info, void* context) {
  auto* at = static_cast<unsigned char*>(info->si_addr);
  unsigned char* from = tGuardFrom.load(std::memory_order_relaxed);
  if (from != nullptr && at >= from && at < tGuardTo.load(std::memory_order_relaxed))
    siglongjmp(tGuardJump, 1);
  // Sent by someone (not a fault) when the code is not positive.
  const bool sent = info->si_code <= 0;
  if ((gPreviousBus.sa_flags & SA_SIGINFO) != 0) {
    gPreviousBus.sa_sigaction(signal, info, context);
    return;
  }
  if (gPreviousBus.sa_handler == SIG_IGN && sent) return;
  if (gPreviousBus.sa_handler != SIG_DFL && gPreviousBus.sa_handler != SIG_IGN) {
    gPreviousBus.sa_handler(signal);
    return;
  }
  // The default action: a fault recurs when the faulting store runs again on return.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);
  if (sent) raise(SIGBUS);
}

bool GuardInstalled() {
  static const bool installed = [] {
    struct sigaction ours {};
    ours.sa_sigaction = OnBus;
    // Not blocked while it runs: the jump out of it leaves the signal mask as it was.
    ours.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&ours.sa_mask);
    return sigaction(SIGBUS, &ours, &gPreviousBus) == 0;
  }();
  return installed;
}

// False when the copy faulted; what reached the mapping by then is written again anyway.
bool GuardedCopy(unsigned char* to, const void* from, std::size_t amount) {
  if (sigsetjmp(tGuardJump, 0) != 0) {
    tGuardFrom.store(nullptr, std::memory_order_relaxed);
    return false;
  }
  tGuardTo.store(to + amount, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tGuardFrom.store(to, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, amount);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tGuardFrom.store(nullptr, std::memory_order_relaxed);
  return true;
}

void Unmap(File* f) {
  if (f->map != nullptr) munmap(f->map, static_cast<std::size_t>(f->mapSize));
  f->map = nullptr;
  f->mapSize = 0;
}

void StopMapping(File* f) {
  Unmap(f);
  if (f->mapFd >= 0) close(f->mapFd);
  f->mapFd = -1;
}

sqlite3_int64 KnownSize(File* f) {
  if (f->fileSize < 0) {
    sqlite3_int64 size = 0;
    if (RealMethods(f)->xFileSize(f->real, &size) == SQLITE_OK) f->fileSize = size;
  }
  return f->fileSize;
}

// Whether the mapping covers the file up to `end`, mapping the file as it now is when `end` lies
// inside it but past the mapping (once after the file grew, not on every write that grows it).
bool MapUpTo(File* f, sqlite3_int64 end) {
  if (end <= f->mapSize) return true;
  if (f->mapFd < 0 || end > KnownSize(f)) return false;
  Unmap(f);
  void* map =
      mmap(nullptr, static_cast<std::size_t>(f->fileSize), PROT_READ | PROT_WRITE, MAP_SHARED, f->mapFd, 0);
  if (map == MAP_FAILED || !GuardInstalled()) {
    if (map != MAP_FAILED) munmap(map, static_cast<std::size_t>(f->fileSize));
    StopMapping(f);
    return false;
  }
  f->map = static_cast<unsigned char*>(map);
  f->mapSize = f->fileSize;
  return true;
}

// A sync writes the log's pages out and leaves them clean, so the kernel takes a write fault on the
// first store into each again: one in about eight commits, each a trap into the kernel and a file-time
// update. After a fold the commits overwrite the log from its head through the whole mapping, so at
// the first frame after a sync (not the log header, which SQLite writes and syncs on its own first)
// its pages are made writable again in one call: the same work for the file system without a fault
// per page, and no page dirtied that the next fold's sync would not write out anyway. The content is
// untouched; where the call is unknown, or part of the file has gone, the faults simply come back.
void Prefault(File* f) {
  f->prefaultDue = false;
  madvise(f->map, static_cast<std::size_t>(f->mapSize), MADV_POPULATE_WRITE);
}

// Every write this layer makes to a file.
int WriteOut(File* f, const void* data, int amount, sqlite3_int64 offset) {
  const sqlite3_int64 end = offset + amount;
  if (f->mapFd >= 0 && MapUpTo(f, end)) {
    if (f->prefaultDue && offset >= kLogHeaderSize) Prefault(f);
    if (GuardedCopy(f->map + offset, data, static_cast<std::size_t>(amount))) return SQLITE_OK;
    StopMapping(f);
  }
  const int rc = RealMethods(f)->xWrite(f->real, data, amount, offset);
  if (rc != SQLITE_OK)
    f->fileSize = -1;  // a short write may have grown it
  else if (f->fileSize >= 0 && end > f->fileSize)
    f->fileSize = end;
  return rc;
}

// Hands the gathered frames to the kernel in one write.
int Release(File* f) {
  f->pageNext = false;
  if (f->gatheredSize == 0) return SQLITE_OK;
  const auto size = static_cast<int>(f->gatheredSize);
  f->gatheredSize = 0;
  return WriteOut(f, f->gathered, size, f->gatheredAt);
}

// Adds to the gathered frames; false when there is no memory for it (nothing is added).
bool Gather(File* f, const void* data, int amount) {
  const sqlite3_int64 needed = f->gatheredSize + amount;
  if (needed > f->gatheredRoom) {
    const sqlite3_int64 room = std::max<sqlite3_int64>(needed, 2 * f->gatheredRoom);
    auto* grown =
        static_cast<unsigned char*>(sqlite3_realloc64(f->gathered, static_cast<sqlite3_uint64>(room)));
    if (grown == nullptr) return false;
    f->gathered = grown;
    f->gatheredRoom = room;
  }
  std::memcpy(f->gathered + f->gatheredSize, data, static_cast<std::size_t>(amount));
  f->gatheredSize = needed;
  return true;
}

// A frame header's second field is the database size after a commit frame, zero in any other.
bool IsCommitHeader(const void* header) {
  const auto* h = static_cast<const unsigned char*>(header);
  return (h[4] | h[5] | h[6] | h[7]) != 0;
}

int Close(sqlite3_file* file) {
  File* f = Of(file);
  const int released = Release(f);
  StopMapping(f);
  const int rc = RealMethods(f)->xClose(f->real);
  sqlite3_free(f->gathered);
  f->gathered = nullptr;
  f->gatheredRoom = 0;
  return released != SQLITE_OK ? released : rc;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xRead(f->real, out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  File* f = Of(file);
  if (f->isLog) {
    const bool follows = f->gatheredSize > 0 && offset == f->gatheredAt + f->gatheredSize;
    if (!f->pageNext && amount == kFrameHeaderSize) {
      if ((!follows || f->gatheredSize >= kMaxGathered) && f->gatheredSize > 0) {
        if (const int rc = Release(f); rc != SQLITE_OK) return rc;
      }
      if (f->gatheredSize == 0) f->gatheredAt = offset;
      if (Gather(f, data, amount)) {
        f->pageNext = true;
        f->commitFrame = IsCommitHeader(data);
        return SQLITE_OK;
      }
    } else if (f->pageNext && follows && amount > 0 && amount <= 65536 && Gather(f, data, amount)) {
      f->pageNext = false;
      // The commit is complete: it reaches the kernel before SQLite goes on.
      return f->commitFrame ? Release(f) : SQLITE_OK;
    }
  }
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return WriteOut(f, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  if (size < f->mapSize) Unmap(f);
  f->fileSize = -1;
  return RealMethods(f)->xTruncate(f->real, size);
}

int Sync(sqlite3_file* file, int flags) {
  File* f = Of(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  const int rc = RealMethods(f)->xSync(f->real, flags);
  if (rc == SQLITE_OK) f->prefaultDue = true;
  return rc;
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
  f->pageNext = false;
  f->commitFrame = false;
  f->gatheredAt = 0;
  f->gathered = nullptr;
  f->gatheredSize = 0;
  f->gatheredRoom = 0;
  f->mapFd = -1;
  f->map = nullptr;
  f->mapSize = 0;
  f->fileSize = -1;
  f->prefaultDue = false;
  const int rc = Base(vfs)->xOpen(Base(vfs), name, f->real, flags, outFlags);
  if (f->real->pMethods == nullptr) return rc;
  const sqlite3_io_methods* ours = OursFor(f->real->pMethods);
  if (ours == nullptr) {
    // A method table we cannot mirror: close the file rather than pass it on unwrapped.
    f->real->pMethods->xClose(f->real);
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  f->base.pMethods = ours;
  // Opened at once, so both handles name the same file. The log holds no file locks of the default
  // layer's, which closing a second handle would drop.
  if (rc == SQLITE_OK && f->isLog && name != nullptr && (flags & SQLITE_OPEN_READWRITE) != 0) {
    f->mapFd = open(name, O_RDWR | O_CLOEXEC);
    if (f->mapFd >= 0 && !MapsWell(f->mapFd)) StopMapping(f);
  }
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
