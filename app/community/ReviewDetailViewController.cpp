/*
 * Shows one review record in a single cell inside a scroll view and carries out the actions the
 * cell reports by name. Deleting and reporting take two steps: the record is put aside in
 * deleteDic_ or reportDic_, a dialog is shown, and the dialog's callback acts on the stored
 * record. Replies are sorted by service type; a finished deletion asks for the flight's reviews
 * again, and that reply redraws the cell or closes the screen. The opener has to supply the record
 * before the view loads, and the flight keys before a reload can work.
 */
#include "app/community/ReviewDetailViewController.h"

#include "ZelCore/Models/ServerReply.h"
#include "app/community/CommunityViews.h"
#include "app/community/DetailImageViewController.h"
#include "app/community/ReviewHomeViewController.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/FunctionProxy.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/NavigationController.h"

// Registering the property lets a screen that made this one by name hand over the flight with
// setValueForKey.
ZEL_DEFINE_CLASS(ReviewDetailViewController, [](auto& c) {
    using S = ReviewDetailViewController;
    c.property("dataDic", &S::dataDic, &S::setDataDic);
})

namespace review_detail_detail {

// The tags tell the dialogs apart, since both delete alerts answer to the same callback.
constexpr long kDeleteReviewTag = 2015;
constexpr long kDeleteAdditionTag = 3015;
constexpr long kReportSheetTag = 4015;

ns::Value api(long number, const char* key) {
    return ns::Value::dictionary({{"API", ns::Value(number)}, {"APIKey", ns::Value(key)}});
}
std::string text(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

}  // namespace review_detail_detail

void ReviewDetailViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("点评详情");
    view()->setBackgroundColor(ui::Color::whiteColor());
    scrollView_ = ui::ScrollView::createWithFrame(ZelExtend::clientRect(*this));
    scrollView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(scrollView_);
    cell_ = ReviewTableViewCell::create();
    scrollView_->addSubview(cell_);
    // The first drawing uses the record handed over by the opener, without a request. It comes
    // last because showRecord needs both the scroll view and the cell.
    showRecord(data());
}

void ReviewDetailViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    // Set again at each appearance, so the report page can be opened once more after the traveller
    // comes back from it.
    reportable_ = true;
}

void ReviewDetailViewController::showRecord(const ns::Value& record) {
    // The same height goes to the scroll content and to the cell, so the page scrolls exactly as
    // far as the review reaches, with 15 points to spare.
    const double h = ReviewTableViewCell::heightForRecord(record) + 15;
    scrollView_->setContentSize({scrollView_->frame().size.width, h});
    cell_->setFrame({0, 0, ZelScreenMetrics::screenWidth(), h});
    cell_->setActionTarget(std::static_pointer_cast<ZelCellActionTarget>(self<ReviewDetailViewController>()));
    cell_->setObject(record);
    cell_->setHidden(false);
}

void ReviewDetailViewController::updatViewWithData(const ns::Value& record) {
    // A record holding only the "isSelf" the reload adds means no review.
    if (!record.isDictionary() || record.count() == 1) {
        cell_->setHidden(true);
        return;
    }
    showRecord(record);
}

// ---- calls ----

void ReviewDetailViewController::getNew() {
    namespace d = review_detail_detail;
    // A flight is asked for by date, number and both ends; if one is nil, no request goes out and
    // the screen stays as it is.
    for (const char* key : {"pflydate", "pflynum", "pbegaddress", "pendaddress"})
        if (dataDic_[key].isNil()) return;
    // Only the first page of ten is requested: this screen draws "myComment" and does not page
    // through the others.
    const ns::Value params = ns::Value::dictionary({{"flightDate", dataDic_["pflydate"]},
                                                    {"flightNo", dataDic_["pflynum"]},
                                                    {"dept", dataDic_["pbegaddress"]},
                                                    {"dest", dataDic_["pendaddress"]},
                                                    {"pageNum", ns::Value(1)},
                                                    {"pageSize", ns::Value(10)},
                                                    {"screenWidth", ns::Value(ZelScreenMetrics::screenWidth())}});
    ZelRequestHandler::invoke(d::api(kReviewDetail, "API_MYJOURNEY_GETREVIEWDETAIL"), params,
                              self<ReviewDetailViewController>(), 0);
}

void ReviewDetailViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    ZelUIViewController::serviceDidFinishLoad(service);
    if (!service) return;
    if (service->serviceType() == kReviewDetail)
        getReviewDetailSuccess(service->data());
    else if (service->serviceType() == kDeleteReview)
        deleteReviewSuccess(service->data());
}

void ReviewDetailViewController::getReviewDetailSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // A failed reload changes nothing, so the review already shown remains.
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    ns::Value items = pdata["flightItems"];
    // The entry with id 1000 is the one the home screen reads its headline score from. The search
    // stops at the first match and leaves the list as it is.
    if (items.isArray())
        for (std::size_t i = 0; i < items.count(); ++i)
            if (items[i]["id"].intValue() == 1000) {
                totalDic_ = items[i];
                break;
            }
    dataDic_.set("pdata", pdata);
    myComment_ = pdata["myComment"].isDictionary() ? pdata["myComment"] : ns::Value();
    otherComment_ = pdata["otherComment"];
    // With no own review left the screen closes, but the method runs on: shown then holds just
    // "isSelf", its count is 1, and updatViewWithData hides the cell while the screen leaves.
    if (myComment_.isNil()) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    }
    ns::Value shown = myComment_.isDictionary() ? myComment_ : ns::Value::emptyDictionary();
    // The fresh record replaces one the list had already marked as the traveller's own. The mark
    // must be put back, because the "report:" action reads it to ignore own reviews.
    shown.set("isSelf", ns::Value("1"));
    updatViewWithData(shown);
}

