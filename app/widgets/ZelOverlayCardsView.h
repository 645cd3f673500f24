#pragma once
// A vertical list of cards in a scroll view. Cards that scroll out at the top
// stay as a stack at the top edge, each showing a strip, and cards below the
// visible area stack up at the bottom edge; a card swiped to the left slides
// away, is reported for deletion and the others close the gap. Main thread.

#include <memory>
#include <optional>
#include <vector>

#include "app/widgets/ZelCard.h"
#include "ui/ScrollView.h"

class ZelOverlayCardsView;

class ZelOverlayCardsViewDataSource {
public:
    virtual ~ZelOverlayCardsViewDataSource() = default;
    virtual std::optional<long> numberOfRowsInCardsView(ZelOverlayCardsView& view) {
        (void)view;
        return std::nullopt;
    }
    // A new card with its x, width and height set, or none.
    virtual ZelCardPtr cardsViewCardForRowAtIndex(ZelOverlayCardsView& view, int index) {
        (void)view, (void)index;
        return nullptr;
    }
    // Refills a kept card with the row's data.
    virtual void cardsViewUpadteCardForRowAtIndex(ZelOverlayCardsView& view, ZelCard& card, int index) {
        (void)view, (void)card, (void)index;
    }
};

// Heights: nullopt is "not answered".
class ZelOverlayCardsViewDelegate {
public:
    virtual ~ZelOverlayCardsViewDelegate() = default;
    virtual std::optional<float> heightForCoveredRowInCardsView(ZelOverlayCardsView& view) {
        (void)view;
        return std::nullopt;
    }
    virtual std::optional<float> heightForOverlayInCardsView(ZelOverlayCardsView& view) {
        (void)view;
        return std::nullopt;
    }
    virtual std::optional<float> heightForHeaderInCardsView(ZelOverlayCardsView& view) {
        (void)view;
        return std::nullopt;
    }
    virtual std::optional<float> heightForSeparatorInCardsView(ZelOverlayCardsView& view) {
        (void)view;
        return std::nullopt;
    }
    // The card was swiped away; index is its place before it left.
    virtual void cardsViewDeleteCardAtIndex(ZelOverlayCardsView& view, ZelCard& card, int index) {
        (void)view, (void)card, (void)index;
    }
    virtual void cardsViewTapOnCardAtIndex(ZelOverlayCardsView& view, ZelCard& card, int index) {
        (void)view, (void)card, (void)index;
    }
};

class ZelOverlayCardsView : public ui::View, public ZelCardViewDelegate, public ui::ScrollViewDelegate {
    ZEL_VIEW(ZelOverlayCardsView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    // Refills the kept cards, adds or drops cards for the row count and lays them out.
    void reloadData();
    // reloadData after the current event.
    void setNeedsReload();
    void deleteAllCards();
    // Places every card: stacked at the top or bottom edge, or in its list place.
    void layoutCards();

    std::shared_ptr<ZelOverlayCardsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelOverlayCardsViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<ZelOverlayCardsViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<ZelOverlayCardsViewDataSource> d) { dataSource_ = std::move(d); }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    void setScrollView(std::shared_ptr<ui::ScrollView> s) { scrollView_ = std::move(s); }
    const std::vector<ZelCardPtr>& aryCards() const { return aryCards_; }
    void setAryCards(std::vector<ZelCardPtr> c) { aryCards_ = std::move(c); }
    float cardHeight() const { return cardHeight_; }
    float cardOverlayHeight() const { return cardOverlayHeight_; }
    float cardHeaderHeight() const { return cardHeaderHeight_; }
    float cardSeparatorHeight() const { return cardSeparatorHeight_; }

    // ZelCardViewDelegate.
    void didTapOnCard(ZelCard& card) override;
    void didRemoveFromSuperview(ZelCard& card) override;
    void didDropCardWithVelocity(ZelCard& card, cg::Point velocity) override { (void)card, (void)velocity; }
    std::optional<bool> isCardPoped() override { return false; }
    // ui::ScrollViewDelegate.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    int indexOf(const ZelCard& card) const;

    float cardHeight_ = 0, cardOverlayHeight_ = 0, cardHeaderHeight_ = 0, cardSeparatorHeight_ = 0;
    std::weak_ptr<ZelOverlayCardsViewDelegate> delegate_;
    std::weak_ptr<ZelOverlayCardsViewDataSource> dataSource_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<ZelCardPtr> aryCards_;
};
