#pragma once
// What the post editor tells the screen that opened it: 0 once a text went
// through, before the editor closes.

#include <cstdint>

class InputControlDelegate {
public:
    virtual ~InputControlDelegate() = default;
    virtual void inputDidFinished(std::int32_t finished) { (void)finished; }
};
