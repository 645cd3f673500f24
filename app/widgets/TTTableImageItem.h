#pragma once
// An image view for pictures named by URL: a picture the shared URL image
// cache holds is shown at once, otherwise a placeholder while it is fetched
// in the background; fetched bytes go into the cache.
//
// A view is reused by list cells, so a finished load is shown only while the
// view still wants that URL (its URL() is the one the load was started for);
// an earlier URL's picture never replaces a later one's.
//
// Main thread only. "No URL" is nullopt or an empty text.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Value.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

class TTTableImageItem;
using TTTableImageItemPtr = std::shared_ptr<TTTableImageItem>;

class TTTableImageItem : public ui::ImageView {
    ZEL_VIEW(TTTableImageItem, ui::ImageView)
public:
    using URLText = std::optional<std::string>;
    using ImagesCompletion = std::function<void(const std::vector<ui::ImagePtr>& images)>;

    static constexpr double kFadeInDuration = 0.4;

    // The factories only set imageURL (and defaultImage); the text and URL
    // arguments are not used.
    static TTTableImageItemPtr itemWithText(const std::string& text, const URLText& imageURL);
    static TTTableImageItemPtr itemWithText(const std::string& text, const URLText& imageURL, const URLText& URL);
    static TTTableImageItemPtr itemWithText(const std::string& text, const URLText& imageURL, ui::ImagePtr defaultImage,
                                            const URLText& URL);
    // Also shows the cached picture of imageURL, or defaultImage while it is fetched.
    static TTTableImageItemPtr itemWithFrame(const cg::Rect& frame, const URLText& imageURL, ui::ImagePtr defaultImage,
                                             const URLText& URL);

    ~TTTableImageItem() override;

    // The placeholder fills the view while the picture is fetched.
    void loadURL(const URLText& url, ui::ImagePtr defaultImage);
    // With isHistory the pictures (and the placeholder when there is no URL)
    // are shown grey; the placeholder during a fetch stays in colour.
    void loadURL(const URLText& url, ui::ImagePtr defaultImage, bool isHistory);
    // The placeholder is a subview at its natural size, centred, while fetching.
    void loadURLCenterDefaultImage(const URLText& url, ui::ImagePtr defaultImage);
    // Cache hits are read in the background too; with animation the fetched
    // picture fades in over 0.4 s. No URL: the shown picture stays.
    void loadURL(const URLText& url, bool withAnimation);
    void loadURL(const URLText& url) { loadURL(url, false); }
    // The cached picture, or none.
    void loadURLFromCache(const URLText& url);
    ui::ImagePtr imageFromCacheWithUrl(const URLText& url);
    void setLoadingActivityViewHiden(bool hidden);

    // Loads every URL; once all have reported, completion gets the pictures
    // in the reverse order of urls, the failed ones left out. An empty list
    // starts nothing and never calls completion. A new list makes the
    // reports of an earlier one count for nothing.
    void loadImagesWithUrl(const std::vector<std::string>& urls, ImagesCompletion completion);
    // One report of the list loader (image null for a failure).
    void insertImage(ui::ImagePtr image, std::size_t index, const ImagesCompletion& completion);

    const URLText& imageURL() const { return imageURL_; }
    void setImageURL(URLText url) { imageURL_ = std::move(url); }
    const ui::ImagePtr& defaultImage() const { return defaultImage_; }
    void setDefaultImage(ui::ImagePtr image) { defaultImage_ = std::move(image); }
    const ui::ActivityIndicatorViewPtr& loadingActivityView() const { return loadingActivityView_; }
    void setLoadingActivityView(ui::ActivityIndicatorViewPtr view);
    const std::string& URL() const { return URL_; }
    void setURL(std::string url) { URL_ = std::move(url); }
    // URL texts, replaced one by one by the loaded pictures.
    const ns::Value& imagesArray() const { return imagesArray_; }
    void setImagesArray(ns::Value array) { imagesArray_ = std::move(array); }
    const std::vector<std::string>& imagesURLArray() const { return imagesURLArray_; }
    void setImagesURLArray(std::vector<std::string> urls) { imagesURLArray_ = std::move(urls); }
    std::int64_t loadCount() const { return loadCount_; }
    void setLoadCount(std::int64_t count) { loadCount_ = count; }

    // The centred placeholder while shown, else null.
    const ui::ImageViewPtr& centerPlaceholder() const { return centerPlaceholder_; }

    void layoutSubviews() override;

private:
    bool wants(const std::string& url) const { return URL_ == url; }
    void startIndicator();
    void stopIndicator();
    void removeCenterPlaceholder();
    void fadeIn(const ui::ImagePtr& image);

    URLText imageURL_;
    ui::ImagePtr defaultImage_;
    ui::ImageViewPtr centerPlaceholder_;
    ui::ActivityIndicatorViewPtr loadingActivityView_;
    std::string URL_;
    ns::Value imagesArray_;
    std::vector<std::string> imagesURLArray_;
    std::int64_t loadCount_ = 0;
    std::uint64_t listGeneration_ = 0;
};
