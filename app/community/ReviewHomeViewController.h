#pragma once
// "航班点评": the reviews of one flight of the traveller's journeys. The
// score block on top (flight, overall score with stars, item scores), then
// the own review and everybody's reviews page by page, and a bottom button
// that follows the traveller's review state: write, add to it, or nothing.
// Rows open photos, the reviewer's card, the report page and the own
// review's detail, and delete the own review or its addition.
//
// The journey dictionary comes from the journey's flight detail; every
// appearance reloads the first page, which is how a new review shows.

#include <memory>
#include <string>

#include "ZelCore/Models/ServiceModelPM.h"
#include "app/community/ReviewsView.h"
#include "app/community/StarsView.h"
#include "app/profile/UserNickViewController.h"
#include "app/uifoundation/ZelTableViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Label.h"

class ReviewHomeViewController : public ZelTableViewController,
                                 public ui::AlertViewDelegate,
                                 public ui::ActionSheetDelegate,
                                 public UserNickFromController {
    ZEL_OBJECT(ReviewHomeViewController, ZelTableViewController)
public:
    static constexpr long kInitReview = 183;
    static constexpr long kReviewDetail = 182;
    static constexpr long kDeleteReview = 187;
    static constexpr long kDeleteReviewTag = 2015;
    static constexpr long kDeleteAdditionTag = 3015;
    static constexpr long kReportSheetTag = 4015;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const ns::Value& dataDic() const { return dataDic_; }
    void setDataDic(const ns::Value& dic) { dataDic_ = dic; }
    // A non-empty input from the page router becomes the journey dictionary.
    void setInputData(const ns::Value& input) override;

    // The nickname screen's way back.
    void pushToAddReview() override;
    void buttonClick();
    void goToAddReview();
    void goToAdditionalView();
    // The report page's address for a topic: the session id only on an
    // https product host; both percent-encoded. None without a valid id or session.
    static std::optional<std::string> reportAddress(const std::string& topicId, const std::string& sid);

    void getNew() override;
    void getNext(std::int64_t page) override;
    void getReviewDetailSuccess(const ns::Value& reply);
    void initReviewSuccess(const ns::Value& reply);
    void deleteReviewSuccess(const ns::Value& reply);
    void updateReviewsWithArray(ns::Value list);
    void updateButton();

    // Row actions.
    bool performNamedCellAction(const std::string& name, const ns::Value& argument) override;
    void photoTap(const ns::Value& record);
    void openGallery(const ns::Value& record);
    void report(const ns::Value& record);
    void reportIMPL(const ns::Value& record);
    void deleteReview(const ns::Value& record, long tag);
    void arrowClicked(const ns::Value& record);
    // The own review's row opens its detail.
    void openDetail(const ns::Value& record);

    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;

    long flag() const { return flag_; }
    long reveiwable() const { return reveiwable_; }
    const std::string& reviewDescription() const { return description_; }
    long isFirst() const { return isFirst_; }
    bool noReviewShow() const { return noReviewShow_; }
    bool reportable() const { return reportable_; }
    const ns::Value& totalDic() const { return totalDic_; }
    const ns::Value& myComment() const { return myComment_; }
    const ns::Value& otherComment() const { return otherComment_; }
    const std::string& totalNum() const { return totalNum_; }
    const std::shared_ptr<ServiceModelPM>& flightInputModel() const { return flightInputModel_; }
    const ui::ViewPtr& headerView() const { return headerView_; }
    const ui::ViewPtr& footerView() const { return footerView_; }
    const ui::ViewPtr& noReview() const { return noReview_; }
    const RoundRectTitleButtonPtr& addBtn() const { return addBtn_; }
    const ui::LabelPtr& scoreLabel() const { return scoreLabel_; }
    const ui::LabelPtr& desLabel() const { return desLabel_; }
    const ui::LabelPtr& flightLabel() const { return flightLabel_; }
    const ui::LabelPtr& routeLabel() const { return routeLabel_; }
    const StarsViewPtr& starsView() const { return starsView_; }
    const ReviewsViewPtr& reviewsView() const { return reviewsView_; }
    // The section header's title.
    std::string sectionTitle(long section) const;

private:
    void buildHeader();
    void buildFooter();
    ui::ViewPtr noReviewWithFrame(const cg::Rect& frame);
    ns::Value journeyParams() const;
    void requestDetail(long pageNum, long loadingType);
    bool hasMyComment() const;
    ns::Value rowObject(const ui::IndexPath& indexPath) const;

    ns::Value dataDic_;
    std::shared_ptr<ServiceModelPM> flightInputModel_;
    long flag_ = -100;
    long reveiwable_ = 0;
    std::string description_;
    long isFirst_ = 0;
    bool noReviewShow_ = false;
    bool reportable_ = false;
    ns::Value totalDic_, myComment_, otherComment_ = ns::Value::emptyArray();
    std::string totalNum_;
    ns::Value deleteDic_, reportDic_;
    ui::ViewPtr headerView_, footerView_, noReview_;
    RoundRectTitleButtonPtr addBtn_;
    ui::LabelPtr scoreLabel_, desLabel_, flightLabel_, routeLabel_;
    StarsViewPtr starsView_;
    ReviewsViewPtr reviewsView_;
};
