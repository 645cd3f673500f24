/*
 * Shows a user's card in two passes. viewDidLoad builds the views and fills head picture and
 * nickname from the record in data(), then getSocialCard asks for the full card.
 * serviceDidFinishLoad hands the reply to getSocialCardSuccess, which overwrites the head of the
 * card, refills medalArray_ and has updateMedalView draw the grid. A tap on a medal carries its
 * index into medalArray_ to goToDetail, which opens the page that detailAddress composes.
 */
#include "app/community/CardInfoViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/community/CommunityViews.h"
#include "app/services/ProductHosts.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/LocalDataManager.h"
#include "app/tools/ActivitiesWebViewController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/services/CommonUtil.h"
#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(CardInfoViewController)

namespace card_info_detail {

// rfind with position 0 can match at the start only, so an address further inside the text does
// not count. The comparison is case-sensitive.
bool isWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

using reply_values::text;

}  // namespace card_info_detail

void CardInfoViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("云翼名片");
    const double w = ZelScreenMetrics::screenWidth();
    const double h = ZelScreenMetrics::screenHeight();
    const ns::Value& author = data()["userSocialInfo"];

    auto header = ui::ImageView::createWithFrame({0, 0, w, 117});
    header->setImage(ui::Image::imageNamed("review_cardback.png"));
    view()->addSubview(header);
    // A square of 50 centred at y 40; the corner radius of 25, half its side, together with
    // clipping makes it a circle.
    headView_ = TTTableImageItem::createWithFrame({w / 2 - 25, 40 - 25, 50, 50});
    headView_->layer()->setCornerRadius(25);
    headView_->setClipsToBounds(true);
    headView_->setImage(ui::Image::imageNamed("review_photo.png"));
    view()->addSubview(headView_);
    loadHead(author["headImg"]);
    genderView_ = ui::ImageView::createWithFrame(
        {headView_->frame().origin.x + 38, headView_->frame().origin.y + 30, 15, 15});
    genderView_->setImage(ui::Image::imageNamed("review_male.png"));
    // The gender is not taken from the record, so the mark stays hidden until the card's reply
    // sets it.
    genderView_->setHidden(true);
    view()->addSubview(genderView_);

    nameLabel_ = community::label(17, "#454545");
    nameLabel_->setFrame({0, 79, w, 18});
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setText(card_info_detail::text(author["nickName"]));
    view()->addSubview(nameLabel_);
    occupationLabel_ = community::label(10, "#7a7f83");
    occupationLabel_->setFrame({0, 102, w, 10});
    occupationLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(occupationLabel_);

    auto section = community::label(13, "#454545");
    section->setFrame({0, 117, w, 32});
    section->setBackgroundColor(qorinColor::hexColor("#ffffff"));
    section->setTextAlignment(ui::TextAlignment::Center);
    section->setText("Ta的身份");
    view()->addSubview(section);
    cardView_ = ui::View::createWithFrame({0, 149, w, h - 149});
    cardView_->setBackgroundColor(qorinColor::hexColor("#f3f3f4"));
    view()->addSubview(cardView_);

    medalArray_.clear();
    // Comes last because the reply writes to the views above without checking that they exist.
    getSocialCard();
}

void CardInfoViewController::loadHead(const ns::Value& address) {
    const std::string text = card_info_detail::text(address);
    // Without a usable address the picture already shown stays, so a card lacking one does not
    // wipe the head loaded from the record.
    if (CommonUtil::isNullOrEmptyString(text) || !card_info_detail::isWebAddress(text)) return;
    headView_->loadURL(text, ui::Image::imageNamed("review_photo.png"));
}

void CardInfoViewController::getSocialCard() {
    const ns::Value& userId = data()["userSocialInfo"]["userId"];
    // Without a user id nothing is requested, and the page keeps what the record gave.
    if (userId.isNil()) return;
    ZelRequestHandler::invoke(ns::Value::dictionary({{"API", kSocialCard}, {"APIKey", "API_GETSOCIALCARD"}}),
                              ns::Value::dictionary({{"userId", userId}}), self<CardInfoViewController>(), 2);
}

