/*
 * Turns the server's seat map, an array of decks made of rows of cells, into scrollable seat grids
 * and keeps track of which passenger holds which seat. updateSeat builds one SeatFloor per deck,
 * in deck order, so that a floor and its raw data share an index. Passengers are added after that,
 * because addUser looks for a reserved seat among the seats already drawn. The passenger list and
 * the held-seat list run in parallel and change together. A touch goes through seatClicked, which
 * updates the held seat and reports the raw cell to the action.
 */
#include "app/checkin/SelectSeatView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Device.h"
#include "ns/Log.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(SelectSeatView)
ZEL_DEFINE_CLASS(SeatFloor)

namespace select_seat_view_detail {

// Strips white space from both ends; a value that is not a string gives an empty result.
std::string trimmed(const ns::Value& v) {
    std::string s = v.isString() ? v.stringValue() : std::string();
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // plain char can yield for non-ASCII bytes.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string text(const ns::Value& v) { return v.isString() ? v.stringValue() : std::string(); }

// Rows of a deck, its header row included, within the bound.
std::size_t rowCount(const ns::Value& deck) {
    if (!deck.isArray()) return 0;
    // The extra one is for the header row at index 0, which does not count against kMaxRows.
    return std::min(deck.asArray().size(), SelectSeatView::kMaxRows + 1);
}

const ns::Value& rowAt(const ns::Value& deck, std::size_t i) { return deck[i]; }

std::size_t cellCount(const ns::Value& row) { return row.isArray() ? row.asArray().size() : 0; }

// The last place drawn: cell n - 2, within the bound.
std::size_t lastPlace(const ns::Value& row) {
    const std::size_t n = cellCount(row);
    // Cell 0 describes the row and the last cell is not drawn, so a row of 9 cells has places 1 to
    // 7. Fewer than 3 cells give 0, which makes the callers' loops from 1 run zero times and keeps
    // the unsigned n - 2 from wrapping.
    if (n < 3) return 0;
    return std::min(n - 2, SelectSeatView::kMaxPlaces);
}

// Cell 0 of the row marks an exit. The symbol is compared untrimmed, unlike those of the places.
bool isExit(const ns::Value& row) { return text(row[0]["seatSymbol"]) == "E"; }

}  // namespace select_seat_view_detail

void SelectSeatView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    curUserIndex_ = 0;
    curFloor_ = 0;
}

double SelectSeatView::placeWidth(const ns::Value& cell) {
    return select_seat_view_detail::trimmed(cell["seatSymbol"]) == "=" ? kAisleWidth : kSeatWidth;
}

// Gives the factor by which buildFloor multiplies each place's width. With edges at 100, 200 and
// 300 and a room of 290, the first edge beyond the room is 300, so the factor is 290 / 300, about
// 0.97, and that place then ends exactly at 290. If the factor would fall below kLeastFit, the
// widths stay unscaled and the grid scrolls sideways.
double SelectSeatView::placeFit(const ns::Value& deck, double room) {
    using namespace select_seat_view_detail;
    // The place edges of the widest row.
    std::vector<double> edges;
    for (std::size_t i = 1; i < rowCount(deck); ++i) {
        const ns::Value& row = rowAt(deck, i);
        if (cellCount(row) <= 1 || isExit(row)) continue;
        std::vector<double> e;
        double x = 0;
        for (std::size_t j = 1; j <= lastPlace(row); ++j) e.push_back(x += placeWidth(row[j]));
        // The widest row is the one whose last edge lies furthest right, which need not be the one
        // with the most places, as aisles have a width of their own.
        if (!e.empty() && (edges.empty() || e.back() > edges.back())) edges = std::move(e);
    }
    // The first place that the view's edge would cut ends at the edge instead.
    for (double edge : edges)
        if (edge > room) return room / edge >= kLeastFit ? room / edge : 1;
    return 1;
}

// An aisle, a blank symbol or type Z gets no control, but buildFloor still leaves its width free.
bool SelectSeatView::isSeat(const ns::Value& cell) {
    using namespace select_seat_view_detail;
    if (!cell.isDictionary()) return false;
    const std::string symbol = trimmed(cell["seatSymbol"]);
    return symbol != "=" && !symbol.empty() && text(cell["seatType"]) != "Z";
}

