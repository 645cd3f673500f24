/*
 * Runs the review screen of one flight: a header with scores, a table with the traveller's review
 * in section 0 and other people's in section 1, and a bottom button whose meaning follows flag_.
 * The flight dictionary becomes flightInputModel_ once, when the view loads, so it must be set
 * before that; the detail requests take their parameters from the model. Each appearance loads the
 * first page again, and the reply fills the fields that the table callbacks read. Cell actions
 * arrive by name, and deleting or reporting waits for a dialog while the record is put aside.
 */
#include "app/community/ReviewHomeViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/community/CommunityViews.h"
#include "app/community/ReviewTableViewCell.h"
#include "app/community/ReviewPhotoGalleryController.h"
#include "app/profile/UserInfo.h"
#include "app/services/CommonUtil.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/AirLine.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ui/NavigationController.h"

// Registered under its name so that a caller without the class can set the flight through
// setValueForKey.
ZEL_DEFINE_CLASS(ReviewHomeViewController, [](auto& c) {
    using S = ReviewHomeViewController;
    c.property("dataDic", &S::dataDic, &S::setDataDic);
})

namespace review_home_detail {

ns::Value api(long number, const char* key) {
    return ns::Value::dictionary({{"API", ns::Value(number)}, {"APIKey", ns::Value(key)}});
}
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
// True for a non-empty dictionary or array; nil, strings and numbers count as having no entries.
bool hasEntries(const ns::Value& v) {
    return (v.isDictionary() && v.asDictionary().size() > 0) || (v.isArray() && !v.asArray().empty());
}
ui::LabelPtr label(const cg::Rect& frame, double size, const char* colour, ui::TextAlignment alignment) {
    auto l = community::label(ZelScreenMetrics::fontSize320(size), colour);
    l->setFrame(frame);
    l->setTextAlignment(alignment);
    return l;
}

}  // namespace review_home_detail

// ---- input ----

void ReviewHomeViewController::setInputData(const ns::Value& input) {
    // Empty input is ignored, so it cannot wipe a flight already set through the "dataDic"
    // property.
    if (review_home_detail::hasEntries(input)) dataDic_ = input;
}

// ---- life cycle ----

void ReviewHomeViewController::viewDidLoad() {
    ZelTableViewController::viewDidLoad();
    setTitle("航班点评");
    isFirst_ = 0;
    noReviewShow_ = false;
    // -100 matches none of the button states, so a tap on the bottom button does nothing until the
    // first detail reply brings a real flag.
    flag_ = -100;
    reveiwable_ = 0;
    // The model may come back null. The code that uses it checks for that, and the screen then
    // shows an empty header and sends no detail request.
    flightInputModel_ = ServiceModelPM::createWithDic(dataDic_);
    if (flightInputModel_) {
        // Asks in advance whether this flight may be reviewed; initReviewSuccess stores the
        // answer. Until it arrives reveiwable_ is 0, which lets the writing screen open.
        ns::Value params = journeyParams();
        params.set("type", ns::Value(0));
        ZelRequestHandler::invoke(review_home_detail::api(kInitReview, "API_MYJOURNEY_GETINITREVIEW"), params,
                                  self<ReviewHomeViewController>(), 0);
    }
    buildHeader();
    cg::Rect client = ZelExtend::clientRect(*this);
    // Leaves the lowest 65 points free for the footer, which buildFooter places exactly there. The
    // two numbers must change together.
    client.size.height -= 65;
    tableView()->setFrame(client);
    tableView()->setTableHeaderView(headerView_);
    // Hidden until a detail reply succeeds, so the header is not seen without its scores.
    tableView()->setHidden(true);
    buildFooter();
    enablePullRefresh(true, true);
    // Must be an array before the first reply, because records are appended to it and the row
    // count is taken from it.
    otherComment_ = ns::Value::emptyArray();
    setIsAdjust(true);
}

