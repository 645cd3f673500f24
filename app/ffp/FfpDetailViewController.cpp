#include "app/ffp/FfpDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "app/ffp/AddMileViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpSetViewController.h"
#include "app/ffp/MileListViewController.h"
#include "app/ffp/NewFfpCardInfoViewController.h"
#include "app/services/CommonUtil.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/UIImageView+ZelWebImageView.h"
#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(FfpDetailViewController, [](auto& c) {
    using S = FfpDetailViewController;
    c.property("userFfp", &S::userFfp, &S::setUserFfp);
})

namespace ffp_detail_detail {

constexpr double kStatusHeight = 38;

double sx() { return ZelScreenMetrics::scaleX(); }
double sy() { return ZelScreenMetrics::scaleY(); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }

ui::LabelPtr label(const cg::Rect& frame, double size, const char* colour, ui::TextAlignment alignment) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(font(size));
    l->setTextColor(qorinColor::hexColor(colour));
    l->setTextAlignment(alignment);
    l->setBackgroundColor(ui::Color::clearColor());
    return l;
}

// The label as wide as its text (at its own font), centred on x.
void centreOn(ui::Label& l, double x, double y, double height) {
    const double w = l.sizeThatFits({10000, height}).width;
    l.setFrame({x - w / 2, y, w, height});
}

ui::ViewPtr dot(const ui::Color& colour) {
    auto d = ui::View::createWithFrame({0, 0, 6, 6});
    d->setBackgroundColor(colour);
    d->layer()->setCornerRadius(3);
    return d;
}

// The card's background picture, its corners kept when stretched.
ui::ImagePtr background(const std::string& airline) {
    auto image = ui::Image::imageNamed(airline == "KY" ? "ffp_bg01" : airline == "HU" ? "ffp_bg03" : "ffp_bg02");
    return image ? image->stretchableImageWithLeftCapWidth(6, 6) : nullptr;
}

}  // namespace ffp_detail_detail

FfpDetailViewController::Arcs FfpDetailViewController::gaugeArcs(float upgradeShare, float keepShare) {
    const float p = std::clamp(upgradeShare, 0.0f, 1.0f);
    const float k = std::clamp(keepShare, 0.0f, 1.0f);
    Arcs a;
    a.upgradeEnd = static_cast<double>(p * 210.0f - 210.0f);
    a.keepEnd = std::min(static_cast<double>((p + k) * 210.0f - 210.0f), kTrackEnd);
    return a;
}

cg::Path FfpDetailViewController::arcPath(cg::Point centre, double radius, double from, double to) {
    if (to - from <= 1e-9) return {};
    return ui::BezierPath::bezierPathWithArcCenter(centre, radius, from * M_PI / 180, to * M_PI / 180, true).CGPath();
}

void FfpDetailViewController::viewDidLoad() {
    namespace d = ffp_detail_detail;
    FfpScreen::viewDidLoad();
    setTitle("常客卡详情");
    view()->setBackgroundColor(ui::Color::whiteColor());
    navigationItem()->setRightBarButtonItem(qorinBarButton::barButtonItemWithTitle(
        std::string("设置"), "", "", zelAction(self<FfpDetailViewController>(), &FfpDetailViewController::goToFfpSet),
        ui::ControlEventTouchUpInside));
    const UserFfp empty;
    const UserFfp& card = userFfp_ ? *userFfp_ : empty;
    const double W = ZelScreenMetrics::screenWidth();

    // The card face: the airline's background, and across its top the logo
    // strip with the card's picture (the default logo until it comes). The
    // picture is a logo band or a whole card face by the list that sent the
    // card, so it is scaled to the strip's width and shown from its top.
    cardFace_ = ui::ImageView::createWithFrame(AdaptiveRectMake(20, 46, 280, 176));
    cardFace_->setImage(d::background(card.ffpAirline));
    cardFace_->layer()->setCornerRadius(6);
    cardFace_->setClipsToBounds(true);
    view()->addSubview(cardFace_);
    logoStrip_ = ui::View::createWithFrame({0, 0, cardFace_->bounds().size.width, 50 * d::sy()});
    logoStrip_->setClipsToBounds(true);
    logoView_ = ui::ImageView::createWithFrame(logoStrip_->bounds());
    logoStrip_->addSubview(logoView_);
    cardFace_->addSubview(logoStrip_);
    // The airline's own logo band, named by its code, until the card's picture comes.
    const std::string logo = "ffplogo_" + card.ffpAirline;
    showLogo(ui::Image::imageNamed(logo));
    if (!CommonUtil::isNullOrEmptyString(card.ffpIOSPicUrl)) {
        std::weak_ptr<FfpDetailViewController> weak = self<FfpDetailViewController>();
        ZelWebImageView::pictureForURL(card.ffpIOSPicUrl, [weak](const ui::ImagePtr& picture) {
            if (auto me = weak.lock()) me->showLogo(picture);
        });
    }

    const cg::Rect client = ZelExtend::clientRect(*this);
    const double statusHeight = d::kStatusHeight * d::sy();
    panelScroll_ = ui::ScrollView::createWithFrame(
        {0, client.origin.y + statusHeight, W, std::max(0.0, client.size.height - statusHeight)});
    panelScroll_->setScrollEnabled(false);
    panelScroll_->setPagingEnabled(false);
    panelScroll_->setBounces(false);
    panelScroll_->setShowsHorizontalScrollIndicator(false);
    panelScroll_->setShowsVerticalScrollIndicator(false);
    panelScroll_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(panelScroll_);

    statusButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    statusButton_->setFrame({0, client.origin.y, W, statusHeight});
    statusButton_->setBackgroundColor(ui::Color::whiteColor());
    statusButton_->titleLabel()->setFont(d::font(11));
    statusButton_->setImageEdgeInsets({0, 0, 0, 4});
    zelAddAction(*statusButton_, zelAction(self<FfpDetailViewController>(), &FfpDetailViewController::refreshData));
    view()->addSubview(statusButton_);
    initInfoView();
}

