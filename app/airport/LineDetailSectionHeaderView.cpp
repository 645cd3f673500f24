/*
 * Lays out one foldable line's header at fixed positions and turns a tap anywhere on it into an
 * opened or closed message. The buttons serve as two-state pictures: they take no touches
 * themselves, and their selected flag means "open". toggleAction flips those flags first and then
 * reads the arrow's to decide which delegate method to call. The section number given at creation
 * goes back to the delegate with each message.
 */
#include "app/airport/LineDetailSectionHeaderView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(LineDetailSectionHeaderView)

std::shared_ptr<LineDetailSectionHeaderView> LineDetailSectionHeaderView::createWithFrame(
    const cg::Rect& frame, const std::string& title, const std::string& detail, long section, bool opened,
    std::weak_ptr<LineDetailSectionHeaderViewDelegate> delegate) {
    auto v = std::make_shared<LineDetailSectionHeaderView>();
    v->initWithFrame(frame, title, detail, section, opened, std::move(delegate));
    return v;
}

void LineDetailSectionHeaderView::initWithFrame(const cg::Rect& frame, const std::string& title,
                                                const std::string& detail, long section, bool opened,
                                                std::weak_ptr<LineDetailSectionHeaderViewDelegate> delegate) {
    ui::View::initWithFrame(frame);
    section_ = section;
    // Keeps the state given at creation; toggleAction does not change it, so the current state is
    // the selected flag of disclosureButton_.
    opened_ = opened;
    delegate_ = std::move(delegate);
    setBackgroundColor(ui::Color::colorWithRed(0.98, 0.98, 0.98, 1));
    // The view holds the recognizer and so its action; a strong pointer in there would keep the
    // view alive through itself.
    std::weak_ptr<LineDetailSectionHeaderView> weak = self<LineDetailSectionHeaderView>();
    addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->toggleAction();
    }));

    titleLabel_ = ui::Label::createWithFrame({50, 8, 220, 25});
    titleLabel_->setText(title);
    titleLabel_->setFont(ui::Font::systemFontOfSize(14));
    titleLabel_->setTextColor(ui::Color::blackColor());
    detailLabel_ = ui::Label::createWithFrame({50, 35, 240, 15});
    detailLabel_->setText(detail);
    detailLabel_->setFont(ui::Font::systemFontOfSize(12));
    detailLabel_->setTextColor(qorinColor::hexColor("#b2beb2"));
    for (const auto& l : {titleLabel_, detailLabel_}) {
        l->setBackgroundColor(ui::Color::clearColor());
        addSubview(l);
    }

    auto imageButton = [&](const cg::Rect& f, const char* normal, const char* selected) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(f);
        b->setImage(ui::Image::imageNamed(normal), ui::ControlStateNormal);
        b->setImage(ui::Image::imageNamed(selected), ui::ControlStateSelected);
        // With its own touches off, a button lets the tap through to the recognizer on the whole
        // header.
        b->setUserInteractionEnabled(false);
        b->setSelected(opened);
        addSubview(b);
        return b;
    };
    disclosureButton_ = imageButton({290, 25, 14, 10}, "aireprot_arrow_up.png", "aireprot_arrow_down.png");
    iconButton_ = imageButton({10, 15, 30, 30}, "airport_icon_up.png", "airport_icon_down.png");
    auto number = ui::Label::createWithFrame({7, 7, 16, 16});
    // Sections count from 0 but the badge from 1: section 0 shows "1".
    number->setText(std::to_string(section + 1));
    number->setFont(ui::Font::boldSystemFontOfSize(16));
    number->setTextColor(ui::Color::whiteColor());
    number->setTextAlignment(ui::TextAlignment::Center);
    number->setBackgroundColor(ui::Color::clearColor());
    iconButton_->addSubview(number);
    // The first section gets no upper rule, so lineUpButton_ stays null there. Both rules use one
    // picture for both states, so flipping them changes nothing to see.
    if (section != 0) lineUpButton_ = imageButton({0, 0, 320, 1}, "airport_head_line.png", "airport_head_line.png");
    // A rule 1 high at y 59 closes off a header 60 high; another height needs this number changed
    // too.
    linedownpButton_ = imageButton({0, 59, 320, 1}, "airport_head_line.png", "airport_head_line.png");
}

void LineDetailSectionHeaderView::toggleAction() {
    // The flip happens even when no delegate is left. The null test is for section 0, which has no
    // upper rule.
    for (const auto& b : {disclosureButton_, iconButton_, lineUpButton_, linedownpButton_})
        if (b) b->setSelected(!b->isSelected());
    auto d = delegate_.lock();
    if (!d) return;
    // Read after the flip, so selected means the line has just been opened.
    if (disclosureButton_->isSelected())
        d->sectionHeaderViewSectionOpened(*this, section_);
    else
        d->sectionHeaderViewSectionClosed(*this, section_);
}
