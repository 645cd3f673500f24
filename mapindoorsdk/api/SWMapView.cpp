/*
 * Shows the indoor map in a view and turns touches and API calls into engine commands.
 * initWithFrame works out the pixel scale and adds the gestures; InitMapEngine, which needs that
 * scale, then builds the GL buffers and the display link. Each tick of the link runs drawView,
 * which renders into a multisample buffer, resolves it into the layer's buffer and presents it.
 * The GL context, the started flag and the drawing switch are shared by the whole process. Touches
 * and view frames are in points, while the engine works in pixels, so coordinates are multiplied
 * by m_currScale on the way.
 */
#include "mapindoorsdk/api/SWMapView.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>

#include "ca/DisplayLink.h"
#include "ca/EAGLLayer.h"
#include "eagl/Context.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWCPlusToOc.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWLayer.h"
#include "mapindoorsdk/api/SWGeometry.h"
#include "mapindoorsdk/api/SWMapViewText.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/Objects.h"
#include "ns/Device.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Timer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/RotationGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/UIKitClasses.h"

ZEL_DEFINE_CLASS(SWMapView)

namespace sw_map_view {

// One GL context for the process, made on the first InitMapEngine.
std::shared_ptr<eagl::Context>& context() {
    // Returned by reference, so that InitMapEngine can fill the empty pointer in place.
    static std::shared_ptr<eagl::Context> c;
    return c;
}
// Chooses the branch in InitMapEngine: false for a full start with new GL buffers, true for a
// restart that keeps them. initWithFrame clears it, so a new view goes through the full start.
bool engineStarted = false;
// Off while a resize waits: frames are cleared but the map is not drawn.
bool drawingSwitch = true;

}  // namespace sw_map_view

using namespace sw_map_view;

void mapIndoorRegisterClasses() {
    ui::registerClasses();
    eagl::registerClasses();
    SWMapView::classObject();
    SWGeometry::classObject();
    SWPoint::classObject();
    SWLabel::classObject();
    SWMark::classObject();
    SWLineString::classObject();
    SWPolygon::classObject();
    SWBuilding::classObject();
    SWFloor::classObject();
    SWLayer::classObject();
    SWPointLayer::classObject();
    SWLineStringLayer::classObject();
    SWPolygonLayer::classObject();
    SWPoiSearchResult::classObject();
}

// InitMapEngine and ReDraw cast the layer to EAGLLayer to take the drawable's storage from it, so
// another layer type here would give them null.
ca::LayerPtr SWMapView::makeLayer() { return std::make_shared<ca::EAGLLayer>(); }

void SWMapView::initWithFrame(const cg::Rect& frame) {
    const double version = ns::Device::current()->systemVersionFloat();
    double scale = 2;
    // From version 8 on the screen's own scale counts, with 1 raised to 2; older versions keep 2.
    // The second test lets a version just under 8 through, such as 7.99995 from rounding. A screen
    // scale of 3 stays 3.
    if (version >= 8 || std::fabs(version - 8) < 0.0001) {
        scale = ui::Screen::mainScreen()->scale();
        if (std::fabs(scale - 1) < 0.0001) scale = 2;
    }
    // No screen mode to read here: the older rule gives 2.
    if (scale < 0.1) scale = 2;
    m_currScale = scale;
    // The view starts with its frame in pixels: 400 by 800 points at scale 2 become 800 by 1600.
    // It stays so until the first InitMapEngine divides it back to points.
    ui::View::initWithFrame({frame.origin, {frame.size.width * scale, frame.size.height * scale}});
    // As on the device: the enlarged frame, not the contents scale, gives the drawable its pixels.
    layer()->setContentsScale(1);
    indoor::appSetScreenSize(int(frame.size.width * scale), int(frame.size.height * scale));

    // shared_from_this() needs a view already owned by a shared_ptr, so this setup cannot move
    // into the constructor.
    std::weak_ptr<SWMapView> weak = std::static_pointer_cast<SWMapView>(shared_from_this());
    // Wraps a member function for a recognizer. The weak pointer avoids a cycle in which the view
    // and its recognizers keep each other alive, and a late event for a dead view does nothing.
    auto bind = [weak](void (SWMapView::*handler)(ui::GestureRecognizer&)) {
        return [weak, handler](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) ((*self).*handler)(g);
        };
    };
    auto pan = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>(bind(&SWMapView::handlePan));
    // One finger moves the map and two tilt it; handlePan tells them apart by the touch count.
    pan->setMaximumNumberOfTouches(2);
    addGestureRecognizer(pan);
    auto rotation =
        ui::GestureRecognizer::createWithAction<ui::RotationGestureRecognizer>(bind(&SWMapView::handleRotate));
    // As delegate, the view lets recognizers work at the same time, so two fingers can turn and
    // zoom in one gesture.
    rotation->setDelegate(weak);
    addGestureRecognizer(rotation);
    auto pinch = ui::GestureRecognizer::createWithAction<ui::PinchGestureRecognizer>(bind(&SWMapView::handlePinch));
    pinch->setDelegate(weak);
    addGestureRecognizer(pinch);
    auto doubleTap =
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(bind(&SWMapView::handleDoubleTap));
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->setDelegate(weak);
    addGestureRecognizer(doubleTap);
    auto singleTap =
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(bind(&SWMapView::handleGLSingleTap));
    singleTap->setNumberOfTapsRequired(1);
    singleTap->setDelegate(weak);
    addGestureRecognizer(singleTap);

    m_BuildingList.clear();
    m_BuildingList.reserve(5);
    bEngineInited = false;
    bAnimationEnable_ = false;
    bIsForward = false;
    engineStarted = false;
}

