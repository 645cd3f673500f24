/*
 * Shows one picture full screen with zooming and saving, and fetches its large version when the
 * cache lacks it. It opens either as a plain modal or through a cover view in the window: there
 * the picture grows from initRect_, turns to match the device, and then the viewer is presented
 * while the cover stays hidden until back() uses it to shrink the picture again. weathermap_ is
 * the still picture shared by viewer, cover and saving. prepareFor must run before the cover
 * steps, which read the presenter, the screen size and weathermap_.
 */
#include "app/community/DetailImageViewController.h"

#include <algorithm>
#include <cmath>

#include "app/uifoundation/MyNavigationController.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/UIView+RequestIndicator.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/URLImageCache.h"
#include "ns/Device.h"
#include "ns/String.h"
#include "ns/URLRequest.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/GestureRecognizer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Screen.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(DetailImageViewController)

namespace detail_image_detail {

constexpr double kPi = 3.14159265358979323846;
// A reply of unknown length starts small; the connection bounds the whole body.
constexpr std::size_t kUnknownLengthReserve = 20480;
// Caps only the memory reserved ahead on the word of the server; the buffer still grows past it as
// data arrives.
constexpr std::size_t kMaxReserve = 1u << 20;

bool loadable(const std::string& url) {
    const std::string lower = ns::lowercaseString(url);
    return ns::hasPrefix(lower, "http://") || ns::hasPrefix(lower, "https://");
}

ui::ImagePtr cached(const std::string& url) {
    if (url.empty()) return nullptr;
    return URLImageCache::sharedImageCache()->imageForURL(url);
}

long deviceOrientation() { return long(ns::Device::current()->orientation()); }

// Uses the same orientation numbers as angleForOrientation and orientationChanged, so the three
// must be changed together. Values other than 2, 3 and 4 count as upright portrait.
ui::InterfaceOrientation statusBarFor(long orientation) {
    switch (orientation) {
        case 2: return ui::InterfaceOrientation::PortraitUpsideDown;
        case 3: return ui::InterfaceOrientation::LandscapeRight;
        case 4: return ui::InterfaceOrientation::LandscapeLeft;
        default: return ui::InterfaceOrientation::Portrait;
    }
}

// The picture across the width, centred in the height, at its proportions.
cg::Rect fitted(const ui::ImagePtr& image, double w, double h) {
    // A 200 by 100 picture on a 320 by 480 area becomes 320 by 160 at y 160. A 100 by 300 one
    // becomes 960 high at y -240, running over both ends. A missing picture or a zero width gets
    // the whole area, which also avoids dividing by zero.
    if (!image || image->size().width <= 0) return {0, 0, w, h};
    const double ih = image->size().height * w / image->size().width;
    return {0, (h - ih) / 2, w, ih};
}

}  // namespace detail_image_detail

// Gives the turn in radians that the cover picture needs: a half turn for 2, a quarter for 3,
// three quarters for 4. Other values, such as 5 and 6, give 0 and so leave the picture upright.
double DetailImageViewController::angleForOrientation(long orientation) {
    namespace d = detail_image_detail;
    switch (orientation) {
        case 2: return d::kPi;
        case 3: return d::kPi / 2;
        case 4: return 3 * d::kPi / 2;
        default: return 0;
    }
}

// The cover is a subview of the window and not of this controller's view, so it would stay on
// screen if it were not taken out here.
DetailImageViewController::~DetailImageViewController() {
    if (connection_) connection_->cancel();
    if (coverView_) coverView_->removeFromSuperview();
}

// ---- opening ----

void DetailImageViewController::initImage() {
    namespace d = detail_image_detail;
    // The large picture wins if it is cached, and the small one stands in until the download ends.
    // With neither, weathermap_ stays null and the viewer opens without a picture.
    weathermap_ = d::cached(imageurl_);
    if (!weathermap_) weathermap_ = d::cached(smallImageurl_);
}

void DetailImageViewController::prepareFor(const std::shared_ptr<ui::ViewController>& controller) {
    presenter_ = controller;
    const cg::Rect screen = ui::Screen::mainScreen()->bounds();
    screenWidth_ = screen.size.width;
    screenHeight_ = screen.size.height;
    initImage();
}

void DetailImageViewController::slidUpByController(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    prepareFor(controller);
    showCoverView();
}

