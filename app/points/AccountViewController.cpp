/*
 * Fills one white card with the figures of a settled order, drawing it once when the view loads.
 * The helpers in account_view_detail take positions on a 375-point design, scale them to the
 * screen width and add the finished view to its parent, so call order is also stacking order.
 * viewDidLoad builds the card with them and keeps the value labels in members that the accessors
 * hand out.
 */
#include "app/points/AccountViewController.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(AccountViewController, [](auto& c) {
    c.property("orderModel", &AccountViewController::orderModel, &AccountViewController::setOrderModel).input();
})

namespace account_view_detail {

// Only a screen exactly 375 points wide is drawn unscaled.
double scale() {
    const double w = ZelScreenMetrics::screenWidth();
    return w == 375 ? 1.0 : w / 375;
}
cg::Rect R(double x, double y, double w, double h) {
    const double s = scale();
    return {x * s, y * s, w * s, h * s};
}
// Rounds down, so half sizes lose their half even at scale 1: 14.5 becomes 14 and 22.5 becomes 22.
// On a 414-point screen 16 gives 16 * 1.104 = 17.66, and so 17.
double F(double size) { return std::floor(size * scale()); }

ui::LabelPtr text(ui::View& on, const cg::Rect& frame, double size, const char* colour, const std::string& content,
                  ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = qorinLabel::labelWithRect(frame, F(size), qorinColor::hexColor(colour));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    l->setText(content);
    on.addSubview(l);
    return l;
}

void rule(ui::View& on, const cg::Rect& frame) {
    auto v = ui::View::createWithFrame(frame);
    v->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    on.addSubview(v);
}

void image(ui::View& on, const cg::Rect& frame, const char* name) {
    auto v = ui::ImageView::createWithFrame(frame);
    v->setImage(ui::Image::imageNamed(name));
    on.addSubview(v);
}

std::string beans(long long n) { return std::to_string(n) + " 旅豆"; }

}  // namespace account_view_detail

void AccountViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    using namespace account_view_detail;
    setTitle("结算详情");
    // Stands in when no order was set, so the screen still loads with a default model's values. It
    // must stay a local of this method, because o may refer to it until the last label is filled.
    const OrderDetailModel empty;
    const OrderDetailModel& o = orderModel_ ? *orderModel_ : empty;
    const cg::Rect client = ZelExtend::clientRect(*this);
    // The card is as wide as the content, unscaled; its height follows the design.
    panel_ = ui::View::createWithFrame({client.origin.x, client.origin.y, client.size.width, R(0, 0, 0, 290).size.height});
    panel_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(panel_);
    ui::View& p = *panel_;
    image(p, R(22.5, 15, 25, 25), "tool_bean.png");
    text(p, R(59.5, 18.5, 66.5, 16), 16, "#454545", "旅豆结算");
    rule(p, R(58.5, 55, 317, 1));
    text(p, R(59.5, 75.5, 92, 14.5), 14.5, "#7a7f83", "您的预测结果:");
    resultLabel_ = text(p, R(156.5, 74.5, 67, 16), 16, "#4ca920", o.resultDesc);
    rule(p, R(58.5, 105, 317, 1));
    text(p, R(73, 121, 58.5, 14), 14, "#7a7f83", "投注返回");
    // The frame starts at 0 and the text is aligned right, so amounts of different lengths end at
    // the same edge, x 335 on the design.
    stakeLabel_ = text(p, R(0, 121.5, 335, 13), 13, "#454545", beans(o.peasbet), ui::TextAlignment::Right);
    text(p, R(73, 150.5, 59.5, 14), 14, "#7a7f83", "预测分红");
    dividendLabel_ = text(p, R(0, 151, 335, 13), 13, "#454545", beans(o.peasget), ui::TextAlignment::Right);
    text(p, R(73, 179.5, 58.5, 14.5), 14.5, "#7a7f83", "额外奖励");
    rewardLabel_ = text(p, R(0, 180, 335, 13), 13, "#454545", beans(o.bonus), ui::TextAlignment::Right);
    for (double y : {127.5, 155.0, 184.5}) image(p, R(153.5, y, 111, 1.5), "dot_line.png");
    rule(p, R(58.5, 211.5, 317, 1));
    text(p, R(220, 247, 29.5, 14.5), 14.5, "#7a7f83", "净赚");
    netLabel_ = text(p, R(258.5, 242.5, 99, 22.5), 22.5, "#454545", o.totalPeasGet);
}