void ReviewHomeViewController::viewDidAppear(bool animated) {
    ZelTableViewController::viewDidAppear(animated);
    reportable_ = true;
    // Loading at each appearance brings in a review just written on another screen. It starts
    // again from the first page, so further pages loaded earlier are dropped.
    getNew();
}

void ReviewHomeViewController::buildHeader() {
    namespace d = review_home_detail;
    const double w = ZelScreenMetrics::screenWidth();
    headerView_ = ui::View::createWithFrame({0, 0, w, AdaptiveRectMake(0, 0, 0, 177).size.height});
    headerView_->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());

    std::string airline;
    const std::string flightNo = flightInputModel_ ? d::text(flightInputModel_->flightNo()) : std::string();
    // The first two characters of the flight number are looked up as the airline code: "AB1234"
    // asks for "AB". A number shorter than two characters skips the lookup, and the airline part
    // of the label stays empty.
    if (ns::utf16Length(flightNo) >= 2)
        if (auto a = LocalDataManager::getAirlineByCodeOrName(ns::utf16Substring(flightNo, 0, 2)))
            airline = a->name.value_or("");
    flightLabel_ = d::label(AdaptiveRectMake(0, 33, 195, 13), 13, "#7a7f83", ui::TextAlignment::Center);
    flightLabel_->setText(ns::stringWithFormat("%@ %@ ", airline, flightNo));
    headerView_->addSubview(flightLabel_);
    const auto city = [&](const ns::Value& code) {
        // An unknown code gives an empty name instead of stopping the header from being built.
        return LocalDataManager::getCityNameByCode(d::text(code)).value_or("");
    };
    routeLabel_ = d::label(AdaptiveRectMake(0, 53, 195, 13), 13, "#454545", ui::TextAlignment::Center);
    if (flightInputModel_)
        routeLabel_->setText(ns::stringWithFormat("%@-%@", city(flightInputModel_->deptCityCode()),
                                                  city(flightInputModel_->destCityCode())));
    headerView_->addSubview(routeLabel_);

    auto divider = ui::View::createWithFrame(AdaptiveRectMake(175, 15, 1, 65));
    divider->setBackgroundColor(ui::Color::lightGrayColor());
    headerView_->addSubview(divider);

    scoreLabel_ = d::label(AdaptiveRectMake(190, 12, 0, 37), 27, "#f35050", ui::TextAlignment::Left);
    // The width passed above is 0 because it depends on the screen: 208 is the left edge of 190
    // plus a margin of 18, so a screen 320 points wide gives 112.
    scoreLabel_->setFrame({scoreLabel_->frame().origin.x, scoreLabel_->frame().origin.y, w - 208,
                           scoreLabel_->frame().size.height});
    headerView_->addSubview(scoreLabel_);
    starsView_ = StarsView::createWithStarSize({18, 18}, 3, 5);
    // These stars only display the overall score, so touches must not change it.
    starsView_->setUserInteractionEnabled(false);
    const cg::Rect sf = AdaptiveRectMake(190, 44, 0, 0);
    // The view has worked out its own size from the star size and count; only its origin is taken
    // from the scaled frame.
    starsView_->setFrame({sf.origin.x, sf.origin.y, starsView_->frame().size.width, starsView_->frame().size.height});
    headerView_->addSubview(starsView_);
    desLabel_ = d::label(AdaptiveRectMake(190, 44 + 12, 0, 37), 13, "#7a7f83", ui::TextAlignment::Left);
    desLabel_->setFrame({desLabel_->frame().origin.x, desLabel_->frame().origin.y, w - 208, desLabel_->frame().size.height});
    // "超过82%的同航线航班" is wider than its place at 13 points: it shrinks.
    desLabel_->setAdjustsFontSizeToFitWidth(true);
    desLabel_->setMinimumFontSize(9);
    headerView_->addSubview(desLabel_);

    const cg::Rect rf = AdaptiveRectMake(18, 78, 0, 60);
    // Starts with a nil list and is filled by updateReviewsWithArray once the scores arrive.
    // Taking 36 off the width leaves 18 points on each side.
    reviewsView_ = ReviewsView::createWithFrame({rf.origin.x, rf.origin.y, w - 36, rf.size.height}, ns::Value(), {72, 25},
                                                30, true);
    headerView_->addSubview(reviewsView_);
}

