#pragma once
// The live seat map of one flight, deck by deck: aisles, gaps, exits, the
// row numbers and column labels that follow the grid when it scrolls, the
// seats the passengers of one check-in group hold (with their numbers), and
// a passenger's reserved seat. Its screen hears of each touch that matters:
// the touched seat's cell, or null when the current passenger released its
// seat.
//
// The map's size comes from the server and is bounded: two decks, 200 rows
// a deck and 99 places a row at most (the tags row * 100 + col stay
// unique); what lies beyond is not drawn.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/checkin/PassengerInfo.h"
#include "app/checkin/SeatControl.h"
#include "app/checkin/SeatFloor.h"
#include "app/widgets/KVSegmentControl.h"
#include "ns/Value.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/View.h"

class SelectSeatView : public ui::View, public ui::ScrollViewDelegate, public KVSegmentControlDelegate {
    ZEL_VIEW(SelectSeatView, ui::View)
public:
    static constexpr std::size_t kMaxDecks = 2, kMaxRows = 200, kMaxPlaces = 99;
    static constexpr double kRowHeight = 30, kSeatWidth = 41, kAisleWidth = 10;
    // Places narrow down to this share of their width so that the view's
    // edge falls between places, not through a seat.
    static constexpr double kLeastFit = 0.8;

    using SeatAction = std::function<void(const ns::Value& cell)>;

    void initWithFrame(const cg::Rect& frame) override;

    // Told of every touch that matters (hold it weakly to the screen).
    void setTarget(SeatAction action) { action_ = std::move(action); }
    const std::string& selectedSeatNum() const { return selectedSeatNum_; }
    void setSelectedSeatNum(std::string s) { selectedSeatNum_ = std::move(s); }

    // Keeps the decks and builds the map anew.
    void updateSeat(const ns::Value& decks);
    void setUserIndex(long index) { curUserIndex_ = index; }
    long curUserIndex() const { return curUserIndex_; }
    void addUser(const PassengerInfoPtr& passenger);
    void deleteUserAtIndex(long index);
    long selectedSeatCount() const;
    void switchFloor(long floor);
    long curFloor() const { return curFloor_; }

    // A touch on the seat (its control's action).
    void seatClicked(SeatControl& seat);

    // The width of a place by its cell (aisle 10, else 41).
    static double placeWidth(const ns::Value& cell);
    // The share of its width each place of the deck takes in a view of room
    // points: 1, or less so that the view's edge falls on a place's edge.
    static double placeFit(const ns::Value& deck, double room);
    // Drawn as a seat: a dictionary whose trimmed symbol is neither "=" nor
    // empty and whose type is not "Z".
    static bool isSeat(const ns::Value& cell);

    const std::vector<SeatFloorPtr>& aryFloor() const { return aryFloor_; }
    const std::vector<PassengerInfoPtr>& aryPassengerInfo() const { return aryPassengerInfo_; }
    // The seat passenger k holds, null for none.
    SeatControlPtr userSeat(long k) const;
    // The seat of the deck with the tag, null for none.
    SeatControlPtr seatWithTag(long deck, long tag) const;
    // The seat of the deck whose cell has that number, null for none.
    SeatControlPtr seatNamed(long deck, const std::string& seatNum) const;
    const std::shared_ptr<ui::SegmentedControl>& floorSwitch() const { return segment_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    std::int64_t numberOfOptionsInSegmentControl() override { return 2; }
    void segmentControlCustomizeCell(KVSegmentControl& control, KVSegmentCell& cell, std::int64_t index) override;
    void segmentControlClickedAtIndex(std::int64_t index) override { switchFloor(static_cast<long>(index)); }
    void segmentAction(ui::SegmentedControl& control);

private:
    void buildFloor(std::size_t deck, const ui::ViewPtr& container);
    ns::Value cellAt(long deck, long row, long col) const;
    bool passengerHasReservedSeat(long k) const;
    SeatControlPtr findReservedSeat(const std::string& number) const;

    SeatAction action_;
    std::string selectedSeatNum_;
    ns::Value arySeat_;
    std::vector<SeatFloorPtr> aryFloor_;
    std::vector<PassengerInfoPtr> aryPassengerInfo_;
    std::vector<SeatControlPtr> aryUserSeat_;
    long curUserIndex_ = 0;
    long curFloor_ = 0;
    std::shared_ptr<ui::SegmentedControl> segment_;
    std::shared_ptr<KVSegmentControl> kvSegment_;
    bool loggedCut_ = false;
};

using SelectSeatViewPtr = std::shared_ptr<SelectSeatView>;
