/*
 * Builds one table row for a flight's review score and fills it from a dictionary. initWithStyle
 * creates and places the subviews, and updateCell then only writes values into them, so it needs
 * initWithStyle to have run. Setting the property by key goes through setReviewDic, which keeps
 * the dictionary and calls updateCell, so both ways of filling the row end in the same code.
 */
#include "app/community/MyFlightReviewCell.h"

#include "app/community/CommunityViews.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/StringFormat.h"

ZEL_DEFINE_CLASS(MyFlightReviewCell, [](auto& c) {
    using S = MyFlightReviewCell;
    c.property("reviewDic", &S::reviewDic, &S::setReviewDic);
})

namespace my_flight_review_cell_detail {

// A nil value becomes empty text, so a missing field clears what a reused row showed before.
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

}  // namespace my_flight_review_cell_detail

void MyFlightReviewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::whiteColor());
    const double fs = ZelScreenMetrics::fontSize320(1);
    tipLabel_ = community::label(16 * fs, "#7a7f83");
    tipLabel_->setFrame(AdaptiveRectMake(38.5, 6, 182, 30));
    tipLabel_->setText("航班评价");
    contentView()->addSubview(tipLabel_);

    satrView_ = StarsView::createWithStarSize({ZelScreenMetrics::length320(15), ZelScreenMetrics::length320(15)}, 2, 5, 0);
    // The stars only display a score here; with interaction off, a touch cannot change them.
    satrView_->setUserInteractionEnabled(false);
    // StarsView works out its own size, so only the origin is replaced. The y position reads the
    // tip label's height, which must therefore be set first.
    const cg::Size s = satrView_->frame().size;
    satrView_->setFrame({AdaptiveRectMake(38.5, 0, 0, 0).origin.x, tipLabel_->frame().size.height + 5, s.width, s.height});
    contentView()->addSubview(satrView_);

    // The 70 is taken off after scaling and so stays fixed. In unscaled numbers x is 222 - 70 =
    // 152, and a text 140 wide ends at 292, just before the arrow at 295.
    const double x = AdaptiveRectMake(222, 0, 0, 0).origin.x - 70;
    advertiseLabel_ = community::label(ZelScreenMetrics::fontSize320(13), "#7a7f83");
    advertiseLabel_->setTextAlignment(ui::TextAlignment::Right);
    advertiseLabel_->setFrame({x, AdaptiveRectMake(0, 15, 0, 0).origin.y, AdaptiveRectMake(0, 0, 140, 13).size.width,
                               AdaptiveRectMake(0, 0, 140, 13).size.height});
    contentView()->addSubview(advertiseLabel_);
    descriptionLabel_ = community::label(ZelScreenMetrics::fontSize320(15), "#7a7f83");
    descriptionLabel_->setTextAlignment(ui::TextAlignment::Right);
    descriptionLabel_->setFrame({x, AdaptiveRectMake(0, 20, 0, 0).origin.y, AdaptiveRectMake(0, 0, 140, 15).size.width,
                                 AdaptiveRectMake(0, 0, 140, 15).size.height});
    contentView()->addSubview(descriptionLabel_);

    arrow_ = ui::ImageView::createWithFrame(AdaptiveRectMake(295, 21, 7, 14));
    arrow_->setImage(ui::Image::imageNamed("right_gray_arrow.png"));
    contentView()->addSubview(arrow_);
}

void MyFlightReviewCell::updateCell(const ns::Value& summary) {
    namespace d = my_flight_review_cell_detail;
    satrView_->setScore(summary["starScore"].doubleValue());
    // The number comes from "score" and the stars from "starScore", two separate fields. A score
    // of 4.86 reads "4.9".
    satrView_->scoreLabel()->setText(ns::stringWithFormat("%.1f", summary["score"].doubleValue()));
    advertiseLabel_->setText(d::text(summary["advertisement"]));
    descriptionLabel_->setText(d::text(summary["description"]));
}
