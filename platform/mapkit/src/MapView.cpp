/*
 * Shows a map whose whole position is two values: center_, in map points, and scale_, in map
 * points per view point. Region calls, pans and pinches change these and ask for layout and
 * display; layoutSubviews() then moves the annotation views and drawRect() paints base, labels and
 * overlays, both working from visibleMapRect(). An annotation sits in annotations_ for its order
 * and in entries_ for its view, place and projected point, and the two must change together. Views
 * of removed annotations wait in reuse_ until they are dequeued or pushed out. The base is painted
 * from cached tiles when cachesBase_ is set.
 */
#include "mk/MapView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "cg/Context.h"
#include "ns/Dispatch.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS_NAMED(mk::MapView, "MKMapView")

namespace mk {

namespace mapview_detail {
// From the whole world down to a few streets.
constexpr double kMinScale = 2.0;
// A larger scale shows more of the map; at this one the whole world is 64 view points wide.
constexpr double kMaxScale = kMapSizeWorldSide / 64;
}  // namespace mapview_detail

void MapView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    pixelScale_ = ui::Screen::mainScreen()->scale();
    setClipsToBounds(true);
    // The recognizers belong to the view, so a strong pointer in their actions would keep the view
    // alive for good. shared_from_this() needs the view to be owned by a shared_ptr already, which
    // is why this is done here and not in a constructor.
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    auto tap = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handleTap(g);
    });
    auto pan = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handlePan(g);
    });
    auto pinch = ui::GestureRecognizer::createWithAction<ui::PinchGestureRecognizer>(
        [weak](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) self->handlePinch(g);
        });
    // A recognized tap still leaves the touches to the views beneath, such as a control inside an
    // annotation view.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
    addGestureRecognizer(pan);
    addGestureRecognizer(pinch);
}

MapView::~MapView() = default;

void MapView::setMapType(MapType type) {
    if (type == mapType_) return;
    mapType_ = type;
    setNeedsDisplay();
}

// Takes the larger of the two ratios so that the whole rectangle fits: 1000 by 400 map points in a
// 100 by 100 view give 10 and 4, so 10 is used and the height has room to spare. A view without
// area gets the largest scale instead of a division by zero.
double MapView::fitScale(MapRect rect, double width, double height) const {
    if (width <= 0 || height <= 0) return mapview_detail::kMaxScale;
    double s = std::max(rect.size.width / width, rect.size.height / height);
    return std::clamp(s, mapview_detail::kMinScale, mapview_detail::kMaxScale);
}

MapRect MapView::visibleMapRect() const {
    auto size = bounds().size;
    // Before the first layout or region call scale_ may still be unset; the world fit stands in
    // for it and is not stored.
    double s = scale_ > 0 ? scale_ : fitScale(MapRectWorld, size.width, size.height);
    return {{center_.x - size.width * s / 2, center_.y - size.height * s / 2}, {size.width * s, size.height * s}};
}

CoordinateRegion MapView::region() const { return CoordinateRegionForMapRect(visibleMapRect()); }

// Answers what setRegion() would show, without moving the map: the centre is kept and the spans
// grow to the shape of the view.
CoordinateRegion MapView::regionThatFits(CoordinateRegion region) const {
    MapRect r = MapRectForCoordinateRegion(region);
    auto size = bounds().size;
    double s = fitScale(r, size.width, size.height);
    MapPoint c = MapPointForCoordinate(region.center);
    return CoordinateRegionForMapRect(
        {{c.x - size.width * s / 2, c.y - size.height * s / 2}, {size.width * s, size.height * s}});
}

void MapView::setRegion(CoordinateRegion region, bool animated) {
    MapRect r = MapRectForCoordinateRegion(region);
    auto size = bounds().size;
    changeRegion(MapPointForCoordinate(region.center), fitScale(r, size.width, size.height), animated);
}

void MapView::setCenterCoordinate(cl::LocationCoordinate2D c, bool animated) {
    // scale_ may still be zero here; changeRegion() ignores such a value and moves only the
    // centre.
    changeRegion(MapPointForCoordinate(c), scale_, animated);
}