void ReviewHomeViewController::buildFooter() {
    const cg::Rect client = ZelExtend::clientRect(*this);
    // Added to the screen's view and not to the table, so the button stays in place while the
    // reviews scroll.
    footerView_ = ui::View::createWithFrame(
        {client.origin.x, client.origin.y + client.size.height - 65, client.size.width, 65});
    footerView_->setBackgroundColor(ui::Color::whiteColor());
    addBtn_ = RoundRectTitleButton::createWithFrame({37, 12, ZelScreenMetrics::screenWidth() - 74, 38});
    addBtn_->layer()->setBorderWidth(0);
    addBtn_->setTitle(std::string("立刻点评"), ui::ControlStateNormal);
    // The button belongs to the footer and the footer to this controller, so a strong pointer in
    // the action would keep the screen from ever being released.
    std::weak_ptr<ReviewHomeViewController> weak = self<ReviewHomeViewController>();
    zelAddAction(*addBtn_, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->buttonClick();
    });
    footerView_->addSubview(addBtn_);
    view()->addSubview(footerView_);
}

// Used inside the header of section 1 while noReviewShow_ is set. The footer is hidden in that
// state, so this panel brings its own button, which runs the same buttonClick.
ui::ViewPtr ReviewHomeViewController::noReviewWithFrame(const cg::Rect& frame) {
    namespace d = review_home_detail;
    auto panel = ui::View::createWithFrame(frame);
    panel->setBackgroundColor(ui::Color::whiteColor());
    const double w = frame.size.width;
    auto first = d::label({0, 43, w, 15}, 15, "#7a7f83", ui::TextAlignment::Center);
    first->setText("该航班尚无图文评论");
    panel->addSubview(first);
    auto second = d::label({0, 43 + 21, w, 13}, 12, "#7a7f83", ui::TextAlignment::Center);
    second->setText("点击立刻点评抢沙发吧");
    panel->addSubview(second);
    auto button = RoundRectTitleButton::createWithFrame({29, 43 + 21 + 53, 272, 48});
    button->layer()->setBorderWidth(0);
    button->setTitle(std::string("立刻点评"), ui::ControlStateNormal);
    std::weak_ptr<ReviewHomeViewController> weak = self<ReviewHomeViewController>();
    zelAddAction(*button, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->buttonClick();
    });
    panel->addSubview(button);
    return panel;
}

// ---- bottom button ----

void ReviewHomeViewController::updateButton() {
    // Flags 0 and 1 offer a first review, 2 a follow-up, and 3 says that the follow-up exists, in
    // grey. buttonClick has to agree with these cases.
    switch (flag_) {
        case 0:
        case 1:
            addBtn_->setTitle(std::string("立即点评"), ui::ControlStateNormal);
            addBtn_->setBgColor(qorinColor::hexColor("#53ab3a"));
            break;
        case 2:
            addBtn_->setTitle(std::string("追加点评"), ui::ControlStateNormal);
            addBtn_->setBgColor(qorinColor::hexColor("#53ab3a"));
            break;
        case 3:
            addBtn_->setTitle(std::string("已追加点评"), ui::ControlStateNormal);
            addBtn_->setBgColor(qorinColor::hexColor("#cdcdce"));
            break;
        default:
            // An unexpected flag clears the title but leaves the background colour of the previous
            // state.
            addBtn_->setTitle(std::string(), ui::ControlStateNormal);
            break;
    }
}

void ReviewHomeViewController::buttonClick() {
    // Decided at the time of the tap from the current flag_. Flag 3 and unknown values fall
    // through, so the grey button does nothing.
    if (flag_ == 0 || flag_ == 1)
        goToAddReview();
    else if (flag_ == 2)
        goToAdditionalView();
}