ui::ButtonPtr FfpDetailViewController::panelButton(double x, const char* title, const char* icon,
                                                   void (FfpDetailViewController::*action)()) {
    namespace d = ffp_detail_detail;
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setBackgroundColor(ui::Color::whiteColor());
    b->layer()->setCornerRadius(16.5 * d::sy());
    b->setTitle(std::string(title), ui::ControlStateNormal);
    b->setTitleColor(qorinColor::hexColor("#4ca920"), ui::ControlStateNormal);
    b->titleLabel()->setFont(d::font(15));
    b->setImage(ui::Image::imageNamed(icon), ui::ControlStateNormal);
    b->setImageEdgeInsets({0, 0, 0, 6});
    auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("bet_arrow"));
    const cg::Rect f = AdaptiveRectMake(x, 0, 125.5, 28.5);
    arrow->setFrame({f.size.width - 14 * d::sx(), (f.size.height - 10) / 2, 6, 10});
    b->addSubview(arrow);
    b->setFrame(f);
    zelAddAction(*b, zelAction(self<FfpDetailViewController>(), action));
    return b;
}

void FfpDetailViewController::initInfoView() {
    namespace d = ffp_detail_detail;
    if (!panelScroll_) return;
    const UserFfp empty;
    const UserFfp& card = userFfp_ ? *userFfp_ : empty;
    auto store = FfpDataManager::sharedInstance();
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    const bool tall = H > 480;
    const double top = (tall ? 228 : 138) * d::sy();

    if (!panel_) {
        const double height = H - 160 - 65 + W / 2 + (-190 + (tall ? 100 : 180)) * d::sy();
        panel_ = ui::View::createWithFrame({0, top, W, height});
        panel_->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
        panelScroll_->addSubview(panel_);
        panelScroll_->setContentSize({W, top + height});
        panelScroll_->setContentOffset({0, 160 * d::sy()});

        auto header = ui::View::createWithFrame({0, 0, W, 60 * d::sy()});
        header->setBackgroundColor(ui::Color::whiteColor());
        auto divider = ui::View::createWithFrame({210 * d::sx(), 5 * d::sy(), 1, 50 * d::sy()});
        divider->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
        header->addSubview(divider);
        panel_->addSubview(header);
        nameLabel_ = d::label(AdaptiveRectMake(18, 15, 200, 17), 17, "#7a7f83", ui::TextAlignment::Left);
        typeLabel_ = d::label(AdaptiveRectMake(211, 15, 100, 17), 17, "#7a7f83", ui::TextAlignment::Center);
        numLabel_ = d::label(AdaptiveRectMake(18, 42, 200, 12), 12, "#7a7f83", ui::TextAlignment::Left);
        for (const auto& l : {nameLabel_, typeLabel_, numLabel_}) panel_->addSubview(l);
        auto link = ui::Button::buttonWithType(ui::ButtonType::Custom);
        link->setFrame(AdaptiveRectMake(211, 35, 100, 17));
        link->setTitle(std::string("查看权益"), ui::ControlStateNormal);
        link->setTitleColor(qorinColor::hexColor("#4ca920"), ui::ControlStateNormal);
        link->titleLabel()->setFont(d::font(15));
        auto arrow = ui::ImageView::createWithImage(ui::Image::imageNamed("bet_arrow"));
        arrow->setFrame({link->bounds().size.width - 10 * d::sx(), (link->bounds().size.height - 10) / 2, 6, 10});
        link->addSubview(arrow);
        zelAddAction(*link, zelAction(self<FfpDetailViewController>(), &FfpDetailViewController::gotoRight));
        panel_->addSubview(link);

        gauge_ = ui::View::createWithFrame({0, 76 * d::sy(), W, W / 2});
        gauge_->setBackgroundColor(ui::Color::clearColor());
        panel_->addSubview(gauge_);
        initCircle();

        upCaption_ = d::label(cg::RectZero, 13, "#7a7f83", ui::TextAlignment::Center);
        upCaption_->setText("升级需/公里");
        keepCaption_ = d::label(cg::RectZero, 13, "#7a7f83", ui::TextAlignment::Center);
        keepCaption_->setText("保级需/公里");
        const double captionTop = gauge_->frame().maxY();
        const double captionHeight = 16 * d::sy();
        d::centreOn(*upCaption_, W / 4, captionTop, captionHeight);
        d::centreOn(*keepCaption_, W * 3 / 4, captionTop, captionHeight);
        upDot_ = d::dot(ui::Color::lightGrayColor());
        keepDot_ = d::dot(ui::Color::colorWithRed(1, 0.5, 0));
        upDot_->setFrame({upCaption_->frame().origin.x - 8 - 6, captionTop + 3, 6, 6});
        keepDot_->setFrame({keepCaption_->frame().origin.x - 8 - 6, captionTop + 3, 6, 6});
        for (const auto& v : std::vector<ui::ViewPtr>{upCaption_, keepCaption_, upDot_, keepDot_}) panel_->addSubview(v);

        const double valueTop = captionTop + captionHeight + 3;
        upValueLabel_ = d::label(cg::RectZero, 17, "#454545", ui::TextAlignment::Center);
        keepValueLabel_ = d::label(cg::RectZero, 17, "#454545", ui::TextAlignment::Left);
        keepValueLabel_->setText(card.keepStageMileage);
        const double firstWidth = keepValueLabel_->sizeThatFits({10000, 20}).width;
        keepValueLabel_->setFrame({W * 3 / 4 - firstWidth / 2, valueTop, 200, 20 * d::sy()});
        upValueLabel_->setFrame({0, valueTop, W / 2, 20 * d::sy()});
        reminderLabel_ = d::label(cg::RectZero, 13, "f26365", ui::TextAlignment::Center);
        alertIcon_ = ui::ImageView::createWithImage(ui::Image::imageNamed("ffp_alert"));
        for (const auto& v : std::vector<ui::ViewPtr>{upValueLabel_, keepValueLabel_, reminderLabel_, alertIcon_})
            panel_->addSubview(v);

        const double buttonTop = panel_->bounds().size.height - 86.5 * d::sy();
        auto records = panelButton(19.5, "里程记录", "ffp_yifei", &FfpDetailViewController::gotoMileList);
        auto claim = panelButton(175, "补登里程", "ffp_budeng", &FfpDetailViewController::gotoAddMile);
        for (const auto& b : {records, claim}) {
            b->setFrame({b->frame().origin.x, buttonTop, b->frame().size.width, b->frame().size.height});
            panel_->addSubview(b);
        }
    }

    // Texts of every update.
    nameLabel_->setText(card.ffpUserName);
    typeLabel_->setText(card.cardType);
    numLabel_->setText(store->needEncryptFfpNo(card.fid) ? FfpDataManager::getEncryptFftNo(card.ffpNum) : card.ffpNum);
    const bool masked = store->needEncryptMileage(card.fid);
    upValueLabel_->setText(masked && !card.ffpNum.empty() ? std::string("*") : card.upStageMileage);
    keepValueLabel_->setText(masked ? std::string("*") : card.keepStageMileage);
    centreLabel_->setText(card.ffpMileage);
    d::centreOn(*centreLabel_, gauge_->bounds().size.width / 2, gauge_->bounds().size.height / 2 + 10 - 15, 30);
    endLabel_->setText(std::to_string(ns::Value(card.upStageMileage).integerValue()));
    {
        // As wide as the figure at the larger font, centred under the track's end.
        auto probe = d::label(cg::RectZero, 16, "#7a7f83", ui::TextAlignment::Left);
        probe->setText(endLabel_->text());
        const double width = probe->sizeThatFits({10000, 20}).width;
        const double gw = gauge_->bounds().size.width, gh = gauge_->bounds().size.height;
        endLabel_->setFrame({gw / 2 + W / 4 * d::sx() - width / 2, gh * 4 / 7 + W / 7 * d::sy(), width, 20});
    }
    // The reminder only with both of its values.
    const bool remind =
        !CommonUtil::isNullOrEmptyString(card.ffpMileage) && !CommonUtil::isNullOrEmptyString(card.expireDate);
    reminderLabel_->setHidden(!remind);
    alertIcon_->setHidden(!remind);
    reminderLabel_->setText("提醒:" + card.ffpMileage + "里程将于" + card.expireDate + "过期");
    const double reminderY = upValueLabel_->frame().maxY() + 20 * d::sy();
    const double lineHeight = 13 * d::sy();
    const double textWidth = reminderLabel_->sizeThatFits({10000, lineHeight}).width;
    const double centreX = W / 2 + 9 * d::sx();
    reminderLabel_->setFrame({centreX - textWidth / 2, reminderY, textWidth, lineHeight});
    alertIcon_->setFrame(
        {centreX - textWidth / 2 - 18 * d::sx(), reminderY + lineHeight / 2 - 8 * d::sy(), 16 * d::sx(), 17 * d::sy()});
}

