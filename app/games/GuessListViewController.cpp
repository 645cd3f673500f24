/*
 * Fetches a list of flights from the server and lets the user pick one. viewDidLoad builds the
 * table and sends the request; replyArrived refills airArray_ and reloads the table, whose row
 * methods read that array alone. A tap hands the row's flight to delegate_ and leaves the screen.
 * Cells build their views once and are refilled for each flight they come to show, so whatever one
 * flight sets must be set again for the next.
 */
#include "app/games/GuessListViewController.h"

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/games/GamesViews.h"
#include "app/services/ZelBaseModel.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/UILabel+Scroll.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(JourneyInfoCell)
ZEL_DEFINE_CLASS(GuessListViewController)

// ---- JourneyInfoCell ----

void JourneyInfoCell::initUI() {
    // The base setup goes first, because plainRow reaches into the base cell's title and arrow.
    ZelBaseTableCell::initUI();
    using namespace gamesViews;
    const double s = s375(), W = ZelScreenMetrics::screenWidth();
    auto* c = gamesViews::plainRow(*this);
    airIconImageView_ = ui::ImageView::createWithFrame({15 * s, 12 * s, 19 * s, 20 * s});
    airIconImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    c->addSubview(airIconImageView_);
    airlineLabel_ = label({40 * s, 12 * s, 180 * s, 20 * s}, f375(13), "#454545");
    c->addSubview(airlineLabel_);
    flightDateLabel_ = label({W - 175 * s, 12 * s, 150 * s, 20 * s}, f375(11.5), "#7a7f83", "", ui::TextAlignment::Right);
    c->addSubview(flightDateLabel_);

    submmitButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    submmitButton_->setFrame({15 * s, 45 * s, 93.5 * s, 45.5 * s});
    submmitButton_->setBackgroundColor(qorinColor::hexColor("#379be8"));
    submmitButton_->layer()->setCornerRadius(5);
    submmitButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    submmitButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(f375(14.5)));
    // The button serves only as a coloured box. With its touches off, a tap on it reaches the row
    // and selects the flight.
    submmitButton_->setUserInteractionEnabled(false);
    // These two labels share the box with the button's own title; updateCellWithModel fills either
    // the title or the labels and empties the other.
    infoLabel_ = label({0, 5 * s, 93.5 * s, 15 * s}, f375(11), "#ffffff", "", ui::TextAlignment::Center);
    beanLabel_ = label({0, 20 * s, 93.5 * s, 22 * s}, f375(14.5), "#ffffff", "", ui::TextAlignment::Center);
    submmitButton_->addSubview(infoLabel_);
    submmitButton_->addSubview(beanLabel_);
    c->addSubview(submmitButton_);

    // The cities' column clips, so long names scroll inside it.
    auto column = ui::View::createWithFrame({125 * s, 45 * s, 60 * s, 45.5 * s});
    column->setClipsToBounds(true);
    // Kept as members because updateCellWithModel puts both labels back here before it starts
    // their scrolling again.
    startPlace_ = {0, 0, 60 * s, 22 * s};
    endPlace_ = {0, 23.5 * s, 60 * s, 22 * s};
    startPlaceLabel_ = label(startPlace_, f375(13.5), "#454545", "", ui::TextAlignment::Center);
    endPlaceLabel_ = label(endPlace_, f375(13.5), "#454545", "", ui::TextAlignment::Center);
    column->addSubview(startPlaceLabel_);
    column->addSubview(endPlaceLabel_);
    c->addSubview(column);
    startTimeLabel_ = label({190 * s, 45 * s, 100 * s, 22 * s}, f375(13.5), "#454545");
    endTimeLabel_ = label({190 * s, 68.5 * s, 100 * s, 22 * s}, f375(13.5), "#454545");
    c->addSubview(startTimeLabel_);
    c->addSubview(endTimeLabel_);
    arrowImageView_ = picture({W - 25 * s, 60 * s, 10 * s, 15 * s}, "arrow.png");
    c->addSubview(arrowImageView_);
    c->addSubview(rule({0, 105.5 * s - 1, W, 1}, "#eeeeef"));
}

