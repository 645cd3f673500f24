/*
 * Fetches a boarding pass by ticket number and coupon and shows it with its QR code. Each
 * appearance sends the request; the reply comes back through `replyArrived`, is stored together
 * with its code image, and `refresh` then draws the labels and reads the image back from storage.
 * `journeyData_` holds the pass on show and feeds the drawing, the image name and the wallet
 * request, so it must be set before any of them runs. While the screen is visible it also raises
 * the brightness, and it puts it back on leaving.
 */
#include "app/checkin/BoardCardViewController.h"

#include <algorithm>
#include <regex>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/QRImageManager.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/checkin/PassengerInfo.h"
#include "app/checkin/WalletPassOffer.h"
#include "app/services/UIDevice+systemVersions.h"
#include "app/storage/CityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/ScrollImageView.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

// The quoted property names are tied to the C++ accessors only here, so a renamed accessor must
// keep its string if users of the property are to find it.
ZEL_DEFINE_CLASS(BoardCardViewController, [](auto& c) {
    using S = BoardCardViewController;
    c.property("tktNo", &S::tktNo, &S::setTktNo).input();
    c.property("coupon", &S::coupon, &S::setCoupon).input();
    c.property("sourceType", &S::sourceType, &S::setSourceType).input();
    c.property("journeyData", &S::journeyData, &S::ignoreJourneyData);
    c.property("isFromHome", &S::isFromHome, &S::ignoreIsFromHome);
})

namespace board_card_detail {

constexpr const char* kNone = "--";
// Runs in step with `kValueKeys`: index 3 pairs 登机时间 with "bdTime". A new entry has to go into
// both at the same place, and the loops over 6 and `values_` must grow with them.
constexpr const char* kTitles[6] = {"姓名", "舱位等级", "座位号", "登机时间", "登机口", "常客卡"};
constexpr const char* kValueKeys[6] = {"passengerName", "cabin", "seatNo", "bdTime", "bdGate", "ffp"};

cg::Rect R(double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); }

// Numbers are accepted because a field such as a coupon may come as 1 or "1". Null, missing and
// nested values give nullopt, while an empty string is still returned as a value, so callers check
// for that themselves.
std::optional<std::string> member(const ns::Value& record, const char* key) {
    const ns::Value& v = record[key];
    if (v.isString() || v.isNumber()) return v.stringValue();
    return std::nullopt;
}

ui::ButtonPtr greenButton(const cg::Rect& frame, const std::string& title, ZelAction action) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundColor(qorinColor::hexColor("#53ab3a"));
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    b->layer()->setCornerRadius(3);
    zelAddAction(*b, std::move(action));
    return b;
}

// "city terminal", the airport's name standing in for an empty city.
std::string placeLine(const ns::Value& record, const char* cityKey, const char* terminalKey, const char* codeKey) {
    // The code is looked up only when the city is missing or empty. With no city, a code whose
    // airport is known and terminal "T3", the result is the airport's name, a space and "T3". With
    // none of the three it is a single space.
    std::string city = member(record, cityKey).value_or("");
    if (city.empty())
        if (auto code = member(record, codeKey))
            city = CityHelper::getAirportNameByCode(*code).value_or("");
    return city + " " + member(record, terminalKey).value_or("");
}

// Builds a cleaned copy at every depth and leaves the argument alone. Dropping a null from an
// array moves later elements forward, [1, null, 2] becoming [1, 2], and a dictionary of nulls only
// stays as an empty one.
ns::Value withoutNulls(const ns::Value& v) {
    if (v.isDictionary()) {
        ns::Value out = ns::Value::emptyDictionary();
        for (const auto& [key, value] : v.asDictionary())
            if (!value.isNil()) out.set(key, withoutNulls(value));
        return out;
    }
    if (v.isArray()) {
        ns::Value out = ns::Value::emptyArray();
        for (const auto& e : v.asArray())
            if (!e.isNil()) out.append(withoutNulls(e));
        return out;
    }
    return v;
}

}  // namespace board_card_detail