void SelectSeatView::updateSeat(const ns::Value& decks) {
    using namespace select_seat_view_detail;
    // Anything but an array is replaced by an empty one, so asArray below can be called without a
    // check.
    arySeat_ = decks.isArray() ? decks : ns::Value::emptyArray();
    // Loops over a copy, since removing a view changes the list being walked.
    for (const auto& sub : std::vector<ui::ViewPtr>(subviews())) sub->removeFromSuperview();
    aryFloor_.clear();
    segment_ = nullptr;
    kvSegment_ = nullptr;
    curFloor_ = 0;
    setBackgroundColor(ui::Color::colorWithWhite(1, 0.5));

    std::size_t deckCount = arySeat_.asArray().size();
    if (deckCount > kMaxDecks) {
        ns::logWarning("seat map: %zu decks, only %zu drawn\n", deckCount, kMaxDecks);
        deckCount = kMaxDecks;
    }
    const double W = bounds().size.width, H = bounds().size.height;
    // A single deck takes the whole view and gets no deck switch.
    if (deckCount < 2) {
        auto container = ui::View::createWithFrame(bounds());
        addSubview(container);
        buildFloor(0, container);
        return;
    }
    const cg::Rect switchFrame{(W - 160) / 2, 10, 160, 30};
    auto me = self<SelectSeatView>();
    kvSegment_ = KVSegmentControl::createWithFrame(switchFrame, me, 0);
    addSubview(kvSegment_);
    if (ns::Device::current()->systemVersionFloat() >= 7) {
        // From system version 7 the standard segmented control takes the same frame, and the
        // custom one stays in place but hidden.
        kvSegment_->setHidden(true);
        segment_ = ui::SegmentedControl::createWithItems({"下层", "上层"});
        segment_->setFrame(switchFrame);
        segment_->setSelectedSegmentIndex(0);
        segment_->setTintColor(qorinColor::hexColor("#53ab3a"));
        segment_->addTarget(me, &SelectSeatView::segmentAction, ui::ControlEventValueChanged);
        addSubview(segment_);
    }
    for (std::size_t d = 0; d < deckCount; ++d) {
        // The switch ends at y 40, so the decks start just below it. They all share one area, and
        // only deck 0 starts visible.
        auto container = ui::View::createWithFrame({0, 41, W, H - 41});
        container->setHidden(d != 0);
        addSubview(container);
        buildFloor(d, container);
    }
}

