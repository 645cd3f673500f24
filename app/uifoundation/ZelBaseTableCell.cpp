/*
 * Builds the row's label, separator, arrow and notice dot once, then places them again at every
 * layout pass. initUI gives first frames from the cell's size at creation, and layoutSubviews
 * corrects them when the table has given the row its real size.
 */
#include "app/uifoundation/ZelBaseTableCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(ZelBaseTableCell)

void ZelBaseTableCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // Called after the base is initialised, because initUI and its overrides need contentView and
    // the frame.
    initUI();
}

void ZelBaseTableCell::initUI() {
    const double kw = ZelScreenMetrics::scaleX(), kh = ZelScreenMetrics::scaleY();
    setBackgroundColor(ui::Color::whiteColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    isConfig_ = false;

    titleLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(10, 10, 172, 24));
    titleLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    titleLabel_->setTextColor(qorinColor::hexColor("#606060"));
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(titleLabel_);

    // The 0 is only a starting position: layoutSubviews moves this line to the bottom edge.
    addLineWithHeight(0);

    const cg::Rect f = frame();
    arrowImg_ = ui::ImageView::createWithFrame(
        {f.size.width - 20, (f.size.height - 14 * kh) / 2, 7 * kw, 14 * kh});
    arrowImg_->setImage(ui::Image::imageNamed("right_arrow_gray.png"));
    arrowImg_->setTag(kArrowTag);
    contentView()->addSubview(arrowImg_);

    iconImageView_ = ui::ImageView::createWithFrame({30 * kh, 12 * kh, 8 * kw, 8 * kh});
    iconImageView_->setImage(ui::Image::imageNamed("home_message_notice.png"));
    iconImageView_->setHidden(true);
    contentView()->addSubview(iconImageView_);
}

void ZelBaseTableCell::addLineWithHeight(double y) {
    auto line = ui::View::createWithFrame({0, y, frame().size.width, 0.5});
    line->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.5));
    addSubview(line);
    // An earlier separator stays in the cell where it was put; only the newest one is moved by
    // layout.
    line_ = std::move(line);
}

void ZelBaseTableCell::layoutSubviews() {
    // The platform cell's own layout is not run: this cell places everything.
    const double kw = ZelScreenMetrics::scaleX(), kh = ZelScreenMetrics::scaleY();
    const cg::Rect b = bounds();
    const cg::Rect f = frame();
    if (titleLabel_) {
        auto t = titleLabel_->frame();
        // The x set earlier is kept, and the label takes the full row height so that its text is
        // centred vertically.
        titleLabel_->setFrame({t.origin.x, 0, 170 * kw, b.size.height});
    }
    if (line_) line_->setFrame({0, b.size.height - 0.5, b.size.width, 0.5});
    // Found by tag rather than through arrowImg_, so the dot below follows whichever view carries
    // the tag.
    ui::ViewPtr arrow = contentView()->viewWithTag(kArrowTag);
    if (arrow && !isConfig_)
        arrow->setFrame({f.size.width - 20 * kw, (f.size.height - 14 * kh) / 2, 7 * kw, 14 * kh});
    if (iconImageView_) {
        // With a factor of 1 and a 320-point row the arrow starts at 300 and the dot at 290,
        // leaving 2 points between them.
        const double x = (arrow ? arrow->frame().origin.x : 0) - 10 * kw;
        iconImageView_->setFrame({x, (b.size.height - 8 * kh) / 2, 8 * kw, 8 * kh});
    }
    contentView()->setFrame(b);
}
