/*
 * Shows the next trip's details and finds the picture of its boarding code. Each activation looks
 * for the picture in the app group first and calls the server only when it is not there; the
 * call's end comes back through one of the service callbacks, which shows either the code or a
 * text in its place. Labels, request parameters and picture name all come from tripDataDic_, so
 * they speak of the same trip. A second call, 83, brings a pass whose picture replaces the stored
 * one.
 */
#include "extensions/watch/Controllers/PassbookInterfaceController.h"

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "extensions/watch/Network/ZelRequestManeger.h"
#include "ns/DateFormatter.h"
#include "ui/Image.h"
#include "watchkit/InterfaceDevice.h"

ZEL_DEFINE_CLASS(PassbookInterfaceController)

void PassbookInterfaceController::init() {
    ZelBaseInterfaceController::init();
    // Read once and not again on activation: a reply that comes late is still stored under the
    // name of the trip it was asked for, even if the home data has changed since.
    tripDataDic_ = ExtensionDataManager::getHomePageInfo()["ptraveldata"];
    if (codeGroup) codeGroup->setHidden(false);
    if (infoGroup) infoGroup->setHidden(true);
}

void PassbookInterfaceController::willActivate() {
    ZelBaseInterfaceController::willActivate();
    requestQRImage(tripDataDic_);
    const auto set = [](const std::shared_ptr<watchkit::InterfaceLabel>& label, const std::string& text) {
        if (label) label->setText(text);
    };
    set(depAirportLabel, tripDataDic_["pbegcity"].stringValue());
    set(arrAirportLabel, tripDataDic_["pendcity"].stringValue());
    set(flightNumLabel, tripDataDic_["pflynum"].stringValue());
    set(seatNumLabel, tripDataDic_["pseatnum"].stringValue());
    notifyParentApp();
}

void PassbookInterfaceController::didDeactivate() {
    ZelBaseInterfaceController::didDeactivate();
    setLastController(std::string("PassbookInterfaceController"));
}

void PassbookInterfaceController::showCodeImageClick() {
    if (infoGroup) infoGroup->setHidden(true);
    // Set by name, not by bytes: the large button shows what the device finds under this trip's
    // picture name.
    if (codeBigImageButton) codeBigImageButton->setBackgroundImageNamed(qrImageName(tripDataDic_));
    if (codeGroup) codeGroup->setHidden(false);
}

void PassbookInterfaceController::hidenCodeImage() {
    if (infoGroup) infoGroup->setHidden(false);
    if (codeGroup) codeGroup->setHidden(true);
}

std::string PassbookInterfaceController::qrImageName(const ns::Value& trip) {
    // The watch SID, flight date, ticket number and coupon all go into the name, so a change in
    // one of them can make the stored picture count as another's. Without a SID an empty text
    // stands in.
    return QRImageManager::imageName(ExtensionDataManager::getWatchSID().value_or(""), trip["pflydate"].stringValue(),
                                     trip["pflytknum"].stringValue(), trip["pcoupon"].stringValue());
}

long long PassbookInterfaceController::todayMidnightMilliseconds() {
    const std::string today = ns::DateFormatter("yyyy-MM-dd").stringFromDate(ns::Date::now());
    // Goes through text to cut off the time of day: now becomes "2024-05-01", then "2024-05-01
    // 00:00:00" is parsed back. The seconds are multiplied by 1000 to compare with "pstarttime".
    // If parsing fails the result is 0, and every start time from 1970 on then counts as upcoming.
    const auto midnight = ns::DateFormatter("yyyy-MM-dd HH:mm:ss").dateFromString(today + " 00:00:00");
    return midnight ? static_cast<long long>(midnight->timeIntervalSince1970() * 1000) : 0;
}

void PassbookInterfaceController::requestQRImage(const ns::Value& trip) {
    const auto stored = ExtensionDataManager::getQRImageName();
    const std::string mine = qrImageName(trip);
    // Three ways from here: the stored name is this trip's and its bytes are there, so they are
    // shown without a call; the name fits but the bytes are gone, so the server is asked; or the
    // name is another's, so that picture is removed and the server is asked.
    if (stored && *stored == mine) {
        if (const auto bytes = ExtensionDataManager::getQRImageData(mine)) {
            auto device = watchkit::InterfaceDevice::currentDevice();
            // Takes the old cache entry out first, so that the name stands for the bytes just read
            // when the buttons look it up.
            device->removeCachedImageWithName(*stored);
            device->addCachedImageWithData(*bytes, mine);
            if (codeImageButton) codeImageButton->setBackgroundImageNamed(mine);
            if (codeBigImageButton) codeBigImageButton->setBackgroundImageNamed(mine);
            return;
        }
    } else if (stored) {
        ExtensionDataManager::removeQRImage(*stored);
    }
    ns::Value params = ns::Value::emptyDictionary();
    const auto put = [&params, &trip](const char* param, const char* key) {
        // A missing or null value leaves its parameter out of the request instead of sending a
        // null.
        if (trip[key].exists() && !trip[key].isNull()) params.set(param, trip[key]);
    };
    put("etno", "pflytknum");
    put("tourIndex", "pcoupon");
    put("dep", "pbegaddress");
    put("dest", "pendaddress");
    params.set("supportPK", "1");
    // Compared with midnight, not with the present time: at 15:00 a flight that left at 08:00
    // today still goes to 80, while one from 23:59 yesterday goes to 82.
    const bool upcoming = trip["pstarttime"].longLongValue() >= todayMidnightMilliseconds();
    const ns::Value api = upcoming ? ns::Value::dictionary({{"API", kBoardCardApi}, {"APIKey", "API_TICKET_BOARDCARD"}})
                                   : ns::Value::dictionary({{"API", kBoardCardPastApi},
                                                            {"APIKey", "API_TICKET_BOARDCARD_PAST"}});
    // Without a network the entry sends nothing, and no answer will come.
    if (!ZelRequestManeger::connectedToNetwork()) return showNoPass(kPassFailedText);
    ZelRequestManeger::invoke(api, params, self<PassbookInterfaceController>(), 0);
}