void SelectSeatView::buildFloor(std::size_t d, const ui::ViewPtr& container) {
    using namespace select_seat_view_detail;
    const ns::Value& deck = arySeat_[d];
    auto floor = SeatFloor::create();
    floor->floor = container;
    // The position in this list must equal the deck's index in arySeat_, because cellAt is called
    // with the same number.
    aryFloor_.push_back(floor);
    const double w = container->bounds().size.width, h = container->bounds().size.height;
    auto me = self<SelectSeatView>();

    const std::size_t R = rowCount(deck);
    if (deck.isArray() && deck.asArray().size() > R && !loggedCut_) {
        ns::logWarning("seat map: deck %zu has %zu rows, only %zu drawn\n", d, deck.asArray().size() - 1, kMaxRows);
        loggedCut_ = true;
    }

    // The 30 taken off is the width of the row-number bar at the left.
    const double fit = placeFit(deck, w - 30);

    // The seat grid.
    auto grid = ui::View::createWithFrame(cg::RectZero);
    double gridWidth = 0;
    for (std::size_t i = 1; i < R; ++i) {
        const ns::Value& row = rowAt(deck, i);
        // A skipped row still takes up its height, as y is worked out from i, so the rows stay
        // level with their numbers in the left bar.
        if (cellCount(row) <= 1 || isExit(row)) continue;
        // The check above guarantees at least 2 cells, so this unsigned subtraction cannot wrap.
        // loggedCut_ limits the warnings about cut rows and places to one.
        if (cellCount(row) - 2 > kMaxPlaces && !loggedCut_) {
            ns::logWarning("seat map: row %zu has %zu places, only %zu drawn\n", i, cellCount(row) - 2, kMaxPlaces);
            loggedCut_ = true;
        }
        double x = 0;
        for (std::size_t j = 1; j <= lastPlace(row); ++j) {
            const ns::Value& cell = row[j];
            const double width = placeWidth(cell) * fit;
            if (isSeat(cell)) {
                auto seat = SeatControl::createWithFrameSeatType({x, (i - 1.0) * kRowHeight, width, kRowHeight},
                                                                 text(cell["seatType"]));
                seat->row = static_cast<long>(i);
                seat->col = static_cast<long>(j);
                // Row 12, place 3 gives 1203. The tag is the key in floor->seats and
                // findReservedSeat computes it the same way, so the two formulas must change
                // together. Place numbers have to stay below 100 for tags to be unique.
                seat->setTag(seat->row * 100 + seat->col);
                seat->addTarget(me, &SelectSeatView::seatClicked, ui::ControlEventTouchUpInside);
                // The preselected look is given only while the current passenger is number 0. It
                // does not make that passenger the seat's holder.
                if (curUserIndex_ == 0 && !selectedSeatNum_.empty() && text(cell["seatNum"]) == selectedSeatNum_)
                    seat->setSelectedSeatWithUserIndex(0);
                grid->addSubview(seat);
                floor->seats[seat->tag()] = seat;
            }
            // Advances for aisles and gaps too, otherwise the seats after them would slide out of
            // their columns.
            x += width;
        }
        gridWidth = std::max(gridWidth, x);
    }
    const double gridHeight = R > 1 ? (R - 1.0) * kRowHeight : 0;
    auto scroll = ui::ScrollView::createWithFrame({30, 30, w - 30, h - 30});
    scroll->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(me));
    // With w at 320 and a grid 250 wide, the room is 290 and the grid starts at 20. A grid that
    // fills the room or is wider starts at 0.
    const double gridX = gridWidth < w - 30 ? (w - 30 - gridWidth) / 2 : 0;
    grid->setFrame({gridX, 0, gridWidth, gridHeight});
    scroll->addSubview(grid);
    // The content is made taller than the grid so that the last rows can be scrolled up from the
    // bottom edge. On a screen 375 wide and at least 667 high, m is about 70.3, which adds about
    // 140.3 in all.
    const double m = ZelScreenMetrics::screenHeight() < 667 ? 60 : ZelScreenMetrics::screenWidth() * 60 / 320;
    scroll->setContentSize({gridWidth, gridHeight + 70 + m});
    container->addSubview(scroll);
    floor->scrollView = scroll;
    floor->grid = grid;
    floor->gridX = gridX;

    // The column labels, over the grid's own columns.
    auto topHolder = ui::View::createWithFrame({30, 0, w - 30, 30});
    // The bar is moved as the grid scrolls, and clipping keeps its labels from being drawn over
    // the row-number column.
    topHolder->setClipsToBounds(true);
    auto topBar = ui::View::createWithFrame({gridX, 0, gridWidth, 30});
    topHolder->addSubview(topBar);
    // The labels come from header row 0, but the widths come from the first row that is not an
    // exit, since an exit row has no usual places. If all rows are exits the last one is taken,
    // and 0 means that the deck has no rows below its header.
    std::size_t model = 0;
    for (std::size_t i = 1; i < R; ++i) {
        model = i;
        if (!isExit(rowAt(deck, i))) break;
    }
    if (model > 0 && cellCount(rowAt(deck, model)) > 2) {
        const ns::Value& row = rowAt(deck, model);
        const ns::Value& header = rowAt(deck, 0);
        double x = 0;
        for (std::size_t j = 1; j <= lastPlace(row); ++j) {
            // Must be the same width formula as in the grid, or the labels drift away from their
            // columns.
            const double width = placeWidth(row[j]) * fit;
            const std::string label = trimmed(header[j]["seatSymbol"]);
            if (!label.empty())
                topBar->addSubview(checkinViews::label({x, 0, width, 30}, 12, "#454545", label, ui::TextAlignment::Center));
            x += width;
        }
    }
    container->addSubview(topHolder);
    floor->topBar = topBar;

    // The row numbers and exits.
    auto leftHolder = ui::View::createWithFrame({0, 30, 30, h - 30});
    leftHolder->setClipsToBounds(true);
    auto leftBar = ui::View::createWithFrame({0, 0, 30, h - 30});
    leftHolder->addSubview(leftBar);
    // Goes through every row, including those with a single cell that the grid skips, so such a
    // row still shows its number.
    for (std::size_t i = 1; i < R; ++i) {
        const ns::Value& row = rowAt(deck, i);
        const double y = (i - 1.0) * kRowHeight;
        if (!row.isArray()) continue;
        if (isExit(row)) {
            auto exitView = ui::ImageView::createWithImage(ui::Image::imageNamed("checkin_seat_exit"));
            exitView->setCenter({15, y + 15});
            leftBar->addSubview(exitView);
        } else if (const std::string number = trimmed(row[0]["seatNum"]); !number.empty()) {
            leftBar->addSubview(checkinViews::label({0, y, 30, 30}, 12, "#454545", number, ui::TextAlignment::Center));
        }
    }
    container->addSubview(leftHolder);
    floor->leftBar = leftBar;
}

