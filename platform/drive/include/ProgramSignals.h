#pragma once
// SIGINT and SIGTERM end a program as closing its window does: blocked
// before any thread starts (call it first in main), then heard on the main
// run loop, which terminates the application.

void endOnSignals();