void MapView::setVisibleMapRect(MapRect rect, bool animated) { setVisibleMapRect(rect, {}, animated); }

void MapView::setVisibleMapRect(MapRect rect, ui::EdgeInsets pad, bool animated) {
    auto size = bounds().size;
    double s = fitScale(rect, size.width - pad.left - pad.right, size.height - pad.top - pad.bottom);
    // Uneven padding moves the centre so that the rectangle lies in the middle of the unpadded
    // part. With 20 points on the left only and a scale of 10, the centre goes 100 map points left
    // and the rectangle appears 10 view points further right.
    MapPoint c{MapRectGetMidX(rect) + (pad.right - pad.left) / 2 * s,
               MapRectGetMidY(rect) + (pad.bottom - pad.top) / 2 * s};
    changeRegion(c, s, animated);
}

// The delegate is told before anything changes, so it can still read the old region. The new
// values then hold at once, while the closing call comes later through the main queue.
void MapView::changeRegion(MapPoint center, double scale, bool animated) {
    if (auto d = delegate()) d->mapViewRegionWillChangeAnimated(*this, animated);
    center_ = center;
    if (scale > 0) scale_ = scale;
    setNeedsLayout();
    setNeedsDisplay();
    regionDidChange(animated);
}

void MapView::regionDidChange(bool animated) {
    std::weak_ptr<MapView> weak = std::static_pointer_cast<MapView>(shared_from_this());
    // Sent from the queue, the message arrives after the caller has finished, so a delegate that
    // sets the region again does not nest inside the first change. The weak pointer lets the view
    // go in the meantime, and the delegate is looked up at delivery.
    ns::dispatchAsync(ns::mainQueue(), [weak, animated] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->mapViewRegionDidChangeAnimated(*self, animated);
    });
}

cg::Point MapView::convertCoordinateToPoint(cl::LocationCoordinate2D c, const ui::View* toView) const {
    const cg::Point local = pointForMapPoint(MapPointForCoordinate(c));
    return toView ? convertPointToView(local, toView) : local;
}

cg::Point MapView::pointForMapPoint(MapPoint p) const {
    const MapRect v = visibleMapRect();
    const double s = v.size.width / std::max(bounds().size.width, 1e-9);
    return {(p.x - v.origin.x) / s + bounds().origin.x, (p.y - v.origin.y) / s + bounds().origin.y};
}

// The inverse of pointForMapPoint(): the offset from the bounds origin is multiplied by the scale
// where the other divides, so a change to one needs the same change in the other.
cl::LocationCoordinate2D MapView::convertPointToCoordinate(cg::Point p, const ui::View* fromView) const {
    cg::Point local = fromView ? convertPointFromView(p, fromView) : p;
    MapRect v = visibleMapRect();
    double s = v.size.width / std::max(bounds().size.width, 1e-9);
    return CoordinateForMapPoint(
        {v.origin.x + (local.x - bounds().origin.x) * s, v.origin.y + (local.y - bounds().origin.y) * s});
}

// Slides the remaining annotations down over the emptied places, keeping their order and
// correcting the place in each entry. From A, empty, C, the C moves to place 1 and the list is cut
// to two. The write position never passes the read position, so nothing unread is overwritten.
void MapView::closeUpAnnotations() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        if (!annotations_[i]) continue;
        if (n != i) annotations_[n] = std::move(annotations_[i]);
        entries_[annotations_[n].get()].place = n;
        ++n;
    }
    annotations_.resize(n);
    emptyPlaces_ = 0;
}

// Gaps are closed only when someone looks, so a run of removals costs one pass. The reference is
// to the live list: a later removal leaves a null in it until the next call.
const std::vector<AnnotationPtr>& MapView::annotations() const {
    if (emptyPlaces_) closeUpAnnotations();
    return annotations_;
}