void FfpDetailViewController::initCircle() {
    namespace d = ffp_detail_detail;
    const double W = ZelScreenMetrics::screenWidth();
    const double w = gauge_->bounds().size.width, h = gauge_->bounds().size.height;
    gaugeCentre_ = {w / 2, h * 4 / 7};
    gaugeRadius_ = (4.0 / 7 * W - 9) * d::sy() / 2;
    auto layer = [](const char* colour, double width) {
        auto l = ca::ShapeLayer::create();
        l->setFillColor(std::nullopt);
        l->setStrokeColor(qorinColor::hexColor(colour));
        l->setLineWidth(width);
        l->setLineCap(cg::LineCap::Round);
        return l;
    };
    trackLayer_ = layer("c5c5c5", 3);
    trackLayer_->setPath(arcPath(gaugeCentre_, gaugeRadius_, kTrackStart, kTrackEnd));
    trackLayer1_ = layer("8f55bc", 9);
    trackLayer2_ = layer("8f55bc", 9);
    trackLayer2_->setStrokeColor(ui::Color::colorWithRed(1, 0.5, 0));
    for (const auto& l : {trackLayer_, trackLayer1_, trackLayer2_}) gauge_->layer()->addSublayer(l);
    drawArcs();

    auto flown = d::label(cg::RectZero, 13, "#7a7f83", ui::TextAlignment::Center);
    flown->setText("已飞里程");
    d::centreOn(*flown, w / 2, h / 2 - 10 - 8, 16);
    gauge_->addSubview(flown);
    centreLabel_ = d::label(cg::RectZero, 16, "8b51c2", ui::TextAlignment::Center);
    gauge_->addSubview(centreLabel_);
    auto zero = d::label({w / 2 - W / 4 * d::sx(), h * 4 / 7 + W / 7 * d::sy(), 8, 20}, 13, "#7a7f83",
                         ui::TextAlignment::Left);
    zero->setText("0");
    gauge_->addSubview(zero);
    endLabel_ = d::label(cg::RectZero, 13, "#7a7f83", ui::TextAlignment::Left);
    gauge_->addSubview(endLabel_);
}

