/*
 * Plays a series of charts over the key window and is built to be shown again and again.
 * showWithView fades the player in with a still chart and a mask holding the play button; download
 * fetches the series, showImageAnimation runs it once, and a timer then brings the mask back for a
 * replay. hidden fades the player out and clears the pictures. These steps end in later callbacks,
 * so each one remembers the value of generation_ it started under and gives up when that has moved
 * on.
 */
#include "app/airport/AirportMeteorologyAnimationImageView.h"

#include <numbers>

#include "app/airport/AirportCalls.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/uifoundation/UIImage+Rotate.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(AirportMeteorologyAnimationImageView)

namespace meteorology_player_detail {

constexpr double kSecondsPerFrame = 0.5;

}  // namespace meteorology_player_detail

// The timer's callback holds the player weakly, so a pending timer does not keep it alive and this
// destructor can run before the timer is due.
AirportMeteorologyAnimationImageView::~AirportMeteorologyAnimationImageView() { stopTimer(); }

// Builds a new button on each call, because a view can have one parent only and both the chart and
// the mask need one. It sits in the bottom right corner: for bounds of 320 by 568 its origin is
// (276, 524).
ui::ButtonPtr AirportMeteorologyAnimationImageView::closeButton(const cg::Rect& b) {
    auto close = ui::Button::buttonWithType(ui::ButtonType::Custom);
    close->setImage(ui::Image::imageNamed("meteorology_close"), ui::ControlStateNormal);
    close->setFrame({b.size.width - 44, b.size.height - 44, 44, 44});
    close->addTarget(self<AirportMeteorologyAnimationImageView>(), &AirportMeteorologyAnimationImageView::hidden,
                     ui::ControlEventTouchUpInside);
    return close;
}

void AirportMeteorologyAnimationImageView::initWithFrame(const cg::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    auto me = self<AirportMeteorologyAnimationImageView>();
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(me));
    setBackgroundColor(ui::Color::blackColor());
    setContentSize(bounds().size);
    setMinimumZoomScale(1);
    setMaximumZoomScale(3);
    const double scale = bounds().size.width / 320;

    contentImageView_ = TTTableImageItem::createWithFrame(bounds());
    contentImageView_->setBackgroundColor(ui::Color::blackColor());
    // Image views ignore touches by default; without this neither the tap nor the close button
    // inside the view would respond.
    contentImageView_->setUserInteractionEnabled(true);
    contentImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    contentImageView_->setLoadingActivityViewHiden(false);
    // The recognizer belongs to a subview of the player, so a strong reference here would be a
    // cycle that keeps the player alive for good.
    std::weak_ptr<AirportMeteorologyAnimationImageView> weak = me;
    contentImageView_->addGestureRecognizer(
        ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto player = weak.lock()) player->tapImageView();
        }));
    addSubview(contentImageView_);
    contentImageView_->addSubview(closeButton(bounds()));

    maskView_ = ui::View::createWithFrame(bounds());
    maskView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.5));
    playButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playButton_->setImage(ui::Image::imageNamed("meteorology_play"), ui::ControlStateNormal);
    playButton_->setFrame({0, 0, 100 * scale, 100 * scale});
    playButton_->setTransform(cg::AffineTransform::makeRotation(std::numbers::pi / 2));
    playButton_->setCenter({bounds().size.width / 2, bounds().size.height / 2});
    playButton_->addTarget(me, &AirportMeteorologyAnimationImageView::download, ui::ControlEventTouchUpInside);
    maskView_->addSubview(playButton_);
    // The mask lies over the chart and its close button, so it needs one of its own.
    maskView_->addSubview(closeButton(bounds()));
    titleLabel_ = ui::Label::createWithFrame({0, 0, 200 * scale, 20 * scale});
    titleLabel_->setFont(ui::Font::systemFontOfSize(16 * scale));
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setTransform(cg::AffineTransform::makeRotation(std::numbers::pi / 2));
    titleLabel_->setText("点击下载播放");
    // Beside the ring, not under it: turned, the label is as wide as it is high.
    titleLabel_->setCenter({playButton_->frame().minX() - 6 * scale - titleLabel_->frame().size.width / 2,
                            bounds().size.height / 2});
    maskView_->addSubview(titleLabel_);
    addSubview(maskView_);
}

std::vector<std::string> AirportMeteorologyAnimationImageView::imageURLs() const {
    std::vector<std::string> urls;
    if (!imageKeyArray_.isArray()) return urls;
    for (const auto& record : imageKeyArray_.asArray()) {
        // A longer series is cut at its end: of 30 records the first 24 are used.
        if (urls.size() == kMaxFrames) break;
        urls.push_back(urlFileKey::imageUrl(airport::text(record["imgKey"])));
    }
    return urls;
}