void MapView::addAnnotation(const AnnotationPtr& a) {
    if (!a || entries_.count(a.get())) return;
    // With more than half of the places empty the list is closed up first, so adding and removing
    // in turn cannot make it grow without end: 6 empty of 10 triggers it, 5 of 10 does not.
    if (2 * emptyPlaces_ > annotations_.size()) closeUpAnnotations();
    // The entry is made before the delegate is asked, so adding the same annotation again from
    // within the delegate call is caught by the check above.
    entries_[a.get()].place = annotations_.size();
    annotations_.push_back(a);
    AnnotationViewPtr view;
    // No answer means the standard pin. An answer holding null means no view at all: the
    // annotation stays in the list but nothing is shown for it.
    auto answer = delegate() ? delegate()->mapViewViewForAnnotation(*this, a) : std::nullopt;
    if (answer) {
        view = *answer;
    } else {
        view = PinAnnotationView::createWithAnnotation<PinAnnotationView>(a, "");
        view->setCanShowCallout(true);
    }
    if (!view) return;
    // The delegate may have changed the map meanwhile.
    auto entry = entries_.find(a.get());
    if (entry == entries_.end()) return;
    // Needed for the delegate's views too: a view from the pool had its annotation cleared, and
    // placeAnnotationView() does nothing without one.
    view->setAnnotation(a);
    entry->second.view = view;
    addSubview(view);
    placeAnnotationView(*view);
}

void MapView::addAnnotations(const std::vector<AnnotationPtr>& list) {
    for (auto& a : list) addAnnotation(a);
}

void MapView::removeAnnotation(const AnnotationPtr& a) {
    auto it = a ? entries_.find(a.get()) : entries_.end();
    if (it == entries_.end()) return;
    const AnnotationPtr keep = a;  // a may be selected_ or a place emptied below
    if (selected_ == keep) selected_.reset();
    // The place is emptied and not erased, so the places recorded for later annotations remain
    // right and nothing has to shift.
    annotations_[it->second.place].reset();
    ++emptyPlaces_;
    AnnotationViewPtr view = std::move(it->second.view);
    entries_.erase(it);
    if (!view) return;
    view->setSelected(false);
    view->removeFromSuperview();
    // The pool keeps a few views for the next annotations; the rest go.
    const std::string& id = view->reuseIdentifier();
    // A view without an identifier could not be asked for again, so it is not pooled.
    if (id.empty()) return;
    auto& pool = reuse_[id];
    if (pool.size() >= kMaxReusableViews) return;
    view->setAnnotation(nullptr);
    // Each pooled view gets a rising number, stored beside it and in reuseOrder_ with its
    // identifier. The two records must hold the same numbers, or the trimming below would look for
    // a view that is not there.
    pool.emplace_back(nextReuse_, view);
    reuseOrder_[nextReuse_++] = id;
    if (reuseOrder_.size() <= kMaxReusableViewsInAll) return;
    // Over the total limit, the view waiting longest goes, whatever its identifier. If 5 and 7
    // wait under one identifier and 6 under another with room for two, 5 is dropped and 7 stays.
    // The order record is erased last because the lookups read from it.
    const auto oldest = reuseOrder_.begin();
    auto queue = reuse_.find(oldest->second);
    auto& waiting = queue->second;
    waiting.erase(std::find_if(waiting.begin(), waiting.end(), [&](const auto& e) { return e.first == oldest->first; }));
    if (waiting.empty()) reuse_.erase(queue);
    reuseOrder_.erase(oldest);
}

void MapView::removeAnnotations(const std::vector<AnnotationPtr>& list) {
    // The list may be annotations() itself.
    auto copy = list;
    for (auto& a : copy) removeAnnotation(a);
}

AnnotationViewPtr MapView::viewForAnnotation(const AnnotationPtr& a) const {
    auto it = a ? entries_.find(a.get()) : entries_.end();
    return it == entries_.end() ? nullptr : it->second.view;
}

AnnotationViewPtr MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto it = reuse_.find(identifier);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    // The view pooled last is handed out first. It is moved out before pop_back() destroys its
    // slot, and its number leaves reuseOrder_ so that trimming does not count it any more.
    auto [order, v] = std::move(it->second.back());
    it->second.pop_back();
    if (it->second.empty()) reuse_.erase(it);
    reuseOrder_.erase(order);
    v->prepareForReuse();
    return v;
}

