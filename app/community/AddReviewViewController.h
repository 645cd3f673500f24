#pragma once
// "航班点评" writing: an overall score (stars) and one score per review item
// (faces), a text of at most 399 characters and up to three photos, each
// uploaded when chosen; "发表" sends the review (API 184) and a success
// closes the screen.

#include <memory>
#include <vector>

#include "app/community/ReviewWritingViewController.h"
#include "app/community/StarsView.h"

class AddReviewViewController : public ReviewWritingViewController {
    ZEL_OBJECT(AddReviewViewController, ReviewWritingViewController)
public:
    static constexpr long kPublish = 184;
    static constexpr long kLimit = 400;

    void viewDidLoad() override;
    void addReview() override;
    // The submit's parameters.
    ns::Value reviewParams() const;

    const ns::Value& totalDic() const { return totalDic_; }
    const std::vector<StarsViewPtr>& starArray() const { return starArray_; }

private:
    ns::Value totalDic_;
    std::vector<StarsViewPtr> starArray_;
};
