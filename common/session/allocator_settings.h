#pragma once

namespace kalmora::platform
{

// The C library's per-thread caches of freed blocks hand a block freed by one thread to the next
// allocation of that thread, wherever it came from: the toolkit's X event thread allocates every
// event, the window's thread frees it, and a program that runs for months keeps pieces of both
// heaps in use. Starts the program once more (the same process, by exec) with those caches turned
// off, unless the environment already says how many blocks they keep (the user's choice, or this
// start is the second one). Returns only when the program goes on as it is: not the C library of
// Linux, or the exec failed.
void RestartWithoutThreadCaches(char *argv[]);

} // namespace kalmora::platform
