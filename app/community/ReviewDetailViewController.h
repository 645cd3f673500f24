#pragma once
// "点评详情": the traveller's own review of one flight, whole, in a scrolling
// page. The review or its addition can be deleted (then the flight's reviews
// are asked again, and the screen closes when no own review is left),
// someone else's review reported on the report page, a photo enlarged and
// the author's card opened.

#include <memory>

#include "app/community/ReviewTableViewCell.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/uifoundation/ZelTableViewModelCell.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ScrollView.h"

class ReviewDetailViewController : public ZelUIViewController,
                                   public ZelCellActionTarget,
                                   public ui::AlertViewDelegate,
                                   public ui::ActionSheetDelegate {
    ZEL_OBJECT(ReviewDetailViewController, ZelUIViewController)
public:
    static constexpr long kReviewDetail = 182;
    static constexpr long kDeleteReview = 187;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // data (the base's input object): the review record shown.
    // The flight: "pflydate", "pflynum", "pbegaddress", "pendaddress".
    const ns::Value& dataDic() const { return dataDic_; }
    void setDataDic(const ns::Value& dic) { dataDic_ = dic; }

    void updatViewWithData(const ns::Value& record);
    // Asks for the flight's reviews again; nothing without all four flight keys.
    void getNew();
    void getReviewDetailSuccess(const ns::Value& reply);
    void deleteReviewSuccess(const ns::Value& reply);
    void reportIMPL(const ns::Value& record);
    void deleteReviewIMPL(const ns::Value& record);
    void deleteAdditionReviewIMPL(const ns::Value& record);

    bool performNamedCellAction(const std::string& name, const ns::Value& argument) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ReviewTableViewCell>& reviewCell() const { return cell_; }
    const ns::Value& myComment() const { return myComment_; }
    const ns::Value& otherComment() const { return otherComment_; }
    const ns::Value& totalDic() const { return totalDic_; }
    bool reportable() const { return reportable_; }

private:
    void showRecord(const ns::Value& record);
    void openPhoto(const ns::Value& record);

    ns::Value dataDic_;
    ns::Value myComment_, otherComment_, totalDic_, deleteDic_, reportDic_;
    bool reportable_ = false;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ReviewTableViewCell> cell_;
};