SWMapView::~SWMapView() {
    // The link and the timers are also known to the run loop, so they are stopped here and not
    // left to fire for a view that is gone.
    if (m_displayLink) m_displayLink->invalidate();
    for (auto* t : {&glideTimer_, &zoomTimer_, &resizeTimer_})
        if (*t) (*t)->invalidate();
    ReleaseMapEngine();
}

std::optional<bool> SWMapView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    ui::GestureRecognizer&, ui::GestureRecognizer&) {
    return true;
}

// Gives false while no context exists, that is, before the first InitMapEngine. GL calls in this
// class rely on it having succeeded.
bool SWMapView::makeCurrent() {
    auto& c = context();
    if (!c) return false;
    if (eagl::Context::currentContext() == c) return true;
    return eagl::Context::setCurrentContext(c);
}

// Deletes this view's GL objects only; the engine's data and the shared context stay. Without a
// usable context there is nothing to delete with, so the names are just zeroed. The result is true
// either way.
bool SWMapView::ReleaseMapEngine() {
    if (!context() || !makeCurrent()) {
        defaultFramebuffer = colorRenderbuffer = msaaFramebuffer = msaaRenderbuffer = 0;
        return true;
    }
    if (defaultFramebuffer) glDeleteFramebuffers(1, &defaultFramebuffer);
    if (colorRenderbuffer) glDeleteRenderbuffers(1, &colorRenderbuffer);
    if (msaaFramebuffer) glDeleteFramebuffers(1, &msaaFramebuffer);
    if (msaaRenderbuffer) glDeleteRenderbuffers(1, &msaaRenderbuffer);
    defaultFramebuffer = colorRenderbuffer = msaaFramebuffer = msaaRenderbuffer = 0;
    return true;
}

long SWMapView::sMapSetDataFullPath(const std::string& path) {
    indoor::appRelease();
    // The cached buildings stand for indexes into the old data, so they go with it;
    // sMapGetBuildingByNum fills the list again on demand.
    m_BuildingList.clear();
    // Makes the next drawView render without asking whether anything changed, and report
    // SWMapViewInitDidFinish again for the new data.
    bEngineInited = false;
    dataFullPath_ = path;
    // Set before appLoadData, so that the key is in place when the load starts.
    indoor::appSetDatabaseKey(ns::Settings::shared()->string("indoorMap.databaseKey"));
    indoor::appLoadData(path);
    return 0;
}

// Builds the buffer the map is drawn into. backingWidth and backingHeight must already hold the
// drawable's size, because the resolve in drawView copies between equal rectangles. On return the
// multisample framebuffer is left bound.
bool SWMapView::makeMultisampleBuffer() {
    if (msaaFramebuffer) glDeleteFramebuffers(1, &msaaFramebuffer);
    if (msaaRenderbuffer) glDeleteRenderbuffers(1, &msaaRenderbuffer);
    glGenFramebuffers(1, &msaaFramebuffer);
    glGenRenderbuffers(1, &msaaRenderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaRenderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, backingWidth, backingHeight);
    // Colour is the only attachment, so depth testing has no effect in this framebuffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaRenderbuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ns::logWarning("Failed to make complete framebuffer object %x\n", status);
        return false;
    }
    return true;
}

