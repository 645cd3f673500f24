#include "app/home/TemplateHeaderView.h"

#include "app/home/HomeLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(TemplateHeaderView)

void TemplateHeaderView::initWithFrame(const cg::Rect& frame) {
    using namespace home_layout;
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    const double W = frame.size.width, H = frame.size.height;

    iconImageView_ = TTTableImageItem::createWithFrame(cg::Rect(len(17), H / 2 - len(11), len(21), len(21)));
    addSubview(iconImageView_);
    markIconImageView_ = TTTableImageItem::createWithFrame(cg::Rect(W - len(10), len(5), len(8), len(8)));
    markIconImageView_->setHidden(true);
    addSubview(markIconImageView_);

    const double titleX = iconImageView_->frame().maxX() + len(17);
    titleLabel_ = label(cg::Rect(titleX, 0, len(100), H), ui::Font::systemFontOfSize(16), "5e5e5e");
    addSubview(titleLabel_);

    // The arrow's right edge follows the screen, not the row.
    auto arrow = ui::ImageView::createWithFrame(cg::Rect(W - len(20), 0, len(10), H));
    arrow->setImage(ui::Image::imageNamed("right_gray_arrow"));
    arrow->setContentMode(ui::ViewContentMode::Center);
    arrow->setFrame(cg::Rect(ZelScreenMetrics::screenWidth() - len(20) - len(10), 0, len(10), H));
    addSubview(arrow);

    contentLabel_ = label(cg::Rect(arrow->frame().origin.x - len(157), 0, len(150), H), font(13), "5e5e5e",
                          ui::TextAlignment::Right);
    addSubview(contentLabel_);

    auto line = ui::View::createWithFrame(cg::Rect(titleX, H - 1.5, W - titleX, 0.5));
    line->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
    addSubview(line);
}

void TemplateHeaderView::fill(const ns::Value& tdata) {
    using home_layout::text;
    iconImageView_->loadURLCenterDefaultImage(text(tdata, "ia"), nullptr);
    titleLabel_->setText(text(tdata, "title"));
    contentLabel_->setText(text(tdata, "ta"));
}