void DetailImageViewController::showByController(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return;
    prepareFor(controller);
    controller->presentViewController(MyNavigationController::createWithRootViewController(self<DetailImageViewController>()),
                                      true);
}

// First step of the cover opening: grows the picture from initRect_ to its fitted place while the
// backdrop turns from half-transparent grey to black, then hands over to rotationIfNeed. The
// animation blocks hold a strong reference, which keeps the controller alive before anything has
// presented it.
void DetailImageViewController::showCoverView() {
    namespace d = detail_image_detail;
    ui::Window* window = presenter_->view() ? presenter_->view()->window() : nullptr;
    // Without a window there is nowhere to put the cover, so the viewer is presented at once.
    // coverView_ then stays null, and back() takes the plain dismissal.
    if (!window) {
        presentOverCover();
        return;
    }
    // A caller that set no starting rectangle gets a 100-point square in the corner, used for both
    // growing and shrinking.
    if (initRect_.size.width <= 0) initRect_ = {0, 0, 100, 100};
    coverView_ = ui::View::createWithFrame(ui::Screen::mainScreen()->applicationFrame());
    coverView_->setBackgroundColor(ui::Color::colorWithWhite(0.667, 0.5));
    coverImageView_ = ui::ImageView::createWithFrame(initRect_);
    coverImageView_->setImage(weathermap_);
    coverImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    coverView_->addSubview(coverImageView_);
    window->addSubview(coverView_);
    coverAngle_ = 0;
    auto me = self<DetailImageViewController>();
    ui::View::animateWithDuration(
        kCoverDuration,
        [me] {
            me->coverView_->setBackgroundColor(ui::Color::blackColor());
            me->coverImageView_->setFrame(d::fitted(me->weathermap_, me->screenWidth_, me->screenHeight_));
        },
        [me](bool) { me->rotationIfNeed(); });
}

// Runs again after each turn until the cover agrees with the device, so a turn made during the
// animation is followed as well. With the device at 3 the first pass turns the picture from 0 to a
// quarter turn; the second finds no difference and presents the viewer.
void DetailImageViewController::rotationIfNeed() {
    namespace d = detail_image_detail;
    const long orientation = d::deviceOrientation();
    const double angle = angleForOrientation(orientation);
    if (std::abs(angle - coverAngle_) < 1e-9 || !coverImageView_) {
        presentOverCover();
        return;
    }
    coverAngle_ = angle;
    orientationSv_ = orientation;
    auto me = self<DetailImageViewController>();
    ui::View::animateWithDuration(
        kCoverDuration,
        [me, angle, orientation] {
            ui::Application::sharedApplication()->setStatusBarOrientation(d::statusBarFor(orientation));
            me->coverImageView_->setTransform(cg::AffineTransform::makeRotation(angle));
            const bool landscape = orientation == 3 || orientation == 4;
            // In landscape the long side runs along the screen's height.
            const double w = landscape ? me->screenHeight_ : me->screenWidth_;
            const double h = landscape ? me->screenWidth_ : me->screenHeight_;
            // On a 320 by 480 screen in landscape, w is 480 and h 320, so a 200 by 100 picture is
            // sized 480 by 240 before the quarter turn.
            const cg::Rect f = d::fitted(me->weathermap_, w, h);
            // Only the size of the fitted rectangle is used. Bounds and centre are set instead of
            // the frame because the rotation turns the view about its centre and leaves these two
            // as they are.
            me->coverImageView_->setBounds({0, 0, f.size.width, f.size.height});
            me->coverImageView_->setCenter({me->screenWidth_ / 2, me->screenHeight_ / 2});
        },
        [me](bool) { me->rotationIfNeed(); });
}

// Presents without animation because the cover already shows the picture in place. The cover is
// hidden and not removed, since back() needs it again; slidup_ tells back() which way the viewer
// came.
void DetailImageViewController::presentOverCover() {
    auto nav = MyNavigationController::createWithRootViewController(self<DetailImageViewController>());
    if (presenter_) presenter_->presentViewController(nav, false);
    slidup_ = true;
    if (coverView_) coverView_->setHidden(true);
}

// ---- the viewer ----

