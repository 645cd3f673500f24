#pragma once
// The one writing screen of the airport community: a new topic with one
// photo and the place it was taken (type 0), a comment on a topic (2) or a
// reply to a comment (3); forward (1) and private letter (4) get their
// tool bar over the keyboard but send nothing. The counter shows 500 less
// the text's length. A photo goes up first (API 307) and the text follows
// with its key; after a text went through the delegate hears
// inputDidFinished(0) and the screen closes.
//
// The send button comes back after every failure, with the text and photo
// kept; an upload whose reply names no file key counts as failed, and then
// no text is sent. Unsent new-post and letter texts are kept for the life of
// the process (not on disk).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/community/CustomToolBar.h"
#include "app/community/InputControlDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "cl/LocationManager.h"
#include "ns/NotificationCenter.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TextView.h"

class Topic;
class TopicArea;
class TopicReply;

// The text box; nothing of its own beyond the platform's.
class CustomTextView : public ui::TextView {
    ZEL_VIEW(CustomTextView, ui::TextView)
};

class InputController : public ZelUIViewController,
                        public cl::LocationManagerDelegate,
                        public ui::TextViewDelegate,
                        public ui::ActionSheetDelegate,
                        public ui::ImagePickerControllerDelegate,
                        public ui::ScrollViewDelegate,
                        public ui::AlertViewDelegate {
    ZEL_OBJECT(InputController, ZelUIViewController)
public:
    static constexpr int kMaxLength = 500;
    static constexpr double kImageQuality = 640;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::int32_t contentType() const { return contentType_; }
    void setContentType(std::int32_t type) { contentType_ = type; }
    bool isNewThreadMode() const { return contentType_ == 0; }
    bool isForwardMode() const { return contentType_ == 1; }
    bool isPrivateMsgMode() const { return contentType_ == 4; }
    const std::shared_ptr<TopicArea>& topicArea() const { return topicArea_; }
    void setTopicArea(std::shared_ptr<TopicArea> a) { topicArea_ = std::move(a); }
    const std::shared_ptr<Topic>& topic() const { return topic_; }
    void setTopic(std::shared_ptr<Topic> t) { topic_ = std::move(t); }
    const std::shared_ptr<TopicReply>& reply() const { return reply_; }
    void setReply(std::shared_ptr<TopicReply> r) { reply_ = std::move(r); }
    std::shared_ptr<InputControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<InputControlDelegate> d) { delegate_ = std::move(d); }
    // Kept reduced to 640 points wide at most.
    void setImage(const ui::ImagePtr& image);
    const ui::ImagePtr& attachedImage() const { return attachedImage_; }
    // Latitude then longitude: BD-09 after a fix, or the chosen address's.
    cg::Point location() const { return {location_.latitude, location_.longitude}; }
    const ns::Value& addressList() const { return addressList_; }
    const ns::Value& selectedAddressItem() const { return selectedAddressItem_; }
    bool positionKnown() const { return positionKnown_; }

    static std::string newThreadCache();
    static void setNewThreadCache(std::string text);
    static std::string privateMsgCache();
    static void setPrivateMsgCache(std::string text);
    // The image as it goes into a post: at most 640 wide, upright, scale 1.
    static ui::ImagePtr reducedImage(const ui::ImagePtr& image);

    void selectedAddress(const ns::Value& address);
    void setInitText(const std::optional<std::string>& text);
    void clearText();
    void sendAction();
    // The place bar (true) or the first fix (false).
    void getGPSAddressList(bool byTap);
    void showPhotoSheet();
    // Refreshes both counters and the send button.
    void updateCounter();

    const std::shared_ptr<CustomTextView>& textView() const { return textView_; }
    const ui::LabelPtr& counterLabel() const { return counterLabel_; }
    const ui::ButtonPtr& sendButton() const { return sendButton_; }
    const ui::ButtonPtr& placeBar() const { return placeBar_; }
    const ui::LabelPtr& placeLabel() const { return placeLabel_; }
    const ui::ImageViewPtr& thumbnail() const { return thumbnail_; }
    const ui::ViewPtr& textBox() const { return textBox_; }

    // The tool bar of types 1 and 4.
    const ui::ViewPtr& toolBarContainer() const { return toolBarContainer_; }
    const std::shared_ptr<CustomToolBar>& firstBar() const { return firstBar_; }
    const std::shared_ptr<ui::Toolbar>& secondBar() const { return secondBar_; }
    const ui::LabelPtr& toolBarCounter() const { return toolBarCounter_; }
    double firstBarHeight() const { return firstBarHeight_; }
    double secondBarHeight() const { return secondBarHeight_; }
    const std::shared_ptr<ToggleBtn>& faceButton() const { return faceButton_; }
    const ui::ButtonPtr& forwardToggle() const { return forwardToggle_; }
    const ui::ButtonPtr& commentToggle() const { return commentToggle_; }
    void setControlRect(std::int32_t keyboardHeight);
    void toolbarClickedAction(ui::Button& sender);
    void setAdressback(const std::string& name);
    void setTagback(const std::string& text);
    void FaceIconTouchedEnd(const std::string& face);
    std::shared_ptr<CustomUIBarButtonItem> imageBarButtonWithNormalImageName(const std::string& normal,
                                                                            const std::string& selected);
    std::shared_ptr<CustomUIBarButtonItem> radioBarButtonWithTitle(const std::string& title,
                                                                  const std::string& normal,
                                                                  const std::string& selected);

    // Delegates.
    void locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                           const std::vector<cl::Location>& locations) override;
    void locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error& error) override;
    void textViewDidChange(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long index) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long index) override;
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker, const ui::ImagePtr& image,
                                                    const ui::ImagePickerMediaInfo& editingInfo) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

private:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    void buildPlaceBar();
    void buildThumbnail();
    void buildToolBar();
    void keyboardWillMove(const ns::Notification& notification);
    void keyboardWillHide(const ns::Notification& notification);
    void stopObservingKeyboard();
    void uploadPhoto();
    void sendText(const std::optional<std::string>& imageKey);
    void addressReply(const ns::Value& reply);
    void operationReply(long api, const ZelService& service);
    void sendFailed();
    void openPicker(ui::ImagePickerControllerSourceType source);
    bool removalOffered() const;
    void saveUnsentText();

    std::int32_t contentType_ = 0;
    std::shared_ptr<TopicArea> topicArea_;
    std::shared_ptr<Topic> topic_;
    std::shared_ptr<TopicReply> reply_;
    std::weak_ptr<InputControlDelegate> delegate_;
    ui::ImagePtr attachedImage_;
    Coordinate location_;
    std::shared_ptr<cl::LocationManager> locationManager_;
    ns::Value addressList_;
    ns::Value selectedAddressItem_;
    bool positionKnown_ = false;
    bool askedByTap_ = false;
    bool sentSuccessfully_ = false;
    bool sending_ = false;
    long sheetFirstOffset_ = 0;

    ui::ButtonPtr sendButton_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    ui::ViewPtr textBox_;
    std::shared_ptr<CustomTextView> textView_;
    ui::LabelPtr counterLabel_;
    ui::ButtonPtr placeBar_;
    ui::LabelPtr placeLabel_;
    ui::ImageViewPtr placeArrow_;
    ui::ImageViewPtr thumbnail_;
    ui::LabelPtr thumbnailCaption_;

    ui::ViewPtr toolBarContainer_;
    std::shared_ptr<CustomToolBar> firstBar_;
    std::shared_ptr<ui::Toolbar> secondBar_;
    ui::LabelPtr toolBarCounter_;
    double firstBarHeight_ = 0;
    double secondBarHeight_ = 0;
    double keyboardHeight_ = 216;
    std::shared_ptr<ToggleBtn> faceButton_;
    ui::ButtonPtr forwardToggle_, commentToggle_, tagButton_, mentionButton_;
    bool observingKeyboard_ = false;
};