void ReviewHomeViewController::goToAddReview() {
    // A traveller marked as first by the init reply goes to the nickname screen before anything
    // else, even if this flight cannot be reviewed yet.
    if (isFirst_ == 1) {
        auto nick = UserNickViewController::create();
        nick->setFromController(self<ReviewHomeViewController>());
        if (auto* nav = navigationController()) nav->pushViewController(nick, true);
        return;
    }
    // Any value but 0 refuses the review. The server's own reason is shown if it sent one, else
    // the built-in sentence; the alert has a single button and needs no delegate.
    if (reveiwable_ != 0) {
        UIAlertViewUtil::showAlertViewWithTitle(
            std::nullopt, CommonUtil::isNullOrEmptyString(description_) ? std::string("请飞行结束后再评价吧") : description_,
            std::weak_ptr<ui::AlertViewDelegate>(), std::string("确定"));
        return;
    }
    pushToAddReview();
}

void ReviewHomeViewController::pushToAddReview() {
    auto screen = FunctionProxy::makeScreen("AddReviewViewController");
    if (!screen) return;
    // Hands over the whole dictionary, which after a successful detail reply also holds that reply
    // under "pdata".
    screen->setValueForKey("dataDic", dataDic_);
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

void ReviewHomeViewController::goToAdditionalView() {
    auto screen = FunctionProxy::makeScreen("AdditionalReviewController");
    if (!screen) return;
    // Under the same key the follow-up screen receives the traveller's review, not the flight,
    // since the addition belongs to that review.
    screen->setValueForKey("dataDic", myComment_);
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

// ---- calls ----

ns::Value ReviewHomeViewController::journeyParams() const {
    ns::Value params = ns::Value::emptyDictionary();
    if (!flightInputModel_) return params;
    // Pointers to the model's own fields, so that the loop can treat them alike. Nil fields are
    // left out of the request instead of being sent as nil.
    const std::pair<const char*, const ns::Value*> keys[] = {
        {"flightNo", &flightInputModel_->flightNo()},     {"dest", &flightInputModel_->destCityCode()},
        {"dept", &flightInputModel_->deptCityCode()},     {"flightDate", &flightInputModel_->flightDate()},
        {"tktStatus", &flightInputModel_->tktStatus()},
    };
    for (const auto& [key, value] : keys)
        if (!value->isNil()) params.set(key, *value);
    return params;
}

void ReviewHomeViewController::requestDetail(long pageNum, long loadingType) {
    if (!flightInputModel_) return;
    ns::Value params = journeyParams();
    params.set("pageNum", ns::Value(pageNum));
    params.set("pageSize", ns::Value(long(flightInputModel_->pageSize())));
    params.set("screenWidth", ns::Value(ZelScreenMetrics::screenWidth()));
    ZelRequestHandler::invoke(review_home_detail::api(kReviewDetail, "API_MYJOURNEY_GETREVIEWDETAIL"), params,
                              self<ReviewHomeViewController>(), loadingType);
}

void ReviewHomeViewController::getNew() {
    if (!flightInputModel_) return;
    // Refresh type 0 makes the reply replace the collected reviews instead of adding to them, so
    // it has to be set before the request is sent.
    setRefreshType(0);
    setCurrentPage(0);
    requestDetail(flightInputModel_->pageNum(), 1);
}

void ReviewHomeViewController::getNext(std::int64_t page) {
    if (!flightInputModel_) return;
    // The reply is appended only if refreshType() is not 0 by then; otherwise
    // getReviewDetailSuccess would throw away the earlier pages.
    requestDetail(long(page), 2);
}

void ReviewHomeViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelTableViewController::serviceDidFinishLoad(service);
    if (!service) return;
    switch (service->serviceType()) {
        case kReviewDetail: getReviewDetailSuccess(service->data()); break;
        case kDeleteReview: deleteReviewSuccess(service->data()); break;
        case kInitReview: initReviewSuccess(service->data()); break;
        default: break;
    }
}

void ReviewHomeViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr& error) {
    ZelTableViewController::serviceDidFailLoadWithError(service, error);
    // The pull views must not keep turning.
    if (service && service->serviceType() == kReviewDetail) doneLoadingTableViewData();
}

void ReviewHomeViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    ZelTableViewController::serviceDidCancelLoad(service);
    // A cancelled call brings no reply, so the pull state has to be ended here just as after a
    // failure.
    if (service && service->serviceType() == kReviewDetail) doneLoadingTableViewData();
}

void ReviewHomeViewController::initReviewSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // If the check itself failed, reviewing is left open instead of being blocked without a
    // reason. isFirst_ keeps its former value.
    if (!r.succeeded()) {
        reveiwable_ = 0;
        description_.clear();
        return;
    }
    reveiwable_ = r.success()["flag"].intValue();
    description_ = review_home_detail::text(r.success()["desc"]);
    isFirst_ = r.success()["isFirst"].intValue();
}

void ReviewHomeViewController::getReviewDetailSuccess(const ns::Value& reply) {
    namespace d = review_home_detail;
    const ServerReply r(reply);
    const ns::Value& pdata = r.success();
    if (r.succeeded()) {
        tableView()->setHidden(false);
        ns::Value items = pdata["flightItems"].isArray() ? pdata["flightItems"] : ns::Value::emptyArray();
        // A reply without items leaves the scores of the previous one on screen.
        if (!items.asArray().empty()) updateReviewsWithArray(items);
        // The reply is stored only where a key can be set: in a dictionary or in a value that is
        // still nil.
        if (dataDic_.isDictionary() || dataDic_.isNil()) dataDic_.set("pdata", pdata);
        // Anything but a dictionary becomes nil, which makes section 0 empty and changes its
        // title.
        myComment_ = pdata["myComment"].isDictionary() ? pdata["myComment"] : ns::Value();
        // With pages of ten, a second page brings the list to twenty records, while a refresh
        // takes it back to the first ten.
        if (refreshType() == 0) otherComment_ = ns::Value::emptyArray();
        totalNum_ = d::text(pdata["commentNum"]);
        if (!pdata["scoreDesc"].isNil()) desLabel_->setText(d::text(pdata["scoreDesc"]));
        if (pdata["otherComment"].isArray())
            for (const auto& record : pdata["otherComment"].asArray()) {
                // A malformed entry is skipped, since the cells expect a dictionary.
                if (!record.isDictionary()) continue;
                ns::Value copy = record;
                // Each review starts folded; arrowClicked later stores the opened state in the
                // same record, so it lasts until the next refresh.
                copy.set("isExtended", ns::Value(false));
                otherComment_.append(copy);
            }
        // Flag 0 shows the invitation panel with its own button and hides the footer, so the two
        // buttons do not appear together.
        flag_ = pdata["flag"].intValue();
        noReviewShow_ = flag_ == 0;
        footerView_->setHidden(flag_ == 0);
        updateButton();
        // Comes after the fields are set, because reloading makes the table ask for counts,
        // heights and titles that are read from them.
        tableView()->reloadData();
    }
    // Runs for a refused reply too, so that the pull views stop. A missing or zero "nextPage"
    // means there is nothing more to load.
    dataDidLoadAndHasMore(pdata["nextPage"].intValue() != 0);
}

