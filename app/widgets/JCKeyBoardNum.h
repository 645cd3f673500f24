#pragma once
// A 250-point number keypad for a text input's input view: digits, "完成"
// and "删除". Each press goes to the completion block with the key's title
// and number (0..11, row by row from the top left); the keypad edits no text
// itself. It always sits full width at the bottom of the screen. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/View.h"

class JCKeyBoardNum : public ui::View {
    ZEL_VIEW(JCKeyBoardNum, ui::View)
public:
    using CompleteBlock = std::function<void(const std::string& title, long number)>;
    static constexpr double kHeight = 250;

    static std::shared_ptr<JCKeyBoardNum> show();
    static std::shared_ptr<JCKeyBoardNum> ShowWithFrame(const cg::Rect& frame);
    // The frame given is replaced by the bottom strip of the screen.
    void initWithFrame(const cg::Rect& frame) override;

    const CompleteBlock& completeBlock() const { return completeBlock_; }
    void setCompleteBlock(CompleteBlock block) { completeBlock_ = std::move(block); }
    // Ends editing in the key window, which closes the keyboard shown there.
    void dismiss();
    static ui::ImagePtr imageWithColor(const ui::Color& color);

private:
    void keyPressed(ui::Button& key);
    CompleteBlock completeBlock_;
};

using JCKeyBoardNumPtr = std::shared_ptr<JCKeyBoardNum>;
