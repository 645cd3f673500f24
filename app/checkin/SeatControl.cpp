/*
 * Draws a seat as a picture chosen from its type string, with an optional numbered badge on top.
 * Initialisation sets the first picture and must run before any other call, since later calls draw
 * into the image view it makes. From then on selectWithUserIndex moves the seat between held and
 * free, and the badge is built anew each time.
 */
#include "app/checkin/SeatControl.h"

#include "app/checkin/CheckinViews.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SeatControl)

std::shared_ptr<SeatControl> SeatControl::createWithFrameSeatType(const cg::Rect& frame, const std::string& type) {
    auto s = std::make_shared<SeatControl>();
    s->initWithFrameSeatType(frame, type);
    return s;
}

void SeatControl::initWithFrameSeatType(const cg::Rect& frame, const std::string& type) {
    ui::Control::initWithFrame(frame);
    seatType = type;
    setBackgroundColor(ui::Color::clearColor());
    image_ = ui::ImageView::createWithFrame({0, 0, 41, 30});
    image_->setUserInteractionEnabled(false);
    addSubview(image_);
    if (type == "A")
        setPicture("checkin_seat_empty.png");
    else if (type == "C")
        setPicture("checkin_seat_selected.png");
    else
        setPicture("checkin_seat_no.png");
}

void SeatControl::setPicture(const char* name) {
    pictureName_ = name;
    auto picture = ui::Image::imageNamed(name);
    image_->setImage(picture);
    if (picture) image_->setFrame({0, 0, picture->size().width, picture->size().height});
    // Set after the frame, which would otherwise put the picture back at the left edge. The centre
    // is half the seat's width across and 15 down.
    image_->setCenter({bounds().size.width / 2, 15});
}

void SeatControl::removeBadge() {
    // Both pointers are cleared, so badgeText gives an empty string afterwards.
    if (imgIndex_) imgIndex_->removeFromSuperview();
    imgIndex_ = nullptr;
    indexLabel_ = nullptr;
}

void SeatControl::indexImage(long n) {
    removeBadge();
    imgIndex_ = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_dotbg_white"));
    imgIndex_->setUserInteractionEnabled(false);
    const cg::Size size = imgIndex_->frame().size;
    indexLabel_ = checkinViews::label({0, 0, size.width, size.height}, 12, "#454545", std::to_string(n),
                                      ui::TextAlignment::Center);
    imgIndex_->addSubview(indexLabel_);
    imgIndex_->setCenter(image_->center());
    addSubview(imgIndex_);
}

std::string SeatControl::badgeText() const { return indexLabel_ ? indexLabel_->text() : std::string(); }

void SeatControl::selectWithUserIndex(long k) {
    // Stored for seats of every type, even where neither branch below redraws anything.
    userIndex = k;
    // A reserved seat keeps its picture and changes only its badge, which counts from 1: passenger
    // 0 shows 1.
    if (reserved) {
        if (k >= 0)
            indexImage(k + 1);
        else
            removeBadge();
    } else if (seatType == "A") {
        if (k >= 0) {
            setPicture("checkin_seat_cur.png");
            indexImage(k + 1);
        } else {
            setPicture("checkin_seat_empty.png");
            removeBadge();
        }
    }
}

void SeatControl::setSelectedSeatWithUserIndex(long) { setPicture("checkin_selected_seat.png"); }
