#include "app/widgets/CalendarViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ZelCore/Categories/NSString+private.h"
#include "app/uifoundation/LeftGestureRecognizer.h"
#include "app/uifoundation/RightGestureRecognizer.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/CalendarViewCache.h"
#include "ns/Bundle.h"
#include "ns/Calendar.h"
#include "ns/Device.h"
#include "ns/PropertyList.h"
#include "ns/Sandbox.h"
#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(CalendarViewController)

namespace calendar_screen_detail {

double W() { return ZelScreenMetrics::screenWidth(); }
double k() { return W() / 375; }
double q() { return ZelScreenMetrics::scaleX(); }

// The 32 entries of 2012-09 .. 2013-12.
const char* const kBuiltIn[][3] = {
    {"2012-09", "2012-09-10", "教师节"}, {"2012-09", "2012-09-30", "中秋节"}, {"2012-10", "2012-10-01", "国庆节"},
    {"2012-10", "2012-10-23", "重阳节"}, {"2012-11", "2012-11-11", "光棍节"}, {"2012-12", "2012-12-24", "平安夜"},
    {"2012-12", "2012-12-25", "圣诞节"}, {"2013-01", "2013-01-01", "元旦"},   {"2013-02", "2013-02-09", "除夕"},
    {"2013-02", "2013-02-10", "春节"},   {"2013-02", "2013-02-14", "情人节"}, {"2013-02", "2013-02-24", "元宵节"},
    {"2013-03", "2013-03-08", "妇女节"}, {"2013-03", "2013-03-13", "二月二"}, {"2013-04", "2013-04-01", "愚人节"},
    {"2013-04", "2013-04-04", "清明节"}, {"2013-05", "2013-05-01", "劳动节"}, {"2013-05", "2013-05-04", "青年节"},
    {"2013-05", "2013-05-12", "母亲节"}, {"2013-06", "2013-06-01", "儿童节"}, {"2013-06", "2013-06-12", "端午节"},
    {"2013-06", "2013-06-16", "父亲节"}, {"2013-07", "2013-07-01", "建党节"}, {"2013-08", "2013-08-01", "建军节"},
    {"2013-08", "2013-08-13", "七夕节"}, {"2013-09", "2013-09-10", "教师节"}, {"2013-09", "2013-09-19", "中秋节"},
    {"2013-10", "2013-10-01", "国庆节"}, {"2013-10", "2013-10-13", "重阳节"}, {"2013-11", "2013-11-11", "光棍节"},
    {"2013-12", "2013-12-24", "平安夜"}, {"2013-12", "2013-12-25", "圣诞节"},
};

constexpr double kSlideDuration = 0.3;

std::string yearText(int year) { return std::to_string(year) + "年"; }

}  // namespace calendar_screen_detail

using namespace calendar_screen_detail;

CalendarViewController::~CalendarViewController() = default;

void CalendarViewController::viewDidDisappear(bool animated) {
    ZelUIViewController::viewDidDisappear(animated);
    // The chooser's backdrop lives in the key window, not in this screen's view.
    if (bgView_ && bgView_->superview()) {
        bgView_->setHidden(true);
        bgView_->removeFromSuperview();
    }
}

double CalendarViewController::contentHeightForMonth(ns::Date referenceDate) {
    return CalendarMonth::numberOfRowsForMonth(referenceDate) == 6 ? 336 : 291;
}

void CalendarViewController::setSelectedDate(std::optional<ns::Date> date) {
    selectedDate_ = date;
    if (calendarView_ && calendarLogic_) {
        // Only marked: a preset date is not the traveller's pick.
        calendarView_->selectButtonForDate(calendarLogic_->distanceOfDateFromCurrentMonth(date) == 0 ? date
                                                                                                     : std::nullopt);
    }
    CalendarViewCache::sharedInstance()->updateSelectedDate(date);
}

CalendarMonthPtr CalendarViewController::makeMonthPage(double x, ns::Date month) {
    const double H = contentHeightForMonth(month);
    return CalendarMonth::createWithFrame(AdaptiveRectMake(x, 0, 320, H + 20 * k()), calendarLogic_, holidayArray_,
                                          isFromTicket_);
}

void CalendarViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    prepareChooserLists();
    auto me = self<CalendarViewController>();
    const ui::ViewPtr& root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    root->setOpaque(true);
    root->setClipsToBounds(false);
    setTitle("日期选择");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &CalendarViewController::onBackButtonClicked)));

    const ns::Date opening = selectedDate_ ? *selectedDate_ : CalendarLogic::dateForToday();
    referenceDate_ = opening;
    calendarLogic_ = CalendarLogic::createWithDelegate(me, opening);
    const double H = contentHeightForMonth(opening);

    holidayDic_ = getHodidayData();
    updateHolidayData();

    auto page = makeMonthPage(0, opening);
    page->selectButtonForDate(selectedDate_);

    gestureView_ = ui::View::createWithFrame(AdaptiveRectMake(0, 0, 320, H + 10 + 20 * k()));
    root->addSubview(gestureView_);
    gestureView_->addSubview(page);
    calendarView_ = page;

    auto logic = calendarLogic_;
    std::weak_ptr<CalendarLogic> weakLogic = logic;
    leftButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    leftButton_->setFrame(AdaptiveRectMake(25, 0, 60, 60));
    leftButton_->setImageEdgeInsets({0, 0, 20, 20});
    leftButton_->setImage(ui::Image::imageNamed("calendar_left.png"), ui::ControlStateNormal);
    zelAddAction(*leftButton_, zelAction(logic, &CalendarLogic::selectPreviousMonth));
    root->addSubview(leftButton_);
    rightButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    rightButton_->setFrame(AdaptiveRectMake(245, 0, 60, 60));
    rightButton_->setImageEdgeInsets({0, 20, 20, 0});
    rightButton_->setImage(ui::Image::imageNamed("calendar_right.png"), ui::ControlStateNormal);
    zelAddAction(*rightButton_, zelAction(logic, &CalendarLogic::selectNextMonth));
    root->addSubview(rightButton_);

    const cg::Rect titleFrame{(W() - 140 * k()) / 2, 0, 140 * k(), 54 * k()};
    auto edit = ui::ImageView::createWithImage(ui::Image::imageNamed("calendar_edit"));
    ZelFrame::setSize(*edit, {12 * k(), 12 * k()});
    ZelFrame::setRight(*edit, titleFrame.origin.x + titleFrame.size.width - 5 * k());
    ZelFrame::setCenterY(*edit, 27 * k());
    root->addSubview(edit);
    titleButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    titleButton_->setFrame(titleFrame);
    titleButton_->setBackgroundColor(ui::Color::clearColor());
    zelAddAction(*titleButton_, zelAction(me, &CalendarViewController::selectYearAndMonth));
    root->addSubview(titleButton_);

    lunarLabel_ = qorinLabel::labelWithRect(AdaptiveRectMake(20, H + 24, 200, 30), std::floor(15 * q()),
                                            qorinColor::hexColor("#5e5e5e"));
    if (ns::Device::current()->systemVersionFloat() >= 8)
        lunarLabel_->setFont(ui::Font::systemFontOfSize(std::floor(15 * q()), ui::FontWeight::Light));
    lunarLabel_->setText(getChineseCalendarWithDate(opening));
    root->addSubview(lunarLabel_);

    lineLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(0, H + 59, W(), 0.5));
    lineLabel_->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    root->addSubview(lineLabel_);

    holidayTableView_ = ui::TableView::createWithFrame(
        AdaptiveRectMake(0, H + 15, 320, root->bounds().size.height - (H + 15)), ui::TableViewStyle::Plain);
    holidayTableView_->setBackgroundColor(ui::Color::clearColor());
    holidayTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The list lies over the lunar label; its rows start below the line.
    holidayTableView_->setContentInset({AdaptiveRectMake(0, 0, 0, 45).size.height, 0, 0, 0});
    holidayTableView_->setDelegate(me);
    holidayTableView_->setDataSource(me);
    root->addSubview(holidayTableView_);

    upGestureRecognizer_ =
        RightGestureRecognizer::createWithTarget(zelGestureAction(logic, &CalendarLogic::selectPreviousMonth));
    downGestureRecognizer_ =
        LeftGestureRecognizer::createWithTarget(zelGestureAction(logic, &CalendarLogic::selectNextMonth));
    gestureView_->addGestureRecognizer(upGestureRecognizer_);
    gestureView_->addGestureRecognizer(downGestureRecognizer_);

    updateButtonAndGestureState();
    if (!bgView_) buildChooser();
}

