/*
 * Lays out one passenger row and slides its edit and delete buttons in and out of view. The toggle
 * button and the sideways pan both end in showButtonWithAnimation or hideButtonWithAnimation,
 * which set the mark, the toggle picture and isButtonHiden_ at once, then fade the panel and tell
 * the delegate when the fade ends. Reuse resets the cell the same way but silently. The owner
 * supplies the texts, mark images, index path and button targets.
 */
#include "app/checkin/TravellerListTableViewCell.h"

#include <cmath>

#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/PanGestureRecognizer.h"

ZEL_DEFINE_CLASS(TravellerListTableViewCell)

namespace traveller_cell_detail {

ui::ButtonPtr smallButton(const cg::Rect& frame, const char* title, const char* colour, double fontSize) {
    auto b = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitle(std::string(title), ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(fontSize));
    b->setBackgroundColor(qorinColor::hexColor(colour));
    return b;
}

}  // namespace traveller_cell_detail

// Creates the subviews once per cell; their texts are filled in for each row later. The fixed
// heights add up to a row of 109 points, with the separator on its last point.
void TravellerListTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    namespace v = checkinViews;
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = ZelScreenMetrics::screenWidth();
    auto* content = contentView().get();
    markImageView = ui::ImageView::createWithFrame({25, 45, 18, 18});
    content->addSubview(markImageView);
    nameLabel = v::label({65, 15, 140, 30}, 20, "#454545");
    content->addSubview(nameLabel);
    certTypeLabel = v::label({65, 49, 57, 21}, 15, "#7a7f83");
    content->addSubview(certTypeLabel);
    certNoLabel = v::label({122, 49, 160, 21}, 12, "#7a7f83");
    content->addSubview(certNoLabel);
    content->addSubview(v::label({65, 70, 57, 21}, 15, "#7a7f83", "电 话"));
    phoneNumberLabel = v::label({122, 70, 140, 21}, 12, "#7a7f83");
    content->addSubview(phoneNumberLabel);
    content->addSubview(v::line({0, 108, W, 1}, "#cdcdce"));

    auto me = self<TravellerListTableViewCell>();
    toggleButton = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    // The toggle takes everything right of 271; on a narrower screen its width stops at 0 instead
    // of going negative.
    toggleButton->setFrame({271, 0, std::max(0.0, W - 271), 109});
    toggleButton->setImage(ui::Image::imageNamed("checkin_cell_radioButton"), ui::ControlStateNormal);
    zelAddAction(*toggleButton, zelAction(me, &TravellerListTableViewCell::selectedClicked));
    content->addSubview(toggleButton);

    // The panel ends 5 points left of the toggle's centre. With W = 320 the toggle is 49 wide and
    // centred at 295.5, so the panel runs from 164.5 to 290.5.
    buttonPanel = ui::ImageView::createWithFrame({W - (W - 271) / 2 - 131, 27, 126, 57});
    if (auto bg = ui::Image::imageNamed("checkin_cellButtonBg")) buttonPanel->setImage(bg->stretchableImageWithLeftCapWidth(10, 10));
    // Image views ignore touches by default, and the edit and delete buttons sit inside this one.
    buttonPanel->setUserInteractionEnabled(true);
    buttonPanel->setAlpha(0);
    editButton = traveller_cell_detail::smallButton({9, 9, 39, 39}, "编辑", "#379be8", 11);
    deleteButton = traveller_cell_detail::smallButton({70, 9, 39, 39}, "删除", "#f35050", 10);
    buttonPanel->addSubview(editButton);
    buttonPanel->addSubview(deleteButton);
    content->addSubview(buttonPanel);

    // The content view keeps the recognizer and the cell keeps the content view, so the closure
    // must not own the cell.
    auto pan = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>(
        [weak = std::weak_ptr<TravellerListTableViewCell>(me)](ui::GestureRecognizer& g) {
            if (auto s = weak.lock()) s->handlePan(g);
        });
    pan->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(me));
    content->addGestureRecognizer(pan);
    // The mark images are not set yet, so the mark stays blank until the owner supplies them and
    // calls setIsSelected again.
    setIsSelected(false);
}

// Were the delegate told here, the list would forget its open row as soon as that row scrolled
// away. Silent closing lets the list reopen it when the row is drawn again.
void TravellerListTableViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Reuse is no hiding the list must hear of.
    hideButtons(false, false);
}

// Picks the image only when called, so images set later show up with the next call.
void TravellerListTableViewCell::setIsSelected(bool selected) {
    isSelected_ = selected;
    markImageView->setImage(selected ? markedImage_ : unMarkedImage_);
}

void TravellerListTableViewCell::showButtonWithAnimation(bool animated) {
    editButton->setHidden(false);
    deleteButton->setHidden(false);
    toggleButton->setImage(ui::Image::imageNamed("checkin_cell_radioButtondown"), ui::ControlStateNormal);
    setIsSelected(true);
    // The state flips before the fade, so a second tap on the toggle within the 0.3 seconds
    // already reverses it.
    isButtonHiden_ = false;
    std::weak_ptr<TravellerListTableViewCell> weak = self<TravellerListTableViewCell>();
    ui::View::animateWithDuration(
        animated ? 0.3 : 0,
        [weak] {
            // The animation blocks may run after the cell is gone, hence the weak reference.
            if (auto s = weak.lock()) s->buttonPanel->setAlpha(1);
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            if (auto d = s->delegate()) d->buttonDidShowInCell(*s);
        });
}

void TravellerListTableViewCell::hideButtonWithAnimation(bool animated) { hideButtons(animated, true); }

// Shared by real hiding and by reuse; tell decides whether the delegate hears of it once the fade
// ends.
void TravellerListTableViewCell::hideButtons(bool animated, bool tell) {
    toggleButton->setImage(ui::Image::imageNamed("checkin_cell_radioButton"), ui::ControlStateNormal);
    setIsSelected(false);
    isButtonHiden_ = true;
    std::weak_ptr<TravellerListTableViewCell> weak = self<TravellerListTableViewCell>();
    ui::View::animateWithDuration(
        animated ? 0.3 : 0,
        [weak] {
            if (auto s = weak.lock()) s->buttonPanel->setAlpha(0);
        },
        [weak, tell](bool) {
            auto s = weak.lock();
            if (!s || !tell) return;
            if (auto d = s->delegate()) d->buttonDidHidenInCell(*s);
        });
}

void TravellerListTableViewCell::selectedClicked() {
    if (isButtonHiden_)
        showButtonWithAnimation(true);
    else
        hideButtonWithAnimation(true);
}

// Lets the pan start only for sideways movement, which leaves vertical drags to the table's
// scrolling.
std::optional<bool> TravellerListTableViewCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& g) {
    return checkinViews::panBeginsSideways(g, contentView().get());
}

// A positive direction hides and a negative one shows; 0 does nothing. The state tests keep a
// repeated swipe from running the animation and telling the delegate again.
void TravellerListTableViewCell::handlePan(ui::GestureRecognizer& pan) {
    const int direction = checkinViews::panDirectionAtEnd(pan, contentView().get(), panStartX_);
    if (direction > 0 && !isButtonHiden_) hideButtonWithAnimation(true);
    if (direction < 0 && isButtonHiden_) showButtonWithAnimation(true);
}