void ReviewDetailViewController::deleteReviewSuccess(const ns::Value& reply) {
    // Done only when the call succeeded and the server says so; else the
    // review stays and the traveller is told why.
    if (community::reviewDeleteDone(reply)) getNew();
}

// ---- row actions ----

bool ReviewDetailViewController::performNamedCellAction(const std::string& name, const ns::Value& argument) {
    namespace d = review_detail_detail;
    // The result tells whether the name is known here, not whether something happened: an ignored
    // report of one's own review still returns true, an unknown name returns false.
    if (name == "photoTap:") {
        if (auto card = FunctionProxy::makeScreen("CardInfoViewController")) {
            card->setValueForKey("data", argument);
            if (auto* nav = navigationController()) nav->pushViewController(card, true);
        }
    } else if (name == "showPhoto:" || name == "showAdditionPhoto:") {
        openPhoto(argument);
    } else if (name == "report:") {
        if (argument["isSelf"].intValue() == 1) return true;
        // The sheet's callback receives only a button index, so the record has to wait in a field
        // until the traveller has chosen.
        reportDic_ = argument;
        auto sheet = ui::ActionSheet::createWithTitle("", self<ReviewDetailViewController>(), std::string("取消"),
                                                      std::string("举报"), {});
        sheet->setTag(d::kReportSheetTag);
        sheet->showInView(view().get());
    } else if (name == "deleteReview:" || name == "deleteAdditionReview:") {
        deleteDic_ = argument;
        auto alert = UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string("是否删除该条点评？"),
                                                             self<ReviewDetailViewController>(), std::string("取消"),
                                                             {"确定"});
        // The tag records which of the two deletions was asked for; the callback uses it to choose
        // between the review's topicId and that of its addition.
        alert->setTag(name == "deleteReview:" ? d::kDeleteReviewTag : d::kDeleteAdditionTag);
    } else if (name != "arrowClicked:") {
        // "arrowClicked:" does not end here: it is accepted and ignored, leaving the record as it
        // is.
        return false;
    }
    return true;
}

void ReviewDetailViewController::openPhoto(const ns::Value& record) {
    const long index = record["selectIndex"].intValue();
    // Gives "" for an index outside the list, such as 2 in a list of two, or for an entry without
    // a usable URL. The big and small lists are checked separately because their lengths may
    // differ.
    const auto pick = [&](const char* key) -> std::string {
        const ns::Value& list = record[key];
        if (index < 0 || std::size_t(index) >= list.count()) return "";
        return community::pictureURL(list[index]).value_or("");
    };
    auto viewer = DetailImageViewController::create();
    viewer->setImageurl(pick("bigImgs"));
    viewer->setSmallImageurl(pick("smallImgs"));
    if (auto* nav = navigationController()) viewer->slidUpByController(nav->self<ui::ViewController>());
}

void ReviewDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // Index 1 is the confirming button. On cancel the stored record stays in deleteDic_ until the
    // next deletion overwrites it.
    if (index != 1) return;
    if (alert.tag() == review_detail_detail::kDeleteReviewTag)
        deleteReviewIMPL(deleteDic_);
    else if (alert.tag() == review_detail_detail::kDeleteAdditionTag)
        deleteAdditionReviewIMPL(deleteDic_);
}

// Type 0 with the review's own topicId deletes the review.
void ReviewDetailViewController::deleteReviewIMPL(const ns::Value& record) {
    namespace d = review_detail_detail;
    ZelRequestHandler::invoke(
        d::api(kDeleteReview, "API_MYJOURNEY_DELETEREVIEW"),
        ns::Value::dictionary({{"topicId", ns::Value(d::text(record["topicId"]))}, {"type", ns::Value(0)}}),
        self<ReviewDetailViewController>(), 2);
}

// Type 1 deletes the follow-up alone, so the topicId comes from the nested "additionComment". The
// service type is the same as for a whole review, and both replies lead to the same reload.
void ReviewDetailViewController::deleteAdditionReviewIMPL(const ns::Value& record) {
    namespace d = review_detail_detail;
    ZelRequestHandler::invoke(
        d::api(kDeleteReview, "API_MYJOURNEY_DELETEREVIEW"),
        ns::Value::dictionary(
            {{"topicId", ns::Value(d::text(record["additionComment"]["topicId"]))}, {"type", ns::Value(1)}}),
        self<ReviewDetailViewController>(), 2);
}

void ReviewDetailViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) {
    // The button is recognised by its title, not its position, so this text must stay equal to the
    // one given when the sheet was created.
    if (sheet.tag() == review_detail_detail::kReportSheetTag && sheet.buttonTitleAtIndex(index) == "举报") reportIMPL(reportDic_);
}

void ReviewDetailViewController::reportIMPL(const ns::Value& record) {
    auto user = LocalDataManager::getActiveUser();
    const std::string sid = user && user->sid ? *user->sid : std::string();
    const auto address = ReviewHomeViewController::reportAddress(review_detail_detail::text(record["topicId"]), sid);
    // There is no address when the topicId or the user's sid is missing. reportable_ is cleared
    // just before the push and set again in viewDidAppear, so a second call in between cannot
    // stack another report page.
    if (!address || !reportable_) return;
    auto web = ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(*address, "举报");
    reportable_ = false;
    if (auto* nav = navigationController()) nav->pushViewController(web, true);
}