void MapView::selectAnnotation(const AnnotationPtr& a, bool animated) {
    if (!a || selected_ == a) return;
    if (!entries_.count(a.get())) return;
    // The old selection is ended first, so the delegate hears of the deselection before the new
    // selection. An annotation without a view can still be selected, but then the delegate is not
    // told.
    if (selected_) deselectAnnotation(selected_, animated);
    selected_ = a;
    auto view = viewForAnnotation(a);
    if (!view) return;
    view->setSelected(true, animated);
    // In front, the selected view covers its neighbours and is also the first that handleTap()
    // tests.
    bringSubviewToFront(view.get());
    if (auto d = delegate()) d->mapViewDidSelectAnnotationView(*this, view);
}

void MapView::deselectAnnotation(const AnnotationPtr& annotation, bool animated) {
    AnnotationPtr a = annotation;  // may be selected_ itself
    if (!a || selected_ != a) return;
    // Cleared before the delegate is called, so selectedAnnotations() is already empty when asked
    // from there.
    selected_.reset();
    auto view = viewForAnnotation(a);
    if (!view) return;
    view->setSelected(false, animated);
    if (auto d = delegate()) d->mapViewDidDeselectAnnotationView(*this, view);
}

std::vector<AnnotationPtr> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

void MapView::addOverlay(const PolylinePtr& overlay) {
    if (!overlay) return;
    // The style is copied once, here, and kept with the overlay. A renderer from the delegate
    // comes first, a view is asked for only when there is none, and without either a blue line is
    // drawn.
    OverlayPathStyle style;
    style.strokeColor = ui::Color::colorWithRed(0, 0.45, 1, 1);
    if (auto d = delegate()) {
        if (auto r = d->mapViewRendererForOverlay(*this, overlay); r && *r) {
            style = (*r)->style();
        } else if (auto v = d->mapViewViewForOverlay(*this, overlay); v && *v) {
            style = (*v)->style();
        }
    }
    // Both lists share one index, which removeOverlay() relies on. An overlay added twice is
    // listed and drawn twice, and each removal takes out one of them.
    overlays_.push_back(overlay);
    overlayStyles_.push_back({overlay, style});
    setNeedsDisplay();
}

void MapView::removeOverlay(const PolylinePtr& overlay) {
    auto it = std::find(overlays_.begin(), overlays_.end(), overlay);
    if (it == overlays_.end()) return;
    // The index comes from the iterator into overlays_, so this must precede the erase that
    // invalidates it.
    overlayStyles_.erase(overlayStyles_.begin() + (it - overlays_.begin()));
    overlays_.erase(it);
    setNeedsDisplay();
}

void MapView::removeOverlays(const std::vector<PolylinePtr>& list) {
    auto copy = list;
    for (auto& o : copy) removeOverlay(o);
}

void MapView::placeAnnotationView(AnnotationView& view) const {
    if (!view.annotation()) return;
    const cl::LocationCoordinate2D c = view.annotation()->coordinate();
    MapPoint mp;
    // The projected map point is kept with the coordinate it came from and computed again only
    // when that coordinate differs. A pan or zoom places all the views again, and most then need
    // just the cheap step to view points.
    auto entry = entries_.find(view.annotation().get());
    if (entry != entries_.end() && entry->second.placed.latitude == c.latitude &&
        entry->second.placed.longitude == c.longitude) {
        mp = entry->second.point;
    } else {
        mp = MapPointForCoordinate(c);
        if (entry != entries_.end()) entry->second.placed = c, entry->second.point = mp;
    }
    const cg::Point p = pointForMapPoint(mp);
    const double px = pixelScale_;
    const cg::Size size = view.bounds().size;
    // Rounds the near edge and not the centre, so that the view's pixels meet the screen's. At 2
    // pixels a point, centre 10.3 and side 5 put the edge at 7.8; it goes to 8 and the centre to
    // 10.5.
    auto onPixels = [px](double centre, double side) { return std::round((centre - side / 2) * px) / px + side / 2; };
    view.setCenter({onPixels(p.x + view.centerOffset().x, size.width), onPixels(p.y + view.centerOffset().y, size.height)});
}

