/*
 * Uploads new contacts, asks for flight statistics about the user's friends and shows the user's
 * place among them. A highlight sweeps over ten person icons from the moment the view loads, while
 * a one-shot timer starts the upload two seconds later. When the contacts are accepted the
 * statistics are requested, and the reply fills the labels and saves figures for comparison on the
 * next visit. The sweep and the requests meet in getData_: 1 lets the highlight settle on index_,
 * -1 stops it where it is.
 */
#include "app/community/AddressStatisticsViewController.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/ServerReply.h"
#include "app/community/CommunityViews.h"
#include "app/community/ContactDataSource.h"
#include "app/community/ContactView.h"
#include "app/community/NewContactViewController.h"
#include "app/services/ZelRequestHandler.h"
#include "app/sharing/ShareManager.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ca/Animation.h"
#include "ns/Settings.h"
#include "ns/StringFormat.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(AddressStatisticsViewController)

namespace address_statistics_detail {

constexpr const char* kGreen = "#63b33d";
// The literals 9 and 10 in updateUIByData, getAddressSuccess and imageUpdate depend on this count
// and must change with it. So does the layout: the tenth icon starts at 20 + 27 * 9 = 263 and ends
// at 285 of 320.
constexpr int kIcons = 10;

// The first value for screens up to 480 points high, the second for taller ones.
double tall(double shortValue, double tallValue) {
    return ZelScreenMetrics::screenHeight() > 480 ? tallValue : shortValue;
}

std::int64_t integerOf(const ns::Value& v) { return v.longLongValue(); }

std::string d(std::int64_t v) { return ns::stringWithFormat("%lld", static_cast<long long>(v)); }

}  // namespace address_statistics_detail

// Distances must stay in ascending order, since bandOfTotal takes the first one above the total.
const std::vector<AddressStatisticsViewController::Band>& AddressStatisticsViewController::bands() {
    static const std::vector<Band> table = {
        {"", "月球", "登月计划", 3000, "address_earth.png", "address_moon.png"},
        {"已冲破大气层，", "月球", "登月计划", 384401, "address_moon.png", "address_xingxing.png"},
        {"已到达月球，", "小行星", "小行星计划", 6900000, "address_xingxing.png", "address_jinxing.png"},
        {"已到达小行星，", "金星", "金星计划", 41500000, "address_xingxing.png", "address_jinxing.png"},
        {"已到达金星，", "火星", "火星计划", 55000000, "address_jinxing.png", "address_huoxing.png"},
    };
    return table;
}

// A total equal to a distance already belongs to the next band: 2999 gives 0 and 3000 gives 1.
// Totals past the last distance stay in the last band, so the result is always a valid index into
// bands().
int AddressStatisticsViewController::bandOfTotal(std::int64_t total) {
    const auto& table = bands();
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
        if (total < table[static_cast<std::size_t>(i)].distance) return i;
    return static_cast<int>(table.size()) - 1;
}

std::string AddressStatisticsViewController::shareText() {
    return std::string("云翼行记可以看我在小伙伴中的飞行排名啦，小伙伴多了，每天都有变化，赶快邀请小伙伴一起使用 @云翼行记 "
                       "吧，看看你能和多少个土豪做朋友 手机值机选座位、自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记") +
           ns::Settings::shared()->string("share.downloadURL");
}

void AddressStatisticsViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("行记友人");
    auto me = self<AddressStatisticsViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &AddressStatisticsViewController::goBack)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &AddressStatisticsViewController::onSendButtonClicked)));
    initUI();
    startRun();
    // The timer holds the screen weakly, so a pending request does not keep it alive, and a screen
    // already gone is skipped.
    std::weak_ptr<AddressStatisticsViewController> weak = me;
    requestTimer_ = ns::Timer::scheduledTimerWithTimeInterval(2, false, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->requestAddressList();
    });
}

RichTextLabelPtr AddressStatisticsViewController::richLabel(const cg::Rect& frame) {
    auto l = RichTextLabel::createWithFrame(frame);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setFontSize(14);
    l->setTextColor(qorinColor::hexColor("#8b8e91"));
    return l;
}