void ReviewHomeViewController::updateReviewsWithArray(ns::Value list) {
    // Moves the overall entry, id 1000, out of the list, so that only the single items reach
    // reviewsView_: ids 1, 1000, 2 become 1, 2. The index stays put after an erase because the
    // next entry has moved into its place. If there are several such entries, the last one is
    // kept.
    for (std::size_t i = 0; i < list.asArray().size();) {
        if (list[i]["id"].intValue() == 1000) {
            totalDic_ = list[i];
            list.mutableArray().erase(list.mutableArray().begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // totalDic_ outlives a single reply, so a list without the overall entry draws the earlier
    // score again.
    if (!totalDic_.isNil()) {
        scoreLabel_->setText(ReviewsView::scoreText(totalDic_["score"]));
        starsView_->setScore(totalDic_["starScore"].doubleValue());
    }
    reviewsView_->updateReviewsWithArray(list);
}

void ReviewHomeViewController::deleteReviewSuccess(const ns::Value& reply) {
    // Done only when the call itself succeeded and the server says so; else
    // the review stays and the traveller is told why.
    if (community::reviewDeleteDone(reply)) getNew();
}

// ---- table ----

bool ReviewHomeViewController::hasMyComment() const { return review_home_detail::hasEntries(myComment_); }

// The number in the second title is the server's total, not the count of loaded rows: it can say
// 37 while ten reviews are in the table.
std::string ReviewHomeViewController::sectionTitle(long section) const {
    if (section == 0) return hasMyComment() ? "我的点评" : ns::stringWithFormat("我的点评 (%@)", std::string("暂无"));
    return ns::stringWithFormat("大家的图文点评 (%@)", totalNum_);
}

// Both sections exist even without rows, since their headers carry the titles and the invitation
// panel.
std::optional<long> ReviewHomeViewController::numberOfSectionsInTableView(ui::TableView&) { return 2L; }

long ReviewHomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (section == 0) return hasMyComment() ? 1 : 0;
    return long(otherComment_.count());
}

// Builds the record a cell works with. "index" and "section" let arrowClicked find the row again,
// and "isSelf" keeps the traveller's own review from being reported. Height and cell both use it,
// so a row is measured with the same record it draws.
ns::Value ReviewHomeViewController::rowObject(const ui::IndexPath& indexPath) const {
    ns::Value o = indexPath.section == 0 ? myComment_ : otherComment_[indexPath.row];
    if (!o.isDictionary()) o = ns::Value::emptyDictionary();
    o.set("index", ns::Value(long(indexPath.row)));
    o.set("section", ns::Value(long(indexPath.section)));
    o.set("isSelf", ns::Value(indexPath.section == 0 ? "1" : "0"));
    return o;
}

ui::TableViewCellPtr ReviewHomeViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    // The cast gives null both when no used cell is waiting and when one is of another class; a
    // new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<ReviewTableViewLimiteCell>(
        tableView.dequeueReusableCellWithIdentifier(ReviewTableViewLimiteCell::kReuseIdentifier));
    if (!cell)
        cell = ui::TableViewCell::createWithStyle<ReviewTableViewLimiteCell>(ui::TableViewCellStyle::Default,
                                                                            ReviewTableViewLimiteCell::kReuseIdentifier);
    // Set on reused cells as well, before the record, so that the cell's actions reach this
    // controller.
    cell->setActionTarget(std::static_pointer_cast<ZelCellActionTarget>(self<ReviewHomeViewController>()));
    cell->setObject(rowObject(indexPath));
    return cell;
}

std::optional<double> ReviewHomeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& indexPath) {
    return ReviewTableViewLimiteCell::heightForRecord(rowObject(indexPath));
}

std::optional<double> ReviewHomeViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    // 323 is also the height given to the header view when it holds the invitation panel, so the
    // two have to change together. An ordinary title strip is 22 points high in a slot of 23.
    return section == 1 && noReviewShow_ ? 323.0 : 23.0;
}

ui::ViewPtr ReviewHomeViewController::tableViewViewForHeaderInSection(ui::TableView&, long section) {
    namespace d = review_home_detail;
    const double w = ZelScreenMetrics::screenWidth();
    auto header = ui::View::createWithFrame({0, 0, w, 22});
    header->setBackgroundColor(qorinColor::hexColor("#f3f3f4"));
    auto title = d::label({10, 0, w - 10, 22}, 15, "#454545", ui::TextAlignment::Left);
    title->setText(sectionTitle(section));
    header->addSubview(title);
    if (section == 1 && noReviewShow_) {
        header->setFrame({0, 0, w, 323});
        noReview_ = noReviewWithFrame({0, 22, w, 323});
        header->addSubview(noReview_);
    } else {
        // Lets go of the panel once reviews exist; otherwise the field would keep the unused view
        // alive.
        noReview_.reset();
    }
    return header;
}

void ReviewHomeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only the traveller's own review opens the detail screen. A tap on someone else's row just
    // clears the selection.
    if (indexPath.section == 0 && hasMyComment()) openDetail(rowObject(indexPath));
}

// ---- row actions ----

bool ReviewHomeViewController::performNamedCellAction(const std::string& name, const ns::Value& argument) {
    // Names not listed here go to the base class, whose answer is returned; a listed name counts
    // as handled even if its method does nothing.
    if (name == "photoTap:") photoTap(argument);
    else if (name == "showPhoto:" || name == "showAdditionPhoto:") openGallery(argument);
    else if (name == "report:") report(argument);
    else if (name == "deleteReview:") deleteReview(argument, kDeleteReviewTag);
    else if (name == "deleteAdditionReview:") deleteReview(argument, kDeleteAdditionTag);
    else if (name == "arrowClicked:") arrowClicked(argument);
    else return ZelTableViewController::performNamedCellAction(name, argument);
    return true;
}

void ReviewHomeViewController::photoTap(const ns::Value& record) {
    auto card = FunctionProxy::makeScreen("CardInfoViewController");
    if (!card) return;
    card->setValueForKey("data", record);
    if (auto* nav = navigationController()) nav->pushViewController(card, true);
}

void ReviewHomeViewController::openGallery(const ns::Value& record) {
    // A record without "selectIndex" opens at the first picture.
    const long index = record["selectIndex"].isNil() ? 0 : record["selectIndex"].intValue();
    // Without big pictures no gallery opens, even if the record has thumbnails.
    if (!record["bigImgs"].isArray() || record["bigImgs"].count() == 0) return;
    auto gallery = ReviewPhotoGalleryController::create();
    gallery->setPhotos(record["bigImgs"], record["smallImgs"], index);
    if (auto* nav = navigationController()) nav->pushViewController(gallery, true);
}

void ReviewHomeViewController::report(const ns::Value& record) {
    // The rows of section 0 carry "isSelf" 1, so a report from one's own review ends here without
    // a sheet.
    if (record["isSelf"].intValue() == 1) return;
    // Kept for the sheet's callback, which receives only a button index.
    reportDic_ = record;
    auto sheet = ui::ActionSheet::createWithTitle("", self<ReviewHomeViewController>(), std::string("取消"),
                                                  std::string("举报"), {});
    sheet->setTag(kReportSheetTag);
    sheet->showInView(view().get());
}

// Also used by the detail screen, so both open the same report address. Returns nothing if the
// topicId or the sid is not usable, and the callers then open no page.
std::optional<std::string> ReviewHomeViewController::reportAddress(const std::string& topicId, const std::string& sid) {
    if (CommonUtil::isNotValidString(topicId) || CommonUtil::isNotValidString(sid)) return std::nullopt;
    std::string base = ns::Settings::shared()->string("api.webHost");
    // The configured host may come with or without its closing slash; the path below must follow
    // exactly one.
    if (!ns::hasSuffix(base, "/")) base += "/";
    base += "ZelAd/pages/exposure.do?";
    // Reserved characters are encoded too, so a value cannot break out of its parameter: "a&b"
    // becomes "a%26b".
    const auto enc = [](const std::string& s) { return ns::percentEncode(s, {}, ns::kURLReservedCharacters); };
    std::string address = base + "topicId=" + enc(topicId);
    // The sid is added only when the base address passes isSecureProductURL; any other address
    // carries the topicId alone.
    if (productHosts::isSecureProductURL(base)) address += "&sid=" + enc(sid);
    return address;
}

