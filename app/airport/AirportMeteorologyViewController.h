/*
 * Joins three roles in one controller: receiver of the service's events, source of the tiles for
 * the kind picker, and listener of the image pager. Two arrays taken from one reply hold the
 * state: one the charts of the chosen kind, the other the kinds to choose from. The picker and the
 * pager speak to the controller through delegate interfaces, while the controller owns both of
 * them and the player. The airport code is the input and is read when the view loads.
 */
#pragma once
// "<city>气象图": the weather-radar images the server issues for an airport
// (109), one kind at a time in a swipeable pager with the issue time of the
// image on show, a picker of the kinds, and on a tap the full-screen player
// of the whole series. A mask explains the screen until it is tapped once.

#include <memory>
#include <optional>
#include <string>

#include "app/airport/AirportMeteorologyAnimationImageView.h"
#include "app/airport/InfiniteImageScrollView.h"
#include "app/airport/MeteorologyTypeSelectView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Event.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class AirportMeteorologyViewController : public ZelUIViewController,
                                         public MeteorologyTypeSelectViewDelegate,
                                         public InfiniteImageScrollViewDelegate {
    ZEL_OBJECT(AirportMeteorologyViewController, ZelUIViewController)
public:
    static constexpr long kService = 109;
    // One key for the whole app, not one per airport: a mask dismissed for one airport stays away
    // for all.
    static constexpr const char* kFlagKey = "AirportMeteorologyFlag";

    void viewDidLoad() override;

    long numberOfTypes() override;
    ui::ViewPtr typeViewAtIndex(long index) override;
    // Equal to the height of the tile that typeViewAtIndex builds; change the two together.
    double heightOfRow(long) override { return 84; }
    std::optional<bool> selectedTypeAtIndex(long index) override;
    void imageChanged(long index) override;
    void tapImageView(const ui::ImagePtr& image) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    void requsestAirportMeteorology();
    // Handles the chart reply, despite its name, and is called for replies of type kService.
    void getAirportMessageSuccess(const ns::Value& reply);
    void setIndexArrow(long index);
    void selectType();
    // The mask's touch-down: the mask goes for good (removeFullScreenView),
    // and a touch on the back arrow it covers goes back too.
    void fullScreenViewTouched(ui::Control& sender, const ui::EventPtr& event);
    void removeFullScreenView();

    const std::string& airportCode() const { return airportCode_; }
    // Stores the code without refreshing the title or the images, so it belongs before the view
    // loads.
    void setAirportCode(std::string v) { airportCode_ = std::move(v); }
    long selectedTypeIndex() const { return selectedTypeIndex_; }
    const ns::Value& typeArray() const { return typeArray_; }
    // Replaces the kinds offered by the picker until the next successful reply overwrites them.
    void setTypeArray(ns::Value v) { typeArray_ = std::move(v); }
    const ns::Value& imagesKeyArray() const { return imagesKeyArray_; }
    // Null before viewDidLoad, as are the labels and arrows below.
    const std::shared_ptr<InfiniteImageScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<ui::Label>& meteorologyTitleLabel() const { return meteorologyTitleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& indexNumberLabel() const { return indexNumberLabel_; }
    const ui::ImageViewPtr& leftArrowView() const { return leftArrowView_; }
    const ui::ImageViewPtr& rightArrowView() const { return rightArrowView_; }
    // Set only while the mask is up; null once it was dismissed or when it was not needed.
    const ui::ImageViewPtr& fullScreenImageView() const { return fullScreenImageView_; }
    const ui::ViewPtr& noDataView() const { return noDataView_; }
    const std::shared_ptr<MeteorologyTypeSelectView>& typeSelectView() const { return typeSelectView_; }
    const std::shared_ptr<AirportMeteorologyAnimationImageView>& bigImageView() const { return bigImageView_; }

private:
    std::shared_ptr<ui::Label> label(const cg::Rect& frame, double size, const ui::Color& colour,
                                     const std::string& text);
    void showNoData();
    // Gives "shown/total", with shown counted from 1.
    std::string countText(long shown) const;

    std::string airportCode_;
    // A position in typeArray_ that is also sent to the server as "index", so the order of the
    // kinds carries meaning.
    long selectedTypeIndex_ = 0;
    ns::Value typeArray_ = ns::Value::emptyArray();
    // Kept an array at all times, even after a malformed reply, so count() can be used without a
    // check. Its order is the page order of the pager.
    ns::Value imagesKeyArray_ = ns::Value::emptyArray();
    std::shared_ptr<ui::ScrollView> container_;
    std::shared_ptr<InfiniteImageScrollView> contentScrollView_;
    std::shared_ptr<ui::Label> meteorologyTitleLabel_, timeLabel_, indexNumberLabel_;
    ui::ImageViewPtr leftArrowView_, rightArrowView_, fullScreenImageView_;
    ui::ViewPtr noDataView_;
    // This and bigImageView_ are created on first use and then kept, so either may be null.
    std::shared_ptr<MeteorologyTypeSelectView> typeSelectView_;
    std::shared_ptr<AirportMeteorologyAnimationImageView> bigImageView_;
};