void CardInfoViewController::getSocialCardSuccess(const ns::Value& reply) {
    // A card that did not come keeps what the card shows.
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    loadHead(pdata["headUrl"]);
    // Gender 0 gets the male mark, any other number the female one.
    genderView_->setImage(ui::Image::imageNamed(pdata["gender"].intValue() == 0 ? "review_male.png" : "review_female.png"));
    genderView_->setHidden(false);
    nameLabel_->setText(card_info_detail::text(pdata["nickName"]));
    occupationLabel_->setText(card_info_detail::text(pdata["occupationItem"]["name"]));
    medalArray_.clear();
    // Entries that are not dictionaries are skipped, so a medal's index can differ from its place
    // in roleList; drawing and taps both count in medalArray_.
    for (const auto& role : pdata["roleList"].asArray())
        if (role.isDictionary()) medalArray_.push_back(ZelMedal::createWithDict(role));
    updateMedalView();
}

void CardInfoViewController::updateMedalView() {
    if (medalArray_.empty()) return;
    // Walks a copy, since removing a view changes the list of subviews.
    for (const auto& v : std::vector<ui::ViewPtr>(cardView_->subviews())) v->removeFromSuperview();
    // The tap actions belong to cells held by this controller's own view; a strong reference in
    // them would close a cycle and keep the controller alive.
    std::weak_ptr<CardInfoViewController> weak = self<CardInfoViewController>();
    for (std::size_t i = 0; i < medalArray_.size(); ++i) {
        const auto& medal = medalArray_[i];
        // Column is i % 3 and row is i / 3, divided as integers before the cast. Medal 4 lands in
        // column 1, row 1: x = 113 + 28 = 141, y = 5 + 125 = 130.
        auto cell = ui::View::createWithFrame(
            {static_cast<double>(i % 3) * 113 + 28, 5 + 125 * static_cast<double>(i / 3), 72, 110});
        auto picture = TTTableImageItem::createWithFrame({6, 0, 72, 72});
        if (card_info_detail::isWebAddress(medal->roleIconUrl)) picture->loadURL(medal->roleIconUrl);
        cell->addSubview(picture);
        auto label = community::label(12, "#7a7f83");
        label->setFrame({0, 72, 85, 38});
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::ByWordWrapping);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(medal->roleName);
        cell->addSubview(label);
        cell->setUserInteractionEnabled(true);
        cell->addGestureRecognizer(
            ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak, i](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->goToDetail(i);
            }));
        cardView_->addSubview(cell);
    }
}

// Joins the configured host, given a closing slash if it lacks one, with one of two pages. Role 7
// with isSelf 1 gives the path ZelAd/pages/myselfDetail.do?roleId=7; any other isSelf gives
// otherDetail.do and returns before the session id is considered. The host check runs on the
// finished address, so it judges the very page that would receive the id.
std::string CardInfoViewController::detailAddress(const ZelMedal& medal) const {
    std::string host = ns::Settings::shared()->string("api.webHost");
    if (!host.empty() && host.back() != '/') host += '/';
    const std::string role = ns::percentEncode(std::to_string(medal.roleID), {}, ns::kURLReservedCharacters);
    if (data()["isSelf"].intValue() != 1) return host + "ZelAd/pages/otherDetail.do?roleId=" + role;
    std::string address = host + "ZelAd/pages/myselfDetail.do?roleId=" + role;
    // The session id travels only to our own pages over a secure connection.
    if (productHosts::isSecureProductURL(address))
        address += "&sid=" + ns::percentEncode(LocalDataManager::getSID().value_or(""), {}, ns::kURLReservedCharacters);
    return address;
}

void CardInfoViewController::goToDetail(std::size_t medalIndex) {
    // The index was fixed when the cell was drawn, and medalArray_ may have been refilled since,
    // so it is checked again here.
    if (medalIndex >= medalArray_.size()) return;
    auto page = ActivitiesWebViewController::createWithUrl<ActivitiesWebViewController>(
        detailAddress(*medalArray_[medalIndex]), "身份详情");
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void CardInfoViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

namespace card_info_detail {
// Takes down the indicator that fits the service's loading style: style 0 has the plain activity
// indicator, the others a loading view tied to the service. Finish, failure and cancel all call
// it, so no outcome leaves the indicator up.
void hide(const std::shared_ptr<ZelService>& service) {
    if (service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}
}  // namespace card_info_detail

void CardInfoViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    card_info_detail::hide(service);
    // Replies of other service types only end their loading display.
    if (service->serviceType() == kSocialCard) getSocialCardSuccess(service->data());
}

// A failed request changes nothing on the card: what the record supplied stays, and the gender
// mark remains hidden if no card has arrived.
void CardInfoViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    card_info_detail::hide(service);
    ns::logDebug("API_GETSOCIALCARD Failure\n");
}

void CardInfoViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    card_info_detail::hide(service);
}
