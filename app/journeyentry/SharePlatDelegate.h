#pragma once
// What a screen that opened a statistics page may answer about sharing.

#include "ui/Image.h"

class SharePlatDelegate {
public:
    virtual ~SharePlatDelegate() = default;
    virtual void sharePlatWithIndex(long index) { (void)index; }
    virtual void sharePlatWithImage(const ui::ImagePtr& image) { (void)image; }
};
