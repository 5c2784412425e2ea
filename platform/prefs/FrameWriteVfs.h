#pragma once

namespace platform {

// The name of an SQLite file layer over the default one that hands the frames of a write-ahead log
// transaction to the kernel in one write, where the default layer makes two per frame (its header
// and its page): a commit costs one system call however many pages it changed. A commit is with the
// kernel before SQLite's commit call returns, anything else done with the log hands over what was
// gathered first, and the files on disk are exactly what the default layer writes. Where a commit lands
// inside the log file as it already is (after the log's first fold, nearly always), its frames are
// copied into a shared mapping of the file instead: the kernel's as soon as copied, with no call.
// Registered on first use (not as the default); nullptr when it cannot be.
const char* FrameWriteVfsName();

}  // namespace platform
