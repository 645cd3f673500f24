#pragma once
// "行记友人": the traveller's flight kilometres among the friends in the
// address book, told as a journey through space (earth, moon, asteroid,
// Venus, Mars), the traveller's position among them on a row of ten person
// icons, sharing, and the way to the contact list. Two seconds after it
// loads it uploads the contacts (all of them the first time, afterwards
// only those new or changed since "contact.txt") in the uploader's batches
// (API 133), and once the last batch is accepted asks for the figures with
// API 199, whose list is then empty: the server has the contacts already.
//
// Nothing is sent once the screen has gone, and a failed, refused or
// cancelled call leaves the count empty and stops the sweep.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/community/ContactDataSource.h"
#include "app/community/ContactStub.h"
#include "app/community/RollingCountLabel.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/RichTextLabel.h"
#include "ns/Timer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class AddressStatisticsViewController : public ZelUIViewController {
    ZEL_OBJECT(AddressStatisticsViewController, ZelUIViewController)
public:
    static constexpr long kStatistics = 199;

    struct Band {
        std::string from, to, plan;
        std::int64_t distance = 0;
        const char* lower = "";
        const char* upper = "";
    };
    // The five bands, and the band of a total (above the last one: the last).
    static const std::vector<Band>& bands();
    static int bandOfTotal(std::int64_t total);
    // The share text, with the download link of the settings.
    static std::string shareText();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void didMoveToParentViewController(ui::ViewController* parent) override;

    void goBack();
    void inviteFriends();
    void onSendButtonClicked();
    void requestAddressList();
    // What the upload sends of the book: all of it, or what changed since
    // the last successful visit.
    static std::vector<ContactStubPtr> contactsToUpload(const std::vector<ContactStubPtr>& book);
    void uploadEnded(ContactDataSource::UploadEnd how);
    void requestStatistics();
    void getAddressSuccess(const ns::Value& reply);

    void startRun();
    void stopRun();
    void imageUpdate();
    void drawImageByIndex(int k);
    void addBounceAnimation();

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const std::vector<ContactStubPtr>& friendsArray() const { return friendsArray_; }
    int level() const { return level_; }
    int index() const { return index_; }
    int imageCount() const { return imageCount_; }
    long getData() const { return getData_; }
    bool isDone() const { return isDone_; }
    int preNum() const { return preNum_; }
    const std::string& totalMile() const { return totalMile_; }
    bool isRunning() const { return timer_ && timer_->isValid(); }
    bool uploadScheduled() const { return requestTimer_ && requestTimer_->isValid(); }

    const ui::ImageViewPtr& upImageView() const { return upImageView_; }
    const ui::ImageViewPtr& downImageView() const { return downImageView_; }
    const ui::ImageViewPtr& tipImageView() const { return tipImageView_; }
    const ui::LabelPtr& totalContentLabel() const { return totalContentLabel_; }
    const RollingCountLabelPtr& tickerLabel() const { return tickerLabel_; }
    const ui::LabelPtr& hiddenLabel() const { return hiddenLabel_; }
    const RichTextLabelPtr& descriptionLabel() const { return descriptionLabel_; }
    const RichTextLabelPtr& placeContentLabel1() const { return placeContentLabel1_; }
    const RichTextLabelPtr& placeContentLabel2() const { return placeContentLabel2_; }
    const RichTextLabelPtr& placeContentLabel3() const { return placeContentLabel3_; }
    const RichTextLabelPtr& changeLabel() const { return changeLabel_; }
    const std::vector<ui::ImageViewPtr>& personViews() const { return personViews_; }
    const ui::ButtonPtr& inviteButton() const { return inviteButton_; }

private:
    void initUI();
    void preHandleData(std::int64_t total);
    void updateUIByData(const ns::Value& pdata, std::int64_t total);
    RichTextLabelPtr richLabel(const cg::Rect& frame);

    std::vector<ContactStubPtr> friendsArray_;
    // The book the upload was taken from: what "contact.txt" then records.
    std::vector<ContactStubPtr> book_;
    bool left_ = false;
    int level_ = 0;
    int index_ = 0;
    int imageCount_ = 0;
    bool isBack_ = false;
    long getData_ = 0;
    bool isDone_ = false;
    int preNum_ = 0;
    std::string totalMile_;
    ui::ImagePtr shareImage_;
    std::shared_ptr<ns::Timer> timer_;
    std::shared_ptr<ns::Timer> requestTimer_;

    ui::ImageViewPtr upImageView_, downImageView_, tipImageView_;
    ui::LabelPtr totalContentLabel_, hiddenLabel_;
    RollingCountLabelPtr tickerLabel_;
    RichTextLabelPtr descriptionLabel_, placeContentLabel1_, placeContentLabel2_, placeContentLabel3_, changeLabel_;
    std::vector<ui::ImageViewPtr> personViews_;
    ui::ButtonPtr inviteButton_;
};
