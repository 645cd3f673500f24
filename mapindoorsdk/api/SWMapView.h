#pragma once
// The indoor map's view: a GL drawing surface (its layer a ca::EAGLLayer)
// on which the engine draws the loaded terminal map, the gestures that move
// its camera, and the whole engine offered as sMap... operations. The
// process keeps one (MapView::sharedSWMapView).
//
// The view draws only when something drawn changed (the camera, a layer,
// the overlay, the atlas, its size), and its display link is paused while
// it is in no window. Drags glide, zooms step and resizes wait on main
// run-loop timers (0.01 s, 0.03 s, 0.5 s), so everything runs on the main
// thread. Positions handed to the engine and to the delegate are pixels:
// view points x m_currScale.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/EdgeInsets.h"
#include "ui/GestureRecognizer.h"
#include "ui/View.h"

namespace ca {
class DisplayLink;
}
namespace ns {
class Timer;
}
namespace ui {
class PanGestureRecognizer;
class RotationGestureRecognizer;
class PinchGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

class SWMapView;
class SWBuilding;
class SWGeometry;
class SWMark;

// Every operation is optional.
class SWMapViewDelegate {
public:
    virtual ~SWMapViewDelegate() = default;
    // The first frame after a map was loaded is on screen.
    virtual void SWMapViewInitDidFinish(SWMapView& view) { (void)view; }
    // A tap at a pixel; the map point and the graphics object are always null.
    virtual void SWMapViewDidClickAtPoint(SWMapView& view, cg::Point point, const std::shared_ptr<ns::Object>& mapPoint,
                                          const std::shared_ptr<SWGeometry>& graphics) {
        (void)view, (void)point, (void)mapPoint, (void)graphics;
    }
    // The shown floor changed, through the view or through a building object.
    virtual void SWMapViewDidChangeFloor(SWMapView& view, long building, long floor) {
        (void)view, (void)building, (void)floor;
    }
    // A double tap, after the zoom-in has started.
    virtual void SWMapViewDidDoubleClickAtPoint(SWMapView& view, cg::Point point,
                                                const std::shared_ptr<ns::Object>& mapPoint,
                                                const std::shared_ptr<SWGeometry>& graphics) {
        (void)view, (void)point, (void)mapPoint, (void)graphics;
    }
};

class SWMapView : public ui::View, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(SWMapView, ui::View)
public:
    static constexpr double kMinZoomDistance = 25;
    static constexpr double kMaxZoomDistance = 60112524;

    ~SWMapView() override;

    // The frame in points; the view starts sized up by m_currScale so that
    // its drawable has the screen's pixels.
    void initWithFrame(const cg::Rect& frame) override;
    // Prepares GL and starts drawing the loaded map; false without a GL
    // context or with an incomplete framebuffer.
    bool InitMapEngine();
    bool ReleaseMapEngine();
    // Releases any map and loads the folder; InitMapEngine follows.
    long sMapSetDataFullPath(const std::string& path);
    // The folder last given to sMapSetDataFullPath: screens sharing the view
    // tell by it whether it still holds their map.
    const std::string& sMapGetDataFullPath() const { return dataFullPath_; }
    // One frame (the display link's call; nothing without a sender).
    void drawView(ca::DisplayLink* sender);
    // While the engine runs, a new frame resizes after a 0.5 s wait.
    void setFrame(const cg::Rect& frame) override;
    void reSize(const cg::Rect& frame);
    void ReDraw(const cg::Rect& frame);

    std::shared_ptr<SWMapViewDelegate> mapDelegate() const { return mapDelegate_.lock(); }
    void setMapDelegate(std::weak_ptr<SWMapViewDelegate> d) { mapDelegate_ = std::move(d); }
    bool bAnimationEnable() const { return bAnimationEnable_; }
    void setBAnimationEnable(bool on) { bAnimationEnable_ = on; }

    long sMapZoomIn();
    long sMapZoomOut();
    void ZoomExe(double distance);
    long sMapGoHome();
    void sMapCommandExecute(int code);
    void sMapSetForward(bool forward);
    double sMapGetCenterLong();
    double sMapGetCenterLati();
    double sMapGetCenterY();
    long sMapSetCenterX(double x, double y);
    long sMapPanEvent(cg::Point pixel, int action);
    long sMapSetZoomScale(double factor);
    long sMapSetRotateAngle(double radians);
    double sMapGetRotateAngle();
    void sMapSetPitchAngle(double radians);
    double sMapGetPitchAngle();
    void sMapMove(double startX, double startY, double endX, double endY);
    long sMapSetCenterToPixel(int x, int y);
    double sMapGetMinZoomDisance();
    double sMapGetMaxZoomDistance();
    double sMapGetZoomDistance();
    void sMapSetZoomDistance(double metres);
    long sMapSetZoomBBox(cg::Point min, cg::Point max);
    int sMapGetMinZoomLevel() { return 1; }
    int smapGetMaxZoomLevel() { return 19; }
    void SetCompassVisible(bool visible);
    bool GetCompassVisible() const { return bCompassVisible; }
    void SetCompassMargin(cg::Point margin);
    // The pixels along the view's edges that other views cover (a tab bar
    // over its foot): names keep to the rest, and the compass and the logo
    // stand in its corners.
    void SetCoveredEdges(const ui::EdgeInsets& pixels);
    void SetCompassLocation(int corner);

