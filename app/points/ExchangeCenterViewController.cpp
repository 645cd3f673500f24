/*
 * Runs one table that switches between gifts to exchange for beans and tasks that earn them, below
 * a header row with an advert banner and the switch. Loading the view starts two requests, and
 * serviceDidFinishLoad hands each reply to its handler by service type. giftsArray_ and
 * earnsArray_ hold the two lists; dataArray_ is the one on show and has to change together with
 * selectIndex_, which decides cell class and row height. A tap leads to a gift's detail screen, a
 * web page or another screen of the app.
 */
#include "app/points/ExchangeCenterViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/points/AuctionDetailViewController.h"
#include "app/points/BetGiftDetailController.h"
#include "app/points/ExchangeRecordViewController.h"
#include "app/points/PointsViews.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/DateFormatter.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(ExchangeGiftCell)
ZEL_DEFINE_CLASS(ExchangeEarnCell)
ZEL_DEFINE_CLASS(ExchangeCenterViewController, [](auto& c) {
    using S = ExchangeCenterViewController;
    c.property("selectIndex", &S::selectIndex, &S::setSelectIndex).input();
})

namespace exchange_center_detail {
void whiteRow(ui::TableViewCell& cell) {
    cell.setBackgroundColor(ui::Color::whiteColor());
    cell.contentView()->setBackgroundColor(ui::Color::whiteColor());
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// A task's web address with the session as a query member, only for the
// product's own https pages.
std::string withSession(const std::string& url) {
    // Without a session, or for an address that fails the product check, the url comes back
    // unchanged. Otherwise the separator depends on the query: an address ending in "?x=1" gets
    // "&sid=...", one without a query gets "?sid=...". The value is percent-encoded so that a
    // reserved character in it cannot split the query.
    const auto sid = LocalDataManager::getSID();
    if (!sid || sid->empty() || !productHosts::isSecureProductURL(url)) return url;
    const char sep = url.find('?') == std::string::npos ? '?' : '&';
    return url + sep + "sid=" + ns::percentEncode(*sid, {}, ns::kURLReservedCharacters);
}
}  // namespace exchange_center_detail

// ---- rows ----

void ExchangeGiftCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using pointsViews::R;
    exchange_center_detail::whiteRow(*this);
    auto* c = contentView().get();
    picture_ = TTTableImageItem::createWithFrame<TTTableImageItem>(R(14, 8.5, 82, 63));
    c->addSubview(picture_);
    nameLabel_ = pointsViews::label(R(110, 10, 160, 14), 14, "#454545");
    worthLabel_ = pointsViews::label(R(110, 30, 200, 12), 12, "#7a7f83");
    priceLabel_ = pointsViews::label(R(110, 52, 200, 23), 23, "#f65e0c");
    unitLabel_ = pointsViews::label(R(110, 59, 60, 14), 14, "#7a7f83");
    countLabel_ = pointsViews::label(R(200, 59, 100, 14), 10, "#7a7f83", "", ui::TextAlignment::Right);
    for (const auto& l : {nameLabel_, worthLabel_, priceLabel_, unitLabel_, countLabel_}) c->addSubview(l);
    auctionBadge_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    auctionBadge_->setFrame(R(210, 28, 45, 16));
    auctionBadge_->setBackgroundColor(qorinColor::hexColor("#ef7910"));
    auctionBadge_->layer()->setCornerRadius(5);
    auctionBadge_->setTitle(std::string("竞拍"), ui::ControlStateNormal);
    auctionBadge_->titleLabel()->setFont(ui::Font::systemFontOfSize(11));
    // The badge is a button only for its looks. With interaction off, a tap on it reaches the row
    // and opens the gift.
    auctionBadge_->setUserInteractionEnabled(false);
    c->addSubview(auctionBadge_);
    c->addSubview(pointsViews::rule({0, pointsViews::Y(81), ZelScreenMetrics::screenWidth(), 1}, "#eeeeef"));
}