// The record passed in is not used: the pass on show comes from the server's reply, and the ticket
// and coupon are set separately.
std::shared_ptr<BoardCardViewController> BoardCardViewController::createWithJourneyData(const ns::Value&, bool) {
    return create();
}

std::shared_ptr<BoardCardViewController> BoardCardViewController::createWithJourneyDataFromCheckinHistory(
    const ns::Value&) {
    return create();
}

void BoardCardViewController::init() {
    CheckinScreen::init();
    setTitle("登机牌");
}

// The source is fixed at 2 for screens opened this way, whatever the input says. A ticket or
// coupon that yields no text stays unset and is then left out of the request.
void BoardCardViewController::setInputData(const ns::Value& input) {
    setTktNo(PassengerInfo::text(input["tktNo"]));
    setCoupon(PassengerInfo::text(input["coupon"]));
    setSourceType(2);
}

void BoardCardViewController::viewDidLoad() {
    CheckinScreen::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(qorinBarButton::getZelvaneDefaultBackButton(
        zelAction(self<BoardCardViewController>(), &BoardCardViewController::navBackButtonClicked)));
    buildView();
}

void BoardCardViewController::buildView() {
    using namespace board_card_detail;
    auto me = self<BoardCardViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    const double H = ZelScreenMetrics::screenHeight() - 64;
    view()->setFrame({0, 0, W, H});
    view()->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    scrollView_ = ui::ScrollView::createWithFrame({0, 0, W, H});
    // Tall enough that the two buttons at the foot can be scrolled into view.
    scrollView_->setContentSize({W, std::max(ZelScreenMetrics::screenHeight() < 568 ? 568.0 : H, 560.0)});
    view()->addSubview(scrollView_);

    auto card = ui::View::createWithFrame(R(10, 10, 300, 372));
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer()->setCornerRadius(6);
    card->layer()->setShadowColor(ui::Color::blackColor());
    card->layer()->setShadowOpacity(0.15);
    card->layer()->setShadowOffset({0, 1});
    scrollView_->addSubview(card);
    airlineLogo_ = ui::ImageView::createWithFrame(R(14, 14, 24, 24));
    card->addSubview(airlineLogo_);
    airlineLabel_ = checkinViews::label(R(44, 14, 110, 24), 15, "484848");
    card->addSubview(airlineLabel_);
    flightNoLabel_ = checkinViews::label(R(150, 14, 70, 24), 15, "484848");
    card->addSubview(flightNoLabel_);
    dateLabel_ = checkinViews::label(R(200, 14, 86, 24), 13, "9f9f9f", "", ui::TextAlignment::Right);
    card->addSubview(dateLabel_);
    card->addSubview(checkinViews::line(R(0, 50, 300, 0.5), "e0e0e0"));
    qrImageView_ = ui::ImageView::createWithFrame(R(40, 72, 220, 220));
    qrImageView_->setBackgroundColor(ui::Color::whiteColor());
    card->addSubview(qrImageView_);
    enlargeButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // An image view takes no touches by default, so a bare button of the same frame lies over the
    // code. It is added after the image to be on top, and stays disabled until `refresh` has an
    // image to enlarge.
    enlargeButton_->setFrame(qrImageView_->frame());
    enlargeButton_->setEnabled(false);
    zelAddAction(*enlargeButton_, zelAction(me, &BoardCardViewController::enlargeCode));
    card->addSubview(enlargeButton_);
    promptLabel_ = checkinViews::label(R(10, 300, 280, 60), 12, "484848", "", ui::TextAlignment::Center);
    // Zero means no limit on lines, so a long prompt wraps within its 60 points.
    promptLabel_->setNumberOfLines(0);
    card->addSubview(promptLabel_);

    deptLabel_ = checkinViews::label(R(10, 392, 125, 24), 15, "484848", "", ui::TextAlignment::Center);
    scrollView_->addSubview(deptLabel_);
    auto plane = ui::ImageView::createWithFrame(R(145, 394, 30, 20));
    plane->setImage(ui::Image::imageNamed("airplane2@2x"));
    scrollView_->addSubview(plane);
    destLabel_ = checkinViews::label(R(185, 392, 125, 24), 15, "484848", "", ui::TextAlignment::Center);
    scrollView_->addSubview(destLabel_);

    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows: `i / 3` is an integer division, so i = 4 gives column 1, row
        // 1, that is x = 110 and y = 464.
        const double x = 10 + (i % 3) * 100.0, y = 424 + (i / 3) * 40.0;
        scrollView_->addSubview(checkinViews::label(R(x, y, 100, 16), 12, "9f9f9f", kTitles[i], ui::TextAlignment::Center));
        values_[i] = checkinViews::label(R(x, y + 17, 100, 18), 14, "484848", "", ui::TextAlignment::Center);
        // A long value (the card "HU 6688001234", a name) shrinks to show whole.
        values_[i]->setAdjustsFontSizeToFitWidth(true);
        values_[i]->setMinimumScaleFactor(0.5);
        scrollView_->addSubview(values_[i]);
    }
    guideButton_ = greenButton(R(10, 510, 145, 40), "使用指导", zelAction(me, &BoardCardViewController::showGuide));
    scrollView_->addSubview(guideButton_);
    walletButton_ = greenButton(R(165, 510, 145, 40), "添加到Wallet", zelAction(me, &BoardCardViewController::addWallet));
    scrollView_->addSubview(walletButton_);
}