void CalendarViewController::viewDidUnload() {
    ZelUIViewController::viewDidUnload();
    if (calendarLogic_) calendarLogic_->setCalendarLogicDelegate({});
    calendarLogic_.reset();
    calendarView_.reset();
    calendarViewNew_.reset();
    selectedDate_.reset();
    referenceDate_ = ns::Date();
    leftButton_.reset();
    rightButton_.reset();
    holidayArray_ = ns::Value();
}

void CalendarViewController::onBackButtonClicked() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool CalendarViewController::shouldAutorotateToInterfaceOrientation(int orientation) const {
    if (ns::Device::current()->model().find("iPad") != std::string::npos) return true;
    return orientation == 1;
}

void CalendarViewController::calendarLogicDateSelected(CalendarLogic& logic, std::optional<ns::Date> date) {
    selectedDate_ = date;
    if (calendarView_ && logic.distanceOfDateFromCurrentMonth(date) == 0) calendarView_->selectButtonForDate(date);
    if (auto d = calendarViewControllerDelegate(); d && date) d->calendarViewControllerDateDidChange(*this, *date);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void CalendarViewController::calendarMonthViewDateSelected(ns::Date date) {
    selectedDate_ = date;
    if (auto d = calendarViewControllerDelegate()) d->calendarViewControllerDateDidChange(*this, date);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void CalendarViewController::calendarLogicMonthChangeDirection(CalendarLogic& logic, int months) {
    if (!calendarView_ || !gestureView_) return;
    const double s = months >= 0 ? 320 : -320;
    leftButton_->setUserInteractionEnabled(false);
    rightButton_->setUserInteractionEnabled(false);
    const ns::Date month = logic.referenceDate();
    const double H2 = contentHeightForMonth(month);
    updateHolidayData();

    auto page = makeMonthPage(s, month);
    page->setUserInteractionEnabled(false);
    if (logic.distanceOfDateFromCurrentMonth(selectedDate_) == 0) page->selectButtonForDate(selectedDate_);
    cg::Rect g = gestureView_->frame();
    g.size.height = AdaptiveRectMake(0, 0, 0, H2 + 10).size.height;
    gestureView_->setFrame(g);
    gestureView_->insertSubviewBelowSubview(page, calendarView_.get());
    calendarViewNew_ = page;

    if (isViewLoaded()) {
        auto me = self<CalendarViewController>();
        std::weak_ptr<CalendarViewController> weak = me;
        const double viewHeight = view()->bounds().size.height;
        CalendarMonthPtr current = calendarView_;
        const double dx = -s * q();
        gestureView_->setUserInteractionEnabled(false);
        ui::View::animateWithDuration(
            kSlideDuration, 0, ui::ViewAnimationOptionCurveEaseInOut,
            [this, current, page, H2, viewHeight, dx] {
                lunarLabel_->setFrame(AdaptiveRectMake(20, H2 + 24, 200, 30));
                lineLabel_->setFrame(AdaptiveRectMake(0, H2 + 59, W(), 0.5));
                holidayTableView_->setFrame(AdaptiveRectMake(0, H2 + 15, 320, viewHeight - (H2 + 15)));
                for (const CalendarMonthPtr& p : {current, page}) {
                    cg::Rect f = p->frame();
                    f.origin.x += dx;
                    p->setFrame(f);
                }
            },
            [weak](bool) {
                if (auto c = weak.lock()) c->animationMonthSlideComplete();
            });
    } else {
        animationMonthSlideComplete();
    }
}

void CalendarViewController::animationMonthSlideComplete() {
    if (!calendarViewNew_) return;
    if (calendarView_) calendarView_->removeFromSuperview();
    calendarView_ = calendarViewNew_;
    calendarViewNew_.reset();
    if (isFromTicket_) updateButtonAndGestureState();
    leftButton_->setUserInteractionEnabled(true);
    rightButton_->setUserInteractionEnabled(true);
    calendarView_->setUserInteractionEnabled(true);
    gestureView_->setUserInteractionEnabled(true);
}

CalendarViewController::YearMonth CalendarViewController::yearAndMonthOfText(const std::string& text) {
    // "yyyy年M月": four digits, "年" (3 bytes), then one or two digits.
    YearMonth out;
    out.year = ns::Value(text.substr(0, std::min<std::size_t>(4, text.size()))).intValue();
    if (text.size() > 7) out.month = ns::Value(text.substr(7)).intValue();
    return out;
}

CalendarViewController::YearMonth CalendarViewController::referenceYearAndMonth() const {
    if (!calendarLogic_) return {};
    return yearAndMonthOfText(private_::stringWithDate(calendarLogic_->referenceDate(), "yyyy年M月"));
}

void CalendarViewController::updateButtonAndGestureState() {
    if (!leftButton_ || !rightButton_ || !upGestureRecognizer_ || !downGestureRecognizer_) return;
    if (!isFromTicket_) {
        leftButton_->setEnabled(true);
        rightButton_->setEnabled(true);
        upGestureRecognizer_->setEnabled(true);
        downGestureRecognizer_->setEnabled(true);
        return;
    }
    const YearMonth ym = referenceYearAndMonth();
    if (ym.year == currentYear_) {
        rightButton_->setEnabled(true);
        downGestureRecognizer_->setEnabled(true);
        const bool back = ym.month > currentMonth_;
        leftButton_->setEnabled(back);
        upGestureRecognizer_->setEnabled(back);
    } else if (ym.year == currentYear_ + 1) {
        leftButton_->setEnabled(true);
        upGestureRecognizer_->setEnabled(true);
        const bool on = ym.month < currentMonth_;
        rightButton_->setEnabled(on);
        downGestureRecognizer_->setEnabled(on);
    }
}

// ---- holidays and the lunar date ----

ns::Value CalendarViewController::builtInHolidayTable() {
    ns::Value table = ns::Value::emptyDictionary();
    for (const auto& e : kBuiltIn) {
        ns::Value& month = table.mutableDictionary()[e[0]];
        month.mutableArray().push_back(ns::Value::dictionary({{e[1], ns::Value(e[2])}}));
    }
    return table;
}

ns::Value CalendarViewController::getHodidayData() {
    const std::string path = ns::pathByAppending(ns::Bundle::mainBundle()->bundlePath(), "calendar_holiday.plist");
    if (auto read = ns::readPropertyListFromFile(path); read && read->isDictionary()) return *read;
    // The bundle is the program's own: the table is used, not written there.
    return builtInHolidayTable();
}

void CalendarViewController::updateHolidayData() {
    if (calendarLogic_) {
        const ns::Value& entries = holidayDic_[private_::stringWithDate(calendarLogic_->referenceDate(), "yyyy-MM")];
        holidayArray_ = entries.isArray() ? entries : ns::Value();
    }
    if (holidayTableView_) holidayTableView_->reloadData();
}

std::string CalendarViewController::getChineseCalendarWithDate(ns::Date date) {
    const ns::DateComponents c = ns::Calendar(ns::Calendar::Identifier::Chinese).components(date);
    // A leap month reads as the month it repeats.
    return ns::Calendar::chineseMonthName(c.month) + ns::Calendar::chineseDayName(c.day);
}

long CalendarViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(holidayArray_.count());
}

ui::TableViewCellPtr CalendarViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    static const std::string kIdentifier = "CellIdentifier";
    ui::TableViewCellPtr cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, kIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(std::floor(16 * q())));
    const ns::Value& entry = holidayArray_[static_cast<std::size_t>(indexPath.row)];
    std::string text;
    if (entry.isDictionary() && !entry.asDictionary().empty()) {
        const auto& [date, name] = *entry.asDictionary().begin();
        text = "  " + date + "  " + name.stringValue();
    }
    cell->textLabel()->setText(text);
    return cell;
}