bool SWMapView::InitMapEngine() {
    auto eaglLayer = std::dynamic_pointer_cast<ca::EAGLLayer>(layer());
    if (eaglLayer) eaglLayer->setOpaque(true);
    const cg::Rect f = frame();
    // On a restart the frame is already in points, so it is multiplied: 400 by 800 at scale 2
    // gives the engine 800 by 1600. The GL buffers are kept.
    if (engineStarted) {
        // The engine measures in pixels, as on the first start: labels built
        // at the frame's points would come out twice their size.
        const int pw = int(f.size.width * m_currScale), ph = int(f.size.height * m_currScale);
        indoor::appInit(pw, ph);
        indoor::appResize(pw, ph);
        setFrame(f);
    } else {
        engineStarted = true;
        // Clears buffers left from an earlier start before new names are generated. When no
        // context exists yet it only zeroes the names.
        ReleaseMapEngine();
        // The text callbacks go in before appInit, so that the engine has them by the time it
        // builds labels.
        indoor::appSetTextImageCallback(sw_text::render);
        indoor::appSetTextSizeCallback(sw_text::measure);
        if (!context()) context() = eagl::Context::createWithAPI(eagl::RenderingAPI::OpenGLES2);
        if (!context() || !makeCurrent()) return false;
        if (!m_displayLink) {
            // Weak, because the view owns the link: a strong pointer in its callback would keep
            // the view alive for good.
            std::weak_ptr<SWMapView> weak = std::static_pointer_cast<SWMapView>(shared_from_this());
            m_displayLink = ca::DisplayLink::displayLinkWithCallback([weak](ca::DisplayLink& link) {
                if (auto self = weak.lock()) self->drawView(&link);
            });
            m_displayLink->addToRunLoop(ns::RunLoop::currentRunLoop(), ns::RunLoop::kDefaultMode);
            // A view that is not in a window yet starts paused; didMoveToWindow wakes the link
            // later.
            m_displayLink->setPaused(window() == nullptr);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glGenFramebuffers(1, &defaultFramebuffer);
        glGenRenderbuffers(1, &colorRenderbuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer);
        // The storage comes from the layer's drawable, so its size is known only afterwards. It is
        // read back and then used for the multisample buffer and the blit.
        context()->renderbufferStorageFromDrawable(GL_RENDERBUFFER, eaglLayer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight);
        if (!makeMultisampleBuffer()) return false;
        // On a first start the frame still holds the pixels from initWithFrame, so it goes to the
        // engine unscaled. The setFrame call below then brings the view to points, 800 by 1600
        // becoming 400 by 800 at scale 2.
        indoor::appInit(int(f.size.width), int(f.size.height));
        indoor::appResize(int(f.size.width), int(f.size.height));
        setFrame({f.origin, {f.size.width / m_currScale, f.size.height / m_currScale}});
    }
    indoor::appLoadRouteNetwork(indoor::appGetCurBuildingNum());
    // The weak pointer turns a floor change after the view's death into a no-op. The delegate is
    // looked up at each change, so one set later is heard too.
    indoor::appSetFloorChangeCallback(
        [weak = std::weak_ptr<SWMapView>(std::static_pointer_cast<SWMapView>(shared_from_this()))](int b, int f) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->mapDelegate()) d->SWMapViewDidChangeFloor(*self, b, f);
        });
    bCompassVisible = true;
    bZoomStoped = false;
    bIsRoateIng = false;
    return true;
}

void SWMapView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    // A map no one sees costs no frames.
    if (m_displayLink) m_displayLink->setPaused(window() == nullptr);
    // drawView skips unchanged frames, so without this mark a view that returns to a window might
    // not be drawn until the map next changes.
    if (window()) indoor::markRenderDirty();
}