void BoardCardViewController::viewWillAppear(bool animated) {
    CheckinScreen::viewWillAppear(animated);
    // Asked on each appearance, not once at load, so coming back from the guide page fetches the
    // pass again.
    getBoardingPass();
    auto screen = ui::Screen::mainScreen();
    // The flag guards the saved value. Were the screen to appear twice without leaving, the second
    // reading would be `kPassBrightness` itself, and the user's own level would be lost.
    if (!bright_) shownBrightness_ = screen->brightness();
    bright_ = true;
    screen->setBrightness(kPassBrightness);
}

void BoardCardViewController::viewWillDisappear(bool animated) {
    CheckinScreen::viewWillDisappear(animated);
    restoreBrightness();
}

void BoardCardViewController::viewDidDisappear(bool animated) {
    CheckinScreen::viewDidDisappear(animated);
    // Runs a second time after `viewWillDisappear`. That does no harm, because the restore only
    // sets the same value again.
    restoreBrightness();
}

// The user's brightness as the program stored it; without one, what the
// screen had when the pass showed, so the screen never goes dark.
void BoardCardViewController::restoreBrightness() {
    const ns::Value stored = ns::UserDefaults::standardUserDefaults()->objectForKey(kBrightnessDefault);
    // A stored value that is not a number is ignored like a missing one.
    const double value = stored.isNumber() ? stored.doubleValue() : shownBrightness_;
    ui::Screen::mainScreen()->setBrightness(value);
    // Lets the next appearance record the brightness afresh.
    bright_ = false;
}

void BoardCardViewController::getBoardingPass() {
    ns::Value params = ns::Value::emptyDictionary();
    // Unset values are left out instead of being sent empty; the source goes along every time.
    if (tktNo_) params.set("tktNo", *tktNo_);
    if (coupon_) params.set("coupon", *coupon_);
    params.set("source", sourceType_);
    send(checkinCalls::kBoardingPass, params);
}

// Both requests answer through this one method, so the api number decides which handler gets the
// reply. A number that matches neither is ignored.
void BoardCardViewController::replyArrived(long api, const ns::Value& reply) {
    if (api == checkinCalls::kBoardingPass)
        getBoardingPassSuccess(reply);
    else if (api == checkinCalls::kWalletPass)
        getPassSuccess(reply);
}

