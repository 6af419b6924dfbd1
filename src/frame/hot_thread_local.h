// Per-thread state that short calls touch at every call (the kept blocks, the scratch heap's
// accounting, the host's live-string count) is declared ORB_HOT_THREAD_LOCAL: the initial-exec
// model, reached with one load from the thread pointer. In the shared library the default model
// calls into the dynamic linker at each look, which cost a call on a 12-byte string 8 to 17 ns.
// Such state takes room in the static TLS area that the loader keeps for libraries loaded later
// (dlopen, as Python's ctypes does). That room is small (glibc sets aside 512 bytes for all of
// them), so only objects of a few hundred bytes in all are declared so, and each one's size is held
// by a static_assert: the scratch heap's 96 bytes, the kept strings' 144, the live count's 16 and
// the empty string's byte.
#pragma once

#define ORB_HOT_THREAD_LOCAL [[gnu::tls_model("initial-exec")]] thread_local
