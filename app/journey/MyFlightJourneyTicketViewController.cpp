#include "app/journey/MyFlightJourneyTicketViewController.h"

#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(MyFlightJourneyTicketViewController)

std::shared_ptr<MyFlightJourneyTicketViewController> MyFlightJourneyTicketViewController::createWithTicketData(
    const ns::Value& data, long type) {
    auto screen = std::make_shared<MyFlightJourneyTicketViewController>();
    screen->initWithTicketData(data, type);
    return screen;
}

void MyFlightJourneyTicketViewController::initWithTicketData(const ns::Value& data, long type) {
    init();
    ticketData_ = data;
    type_ = type;
}

void MyFlightJourneyTicketViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle(type_ == 0 ? "电子客票信息" : "行程单信息");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<MyFlightJourneyTicketViewController>(), &MyFlightJourneyTicketViewController::onBackbuttonClicked)));
    view()->setBackgroundColor(ui::Color::whiteColor());
    initUI();
    updata();
}

void MyFlightJourneyTicketViewController::onBackbuttonClicked() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool MyFlightJourneyTicketViewController::shouldAutorotateToInterfaceOrientation(
    ui::InterfaceOrientation orientation) const {
    return orientation == ui::InterfaceOrientation::Portrait;
}

void MyFlightJourneyTicketViewController::initUI() {
    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("ticketView_bg.png"));
    background->setFrame(AdaptiveRectMake(13, 15, 294, 328));
    view()->addSubview(background);
    if (type_ == 0)
        addTickerVerifyView();
    else
        addTravelItineraryView();
    auto stamp = ui::ImageView::createWithImage(nullptr);
    stamp->setFrame(AdaptiveRectMake(164, 147, 134, 147));
    stamp->setTag(kStampTag);
    view()->addSubview(stamp);
}

void MyFlightJourneyTicketViewController::addTickerVerifyView() {
    const char* titles[] = {"乘 客 姓 名", "电子客票号", "航         班", "起 飞 时 间", "状         态", "使 用 限 制"};
    for (long i = 0; i < 6; ++i) addLabel(i, titles[i]);
}

void MyFlightJourneyTicketViewController::addTravelItineraryView() {
    const char* titles[] = {"行 程 单 号", "客   票   号", "打 印 时 间"};
    for (long i = 0; i < 3; ++i) addLabel(i, titles[i]);
}

void MyFlightJourneyTicketViewController::addLabel(long row, const std::string& title) {
    const double y = 60 + 35.0 * double(row);
    auto titleLabel = grayLabelFrame(AdaptiveRectMake(33, y, 85, 17));
    titleLabel->setText(title);
    view()->addSubview(titleLabel);
    auto colon = grayLabelFrame(AdaptiveRectMake(114, y, 4, 16));
    colon->setText(":");
    view()->addSubview(colon);
    auto value = grayLabelFrame(AdaptiveRectMake(130, y, 200, 16));
    value->setTag((type_ == 0 ? 1000 : 2000) + row);
    if ((type_ == 0 && row <= 1) || (type_ != 0 && row == 0)) value->setTextColor(qorinColor::hexColor("#1aa2ee"));
    view()->addSubview(value);
    auto line = ui::ImageView::createWithImage(ui::Image::imageNamed("ticketView_line.png"));
    line->setFrame(AdaptiveRectMake(27, 85 + 35.0 * double(row), 264, 2));
    view()->addSubview(line);
}

ui::LabelPtr MyFlightJourneyTicketViewController::grayLabelFrame(const cg::Rect& rect) {
    auto label = ui::Label::createWithFrame(rect);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::grayColor());
    label->setFont(ui::Font::systemFontOfSize(16));
    return label;
}

std::string MyFlightJourneyTicketViewController::stringNil(const ns::Value& value) {
    const std::string text = value.isNil() ? std::string() : value.stringValue();
    return text.empty() ? "--" : text;
}

ui::LabelPtr MyFlightJourneyTicketViewController::valueLabel(long tag) {
    return std::dynamic_pointer_cast<ui::Label>(view()->viewWithTag(tag));
}

void MyFlightJourneyTicketViewController::updata() {
    auto stamp = std::dynamic_pointer_cast<ui::ImageView>(view()->viewWithTag(kStampTag));
    const ns::Value& d = ticketData_;
    if (type_ == 0) {
        valueLabel(1000)->setText(stringNil(d["pname"]));
        valueLabel(1001)->setText(stringNil(d["petknum"]));
        valueLabel(1002)->setText(stringNil(d["pflynum"]) + " " + stringNil(d["pcabin"]) + "舱");
        valueLabel(1003)->setText(stringNil(d["pbegflytime"]));
        valueLabel(1004)->setText(stringNil(d["pstatus"]));
        valueLabel(1005)->setText(stringNil(d["puselimit"]));
        stamp->setImage(ui::Image::imageNamed("ticketView_true.png"));
        return;
    }
    valueLabel(2000)->setText(stringNil(d["irno"]));
    valueLabel(2001)->setText(stringNil(d["etno"]));
    valueLabel(2002)->setText(stringNil(d["lastactiontime"]));
    const long status = d["status"].intValue();
    if (status == 1) {
        stamp->setImage(ui::Image::imageNamed("ticketView_yes.png"));
    } else if (status == 2) {
        stamp->setImage(ui::Image::imageNamed("ticketView_no.png"));
    } else {
        stamp->setImage(nullptr);
        valueLabel(2002)->setText("未打印");
    }
}
