#pragma once
// "追加点评": a follow-up to the traveller's own review, a text of at most
// 59 characters and up to three photos, sent with API 186.

#include "app/community/ReviewWritingViewController.h"

class AdditionalReviewController : public ReviewWritingViewController {
    ZEL_OBJECT(AdditionalReviewController, ReviewWritingViewController)
public:
    static constexpr long kPublish = 186;
    static constexpr long kLimit = 60;

    void viewDidLoad() override;
    void addReview() override;
    ns::Value reviewParams() const;

protected:
    // The picture as taken also goes to the album; the upload sends index "2".
    void uploadCameraPicture(const ui::ImagePtr& picture) override;
};
