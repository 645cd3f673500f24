/*
 * Lays out one line with a logo, an airline text and a date, then fills it from a journey.
 * initWithFrame builds the three subviews and must run first, since the content method writes to
 * them unchecked. A fill replaces the logo, the text and the date, so one view can serve several
 * journeys in turn.
 */
#include "app/journey/MyJourneySectionView.h"

#include "ZelCore/Models/ActivityInfo.h"
#include "app/journey/JourneyLayout.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MyJourneySectionView)

void MyJourneySectionView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace journey_layout;
    setBackgroundColor(ui::Color::clearColor());
    airCompanyIcon_ = TTTableImageItem::createWithFrame(rect375(51, 17, 18, 18));
    airCompanyIcon_->setBackgroundColor(ui::Color::clearColor());
    addSubview(airCompanyIcon_);
    auto label = [&](const cg::Rect& r, ui::TextAlignment align) {
        auto l = ui::Label::createWithFrame(r);
        l->setFont(ui::Font::systemFontOfSize(font375(14)));
        l->setTextColor(qorinColor::hexColor("#5e5e5e"));
        l->setBackgroundColor(ui::Color::clearColor());
        l->setTextAlignment(align);
        addSubview(l);
        return l;
    };
    airLine_ = label(rect375(76, 19, 190, 15), ui::TextAlignment::Left);
    const double w = ZelScreenMetrics::screenWidth();
    airDate_ = label(cg::Rect(w - l375(143), l375(17), l375(90), l375(15)), ui::TextAlignment::Right);
    cg::Rect r = airDate_->frame();
    // The date is placed from the right screen edge at a scaled y of 17, then moved to the airline
    // label's y of 19 so both texts share a line.
    r.origin.y = airLine_->frame().origin.y;
    airDate_->setFrame(r);
}

void MyJourneySectionView::setContentForMyJourneySectionViewForJourney(const std::shared_ptr<ActivityInfo>& j) {
    if (!j) return;
    using journey_layout::text;
    const std::string code = text(j->airlineCode());
    const bool history = j->isFuture() == 0;
    auto fallback = ui::Image::imageNamed("morenairline.png");
    auto url = LocalDataManager::flightIconUrlqueryByCode(code);
    if (url && !url->empty()) {
        airCompanyIcon_->loadURL(url, fallback, history);
    } else {
        // A view used before may still hold the URL set by the branch above, so both URL forms are
        // cleared before a bundled picture goes in.
        airCompanyIcon_->setImageURL(std::nullopt);
        airCompanyIcon_->setURL(std::string());
        auto local = UIUtils::getFlightIncWithName(code);
        auto image = local ? local : fallback;
        airCompanyIcon_->setImage(history && image ? grayscale::convertToGrayscale(*image) : image);
    }
    auto airline = AirLineHelper().queryByCode(code);
    std::string name;
    // The corporate name wins, then the plain name; if that leaves nothing, the code stands in.
    if (airline) name = airline->aircorpName.value_or(airline->name.value_or(std::string()));
    if (name.empty()) name = code;
    airLine_->setText(name + "  " + text(j->flightNo()));
    airDate_->setText(text(j->deptFlightDate()));
}
