#pragma once
// A full-screen dimmed container with a white rounded panel for a caller's
// modal content. The caller makes it, fills contentView, shows and hides it.
// Main thread.

#include <memory>

#include "ui/View.h"

class ZelAlertView : public ui::View {
    ZEL_VIEW(ZelAlertView, ui::View)
public:
    // The frame is the panel's: the container always covers the screen.
    void initWithFrame(const cg::Rect& frame) override;

    // On the program's main window (the first UIMotionWindow), else on the
    // key window; in front, without animation.
    void showAlert();
    // Fades the panel and the container out over 0.3 s, then leaves the window.
    void hidenAlert();

    const ui::ViewPtr& contentView() const { return contentView_; }
    void setContentView(ui::ViewPtr view) { contentView_ = std::move(view); }

private:
    ui::ViewPtr contentView_;
};
