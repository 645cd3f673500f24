/*
 * Builds a drawer that slides down from the top edge and fills a table with ready-made message
 * bubbles. build lays out the views at full size, moves the drawer to its closed position,
 * subscribes to the matching notice and loads the messages. messageListRefresh then turns stored
 * messages into the bubbles vector, which the table callbacks read by row. Whether the drawer is
 * open is not stored anywhere; it follows from the frame's vertical position.
 */
#include "app/subscription/FlightMessageDrawerView.h"

#include <cstdio>

#include "ZelCore/Categories/NSString+private.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/FlightMessageHelper.h"
#include "app/storage/TripMessageHelper.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+resizableImage.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/Date.h"
#include "ns/NotificationCenter.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/StringDrawing.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(FlightMessageDrawerView)

namespace message_drawer {
// With kTextLeft at 26 the text ends at 246, which leaves 14 points to the right edge of the
// 260-point bubble.
constexpr double kTextWidth = 220;
constexpr double kLineStep = 18;
constexpr double kBubbleWidth = 260;
constexpr double kTextLeft = 26;
constexpr double kTextTop = 34;
constexpr const char* kFlightNotice = "flightMessageUpdateNotice";
constexpr const char* kTripNotice = "tripMessageUpdateNotice";

struct Message {
    std::string content;
    long long createTime = 0;
};

// The length in bytes of the UTF-8 character starting at text[i].
std::size_t charLength(const std::string& text, std::size_t i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for ASCII without this
    // cast.
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE6 is below 0xF0 but not below 0xE0, so it starts a 3-byte
    // character.
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Clipped to what is left, so a 3-byte lead in the last position yields 1 and the caller's
    // index ends exactly at size().
    return std::min(n, text.size() - i);
}

ui::LabelPtr label(const cg::Rect& r, double size, const std::string& text, ui::Color colour) {
    auto l = ui::Label::create();
    l->setFrame(r);
    l->setFont(ui::Font::systemFontOfSize(size));
    l->setTextColor(colour);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(text);
    return l;
}
}  // namespace message_drawer

namespace md = message_drawer;

// The order matters: build reads type to pick its notification and paramsDic to load messages, so
// both are set first. It also takes a shared pointer to the view itself, which requires that
// make_shared has finished; a constructor could not do this work.
std::shared_ptr<FlightMessageDrawerView> FlightMessageDrawerView::createWithFrame(const cg::Rect& frame,
                                                                                  ns::Value params, long type) {
    auto v = std::make_shared<FlightMessageDrawerView>();
    v->paramsDic = std::move(params);
    v->type = type;
    v->initWithFrame(frame);
    v->build(frame);
    return v;
}

FlightMessageDrawerView::~FlightMessageDrawerView() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    // The table may be retained elsewhere and outlive the drawer, so its links back are cleared.
    if (tableView) {
        tableView->setDataSource({});
        tableView->setDelegate({});
    }
}

// The bottom edge lands at 24 points, the height of the strip: a 400-point drawer gets y = 25 - 1
// - 400 = -376. Only y changes, so the result is the same whether the drawer is open or closed
// now.
cg::Rect FlightMessageDrawerView::closedFrame() const {
    auto f = frame();
    return {f.origin.x, 25 - 1 - f.size.height, f.size.width, f.size.height};
}

bool FlightMessageDrawerView::isOpen() const { return frame().origin.y >= 0; }