std::optional<ns::Data> PassbookInterfaceController::bytesOf(const ns::Value& list) {
    // No list gives nullopt, while an empty list gives empty data; callers then test whether the
    // bytes make a picture.
    if (!list.isArray()) return std::nullopt;
    std::string bytes;
    bytes.reserve(list.asArray().size());
    // The mask accepts signed and unsigned lists alike: 137 and -119 both become the byte 0x89.
    for (const auto& element : list.asArray())
        bytes.push_back(static_cast<char>(static_cast<unsigned long long>(element.longLongValue()) & 0xFF));
    return ns::dataFromString(bytes);
}

void PassbookInterfaceController::boardcardDataSucceed(const ns::Value& reply) {
    // A refused reply's code is no boarding pass: neither kept nor shown, and
    // neither are bytes that are no picture.
    const ServerReply r(reply);
    // A refusal, a missing list and bytes that don't decode all leave image null, so the single
    // test below covers them before anything is saved.
    const auto bytes = r.succeeded() ? bytesOf(r.success()["bdPassCode"]["buf"]) : std::nullopt;
    const auto image = bytes ? ui::Image::imageWithData(*bytes, 2) : nullptr;
    if (!image) return showNoPass(r.message(kNoPassText));
    QRImageManager::create()->saveQRImage(image, qrImageName(tripDataDic_));
    // The small code shows from this first visit on, not only from the next.
    if (codeImageButton) codeImageButton->setBackgroundImageData(*bytes);
    // Undoes showNoPass: an earlier failed try may have left the warning up and codeImage hidden.
    if (warningLabel) warningLabel->setHidden(true);
    if (codeImage) {
        codeImage->setImageData(*bytes);
        codeImage->setHidden(false);
    }
}

// The answer returns through serviceDidFinishLoad to getPassSuccess. Missing values go out as
// empty texts here, unlike in requestQRImage, which leaves them out.
void PassbookInterfaceController::getBoardingCard() {
    // The pass of the trip on show, not whatever pass the server has.
    ZelRequestManeger::invoke(ns::Value::dictionary({{"API", kPassApi}, {"APIKey", "API_TICKET_PASS"}}),
                              ns::Value::dictionary({{"ticketNo", tripDataDic_["pflytknum"].stringValue()},
                                                     {"coupon", tripDataDic_["pcoupon"].stringValue()}}),
                              self<PassbookInterfaceController>(), 0);
}

void PassbookInterfaceController::getPassSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded() || !reply_values::passGranted(reply)) return;
    const auto bytes = bytesOf(r.success()["pkPassData"]);
    // Checked before the cache, buttons or store are touched, so a bad pass leaves the present
    // picture in place.
    if (!bytes || !ui::Image::imageWithData(*bytes, 2)) return;
    const std::string mine = qrImageName(tripDataDic_);
    auto device = watchkit::InterfaceDevice::currentDevice();
    // Has to come before saveQRImage, while the stored name is still that of the old picture;
    // afterwards the old cache entry could no longer be found by it.
    if (const auto stored = ExtensionDataManager::getQRImageName()) device->removeCachedImageWithName(*stored);
    device->addCachedImageWithData(*bytes, mine);
    if (codeImageButton) codeImageButton->setBackgroundImageData(*bytes);
    if (codeBigImageButton) codeBigImageButton->setBackgroundImageData(*bytes);
    ExtensionDataManager::saveQRImage(*bytes, mine);
}

void PassbookInterfaceController::showNoPass(const std::string& text) {
    // Hides only codeImage; the pictures on the two buttons stay as they are.
    if (codeImage) codeImage->setHidden(true);
    if (warningLabel) {
        warningLabel->setText(text);
        warningLabel->setHidden(false);
    }
}

bool PassbookInterfaceController::isBoardCardCall(const std::shared_ptr<ZelService>& service) {
    // False for a null service, which lets the callbacks use the service without a test of their
    // own once this is true.
    return service && (service->serviceType() == kBoardCardApi || service->serviceType() == kBoardCardPastApi);
}

// Sorts replies by call number. Call 83 is handled only here: when it fails or is cancelled, the
// page stays as it was.
void PassbookInterfaceController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (isBoardCardCall(service))
        boardcardDataSucceed(service->data());
    else if (service && service->serviceType() == kPassApi)
        getPassSuccess(service->data());
}

void PassbookInterfaceController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr&) {
    // Lost, or answered with what is no reply: no code, and a word why.
    if (isBoardCardCall(service)) showNoPass(kPassFailedText);
}

void PassbookInterfaceController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    // An error block ended it: its message where it has one.
    if (!isBoardCardCall(service)) return;
    showNoPass(request_entry::errorBlockMessage(service->data()).value_or(kNoPassText));
}
