#pragma once
// The boarding-pass page: the next trip's cities, flight, seat and the
// boarding pass's code, small among the details and large on its own. The
// code is the app group's stored picture when it is this trip's; otherwise
// it comes from the server (80 for a trip from today on, 82 for an earlier
// one), is kept in the extension's picture folder and becomes the stored
// picture. Only bytes that are a picture are kept and shown; picture names
// follow the phone's rule (QRImageManager::imageName).

#include <memory>
#include <optional>
#include <string>

#include "extensions/watch/Controllers/ZelBaseInterfaceController.h"
#include "ns/Data.h"

class PassbookInterfaceController : public ZelBaseInterfaceController {
    ZEL_OBJECT(PassbookInterfaceController, ZelBaseInterfaceController)
public:
    static constexpr long kBoardCardApi = 80;
    static constexpr long kBoardCardPastApi = 82;
    static constexpr long kPassApi = 83;
    static constexpr const char* kNoPassText = "暂无登机牌\n数据";
    // A call of 80 or 82 that brought no reply to read.
    static constexpr const char* kPassFailedText = "获取登机牌失败";

    void init() override;
    void willActivate() override;
    void didDeactivate() override;

    void showCodeImageClick();
    void hidenCodeImage();
    static std::string qrImageName(const ns::Value& trip);
    void requestQRImage(const ns::Value& trip);
    void boardcardDataSucceed(const ns::Value& reply);
    void getBoardingCard();
    void getPassSuccess(const ns::Value& reply);
    // The bytes of a "buf" list: each element's low 8 bits.
    static std::optional<ns::Data> bytesOf(const ns::Value& list);
    // Today's midnight in the device's time zone, in milliseconds since 1970.
    static long long todayMidnightMilliseconds();

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    const ns::Value& tripData() const { return tripDataDic_; }

    std::shared_ptr<watchkit::InterfaceLabel> depAirportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> arrAirportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightNumLabel;
    std::shared_ptr<watchkit::InterfaceLabel> seatNumLabel;
    std::shared_ptr<watchkit::InterfaceImage> codeImage;
    std::shared_ptr<watchkit::InterfaceLabel> warningLabel;
    std::shared_ptr<watchkit::InterfaceButton> codeImageButton;
    std::shared_ptr<watchkit::InterfaceButton> codeBigImageButton;
    std::shared_ptr<watchkit::InterfaceGroup> codeGroup;
    std::shared_ptr<watchkit::InterfaceGroup> infoGroup;

private:
    static bool isBoardCardCall(const std::shared_ptr<ZelService>& service);
    // No code: the text in its place.
    void showNoPass(const std::string& text);

    ns::Value tripDataDic_;
};
