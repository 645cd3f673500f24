#pragma once
// The rows of one flight review: head image, nickname and up to five role
// badges, cabin and travel date, the review's stars (and, for the own
// review, the item scores), the text with thumbnails and time, and the
// addition box. The own review carries the two "删除" buttons; the others
// end with a thin line. Taps reach the action target as named actions.
//
// ReviewTableViewCell is the full row (the review detail's); the limited
// row ReviewTableViewLimiteCell, the review home's, cuts texts to 75 points
// and opens and closes the review text.

#include <memory>
#include <vector>

#include "app/community/AdditionalContentView.h"
#include "app/community/ReviewContentView.h"
#include "app/community/ReviewsView.h"
#include "app/community/StarsView.h"
#include "app/uifoundation/ZelTableViewModelCell.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/Label.h"

class ReviewTableViewCell : public ZelTableViewModelCell, public ReviewContentDelegate, public AdditionDelegate {
    ZEL_VIEW(ReviewTableViewCell, ZelTableViewModelCell)
public:
    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);
    static double heightForRecord(const ns::Value& record);
    // The text's height at 12 points in 235 (scaled), + 20.
    static double contentHeightForObject(const ns::Value& record);
    // 85 with thumbnails, else 0.
    static double imageHeightForObject(const ns::Value& record);

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void updateCellWithObject(const ns::Value& object) override;
    // Takes the overall item (id 1000) out; stars from it, the rest to the grid.
    void updateReviewsWithArray(ns::Value& list);

    // From the content views.
    void showPhoto(const ns::Value& record) override;
    void showAdditionPhoto(const ns::Value& record) override;
    void longPress(ui::GestureRecognizer& recognizer) override;
    // Button and gesture targets.
    void photoTap();
    void deleteReviewTapped();
    void deleteAdditionReviewTapped();

    const TTTableImageItemPtr& headerImage() const { return headerImage_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const std::vector<TTTableImageItemPtr>& levelArray() const { return levelArray_; }
    const StarsViewPtr& starView() const { return starView_; }
    const ui::LabelPtr& cabinLabel() const { return cabinLabel_; }
    const ui::LabelPtr& outtimeLabel() const { return outtimeLabel_; }
    const ReviewsViewPtr& reviewsView() const { return reviewsView_; }
    // The review's text block (the cell's own content view keeps its name).
    const ReviewContentViewPtr& reviewContentView() const { return contentView_; }
    const AdditionalContentViewPtr& additionalContentView() const { return additionalContentView_; }
    const ui::ButtonPtr& deleteButton() const { return deleteButton_; }
    const ui::ButtonPtr& deleteAdditionButton() const { return deleteAdditionButton_; }
    const ui::ViewPtr& lineView() const { return lineView_; }
    const ns::Value& totalDic() const { return totalDic_; }

    // What tells the two rows apart.
    struct Look {
        const char* defaultHead;
        double cabinFont;
        const char* cabinColour;
        double cabinRadius;
        double dateFont, dateY;
        double starsX;
        double itemsY;
        double ownTop, otherTop;
        double deleteHeight;
        double additionDeleteDx, additionDeleteDy;
        bool limited;
    };

protected:
    virtual const Look& look() const;
    ui::ViewPtr tapArea_;

private:
    TTTableImageItemPtr headerImage_;
    ui::LabelPtr nameLabel_, cabinLabel_, outtimeLabel_;
    std::vector<TTTableImageItemPtr> levelArray_;
    StarsViewPtr starView_;
    ReviewsViewPtr reviewsView_;
    ReviewContentViewPtr contentView_;
    AdditionalContentViewPtr additionalContentView_;
    ui::ButtonPtr deleteButton_, deleteAdditionButton_;
    ui::ViewPtr lineView_;
    ns::Value totalDic_;
};

class ReviewTableViewLimiteCell : public ReviewTableViewCell {
    ZEL_VIEW(ReviewTableViewLimiteCell, ReviewTableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "airportHomeCell";

    static double tableViewRowHeightForObject(ui::TableView& tableView, const ns::Value& object);
    static double heightForRecord(const ns::Value& record);
    // 82 with thumbnails, else 0.
    static double imageHeightForObject(const ns::Value& record);

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // Flips "isExtended" of the row object and tells the target.
    void arrowClicked();
    // A tap on the text: the same as the arrow while the arrow shows.
    void contentTaped(const ns::Value& sender) override;

protected:
    const Look& look() const override;
};
