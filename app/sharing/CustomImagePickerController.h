/*
 * Declares the watermark camera and the delegate that receives its result. The picker acts as
 * delegate of both itself and its pager, so taking, cancelling and swiping all come back to this
 * one class. The owner sets the share dictionary and the custom delegate before presenting it.
 */
#pragma once
// The camera of the photo share: the live picture with one of four flight
// watermarks over it, swiped sideways; the picture taken (or picked from
// the album) is combined with the watermark that shows and handed to the
// custom delegate.

#include <memory>
#include <string>

#include "ns/Value.h"
#include "ui/ImagePickerController.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

// Receives the finished picture. The default does nothing, so an implementer overrides it only if
// it wants the image.
class CustomImagePickerControllerDelegate {
public:
    virtual ~CustomImagePickerControllerDelegate() = default;
    virtual void cameraPhoto(const ui::ImagePtr& image) { (void)image; }
};

class CustomImagePickerController : public ui::ImagePickerController,
                                    public ui::ImagePickerControllerDelegate,
                                    public ui::ScrollViewDelegate {
    ZEL_OBJECT(CustomImagePickerController, ui::ImagePickerController)
public:
    // Tags that mark the bar and the pager in the view tree; overlyView finds the bar by the
    // first.
    static constexpr long kOverlayTag = 10340001;
    static constexpr long kPagerTag = 10340002;

    void viewDidLoad() override;

    // Null once the receiver has been destroyed, since only a weak reference is kept.
    std::shared_ptr<CustomImagePickerControllerDelegate> customDelegate() const { return customDelegate_.lock(); }
    void setCustomDelegate(std::weak_ptr<CustomImagePickerControllerDelegate> d) { customDelegate_ = std::move(d); }
    const ns::Value& shareDictionary() const { return shareDictionary_; }
    // Read when the watermark is first built; a later change does not reach the labels.
    void setShareDictionary(ns::Value d) { shareDictionary_ = std::move(d); }
    bool isSingle() const { return isSingle_; }
    // When on, cancelling in the album closes the picker instead of returning to the camera.
    void setIsSingle(bool on) { isSingle_ = on; }

    const std::shared_ptr<ui::ScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    ui::ViewPtr overlyView();

    // The watermark texts of the share's flight record.
    struct FlightTexts {
        // The last field, third, is the on-time rate for a flight share and the aircraft type
        // otherwise.
        std::string date, departure, arrival, departureTerminal, arrivalTerminal, departureTime, arrivalTime,
            flightNo, distance, duration, third;
        bool flightShare = true;
    };
    static FlightTexts flightTexts(const ns::Value& shareDictionary);
    // "2小时35分" for 155 minutes.
    static std::string durationText(long minutes);

    // The camera bar's buttons.
    void back();
    void shutter();
    void album();
    void switchCamera();

    // ui::ImagePickerControllerDelegate
    void navigationControllerWillShowViewController(ui::NavigationController& nav, const ui::ViewControllerPtr& vc,
                                                    bool animated) override;
    // Combines the picture with the visible template, passes it to the custom delegate, then
    // dismisses.
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // ui::ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void buildOverlay();
    void attachWatermark(const ui::ViewPtr& screenRoot);
    void fillTemplates(double width);

    std::weak_ptr<CustomImagePickerControllerDelegate> customDelegate_;
    ns::Value shareDictionary_;
    bool isSingle_ = false;
    // Null until a camera preview has been found. The pager owns the two strips as subviews, and
    // they scroll with it.
    std::shared_ptr<ui::ScrollView> contentView_, contentViewTop_, contentViewBottom_;
    std::shared_ptr<ui::PageControl> pageControl_;
    ui::ViewPtr switchButton_;
};
