#pragma once
// Stretchable images and snapshots of the key window and of views. Each
// snapshot opens one image context and closes it again. Main thread.

#include <string_view>

#include "ui/Image.h"
#include "ui/View.h"

class UIImageUtil {
public:
    // The named image, stretchable: cap insets (top, left, top, left) on
    // system 5 and later, the left-cap/top-cap form before. nullptr when the
    // image is missing.
    static ui::ImagePtr imageWithName(std::string_view name, long leftCapWidth, long topCapHeight);
    // The key window at scale 1 without its top 20 points (the status bar).
    // nullptr without a key window.
    static ui::ImagePtr currentScreenImage();
    // The view's layer at the frame's size and the screen's scale, not opaque.
    static ui::ImagePtr viewSnap(const ui::View& view);
    // The key window's layer at its frame's size and the screen's scale;
    // nullptr without a key window.
    static ui::ImagePtr screenSnap();
};