void BoardCardViewController::getBoardingPassSuccess(const ns::Value& reply) {
    using namespace checkinCalls;
    const ServerReply r(reply);
    // There are three outcomes: a refused reply, an accepted reply that carries an error code, and
    // a pass. Only the last replaces `journeyData_`.
    if (!r.succeeded()) {
        // The pass on show, if any, stays: a refusal is no pass of its own.
        alert(std::nullopt, r.message("获取登机牌失败，请稍后再试"), "好的");
        // Before any pass has arrived this fills the labels with "--"; later it redraws the pass
        // already held.
        refresh();
        return;
    }
    const ns::Value& data = r.success();
    // Taken before the error check, so the guide and the prompt are up to date even when no pass
    // could be given.
    guideUrl_ = PassengerInfo::text(data["guideUrl"]);
    const auto prompt = PassengerInfo::text(data["prompt"]);
    promptLabel_->setText(prompt.value_or(""));
    promptLabel_->setHidden(!prompt);
    if (code(data["errCode"], 0) != 0) {
        // This screen is named as the alert's delegate, so a press on the button leads to
        // `alertViewClickedButtonAtIndex` and leaves the screen. The weak pointer keeps the alert
        // from holding the screen alive.
        alert(text(data["errMsg"]), std::nullopt, "好的", std::weak_ptr<ui::AlertViewDelegate>(self<BoardCardViewController>()));
        // Removes the code only. The labels and `journeyData_` keep what they had, and `refresh`
        // is skipped because it would load the stored image again.
        qrImage_.reset();
        qrImageView_->setImage(nullptr);
        enlargeButton_->setEnabled(false);
        return;
    }
    journeyData_ = data;
    // A record without an acceptable flight number is still shown, just not stored. Nulls are
    // stripped from the stored copy, while `journeyData_` keeps the reply as it came.
    if (auto key = recordKey(data)) LocalDataManager::saveBoards(storable(data), *key);
    // The image must be saved before `refresh`, which finds it by name and never sees these bytes.
    // If they hold no image, `refresh` can still show one saved earlier under that name.
    if (auto image = imageFromBytes(data["bdPassCode"]["buf"]))
        QRImageManager::create()->saveQRImage(image, qrImageName(data));
    refresh();
}

void BoardCardViewController::refresh() {
    using namespace board_card_detail;
    const ns::Value& r = journeyData_;
    const auto flightNo = member(r, "flightNo");
    // "HU7601" gives the code "HU" and the logo "HU.png". A code with no known airline is shown as
    // it is, beside the general picture.
    if (flightNo && flightNo->size() >= 2) {
        const std::string code = flightNo->substr(0, 2);
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        if (airline) {
            airlineLabel_->setText(airline->name.value_or(code));
            airlineLogo_->setImage(ui::Image::imageNamed(code + ".png"));
        } else {
            airlineLabel_->setText(code);
            airlineLogo_->setImage(ui::Image::imageNamed("morenairline.png"));
        }
    } else {
        // A number too short for an airline code names none.
        airlineLabel_->setText("——");
        airlineLogo_->setImage(nullptr);
    }
    flightNoLabel_->setText("(" + ensureString(flightNo, kNone) + ")");
    dateLabel_->setText(ensureString(member(r, "flightDate"), kNone));
    for (int i = 0; i < 6; ++i) values_[i]->setText(ensureString(member(r, kValueKeys[i]), kNone));
    deptLabel_->setText(placeLine(r, "deptCityName", "deptTerminal", "dept"));
    destLabel_->setText(placeLine(r, "destCityName", "destTerminal", "dest"));
    // Without a record there is no name to look up, so the image is null and the enlarge button is
    // disabled two lines below.
    qrImage_ = r.isDictionary() ? QRImageManager::create()->getQRImage(qrImageName(r)) : nullptr;
    qrImageView_->setImage(qrImage_);
    enlargeButton_->setEnabled(qrImage_ != nullptr);
}