void ExchangeGiftCell::fill(const ns::Value& gift) {
    using pointsViews::X;
    using pointsViews::Y;
    const std::string image = pointsViews::text(gift["image"]);
    // The picture keeps a width of 82 and takes its height from the size found for the url. A 200
    // by 100 image gives h = 41 and is centred in the 63-high slot at 8.5 + (63 - 41) / 2 = 19.5;
    // one of 63 or more starts at 8.5. An unknown size falls back to the full 82 by 63 slot.
    const cg::Size size = pointsViews::imageSizeForUrl(image);
    if (size.width <= 0 || size.height <= 0) {
        picture_->setFrame(pointsViews::R(14, 8.5, 82, 63));
    } else {
        const double h = 82 * size.height / size.width;
        picture_->setFrame(pointsViews::R(14, h < 63 ? 8.5 + (63 - h) / 2 : 8.5, 82, h));
    }
    // A reused cell still holds the previous gift's picture, so it is cleared before the new one
    // is looked up. A cached image is then set at once, and only an uncached one is loaded behind
    // the placeholder.
    picture_->setImage(nullptr);
    if (pointsViews::isEmpty(gift["image"])) {
        picture_->setURL(std::string());
    } else if (auto cached = picture_->imageFromCacheWithUrl(image)) {
        picture_->setURL(image);
        picture_->setImage(cached);
    } else {
        picture_->loadURLCenterDefaultImage(image, ui::Image::imageNamed("bet_default_s"));
    }
    nameLabel_->setText(pointsViews::text(gift["presentTitle"]));
    worthLabel_->setText("价值:¥" + pointsViews::text(gift["worth"]));
    const bool auction = pointsViews::integer(gift["auctionFlag"]) == 1;
    auctionBadge_->setHidden(!auction);
    priceLabel_->setText(pointsViews::text(gift["costPeas"]));
    // The unit follows the price directly, so its position comes from the measured text: a price
    // 46 points wide puts the unit 46 points right of the price's left edge. The price text must
    // therefore be set first.
    const double priceWidth = ui::sizeWithFont(priceLabel_->text(), *priceLabel_->font()).width;
    unitLabel_->setText(auction ? "旅豆起" : "旅豆");
    unitLabel_->setFrame({priceLabel_->frame().origin.x + priceWidth, Y(59), X(60), Y(14)});
    // The default count covers only a gift without the key; a key that is present goes through the
    // text helper whatever its value.
    const std::string count = gift.contains("exchangeNum") ? pointsViews::text(gift["exchangeNum"]) : "0已兑换";
    countLabel_->setText(count);
    // The frame is made exactly as wide as the text and ends X(20) before the screen's right edge,
    // so longer counts grow to the left.
    const double countWidth = ui::sizeWithFont(count, *countLabel_->font()).width;
    countLabel_->setFrame({ZelScreenMetrics::screenWidth() - X(20) - countWidth, Y(59), countWidth, Y(14)});
}

void ExchangeEarnCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using pointsViews::R;
    exchange_center_detail::whiteRow(*this);
    auto* c = contentView().get();
    titleLabel_ = pointsViews::label(R(20, 15, 200, 18), 17, "#454545");
    introLabel_ = pointsViews::label(R(20, 38, 200, 14), 13, "#7a7f83");
    gainLabel_ = pointsViews::label(R(20, 60, 200, 14), 14, "#7a7f83");
    for (const auto& l : {titleLabel_, introLabel_, gainLabel_}) c->addSubview(l);
    actionButton_ = RoundRectTitleButton::createWithFrame<RoundRectTitleButton>(R(230, 28, 75, 30));
    std::weak_ptr<ExchangeEarnCell> weak = self<ExchangeEarnCell>();
    actionButton_->addTarget([weak] {
        // onAction is read at the moment of the tap, not when the cell is made, so a reused cell
        // runs the handler of the task it shows now. The pointer is weak because the cell owns the
        // button.
        if (auto s = weak.lock(); s && s->onAction) s->onAction();
    }, ui::ControlEventTouchUpInside);
    c->addSubview(actionButton_);
    c->addSubview(pointsViews::rule({0, pointsViews::Y(84), ZelScreenMetrics::screenWidth(), 1}, "#eeeeef"));
}