void DetailImageViewController::viewDidLoad() {
    namespace d = detail_image_detail;
    ui::ViewController::viewDidLoad();
    // Covers a viewer whose view loads without prepareFor having run; the layout below depends on
    // these sizes.
    if (screenWidth_ <= 0) {
        const cg::Rect screen = ui::Screen::mainScreen()->bounds();
        screenWidth_ = screen.size.width;
        screenHeight_ = screen.size.height;
    }
    view()->setBackgroundColor(ui::Color::blackColor());
    auto me = self<DetailImageViewController>();
    // The bar items belong to this controller, so their closures hold it weakly; a strong
    // reference would form a cycle and keep it from being freed.
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithTitle(std::string("保存"), ui::BarButtonItemStyle::Plain,
                                           [weak = std::weak_ptr(me)](ui::BarButtonItem&) {
                                               if (auto s = weak.lock()) s->save();
                                           }));
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::createWithTitle(std::string("返回"), ui::BarButtonItemStyle::Plain,
                                           [weak = std::weak_ptr(me)](ui::BarButtonItem&) {
                                               if (auto s = weak.lock()) s->back();
                                           }));
    // This look is for the viewer alone; back() puts the other bar settings in place and shows the
    // bar again, so a change here needs its counterpart there.
    if (auto* nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->setBarTintColor(ui::Color::darkGrayColor());
        bar->setTranslucent(true);
        bar->setBarStyle(ui::BarStyle::Black);
        bar->setAlpha(0.5);
        nav->setNavigationBarHidden(true);
    }

    zoomView_ = ImageScrollView::createWithFrame(view()->bounds());
    zoomView_->setBackgroundColor(ui::Color::blackColor());
    zoomView_->setImageScrollDelegate(me);
    zoomView_->showImage(ui::ImageView::createWithImage<ui::ImageView>(weathermap_));
    view()->addSubview(zoomView_);

    // The large picture is fetched only if the cache has no data for it. Until it arrives the zoom
    // view shows whatever initImage found.
    if (!imageurl_.empty() && !URLImageCache::sharedImageCache()->hasDataForURL(imageurl_)) loadDataURL(imageurl_);

    saveButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    saveButton_->setTitle(std::string("保存"), ui::ControlStateNormal);
    saveButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    saveButton_->setBackgroundColor(ui::Color::darkGrayColor());
    saveButton_->setAlpha(0.5);
    zelAddAction(*saveButton_, zelAction(me, &DetailImageViewController::save));
    view()->addSubview(saveButton_);
    // Needed besides the call in orientationChanged, which returns before its own layout when the
    // orientation is outside 1 to 6.
    layoutSaveButton();
    orientationChanged(d::deviceOrientation());
}

void DetailImageViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (zoomView_) zoomView_->setContentOffset({0, 0});
    auto centre = ns::NotificationCenter::defaultCenter();
    // Removing first keeps a single registration even if the view appears twice without
    // disappearing in between; otherwise one turn would be handled twice.
    centre->removeObserver(this, ns::kDeviceOrientationDidChangeNotification);
    centre->addObserver(self<DetailImageViewController>(), &DetailImageViewController::deviceTurned,
                        ns::kDeviceOrientationDidChangeNotification);
}

void DetailImageViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    ns::NotificationCenter::defaultCenter()->removeObserver(this, ns::kDeviceOrientationDidChangeNotification);
}

void DetailImageViewController::deviceTurned(const ns::Notification&) {
    orientationChanged(detail_image_detail::deviceOrientation());
}

// Fits the viewer to an orientation number and keeps it in orientationSv_, from which back() takes
// the angle of the closing picture. Numbers outside 1 to 6 change nothing, so the last known
// orientation stands. It needs zoomView_, which is why viewDidLoad calls it last.
void DetailImageViewController::orientationChanged(long orientation) {
    if (!view() || !zoomView_) return;
    if (orientation == 3 || orientation == 4) {
        orientationSv_ = orientation;
        // The sides are swapped for landscape and 20 points come off the height: a 320 by 480
        // screen gives a frame of 480 by 300.
        const cg::Rect f{0, 0, screenHeight_, screenWidth_ - 20};
        view()->setFrame(f);
        zoomView_->setFrame(f);
        zoomView_->setMaxMinZoomScalesForCurrentBounds();
    } else if (orientation == 1 || orientation == 2 || orientation == 5 || orientation == 6) {
        orientationSv_ = orientation;
        zoomView_->setMaxMinZoomScalesForCurrentBounds();
    } else {
        return;
    }
    // The progress display and the save button are placed from the view's size, so they follow
    // after the frame is set.
    RequestIndicator::setProgressRect(*view(), view()->frame());
    layoutSaveButton();
}