void SelectSeatView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // curFloor_ may have no floor yet, before updateSeat has built one.
    if (curFloor_ < 0 || static_cast<std::size_t>(curFloor_) >= aryFloor_.size()) return;
    const auto& floor = aryFloor_[static_cast<std::size_t>(curFloor_)];
    // Scrolling reported by a deck that is not the current one must not move the current deck's
    // bars.
    if (floor->scrollView.get() != &scrollView) return;
    const cg::Point o = scrollView.contentOffset();
    cg::Rect l = floor->leftBar->frame();
    // The bars follow the grid by moving against the offset: scrolled down by 50, the row numbers
    // sit at -50. The label bar also keeps the centring, so gridX 20 and an offset of 5 put it at
    // 15.
    l.origin.y = -o.y;
    floor->leftBar->setFrame(l);
    cg::Rect t = floor->topBar->frame();
    t.origin.x = floor->gridX - o.x;
    floor->topBar->setFrame(t);
}

// Does no range checks of its own; the callers pass the row and column of a seat that was drawn
// from this deck.
ns::Value SelectSeatView::cellAt(long deck, long row, long col) const {
    return arySeat_[static_cast<std::size_t>(deck)][static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool SelectSeatView::passengerHasReservedSeat(long k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= aryPassengerInfo_.size()) return false;
    return !PassengerInfo::blank(aryPassengerInfo_[static_cast<std::size_t>(k)]->reservedSeatNum);
}

// The checks run in a fixed order: a passenger with a reserved seat is stopped first, then a touch
// on the passenger's own seat releases it, and only then is the seat's type looked at.
void SelectSeatView::seatClicked(SeatControl& seat) {
    const long p = curUserIndex_;
    if (p < 0 || static_cast<std::size_t>(p) >= aryPassengerInfo_.size()) return;
    if (passengerHasReservedSeat(p)) {
        checkinCalls::alert(std::nullopt, std::string("当前用户有保留座位，不能再选座位"), "确定");
        return;
    }
    // The range check above was made on the passenger list and covers this list too, as both have
    // the same length. It is a reference, so the assignments below change the stored seat.
    auto& held = aryUserSeat_[static_cast<std::size_t>(p)];
    if (seat.userIndex == p) {
        seat.selectWithUserIndex(-1);
        held = nullptr;
        // A null value tells the receiver that the passenger now has no seat.
        if (action_) action_(ns::Value());
        return;
    }
    const ns::Value cell = cellAt(curFloor_, seat.row, seat.col);
    // A seat of another type cannot be taken, but its cell is still reported. The passenger's
    // present seat is kept.
    if (seat.seatType != "A") {
        if (action_) action_(cell);
        return;
    }
    // Held by another passenger: nothing changes and the action is not called.
    if (seat.userIndex != -1) return;
    // The old seat is released before the pointer is overwritten, or it would keep its badge with
    // nobody holding it.
    if (held) held->selectWithUserIndex(-1);
    held = std::dynamic_pointer_cast<SeatControl>(seat.shared_from_this());
    seat.selectWithUserIndex(p);
    if (action_) action_(cell);
}

// Splits the number into deck, row and column: U12A means deck 1, row 12, column A, and without
// the U it is deck 0. The row is always two characters and is compared as text, so it must be
// written as in the map. Gives null if the deck, row or column is not found.
SeatControlPtr SelectSeatView::findReservedSeat(const std::string& number) const {
    std::string rest = number;
    long deck = 0;
    if (!rest.empty() && rest[0] == 'U') {
        deck = 1;
        rest.erase(0, 1);
    }
    if (rest.size() < 2 || static_cast<std::size_t>(deck) >= aryFloor_.size()) return nullptr;
    const std::string rowPart = rest.substr(0, 2), column = rest.substr(2);
    const ns::Value& d = arySeat_[static_cast<std::size_t>(deck)];
    const std::size_t R = select_seat_view_detail::rowCount(d);
    if (R == 0) return nullptr;
    long col = -1, row = -1;
    // Columns are matched by the header's seatNum, while the labels drawn above the grid use its
    // seatSymbol.
    const ns::Value& header = d[0];
    for (std::size_t j = 0; j < select_seat_view_detail::cellCount(header); ++j)
        if (select_seat_view_detail::text(header[j]["seatNum"]) == column) {
            col = static_cast<long>(j);
            break;
        }
    for (std::size_t i = 1; i < R; ++i)
        if (select_seat_view_detail::text(d[i][0]["seatNum"]) == rowPart) {
            row = static_cast<long>(i);
            break;
        }
    if (col < 0 || row < 0) return nullptr;
    // The cell may be an aisle or a gap, for which no seat was drawn; the result is then null as
    // well.
    return seatWithTag(deck, row * 100 + col);
}

void SelectSeatView::addUser(const PassengerInfoPtr& passenger) {
    if (!passenger) return;
    // Both lists grow before any early return, so that they stay equally long even for a passenger
    // without a reserved seat.
    aryUserSeat_.push_back(nullptr);
    aryPassengerInfo_.push_back(passenger);
    if (PassengerInfo::blank(passenger->reservedSeatNum)) return;
    auto seat = findReservedSeat(*passenger->reservedSeatNum);
    // A seat another passenger holds stays theirs.
    if (!seat || seat->userIndex != -1) return;
    // Must be set before selectWithUserIndex, which then adds the badge whatever the seat's type
    // and leaves the picture alone.
    seat->reserved = true;
    seat->selectWithUserIndex(static_cast<long>(aryPassengerInfo_.size()) - 1);
    aryUserSeat_.back() = seat;
}

void SelectSeatView::deleteUserAtIndex(long k) {
    if (k < 0 || static_cast<std::size_t>(k) >= aryPassengerInfo_.size()) return;
    const auto index = static_cast<std::size_t>(k);
    // Released while the index still points at this passenger; after the erase it would belong to
    // the next one.
    if (aryUserSeat_[index]) aryUserSeat_[index]->selectWithUserIndex(-1);
    aryUserSeat_.erase(aryUserSeat_.begin() + static_cast<std::ptrdiff_t>(index));
    aryPassengerInfo_.erase(aryPassengerInfo_.begin() + static_cast<std::ptrdiff_t>(index));
    // Passengers behind the removed one move down by one, and their seats must follow. If
    // passenger 1 of 0, 1 and 2 is removed, the former 2 becomes 1 and the badge changes from 3 to
    // 2.
    for (std::size_t m = index; m < aryUserSeat_.size(); ++m)
        if (aryUserSeat_[m]) aryUserSeat_[m]->selectWithUserIndex(static_cast<long>(m));
}

long SelectSeatView::selectedSeatCount() const {
    // Counts reserved seats as well, since addUser stores them in the same list.
    return static_cast<long>(std::count_if(aryUserSeat_.begin(), aryUserSeat_.end(), [](const auto& s) { return !!s; }));
}

SeatControlPtr SelectSeatView::userSeat(long k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= aryUserSeat_.size()) return nullptr;
    return aryUserSeat_[static_cast<std::size_t>(k)];
}

