#pragma once
// Tells that the interface library is linked in.

class ZelUI {
public:
    ZelUI() = delete;
    // Logs "ZelUI works".
    static void testZelUI();
};
