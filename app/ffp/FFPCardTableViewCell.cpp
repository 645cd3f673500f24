#include "app/ffp/FFPCardTableViewCell.h"

#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/UIImageView+ZelWebImageView.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(FFPCardTableViewCell)

namespace ffp_card_cell_detail {

ui::LabelPtr label(const cg::Rect& r, double fontSize, const ui::Color& colour) {
    auto l = ui::Label::createWithFrame(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(fontSize)));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

// The miles line at full width, and at the width that leaves room for the
// refresh picture.
const cg::Rect kMileLine{20, 200, 280, 24};
const cg::Rect kMileLineNarrow{50, 200, 220, 24};
const cg::Rect kRefreshButton{272, 197, 30, 30};

}  // namespace ffp_card_cell_detail

double FFPCardTableViewCell::rowHeight() {
    return ZelScreenMetrics::screenHeight() < 667 ? 255 : ZelScreenMetrics::screenWidth() * 255 / 320;
}

void FFPCardTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    namespace d = ffp_card_cell_detail;
    ZelSwipeableCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    slidingContentView()->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    auto* content = slidingContentView().get();

    cardImageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(20, 14, 280, 178));
    cardImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    cardImageView_->layer()->setCornerRadius(8);
    cardImageView_->setClipsToBounds(true);
    content->addSubview(cardImageView_);
    airlineNameLabel_ = d::label({36, 26, 240, 24}, 17, ui::Color::whiteColor());
    content->addSubview(airlineNameLabel_);
    nameLabel_ = d::label({36, 120, 240, 22}, 17, ui::Color::whiteColor());
    content->addSubview(nameLabel_);
    numLabel_ = d::label({36, 148, 240, 20}, 16, ui::Color::whiteColor());
    content->addSubview(numLabel_);
    contentLabel_ = d::label({20, 200, 60, 24}, 15, qorinColor::hexColor("#454545"));
    contentLabel_->setText("里程：");
    contentLabel_->setHidden(true);
    content->addSubview(contentLabel_);
    mileLabel_ = d::label(d::kMileLine, 15, qorinColor::hexColor("#454545"));
    mileLabel_->setTextAlignment(ui::TextAlignment::Center);
    content->addSubview(mileLabel_);
    dataLabel_ = d::label({20, 226, 280, 20}, 13, qorinColor::hexColor("#7a7f83"));
    dataLabel_->setTextAlignment(ui::TextAlignment::Center);
    content->addSubview(dataLabel_);

    freshButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    std::weak_ptr<FFPCardTableViewCell> weak = self<FFPCardTableViewCell>();
    freshButton_->addTarget(
        [weak](ui::Control& sender) {
            auto cell = weak.lock();
            auto* button = dynamic_cast<ui::Button*>(&sender);
            if (cell && button && cell->buttonAction_) cell->buttonAction_(*button);
        },
        ui::ControlEventTouchUpInside);
    content->addSubview(freshButton_);
    setRightUtilityButtons({utilityButton("删除", ui::Color::colorWithRed(1, 0.231, 0.188))});
}

void FFPCardTableViewCell::updateCellByFfp(const UserFfpPtr& card, long row) {
    namespace d = ffp_card_cell_detail;
    if (!card) return;
    freshButton_->setTag(row);
    mileLabel_->setText(card->displayMsg);
    contentLabel_->setHidden(true);
    const auto& r = card->status == 4 ? d::kMileLineNarrow : d::kMileLine;
    mileLabel_->setFrame(AdaptiveRectMake(r.origin.x, r.origin.y, r.size.width, r.size.height));
    if (card->status == 4) {
        if (CommonUtil::isNullOrEmptyString(card->ffpMileage)) card->ffpMileage = "0公里";
        const auto& b = d::kRefreshButton;
        freshButton_->setFrame(AdaptiveRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
        freshButton_->setImage(ui::Image::imageNamed("ffp_refresh.png"), ui::ControlStateNormal);
    } else {
        freshButton_->setFrame(mileLabel_->frame());
        freshButton_->setImage(nullptr, ui::ControlStateNormal);
        if (card->status < 1 || card->status > 8) mileLabel_->setText("查询中...");
    }
    airlineNameLabel_->setText(card->ffpAirlineName);
    airlineNameLabel_->setHidden(false);
    nameLabel_->setText(card->ffpUserName);
    numLabel_->setText(card->ffpNum);
    dataLabel_->setText("最后更新:" + card->upDate);
    if (auto colour = qorinColor::colorWithHexString("#" + card->ffpTextColor)) {
        nameLabel_->setTextColor(*colour);
        numLabel_->setTextColor(*colour);
    }
    loadPicture(card->ffpIOSPicUrl);
}

void FFPCardTableViewCell::loadPicture(const std::string& url) {
    pictureUrl_ = url;
    cardImageView_->setImage(ui::Image::imageNamed("ffp_zel_card.png"));
    if (CommonUtil::isNullOrEmptyString(url)) return;
    std::weak_ptr<FFPCardTableViewCell> weak = self<FFPCardTableViewCell>();
    ZelWebImageView::pictureForURL(url, [weak, url](const ui::ImagePtr& image) {
        auto cell = weak.lock();
        // A reused cell may show another card by now.
        if (!cell || cell->pictureUrl_ != url || !image) return;
        cell->cardImageView_->setImage(image);
        cell->airlineNameLabel_->setHidden(true);
    });
}
