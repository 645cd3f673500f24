#pragma once
// "云翼名片": a community user's card — head picture, gender mark, nickname
// and occupation, and the user's identities ("Ta的身份") as a grid of medals,
// three to a row; a medal opens its identity page. Opened with a review
// record as data(); asks for the author's card (API 234) once, on load.
//
// The card offers no head-picture change and writes nothing to the album.
// The session id goes into an identity page only on a secure product host.

#include <memory>
#include <string>
#include <vector>

#include "app/profile/ZelMedal.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class CardInfoViewController : public ZelUIViewController {
    ZEL_OBJECT(CardInfoViewController, ZelUIViewController)
public:
    static constexpr long kSocialCard = 234;

    void viewDidLoad() override;

    void getSocialCard();
    void getSocialCardSuccess(const ns::Value& reply);
    void updateMedalView();
    void goToDetail(std::size_t medalIndex);
    // The identity page of a medal.
    std::string detailAddress(const ZelMedal& medal) const;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const std::vector<std::shared_ptr<ZelMedal>>& medalArray() const { return medalArray_; }
    const std::shared_ptr<TTTableImageItem>& headView() const { return headView_; }
    const ui::ImageViewPtr& genderView() const { return genderView_; }
    const ui::LabelPtr& nameLabel() const { return nameLabel_; }
    const ui::LabelPtr& occupationLabel() const { return occupationLabel_; }
    const ui::ViewPtr& cardView() const { return cardView_; }

private:
    void loadHead(const ns::Value& address);

    std::vector<std::shared_ptr<ZelMedal>> medalArray_;
    std::shared_ptr<TTTableImageItem> headView_;
    ui::ImageViewPtr genderView_;
    ui::LabelPtr nameLabel_, occupationLabel_;
    ui::ViewPtr cardView_;
};
