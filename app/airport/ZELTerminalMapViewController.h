#pragma once
// "机场地图": one terminal of one airport on the shared indoor map view. The
// map data archive is unpacked into Documents/mapdatalomar on first use;
// the terminals of an airport come from "TerminalsofAirport.plist"; two
// corner choosers switch terminal and floor; the gates an opener names
// (featureCode "PEK T3_C%C19 C20") are marked on their floor, and the
// facilities of a kind picked under "全部设施" on the shown floor.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/airport/HotPointKindSelectedDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"

class SWMark;
class TerminalMapExpandButton;

class ZELTerminalMapViewController : public ZelUIViewController,
                                     public HotPointKindSelectedDelegate,
                                     public SWMapViewDelegate,
                                     public ui::ActionSheetDelegate,
                                     public ui::AlertViewDelegate {
    ZEL_OBJECT(ZELTerminalMapViewController, ZelUIViewController)
public:
    static constexpr const char* kNoMapMessage = "尚未有该机场地图信息";

    ~ZELTerminalMapViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // True when Documents/mapdatalomar exists, unpacked now or before.
    bool MapdataHandle();
    // The terminals listed under the airport code (in capitals), or none.
    static std::optional<std::vector<std::string>> getTerminalArray(const std::string& airportCode);
    void airportCitycodeChanged();
    void drawMapView();
    void setTheBroadingGateFloor();
    void addMarkWithKey(const std::string& name, const std::string& code);
    void buttonClick();
    void selectTerminal(ui::Button& sender);
    void selectTerminalNamed(const std::string& terminal);
    void selectFloor(ui::Button& sender);
    void back();

    const std::optional<std::string>& mapCode() const { return mapCode_; }
    void setMapCode(std::optional<std::string> v) { mapCode_ = std::move(v); }
    const std::optional<std::string>& featureCode() const { return featureCode_; }
    void setFeatureCode(std::optional<std::string> v) { featureCode_ = std::move(v); }
    const std::optional<std::string>& theAirportCode() const { return theAirportCode_; }
    void setTheAirportCode(std::optional<std::string> v) { theAirportCode_ = std::move(v); }
    const std::optional<std::string>& theTerminal() const { return theTerminal_; }
    void setTheTerminal(std::optional<std::string> v) { theTerminal_ = std::move(v); }
    const std::optional<std::string>& theFloor() const { return theFloor_; }
    const std::optional<std::vector<std::string>>& broadingGatesArray() const { return broadingGatesArray_; }
    const std::optional<std::vector<std::string>>& floors() const { return floors_; }
    const std::vector<std::shared_ptr<SWMark>>& gateMarks() const { return gateMarks_; }
    bool needUpateMapData() const { return needUpateMapData_; }
    const std::shared_ptr<SWMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<TerminalMapExpandButton>& terminalButton() const { return terminalButton_; }
    const std::shared_ptr<TerminalMapExpandButton>& floorButton() const { return floorButton_; }

    // HotPointKindSelectedDelegate
    std::optional<bool> selectedHotPoints(const std::string& name, const std::string& code) override;
    // SWMapViewDelegate
    void SWMapViewDidClickAtPoint(SWMapView& view, cg::Point point, const std::shared_ptr<ns::Object>& mapPoint,
                                  const std::shared_ptr<SWGeometry>& graphics) override;
    void SWMapViewDidChangeFloor(SWMapView& view, long building, long floor) override;
    // The terminal sheet and the no-map alert.
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

private:
    void setTitleFromAirport();
    // The data folder of the shown terminal.
    std::string terminalFolder() const;
    // The shared view again, after another map screen had it: in this view,
    // with this screen as delegate, holding this screen's terminal and floor.
    void reclaimMapView();
    // The pixels of the map view that a tab bar at the screen's foot covers.
    double coveredFoot() const;
    // Names, the compass and the logo keep clear of that foot.
    void placeCompass();
    void showNoMapAlert();
    void buildFloorButton();
    void fillTerminalButton();
    std::shared_ptr<SWMark> markAt(const ns::Value& point, const std::string& text) const;
    // Moves the map, when needed, so that a mark on the point shows whole.
    void bringIntoView(const ns::Value& point);

    std::optional<std::string> mapCode_, featureCode_, theAirportCode_, theTerminal_, theFloor_;
    std::optional<std::vector<std::string>> broadingGatesArray_, floors_;
    std::vector<std::string> sheetTerminals_;
    // The gates' points the search found, and their marks as last made.
    std::vector<ns::Value> gatePoints_;
    std::vector<std::shared_ptr<SWMark>> gateMarks_;
    // The first draw of the gates brings the first one into view.
    bool gateToShow_ = false;
    // The kind of facility marked on the shown floor (name, type code).
    std::optional<std::pair<std::string, std::string>> facilityKind_;
    bool needUpateMapData_ = false;
    bool noMapShown_ = false;
    // The map data was unpacked again after a terminal would not load.
    bool unpackedAgain_ = false;
    std::shared_ptr<SWMapView> mapView_;
    std::shared_ptr<TerminalMapExpandButton> terminalButton_, floorButton_;
    std::shared_ptr<ui::ActionSheet> sheet_;
};