void AddressStatisticsViewController::initUI() {
    namespace d = address_statistics_detail;
    const auto font = [](double s) { return ZelScreenMetrics::fontSize320(s); };
    view()->setBackgroundColor(ui::Color::whiteColor());

    auto top = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, 150));
    top->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    view()->addSubview(top);
    // Twenty pieces of 7.5 fill the 150-point height of the top block with one unbroken line.
    for (int i = 0; i < 20; ++i) {
        auto piece = ui::ImageView::createWithFrame(AdaptiveRectMake(30, 7.5 * i, 6, 7.5));
        piece->setImage(ui::Image::imageNamed("address_line.png"));
        top->addSubview(piece);
    }
    auto rocket = ui::ImageView::createWithFrame(AdaptiveRectMake(21.5, 60, 19, 45));
    rocket->setImage(ui::Image::imageNamed("address_rocket.png"));
    top->addSubview(rocket);
    upImageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(12, 10, 35, 35));
    upImageView_->setImage(ui::Image::imageNamed("address_moon.png"));
    downImageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(12, 109, 35, 35));
    downImageView_->setImage(ui::Image::imageNamed("address_earth.png"));
    top->addSubview(upImageView_);
    top->addSubview(downImageView_);

    auto caption = community::label(font(14), "#606366");
    caption->setFrame(AdaptiveRectMake(55, 25, 133, 21));
    caption->setText("好友共飞行(km)");
    top->addSubview(caption);
    totalContentLabel_ = community::label(font(14), d::kGreen);
    totalContentLabel_->setFrame(AdaptiveRectMake(185, 25, 156, 21));
    top->addSubview(totalContentLabel_);
    tipImageView_ = ui::ImageView::createWithFrame(AdaptiveRectMake(310, 22, 7, 21));
    tipImageView_->setHidden(true);
    top->addSubview(tipImageView_);

    // The ticker's height comes from the font's line height; the adapted rectangle supplies just
    // its origin and width, hence its height of 0.
    const auto countFont = ui::Font::boldSystemFontOfSize(font(22));
    tickerLabel_ = RollingCountLabel::createWithFrame(
        {AdaptiveRectMake(30, 62, 180, 0).origin.x, AdaptiveRectMake(30, 62, 180, 0).origin.y,
         AdaptiveRectMake(30, 62, 180, 0).size.width, countFont->lineHeight()});
    tickerLabel_->setFont(countFont);
    tickerLabel_->setTextColor(qorinColor::hexColor(d::kGreen));
    tickerLabel_->setCharacterWidth(ZelScreenMetrics::length320(18));
    tickerLabel_->setDuration(1);
    top->addSubview(tickerLabel_);
    // Lies over the ticker's place and stays hidden unless there are fewer than six friends, when
    // updateUIByData shows asterisks here in place of a figure.
    hiddenLabel_ = community::label(font(40), d::kGreen);
    hiddenLabel_->setFrame(AdaptiveRectMake(30, 62, 260, 60));
    hiddenLabel_->setTextAlignment(ui::TextAlignment::Center);
    hiddenLabel_->setHidden(true);
    top->addSubview(hiddenLabel_);
    descriptionLabel_ = richLabel(AdaptiveRectMake(55, 116, 266, 21));
    descriptionLabel_->setHidden(true);
    top->addSubview(descriptionLabel_);

    // The lower block begins where the adapted top block ends and takes the rest of the view.
    // Labels inside it are therefore placed 150 design points higher than their position on the
    // screen.
    const double lowerTop = AdaptiveRectMake(0, 150, 320, 0).origin.y;
    auto lower = ui::View::createWithFrame({0, lowerTop, ZelScreenMetrics::screenWidth(), view()->bounds().size.height - lowerTop});
    lower->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(lower);
    auto place = community::label(font(14), "#606366");
    place->setFrame(AdaptiveRectMake(30, d::tall(14, 24), 136, 21));
    place->setText("我在好友中的位置");
    lower->addSubview(place);
    placeContentLabel1_ = richLabel(AdaptiveRectMake(26, d::tall(40, 44), 136, 30));
    placeContentLabel1_->setText(" * ");
    placeContentLabel2_ = richLabel(AdaptiveRectMake(200, d::tall(135, 179), 98, 30));
    placeContentLabel2_->setText(" * ");
    changeLabel_ = richLabel(AdaptiveRectMake(200, d::tall(40, 44), 136, 30));
    changeLabel_->setHidden(true);
    placeContentLabel3_ = richLabel(AdaptiveRectMake(20, d::tall(163, 223), 280, 80));
    placeContentLabel3_->setHidden(true);
    for (const auto& l : {placeContentLabel1_, placeContentLabel2_, changeLabel_, placeContentLabel3_}) lower->addSubview(l);

    for (int i = 0; i < d::kIcons; ++i) {
        // The icons are children of the main view, not of the lower block, so 220 and 250 count
        // from the top of the view. On a short screen they span 220 to 276, between
        // placeContentLabel1_ at 150 + 40 = 190 and placeContentLabel2_ at 150 + 135 = 285.
        auto icon = ui::ImageView::createWithFrame(AdaptiveRectMake(20 + 27 * i, d::tall(220, 250), 22, 56));
        icon->setImage(ui::Image::imageNamed("person_1.png"));
        view()->addSubview(icon);
        personViews_.push_back(icon);
    }

    inviteButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    inviteButton_->setFrame(AdaptiveRectMake(28, d::tall(370, 439), 266, 33));
    if (auto art = ui::Image::imageNamed("status_submit_button.png"))
        inviteButton_->setBackgroundImage(resizableImage::customizeResizeableImageWithCapInsets(*art, {8, 8, 8, 8}),
                                          ui::ControlStateNormal);
    inviteButton_->setTitle(std::string("查看邀请好友"), ui::ControlStateNormal);
    inviteButton_->setTitleShadowColor(ui::Color::grayColor(), ui::ControlStateNormal);
    inviteButton_->titleLabel()->setShadowOffset({0, -1});
    inviteButton_->addTarget(self<AddressStatisticsViewController>(), &AddressStatisticsViewController::inviteFriends,
                             ui::ControlEventTouchUpInside);
    view()->addSubview(inviteButton_);
}

void AddressStatisticsViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    // Stops just the highlight. This also runs when another screen is pushed on top, so the
    // pending request is left alone here and is cancelled when the screen leaves its parent.
    stopRun();
}

void AddressStatisticsViewController::didMoveToParentViewController(ui::ViewController* parent) {
    ZelUIViewController::didMoveToParentViewController(parent);
    // Off the stack: nothing is uploaded or asked for a screen nobody sees.
    if (parent) return;
    left_ = true;
    if (requestTimer_) requestTimer_->invalidate();
}

void AddressStatisticsViewController::goBack() {
    stopRun();
    // Set before the animated pop, so an upload that ends during the animation no longer leads to
    // a statistics request. didMoveToParentViewController repeats this for ways of leaving that do
    // not pass through here.
    left_ = true;
    if (requestTimer_) requestTimer_->invalidate();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void AddressStatisticsViewController::inviteFriends() {
    if (auto* nav = navigationController()) nav->pushViewController(NewContactViewController::create(), true);
}

void AddressStatisticsViewController::onSendButtonClicked() {
    // The picture is taken before the share interface opens, so it shows this screen.
    shareImage_ = UIImageUtil::currentScreenImage();
    const std::string text = shareText();
    ShareManager::shareImage(shareImage_, "分享航班", text, text, self<AddressStatisticsViewController>(), true,
                             std::vector<std::string>{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}

// ---- the upload ----

std::vector<ContactStubPtr> AddressStatisticsViewController::contactsToUpload(const std::vector<ContactStubPtr>& book) {
    // The stored value becomes "2" after a successful statistics reply, which is also when the
    // contact file is written. Until then there is nothing to compare with and the whole book
    // goes.
    if (ns::UserDefaults::standardUserDefaults()->stringForKey("contactUpdateCount").value_or("") != "2") return book;
    auto stored = ContactDataSource::readContactFile();
    // Collects the contacts of the book that have no equal left in the stored list. With A and B
    // stored and A, A, C in the book, the first A uses up the stored one, so the second A and C
    // are returned. An edited contact that no longer equals its stored copy counts as new.
    std::vector<ContactStubPtr> fresh;
    for (const auto& c : book) {
        auto same = std::find_if(stored.begin(), stored.end(), [&](const ContactStubPtr& s) { return s->isEqualTo(*c); });
        if (same != stored.end())
            stored.erase(same);  // each stored contact matches once
        else
            fresh.push_back(c);
    }
    return fresh;
}

void AddressStatisticsViewController::requestAddressList() {
    // The book is kept in a member because getAddressSuccess writes this same snapshot to the
    // contact file once the reply arrives.
    book_ = ContactView::getAllContacts();
    friendsArray_ = contactsToUpload(book_);
    // With nothing new to send, the upload is skipped but the figures are still requested.
    if (friendsArray_.empty()) {
        requestStatistics();
        return;
    }
    // A large book in one request took the server seconds: the uploader's
    // batches carry it, and the figures are asked for once all have arrived.
    std::weak_ptr<AddressStatisticsViewController> weak = self<AddressStatisticsViewController>();
    ContactDataSource::getSharedInstance()->uploadContacts(friendsArray_, book_,
                                                           [weak](ContactDataSource::UploadEnd how) {
                                                               if (auto s = weak.lock()) s->uploadEnded(how);
                                                           });
}

void AddressStatisticsViewController::uploadEnded(ContactDataSource::UploadEnd how) {
    if (left_) return;
    if (how == ContactDataSource::UploadEnd::Accepted) {
        requestStatistics();
        return;
    }
    // Without all the contacts the figures would be wrong: none are asked for.
    getData_ = -1;
}

void AddressStatisticsViewController::requestStatistics() {
    // The contact list is empty because the contacts have already gone through the uploader; this
    // call just fetches the figures.
    ZelRequestHandler::invoke(
        ns::Value::dictionary({{"API", kStatistics}, {"APIKey", "API_ADDRESSLIST_STATISTICS"}}),
        ns::Value::dictionary({{"timeStamp", "0"}, {"c2sContactStub", ns::Value::emptyArray()}}),
        self<AddressStatisticsViewController>(), 2);
}

// ---- the reply ----

void AddressStatisticsViewController::preHandleData(std::int64_t total) {
    // updateUIByData picks its texts by level_, so this has to run before it.
    level_ = bandOfTotal(total);
    const Band& band = bands()[static_cast<std::size_t>(level_)];
    downImageView_->setImage(ui::Image::imageNamed(band.lower));
    upImageView_->setImage(ui::Image::imageNamed(band.upper));
}

void AddressStatisticsViewController::updateUIByData(const ns::Value& pdata, std::int64_t total) {
    namespace d = address_statistics_detail;
    std::int64_t friends = d::integerOf(pdata["friendsNum"]);
    if (friends == 0) friends = 1;
    const std::int64_t pos = d::integerOf(pdata["userPos"]);
    // This early return also protects the division below: a friend count of 0 has become 1 and
    // ends here, so the divisor is at least 6. The comparison with the last visit is skipped too,
    // and index_ keeps the value set by getAddressSuccess.
    if (friends < 6) {
        placeContentLabel3_->setHidden(false);
        placeContentLabel3_->setText(
            "<font size=14 color='#8b8e91'><p align=center>有行程的好友太少了</p>\n"
            "<p align=center>对于您登月计划的贡献杯水车薪</p>\n"
            "<p align=center>赶快邀请好友，一起向月球冲击吧</p>\n</font>");
        hiddenLabel_->setHidden(false);
        hiddenLabel_->setText("********");
        return;
    }
    // Counted from the best place, so that the first of the friends rests on
    // the rightmost icon and the last on the leftmost, whatever their number.
    index_ = 9 - static_cast<int>(std::clamp<std::int64_t>((pos - 1) * 10 / friends, 0, 9));
    const Band& band = bands()[static_cast<std::size_t>(level_)];
    tickerLabel_->setHidden(false);
    totalMile_ = d::d(total);
    tickerLabel_->setText(totalMile_);
    descriptionLabel_->setHidden(false);
    // A total of 5000 falls in the second band and leaves 384401 - 5000 = 379401 km. Past the last
    // distance the remainder would be negative, so it is held at 0.
    descriptionLabel_->setText(ns::stringWithFormat(
        "<font size=14 color='#8b8e91'><p align=left>%@距离%@还有<font color='#63b33d' size=14>%@</font>km</p></font>",
        band.from, band.to, d::d(std::max<std::int64_t>(band.distance - total, 0))));
    placeContentLabel3_->setHidden(false);
    placeContentLabel3_->setText(ns::stringWithFormat(
        "<font size=14 color='#8b8e91'><p align=left>共有<font color='#63b33d' size=14>%@位好友,</font>为我的<font "
        "color='#4cb7e0' size=14>%@</font>贡献了里程</p>\n<p align=center>邀请好友，一起向<font color='#ef7910' "
        "size=14>%@</font>冲击吧</p>\n</font>",
        d::d(friends), band.plan, band.to));
    // Place 7 of 20 shows 6 people ahead here and 13 behind in placeContentLabel1_; both are held
    // at 0 if the reply's numbers do not fit together.
    placeContentLabel2_->setText(ns::stringWithFormat(
        "<font size=14 color='#8b8e91'><p align=left>被<font color='#63b33d' size=14>%@</font>人超过</p></font>",
        d::d(std::max<std::int64_t>(pos - 1, 0))));
    placeContentLabel1_->setText(ns::stringWithFormat(
        "<font size=14 color='#8b8e91'><p align=left>超过<font color='#63b33d' size=14>%@</font>人</p></font>",
        d::d(std::max<std::int64_t>(friends - pos, 0))));

    auto defaults = ns::UserDefaults::standardUserDefaults();
    // These are the figures of the last successful visit, so getAddressSuccess must not overwrite
    // them before this method has run. Without a stored value nothing is compared.
    if (auto stored = defaults->stringForKey("friendFlyKilos")) {
        const std::int64_t before = ns::Value(*stored).longLongValue();
        // Just growth is shown: 12000 stored and 12500 now reads as 500公里. An equal or smaller
        // total leaves the label and the arrow untouched.
        if (before < total) {
            totalContentLabel_->setText(ns::stringWithFormat("%@公里", d::d(total - before)));
            tipImageView_->setImage(ui::Image::imageNamed("address_up_arrow.png"));
            tipImageView_->setHidden(false);
        }
    }
    if (auto stored = defaults->stringForKey("userPos")) {
        const std::int64_t before = ns::Value(*stored).longLongValue();
        // A larger number is a worse place: going from 5 to 8 shows a fall of 3, from 8 to 5 a
        // rise of 3. An unchanged place leaves the label hidden.
        if (before < pos) {
            changeLabel_->setHidden(false);
            changeLabel_->setText(ns::stringWithFormat(
                "<font size=14 color='#8b8e91'><p align=left>下降<font color='#63b33d' size=14>%@</font>位</p></font>",
                d::d(pos - before)));
        } else if (before > pos) {
            changeLabel_->setHidden(false);
            changeLabel_->setText(ns::stringWithFormat(
                "<font size=14 color='#8b8e91'><p align=left>上升<font color='#63b33d' size=14>%@</font>位</p></font>",
                d::d(before - pos)));
        }
    }
}

void AddressStatisticsViewController::getAddressSuccess(const ns::Value& reply) {
    namespace d = address_statistics_detail;
    const ServerReply r(reply);
    if (!r.succeeded()) return;
    const ns::Value& pdata = r.success();
    const std::int64_t pos = d::integerOf(pdata["userPos"]);
    // A provisional icon that lasts when there are fewer than six friends; otherwise
    // updateUIByData replaces it. Place 3 gives 12 % 10 = 2. The second modulo keeps the result
    // within 0 to 9 even for a negative place.
    index_ = static_cast<int>(((pos + 9) % 10 + 10) % 10);
    const std::int64_t total = d::integerOf(pdata["friendFlyKilos"]) + d::integerOf(pdata["userFlyKilos"]);
    preHandleData(total);
    updateUIByData(pdata, total);
    addBounceAnimation();

    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(pdata["timeStamp"].isNil() ? ns::Value() : pdata["timeStamp"], "timeStamp");
    // Stored here is the friends' and the user's distance together, not the reply field of the
    // same name. updateUIByData compares it with the same kind of sum.
    defaults->setObject(ns::Value(d::d(total)), "friendFlyKilos");
    defaults->setObject(ns::Value(d::d(pos)), "userPos");
    // Makes the next visit send just the difference from the contact file, so it belongs together
    // with the writeContactFile call below.
    defaults->setObject(ns::Value("2"), "contactUpdateCount");
    defaults->synchronize();
    // The book as uploaded: a contact added since goes with the next visit.
    ContactDataSource::writeContactFile(book_, ns::Date::now());
    // Lets the highlight run a few steps past its target before it returns; imageUpdate counts
    // this down.
    preNum_ = 3;
    getData_ = 1;
}

// ---- the highlight ----

void AddressStatisticsViewController::startRun() {
    std::weak_ptr<AddressStatisticsViewController> weak = self<AddressStatisticsViewController>();
    timer_ = ns::Timer::scheduledTimerWithTimeInterval(0.1, true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->imageUpdate();
    });
    // Draws the first position at once instead of after the first 0.1 seconds.
    timer_->fire();
}

void AddressStatisticsViewController::stopRun() {
    if (timer_) timer_->invalidate();
}

// One step of the sweep, which runs 0 to 9 and back, showing each end once per turn; a full round
// takes 18 ticks or 1.8 seconds. After the reply it waits until the highlight reaches index_, then
// lets it overshoot and jump back. For index_ 4 on the way up with preNum_ 3, the icons shown are
// 4, 5, 6 and then 4 again.
void AddressStatisticsViewController::imageUpdate() {
    if (getData_ == -1) {
        stopRun();
        return;
    }
    const int b = imageCount_ % address_statistics_detail::kIcons;
    drawImageByIndex(b);
    // isDone_ stays set once the target has been met, so the following ticks count down even
    // though b has moved on.
    if (getData_ == 1 && b == index_) isDone_ = true;
    if (b == 0 && isBack_)
        isBack_ = false;
    else if (b == 9 && !isBack_)
        isBack_ = true;
    imageCount_ += isBack_ ? -1 : 1;
    if (!isDone_) return;
    if (preNum_ > 0) {
        --preNum_;
        return;
    }
    // Replaces the position drawn at the start of this tick, so the highlight rests on index_ and
    // not on the overshoot.
    drawImageByIndex(index_);
    stopRun();
}

// Icons before k get person_2, the one at k the selected picture and those after it person_1, so a
// k of 9 leaves no person_1 icon.
void AddressStatisticsViewController::drawImageByIndex(int k) {
    for (int i = 0; i < static_cast<int>(personViews_.size()); ++i)
        personViews_[static_cast<std::size_t>(i)]->setImage(
            ui::Image::imageNamed(i < k ? "person_2.png" : i == k ? "person_selected.png" : "person_1.png"));
}

void AddressStatisticsViewController::addBounceAnimation() {
    // A damped fall with ten bounces and overshoot, kept at its end.
    auto bounce = [](const ui::ImageViewPtr& view, double fromY, double toY) {
        std::vector<ca::AnimationValue> values;
        constexpr int kSteps = 60;
        const double x = view->center().x;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            // The offset begins at the full distance and swings through five cosine periods while
            // it shrinks. For a drop of 100 points it is about 64 points past the target at t =
            // 0.1.
            const double offset = (fromY - toY) * std::exp(-4.5 * t) * std::cos(10 * M_PI * t);
            // At t = 1 the formula still leaves about 1.1 percent of the distance, so the last
            // value is set to the target exactly.
            values.emplace_back(cg::Point{x, toY + (i == kSteps ? 0 : offset)});
        }
        auto a = ca::KeyframeAnimation::animationWithKeyPath("position");
        a->setValues(std::move(values));
        a->setDuration(1);
        a->setFillMode(ca::FillMode::Forwards);
        a->setRemovedOnCompletion(false);
        // Moves the view itself to the end point; the animation changes just what is displayed, so
        // otherwise the view's own position would remain the old one.
        view->setCenter({x, toY});
        view->layer()->addAnimation(a, "bounce");
    };
    const double s = ZelScreenMetrics::scaleY();
    // Read before the first bounce, which moves upImageView_. Both pictures start from this
    // height, so the lower one falls from the upper one's place.
    const double upFrom = upImageView_->center().y;
    bounce(upImageView_, upFrom, 30 * s);
    bounce(downImageView_, upFrom, 125 * s);
}

// ---- calls ----

void AddressStatisticsViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>&) {}

void AddressStatisticsViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // The reply is handled before the loading display is taken down, and replies of other service
    // types merely clear that display.
    if (service->serviceType() == kStatistics) getAddressSuccess(service->data());
    if (service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

void AddressStatisticsViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                  const ns::ErrorPtr&) {
    // The count stays empty: there is nothing true to show.
    getData_ = -1;
    if (service->loadingStyle() != 0)
        LoadingView::getInstance()->hiddenLoading(service);
    else
        LoadingView::getInstance()->hiddenActivityIndicator();
}

void AddressStatisticsViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    // A cancelled call ends the sweep just as a failed one does; otherwise the highlight would go
    // on waiting for figures.
    getData_ = -1;
    LoadingView::getInstance()->hiddenLoading(service);
}
