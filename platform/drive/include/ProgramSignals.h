#pragma once
// SIGINT and SIGTERM end a program as closing its window does: blocked
// before any thread starts (call it first in main), then heard on the main
// run loop, which terminates the application, or, while a drive script
// walks it, ends the walk at once (its waits return, no further step runs)
// and then the program. A second signal ends the program without waiting.
// The program then ends by the same signal (endBySignalIfOne), so its parent
// sees the status a signal gives.

void endOnSignals();

// The signal that ended the program, or 0.
int endingSignal();

// When a signal ended the program: ends it now by that signal (the default
// action, after flushing the standard streams). Call it last in main.
void endBySignalIfOne();