void MapView::layoutSubviews() {
    ui::View::layoutSubviews();
    // A new size shows more or less of the map: the base is drawn for it.
    if (bounds().size.width != laidOutSize_.width || bounds().size.height != laidOutSize_.height) {
        laidOutSize_ = bounds().size;
        setNeedsDisplay();
    }
    // The first layout with a width settles an unset scale on the whole world; a scale set earlier
    // is left alone.
    if (scale_ <= 0 && bounds().size.width > 0) scale_ = fitScale(MapRectWorld, bounds().size.width, bounds().size.height);
    pixelScale_ = ui::Screen::mainScreen()->scale();
    for (auto& [_, entry] : entries_)
        if (entry.view) placeAnnotationView(*entry.view);
}

// Paints the base from square tiles numbered from the map's origin, so that a pan draws only what
// is new. Tiles are drawn for tileScale_ and stretched to the current scale when painted. Without
// the cache the whole base is drawn afresh each time.
void MapView::drawBase(cg::Context& ctx, MapRect visible, cg::Size size) {
    const double px = ui::Screen::mainScreen()->scale();
    const double scale = visible.size.width / size.width;
    if (!cachesBase_) {
        MapData::shared().drawBase(ctx, visible, size.width, size.height, px, mapType_);
        ++baseDraws_;
        return;
    }
    // Tiles serve scales within a quarter of a doubling either way, about 19 percent up. Drawn at
    // 100, they are still stretched at 118 but thrown away at 120, where the logarithm is 0.26.
    const bool sameBand = tileScale_ > 0 && std::fabs(std::log2(scale / tileScale_)) <= 0.25;
    if (!sameBand || tileType_ != mapType_ || tileViewSize_.width != size.width ||
        tileViewSize_.height != size.height) {
        tiles_.clear();
        tileScale_ = scale;
        tileType_ = mapType_;
        tileViewSize_ = size;
    }
    ++frame_;
    const double unit = tileScale_ / px;                 // map points a tile pixel
    const double span = kBaseTilePixels * unit;          // map points a tile side
    const double side = double(kBaseTilePixels) / px;    // a tile's side in its own points
    const double k = 1 / scale;                          // view points a map point
    double ox = visible.origin.x, oy = visible.origin.y;
    // At the tiles' own scale they go on whole pixels (the base moves by
    // under half a pixel), so each is copied as it is.
    if (scale == tileScale_) ox = std::round(ox / unit) * unit, oy = std::round(oy / unit) * unit;
    // floor() and not a plain cast, which would round towards zero: an origin half a tile left of
    // zero belongs to tile -1, not 0. Both end indices are included.
    const auto i0 = std::int64_t(std::floor(ox / span)), i1 = std::int64_t(std::floor((ox + visible.size.width) / span));
    const auto j0 = std::int64_t(std::floor(oy / span)), j1 = std::int64_t(std::floor((oy + visible.size.height) / span));
    const MapType type = mapType_;
    // Any thread: the base of one tile is drawn into an image of its own.
    auto picture = [span, side, px, type](std::int64_t i, std::int64_t j) {
        ui::GraphicsBeginImageContextWithOptions({side, side}, true, px);
        if (auto* tctx = ui::GraphicsGetCurrentContext())
            MapData::shared().drawBase(*tctx, {{double(i) * span, double(j) * span}, {span, span}}, side, side, px, type);
        auto image = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        return image;
    };
    auto render = [&](BaseTile& tile, std::int64_t i, std::int64_t j) {
        tile.image = picture(i, j);
        ++baseDraws_;
    };
    // The visible tiles still missing (all of them in a new zoom band) are
    // drawn side by side on a few threads, so that the frame does not wait
    // for each in turn.
    struct Missing {
        std::int64_t i, j;
        BaseTile* tile;
    };
    std::vector<Missing> missing;
    for (auto j = j0; j <= j1; ++j) {
        for (auto i = i0; i <= i1; ++i) {
            // The list keeps pointers into tiles_, so no tile may be erased before the drawing is
            // done.
            BaseTile& tile = tiles_[{i, j}];
            tile.used = frame_;
            if (!tile.image) missing.push_back({i, j, &tile});
        }
    }
    // No more threads than missing tiles, and none at all when nothing is missing.
    // hardware_concurrency() may return 0 when the number is unknown, hence the floor of 1.
    const std::size_t workers =
        std::min<std::size_t>({missing.size(), kBaseTileThreads, std::max(1u, std::thread::hardware_concurrency())});
    if (workers > 1) {
        // The counter gives each index to one thread only, so no two write the same tile and no
        // lock is needed for the images.
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t n; (n = next.fetch_add(1)) < missing.size();)
                missing[n].tile->image = picture(missing[n].i, missing[n].j);
        };
        std::vector<std::thread> threads;
        // Counting starts at 1 because the calling thread does a share itself. All are joined
        // before the images are read and before the locals they refer to go away.
        for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
        work();
        for (auto& t : threads) t.join();
        baseDraws_ += int(missing.size());
    } else {
        for (auto& m : missing) render(*m.tile, m.i, m.j);
    }
    for (auto j = j0; j <= j1; ++j) {
        for (auto i = i0; i <= i1; ++i) {
            const BaseTile& tile = tiles_[{i, j}];
            if (tile.image)
                tile.image->drawInRect({{(double(i) * span - ox) * k, (double(j) * span - oy) * k}, {span * k, span * k}});
        }
    }
    // While the map moves, one tile of the ring around the view a frame, so
    // that those coming into view are mostly there already.
    const bool moving = visible.origin.x != lastVisible_.origin.x || visible.origin.y != lastVisible_.origin.y ||
                        visible.size.width != lastVisible_.size.width;
    lastVisible_ = visible;
    for (auto j = j0 - 1; moving && j <= j1 + 1; ++j) {
        for (auto i = i0 - 1; i <= i1 + 1; ++i) {
            // Passes over the inside of the block, which was handled above, and leaves only its
            // outer ring.
            if (j != j0 - 1 && j != j1 + 1 && i != i0 - 1 && i != i1 + 1) continue;
            BaseTile& tile = tiles_[{i, j}];
            tile.used = frame_;
            if (tile.image) continue;
            render(tile, i, j);
            j = j1 + 2;  // one is enough
            break;
        }
    }
    // The least recently shown go first.
    while (tiles_.size() > kMaxBaseTiles) {
        auto oldest = tiles_.begin();
        for (auto it = tiles_.begin(); it != tiles_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        // When even the oldest tile was used in this frame the cache stays over its limit, since
        // erasing more would throw away tiles just shown.
        if (oldest->second.used == frame_) break;
        tiles_.erase(oldest);
    }
}