std::optional<double> CalendarViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 36;
}

// ---- the year-and-month chooser ----

void CalendarViewController::prepareChooserLists() {
    yearAry_.clear();
    isFirstRow_ = true;
    const YearMonth now = yearAndMonthOfText(private_::stringWithDate(ns::Date::now(), "yyyy年M月"));
    currentYear_ = now.year;
    currentMonth_ = now.month;
    if (isFromTicket_) {
        yearAry_ = {yearText(currentYear_), yearText(currentYear_ + 1)};
    } else if (currentYear_ >= 2010) {
        for (int y = 2011; y <= currentYear_ + 1; ++y) yearAry_.push_back(yearText(y));
    }
}

void CalendarViewController::buildChooser() {
    const double w = W(), kk = k();
    auto me = self<CalendarViewController>();
    bgView_ = ui::View::createWithFrame({0, 0, w, ZelScreenMetrics::screenHeight()});
    bgView_->setBackgroundColor(qorinColor::colorWithAlphaString("000000", 0.3));
    bgView_->setAlpha(0);
    bgView_->setHidden(true);

    auto box = ui::View::createWithFrame({42 * kk, 190 * kk, w - 84 * kk, 325 * kk});
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer()->setCornerRadius(4);
    box->setClipsToBounds(true);
    bgView_->addSubview(box);

    auto title = ui::Label::createWithFrame(cg::RectZero);
    title->setText("选择年月");
    title->setBackgroundColor(ui::Color::clearColor());
    title->setTextColor(qorinColor::hexColor("5e5e5e"));
    title->setFont(ui::Font::systemFontOfSize(std::floor(17 * kk)));
    title->sizeToFit();
    ZelFrame::setTop(*title, 20 * kk);
    ZelFrame::setCenterX(*title, box->frame().size.width / 2);
    box->addSubview(title);

    picker_ = ui::PickerView::createWithFrame({0, 50 * kk, 292 * kk, 230 * kk});
    picker_->setBackgroundColor(ui::Color::whiteColor());
    picker_->setDelegate(me);
    picker_->setDataSource(me);
    picker_->setShowsSelectionIndicator(true);
    box->addSubview(picker_);

    const double buttonTop = picker_->frame().origin.y + picker_->frame().size.height;
    auto makeButton = [&](const char* text, double x, ZelAction action) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, buttonTop, 146 * kk, 47 * kk});
        b->setBackgroundColor(ui::Color::whiteColor());
        b->setTitle(std::string(text), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor("157efb"), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(std::floor(17 * kk)));
        zelAddAction(*b, std::move(action));
        box->addSubview(b);
        return b;
    };
    auto cancel =
        makeButton("取消", picker_->frame().origin.x, zelAction(me, &CalendarViewController::selectCancleBtn));
    makeButton("确定", 146 * kk, zelAction(me, &CalendarViewController::selectOtherMonth));

    auto line = ui::View::createWithFrame({0, picker_->frame().size.height - 1, picker_->frame().size.width, 0.5 * kk});
    line->setBackgroundColor(qorinColor::hexColor("ededed"));
    picker_->addSubview(line);
    auto divider = ui::View::createWithFrame({146 * kk, 0, 0.5 * kk, 47 * kk});
    divider->setBackgroundColor(qorinColor::hexColor("ededed"));
    cancel->addSubview(divider);
}

