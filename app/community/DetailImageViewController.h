#pragma once
// The full-screen viewer of a topic, reply or review picture. It grows the
// picture out of the thumbnail that was tapped (a cover over the window),
// turns it the way the phone is held, then shows it zoomable with the large
// version loading under a progress display; "保存" writes it to the photo
// album, a tap or "返回" shrinks it back into the thumbnail.
//
// Only http and https addresses load; a picture the shared cache holds opens
// without a request; data starting with "GIF" animate (saving keeps a still).

#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/ImageScrollView.h"
#include "ns/Data.h"
#include "ns/NotificationCenter.h"
#include "ns/URLConnection.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ViewController.h"

class DetailImageViewController : public ui::ViewController,
                                  public ns::URLConnectionDelegate,
                                  public UIImageScrollViewDelegate {
    ZEL_OBJECT(DetailImageViewController, ui::ViewController)
public:
    static constexpr double kCoverDuration = 0.3;
    // The angle for an orientation value: 2 pi, 3 pi/2... as the table.
    static double angleForOrientation(long orientation);

    ~DetailImageViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::string& imageurl() const { return imageurl_; }
    void setImageurl(std::string url) { imageurl_ = std::move(url); }
    const std::string& smallImageurl() const { return smallImageurl_; }
    void setSmallImageurl(std::string url) { smallImageurl_ = std::move(url); }
    const cg::Rect& initRect() const { return initRect_; }
    void setInitRect(const cg::Rect& r) { initRect_ = r; }
    const ui::ImagePtr& weathermap() const { return weathermap_; }
    const ui::ViewPtr& coverView() const { return coverView_; }
    bool slidup() const { return slidup_; }
    double coverAngle() const { return coverAngle_; }
    bool isLoading() const { return connection_ != nullptr; }
    const std::shared_ptr<ImageScrollView>& zoomView() const { return zoomView_; }
    const ui::ButtonPtr& saveButton() const { return saveButton_; }

    // Opens with the cover transition over the controller's window.
    void slidUpByController(const std::shared_ptr<ui::ViewController>& controller);
    // Opens without a cover, animated.
    void showByController(const std::shared_ptr<ui::ViewController>& controller);
    void save();
    void back();
    void viewWasSingleTaped() override;
    // The picture from the cache: the large one, else the preview, else none.
    void initImage();
    void prepareFor(const std::shared_ptr<ui::ViewController>& controller);
    void loadDataURL(const std::string& url);
    void showImage(const ns::Data& data, const ui::ImagePtr& image);
    // The device turned: landscape takes the turned screen.
    void orientationChanged(long orientation);

    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>& connection,
                                      const ns::URLResponse& response) override;
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>& connection, const ns::Data& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>& connection) override;
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>& connection,
                                    const ns::Error& error) override;

private:
    void showCoverView();
    void rotationIfNeed();
    void presentOverCover();
    void hideCover();
    void layoutSaveButton();
    void endLoading();
    void deviceTurned(const ns::Notification& notification);

    std::string imageurl_, smallImageurl_;
    cg::Rect initRect_{};
    ui::ImagePtr weathermap_;
    ui::ViewPtr coverView_;
    ui::ImageViewPtr coverImageView_;
    std::shared_ptr<ui::ViewController> presenter_;
    std::shared_ptr<ns::URLConnection> connection_;
    ns::Data buffer_;
    std::int64_t expectedLength_ = 0;
    bool slidup_ = false;
    double coverAngle_ = 0;
    long orientationSv_ = 1;
    double screenWidth_ = 0, screenHeight_ = 0;
    std::shared_ptr<ImageScrollView> zoomView_;
    ui::ButtonPtr saveButton_;
};
