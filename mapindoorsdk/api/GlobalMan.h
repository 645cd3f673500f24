#pragma once
// What the engine's interface classes ask of the system.

class GlobalMan {
public:
    // UTF-8.
    static int GetCurrentStringEncoding() { return 4; }
    static float getIOSVersion();
};