std::string BoardCardViewController::ensureString(const std::optional<std::string>& text, const std::string& fallback) {
    // Empty text counts as missing, so a field sent as "" shows the fallback too.
    return text && !text->empty() ? *text : fallback;
}

std::string BoardCardViewController::qrImageName(const ns::Value& record) {
    using board_card_detail::member;
    // Saving and loading both build the name here, so they agree as long as the session value and
    // the record stay the same. Absent parts become empty strings instead of preventing the name.
    return QRImageManager::imageName(LocalDataManager::getSID().value_or(""), member(record, "flightDate").value_or(""),
                                     member(record, "flightNo").value_or(""), member(record, "coupon").value_or(""));
}

std::optional<std::string> BoardCardViewController::recordKey(const ns::Value& record) {
    // The whole number must match: "HU7601" passes, while "hu7601", "HU 7601" and "HU" do not. The
    // key is made of the flight number alone, so two passes of one flight share a key.
    static const std::regex flight("[A-Z0-9]{3,8}");
    const auto flightNo = board_card_detail::member(record, "flightNo");
    if (!flightNo || !std::regex_match(*flightNo, flight)) return std::nullopt;
    return std::string(LocalDataManager::kBoardingPassKeyPrefix) + *flightNo;
}

ns::Value BoardCardViewController::storable(const ns::Value& record) { return board_card_detail::withoutNulls(record); }

void BoardCardViewController::addWallet() {
    if (!systemVersions::support60LaterSDK()) {
        checkinCalls::alert(std::string("登机牌提醒"), std::string("您的系统不支持Passbook,该功能需IOS6.0及更高版本！"), "确定");
        return;
    }
    // Until a pass has arrived there is nothing to add, and the tap does nothing.
    if (!journeyData_.isDictionary()) return;
    ns::Value params = ns::Value::emptyDictionary();
    // Taken from the record on show and not from `tktNo_`, because `getPassSuccess` later hands
    // the same record's ticket to the offer.
    if (auto t = board_card_detail::member(journeyData_, "tktNo")) params.set("tktNo", *t);
    if (auto c = board_card_detail::member(journeyData_, "coupon")) params.set("coupon", *c);
    send(checkinCalls::kWalletPass, params);
}

void BoardCardViewController::getPassSuccess(const ns::Value& reply) {
    using board_card_detail::member;
    // Only the pass of the boarding pass on show.
    walletPassOffer::offer(reply, member(journeyData_, "tktNo").value_or(""),
                           member(journeyData_, "flightNo").value_or(""), navigationController(),
                           self<BoardCardViewController>());
}

// Called when the system's add-pass sheet is done; this screen was handed to the offer for that
// purpose and closes the sheet itself.
void BoardCardViewController::addPassesViewControllerDidFinish(pk::AddPassesViewController& controller) {
    walletPassOffer::close(controller);
}

void BoardCardViewController::showGuide() {
    // The address comes from the latest accepted reply. Before one arrives, or when it names none,
    // the page is opened with an empty address.
    auto page = CommonWebview::createWithUrl<ActivitiesWebViewController>(guideUrl_.value_or(""), "使用说明");
    push(page);
}

void BoardCardViewController::enlargeCode() {
    if (!qrImage_) return;
    const cg::Size size = qrImage_->size();
    // Centres the image on a layout 320 wide: one of 220 starts at x = 50, with its top at 102.
    // The size is the image's own, not that of the smaller view on the card.
    auto viewer = ScrollImageViewController::createWithImage(
        qrImage_, AdaptiveRectMake((320 - size.width) / 2, 102, size.width, size.height));
    if (auto* nav = navigationController()) nav->presentViewController(viewer, false);
}

void BoardCardViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long) {
    // The button's index is not looked at, so any press on an alert that has this screen as
    // delegate goes back one screen.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