void JourneyInfoCell::updateCellWithModel(const FlightInfoModelPtr& model) {
    // Without a flight the row keeps what it showed before.
    if (!model) return;
    const FlightInfoModel& m = *model;
    const std::string code = gamesViews::airlineCode(m.flightNo);
    airIconImageView_->setImage(gamesViews::airlineLogo(code));
    endPlaceLabel_->setText(m.destCity);
    endTimeLabel_->setText(":   " + m.sta);
    startTimeLabel_->setText(":   " + m.std);
    startPlaceLabel_->setText(m.deptCity + " ");
    flightDateLabel_->setText(m.deptFlightDate);
    airlineLabel_->setText(gamesViews::airlineName(code) + " " + m.flightNo);
    // Back in place first, so a reused row does not keep a longer name's ticker.
    const double max = 60 * gamesViews::s375();
    // Comes after the texts are set, since they decide whether a name is wider than its column of
    // 60 scaled points.
    for (auto [l, place] : {std::pair{startPlaceLabel_, startPlace_}, std::pair{endPlaceLabel_, endPlace_}}) {
        l->layer()->removeAllAnimations();
        l->setFrame(place);
        Scroll::startScrollWithMaxWidth(*l, static_cast<float>(max));
    }
    // The date decides the face of the box: the title alone for today or an earlier day, the two
    // labels for a later one. Each branch sets all three texts, so a reused row shows nothing of
    // the flight before.
    const auto day = private_::dateWithString(m.deptFlightDate, "yyyy-MM-dd");
    if (!day) {
        // No readable date: an empty box.
        submmitButton_->setTitle(std::string(), ui::ControlStateNormal);
        infoLabel_->setText("");
        beanLabel_->setText("");
        return;
    }
    // One reading of the clock serves both the comparison and the count of days; two readings
    // around midnight could disagree.
    const ns::Date now = ns::Date::now();
    // A flight of an earlier day has left: no count of days below zero.
    if (const int order = private_::compareOneDay(*day, now); order <= 0) {
        submmitButton_->setTitle(std::string(order == 0 ? "今日起飞" : "已起飞"), ui::ControlStateNormal);
        infoLabel_->setText("");
        beanLabel_->setText("");
    } else {
        submmitButton_->setTitle(std::string(), ui::ControlStateNormal);
        infoLabel_->setText("距离起飞");
        beanLabel_->setText(std::to_string(private_::getDaysFrom(now, *day)) + "天");
    }
}

// ---- GuessListViewController ----

void GuessListViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<GuessListViewController>();
    setTitle("行程列表");
    // The screen holds this button through its navigation item, so a strong pointer in the block
    // would keep the screen alive after it is popped.
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak = std::weak_ptr(me)](ui::Control&) {
        if (auto s = weak.lock(); s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    }));
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The screen holds the table, so the table gets only weak pointers back, for its data and for
    // its taps.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    airArray_.clear();
    // Sent last, because replyArrived reloads tableView_ without testing it.
    request();
}

void GuessListViewController::request() {
    // Held weakly, so a reply that comes after the screen is gone is dropped.
    std::weak_ptr<GuessListViewController> weak = self<GuessListViewController>();
    // The number and the name both derive from kApi, so changing that constant changes the two
    // together.
    ZelBaseModel::create()->postWithAPI(
        ns::Value::dictionary({{"API", kApi}, {"APIKey", std::string(ZelApi::nameForNumber(kApi))}}),
        ns::Value::emptyDictionary(),
        [weak](const ns::Value& reply) {
            if (auto me = weak.lock()) me->replyArrived(reply);
        },
        [](const ns::Value&) {}, [] {});
}

void GuessListViewController::replyArrived(const ns::Value& reply) {
    const ServerReply r(reply);
    // Returns before airArray_ is cleared, so a failed request leaves the listed rows in place.
    if (gamesViews::failedWithAlert(r, "行程获取失败")) return;
    airArray_.clear();
    // A member that is absent or no array gives an empty list without an alert. Entries that are
    // not dictionaries are skipped: a dictionary, a null and a dictionary make two rows.
    const ns::Value& trips = r.success()["availableActivitys"];
    if (trips.isArray())
        for (const ns::Value& t : trips.asArray())
            if (t.isDictionary()) airArray_.push_back(FlightInfoModel::withObject(t));
    tableView_->reloadData();
}

long GuessListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(airArray_.size());
}

std::optional<double> GuessListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Matches the rule initUI draws at the bottom, which begins at 105.5 * s - 1 and is 1 high;
    // the two must change together.
    return 105.5 * gamesViews::s375();
}

ui::TableViewCellPtr GuessListViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // class; either way a new one is made below.
    auto cell = std::dynamic_pointer_cast<JourneyInfoCell>(table.dequeueReusableCellWithIdentifier(JourneyInfoCell::kIdentifier));
    if (!cell)
        cell = JourneyInfoCell::createWithStyle<JourneyInfoCell>(ui::TableViewCellStyle::Default, JourneyInfoCell::kIdentifier);
    const std::size_t row = static_cast<std::size_t>(path.row);
    if (row < airArray_.size()) cell->updateCellWithModel(airArray_[row]);
    // plainRow does not touch the base cell's icon, so it is hidden here, for new and reused cells
    // alike.
    cell->iconImageView()->setHidden(true);
    return cell;
}

void GuessListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // A negative row turns into a huge unsigned number, so the one comparison below rejects it as
    // well as a row past the end.
    const std::size_t row = static_cast<std::size_t>(path.row);
    if (row >= airArray_.size()) return;
    // Keeps the screen alive to the end of the method: the delegate's work or the pop may release
    // the last other pointer to it.
    const auto keep = self<GuessListViewController>();
    // The delegate gets the flight before the pop, so it has the choice by the time this screen
    // goes away.
    if (delegate_) delegate_->returnFlightModel(airArray_[row]);
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