void FfpDetailViewController::showLogo(const ui::ImagePtr& picture) {
    if (!picture || !logoView_) return;
    const double w = logoStrip_->bounds().size.width;
    const cg::Size size = picture->size();
    logoView_->setImage(picture);
    logoView_->setFrame({0, 0, w, size.width > 0 ? w * size.height / size.width : logoStrip_->bounds().size.height});
}

void FfpDetailViewController::drawArcs() {
    if (!trackLayer1_) return;
    const Arcs a = userFfp_ ? gaugeArcs(userFfp_->ffpToUpStageMileage, userFfp_->keepToUpStageMileage) : Arcs{};
    trackLayer1_->setPath(arcPath(gaugeCentre_, gaugeRadius_, a.start, a.upgradeEnd));
    trackLayer2_->setPath(arcPath(gaugeCentre_, gaugeRadius_, a.upgradeEnd, a.keepEnd));
}

void FfpDetailViewController::viewDidAppear(bool animated) {
    FfpScreen::viewDidAppear(animated);
    updateUI();
    updateFfpInfo();
}

void FfpDetailViewController::setStatusLine(const std::string& text, const char* colour, const char* icon) {
    statusButton_->setTitle(text, ui::ControlStateNormal);
    statusButton_->setTitleColor(qorinColor::hexColor(colour), ui::ControlStateNormal);
    statusButton_->setImage(icon ? ui::Image::imageNamed(icon) : nullptr, ui::ControlStateNormal);
}