// Runs once per display link tick. Until the first frame is out it renders unconditionally; later
// it renders when the engine asks for it or when drawingSwitch differs from the value last drawn.
// That second test gives one cleared frame when a resize begins and one map frame when it ends.
void SWMapView::drawView(ca::DisplayLink* sender) {
    if (!sender || !context()) return;
    // Unchanged frames are not drawn again.
    if (bEngineInited && !indoor::appNeedsRender() && drawnSwitch_ == drawingSwitch) return;
    if (!makeCurrent()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    indoor::appRender(drawingSwitch);
    drawnSwitch_ = drawingSwitch;
    // Resolves the samples into the layer's single-sample buffer. A multisample blit needs source
    // and target rectangles of the same size, hence the shared backing size and no scaling.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebuffer);
    glBlitFramebuffer(0, 0, backingWidth, backingHeight, 0, 0, backingWidth, backingHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // presentRenderbuffer shows the renderbuffer that is bound, so the colour buffer has to be
    // bound first.
    glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer);
    context()->presentRenderbuffer(GL_RENDERBUFFER);
    ++framesDrawn_;
    if (!bEngineInited) {
        // Set before the delegate is called, so that a setFrame made from inside that call already
        // takes the deferred path through reSize.
        bEngineInited = true;
        if (auto d = mapDelegate()) d->SWMapViewInitDidFinish(*this);
    }
}

// Before the first frame a new size is simply applied. Afterwards the GL buffers must follow it,
// so the change goes through reSize and its timer.
void SWMapView::setFrame(const cg::Rect& frame) {
    if (bEngineInited)
        reSize(frame);
    else
        ui::View::setFrame(frame);
}

void SWMapView::reSize(const cg::Rect& f) {
    drawingSwitch = false;
    indoor::markRenderDirty();
    // The layer takes the pixel size at once, since the drawable gets its size from the layer's
    // frame at contents scale 1.
    layer()->setFrame({f.origin, {f.size.width * m_currScale, f.size.height * m_currScale}});
    // Each new size restarts the wait, so a burst costs one rebuild with the last frame. Calls at
    // 0, 0.2 and 0.4 s lead to a single ReDraw at about 0.9 s.
    if (resizeTimer_) resizeTimer_->invalidate();
    std::weak_ptr<SWMapView> weak = std::static_pointer_cast<SWMapView>(shared_from_this());
    resizeTimer_ = ns::Timer::scheduledTimerWithTimeInterval(0.5, false, [weak, f](ns::Timer&) {
        if (auto self = weak.lock()) self->ReDraw(f);
    });
}

// Ends a resize. The storage is taken while the layer still has the pixel size from reSize, and
// only then is the view's frame set in points. Without a context the GL part is skipped, but the
// frame and the engine's size still change.
void SWMapView::ReDraw(const cg::Rect& f) {
    if (makeCurrent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRenderbuffer);
        context()->renderbufferStorageFromDrawable(GL_RENDERBUFFER, std::dynamic_pointer_cast<ca::EAGLLayer>(layer()));
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &backingWidth);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &backingHeight);
        makeMultisampleBuffer();
    }
    // Calls the base class directly: this class's own setFrame would go back to reSize and start
    // the timer again.
    ui::View::setFrame(f);
    drawingSwitch = true;
    layer()->setHidden(false);
    indoor::appResize(int(f.size.width * m_currScale), int(f.size.height * m_currScale));
}

// Callers here pass 0 after setting a zoom distance or box, and 1 after moves, turns, tilts,
// commands and gestures.
void SWMapView::refresh(int flag) { indoor::appRefresh(flag); }

long SWMapView::sMapZoomIn() {
    // During an animated zoom this is the distance reached so far, not the target. A second call
    // at 320 on the way from 400 to 200 therefore aims at 160.
    const double d = indoor::appGetZoomDistance();
    if (d > kMinZoomDistance) ZoomExe(d / 2);
    return 0;
}

long SWMapView::sMapZoomOut() {
    const double d = indoor::appGetZoomDistance();
    if (d < sMapGetMaxZoomDistance()) ZoomExe(d * 2);
    return 0;
}

// Brings the zoom distance to the target, at once or in steps. From 400 to 200 the step is -40,
// giving 360, 320, 280, 240 and then 200. A new call invalidates the running timer, so two zooms
// never compete.
void SWMapView::ZoomExe(double target) {
    bZoomStoped = false;
    if (zoomTimer_) zoomTimer_->invalidate();
    if (!bAnimationEnable_) {
        indoor::appSetZoomDistance(float(target));
        bZoomStoped = true;
        refresh(0);
        return;
    }
    const double start = indoor::appGetZoomDistance();
    const double step = (target - start) / 5;
    // Held by a shared pointer because the lambda is copied into the timer and each copy must
    // advance the same counter.
    auto i = std::make_shared<int>(0);
    std::weak_ptr<SWMapView> weak = std::static_pointer_cast<SWMapView>(shared_from_this());
    // Five steps 0.03 s apart; the layers follow once, at the end.
    auto stepOnce = [weak, i, start, step, target](ns::Timer& t) {
        auto self = weak.lock();
        // bZoomStoped also serves as a cancel flag: once it is true, the next tick ends the timer
        // without a further step or refresh.
        if (!self || self->bZoomStoped) {
            t.invalidate();
            return;
        }
        ++*i;
        if (*i >= 5) {
            // The last step sets the target itself rather than the sum of steps, so rounding
            // cannot leave it slightly off.
            indoor::appSetZoomDistance(float(target));
            self->bZoomStoped = true;
            t.invalidate();
            self->refresh(0);
        } else {
            indoor::appSetZoomDistance(float(start + step * *i));
        }
    };
    zoomTimer_ = ns::Timer::scheduledTimerWithTimeInterval(0.03, true, stepOnce);
    // The first step at once, as the loop starts with it.
    zoomTimer_->fire();
}

