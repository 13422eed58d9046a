#pragma once

namespace analyzer {

// Sleeps until a descriptor has bytes to read or a time-out passes, while the thread's Qt event
// loop keeps handling the program's events: the wait for a reply neither spins nor leaves the
// user interface frozen. Where the thread runs no Qt event loop it sleeps on the descriptor
// alone. A descriptor below 0 waits for the time-out only.
void WaitForInputOrTimeout(int fd, int timeoutMs);

} // namespace analyzer
