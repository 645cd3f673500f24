/*
 * Lays out and fills a table cell that explains a procedure in three illustrated steps followed by
 * free text. The subviews are built once in initWithStyle, and setContentStringForType then
 * refills all the variable parts, so one cell can serve either kind of note in turn. The text's
 * height comes from a static function, which lets a table size the row before a cell exists. That
 * function and the label must go on using the same width, font and line spacing.
 */
#include "app/checkin/CheckinNoticeCell.h"

#include <cmath>

#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(CheckinNoticeCell)

namespace checkin_notice_cell_detail {

double L(double v) { return ZelScreenMetrics::length375(v); }
// Scales 12 points to the screen's width and rounds down to a whole size: a width of 414 gives
// 13.248, so 13, and 320 gives 10.24, so 10.
double noteFont() { return std::floor(12 * ZelScreenMetrics::screenWidth() / 375); }

}  // namespace checkin_notice_cell_detail

void CheckinNoticeCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using checkin_notice_cell_detail::L;
    namespace v = checkinViews;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::whiteColor());
    const double W = ZelScreenMetrics::screenWidth();
    auto* content = contentView().get();

    topTitleLabel_ = v::label({0, L(20), L(77), L(20)}, ZelScreenMetrics::fontSize375(17), "5e5e5e", "",
                              ui::TextAlignment::Center);
    content->addSubview(topTitleLabel_);
    // Both rules start with zero width, since their length depends on the heading, which is known
    // only in setContentStringForType.
    leftRule_ = v::line({L(20), L(30), 0, 0.5}, "e5e5e5");
    rightRule_ = v::line({0, L(30), 0, 0.5}, "e5e5e5");
    content->addSubview(leftRule_);
    content->addSubview(rightRule_);

    const double size = L(45);
    for (int i = 0; i < 3; ++i) {
        // Centre of the i-th of three equal columns. With W = 375 the centres are 62.5, 187.5 and
        // 312.5, and the two arrows below sit on the column borders at 125 and 250.
        const double cx = W * (2 * i + 1) / 6;
        stepImages_[i] = ui::ImageView::createWithFrame({cx - size / 2, L(55), size, size});
        content->addSubview(stepImages_[i]);
        stepTitles_[i] = v::label({cx - L(55), L(104), L(110), L(40)}, ZelScreenMetrics::fontSize375(14), "5e5e5e", "",
                                  ui::TextAlignment::Center);
        stepTitles_[i]->setNumberOfLines(2);
        content->addSubview(stepTitles_[i]);
        if (i < 2) {
            auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_notice_arrow"));
            arrow->setCenter({W * (i + 1) / 3, L(55) + size / 2});
            content->addSubview(arrow);
        }
    }
    // The height stays 0 until setContentStringForType measures the text, so the label shows
    // nothing before that call.
    contentLabel_ = v::label({L(20), L(155), W - L(40), 0}, checkin_notice_cell_detail::noteFont(), "7f7f7f");
    contentLabel_->setNumberOfLines(0);
    content->addSubview(contentLabel_);
}

// The width W - L(40) is the label's own width from initWithStyle, and the font and L(6) spacing
// are those given to setSpacedText. If one side changes alone, text is cut off or leaves a gap.
double CheckinNoticeCell::textHeight(const std::string& text) {
    using checkin_notice_cell_detail::L;
    const double W = ZelScreenMetrics::screenWidth();
    return checkinViews::textHeight(text, W - L(40), checkin_notice_cell_detail::noteFont(), L(6), L(1000));
}

void CheckinNoticeCell::setContentStringForType(const std::string& text, long type) {
    using checkin_notice_cell_detail::L;
    // The flag also serves as the row index into both tables below: false picks row 0, true picks
    // row 1.
    const bool cancel = type == 1;
    static const char* const kPictures[2][3] = {{"checkin_step1.png", "checkin_step2.png", "checkin_step3.png"},
                                                {"checkin_cancel_step1.png", "checkin_cancel_step2.png", "checkin_cancel_step3.png"}};
    static const char* const kCaptions[2][3] = {{"提取行程\n进入座位图", "添加同行人\n填写常客卡", "选择座位\n办理成功"},
                                                {"点击右上角\n选座记录", "查看座位信息", "变更/取消\n座位"}};
    for (int i = 0; i < 3; ++i) {
        stepImages_[i]->setImage(ui::Image::imageNamed(kPictures[cancel][i]));
        stepTitles_[i]->setText(kCaptions[cancel][i]);
    }
    topTitleLabel_->setText(cancel ? "如何变更/取消选座" : "如何选座");
    const double W = ZelScreenMetrics::screenWidth();
    const double width = L(cancel ? 154 : 77);
    cg::Rect f = topTitleLabel_->frame();
    f.size.width = width;
    f.origin.x = (W - width) / 2;
    topTitleLabel_->setFrame(f);
    // Each rule stops L(10) short of the heading, and max keeps a wide heading from giving a
    // negative width. Taking L(v) as v with W = 375, the 154 wide heading starts at 110.5; the
    // left rule runs from 20 to 100.5 and the right one from 274.5 to 355.
    leftRule_->setFrame({L(20), L(30), std::max(0.0, f.origin.x - L(30)), 0.5});
    rightRule_->setFrame({f.origin.x + width + L(10), L(30), std::max(0.0, W - L(20) - (f.origin.x + width + L(10))), 0.5});

    // The empty case must clear the label, or a reused cell would keep the text of its previous
    // note.
    if (!text.empty())
        checkinViews::setSpacedText(*contentLabel_, text, checkin_notice_cell_detail::noteFont(), "7f7f7f", L(6));
    else
        contentLabel_->setText("");
    cg::Rect c = contentLabel_->frame();
    c.size.height = textHeight(text);
    contentLabel_->setFrame(c);
}