void AirportMeteorologyAnimationImageView::showWithView(const ui::ImagePtr& image, const ns::Value& imageKeys) {
    auto window = ui::Application::sharedApplication()->keyWindow();
    if (!window) return;
    // Taken before the fade starts, so callbacks of an earlier showing are already out of date,
    // including the end of a fade-out that would remove the view again.
    const std::uint64_t generation = ++generation_;
    stopTimer();
    setAlpha(0);
    // The same player is reused, and the last showing may have left it zoomed in.
    setZoomScale(1);
    window->addSubview(self<AirportMeteorologyAnimationImageView>());
    window->bringSubviewToFront(this);
    std::weak_ptr<AirportMeteorologyAnimationImageView> weak = self<AirportMeteorologyAnimationImageView>();
    // Anything but an array becomes an empty one, which download later reports as a failed
    // download.
    ns::Value keys = imageKeys.isArray() ? imageKeys : ns::Value::emptyArray();
    ui::View::animateWithDuration(
        0.3, [this] { setAlpha(1); },
        [weak, generation, image, keys](bool) {
            auto me = weak.lock();
            // The player may have been closed or shown again during the 0.3 s fade; the newer call
            // then decides what is on show.
            if (!me || me->generation_ != generation) return;
            me->imageKeyArray_ = keys;
            me->contentImageView_->setImage(image);
            me->titleLabel_->setText("点击下载播放");
            me->maskView_->setHidden(false);
        });
}

void AirportMeteorologyAnimationImageView::download(ui::Button&) {
    // Hidden first, so the play button cannot start a second download while this one runs. Each
    // failure path has to bring the mask back, or there would be no way to retry.
    maskView_->setHidden(true);
    const auto urls = imageURLs();
    // The loader never answers an empty list: say so at once.
    if (urls.empty()) {
        titleLabel_->setText("下载失败,点击重新下载");
        maskView_->setHidden(false);
        return;
    }
    const std::uint64_t generation = generation_;
    std::weak_ptr<AirportMeteorologyAnimationImageView> weak = self<AirportMeteorologyAnimationImageView>();
    contentImageView_->loadImagesWithUrl(urls, [weak, generation](const std::vector<ui::ImagePtr>& images) {
        auto me = weak.lock();
        if (!me || me->generation_ != generation) return;
        if (images.empty()) {
            me->titleLabel_->setText("下载失败,点击重新下载");
            me->maskView_->setHidden(false);
            return;
        }
        me->showImageAnimation(images);
    });
}

// Needs at least one image, because back() on an empty vector is undefined; download returns
// before this call when nothing arrived.
void AirportMeteorologyAnimationImageView::showImageAnimation(std::vector<ui::ImagePtr> images) {
    for (auto& image : images) image = Rotate::rotate(image, std::numbers::pi / 2);
    // Counts the images that arrived, not the addresses asked for: 10 images run for 5 s, a full
    // 24 for 12 s.
    const double duration = double(images.size()) * meteorology_player_detail::kSecondsPerFrame;
    contentImageView_->setAnimationImages(images);
    contentImageView_->setAnimationDuration(duration);
    contentImageView_->setAnimationRepeatCount(1);
    // The still image shows once the animation has ended, so the run stops on its last chart and
    // does not jump back to the first.
    contentImageView_->setImage(images.back());
    contentImageView_->startAnimating();
    stopTimer();
    const std::uint64_t generation = generation_;
    std::weak_ptr<AirportMeteorologyAnimationImageView> weak = self<AirportMeteorologyAnimationImageView>();
    // Set to the length of the run, so the mask with the replay text returns as the last chart's
    // time is up.
    replayTimer_ = ns::Timer::scheduledTimerWithTimeInterval(duration, false, [weak, generation](ns::Timer&) {
        auto me = weak.lock();
        if (me && me->generation_ == generation) me->showMaskView();
    });
}

void AirportMeteorologyAnimationImageView::showMaskView() {
    titleLabel_->setText("点击重新播放");
    maskView_->setHidden(false);
}

// While the mask is up it covers the chart and takes the touches, so a tap closes the player only
// while the mask is hidden.
void AirportMeteorologyAnimationImageView::tapImageView() { hidden(); }

void AirportMeteorologyAnimationImageView::hidden() {
    // A download or replay still under way belongs to this showing only.
    ++generation_;
    stopTimer();
    // Replaces the request with an empty one that has no callback. An answer to the old request
    // would also be dropped by its generation check.
    contentImageView_->loadImagesWithUrl({}, nullptr);
    std::weak_ptr<AirportMeteorologyAnimationImageView> weak = self<AirportMeteorologyAnimationImageView>();
    const std::uint64_t generation = generation_;
    ui::View::animateWithDuration(
        0.3, [this] { setAlpha(0); },
        [weak, generation](bool) {
            auto me = weak.lock();
            // Showing the player again during the fade-out raises the generation, and this
            // clean-up must then not take the view off the window.
            if (!me || me->generation_ != generation) return;
            me->removeFromSuperview();
            me->contentImageView_->stopAnimating();
            me->contentImageView_->setImage(nullptr);
            // Releases the frames, up to 24 of them, since the player itself may be kept for the
            // next showing.
            me->contentImageView_->setAnimationImages({});
        });
}

void AirportMeteorologyAnimationImageView::stopTimer() {
    if (replayTimer_) replayTimer_->invalidate();
    replayTimer_ = nullptr;
}