long SWMapView::sMapGoHome() {
    indoor::appCommand(1);
    // The command may have turned the map, so the forward heading is applied again. With
    // bIsForward false this changes nothing.
    sMapSetForward(bIsForward);
    refresh(1);
    return 0;
}

void SWMapView::sMapCommandExecute(int code) {
    indoor::appCommand(code);
    sMapSetForward(bIsForward);
    refresh(1);
}

// Turning forward off leaves the map at its present angle; turning it on rotates it to the
// building's angle.
void SWMapView::sMapSetForward(bool forward) {
    bIsForward = forward;
    if (!forward) return;
    // Forward: the building's angle as the absolute heading.
    const double angle = indoor::appGetBuildingAngle(indoor::appGetCurBuildingNum()) * M_PI / 180;
    // remainder() brings the difference into -pi to pi, which is the shorter way round. With the
    // building at 350 degrees and the map at 10, the difference of 340 becomes -20.
    double delta = std::remainder(angle - indoor::appGetRotateAngle(), 2 * M_PI);
    if (std::fabs(delta) > 1e-9) sMapSetRotateAngle(delta);
}

double SWMapView::sMapGetCenterLong() {
    double lon = 0, lat = 0;
    // The engine keeps its centre in Mercator coordinates, so both values are converted together
    // and one is returned.
    indoor::appMercatorToLonLat(indoor::appGetCenter(), indoor::appGetCenterY(), &lon, &lat);
    return lon;
}

double SWMapView::sMapGetCenterLati() {
    double lon = 0, lat = 0;
    indoor::appMercatorToLonLat(indoor::appGetCenter(), indoor::appGetCenterY(), &lon, &lat);
    return lat;
}

double SWMapView::sMapGetCenterY() { return indoor::appGetCenterY(); }

long SWMapView::sMapSetCenterX(double x, double y) {
    indoor::appSetCenter(x, y);
    return 0;
}

long SWMapView::sMapPanEvent(cg::Point p, int action) { return indoor::appPanEvent(action, float(p.x), float(p.y)); }

// A relative factor applied to the present zoom. No refresh follows, so callers do that
// themselves, as handlePinch does.
long SWMapView::sMapSetZoomScale(double factor) {
    indoor::appSetZoomScale(float(factor));
    return 0;
}

// The angle is a turn added to the present one, as handleRotate and sMapSetForward use it.
// sMapGetRotateAngle gives the total, so passing its result back here would turn the map further
// instead of restoring it.
long SWMapView::sMapSetRotateAngle(double radians) {
    indoor::appSetRotateAngle(radians);
    refresh(1);
    return 0;
}

double SWMapView::sMapGetRotateAngle() { return indoor::appGetRotateAngle(); }

// Unlike the rotation, this is the absolute angle: handlePan adds its change to the current pitch
// before calling.
void SWMapView::sMapSetPitchAngle(double radians) {
    indoor::appSetPitchAngle(radians);
    refresh(1);
}

double SWMapView::sMapGetPitchAngle() { return indoor::appGetPitchAngle(); }

void SWMapView::sMapMove(double sx, double sy, double ex, double ey) {
    indoor::appMove(float(sx), float(sy), float(ex), float(ey));
    refresh(1);
}

long SWMapView::sMapSetCenterToPixel(int x, int y) {
    const cg::Rect f = frame();
    indoor::appMove(float(f.size.width / m_currScale), float(f.size.height / m_currScale), float(x), float(y));
    refresh(1);
    return 0;
}

double SWMapView::sMapGetMinZoomDisance() { return indoor::appGetMinZoomDistance(); }
double SWMapView::sMapGetMaxZoomDistance() { return indoor::appGetMaxZoomDistance(); }
double SWMapView::sMapGetZoomDistance() { return indoor::appGetZoomDistance(); }

void SWMapView::sMapSetZoomDistance(double metres) {
    indoor::appSetZoomDistance(float(metres));
    refresh(0);
}

long SWMapView::sMapSetZoomBBox(cg::Point min, cg::Point max) {
    indoor::appSetZoomBBox(min.x, min.y, max.x, max.y);
    refresh(0);
    return 0;
}

void SWMapView::SetCompassVisible(bool visible) {
    bCompassVisible = visible;
    indoor::appSetCompassVisible(visible);
}

