#pragma once
// The two-second notice: a small dark panel with one line of white text
// over the key window (asked for from an alert's button, over the screen's
// window once the alert has closed). It fades in over 1 s, starts fading out
// 2 s after it was asked for and is gone after 3 s. A notice asked for while
// one shows only changes the text. One shared instance for the process. Main
// thread.

#include <memory>
#include <string>

#include "ns/Timer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class CustomAlertView : public ui::View {
    ZEL_VIEW(CustomAlertView, ui::View)
public:
    // The shared notice, made on first use at (84 sx, 138 sy, 158 sy, 60 sy).
    static std::shared_ptr<CustomAlertView> getInstance();
    static void releaseInstance();

    void initWithFrame(const cg::Rect& frame) override;

    // show: the text always replaces the old one; the rest runs only when no
    // notice is on screen.
    void show(const std::string& text);

    // The steps of a notice.
    void showAlert();
    void autoHideAlert();
    void animationEaseIn();
    void animationEaseOut();
    void hideAlert();

    const std::shared_ptr<ui::ImageView>& faceImage() const { return faceImage_; }
    void setFaceImage(std::shared_ptr<ui::ImageView> view) { faceImage_ = std::move(view); }
    const ui::LabelPtr& messageLabel() const { return messageLabel_; }
    void setMessageLabel(ui::LabelPtr label) { messageLabel_ = std::move(label); }

private:
    void onKeyWindow();

    std::shared_ptr<ui::ImageView> faceImage_;
    ui::LabelPtr messageLabel_;
    bool bShown_ = false;
};
