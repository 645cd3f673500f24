/*
 * Calls classObject() on the airport screens, table cells, drawing views and models, after the
 * indoor map module has registered its own classes. The calls are made for their effect: nothing
 * they return is kept or tested. The function has no branches and holds no state of its own. Each
 * airport header included here, apart from this unit's own, has its matching call below, so the
 * include list and the call list have to grow and shrink together.
 */
#include "app/airport/AirportClasses.h"

#include "app/airport/AirPortBriefInfoViewController.h"
#include "app/airport/AirPortInfoVIewController.h"
#include "app/airport/AirPortNewInfoViewController.h"
#include "app/airport/AirPortTabController.h"
#include "app/airport/AirPortTranficInfoDetailViewController.h"
#include "app/airport/AirPortViewController.h"
#include "app/airport/AirlineDetailsViewController.h"
#include "app/airport/AirlinesViewController.h"
#include "app/airport/AirportBaseinfoViewController.h"
#include "app/airport/AirportBriefinfoTableViewCell.h"
#include "app/airport/AirportBusinessController.h"
#include "app/airport/AirportMessageListTableViewCell.h"
#include "app/airport/AirportMessageListViewController.h"
#include "app/airport/BaggageDetailViewController.h"
#include "app/airport/BaggageTableViewCell.h"
#include "app/airport/BaggageViewController.h"
#include "app/airport/HotPointKindSelectedViewController.h"
#include "app/airport/ModelImageView.h"
#include "app/airport/LineDetailModel.h"
#include "app/airport/LineDetailSectionHeaderView.h"
#include "app/airport/PickUpScreenCell.h"
#include "app/airport/PickUpScreenController.h"
#include "app/airport/TerminalMapExpandButton.h"
#include "app/airport/SelectAddressViewController.h"
#include "app/airport/ZELTerminalMapViewController.h"
#include "app/airport/AirportDetailInfoViewController.h"
#include "app/airport/AirportTrendInfoView.h"
#include "app/airport/AirportTrendInfoTableViewCell.h"
#include "app/airport/LineChartView.h"
#include "app/airport/DrawLineView.h"
#include "app/airport/DrawTwoLineView.h"
#include "app/airport/AirportRealTimeInfoView.h"
#include "app/airport/AirportTrafficTableViewCell.h"
#include "app/airport/RateLabel.h"
#include "app/airport/AirportWeatherInfoTableViewCell.h"
#include "app/airport/WeatherChartView.h"
#include "app/airport/AirportMeteorologyViewController.h"
#include "app/airport/MeteorologyTypeSelectView.h"
#include "app/airport/InfiniteImageScrollView.h"
#include "app/airport/AirportMeteorologyAnimationImageView.h"
#include "mapindoorsdk/api/SWMapView.h"

// A class added to the airport folder needs two edits in this unit: its header above and its
// classObject() call here. Leaving out the call still compiles, so the omission would show up at
// run time and not in the build.
void appAirportRegisterClasses() {
    // Stands ahead of the airport classes, so the map module's registration has already run when
    // the terminal map screen's turn comes.
    mapIndoorRegisterClasses();
    ZELTerminalMapViewController::classObject();
    SelectAddressViewController::classObject();
    HotPointKindSelectedViewController::classObject();
    TerminalMapExpandButton::classObject();
    AirPortTabController::classObject();
    AirPortViewController::classObject();
    AirPortBriefInfoViewController::classObject();
    AirportBaseinfoViewController::classObject();
    // The capitals and spellings of these identifiers differ (AirPort and Airport, VIew, Tranfic).
    // They have to match the class declarations letter for letter, so tidying one here alone
    // breaks the build.
    AirPortInfoVIewController::classObject();
    AirPortNewInfoViewController::classObject();
    AirPortTranficInfoDetailViewController::classObject();
    AirportBriefinfoTableViewCell::classObject();
    AirportBusinessController::classObject();
    AirportMessageListViewController::classObject();
    AirportMessageListTableViewCell::classObject();
    LineDetailSectionHeaderView::classObject();
    LineDetailModel::classObject();
    // This second model has no header of its own name in the list above, and its spelling differs
    // from that of LineDetailModel, so a search for one name does not find the other.
    LineDetialListModel::classObject();
    PickUpScreenController::classObject();
    PickUpScreenCell::classObject();
    BaggageViewController::classObject();
    BaggageDetailViewController::classObject();
    BaggageTableViewCell::classObject();
    AirlinesViewController::classObject();
    AirlineDetailsViewController::classObject();
    ModelImageView::classObject();
    AirportDetailInfoViewController::classObject();
    AirportTrendInfoView::classObject();
    AirportTrendInfoTableViewCell::classObject();
    LineChartView::classObject();
    DrawLineView::classObject();
    DrawTwoLineView::classObject();
    AirportRealTimeInfoView::classObject();
    AirportTrafficTableViewCell::classObject();
    RateLabel::classObject();
    AirportWeatherInfoTableViewCell::classObject();
    WeatherChartView::classObject();
    AirportMeteorologyViewController::classObject();
    MeteorologyTypeSelectView::classObject();
    InfiniteImageScrollView::classObject();
    AirportMeteorologyAnimationImageView::classObject();
}
