/*
 * Turns one year's summary dictionary into a scrolling page of panels and, on request, into one
 * tall picture to share. viewDidLoad first asks hasFigures; without figures it shows a single
 * label and stops. Otherwise panels builds the markup and colours, and layoutPanel places each
 * panel's views by index, so the row order in panels, the picture numbers and the switch cases
 * must stay in step. The dictionary has to be set before the view loads, since the panels are
 * built only there. Sharing reads the scroll view that loading left behind.
 */
#include "app/journeyentry/AnnualSummaryViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/sharing/ShareManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/Device.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SavedPhotosAlbum.h"

ZEL_DEFINE_CLASS(AnnualSummaryViewController, [](auto& c) {
    using S = AnnualSummaryViewController;
    c.property("dataDiactionary", &S::dataDiactionary, &S::setDataDiactionary).input();
})

namespace annual_summary_detail {

// Anything but a string or a number becomes empty text, so a missing figure leaves a gap in its
// sentence and the rest of the panel still shows.
std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

// Fills each "%@" of the format with the next value.
std::string fill(const std::string& format, const std::vector<std::string>& values) {
    // The search runs over the format only, so a "%@" inside an inserted value stays as it is.
    // With "a%@b%@" and the single value "1", the first hit is at 1 and the second at 4, where the
    // values have run out, giving "a1b". Surplus values are ignored.
    std::string out;
    std::size_t next = 0, at = 0;
    for (std::size_t hit; (hit = format.find("%@", at)) != std::string::npos; at = hit + 2) {
        out += format.substr(at, hit - at);
        out += next < values.size() ? values[next++] : std::string();
    }
    // When the format ends in a placeholder, the position equals its length; substr allows that
    // and returns an empty tail.
    return out + format.substr(at);
}

// The list sorted by "value" as an integer, largest first.
ns::Value sortedByValue(const ns::Value& list) {
    // A value that is no list gives an empty list, and entries that are no dictionaries are
    // dropped, so callers can index "key" and "value" on what remains.
    ns::Array entries;
    if (list.isArray())
        for (const ns::Value& e : list.asArray())
            if (e.isDictionary()) entries.push_back(e);
    // The stable sort keeps entries with equal counts in their incoming order: counts 3, 7, 3
    // become 7, then the first 3, then the second.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ns::Value& a, const ns::Value& b) { return a["value"].intValue() > b["value"].intValue(); });
    return ns::Value(entries);
}

// Placeholders are filled by position, so the values listed in panels must follow the sentence
// order: mileage, airports, minutes, trips. The units stand in the text, so the values go in bare.
constexpr const char* kFormatA =
    "<font size=12><p align=right><font color='#fb5d49' size=14>%@公里</font>在云端的生活</p>\n\n<p "
    "align=right>穿行于<font color='#478c91' size=14>%@</font>机场间</p>\n\n<p align=right>飞行时长定格在<font "
    "color='#e2621f' size=14>%@分钟</font></p>\n\n<p align=right>共飞行<font color='#678843' "
    "size=14>%@</font>次</p>\n\n</font>";
constexpr const char* kFormatB =
    "<font size=12><p align=left>最北曾领略过<font color='#fb5d49' size=14>%@</font>的风光</p>\n\n<p "
    "align=left>最南曾欣赏过<font color='#ffffff' size=14>%@</font>的景色</p>\n\n<p align=left><font color='#e2621f' "
    "size=14>%@</font>是我踏上征程最早的时间</p>\n\n<p align=left><font color='#ffffff' "
    "size=14>%@</font>是我回到地面最晚的时间</p>\n\n</font>";
// The last of the seven placeholders takes the result of delayPhrase, which is markup itself or
// nothing; the sentence around it reads on in both cases.
constexpr const char* kFormatC =
    "<font size=12 color='#ffffff' ><p align=center>还记得，最长的一段旅程是<font color=color='#eeb428' "
    "size=14>%@</font>从<font color='#546c79' size=14>%@</font>到<font color='#e2621f' "
    "size=14>%@</font></p>\n\n<p align=center>忘不了，<font color='#eeb428' size=14>%@</font>从<font "
    "color='#e2621f' size=14>%@</font>到<font color='#546c79' "
    "size=14>%@</font>%@让我等得花儿都谢了</p>\n\n</font>";
constexpr const char* kFormatD =
    "<font size=12 color='#ffffff'><p align=center><font color='#f5b941' "
    "size=14>%@，</font>我最割舍不下的土地</p>\n\n<p align=center>想到航空公司</p>\n\n<p "
    "align=center>或感谢，或愤怒，或兴奋，或无奈，都已成往事</p>\n\n</font> ";
constexpr const char* kTextE =
    "<font size=12><p align=center><font color='#e85749' size=14>我的飞行%@</font>，多也好，少也好</p>\n\n<p "
    "align=center>都是我的精彩，都是<font color='#f5b941' size=14>独一无二</font>的满满的回忆</p>\n\n<p "
    "align=center>%@，期待？ 彷徨？ 我不知道</p>\n\n<p align=center>不过，有<font color='#8ac060' "
    "size=14>云翼行记</font>的陪伴，至少不会孤单</p>\n\n</font> ";
constexpr const char* kTextOne =
    "<font size=8><font color='#5d5d5d'><b>公元%@年1月1日凌晨0点0分——%@年12月31日23点59分</b></font></font>";

ui::LabelPtr label(const cg::Rect& frame, double size, const ui::Color& color, const std::string& text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(color);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setText(text);
    return l;
}

ui::ImageViewPtr picture(const std::string& name, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    v->setFrame(frame);
    return v;
}

}  // namespace annual_summary_detail