void SWMapView::SetCompassMargin(cg::Point margin) { indoor::appSetCompassMargin(float(margin.x), float(margin.y)); }
void SWMapView::SetCompassLocation(int corner) { indoor::appSetCompassLocation(corner); }
void SWMapView::SetCoveredEdges(const ui::EdgeInsets& pixels) {
    indoor::appSetCoveredEdges(float(pixels.top), float(pixels.left), float(pixels.bottom), float(pixels.right));
}

long SWMapView::sMapGetBuildingCount() { return indoor::appGetBuildingCount(); }
long SWMapView::sMapGetCurBuildingNum() { return indoor::appGetCurBuildingNum(); }
std::shared_ptr<SWBuilding> SWMapView::sMapGetCurBuilding() { return sMapGetBuildingByNum(sMapGetCurBuildingNum()); }

// Any index outside the engine's count gives null. The first valid request creates all the
// buildings, and later ones return the same objects until sMapSetDataFullPath clears the list.
std::shared_ptr<SWBuilding> SWMapView::sMapGetBuildingByNum(long index) {
    const long count = sMapGetBuildingCount();
    if (index < 0 || index >= count) return nullptr;
    if (m_BuildingList.empty()) {
        auto self = std::static_pointer_cast<SWMapView>(shared_from_this());
        for (long i = 0; i < count; ++i) m_BuildingList.push_back(SWBuilding::createWithIndex(i, self));
    }
    // The count is read anew but the list is filled once. If 3 were cached and the engine now
    // reports 5, index 4 would pass the first test and end here as null.
    return std::size_t(index) < m_BuildingList.size() ? m_BuildingList[std::size_t(index)] : nullptr;
}

long SWMapView::sMapChangeBuilding(long index) {
    indoor::appChangeBuilding(int(index));
    return 0;
}

std::string SWMapView::sMapGetBuildingName(long index) { return indoor::appGetBuildingName(int(index)); }
long SWMapView::sMapGetFloorCount(long b) { return indoor::appGetFloorCount(int(b)); }
long SWMapView::sMapGetCurFloorNum(long b) { return indoor::appGetCurFloorNum(int(b)); }

long SWMapView::sMapChangeFloor(long b, long f) {
    // The overlay is emptied before the floor changes, so marks meant for the new floor must be
    // added after this call.
    sMapClearOverlayer();
    indoor::appChangeFloor(int(b), int(f));
    return 0;
}

std::string SWMapView::sMapGetFloorName(long b, long f) { return indoor::appGetFloorName(int(b), int(f)); }
long SWMapView::sMapGetFloorLayerCount(long b, long f) { return indoor::appGetFloorLayerCount(int(b), int(f)); }
std::string SWMapView::sMapGetFloorLayerName(long b, long f, long l) {
    return indoor::appGetFloorLayerName(int(b), int(f), int(l));
}
bool SWMapView::sMapGetFloorLayerVisible(long b, long f, long l) {
    return indoor::appGetFloorLayerVisible(int(b), int(f), int(l));
}
void SWMapView::sMapSetFloorLayerVisible(long b, long f, long l, bool visible) {
    indoor::appSetFloorLayerVisible(int(b), int(f), int(l), visible);
}


std::shared_ptr<SWGeometry> SWMapView::sMapGetFloorLayerObject(long b, long f, long l, cg::Point p) {
    const indoor::Object* found = indoor::appGetFloorLayerObject(int(b), int(f), int(l), float(p.x), float(p.y));
    if (found) return SWCPlusToOc::ConvertFound(found);
    // An object on the floor layer wins. The overlay is tried for layer 0 only, so code that goes
    // through the layers one by one does not get the same mark from each of them.
    if (l != 0) return nullptr;
    const indoor::Object* mark = indoor::appGetOverlayObject(float(p.x), float(p.y));
    if (mark && mark->getType() == 1) return SWCPlusToOc::ConvertFound(mark);
    return nullptr;
}

void SWMapView::sMapSetFloorLayerObject(long b, long f, long l, const SWGeometry& g) {
    // A null record means nothing is sent; otherwise release() gives up ownership along with the
    // call.
    if (auto r = SWCPlusToOc::RecordOf(g, SWCPlusToOc::Target::FloorLayer)) indoor::appSetFloorLayerObject(int(b), int(f), int(l), r.release());
}

void SWMapView::sMapAddMark(const SWMark& mark) {
    if (auto r = SWCPlusToOc::ConvertOcMark(mark)) indoor::appOverLayerAddGeometry(r.release());
}

