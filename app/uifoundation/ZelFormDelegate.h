#pragma once
// What a form tells the screen that opened it: a completion code (0 once the
// change was saved on the server). Not answering is the empty default.

#include <cstdint>

class ZelFormDelegate {
public:
    virtual ~ZelFormDelegate() = default;
    virtual void zelFormCompletedWithCode(std::int64_t code) { (void)code; }
};