// The limit of three counts entries, not names found: if the second of three codes is unknown, the
// result holds two names and no fourth entry is tried. The order is taken as given, so panels
// sorts the list beforehand.
std::string AnnualSummaryViewController::getCityNameStr(const ns::Value& list) {
    std::string out;
    if (!list.isArray()) return out;
    const auto& entries = list.asArray();
    for (std::size_t i = 0; i < entries.size() && i < 3; ++i) {
        auto name = LocalDataManager::getCityNameByCode(annual_summary_detail::text(entries[i]["key"]));
        if (!name || name->empty()) continue;
        // The comma depends on what has been written so far rather than on the index, so a skipped
        // first entry leaves no leading comma.
        out += (out.empty() ? "" : ",") + *name;
    }
    return out;
}

// A missing delay and a delay of "0" both give no phrase at all. A value of 35 gives the word for
// delay followed by a coloured "35分".
std::string AnnualSummaryViewController::delayPhrase(const ns::Value& mostDelayTime) {
    const std::string t = annual_summary_detail::text(mostDelayTime);
    if (t.empty() || t == "0") return {};
    return "延误<font color='#546c79' size=14>" + std::to_string(mostDelayTime.intValue()) + "分</font>";
}

long AnnualSummaryViewController::yearOf(const ns::Value& data) {
    const ns::Value& y = data.isDictionary() ? data["year"] : ns::Value();
    const long year = y.isString() || y.isNumber() ? y.integerValue() : 0;
    // Only 2000 to 2999 passes: 2014 is kept, while 0, 99 or a value of another type falls back to
    // 2013. The title, the ribbon and the panel texts all ask this method, so they name the same
    // year.
    return year >= 2000 && year <= 2999 ? year : kDefaultYear;
}

// Presence decides, not size: a trip count of 0 still counts as a figure, and one of these keys is
// enough to show the panels.
bool AnnualSummaryViewController::hasFigures(const ns::Value& data) {
    if (!data.isDictionary()) return false;
    for (const char* key : {"percentile", "triptotalmileage", "tripamount", "cities", "aircompanies"})
        if (!data[key].isNil()) return true;
    return false;
}

// Builds the panels in display order, top to bottom. A row added or moved here needs the same
// change in the loop of viewDidLoad, in the cases of layoutPanel and in the numbered pictures.
ns::Value AnnualSummaryViewController::panels(const ns::Value& data) {
    using namespace annual_summary_detail;
    auto t = [&](const char* key) { return text(data[key]); };
    // For 2013 the opening panel spans January 1 to December 31 of 2013, and the closing panel
    // looks back on 2013 and ahead to 2014.
    const long year = yearOf(data);
    const std::string y = std::to_string(year), next = std::to_string(year + 1);
    const std::string longest[] = {t("longestfltno"), t("longestbeg"), t("longestend")};
    const std::pair<const char*, std::string> rows[] = {
        {"#f3efd4", fill(kTextOne, {y, y})},
        {"#f6a96a", fill(kFormatA, {t("triptotalmileage"), t("airportcount"), t("triptotaltime"), t("tripamount")})},
        {"#84d9ed", fill(kFormatB, {t("northest"), t("southest"), t("earliesttime"), t("latesttime")})},
        {"#8ac060", fill(kFormatC, {longest[0], longest[1], longest[2], longest[0], longest[1], longest[2],
                                    delayPhrase(data["mostdelaytime"])})},
        {"#ef6740", fill(kFormatD, {getCityNameStr(sortedByValue(data["cities"]))})},
        {"#ffeedd", fill(kTextE, {y, next})},
    };
    ns::Value out = ns::Value::emptyArray();
    for (const auto& [color, markup] : rows)
        out.append(ns::Value::dictionary({{"text", ns::Value(markup)}, {"backcolor", ns::Value(color)}}));
    return out;
}

void AnnualSummaryViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    using namespace annual_summary_detail;
    setTitle("我的" + std::to_string(yearOf(dataDiactionary_)));
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto me = self<AnnualSummaryViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &AnnualSummaryViewController::onBack)));
    // Empty figures would pass for the traveller's: without them the screen says there are none.
    if (!hasFigures(dataDiactionary_)) {
        emptyLabel_ = label(cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), 40), 16, qorinColor::hexColor("#858585"),
                            kNoFiguresText);
        emptyLabel_->setCenter(cg::Point(ZelScreenMetrics::screenWidth() / 2, ZelScreenMetrics::screenHeight() / 3));
        view()->addSubview(emptyLabel_);
        // Stops before the share button is added and leaves scrollView_ null, the state
        // shareButtonClicked checks for.
        return;
    }
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneShareButton(zelAction(me, &AnnualSummaryViewController::shareButtonClicked)));
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    scrollView_ = ui::ScrollView::createWithFrame(AdaptiveRectMake(0, 0, 320, H <= 480 ? 420 : H - 64));
    scrollView_->setPagingEnabled(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    // Six panels of 240 make the 1440 design points. On a screen at least 667 high they scale with
    // the width: 375 wide gives 375 * 1440 / 320 = 1687.5. System version 8.0 and later adds 200
    // to either result.
    double contentHeight = H < 667 ? 1440 : W * 1440 / 320;
    if (ns::Device::current()->systemVersionFloat() >= 8.0) contentHeight += 200;
    scrollView_->setContentSize(cg::Size(W, contentHeight));
    view()->addSubview(scrollView_);

    // Has to be filled before the loop below, which reads an entry for every index from 0 to 5.
    dataArray_ = panels(dataDiactionary_);
    const ns::Value cities = sortedByValue(dataDiactionary_["cities"]);
    const ns::Value airlines = sortedByValue(dataDiactionary_["aircompanies"]);
    items_.clear();
    for (int i = 0; i < 6; ++i) {
        // Each panel starts where the previous one ends: the fifth, with index 4, has its top at
        // 960 in the 320-point design.
        auto item = ItemView::createWithFrame(AdaptiveRectMake(0, 240 * i, 320, 240));
        item->rtLabel()->setText(dataArray_[i]["text"].stringValue());
        item->setBackgroundColor(qorinColor::hexColor(dataArray_[i]["backcolor"].stringValue()));
        // The picture names count from 1 while the index counts from 0. A name takes 18 characters
        // and the terminator, well within the 32 bytes.
        char name[32];
        std::snprintf(name, sizeof name, "summary_item_%d.png", i + 1);
        item->itemImageView()->setImage(ui::Image::imageNamed(name));
        layoutPanel(*item, i, cities, airlines);
        scrollView_->addSubview(item);
        items_.push_back(item);
    }
}

