#pragma once
// "乘机信息" of one ticket segment: the tab "乘机证明" asks whether a flight
// certificate can be had (93) and has the server mail it (94); the tab
// "行程单" shows the segment's itinerary receipt and its print state (91,
// fetched on the first switch to it, again until one reply succeeds). A tap
// on "查看示意图>" shows a sample certificate over the whole screen.

#include <memory>
#include <optional>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/NotificationCenter.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

class PassengerInfo;

class TicketCertificateSubmitViewController : public ZelUIViewController,
                                              public ui::ScrollViewDelegate,
                                              public ui::TextFieldDelegate {
    ZEL_OBJECT(TicketCertificateSubmitViewController, ZelUIViewController)
public:
    static constexpr const char* kSupportedText =
        "对于6个月以内的行程，如您需要个人乘机证明，可以在下方输入邮箱，云翼行记将发送乘机证明（pdf文件）至您的邮箱。"
        "请确保您的邮箱输入正确，如2小时内在邮箱内无该邮件，请检查邮件是否被拦截。查看示意图>";
    static constexpr const char* kRefusalText =
        "对于6个月以内的行程，在您行程结束后，如需要个人乘机证明，可以在下方输入邮箱，云翼行记将发送乘机证明（pdf文件）至您的邮箱。";
    static constexpr double kMailDelay = 0.5;

    ~TicketCertificateSubmitViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void requestTravelCertificate();
    void requestNoteVerify();
    void sendEmailRequest();
    void segmentAction();
    void getCertificateSuccess(const ns::Value& reply);
    void journalTicketInfoReceived(const ns::Value& reply);
    void sendEmailSuccess(const ns::Value& reply);
    void updata();
    void sendEmail();
    void showGuideView();
    void hidden();
    void keyboardDidShow(const ns::Notification& note);
    void keyboardDidHide(const ns::Notification& note);
    // The address rule: a final label of two or more letters of either case.
    static bool isMailAddress(const std::string& text);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer& g) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView& scrollView) override;

    const std::shared_ptr<PassengerInfo>& passengerInfo() const { return passengerInfo_; }
    void setPassengerInfo(std::shared_ptr<PassengerInfo> p) { passengerInfo_ = std::move(p); }
    long isSupport() const { return isSupport_; }
    const ns::Value& ticketData() const { return ticketData_; }
    const ui::ViewPtr& certificateView() const { return certificateView_; }
    const ui::ViewPtr& itineraryView() const { return itineraryView_; }
    const ui::TextFieldPtr& emailTextField() const { return emailTextField_; }
    const ui::ButtonPtr& sendButton() const { return sendButton_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const ui::ScrollViewPtr& contentScrollView() const { return contentScrollView_; }
    const ui::ScrollViewPtr& guideView() const { return guideView_; }
    const ui::SegmentedControlPtr& segment() const { return segment_; }
    const std::vector<ui::LabelPtr>& itineraryValues() const { return values_; }
    const ui::ImageViewPtr& stampView() const { return stamp_; }
    // Keyboard observers registered now (two while the screen is visible).
    std::size_t keyboardObserverCount() const { return keyboardObservers_.size(); }

private:
    void growContentLabel(const std::string& text);
    void showContentText(const std::optional<std::string>& reason, bool supported);
    void setFormEnabled(bool enabled);

    std::shared_ptr<PassengerInfo> passengerInfo_;
    long isSupport_ = 0;
    ns::Value ticketData_;
    bool mailPending_ = false;
    ui::ViewPtr certificateView_, itineraryView_;
    ui::TextFieldPtr emailTextField_;
    ui::ButtonPtr sendButton_;
    ui::LabelPtr contentLabel_;
    ui::ScrollViewPtr contentScrollView_, guideView_;
    ui::ImageViewPtr contentImageView_, stamp_;
    ui::SegmentedControlPtr segment_;
    std::vector<ui::LabelPtr> values_;
    std::vector<ns::NotificationCenter::ObserverToken> keyboardObservers_;
};