// A string from the server is shown as it stands and a number gets the prefix: 50 reads "赠送旅豆：50",
// while 0 stands for a random gain. Other kinds of value, null included, give an empty line.
std::string ExchangeEarnCell::gainText(const ns::Value& gainPeas) {
    if (gainPeas.isString()) return gainPeas.stringValue();
    if (gainPeas.isNumber())
        return gainPeas.doubleValue() == 0 ? std::string("赠送旅豆：随机") : "赠送旅豆：" + gainPeas.stringValue();
    return {};
}

void ExchangeEarnCell::fill(const ns::Value& task) {
    titleLabel_->setText(pointsViews::text(task["title"]));
    introLabel_->setText(pointsViews::text(task["introduction"]));
    gainLabel_->setText(gainText(task["gainPeas"]));
    // The lottery title needs both an activityFlag of 0 and a url; other tasks use their own
    // btText and lose the button when it is empty. Both branches set the hidden state, because a
    // reused cell may come from a row where it was the opposite.
    if (pointsViews::integer(task["activityFlag"]) == 0 && !pointsViews::isEmpty(task["url"])) {
        actionButton_->setTitle(std::string("抽奖"), ui::ControlStateNormal);
        actionButton_->setHidden(false);
    } else {
        const bool empty = pointsViews::isEmpty(task["btText"]);
        actionButton_->setTitle(pointsViews::text(task["btText"]), ui::ControlStateNormal);
        actionButton_->setHidden(empty);
    }
}

// ---- the screen ----

void ExchangeCenterViewController::init() {
    ZelUIViewController::init();
    // The login state is read once, when the screen is created; a login made later does not alter
    // the flag through this line.
    setNeedLogin(!ZelUtil::checkUserLogin());
}

void ExchangeCenterViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // The navigation item belongs to this screen and keeps the bar buttons' handlers, so they hold
    // the screen weakly to avoid a cycle.
    std::weak_ptr<ExchangeCenterViewController> weak = self<ExchangeCenterViewController>();
    setTitle("兑换中心");
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton([weak](ui::Control&) {
        if (auto s = weak.lock(); s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    }));
    navigationItem()->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem("兑换记录", [weak](ui::Control&) {
        if (auto s = weak.lock()) s->push(ExchangeRecordViewController::create());
    }));
    // The view comes first because it creates the table and the empty lists that the handler of
    // the gift reply works on.
    initView();
    getGiftList();
}

void ExchangeCenterViewController::push(const ui::ViewControllerPtr& screen) {
    // A null screen is ignored here, so callers can pass on the result of a factory without
    // checking it.
    if (screen && navigationController()) navigationController()->pushViewController(screen, true);
}

void ExchangeCenterViewController::initView() {
    // The table asks for its rows before a reply has come. Empty arrays make that count 1, the
    // header alone.
    giftsArray_ = ns::Value::emptyArray();
    earnsArray_ = ns::Value::emptyArray();
    dataArray_ = ns::Value::emptyArray();
    auto me = self<ExchangeCenterViewController>();
    tableView_ = ui::TableView::createWithFrame(
        {0, 0, ZelScreenMetrics::screenWidth(), ZelScreenMetrics::screenHeight() - 64}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::whiteColor());
    tableView_->setBackgroundView(nullptr);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The screen owns the table, so the table gets weak references back to it.
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    view()->addSubview(tableView_);
    tableView_->reloadData();
    requestAdvertData();
}