void DetailImageViewController::layoutSaveButton() {
    if (!saveButton_ || !view()) return;
    const cg::Size s = view()->bounds().size;
    // Keeps a 50 by 32 button 15 points from the right and bottom edges; a 320 by 480 view puts it
    // at 255, 433.
    saveButton_->setFrame({s.width - 15 - 50, s.height - 15 - 32, 50, 32});
}

// ---- the large picture ----

void DetailImageViewController::loadDataURL(const std::string& url) {
    // An address that is not http or https is dropped without a message, and the picture already
    // shown stays.
    if (!detail_image_detail::loadable(url)) return;
    ns::URLRequest request(url);
    request.setTimeoutInterval(30);
    connection_ = ns::URLConnection::createWithRequest(std::move(request),
                                                       std::weak_ptr<ns::URLConnectionDelegate>(self<DetailImageViewController>()),
                                                       true);
    if (!view()) return;
    RequestIndicator::showProgressIndicator(*view(), std::string("正在加载，请稍候"), view()->frame());
    // The indicator lies over the picture while loading, so it gets its own tap handler; the user
    // can then close the viewer without waiting for the download.
    if (auto veil = RequestIndicator::getProgressIndicator(*view())) {
        veil->setUserInteractionEnabled(true);
        veil->addGestureRecognizer(ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
            [weak = std::weak_ptr(self<DetailImageViewController>())](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->back();
            }));
    }
}

void DetailImageViewController::connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>&,
                                                             const ns::URLResponse& response) {
    namespace d = detail_image_detail;
    // An unknown length, reported as a negative number, becomes 0, which the progress code reads
    // as "no progress to show". The buffer is emptied because a new response starts the body
    // afresh.
    expectedLength_ = std::max<std::int64_t>(0, response.expectedContentLength());
    buffer_.clear();
    // A stated length of 500 reserves 508 bytes, and one of 3,000,000 reserves 1,048,576.
    buffer_.reserve(expectedLength_ > 0 ? std::min<std::size_t>(std::size_t(expectedLength_) + 8, d::kMaxReserve)
                                        : d::kUnknownLengthReserve);
}

void DetailImageViewController::connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&,
                                                         const ns::Data& data) {
    buffer_.insert(buffer_.end(), data.begin(), data.end());
    // 25,000 of 100,000 bytes give 0.25. The limit of 1 holds when more bytes arrive than were
    // announced, and the test for a positive length prevents a division by zero.
    if (expectedLength_ > 0 && view())
        RequestIndicator::setProgress(*view(), float(std::min(1.0, double(buffer_.size()) / double(expectedLength_))));
}

// Shared end of a finished and a failed load: takes down the indicator, lets go of the connection
// and gives the buffer's memory back.
void DetailImageViewController::endLoading() {
    if (view()) RequestIndicator::hideProgressIndicator(*view());
    connection_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
}

void DetailImageViewController::connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) {
    // The bytes must be moved out before endLoading, which empties the buffer.
    ns::Data data = std::move(buffer_);
    endLoading();
    auto image = ui::Image::imageWithData(data);
    // A body that does not decode to a picture with a real size, such as an error page, is neither
    // cached nor shown. What passes is stored under imageurl_, where initImage finds it on the
    // next opening.
    if (!image || image->size().width <= 0 || image->size().height <= 0) return;
    URLImageCache::sharedImageCache()->storeData(data, imageurl_);
    showImage(data, image);
}

// A failed load shows no message; the picture from the cache simply remains.
void DetailImageViewController::connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&,
                                                           const ns::Error&) {
    endLoading();
}

// Replaces the picture in the viewer and in the cover, so closing shrinks the new one. Animation
// needs both the "GIF" signature and more than one frame; otherwise the still picture is shown.
void DetailImageViewController::showImage(const ns::Data& data, const ui::ImagePtr& image) {
    const bool gif = data.size() >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
    // The still picture is what is saved and what the cover shrinks.
    weathermap_ = image && !image->images().empty() ? image->images().front() : image;
    if (coverImageView_) coverImageView_->setImage(weathermap_);
    if (!zoomView_) return;
    auto shown = ui::ImageView::createWithImage<ui::ImageView>(weathermap_);
    if (gif && image && image->images().size() > 1) {
        shown->setAnimationImages(image->images());
        shown->setAnimationDuration(image->duration());
    }
    zoomView_->showImage(shown);
}

