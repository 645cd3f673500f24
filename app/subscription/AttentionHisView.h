#pragma once
// The followed flights as a stack of cards, built from the local table of
// followed flights. It refreshes the statuses of the flights that are not
// finished yet, cancels a flight on the server when its card is swiped away
// (every subscription of that flight, after asking when other people's
// subscriptions go too) and tells its delegate of a tapped card.

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/storage/SubFlightStatus.h"
#include "app/uifoundation/ZelUIView.h"
#include "app/widgets/ZelOverlayCardsView.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace followed {
using FlightList = std::vector<std::shared_ptr<SubFlightStatus>>;

// The look of a card: a past flight is grey whatever its status; otherwise
// "取消" and "延误" are orange and everything else green.
enum class CardLook { Past, Warning, Normal };
CardLook cardLook(const std::string& flightDate, const std::string& status, const std::string& today);

// The flights whose status is asked for: not later than today, neither
// "取消" nor "到达", and with number, date and both airports (the request
// needs all four).
FlightList dueForRefresh(const FlightList& flights, const std::string& today);

// Today as "yyyy-MM-dd" on the device's clock.
std::string today();

ns::Value getStatusApi();            // 71
ns::Value cancelAndAttentionApi();   // 69

// The notice after a cancel the server refused or that did not go through.
inline constexpr const char* kCancelFailedNotice = "取消关注失败，请稍后再试";
}  // namespace followed

class AttentionHisViewDelegate {
public:
    virtual ~AttentionHisViewDelegate() = default;
    virtual void itemSelected(const std::shared_ptr<SubFlightStatus>& flight) = 0;
};

class AttentionFlightCard : public ZelCard {
    ZEL_VIEW(AttentionFlightCard, ZelCard)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void updateCellData(const SubFlightStatus& flight);

    ui::ImageViewPtr backgroundImageView;
    ui::LabelPtr statusLabel, dateLabel, flightAirLine, flightNumLabel, startTimeLabel, startPlaceLabel, endTimeLabel,
        endPlaceLabel;
    ui::ImageViewPtr airImageView, leftbgImageView, rightbgImageView;
    followed::CardLook look = followed::CardLook::Normal;
};

class AttentionHisView : public ZelUIView,
                         public ZelOverlayCardsViewDataSource,
                         public ZelOverlayCardsViewDelegate,
                         public ZelServiceDelegate,
                         public ui::AlertViewDelegate {
    ZEL_VIEW(AttentionHisView, ZelUIView)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ~AttentionHisView() override;

    void loadData();
    void hideTeachView();
    void cancelRequest();
    void getFlightStatus(const followed::FlightList& flights);
    // Sends the cancel of the card at index (no question asked).
    void cancelAttention();

    void setDelegate(std::weak_ptr<AttentionHisViewDelegate> d) { delegate_ = std::move(d); }

    // Card stack.
    std::optional<long> numberOfRowsInCardsView(ZelOverlayCardsView&) override;
    ZelCardPtr cardsViewCardForRowAtIndex(ZelOverlayCardsView&, int index) override;
    void cardsViewUpadteCardForRowAtIndex(ZelOverlayCardsView&, ZelCard& card, int index) override;
    std::optional<float> heightForCoveredRowInCardsView(ZelOverlayCardsView&) override;
    std::optional<float> heightForOverlayInCardsView(ZelOverlayCardsView&) override;
    std::optional<float> heightForHeaderInCardsView(ZelOverlayCardsView&) override;
    std::optional<float> heightForSeparatorInCardsView(ZelOverlayCardsView&) override;
    void cardsViewDeleteCardAtIndex(ZelOverlayCardsView&, ZelCard& card, int index) override;
    void cardsViewTapOnCardAtIndex(ZelOverlayCardsView&, ZelCard& card, int index) override;

    // Requests.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;
    void cancelSubscribeAndAttentionSuccess(const ns::Value& reply);
    void getFlightStatusSuccess(const ns::Value& reply);
    // The question before a cancel that takes other people's subscriptions.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    std::shared_ptr<ZelOverlayCardsView> cardsView;
    ui::ViewPtr teachView;
    followed::FlightList dataArray;
    long curIndex = -1;  // the card being cancelled
    std::vector<std::string> subIdArray;

private:
    // The swiped card comes back: the cancel was dropped or failed.
    void restoreCards(bool withNotice);
    std::weak_ptr<AttentionHisViewDelegate> delegate_;
};
