/*
 * Builds a form row in one of two layouts and moves its superview out of the keyboard's way. Each
 * init stores the title and text positions before it calls a builder, because the builders compute
 * their frames from them. Editing starts the keyboard observation; the did-show handler lifts the
 * superview and keeps the distance in offset_, and the will-hide handler lowers it by that same
 * distance. Return ends the observation, at once or after the keyboard has hidden.
 */
#include "app/widgets/ZelInputView.h"

#include <iostream>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"

ZEL_DEFINE_CLASS(ZelInputView)

namespace zel_input_view_detail {
inline constexpr long kTextFieldTag = 100;
}

// A row can go away while it is still observing the keyboard.
ZelInputView::~ZelInputView() { ns::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZelInputView::initWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    titlePos_ = 11;
    textPos_ = 94;
    buildOneLine();
}

void ZelInputView::initMultiVieWithFrame(const cg::Rect& frame) {
    ZelUIView::initWithFrame(frame);
    titlePos_ = 45;
    textPos_ = 160;
    buildTwoLine(qorinColor::hexColor("#ffffff"));
}

void ZelInputView::initMultiVieWithFrame(const cg::Rect& frame, const ui::Color& backColor) {
    ZelUIView::initWithFrame(frame);
    titlePos_ = 20;
    textPos_ = 160;
    buildTwoLine(backColor);
}

// Creates the field but leaves adding it to the builder, which decides its place among the
// subviews. The row must already be owned by a shared_ptr for shared_from_this(). The field ends
// 30 points before the right edge: a 320-point row with textPos 94 gets a width of 196.
void ZelInputView::makeTextField(const cg::Rect& b) {
    textField_ = ui::TextField::createWithFrame({double(textPos_), 3, b.width() - textPos_ - 30, b.height() - 5});
    textField_->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    textField_->setTextColor(qorinColor::hexColor("#7a7f83"));
    textField_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    textField_->setBorderStyle(ui::TextBorderStyle::None);
    textField_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    textField_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
    textField_->setTag(zel_input_view_detail::kTextFieldTag);
    textField_->setBackgroundColor(ui::Color::clearColor());
}

void ZelInputView::buildOneLine() {
    const cg::Rect b = bounds();
    const double W = b.width(), H = b.height();
    setBackgroundColor(qorinColor::hexColor("#ffffff"));

    // The title fills the space up to the field: with positions 11 and 94 it is 83 points wide.
    titleLabel_ = ui::Label::createWithFrame({double(titlePos_), 0, double(textPos_ - titlePos_), H});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(qorinColor::hexColor("#454545"));
    titleLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    addSubview(titleLabel_);

    makeTextField(b);
    addSubview(textField_);

    // The arrow lives in the hidden button: owners that unhide the button
    // (rows that open a picker) show both.
    iconButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    iconButton_->setFrame({0, 0, W, H});
    iconButton_->setHidden(true);
    arrowImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray.png"));
    arrowImageView_->setFrame({W - 53.5, H * 0.5 - 7, 7, 14});
    iconButton_->addSubview(arrowImageView_);
    addSubview(iconButton_);

    lineView_ = ui::View::createWithFrame({0, H - 1, W, 1});
    lineView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    addSubview(lineView_);
}

void ZelInputView::buildTwoLine(const ui::Color& background) {
    const cg::Rect b = bounds();
    const double W = b.width(), H = b.height();
    setBackgroundColor(background);

    titleLabel_ = ui::Label::createWithFrame({double(titlePos_), 12, 95, 12});
    titleLabel_->setTextAlignment(ui::TextAlignment::Right);
    titleLabel_->setTextColor(qorinColor::hexColor("#454545"));
    titleLabel_->setFont(ui::Font::systemFontOfSize(12));
    addSubview(titleLabel_);

    subLabel_ = ui::Label::createWithFrame({double(titlePos_), 3, 95, H - 5});
    subLabel_->setTextAlignment(ui::TextAlignment::Right);
    subLabel_->setTextColor(qorinColor::hexColor("#454545"));
    subLabel_->setFont(ui::Font::systemFontOfSize(15));
    addSubview(subLabel_);

    makeTextField(b);
    textField_->setUserInteractionEnabled(false);  // shows a value only
    addSubview(textField_);

    arrowImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("right_arrow_gray.png"));
    arrowImageView_->setFrame({W - 25, H * 0.5 - 7, 7, 14});
    addSubview(arrowImageView_);

    // Added after the labels, field and arrow, so the button lies over them and spans the row.
    // Unlike in the one-line layout it is visible from the start, and the arrow is its sibling,
    // not its child.
    iconButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    iconButton_->setFrame({0, 0, W, H});
    addSubview(iconButton_);

    lineView_ = ui::View::createWithFrame({0, H - 1, W, 1});
    lineView_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    addSubview(lineView_);
}

