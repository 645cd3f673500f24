#pragma once
// A sectioned, scrollable stack of cards: in list layout the cards follow one
// another by their sections' covered heights; a tapped card pops to the top
// and the others gather at the bottom; a pull down spreads the list.
// Main thread.

#include <memory>
#include <optional>
#include <vector>

#include "app/widgets/ZelCard.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

class ZelCardsView;

class ZelCardsViewDataSource {
public:
    virtual ~ZelCardsViewDataSource() = default;
    virtual std::optional<long> numberOfSectionsInCardsView(ZelCardsView& v) {
        (void)v;
        return std::nullopt;
    }
    virtual std::optional<long> cardsViewNumberOfRowsInSection(ZelCardsView& v, long section) {
        (void)v, (void)section;
        return std::nullopt;
    }
    virtual ZelCardPtr cardsViewCardForRowAtIndexPath(ZelCardsView& v, const ui::IndexPath& path) {
        (void)v, (void)path;
        return nullptr;
    }
};

// Heights not answered are 0.
class ZelCardsViewDelegate {
public:
    virtual ~ZelCardsViewDelegate() = default;
    virtual std::optional<double> heightForHeaderInCardsView(ZelCardsView& v) {
        (void)v;
        return std::nullopt;
    }
    virtual std::optional<double> heightForSeparatorInCardsView(ZelCardsView& v) {
        (void)v;
        return std::nullopt;
    }
    // From one card's top to the next one's in list layout.
    virtual std::optional<double> heightForCoveredRowInCardsViewInSection(ZelCardsView& v, long section) {
        (void)v, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooterInCardsView(ZelCardsView& v) {
        (void)v;
        return std::nullopt;
    }
};

class ZelCardsView : public ui::View, public ZelCardViewDelegate, public ui::ScrollViewDelegate {
    ZEL_VIEW(ZelCardsView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    void reloadData();
    void setNeedsReload() { reloadData(); }
    ZelCardPtr cardForIndexPath(const ui::IndexPath& path) const;
    // Counted across the sections; 0 when absent.
    long indexForCard(const ZelCard& card) const;
    // (row, kept section), or (0, 0) when absent.
    ui::IndexPath indexPathForCard(const ZelCard& card) const;
    void deletecCardForIndexPath(const ui::IndexPath& path);
    void deleteAllCards();
    // Moves the card to just below the top of the visible area.
    void popCardWithDuratuin(ZelCard& card, double duration);
    // Gathers every other card at the bottom edge.
    void overlayCardWithout(const ZelCard& card);
    void listLayoutCards();
    // The pull-down spread while the list is pulled past its top.
    void dragList();
    void setScrollContentSize(cg::Size size);

    bool cardIsPoped() const { return cardIsPoped_; }
    const std::vector<std::vector<ZelCardPtr>>& arySections() const { return arySections_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<ZelCardsViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<ZelCardsViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<ZelCardsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelCardsViewDelegate> d) { delegate_ = std::move(d); }

    // ZelCardViewDelegate.
    void didTapOnCard(ZelCard& card) override;
    void didDropCardWithVelocity(ZelCard& card, cg::Point velocity) override;
    void didRemoveFromSuperview(ZelCard& card) override;
    std::optional<bool> isCardPoped() override { return cardIsPoped_; }
    // ui::ScrollViewDelegate.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    // The list places of every card, in section and row order, starting at y0.
    std::vector<double> listPlaces(double& endY) const;
    std::vector<ZelCardPtr> allCards() const;
    double gatherTop() const;
    static void moveCard(ZelCard& card, double y, double duration, ui::View::Completion completion);
    void animateListLayout();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::vector<ZelCardPtr>> arySections_;
    std::vector<long> sectionNumbers_;  // the data source's section of each kept section
    bool cardIsPoped_ = false;
    std::weak_ptr<ZelCardsViewDataSource> dataSource_;
    std::weak_ptr<ZelCardsViewDelegate> delegate_;
};