void ExchangeCenterViewController::requestAdvertData() {
    ns::Value params = ns::Value::emptyDictionary();
    const ns::Value home = UserOperationRecorder::sharedInstance()->newHomepageData();
    const ns::Value& fly = home["pflystatus"];
    // With a flight on record the request carries today's date, not one taken from that flight,
    // plus its two airports. PEK and SHA are used only when the matching key is absent. Without a
    // flight just the "0" flag is sent.
    if (fly.isDictionary()) {
        ns::DateFormatter f("yyyy-MM-dd");
        params.set("flightDate", f.stringFromDate(ns::Date::now()));
        params.set("deptCode", fly.contains("pairport1") ? pointsViews::text(fly["pairport1"]) : std::string("PEK"));
        params.set("destCode", fly.contains("pairport2") ? pointsViews::text(fly["pairport2"]) : std::string("SHA"));
        params.set("haveFutureTrip", "1");
    } else {
        params.set("haveFutureTrip", "0");
    }
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    params.set("screenHeight", screen.size.height);
    params.set("screenWidth", screen.size.width);
    params.set("positionId", kPositionId);
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kAdvertApi}, {"APIKey", std::string(ZelApi::nameForNumber(kAdvertApi))}}),
        params, self<ExchangeCenterViewController>(), 0);
}

void ExchangeCenterViewController::getGiftList() {
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kListApi}, {"APIKey", std::string(ZelApi::nameForNumber(kListApi))}}),
        ns::Value::emptyDictionary(), self<ExchangeCenterViewController>(), 2);
}

void ExchangeCenterViewController::getADDataSucceed(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Stored before the banner is touched: if the header cell does not exist yet, setAds returns
    // early, and the cell reads these adverts from the defaults when it is built. A failed reply
    // returns above and leaves the stored adverts in place.
    defaults->setObject(pdata, kAdDataKey);
    defaults->synchronize();
    if (banner_) banner_->setChangeDuration(static_cast<float>(pdata["switchPeriod"].doubleValue()));
    setAds(pdata["advertDataList"]);
}

void ExchangeCenterViewController::setAds(const ns::Value& list) {
    // An empty or malformed list leaves the adverts already on the banner as they are.
    if (!list.isArray() || list.count() == 0 || !banner_) return;
    ns::Value taken = ns::Value::emptyArray();
    for (const ns::Value& item : list.asArray()) {
        // Only "func" links are checked by number: 1 and 19 are kept, 0 and 20 dropped. Other link
        // types pass unchanged here and are dealt with in bannerTapped.
        if (item["linkType"].stringValue() != "func") {
            taken.append(item);
            continue;
        }
        const long code = item["linkUri"].intValue();
        if (code >= 1 && code <= 19) taken.append(item);
    }
    banner_->setArrOfDatas(taken, false);
}