    long sMapGetBuildingCount();
    long sMapGetCurBuildingNum();
    std::shared_ptr<SWBuilding> sMapGetCurBuilding();
    std::shared_ptr<SWBuilding> sMapGetBuildingByNum(long index);
    long sMapChangeBuilding(long index);
    std::string sMapGetBuildingName(long index);
    long sMapGetFloorCount(long building);
    long sMapGetCurFloorNum(long building);
    // Clears the overlay first.
    long sMapChangeFloor(long building, long floor);
    std::string sMapGetFloorName(long building, long floor);
    long sMapGetFloorLayerCount(long building, long floor);
    std::string sMapGetFloorLayerName(long building, long floor, long layer);
    bool sMapGetFloorLayerVisible(long building, long floor, long layer);
    void sMapSetFloorLayerVisible(long building, long floor, long layer, bool visible);
    // The feature under the pixel (highlighted), or, for layer 0, the mark there.
    std::shared_ptr<SWGeometry> sMapGetFloorLayerObject(long building, long floor, long layer, cg::Point pixel);
    void sMapSetFloorLayerObject(long building, long floor, long layer, const SWGeometry& geometry);
    void sMapAddMark(const SWMark& mark);
    void sMapOverLayerAddGeometry(const SWGeometry& geometry);
    void sMapClearSelected();
    // Empties the overlay and the route display.
    void sMapClearOverlayer();
    long sMapGetBaseLayerCount();
    std::string sMapGetBaselayerName(long layer);
    bool sMapGetBaseLayerVisible(long layer);
    void sMapSetBaseLayerVisible(long layer, bool visible);
    std::shared_ptr<SWGeometry> sMapGetBaseLayerObject(long layer, double x, double y);
    void sMapSetBaseLayerObject(long layer, const SWGeometry& geometry);
    // The type is not used.
    long sMapSearchRoute(long fromFloor, double fromLongitude, double fromLatitude, long toFloor, double toLongitude,
                         double toLatitude, int type);

    // ui::GestureRecognizerDelegate: rotation and pinch run together.
    std::optional<bool> gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        ui::GestureRecognizer& g, ui::GestureRecognizer& other) override;

    // Pixels per point.
    double m_currScale = 2;
    int backingWidth = 0, backingHeight = 0;
    unsigned defaultFramebuffer = 0, colorRenderbuffer = 0;
    unsigned msaaFramebuffer = 0, msaaRenderbuffer = 0;
    bool bCompassVisible = false;
    bool bZoomStoped = true;
    std::vector<std::shared_ptr<SWBuilding>> m_BuildingList;
    std::shared_ptr<ca::DisplayLink> m_displayLink;
    bool bIsRoateIng = false;
    bool bEngineInited = false;
    bool bIsForward = false;

    // For tests: frames drawn since the view was made.
    long framesDrawn() const { return framesDrawn_; }

protected:
    ca::LayerPtr makeLayer() override;
    void didMoveToWindow() override;

private:
    void handlePan(ui::GestureRecognizer& g);
    void handleRotate(ui::GestureRecognizer& g);
    void handlePinch(ui::GestureRecognizer& g);
    void handleDoubleTap(ui::GestureRecognizer& g);
    void handleGLSingleTap(ui::GestureRecognizer& g);
    void startGlide(cg::Point velocity);
    void refresh(int flag);
    bool makeCurrent();
    bool makeMultisampleBuffer();

    std::weak_ptr<SWMapViewDelegate> mapDelegate_;
    bool bAnimationEnable_ = false;
    // The pan state.
    cg::Point lastPoint_{0, 0}, panStart_{0, 0};
    bool twoFingers_ = false;
    bool inertiaRunning_ = false;
    double pinchScale_ = 1;
    std::shared_ptr<ns::Timer> glideTimer_, zoomTimer_, resizeTimer_;
    long framesDrawn_ = 0;
    bool drawnSwitch_ = true;
    std::string dataFullPath_;
};

// Registers the map view and the interface classes. Calling it again is harmless.
void mapIndoorRegisterClasses();