void FlightMessageDrawerView::build(const cg::Rect& frame) {
    const double w = frame.size.width, h = frame.size.height;
    auto me = self<FlightMessageDrawerView>();
    setBackgroundColor(qorinColor::hexColor("#cdcdce"));
    setClipsToBounds(true);
    auto line = ui::View::create();
    // Runs left of the bubbles, which start at x = 50, and shows through because the table and its
    // cells are clear.
    line->setFrame({40, 0, 2, h - kStrip});
    line->setBackgroundColor(qorinColor::hexColor("0xa9a9a9"));
    addSubview(line);
    tableView = ui::TableView::create();
    tableView->initWithFrame({0, 0, w, h - kStrip}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clearColor());
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    addSubview(tableView);
    auto bar = ui::View::create();
    bar->setFrame({0, h - kStrip, w, kStrip});
    bar->setBackgroundColor(qorinColor::hexColor("#76bc55").colorWithAlphaComponent(0.9));
    addSubview(bar);
    titleLabel = md::label({0, 0, w, kStrip}, 15, "", ui::Color::whiteColor());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    bar->addSubview(titleLabel);
    arrowView = ui::ImageView::create();
    arrowView->setFrame({w - 30, 4, 16, 16});
    bar->addSubview(arrowView);
    // The strip is easy to hit: the button reaches above it.
    pullButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The strip is 24 of these 75 points. Added after the table, the button also takes the taps on
    // the table's lowest 51 points while the drawer is open.
    pullButton->setFrame({0, h - 75, w, 75});
    zelAddAction(*pullButton, zelAction(me, &FlightMessageDrawerView::pullMessageList));
    addSubview(pullButton);
    std::weak_ptr<FlightMessageDrawerView> weak = me;
    // Each direction gets its own recognizer, and both toggle: the direction of the swipe does not
    // decide whether the drawer opens or closes.
    for (auto direction : {ui::SwipeGestureRecognizerDirectionUp, ui::SwipeGestureRecognizerDirectionDown}) {
        auto swipe =
            ui::SwipeGestureRecognizer::createWithAction<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->pullMessageList();
            });
        swipe->setDirection(direction);
        addGestureRecognizer(swipe);
    }
    // Moved only after the children are in place, since they are laid out from the full frame
    // passed in.
    setFrame(closedFrame());
    showArrow(false);
    ns::NotificationCenter::defaultCenter()->addObserver(std::weak_ptr<ns::Object>(me),
                                                         type == 1 ? md::kFlightNotice : md::kTripNotice,
                                                         [weak](const ns::Notification&) {
                                                             if (auto s = weak.lock()) s->messageListRefresh();
                                                         });
    // The notice reports only later changes, so messages already stored are loaded here.
    messageListRefresh();
}

void FlightMessageDrawerView::showArrow(bool up) {
    arrowView->setImage(ui::Image::imageNamed(up ? "message_whitearrow_up.png" : "message_whitearrow_down.png"));
}

// Derives the new state from the current position and slides there in half a second. The arrow
// changes at once, without waiting for the animation.
void FlightMessageDrawerView::pullMessageList() {
    const bool open = !isOpen();
    auto target = frame();
    target.origin.y = open ? 0 : closedFrame().origin.y;
    auto me = self<FlightMessageDrawerView>();
    ui::View::animateWithDuration(0.5, [me, target] { me->setFrame(target); });
    showArrow(open);
}

// Flights show the company name as it is, even when empty. Trips show "--" without a company, and
// otherwise add a known number in brackets: "Air" and "X12" become "Air(X12)".
std::string FlightMessageDrawerView::heading() const {
    const std::string corp = flightsearch::str(paramsDic["corpName"]);
    if (type == 1) return corp;
    if (corp.empty()) return "--";
    const std::string number = flightsearch::str(paramsDic["flightNo"]);
    return number.empty() ? corp : corp + "(" + number + ")";
}

