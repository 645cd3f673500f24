#pragma once
// One drawn seat of the seat map: its cell's row and column in the deck (tag
// row * 100 + col), its type, the passenger holding it (-1: nobody), whether
// it is a passenger's reserved seat, its picture and, while held, the
// passenger's number on it.

#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class SeatControl : public ui::Control {
    ZEL_VIEW(SeatControl, ui::Control)
public:
    static std::shared_ptr<SeatControl> createWithFrameSeatType(const cg::Rect& frame, const std::string& seatType);
    virtual void initWithFrameSeatType(const cg::Rect& frame, const std::string& seatType);

    // k >= 0: held by passenger k (badge k + 1); -1: released.
    void selectWithUserIndex(long k);
    // Drawn as preselected; holder and badge untouched.
    void setSelectedSeatWithUserIndex(long k);
    // The badge showing n.
    void indexImage(long n);

    long row = 0, col = 0;
    std::string seatType;
    long userIndex = -1;
    bool reserved = false;

    const ui::ImageViewPtr& image() const { return image_; }
    const ui::ImageViewPtr& imgIndex() const { return imgIndex_; }
    // The badge's number, "" without a badge.
    std::string badgeText() const;
    // The picture's name as last set.
    const std::string& pictureName() const { return pictureName_; }

private:
    void setPicture(const char* name);
    void removeBadge();

    ui::ImageViewPtr image_, imgIndex_;
    ui::LabelPtr indexLabel_;
    std::string pictureName_;
};

using SeatControlPtr = std::shared_ptr<SeatControl>;