void ExchangeCenterViewController::getGiftListSuccess(const ns::Value& reply) {
    // A list that did not come keeps the gifts shown, and says so.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, r.message("礼品列表获取失败"), {}, "确定");
        return;
    }
    const ns::Value& pdata = r.success();
    // Kept for the row taps: a value of 1 brings up the one-time hint before a gift's details.
    presentFlag_ = static_cast<long>(pointsViews::integer(pdata["presentFlag"]));
    // A field that is missing or not an array becomes an empty one, so the row count and the loops
    // below need no further checks.
    giftsArray_ = pdata["exchangePresents"].isArray() ? pdata["exchangePresents"] : ns::Value::emptyArray();
    earnsArray_ = pdata["obtainPeas"].isArray() ? pdata["obtainPeas"] : ns::Value::emptyArray();
    obtainPeasConfigs_ = pdata["obtainPeasConfigs"].isArray() ? pdata["obtainPeasConfigs"] : ns::Value::emptyArray();
    // Turns each configuration of the given type into a task with the same keys as the server's
    // own, so ExchangeEarnCell can show both. The type is carried along because
    // selectIndexSecondClickOperation picks the target screen by it.
    auto addRows = [this](long type, const char* button) {
        for (const ns::Value& config : obtainPeasConfigs_.asArray()) {
            if (pointsViews::integer(config["type"]) != type) continue;
            // A configuration without its texts shows empty lines.
            earnsArray_.append(ns::Value::dictionary({{"title", pointsViews::text(config["title"])},
                                                      {"introduction", pointsViews::text(config["content"])},
                                                      {"gainPeas", config.contains("peasInfo") ? config["peasInfo"] : ns::Value("")},
                                                      {"activityFlag", 0},
                                                      {"url", ""},
                                                      {"type", type},
                                                      {"btText", button}}));
        }
    };
    // A hide flag of 0 means the rows are shown. They go after the server's tasks, invitations
    // before shares.
    if (pointsViews::integer(pdata["inviteHideFlag"]) == 0) addRows(1, "邀请");
    if (pointsViews::integer(pdata["shareHideFlag"]) == 0) addRows(2, "查看");
    // Chosen only now, when both lists are complete; picked earlier, it could miss the rows just
    // added.
    dataArray_ = selectIndex_ == 1 ? earnsArray_ : giftsArray_;
    tableView_->reloadData();
}

void ExchangeCenterViewController::segmentAction(long index) {
    // Both fields change before the reload, since cell class and height follow selectIndex_ but
    // the content comes from dataArray_. If they disagreed, gifts would be drawn in task cells or
    // the other way round.
    selectIndex_ = index;
    dataArray_ = index == 1 ? earnsArray_ : giftsArray_;
    tableView_->reloadData();
}

void ExchangeCenterViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The base class sees the reply first. Both requests name this screen as their receiver, so
    // the service type is what tells the replies apart.
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    if (service->serviceType() == kListApi) getGiftListSuccess(service->data());
    if (service->serviceType() == kAdvertApi) getADDataSucceed(service->data());
}

long ExchangeCenterViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Row 0 is the header, so five entries make six rows and row n shows entry n - 1. The cell and
    // tap methods rely on the same shift.
    return static_cast<long>(dataArray_.count()) + 1;
}

std::optional<double> ExchangeCenterViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath& path) {
    // The header holds the banner (123), a gap (22) and the switch (34), 179 in all, which leaves
    // 11 below. The other heights fit the cells' bottom rules, drawn at 84 for tasks and at 81 for
    // gifts.
    if (path.row == 0) return pointsViews::Y(190);
    return pointsViews::Y(selectIndex_ == 1 ? 85 : 82);
}