int CalendarViewController::monthForRow(long row) const {
    const int r = static_cast<int>(row);
    if (isFromTicket_ && isFirstRow_) return currentMonth_ + r;
    return r + 1;
}

void CalendarViewController::markRow(long row, long component, const char* color) {
    if (!picker_) return;
    if (auto label = std::dynamic_pointer_cast<ui::Label>(picker_->viewForRow(row, component)))
        label->setTextColor(qorinColor::hexColor(color));
}

void CalendarViewController::selectYearAndMonth() {
    if (!bgView_ || !picker_ || yearAry_.empty()) return;
    const YearMonth ym = referenceYearAndMonth();
    // The arrows page past the year list outside ticket mode: the shown year
    // joins the list, so that 确定 without a choice keeps the page.
    if (!isFromTicket_) {
        while (ym.year < ns::Value(yearAry_.front()).intValue())
            yearAry_.insert(yearAry_.begin(), yearText(ns::Value(yearAry_.front()).intValue() - 1));
        while (ym.year > ns::Value(yearAry_.back()).intValue())
            yearAry_.push_back(yearText(ns::Value(yearAry_.back()).intValue() + 1));
    }
    const int g = ns::Value(yearAry_.front()).intValue();
    // A month outside the year list starts the wheel at its nearest end.
    const long lastRow = static_cast<long>(yearAry_.size()) - 1;
    row_ = std::clamp<long>(ym.year - g, 0, lastRow);
    if (isFromTicket_) isFirstRow_ = row_ == 0;
    picker_->reloadAllComponents();
    picker_->selectRow(row_, 0, false);
    markRow(row_, 0, "53ab3a");
    long monthRow = isFromTicket_ && isFirstRow_ ? ym.month - currentMonth_ : ym.month - 1;
    monthRow = std::clamp<long>(monthRow, 0, std::max<long>(0, picker_->numberOfRowsInComponent(1) - 1));
    picker_->selectRow(monthRow, 1, false);
    markRow(monthRow, 1, "53ab3a");
    month_ = std::to_string(monthForRow(monthRow));
    year_ = std::to_string(ns::Value(yearAry_[static_cast<std::size_t>(row_)]).intValue());

    if (auto window = ui::Application::sharedApplication()->keyWindow()) window->addSubview(bgView_);
    if (bgView_->isHidden()) {
        bgView_->setAlpha(0);
        bgView_->setHidden(false);
        ui::View::animateWithDuration(0.3, [bg = bgView_] { bg->setAlpha(1); });
    }
}