// Moves the title's left edge while its right edge stays at textPos_: with textPos 94, a position
// of 20 gives a width of 74. The label under the title in the two-line layout does not move along.
void ZelInputView::setTitlePos(int p) {
    titlePos_ = p;
    if (!titleLabel_) return;
    cg::Rect f = titleLabel_->frame();
    f.origin.x = p;
    f.size.width = textPos_ - p;
    titleLabel_->setFrame(f);
}

void ZelInputView::setTextPos(int p) {
    // Taken before textPos_ is overwritten. Going from 94 to 110 gives 16: the field moves right
    // and narrows by 16, so its right edge stays, and the title widens by 16.
    const int d = p - textPos_;
    if (textField_) {
        cg::Rect f = textField_->frame();
        f.origin.x = p;
        f.size.width -= d;
        textField_->setFrame(f);
    }
    if (titleLabel_) {
        cg::Rect t = titleLabel_->frame();
        t.size.width += d;
        titleLabel_->setFrame(t);
    }
    textPos_ = p;
}

// The same x works in both layouts, because the button that holds the arrow in the one-line row
// starts at x 0.
void ZelInputView::setIconPos(int p) {
    if (arrowImageView_) {
        cg::Rect f = arrowImageView_->frame();
        f.origin.x = p;
        arrowImageView_->setFrame(f);
    }
    iconPos_ = p;
}

std::optional<bool> ZelInputView::textFieldShouldBeginEditing(ui::TextField&) {
    ns::logDebug("begin");
    // Registered before editing begins, so that the did-show notification this edit causes is not
    // missed.
    registerForKeyboardNotifications();
    return true;
}

std::optional<bool> ZelInputView::textFieldShouldReturn(ui::TextField& field) {
    if (&field == textField_.get()) field.resignFirstResponder();
    // The keyboard goes down a turn after editing ends: keep listening for
    // its will-hide so that the superview comes back down.
    if (observing_ && ui::Keyboard::shared()->isShown())
        stopAfterHide_ = true;
    else
        deRegisterForKeyboardNotifications();
    return true;
}

void ZelInputView::registerForKeyboardNotifications() {
    // Begin-editing again while observing must not double the handlers.
    deRegisterForKeyboardNotifications();
    auto centre = ns::NotificationCenter::defaultCenter();
    auto me = self<ZelInputView>();
    centre->addObserver(me, &ZelInputView::keyboardWasShown, ui::kKeyboardDidShowNotification);
    centre->addObserver(me, &ZelInputView::keyboardWillBeHidden, ui::kKeyboardWillHideNotification);
    observing_ = true;
    // Cancels a stop still pending from an earlier return, which would otherwise end the new
    // observation at the next hide.
    stopAfterHide_ = false;
}

// Does nothing when not observing, so it may be called at any time. offset_ is left alone:
// re-registering while the superview is lifted must not lose the distance it has to come down.
void ZelInputView::deRegisterForKeyboardNotifications() {
    if (!observing_) return;
    auto centre = ns::NotificationCenter::defaultCenter();
    centre->removeObserver(this, ui::kKeyboardDidShowNotification);
    centre->removeObserver(this, ui::kKeyboardWillHideNotification);
    observing_ = false;
    stopAfterHide_ = false;
}

void ZelInputView::keyboardWasShown(const ns::Notification& notification) {
    // With offset_ at 0, this row's will-hide handler leaves the shared superview where it is.
    if (!textField_ || !textField_->isFirstResponder()) {
        offset_ = 0;  // another row is being edited
        return;
    }
    ui::View* parent = superview();
    const auto end =
        ui::Keyboard::rectFromString(notification.userInfo[ui::kKeyboardFrameEndUserInfoKey].stringValue());
    // Without a superview or a readable keyboard frame there is nothing to measure against, so no
    // lift takes place.
    if (!parent || !end) return;
    cg::Rect K = *end;
    K.origin.y -= 64;
    const cg::Rect F = convertRectToView(textField_->frame(), parent);
    // The field's frame is in the superview's coordinates and does not change when the superview
    // moves, so only the offset_ test keeps a repeated did-show from lifting twice.
    if (K.intersects(F) && offset_ == 0) {
        // The 64 counts twice, as K was already raised by it. With the keyboard top at 400 and the
        // field's bottom at 420, d is 420 - 336 + 64 = 148. A screen lower than 667 points lifts
        // by 178; a taller one that is 375 wide lifts by about 183.
        const double d = (F.maxY()) - K.minY() + 64;
        const double w = ZelScreenMetrics::screenWidth();
        offset_ = float(ZelScreenMetrics::screenHeight() < 667 ? d + 30 : d + 30 * w / 320);
        cg::Rect f = parent->frame();
        f.origin.y -= offset_;
        parent->setFrame(f);
    }
}

void ZelInputView::keyboardWillBeHidden(const ns::Notification&) {
    if (ui::View* parent = superview()) {
        cg::Rect f = parent->frame();
        f.origin.y += offset_;
        parent->setFrame(f);
    }
    // Cleared after lowering, so a second will-hide moves nothing and the next did-show may lift
    // again.
    offset_ = 0;
    if (stopAfterHide_) deRegisterForKeyboardNotifications();
}