void MapView::drawRect(const cg::Rect&) {
    auto* ctx = ui::GraphicsGetCurrentContext();
    if (!ctx) return;
    auto size = bounds().size;
    if (size.width <= 0 || size.height <= 0) return;
    MapRect visible = visibleMapRect();
    ctx->saveGState();
    ctx->translateCTM(bounds().origin.x, bounds().origin.y);
    drawBase(*ctx, visible, size);
    // Labels are drawn in one pass for the whole view, so tile edges do not cut them, and before
    // the overlays, which therefore lie on top.
    MapData::shared().drawLabels(*ctx, visible, size.width, size.height, mapType_);
    ctx->restoreGState();

    double k = 1 / (visible.size.width / size.width);
    for (const auto& entry : overlayStyles_) {
        const auto& pts = entry.overlay->points();
        // A single point makes no line, and an overlay whose bounding rectangle misses the visible
        // part is skipped before any path is built.
        if (pts.size() < 2 || !MapRectIntersectsRect(entry.overlay->boundingMapRect(), visible)) continue;
        const auto& st = entry.style;
        ctx->saveGState();
        ctx->beginPath();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            double x = (pts[i].x - visible.origin.x) * k, y = (pts[i].y - visible.origin.y) * k;
            if (i == 0)
                ctx->moveToPoint(x, y);
            else
                ctx->addLineToPoint(x, y);
        }
        if (st.fillColor) {
            ctx->setFillColor(*st.fillColor);
            // Filling uses up the current path, so a copy is taken first and put back for the
            // stroke.
            auto path = ctx->copyPath();
            ctx->fillPath();
            ctx->addPath(path);
        }
        if (st.strokeColor) {
            ctx->setStrokeColor(*st.strokeColor);
            ctx->setLineWidth(st.lineWidth > 0 ? st.lineWidth : 1);
            ctx->setLineJoin(cg::LineJoin::Round);
            ctx->setLineCap(cg::LineCap::Round);
            // The dash, like the colours and width, ends with the restored state and does not
            // carry over to the next overlay.
            if (!st.lineDashPattern.empty()) ctx->setLineDash(st.lineDashPhase, st.lineDashPattern);
            ctx->strokePath();
        }
        ctx->restoreGState();
    }
}

