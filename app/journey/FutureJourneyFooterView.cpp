/*
 * Builds three tappable places, each an icon beside a grey label, with two separators between
 * them, and fills them from template services. A service's ranking less one is the index into the
 * icon, label and place arrays. Filling the row also stores the accepted services, and a tap looks
 * its ranking up in that stored list. The places get their final positions in layoutSubviews,
 * which filling requests because new texts change the widths.
 */
#include "app/journey/FutureJourneyFooterView.h"

#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/journey/JourneyLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(FutureJourneyFooterView)

void FutureJourneyFooterView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace journey_layout;
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::clearColor());
    const double W = frame.size.width, H = frame.size.height;
    auto me = self<FutureJourneyFooterView>();
    // Listed in ranking order, so that place i reports ranking i + 1.
    void (FutureJourneyFooterView::*taps[3])() = {&FutureJourneyFooterView::tapRankingFirstlabel,
                                                   &FutureJourneyFooterView::tapRankingSecondlabel,
                                                   &FutureJourneyFooterView::tapRankingThirdlabel};
    for (int i = 0; i < 3; ++i) {
        places_[i] = ui::View::createWithFrame(cg::Rect(0, 0, W / 3, l375(18)));
        places_[i]->setUserInteractionEnabled(true);
        places_[i]->addGestureRecognizer(
            ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(zelGestureAction(me, taps[i])));
        icons_[i] = TTTableImageItem::createWithFrame(rect375(0, 0, 18, 18));
        icons_[i]->setUserInteractionEnabled(true);
        labels_[i] = ui::Label::createWithFrame(rect375(30, 0, 80, 18));
        labels_[i]->setBackgroundColor(ui::Color::clearColor());
        labels_[i]->setTextColor(qorinColor::hexColor("#858585"));
        labels_[i]->setFont(ui::Font::systemFontOfSize(font375(15)));
        labels_[i]->setUserInteractionEnabled(true);
        places_[i]->addSubview(icons_[i]);
        places_[i]->addSubview(labels_[i]);
        addSubview(places_[i]);
    }
    for (int i = 0; i < 2; ++i) {
        separators_[i] = ui::View::createWithFrame(rect375(0, 0, 1, 28));
        separators_[i]->setBackgroundColor(qorinColor::hexColor("#E5E5E5"));
        // The centres fall on the thirds of the width: 125 and 250 for a row 375 wide.
        separators_[i]->setCenter(cg::Point(W * (i + 1) / 3, l375(14) + H / 2));
        addSubview(separators_[i]);
    }
}

void FutureJourneyFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    using journey_layout::l375;
    const double W = bounds().size.width, H = bounds().size.height;
    for (int i = 0; i < 3; ++i) {
        labels_[i]->sizeToFit();
        // The gap of 12 matches the label's x of 30, which is the icon's 18 plus 12. On the 375
        // design a label 60 wide gives a place of 90, so icon and text are centred as one.
        const double width = icons_[i]->frame().size.width + l375(12) + labels_[i]->frame().size.width;
        places_[i]->setFrame(cg::Rect(0, 0, width, l375(18)));
        // Centres at 1/6, 3/6 and 5/6 of the width, the middles of the thirds.
        places_[i]->setCenter(cg::Point(W * (2 * i + 1) / 6, l375(14) + H / 2));
    }
}

void FutureJourneyFooterView::setContentForFutureJourneyFooterViewWithServiceArray(const ServiceList* services) {
    if (!services) return;
    // Starts a new list, so services of an earlier call no longer answer taps. An empty list
    // therefore clears them all.
    templateServiceArray_ = ServiceList{};
    for (const auto& service : *services) {
        if (!service) continue;
        const long ranking = service->ranking();
        // Keeps ranking - 1 within the three-element arrays below.
        if (ranking < 1 || ranking > 3) continue;
        const ns::Value& tdata = service->tdata();
        const ns::Value& icon = tdata["ia"];
        icons_[ranking - 1]->loadURL(icon.isString() ? TTTableImageItem::URLText(icon.asString()) : std::nullopt);
        // When two services share a ranking, the later one is shown, but both are stored and a tap
        // delivers both.
        labels_[ranking - 1]->setText(journey_layout::text(tdata["ta"]));
        templateServiceArray_->push_back(service);
    }
    setNeedsLayout();
}

void FutureJourneyFooterView::tapRanking(long ranking) {
    auto d = delegate();
    if (!d || !templateServiceArray_) return;
    // A copy: the delegate may set new content while it is told.
    const ServiceList services = *templateServiceArray_;
    for (const auto& service : services)
        if (service->ranking() == ranking) d->tapPushTemplateWithTemplateServiceMode(service);
}
