/*
 * Fills a form with a flight the caller has already identified and turns the same input into the
 * parameters of the trip to be sent. initUIView stacks the flight panel, the proof box, the
 * details box and the add button, each placed from the bottom edge of the one before.
 * tripParameters reads the input again, not the labels, so what is displayed never feeds what is
 * sent.
 */
#include "app/journeyentry/AddFourthViewController.h"

#include "app/games/FlightInfoForBetView.h"
#include "app/journeyentry/JourneyEntryViews.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/String.h"

ZEL_DEFINE_CLASS(AddFourthViewController)

void AddFourthViewController::initUIView() {
    const double W = ZelScreenMetrics::screenWidth(), H = ZelScreenMetrics::screenHeight();
    const double sy = ZelScreenMetrics::scaleY();
    buildContentLabel();
    flightView_ = FlightInfoForBetView::createWithFrame({0, 28 + 3 * sy + 10, W, 120 * sy});
    const std::string flightNo = input("pflycode").value_or("");
    // The first two characters pick the airline picture: "AB1234" loads the image named "AB". A
    // number shorter than two characters gives an empty code, and the picture is then left alone.
    const std::string code = ns::utf16Length(flightNo) >= 2 ? ns::substringToIndex(flightNo, 2) : std::string();
    if (!code.empty()) flightView_->airlineImageView()->setImage(ui::Image::imageNamed(code));
    flightView_->airlineAndFlightNoLabel()->setText(journey_entry::airlineName(flightNo) + "  " + flightNo);
    auto airport = [this](const char* key) { return journey_entry::airportOf(input(key).value_or("")).name; };
    flightView_->startAirportLabel()->setText(airport("pairport1"));
    flightView_->endAirportLabel()->setText(airport("pairport2"));
    flightView_->startTimeLabel()->setText(input("pplantime1").value_or(""));
    flightView_->endTimeLabel()->setText(input("pplantime2").value_or(""));
    flightView_->flightDateLabel()->setText(input("pdate1").value_or(""));
    flightView_->setUserInteractionEnabled(false);
    addSubView(flightView_);

    double bottom = buildProofBox(flightView_->frame().maxY() + 3 * sy, 12);
    bottom = buildDetailsBox(bottom + 25 * sy);
    buildAddButton(bottom + 15 * sy);
    // Screens at most 480 high get 40 extra points of content, so 480 becomes 520; taller ones get
    // exactly their own height.
    setConentOffset({W, H + (H <= 480 ? 40 : 0)});
}

ns::Value AddFourthViewController::tripParameters() const {
    ns::Value p = ns::Value::emptyDictionary();
    // The ticket number is sent even when there is none, as "--"; the members below are left out
    // when their input is absent.
    p.set("tktnum", input("ticketnum").value_or("--"));
    const std::pair<const char*, const char*> members[] = {{"flightno", "pflycode"},   {"flightdate", "pdate1"},
                                                           {"deptcode", "pairport1"},  {"destcode", "pairport2"},
                                                           {"depttime", "pplantime1"}, {"desttime", "pplantime2"}};
    for (const auto& [param, key] : members)
        if (auto v = input(key)) p.set(param, *v);
    // The server takes airport codes; a leg that named its airports is sent
    // with the codes of those names (the name itself when none is known).
    for (const auto& [param, key] : {std::pair{"deptcode", "pairport1"}, std::pair{"destcode", "pairport2"}})
        if (auto v = input(key)) {
            // This overwrites the value the first loop stored under the same parameter, so it has
            // to run after that loop. An empty code leaves the typed name in place.
            const auto airport = journey_entry::airportOf(*v);
            if (!airport.code.empty()) p.set(param, airport.code);
        }
    return p;
}
