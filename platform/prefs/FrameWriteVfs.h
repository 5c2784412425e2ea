#pragma once

namespace platform {

// The name of an SQLite file layer over the default one that hands each frame of a write-ahead log
// to the kernel in one write instead of two (the frame's header and its page): a commit costs one
// system call less. Every write still reaches the kernel before the call that makes it returns
// to its caller's transaction, and the files on disk are exactly what the default layer writes.
// Registered on first use (not as the default); nullptr when it cannot be.
const char* FrameWriteVfsName();

}  // namespace platform
