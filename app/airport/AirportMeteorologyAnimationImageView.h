#pragma once
// The full-screen player of an airport's meteorology charts: one chart over
// the whole window; its play button downloads the whole series and plays it
// once, 0.5 s a chart, turned a quarter turn to read in landscape. Closing
// drops whatever download or replay timer is still under way.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/widgets/TTTableImageItem.h"
#include "ns/Timer.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

class AirportMeteorologyAnimationImageView : public ui::ScrollView, public ui::ScrollViewDelegate {
    ZEL_VIEW(AirportMeteorologyAnimationImageView, ui::ScrollView)
public:
    // At most this many charts are fetched for one run.
    static constexpr std::size_t kMaxFrames = 24;

    ~AirportMeteorologyAnimationImageView() override;
    void initWithFrame(const cg::Rect& frame) override;

    // Covers the key window with the still chart and keeps the series.
    void showWithView(const ui::ImagePtr& image, const ns::Value& imageKeys);
    void hidden();
    void download(ui::Button& sender);
    void showImageAnimation(std::vector<ui::ImagePtr> images);
    void showMaskView();
    void tapImageView();

    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView&) override { return contentImageView_; }

    const std::shared_ptr<TTTableImageItem>& contentImageView() const { return contentImageView_; }
    const ui::ViewPtr& maskView() const { return maskView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const ui::ButtonPtr& playButton() const { return playButton_; }
    const ns::Value& imageKeyArray() const { return imageKeyArray_; }
    // The chart addresses of the series, in the order of the records.
    std::vector<std::string> imageURLs() const;

private:
    ui::ButtonPtr closeButton(const cg::Rect& bounds);
    void stopTimer();

    std::shared_ptr<TTTableImageItem> contentImageView_;
    ui::ViewPtr maskView_;
    std::shared_ptr<ui::Label> titleLabel_;
    ui::ButtonPtr playButton_;
    ns::Value imageKeyArray_ = ns::Value::emptyArray();
    std::shared_ptr<ns::Timer> replayTimer_;
    // Each showing and each closing starts a new one: a late download or
    // timer of an earlier one does nothing.
    std::uint64_t generation_ = 0;
};