// ---- saving and closing ----

void DetailImageViewController::save() {
    // Saves the picture held at this moment, which is the small one while the large is still
    // loading. The completion captures nothing, so its alert does not depend on the viewer still
    // being open.
    ui::SavedPhotosAlbum::writeImage(weathermap_, [](const std::string&, const ns::Error* error) {
        if (error)
            UIAlertViewUtil::showAlertViewWithTitle(std::string("图片保存失败"), std::string("图片未能保存到你的相册"),
                                                    {}, std::string("确定"));
        else
            UIAlertViewUtil::showAlertViewWithTitle(std::string("图片保存成功"), std::string("图片已经保存到您的相册"),
                                                    {}, std::string("确定"));
    });
}

void DetailImageViewController::viewWasSingleTaped() { back(); }

// Closes the viewer: stops the load, resets the bar, then either dismisses plainly or carries the
// picture back through the cover.
void DetailImageViewController::back() {
    namespace d = detail_image_detail;
    if (connection_) {
        connection_->cancel();
        connection_.reset();
    }
    if (auto* nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->setBarTintColor(ui::Color::colorWithRed(252 / 255.0, 130 / 255.0, 157 / 255.0, 1));
        bar->setTranslucent(false);
        bar->setBarStyle(ui::BarStyle::Default);
        bar->setAlpha(1);
        nav->setNavigationBarHidden(false);
    }
    if (!slidup_ || !coverView_) {
        dismissViewControllerAnimated(true);
        return;
    }
    // Position and scroll offset are read before the dismissal, while the viewer is still in
    // place.
    const cg::Rect picture = zoomView_ ? zoomView_->getImageFrame() : cg::RectZero;
    const cg::Point offset = zoomView_ ? zoomView_->contentOffset() : cg::Point{0, 0};
    // The cover is shown before the unanimated dismissal, so it is already there when the viewer
    // goes.
    coverView_->setHidden(false);
    auto me = self<DetailImageViewController>();
    dismissViewControllerAnimated(false);
    // Put the picture where the viewer showed it, turned as the screen was.
    const double angle = angleForOrientation(orientationSv_);
    // Subtracting the scroll offset turns a place in the scrolled content into one on screen: a
    // picture at y 0 scrolled by 150 starts at -150. One shorter than the screen is centred
    // instead, so a height of 160 on 480 gives y 160.
    cg::Rect at{picture.origin.x - offset.x, picture.origin.y - offset.y, picture.size.width, picture.size.height};
    if (at.size.height < screenHeight_) at.origin.y = (screenHeight_ - at.size.height) / 2;
    coverImageView_->setTransform(cg::AffineTransform::makeRotation(angle));
    coverImageView_->setBounds({0, 0, at.size.width, at.size.height});
    coverImageView_->setCenter({at.origin.x + at.size.width / 2, at.origin.y + at.size.height / 2});
    // An upright picture can shrink at once. A turned one is first rotated back to portrait and
    // fitted to the screen, and hideCover follows when that ends.
    if (std::abs(angle) < 1e-9) {
        hideCover();
        return;
    }
    ui::View::animateWithDuration(
        kCoverDuration,
        [me] {
            ui::Application::sharedApplication()->setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
            me->coverImageView_->setTransform(cg::AffineTransform::identity());
            me->coverImageView_->setFrame(d::fitted(me->weathermap_, me->screenWidth_, me->screenHeight_));
        },
        [me](bool) { me->hideCover(); });
}

void DetailImageViewController::hideCover() {
    auto me = self<DetailImageViewController>();
    ui::View::animateWithDuration(
        kCoverDuration,
        [me] {
            // The rotation is cleared before the frame is set, so that initRect_ describes the
            // unturned picture.
            me->coverImageView_->setTransform(cg::AffineTransform::identity());
            me->coverImageView_->setFrame(me->initRect_);
            me->coverView_->setBackgroundColor(ui::Color::clearColor());
        },
        [me](bool) {
            // The cover views and the presenter are released only here, because the animation
            // still uses the views.
            if (me->coverView_) me->coverView_->removeFromSuperview();
            me->coverView_.reset();
            me->coverImageView_.reset();
            me->presenter_.reset();
        });
}
