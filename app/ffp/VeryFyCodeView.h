#pragma once
// The airline's picture code: a strip with the picture (fetched through the
// server, API 275, from a list of byte values) and "看不清，换一张" for a new
// one. The caller supplies the field for the typed code and sends it with
// the "uuid" of response(). A failed picture leaves the old one (or none).
// Main thread.

#include <memory>
#include <string>

#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class VeryFyCodeView : public ui::View, public ZelServiceDelegate, public ui::AlertViewDelegate {
    ZEL_VIEW(VeryFyCodeView, ui::View)
public:
    // A picture this large (bytes) is not decoded.
    static constexpr std::size_t kMaxPictureBytes = 512 * 1024;

    // initWithFrame:withDada: the strip, and a picture asked for at once.
    static std::shared_ptr<VeryFyCodeView> createWithFrame(const cg::Rect& frame, const std::string& airlineCode);
    void initWithFrame(const cg::Rect& frame) override;

    // Asks for a new picture when an airline is set; nothing otherwise.
    void resfeshCode();

    const std::string& data() const { return data_; }
    void setData(std::string airlineCode) { data_ = std::move(airlineCode); }
    // The "pdata" of the last picture shown; its "uuid" names the picture.
    const ns::Value& response() const { return response_; }
    // The picture's "uuid", nullopt when there is none.
    std::optional<std::string> uuid() const;

    const ui::ImageViewPtr& codeImageView() const { return codeImageView_; }
    const ui::ButtonPtr& freshButton() const { return freshButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return indicatorView_; }

    // ZelServiceDelegate.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    // ui::AlertViewDelegate: the failure alert's button closes the dialog around the strip.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    // A picture reply (API 275): shown and kept, or its failure told.
    void pictureArrived(const ns::Value& reply);

private:
    std::string data_;
    ns::Value response_;
    ui::ImageViewPtr codeImageView_;
    ui::ButtonPtr freshButton_;
    std::shared_ptr<ui::ActivityIndicatorView> indicatorView_;
};

using VeryFyCodeViewPtr = std::shared_ptr<VeryFyCodeView>;