// Fills each line greedily, measuring one character at a time in the 12-point font that
// messageView draws with; the two sizes must agree or lines would be cut off. If each character is
// 12 wide, 18 of them take 216 of the 220 points and the 19th starts a new line. A line break
// always closes the current line, so a blank line in the text is kept, but a final break adds
// none.
std::vector<std::string> FlightMessageDrawerView::assembleMessage(const std::string& content) {
    std::vector<std::string> lines;
    auto font = ui::Font::systemFontOfSize(12);
    std::string line;
    double width = 0;
    for (std::size_t i = 0; i < content.size();) {
        const std::size_t n = md::charLength(content, i);
        const std::string ch = content.substr(i, n);
        i += n;
        if (ch == "\n") {
            lines.push_back(line);
            line.clear();
            width = 0;
            continue;
        }
        const double cw = ui::sizeWithFont(ch, *font).width;
        // The test for an empty line lets a character wider than the limit stand alone instead of
        // producing a blank line before it.
        if (width + cw > md::kTextWidth && !line.empty()) {
            lines.push_back(line);
            line.clear();
            width = 0;
        }
        line += ch;
        width += cw;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

ui::ViewPtr FlightMessageDrawerView::messageView(const std::string& content, const std::string& airCorp,
                                                 long long updateTime) const {
    const auto lines = assembleMessage(content);
    // The height grows with the text: three lines give 34 + 3 * 18 + 10 = 98 points. The table
    // later takes its row height from this frame.
    const double height = md::kTextTop + static_cast<double>(lines.size()) * md::kLineStep + 10;
    auto bubble = ui::View::create();
    bubble->setFrame({50, 0, md::kBubbleWidth, height});
    auto border = ui::ImageView::create();
    border->setFrame({0, 0, md::kBubbleWidth, height});
    // If the image is missing, the bubble is still built, only without a border. The insets of 40
    // keep the corners unstretched at any height.
    if (auto image = ui::Image::imageNamed("MessageBorder.png"))
        border->setImage(resizableImage::customizeResizeableImageWithCapInsets(*image, {40, 40, 40, 40}));
    bubble->addSubview(border);
    auto icon = ui::ImageView::create();
    icon->setFrame({md::kTextLeft - 2, 8, 14, 14});
    icon->setImage(ui::Image::imageNamed("Message_paopao.png"));
    bubble->addSubview(icon);
    const auto grey = qorinColor::hexColor("0xa9a9a9");
    bubble->addSubview(md::label({md::kTextLeft + 16, 8, 120, 14}, 11, airCorp, grey));
    // The time is taken as seconds since 1970, so a value in milliseconds would have to be divided
    // first.
    const std::string when =
        "更新于" + private_::stringWithDate(ns::Date::dateWithTimeIntervalSince1970(static_cast<double>(updateTime)),
                                            "yyyy-MM-dd HH:mm");
    auto time = md::label({md::kBubbleWidth - 110, 9, 100, 12}, 9, when, grey);
    time->setTextAlignment(ui::TextAlignment::Right);
    bubble->addSubview(time);
    double y = md::kTextTop;
    for (const auto& l : lines) {
        bubble->addSubview(
            md::label({md::kTextLeft, y, md::kTextWidth, md::kLineStep}, 12, l, qorinColor::hexColor("#484848")));
        y += md::kLineStep;
    }
    return bubble;
}

// Rebuilds everything from storage on each call. Flights are looked up by number, both ends and
// date, trips by their id, and a lookup without a result counts as an empty list.
void FlightMessageDrawerView::messageListRefresh() {
    std::vector<md::Message> messages;
    if (type == 1) {
        auto stored = FlightMessageHelper().querryMessageByFlightNo(
            flightsearch::str(paramsDic["flightNo"]), flightsearch::str(paramsDic["flightDep"]),
            flightsearch::str(paramsDic["flightArr"]), flightsearch::str(paramsDic["flightDate"]));
        for (const auto& m : stored.value_or(FlightMessageHelper::MessageList{}))
            messages.push_back({m->messageContent.value_or(""), m->createTime});
    } else {
        auto stored = TripMessageHelper().querryMessageByTid(paramsDic["tripId"].longLongValue());
        for (const auto& m : stored.value_or(TripMessageHelper::MessageList{}))
            messages.push_back({m->messageContent.value_or(""), m->createTime});
    }
    bubbles.clear();
    const std::string corp = heading();
    for (const auto& m : messages)
        if (!m.content.empty()) bubbles.push_back(messageView(m.content, corp, m.createTime));
    // Filled only when there are bubbles, and read below under the same condition. The text takes
    // 14 bytes around at most 20 digits, plus the terminator, so 48 is enough.
    char title[48];
    if (!bubbles.empty())
        std::snprintf(title, sizeof title, "消息(共%lu条)", static_cast<unsigned long>(bubbles.size()));
    titleLabel->setText(bubbles.empty() ? (type == 1 ? "暂无航班消息" : "暂无行程消息") : std::string(title));
    // Comes last because the table asks for row count, cells and heights from the finished vector.
    tableView->reloadData();
}

// Makes a new cell per request instead of reusing one. The bubble itself lives in the vector, and
// adding it here moves it out of any earlier cell, since a view has one parent at a time.
ui::TableViewCellPtr FlightMessageDrawerView::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < bubbles.size()) cell->contentView()->addSubview(bubbles[row]);
    return cell;
}

std::optional<double> FlightMessageDrawerView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    // The extra 2 points separate neighbouring bubbles. A row past the end gets height 0, matching
    // the blank cell it is given.
    return row < bubbles.size() ? bubbles[row]->frame().size.height + 2 : 0;
}