void SWMapView::sMapOverLayerAddGeometry(const SWGeometry& g) {
    if (auto r = SWCPlusToOc::RecordOf(g, SWCPlusToOc::Target::Overlay)) indoor::appOverLayerAddGeometry(r.release());
}

void SWMapView::sMapClearSelected() { indoor::appClearSelected(); }
void SWMapView::sMapClearOverlayer() { indoor::appClearOverlayer(); }
long SWMapView::sMapGetBaseLayerCount() { return indoor::appGetBaseLayerCount(); }
std::string SWMapView::sMapGetBaselayerName(long n) { return indoor::appGetBaseLayerName(int(n)); }
bool SWMapView::sMapGetBaseLayerVisible(long n) { return indoor::appGetBaseLayerVisible(int(n)); }
void SWMapView::sMapSetBaseLayerVisible(long n, bool visible) { indoor::appSetBaseLayerVisible(int(n), visible); }

std::shared_ptr<SWGeometry> SWMapView::sMapGetBaseLayerObject(long n, double x, double y) {
    const indoor::Object* found = indoor::appGetBaseLayerObject(int(n), float(x), float(y));
    if (!found) return nullptr;
    // Only the id is carried over, unlike floor-layer hits, which go through ConvertFound. Callers
    // must not expect coordinates in the result.
    auto g = SWGeometry::create();
    g->nFID = found->id;
    return g;
}

void SWMapView::sMapSetBaseLayerObject(long n, const SWGeometry& g) {
    if (auto r = SWCPlusToOc::RecordOf(g, SWCPlusToOc::Target::BaseLayer)) indoor::appSetBaseLayerObject(int(n), r.release());
}

long SWMapView::sMapSearchRoute(long fromFloor, double fromLon, double fromLat, long toFloor, double toLon,
                                double toLat, int type) {
    (void)type;
    // The engine takes both floors first, then the start and the end. The type argument has no
    // influence on the route.
    return indoor::appSearchRoute(int(fromFloor), int(toFloor), nullptr, fromLon, fromLat, toLon, toLat);
}

void SWMapView::handlePan(ui::GestureRecognizer& g) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
    if (pan.numberOfTouches() > 2) return;
    const cg::Point p = pan.locationInView(this);
    const double s = m_currScale;
    switch (pan.state()) {
        case ui::GestureRecognizerState::Began:
            // The mode is fixed when the gesture begins, because fingers may already be lifted
            // when it ends. A single finger also stops a running glide, so the map halts under the
            // touch.
            if (pan.numberOfTouches() == 2) {
                twoFingers_ = true;
            } else {
                inertiaRunning_ = false;
                twoFingers_ = false;
                if (glideTimer_) glideTimer_->invalidate();
            }
            lastPoint_ = p;
            panStart_ = p;
            break;
        case ui::GestureRecognizerState::Ended:
            // A two-finger drag only needs the refresh. For one finger, the rest of the way is
            // either left to the glide, which goes on from lastPoint_, or covered by one last
            // move.
            inertiaRunning_ = false;
            if (twoFingers_)
                refresh(1);
            else if (bAnimationEnable_)
                startGlide(pan.velocityInView(this));
            else
                indoor::appMove(float(lastPoint_.x * s), float(lastPoint_.y * s), float(p.x * s), float(p.y * s));
            twoFingers_ = false;
            break;
        case ui::GestureRecognizerState::Cancelled:
        case ui::GestureRecognizerState::Failed:
            twoFingers_ = false;
            break;
        default:
            if (twoFingers_) {
                // While a turn or pinch is under way the tilt is held back, so that the two-finger
                // gestures do not mix.
                if (bIsRoateIng) break;
                // Tilt: only a drag that is mostly up or down.
                const double dx = p.x - panStart_.x, dy = p.y - panStart_.y;
                // Testing dy first also avoids dividing by zero. A drag of 20 across and 100 down
                // has ratio 0.2 and tilts; 30 across gives 0.3 and is ignored.
                if (dy == 0 || std::fabs(dx) / std::fabs(dy) >= 0.3) break;
                double pitch = sMapGetPitchAngle();
                if (std::fabs(pitch - 360) < 0.0001) pitch = 0;
                const double next = pitch + dy / 300;
                // A result below 0 is dropped, not clamped: from pitch 0.05, a dy of -30 would
                // give -0.05, so the pitch stays at 0.05.
                if (next >= 0) sMapSetPitchAngle(next);
                break;
            }
            // During a turn or pinch the touch point can jump as fingers land or lift. Steps of 50
            // points or more on either axis are then skipped and lastPoint_ stays put; at other
            // times there is no limit.
            if (!bIsRoateIng || (std::fabs(p.x - lastPoint_.x) < 50 && std::fabs(p.y - lastPoint_.y) < 50)) {
                indoor::appMove(float(lastPoint_.x * s), float(lastPoint_.y * s), float(p.x * s), float(p.y * s));
                lastPoint_ = p;
            }
            break;
    }
}