SeatControlPtr SelectSeatView::seatWithTag(long deck, long tag) const {
    if (deck < 0 || static_cast<std::size_t>(deck) >= aryFloor_.size()) return nullptr;
    const auto& seats = aryFloor_[static_cast<std::size_t>(deck)]->seats;
    auto it = seats.find(tag);
    return it == seats.end() ? nullptr : it->second;
}

SeatControlPtr SelectSeatView::seatNamed(long deck, const std::string& seatNum) const {
    if (deck < 0 || static_cast<std::size_t>(deck) >= aryFloor_.size()) return nullptr;
    // The map is ordered by tag, so if a number occurs twice the seat in the lower row wins, then
    // the one in the lower column.
    for (const auto& [tag, seat] : aryFloor_[static_cast<std::size_t>(deck)]->seats)
        if (select_seat_view_detail::text(cellAt(deck, seat->row, seat->col)["seatNum"]) == seatNum) return seat;
    return nullptr;
}

void SelectSeatView::switchFloor(long n) {
    if (n == curFloor_ || n < 0 || static_cast<std::size_t>(n) >= aryFloor_.size()) return;
    // Only visibility changes, so each deck keeps its scroll position and held seats. The old deck
    // is hidden before curFloor_ is overwritten, as that is the only record of which one was
    // showing.
    aryFloor_[static_cast<std::size_t>(curFloor_)]->floor->setHidden(true);
    aryFloor_[static_cast<std::size_t>(n)]->floor->setHidden(false);
    curFloor_ = n;
}

void SelectSeatView::segmentAction(ui::SegmentedControl& control) { switchFloor(control.selectedSegmentIndex()); }

void SelectSeatView::segmentControlCustomizeCell(KVSegmentControl&, KVSegmentCell& cell, std::int64_t index) {
    // Segment 0 is the lower deck, in the same order as the items of the standard control and the
    // deck indices.
    auto l = checkinViews::label({0, 2, 84, 26}, 15, "#ffffff", index == 0 ? "下层" : "上层", ui::TextAlignment::Center);
    l->setShadowColor(ui::Color::colorWithWhite(0.5));
    l->setShadowOffset({0, -1});
    cell.addSubview(l);
}