ui::TableViewCellPtr ExchangeCenterViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
    if (path.row == 0) {
        // The header is made once and kept instead of being dequeued, so the banner and the switch
        // survive each reload, including the one that the switch itself triggers.
        if (headerCell_) return headerCell_;
        headerCell_ = ui::TableViewCell::createWithStyle<ui::TableViewCell>(ui::TableViewCellStyle::Default, kHeaderIdentifier);
        exchange_center_detail::whiteRow(*headerCell_);
        const double W = ZelScreenMetrics::screenWidth();
        banner_ = ASScroll::createWithFrame({0, 0, W, pointsViews::Y(123)});
        std::weak_ptr<ExchangeCenterViewController> weak = self<ExchangeCenterViewController>();
        banner_->setAdsViewImageTapBlock([weak](const ns::Value& item) {
            if (auto s = weak.lock()) s->bannerTapped(item);
        });
        headerCell_->contentView()->addSubview(banner_);
        // The adverts of the last good reply fill the banner without waiting for the network. This
        // has to follow the creation of banner_, because setAds does nothing without it.
        const ns::Value stored = ns::UserDefaults::standardUserDefaults()->objectForKey(kAdDataKey);
        if (stored.isDictionary()) {
            banner_->setChangeDuration(static_cast<float>(stored["switchPeriod"].doubleValue()));
            setAds(stored["advertDataList"]);
        }
        segment_ = ui::SegmentedControl::createWithItems({"换礼品", "赚旅豆"});
        // Starts from the current index, so the switch agrees with the rows if the index was set
        // before the header was built.
        segment_->setSelectedSegmentIndex(selectIndex_);
        segment_->setTintColor(qorinColor::hexColor("#53ab3a"));
        segment_->setFrame({pointsViews::X(51), pointsViews::Y(123) + pointsViews::Y(22), pointsViews::X(218), pointsViews::Y(34)});
        segment_->addTarget([weak](ui::Control& c) {
            auto s = weak.lock();
            if (auto* seg = dynamic_cast<ui::SegmentedControl*>(&c); s && seg) s->segmentAction(seg->selectedSegmentIndex());
        }, ui::ControlEventValueChanged);
        headerCell_->contentView()->addSubview(segment_);
        return headerCell_;
    }
    const std::size_t index = static_cast<std::size_t>(path.row - 1);
    // An index past the end gives a null entry and so a cell without data, instead of a read
    // outside the array.
    const ns::Value entry = index < dataArray_.count() ? dataArray_[index] : ns::Value();
    if (selectIndex_ == 1) {
        // Each cell class has its own identifier. The cast gives null when there is nothing to
        // reuse, and a new cell is made then.
        auto cell = std::dynamic_pointer_cast<ExchangeEarnCell>(table.dequeueReusableCellWithIdentifier(ExchangeEarnCell::kIdentifier));
        if (!cell) cell = ExchangeEarnCell::createWithStyle<ExchangeEarnCell>(ui::TableViewCellStyle::Default, ExchangeEarnCell::kIdentifier);
        cell->fill(entry);
        std::weak_ptr<ExchangeCenterViewController> weak = self<ExchangeCenterViewController>();
        // Set again on each use, as a reused cell still has the handler of its former task. It
        // holds the entry and not the row number, so a list that has changed meanwhile cannot
        // redirect the tap.
        cell->onAction = [weak, entry] {
            if (auto s = weak.lock()) s->selectIndexSecondClickOperation(entry);
        };
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ExchangeGiftCell>(table.dequeueReusableCellWithIdentifier(ExchangeGiftCell::kIdentifier));
    if (!cell) cell = ExchangeGiftCell::createWithStyle<ExchangeGiftCell>(ui::TableViewCellStyle::Default, ExchangeGiftCell::kIdentifier);
    cell->fill(entry);
    return cell;
}

void ExchangeCenterViewController::openGiftDetail(const ns::Value& gift) {
    const std::int64_t id = pointsViews::integer(gift["presentId"]);
    // Only a flag of exactly 1 opens the auction screen; other gifts go to the ordinary detail
    // screen with the same id.
    if (pointsViews::integer(gift["auctionFlag"]) == 1)
        push(AuctionDetailViewController::createWithPresentId(id));
    else
        push(BetGiftDetailController::createWithPresentId(id));
}

void ExchangeCenterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row == 0) return;
    const std::size_t index = static_cast<std::size_t>(path.row - 1);
    // Guards against a row that the current list no longer has, and row 0 has already left above,
    // so the subtraction cannot wrap round.
    if (index >= dataArray_.count()) return;
    const ns::Value entry = dataArray_[index];
    if (selectIndex_ == 1) {
        selectIndexSecondClickOperation(entry);
        return;
    }
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // The hint appears once per installation's defaults: the key is written before the alert is
    // answered, so even "取消" uses it up. Later taps go straight to the details.
    if (presentFlag_ == 1 && !defaults->objectForKey(kHintShownKey).exists()) {
        defaults->setObject(ns::Value("1"), kHintShownKey);
        defaults->synchronize();
        presentAlertView_ = UIAlertViewUtil::showAlertViewWithTitle(
            std::string("您尚未参加过延误猜一猜,暂时无法兑换礼品!"), std::string("是否继续查看礼品详情"),
            std::weak_ptr<ui::AlertViewDelegate>(self<ExchangeCenterViewController>()), "取消", {"继续", "猜一猜"});
        // The tag carries the gift's index to the alert callback: a tap on row 3 stores 2.
        presentAlertView_->setTag(static_cast<long>(index));
        return;
    }
    openGiftDetail(entry);
}

void ExchangeCenterViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Answers from an alert other than the one raised for the hint are ignored.
    if (&alertView != presentAlertView_.get()) return;
    presentAlertView_ = nullptr;
    // Button 0 is cancel and needs no action; 1 continues to the gift and 2 leaves this screen.
    if (buttonIndex == 1) {
        const std::size_t index = static_cast<std::size_t>(alertView.tag());
        // Looks in giftsArray_, not dataArray_, because the hint is raised only for gifts. The
        // bounds are checked again since a reply may have shortened the list while the alert was
        // open.
        if (index < giftsArray_.count()) openGiftDetail(giftsArray_[index]);
    } else if (buttonIndex == 2) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    }
}

void ExchangeCenterViewController::presentWeb(const std::string& url, const std::string& title) {
    auto page = FunctionProxy::makeWebPage(url, title);
    // When no page can be made for the address, nothing is presented.
    if (!page) return;
    presentViewController(UIUtils::createNavigationControllerWithViewController(page, std::string(), nullptr, 1011), true);
}

void ExchangeCenterViewController::selectIndexSecondClickOperation(const ns::Value& task) {
    // Reached from both the row and its button. A url takes precedence over the type, and a url
    // that is refused ends the call instead of falling through to the switch below.
    if (!pointsViews::isEmpty(task["url"])) {
        const std::string url = pointsViews::text(task["url"]);
        // Only the program's own pages open in the bridged web page.
        if (!productHosts::isAllowedWebURL(url)) return;
        // The session is added only after the address has been allowed, and withSession applies
        // its own stricter condition on top.
        presentWeb(exchange_center_detail::withSession(url), "每日抽奖");
        return;
    }
    // 1 and 2 are the types that getGiftListSuccess gives to the invitation and share rows. Their
    // screens are made by class name, so their headers are not needed here; other types do
    // nothing.
    switch (pointsViews::integer(task["type"])) {
        case 1:
            push(FunctionProxy::makeScreen("BetInviteViewController"));
            break;
        case 2:
            push(FunctionProxy::makeScreen("BetShareViewController"));
            break;
        default:
            break;
    }
}

void ExchangeCenterViewController::bannerTapped(const ns::Value& item) {
    const std::string type = item["linkType"].stringValue();
    if (type == "func") {
        // The number is stored first because pushToFunctionView takes no argument and reads it
        // from funcTag_.
        funcTag_ = item["linkUri"].intValue();
        pushToFunctionView();
    } else if (type == "url" && item.contains("linkUri")) {
        pushToActivityView(item);
    }
}

void ExchangeCenterViewController::pushToActivityView(const ns::Value& item) {
    const std::string url = item["linkUri"].stringValue();
    // Adverts come from the server or the stored copy, so the address is checked at the tap. It is
    // opened as it came, without the session that task pages may get.
    if (!productHosts::isAllowedWebURL(url)) return;
    presentWeb(url, item["linkTitle"].stringValue());
}

void ExchangeCenterViewController::pushToFunctionView() {
    // The tag 9 function is not linked from the exchange centre.
    FunctionProxy::openFunctionLink(funcTag_, [this] { doLogin(); }, {9});
}

void ExchangeCenterViewController::doLogin() {
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    if (!login) return;
    // The app delegate, not this screen, receives the outcome of the login.
    login->setAuthDelegate(ZelvaneAppDelegate::sharedAppDelegate());
    presentViewController(UIUtils::createNavigationControllerWithViewController(login, std::string(), nullptr, 1001), true);
}