void ReviewHomeViewController::reportIMPL(const ns::Value& record) {
    auto user = LocalDataManager::getActiveUser();
    const std::string sid = user && user->sid ? *user->sid : std::string();
    const auto address = reportAddress(review_home_detail::text(record["topicId"]), sid);
    // reportable_ is true only from viewDidAppear until the first push, so a repeated call during
    // the transition does not open the page twice.
    if (!address || !reportable_) return;
    auto web = ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(*address, "举报");
    reportable_ = false;
    if (auto* nav = navigationController()) nav->pushViewController(web, true);
}

void ReviewHomeViewController::deleteReview(const ns::Value& record, long tag) {
    // The alert's answer comes later and without the record, so it waits here; the tag says
    // whether the review or its addition was meant.
    deleteDic_ = record;
    auto alert = UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("是否删除该条点评？"),
                                                         self<ReviewHomeViewController>(), std::string("取消"),
                                                         {"确定"});
    alert->setTag(tag);
}

void ReviewHomeViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    namespace d = review_home_detail;
    // Index 1 is the confirming button; cancel sends nothing.
    if (index != 1) return;
    ns::Value params;
    // A whole review goes out as type 0 with its own topicId, a follow-up as type 1 with the
    // topicId nested in "additionComment". An alert with another tag sends nothing.
    if (alert.tag() == kDeleteReviewTag)
        params = ns::Value::dictionary({{"topicId", ns::Value(d::text(deleteDic_["topicId"]))}, {"type", ns::Value(0)}});
    else if (alert.tag() == kDeleteAdditionTag)
        params = ns::Value::dictionary(
            {{"topicId", ns::Value(d::text(deleteDic_["additionComment"]["topicId"]))}, {"type", ns::Value(1)}});
    else
        return;
    // The row stays in the table for now. It goes when the reply is accepted by
    // deleteReviewSuccess and the list is loaded again.
    ZelRequestHandler::invoke(d::api(kDeleteReview, "API_MYJOURNEY_DELETEREVIEW"), params,
                              self<ReviewHomeViewController>(), 2);
}

void ReviewHomeViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    // Compared by title, so it does not depend on the order of the buttons, but the text must
    // match the one used in report().
    if (sheet.tag() == kReportSheetTag && sheet.buttonTitleAtIndex(index) == "举报") reportIMPL(reportDic_);
}

void ReviewHomeViewController::arrowClicked(const ns::Value& record) {
    const long index = record["index"].intValue();
    ns::Value stored = record;
    // Removes the three keys rowObject added, so that the stored record holds only review data and
    // the open or closed state. rowObject adds them again when the row is next asked for.
    for (const char* key : {"index", "section", "isSelf"}) stored.remove(key);
    if (record["section"].intValue() != 0) {
        // The list may have been replaced by a shorter one since the cell was drawn, so an old
        // index is dropped.
        if (index < 0 || std::size_t(index) >= otherComment_.count()) return;
        otherComment_.mutableArray()[std::size_t(index)] = stored;
    } else {
        myComment_ = stored;
    }
    // Reloading this one row makes the table ask for its height and cell again, now from the
    // stored record, while the other rows stay as they are.
    tableView()->reloadRowsAtIndexPaths({ui::IndexPath::indexPathForRowInSection(index, record["section"].intValue())},
                                        ui::TableViewRowAnimation::None);
}

void ReviewHomeViewController::openDetail(const ns::Value& record) {
    auto detail = FunctionProxy::makeScreen("ReviewDetailViewController");
    if (!detail) return;
    // Passes on only the four keys the detail screen needs for its own reload. If one is nil here
    // it stays absent, and getNew there returns without a request.
    ns::Value flight = ns::Value::emptyDictionary();
    for (const char* key : {"pflydate", "pflynum", "pbegaddress", "pendaddress"})
        if (!dataDic_[key].isNil()) flight.set(key, dataDic_[key]);
    // Both values must be set before the push, because the detail screen draws the record as soon
    // as its view loads.
    detail->setValueForKey("data", record);
    detail->setValueForKey("dataDic", flight);
    if (auto* nav = navigationController()) nav->pushViewController(detail, true);
}