void FfpDetailViewController::updateUI() {
    if (!userFfp_ || !statusButton_) return;
    const long s = userFfp_->status;
    if (s == 4)
        setStatusLine("最近更新：" + userFfp_->upDate + "  点击更新", "484848", "ffp_freshgreen");
    else if (s == 1 || s == 2 || s == 6)
        setStatusLine(userFfp_->displayMsg, "484848", "ffp_freshgreen");
    else
        setStatusLine(userFfp_->displayMsg, "FF0000", "ffp_failed");
    drawArcs();
    initInfoView();
}

void FfpDetailViewController::refreshData() {
    if (!userFfp_) return;
    switch (userFfp_->status) {
        case 1:
        case 4:
        case 5:
        case 8:
        case 12: updateFfpInfo(); break;
        case 3:
        case 9:
        case 11: showSelectFfpMile(); break;
        case 10: deleteFfpByID(); break;
        default: break;
    }
}

void FfpDetailViewController::updateFfpInfo() {
    if (userFfp_) send(ffpCalls::kFfpMileSyn, ns::Value::dictionary({{"ffpId", userFfp_->fidText()}}), 2);
}

void FfpDetailViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    FfpScreen::serviceDidStartLoad(service);
    if (service->serviceType() == ffpCalls::kFfpMileSyn) setStatusLine("正在更新常客信息...", "484848", nullptr);
}

void FfpDetailViewController::callEnded(long api, bool) {
    if (api == ffpCalls::kFfpMileSyn) setStatusLine("获取常客信息失败，点击重新获取", "FF0000", nullptr);
}

void FfpDetailViewController::replyArrived(long api, const ns::Value& reply) {
    if (api == ffpCalls::kFfpMileSyn) {
        updateFfpMileSuccess(reply);
    } else if (api == ffpCalls::kDeleteFfp && ffpCalls::cardDeleted(reply)) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    }
}

void FfpDetailViewController::updateFfpMileSuccess(const ns::Value& reply) {
    if (!userFfp_) return;
    const auto data = ffpCalls::milesData(reply);
    if (!data) {
        // The line goes back to what the card's status says.
        updateUI();
        return;
    }
    const ns::Value& pdata = *data;
    const auto fresh = UserFfp::createWithDict(pdata["s2cFfp"]);
    auto& c = *userFfp_;
    c.status = *ffpCalls::status(pdata);
    c.displayMsg = fresh->displayMsg;
    c.ffpMileage = fresh->ffpMileage;
    c.ifNeedVeriCode = fresh->ifNeedVeriCode;
    c.upStageMileage = fresh->upStageMileage;
    c.keepStageMileage = fresh->keepStageMileage;
    c.keepToUpStageMileage = fresh->keepToUpStageMileage;
    updateUI();
}

void FfpDetailViewController::deleteFfpByID() {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("确定要删除吗？"),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<FfpDetailViewController>()),
                                            std::string("取消"), {"确定"});
}

void FfpDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long index) {
    if (index == 1 && userFfp_) send(ffpCalls::kDeleteFfp, ns::Value::dictionary({{"ffpId", userFfp_->fid}}), 2);
}

void FfpDetailViewController::showSelectFfpMile() {
    push(screenForCard<FfpMileViewController>(userFfp_));
}

void FfpDetailViewController::goToFfpSet() {
    auto set = FfpSetViewController::create();
    set->setFfp(userFfp_);
    push(set);
}

void FfpDetailViewController::gotoRight() {
    push(screenForCard<NewFfpCardInfoViewController>(userFfp_));
}

void FfpDetailViewController::gotoMileList() {
    push(screenForCard<MileListViewController>(userFfp_));
}

void FfpDetailViewController::gotoAddMile() {
    push(screenForCard<AddMileViewController>(userFfp_));
}
