#pragma once
// A dimmed layer over the key window for a one-time guide picture; the
// caller adds the pictures and a tap closes it.

#include "ui/View.h"

class WindowIntroductionView : public ui::View {
    ZEL_VIEW(WindowIntroductionView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Onto the key window, in front.
    void show();
    // Off the key window; nothing when it is not on it.
    void dismiss();
    // Adds a picture that takes touches; a tap on it or on the layer
    // dismisses the layer.
    void addGuidePicture(const char* name, const cg::Rect& frame);
};