// Lets the map run on after the finger lifts, as if it were still being dragged. Zero velocity
// ends at the first fire with just the refresh.
void SWMapView::startGlide(cg::Point velocity) {
    inertiaRunning_ = true;
    if (glideTimer_) glideTimer_->invalidate();
    auto i = std::make_shared<int>(0);
    std::weak_ptr<SWMapView> weak = std::static_pointer_cast<SWMapView>(shared_from_this());
    auto stepOnce = [weak, i, velocity](ns::Timer& t) {
        auto self = weak.lock();
        if (!self) {
            t.invalidate();
            return;
        }
        // The divisor grows with the square of the step, so the glide slows smoothly. A velocity
        // of 600 gives 10 points at step 0 and 3.75 at step 10. At 300 the step drops below 0.05
        // at i = 78 and the glide ends; faster ones may run until i passes 100.
        const double k = double(*i) * *i + 60;
        const cg::Point d{velocity.x / k, velocity.y / k};
        if (*i > 100 || !self->inertiaRunning_ || (std::fabs(d.x) < 0.05 && std::fabs(d.y) < 0.05)) {
            t.invalidate();
            self->inertiaRunning_ = false;
            self->refresh(1);
            return;
        }
        const double s = self->m_currScale;
        const cg::Point from = self->lastPoint_, to{from.x + d.x, from.y + d.y};
        indoor::appMove(float(from.x * s), float(from.y * s), float(to.x * s), float(to.y * s));
        // lastPoint_ plays the part of the finger, so each step starts where the previous one
        // ended.
        self->lastPoint_ = to;
        ++*i;
    };
    glideTimer_ = ns::Timer::scheduledTimerWithTimeInterval(0.01, true, stepOnce);
    glideTimer_->fire();
}

void SWMapView::handleRotate(ui::GestureRecognizer& g) {
    auto& r = static_cast<ui::RotationGestureRecognizer&>(g);
    const auto state = r.state();
    // handlePinch uses the same flag. handlePan reads it to hold back tilting and to ignore jumps.
    if (state == ui::GestureRecognizerState::Began) bIsRoateIng = true;
    sMapSetRotateAngle(r.rotation());
    // Zeroed so that each event brings only the turn since the last one. A total of 0.1 and then
    // 0.25 arrives as 0.1 and 0.15, which suits the relative sMapSetRotateAngle.
    r.setRotation(0);
    if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled) {
        bIsRoateIng = false;
        refresh(1);
    }
}

void SWMapView::handlePinch(ui::GestureRecognizer& g) {
    auto& p = static_cast<ui::PinchGestureRecognizer&>(g);
    const auto state = p.state();
    if (state == ui::GestureRecognizerState::Began) {
        bIsRoateIng = true;
        pinchScale_ = 1;
    }
    // The recognizer's scale is cumulative, so the factor is the previous scale over the new one.
    // Going 1, 1.25, 1.6 sends 0.8 and 0.78125, together 1/1.6. The test keeps zero out of the
    // division.
    if (p.scale() > 0) {
        sMapSetZoomScale(pinchScale_ / p.scale());
        pinchScale_ = p.scale();
    }
    if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled)
        bIsRoateIng = false;
    refresh(1);
}

void SWMapView::handleDoubleTap(ui::GestureRecognizer& g) {
    // The zoom begins before the delegate hears of the tap, so a distance it reads already
    // reflects the first step.
    sMapZoomIn();
    const cg::Point p = g.locationInView(this);
    if (auto d = mapDelegate())
        d->SWMapViewDidDoubleClickAtPoint(*this, {p.x * m_currScale, p.y * m_currScale}, nullptr, nullptr);
}

void SWMapView::handleGLSingleTap(ui::GestureRecognizer& g) {
    const cg::Point p = g.locationInView(this);
    // The tap itself leaves the map alone. The delegate gets the position in pixels, 100, 50
    // becoming 200, 100 at scale 2, and null for the last two arguments, so it has to look up the
    // object there itself.
    if (auto d = mapDelegate())
        d->SWMapViewDidClickAtPoint(*this, {p.x * m_currScale, p.y * m_currScale}, nullptr, nullptr);
}