// Frames are given in the 320 by 240 design space of one panel and scaled by AdaptiveRectMake. The
// label and main picture already belong to the item and are only moved; the other pictures are
// added on top of it.
void AnnualSummaryViewController::layoutPanel(ItemView& item, int index, const ns::Value& cities,
                                              const ns::Value& airlines) {
    using namespace annual_summary_detail;
    auto R = [](double x, double y, double w, double h) { return AdaptiveRectMake(x, y, w, h); };
    auto& label_ = *item.rtLabel();
    auto& image = *item.itemImageView();
    switch (index) {
        case 0: {
            auto ribbon = picture("summary_title.png", R(0, 12, 160, 40));
            // The label is sized from the ribbon's real bounds, which are already scaled, so it
            // must not go through R again. It covers 148 of the ribbon's 160 points, which centres
            // the text a little left of the middle.
            const cg::Size r = ribbon->bounds().size;
            ribbon->addSubview(label(cg::Rect(0, 0, r.width * 148 / 160, r.height), ZelScreenMetrics::fontSize320(18),
                                     ui::Color::whiteColor(),
                                     "我的飞行" + std::to_string(yearOf(dataDiactionary_))));
            item.addSubview(ribbon);
            item.addSubview(picture("summary_flag.png", R(262, 16, 40, 50)));
            // The frame comes first because the percentile label takes its size from the picture's
            // bounds.
            image.setFrame(R(100, 56, 120, 120));
            image.addSubview(label(cg::Rect(0, 0, image.bounds().size.width, image.bounds().size.height), 23,
                                   qorinColor::hexColor("#fb5d49"), text(dataDiactionary_["percentile"])));
            label_.setFrame(R(10, 190, 300, 40));
            break;
        }
        case 1:
            image.setFrame(R(12, 60, 120, 120));
            label_.setFrame(R(130, 28, 180, 190));
            break;
        case 2:
            image.setFrame(R(188, 60, 120, 120));
            label_.setFrame(R(12, 28, 180, 190));
            break;
        case 3:
            image.setFrame(R(120, 14, 80, 80));
            label_.setFrame(R(10, 104, 300, 126));
            break;
        case 4: {
            image.setFrame(R(266, 8, 44, 44));
            label_.setFrame(R(10, 6, 300, 90));
            const auto& c = cities.isArray() ? cities.asArray() : ns::Array();
            // The white card is the picture less 3 of its 60 on each side; a
            // text written on it stays on it, shrinking when it is wider.
            auto onCard = [](ui::View& album, double top, double height, const std::string& shown) {
                // Positions are fractions of the picture, so they hold at any scale. On a 60-point
                // picture the text starts at 4.8 and is 50.4 wide; a long name may shrink from 12
                // points to 7.2.
                const double w = album.bounds().size.width, h = album.bounds().size.height;
                auto l = label(cg::Rect(w * 0.08, h * top, w * 0.84, h * height), 12, ui::Color::blackColor(), shown);
                l->setAdjustsFontSizeToFitWidth(true);
                l->setMinimumScaleFactor(0.6);
                album.addSubview(l);
            };
            // The three cities with the highest counts stand at x 60, 130 and 200. An unknown code
            // still gets its picture, with an empty caption, whereas getCityNameStr leaves it out
            // of the text.
            for (std::size_t n = 0; n < c.size() && n < 3; ++n) {
                auto album = picture("summary_album_" + std::to_string(n + 1) + ".png", R(60 + 70 * n, 96, 60, 60));
                onCard(*album, 0.62, 0.3,
                       LocalDataManager::getCityNameByCode(text(c[n]["key"])).value_or(""));
                item.addSubview(album);
            }
            const auto& a = airlines.isArray() ? airlines.asArray() : ns::Array();
            // Airlines use pictures 4 to 6, following on from the cities' 1 to 3, at x 50, 130 and
            // 210.
            for (std::size_t n = 0; n < a.size() && n < 3; ++n) {
                auto album = picture("summary_album_" + std::to_string(n + 4) + ".png", R(50 + 80 * n, 168, 60, 60));
                // The caption falls back from the airline's name to its aircorpName and then to
                // nothing; the count below is written even when the airline is not found.
                auto airline = LocalDataManager::getAirlineByCodeOrName(text(a[n]["key"]));
                // The name over the picture's foot, the count under it on the white.
                onCard(*album, 0.53, 0.22,
                       airline ? airline->name.value_or(airline->aircorpName.value_or("")) : std::string());
                onCard(*album, 0.72, 0.22, std::to_string(a[n]["value"].intValue()) + "次");
                item.addSubview(album);
            }
            break;
        }
        default:
            // The text fills the panel down to 166: the two pictures, 66 points
            // square, stand below its last line rather than against it.
            image.setFrame(R(30, 172, 60, 60));
            label_.setFrame(R(10, 2, 300, 164));
            // 172 plus 66 ends at 238, just inside the panel's 240.
            item.addSubview(picture("summary_code.png", R(116, 172, 66, 66)));
            item.addSubview(picture("summary_logo.png", R(208, 172, 66, 66)));
            break;
    }
}

// Enlarges the scroll view to its whole content for the moment of the snapshot, so that panels
// scrolled out of sight are in the picture too. Frame and offset are saved first and put back
// afterwards, leaving the traveller at the same place.
ui::ImagePtr AnnualSummaryViewController::getImageFromView(ui::ScrollView& scrollView) {
    const cg::Point offset = scrollView.contentOffset();
    const cg::Rect frame = scrollView.frame();
    scrollView.setContentOffset(cg::Point(0, 0));
    scrollView.setFrame(cg::Rect(0, 0, ZelScreenMetrics::screenWidth(), scrollView.contentSize().height));
    auto image = UIImageUtil::viewSnap(scrollView);
    scrollView.setFrame(frame);
    // The offset is restored after the frame, so that resizing the view cannot disturb it.
    scrollView.setContentOffset(offset);
    return image;
}

// Takes a new picture on each tap.
void AnnualSummaryViewController::shareButtonClicked() {
    if (!scrollView_) return;
    shareImage_ = getImageFromView(*scrollView_);
    // One copy in the album per visit, however often the traveller shares.
    if (shareImage_ && !savedToAlbum_) {
        // Set only once there is a picture, so a tap that produced none leaves a later one free to
        // save.
        savedToAlbum_ = true;
        ui::SavedPhotosAlbum::writeImage(shareImage_, nullptr);
    }
    const std::string text = annual_summary_detail::text(dataDiactionary_["descriptionforshare"]);
    ShareManager::shareImage(shareImage_, std::string(), "行记友人", text, text, self<AnnualSummaryViewController>(), true,
                             {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}

void AnnualSummaryViewController::onBack() {
    // Does nothing when the screen is not inside a navigation controller.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