void MapView::handleTap(ui::GestureRecognizer& g) {
    if (g.state() != ui::GestureRecognizerState::Ended) return;
    cg::Point p = g.locationInView(this);
    // Front-most view first.
    auto subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        auto view = std::dynamic_pointer_cast<AnnotationView>(*it);
        if (!view || view->isHidden() || !view->isEnabled() || !view->annotation()) continue;
        cg::Point q = convertPointToView(p, view.get());
        if (view->pointInside(q, nullptr)) {
            // Tapping the view already selected changes nothing, as selectAnnotation() returns
            // early; a tap that hits no annotation view ends the selection.
            selectAnnotation(view->annotation(), true);
            return;
        }
    }
    if (selected_) deselectAnnotation(selected_, true);
}

void MapView::handlePan(ui::GestureRecognizer& g) {
    if (!scrollEnabled_) return;
    auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
    auto state = g.state();
    if (state == ui::GestureRecognizerState::Began) {
        // The translation is measured from the start of the gesture, so each step is taken from
        // this saved centre and not added to the last. At scale 4, a drag of 10 points to the
        // right puts the centre 40 map points left of it.
        gestureCenter_ = center_;
        if (auto d = delegate()) d->mapViewRegionWillChangeAnimated(*this, false);
    }
    cg::Point t = pan.translationInView(this);
    if (state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed ||
        state == ui::GestureRecognizerState::Ended) {
        center_ = {gestureCenter_.x - t.x * scale_, gestureCenter_.y - t.y * scale_};
        setNeedsLayout();
        setNeedsDisplay();
    }
    // A cancelled pan keeps the centre reached so far but still reports the end, to match the call
    // made at the start.
    if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled)
        regionDidChange(false);
}

void MapView::handlePinch(ui::GestureRecognizer& g) {
    if (!zoomEnabled_) return;
    auto& pinch = static_cast<ui::PinchGestureRecognizer&>(g);
    auto state = g.state();
    if (state == ui::GestureRecognizerState::Began) {
        gestureScale_ = scale_;
        if (auto d = delegate()) d->mapViewRegionWillChangeAnimated(*this, false);
    }
    if (pinch.scale() > 0 && gestureScale_ > 0) {
        // Spreading the fingers to twice the distance halves the scale, from 100 to 50, and so
        // zooms in. The centre is untouched, so the map grows around the middle of the view.
        scale_ = std::clamp(gestureScale_ / pinch.scale(), mapview_detail::kMinScale, mapview_detail::kMaxScale);
        setNeedsLayout();
        setNeedsDisplay();
    }
    if (state == ui::GestureRecognizerState::Ended || state == ui::GestureRecognizerState::Cancelled)
        regionDidChange(false);
}

}  // namespace mk