void CalendarViewController::selectOtherMonth() {
    figureOutMonthsWithYear(ns::Value(year_).intValue(), ns::Value(month_).intValue());
}

void CalendarViewController::closeChooser(std::function<void()> then) {
    if (!bgView_) return;
    bgView_->setAlpha(1);
    ui::ViewPtr bg = bgView_;
    ui::View::animateWithDuration(
        0.3, [bg] { bg->setAlpha(0); },
        [bg, then = std::move(then)](bool) {
            bg->setHidden(true);
            bg->removeFromSuperview();
            if (then) then();
        });
}

void CalendarViewController::figureOutMonthsWithYear(int y, int m) {
    const YearMonth ref = referenceYearAndMonth();
    if (y == ref.year && m == ref.month) {
        selectCancleBtn();
        return;
    }
    count_ = m + (y - ref.year) * 12 - ref.month;
    std::weak_ptr<CalendarLogic> logic = calendarLogic_;
    const int n = count_;
    closeChooser([logic, n] {
        if (auto l = logic.lock()) l->selectOtherMonth(n);
    });
}

void CalendarViewController::selectCancleBtn() { closeChooser(nullptr); }

long CalendarViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 2; }

long CalendarViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) {
    if (component == 0) return static_cast<long>(yearAry_.size());
    if (!isFromTicket_) return 12;
    return isFirstRow_ ? 13 - currentMonth_ : currentMonth_;
}

std::optional<double> CalendarViewController::pickerViewWidthForComponent(ui::PickerView&, long) { return 146 * k(); }

std::optional<double> CalendarViewController::pickerViewRowHeightForComponent(ui::PickerView&, long) {
    return 54 * k();
}

ui::ViewPtr CalendarViewController::pickerViewViewForRow(ui::PickerView&, long row, long component, ui::ViewPtr) {
    const double kk = k();
    auto label = ui::Label::createWithFrame({0, 0, 146 * kk, 54 * kk});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(std::floor(20 * kk)));
    label->setTextColor(qorinColor::hexColor("5e5e5e"));
    if (component == 0)
        label->setText(row >= 0 && row < static_cast<long>(yearAry_.size()) ? yearAry_[static_cast<std::size_t>(row)]
                                                                            : std::string());
    else
        label->setText(std::to_string(monthForRow(row)) + "月");
    return label;
}

void CalendarViewController::pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) {
    if (component == 1) {
        month_ = std::to_string(monthForRow(row));
    } else if (row >= 0 && row < static_cast<long>(yearAry_.size())) {
        year_ = yearAry_[static_cast<std::size_t>(row)];
        if (isFromTicket_) {
            isFirstRow_ = row == 0;
            if (row != row_) {
                pickerView.reloadAllComponents();
                pickerView.selectRow(0, 1, false);
                markRow(0, 1, "52ab3a");
                month_ = std::to_string(isFirstRow_ ? currentMonth_ : 1);
            }
            row_ = row;
        }
    }
    markRow(row, component, "53ab3a");
}
