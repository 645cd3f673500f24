#pragma once
// UIKeyInput: what a responder that edits text offers the keyboard. The
// first responder of the key window gets typed text through it (from the
// SDL host's keyboard and from the test driver).

#include <cstdint>
#include <string>

namespace ui {

enum class TextDirection : std::uint8_t { Left, Right, Up, Down };

class TextInput {
public:
    virtual ~TextInput() = default;

    virtual bool hasText() const = 0;
    // UTF-8 text at the insertion point.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // The return key: a newline, as a keyboard types it.
    virtual void returnKeyPressed() { insertText("\n"); }
    // Arrow keys move the insertion point.
    virtual void moveInsertionPoint(TextDirection direction) { (void)direction; }
};

}  // namespace ui
