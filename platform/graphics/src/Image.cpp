/*
 * Builds images from bitmaps, encoded bytes, files and bundle names, draws them through Cairo and
 * derives changed copies from them. The loaders end in imageWithCGImage or, for several frames, in
 * animatedImageWithImages. The drawing methods lead to drawInContext, which applies orientation,
 * cap insets and tiling; the exception is the pattern fill, which hands an upright copy to the
 * context. Copies that need new pixels mostly draw the image into a fresh surface through the
 * render helper. Named images are shared through one cache guarded by a mutex.
 */
#include "ui/Image.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "ContextInternal.h"
#include "ImageCodec.h"
#include "ImageInternal.h"
#include "ns/Bundle.h"
#include "ns/Singleton.h"
#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS(Image)

namespace image_detail {

// False means the file could not be opened. An empty file gives true and no bytes, which the
// decoders then turn down for being too short.
bool readFile(const std::string& path, ns::Data& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The scale an "@2x" or "@3x" before the extension names; 1 otherwise.
double scaleFromFileName(std::string_view path) {
    auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    std::string_view stem = dot == std::string_view::npos ? file : file.substr(0, dot);
    if (stem.size() >= 3 && stem[stem.size() - 3] == '@' && stem.back() == 'x') {
        char d = stem[stem.size() - 2];
        if (d >= '1' && d <= '9') return d - '0';
    }
    return 1;
}

// A file of the bundle: a PNG decodes when first drawn, so a placeholder
// replaced before it shows, or a cell made only to be measured, decodes
// nothing; other formats decode at once.
ImagePtr bundleImage(const std::string& path) {
    // The bytes are held by a shared pointer because a deferred PNG reads them again when it
    // decodes, long after this function has returned.
    auto data = std::make_shared<ns::Data>();
    if (!readFile(path, *data)) return nullptr;
    const double scale = scaleFromFileName(path);
    if (auto deferred = codec::deferredPNG(data)) return Image::imageWithCGImage(std::move(deferred), scale);
    return Image::imageWithData(*data, scale);
}

// Resource names are plain file names of the images folder: one with a path
// separator is refused, so a name from outside cannot leave the folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

// Keys are the images folder plus the name as the caller asked for it, not the file that was
// found, so "a" and "a.png" are separate entries. Hold the mutex for any use of the map.
struct NamedCache {
    std::mutex mutex;
    std::unordered_map<std::string, ImagePtr> images;
};

NamedCache& namedCache() {
    // The cache is allocated once and not deleted, so the returned reference stays valid while
    // other statics are torn down. The registered reset empties the map but keeps the object.
    static NamedCache* cache = [] {
        auto* c = new NamedCache;
        ns::registerSingletonReset([c] {
            std::lock_guard lock(c->mutex);
            c->images.clear();
        });
        return c;
    }();
    return *cache;
}

// Displayed unit square (s, t) to bitmap unit square (p, q): p = m[0] s + m[1] t + m[2], q = m[3] s + m[4] t + m[5].
void orientationMap(ImageOrientation o, double m[6]) {
    // The enumerator's number picks the row, so the rows must stay in the order of
    // ImageOrientation. For right, p = t and q = 1 - s: the displayed top-left corner (0, 0) reads
    // the bitmap at (0, 1), its bottom-left corner.
    static const double maps[8][6] = {
        {1, 0, 0, 0, 1, 0},    // up
        {-1, 0, 1, 0, -1, 1},  // down
        {0, -1, 1, 1, 0, 0},   // left: turned a quarter counter-clockwise
        {0, 1, 0, -1, 0, 1},   // right: turned a quarter clockwise
        {-1, 0, 1, 0, 1, 0},   // up mirrored
        {1, 0, 0, 0, -1, 1},   // down mirrored
        {0, 1, 0, 1, 0, 0},    // left mirrored (transposed)
        {0, -1, 1, -1, 0, 1},  // right mirrored
    };
    std::copy(maps[static_cast<int>(o)], maps[static_cast<int>(o)] + 6, m);
}

cairo_filter_t imageFilter(const cg::Context& ctx) {
    switch (ctx.internalState().extra.interpolation) {
        case cg::InterpolationQuality::None:
            return CAIRO_FILTER_NEAREST;
        case cg::InterpolationQuality::Low:
            return CAIRO_FILTER_BILINEAR;
        case cg::InterpolationQuality::High:
            return CAIRO_FILTER_BEST;
        default:
            return CAIRO_FILTER_GOOD;
    }
}

// Paints the pixel rectangle src of the surface into dst (user space, top-left
// convention), stretched, or tiled at tileScale pixels per unit when tileScale > 0.
void paintCell(cairo_t* cr, cairo_surface_t* surface, const cg::Rect& src, const cg::Rect& dst, double alpha,
               cairo_filter_t filter, double tileScale = 0) {
    // Caps of zero, or caps that use up the whole rectangle, give cells with no area. They are
    // skipped here, which also keeps the divisions by the dst size below from dividing by zero.
    if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    // The cell becomes a surface of its own so that the extend mode repeats or pads this cell and
    // not the whole bitmap.
    cairo_surface_t* sub =
        cairo_surface_create_for_rectangle(surface, src.origin.x, src.origin.y, src.size.width, src.size.height);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(sub);
    // A Cairo pattern matrix runs from user space to pattern pixels, the reverse of a drawing
    // transform. A cell 10 pixels wide stretched over 40 units from x = 100 has sx = 0.25, so x =
    // 120 reads pixel 120 * 0.25 - 100 * 0.25 = 5.
    cairo_matrix_t m;
    if (tileScale > 0) {
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_matrix_init(&m, tileScale, 0, 0, tileScale, -dst.origin.x * tileScale, -dst.origin.y * tileScale);
    } else {
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        double sx = src.size.width / dst.size.width, sy = src.size.height / dst.size.height;
        cairo_matrix_init(&m, sx, 0, 0, sy, -dst.origin.x * sx, -dst.origin.y * sy);
    }
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, filter);
    // Save and restore confine the clip to this cell; without them the next cell would be clipped
    // to this one as well and vanish.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dst.origin.x, dst.origin.y, dst.size.width, dst.size.height);
    cairo_clip(cr);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(sub);
}

// Renders into a new image of size points at scale.
template <class F>
ImagePtr render(cg::Size size, double scale, bool opaque, F&& draw) {
    // A scale of zero or less stands for the scale of the main screen.
    if (scale <= 0) scale = mainScreenScale();
    // Part of a pixel gets a whole one, but the small subtraction absorbs floating-point noise:
    // 100.0000001 gives 100 pixels while 100.2 gives 101. The floor of 1 keeps an empty size from
    // asking for an empty surface.
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-6)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-6)));
    cairo_surface_t* s = cg::createSurface(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    {
        // The inner block ends the context's life before the surface is flushed and handed to the
        // image.
        auto ctx = cg::makeSurfaceContext(s, std::size_t(w), std::size_t(h), scale, true);
        draw(*ctx);
    }
    cairo_surface_flush(s);
    return Image::imageWithCGImage(cg::ImageFactory::adopt(s), scale);
}

}  // namespace image_detail

// A null bitmap gives a null image, so callers can pass on a failed decode or crop unchecked. A
// scale that is not above zero becomes 1, because size() divides by it.
ImagePtr Image::imageWithCGImage(cg::ImageRef image, double scale, ImageOrientation orientation) {
    if (!image) return nullptr;
    auto img = create();
    img->cgImage_ = std::move(image);
    img->scale_ = scale > 0 ? scale : 1;
    img->orientation_ = orientation;
    return img;
}

ImagePtr Image::imageWithData(const ns::Data& data, double scale) {
    auto decoded = codec::decode(data.data(), data.size());
    if (!decoded || decoded->frames.empty()) return nullptr;
    // Only a single picture carries the decoded orientation over. This path must come before the
    // loop, since the still decoders leave delays empty while the loop reads one delay per frame.
    if (decoded->frames.size() == 1) return imageWithCGImage(decoded->frames[0], scale, decoded->orientation);
    std::vector<ImagePtr> frames;
    double total = 0;
    for (size_t i = 0; i < decoded->frames.size(); ++i) {
        frames.push_back(imageWithCGImage(decoded->frames[i], scale));
        // Only the sum of the delays is kept, not the time of each frame: delays of 0.1, 0.3 and
        // 0.2 give a duration of 0.6.
        total += decoded->delays[i];
    }
    return animatedImageWithImages(frames, total);
}

ImagePtr Image::imageWithContentsOfFile(const std::string& path) {
    ns::Data data;
    if (!image_detail::readFile(path, data)) return nullptr;
    return imageWithData(data, image_detail::scaleFromFileName(path));
}

// Looks in the cache, then tries file names in order of preference and keeps the first that loads.
// A miss is not cached, so a file added later can still be found. The lock is not held while
// loading: two threads may load the same name at once, in which case emplace keeps the first entry
// and the later caller still gets the image it loaded.
ImagePtr Image::imageNamed(std::string_view name) {
    if (!image_detail::isPlainName(name)) return nullptr;
    std::string dir = ns::Bundle::mainBundle()->resourcePath() + "/images/";
    std::string key = dir + std::string(name);
    auto& cache = image_detail::namedCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.images.find(key); it != cache.images.end()) return it->second;
    }
    std::string n(name), ext = "png";
    auto slash = n.rfind('/');
    auto dot = n.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string e = n.substr(dot + 1);
        for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (e == "png" || e == "jpg" || e == "jpeg" || e == "gif") {
            ext = n.substr(dot + 1);
            n.resize(dot);
        }
    }
    std::vector<std::string> candidates;
    // The added ".x" gives scaleFromFileName an extension to remove, so that a dot in the name is
    // not taken for one: "v1.2@2x" is read as scale 2 rather than cut down to "v1". A name that
    // already states its scale is tried as it stands.
    if (image_detail::scaleFromFileName(n + ".x") > 1) {
        candidates.push_back(n + "." + ext);
    } else {
        // The file matching the screen comes first. At scale 2 the plain file is tried before
        // "@3x"; at scale 3 the "@2x" file is tried before the plain one.
        double s = mainScreenScale();
        if (s >= 3)
            candidates = {n + "@3x." + ext, n + "@2x." + ext, n + "." + ext};
        else if (s >= 2)
            candidates = {n + "@2x." + ext, n + "." + ext, n + "@3x." + ext};
        else
            candidates = {n + "." + ext, n + "@2x." + ext};
    }
    ImagePtr img;
    for (const auto& c : candidates) {
        if ((img = image_detail::bundleImage(dir + c))) break;
    }
    if (img) {
        std::lock_guard lock(cache.mutex);
        cache.images.emplace(key, img);
    }
    return img;
}

// The first image supplies the bitmap, scale and orientation shown when the result is drawn as a
// still, so it must not be null. Null entries after it are dropped, and the duration stays as
// given.
ImagePtr Image::animatedImageWithImages(const std::vector<ImagePtr>& images, double duration) {
    if (images.empty() || !images.front()) return nullptr;
    auto img = create();
    img->cgImage_ = images.front()->cgImage_;
    img->scale_ = images.front()->scale_;
    img->orientation_ = images.front()->orientation_;
    for (const auto& i : images)
        if (i) img->images_.push_back(i);
    img->duration_ = duration;
    return img;
}

cg::Size Image::pixelSize() const {
    if (!cgImage_) return {};
    return {double(cgImage_->width()), double(cgImage_->height())};
}

cg::Size Image::size() const {
    cg::Size px = pixelSize();
    // A quarter turn swaps the sides: a bitmap of 400 by 200 pixels at scale 2 measures 200 by 100
    // points when up, and 100 by 200 when right.
    bool turned = orientation_ == ImageOrientation::Left || orientation_ == ImageOrientation::Right ||
                  orientation_ == ImageOrientation::LeftMirrored || orientation_ == ImageOrientation::RightMirrored;
    return turned ? cg::Size{px.height / scale_, px.width / scale_} : cg::Size{px.width / scale_, px.height / scale_};
}

// The frames and the duration are not carried over, so an animated image gives a still one.
ImagePtr Image::resizableImageWithCapInsets(const EdgeInsets& insets, ImageResizingMode mode) const {
    auto img = create();
    img->cgImage_ = cgImage_;
    img->scale_ = scale_;
    img->orientation_ = orientation_;
    img->capInsets_ = insets;
    img->resizingMode_ = mode;
    img->resizable_ = true;
    img->renderingMode_ = renderingMode_;
    return img;
}

// Copies the frames and cap insets too. A field added to Image has to be copied here as well, or
// changing the mode would lose it.
ImagePtr Image::imageWithRenderingMode(ImageRenderingMode mode) const {
    auto img = create();
    img->cgImage_ = cgImage_;
    img->scale_ = scale_;
    img->orientation_ = orientation_;
    img->capInsets_ = capInsets_;
    img->resizingMode_ = resizingMode_;
    img->resizable_ = resizable_;
    img->images_ = images_;
    img->duration_ = duration_;
    img->renderingMode_ = mode;
    return img;
}

// The caps leave a middle of one point to stretch: with a width of 20 and a left cap of 8, the
// right cap is 20 - 8 - 1 = 11. A cap that is too large gives 0 on the far side instead of a
// negative inset, and a cap of zero or less leaves its axis alone.
ImagePtr Image::stretchableImageWithLeftCapWidth(long left, long top) const {
    cg::Size s = size();
    EdgeInsets in;
    if (left > 0) {
        in.left = double(left);
        in.right = std::max(0.0, s.width - double(left) - 1);
    }
    if (top > 0) {
        in.top = double(top);
        in.bottom = std::max(0.0, s.height - double(top) - 1);
    }
    return resizableImageWithCapInsets(in, ImageResizingMode::Stretch);
}

// Takes one of two routes. A resizable, upright image with caps is painted as nine cells; anything
// else is painted whole through one pattern matrix that also applies the orientation. An empty
// rectangle draws nothing, and past that check both sides are positive, which the divisions below
// need.
void Image::drawInContext(cg::Context& ctx, const cg::Rect& rect0, cg::BlendMode mode, double alpha) const {
    cg::Rect rect = rect0.standardized();
    if (!cgImage_ || rect.isEmpty()) return;
    cg::DrawScope scope(ctx.internalState());
    cairo_t* cr = cg::cairoContext(ctx);
    cairo_surface_t* surface = cg::imageSurface(*cgImage_);
    // Cairo is called directly here, so the context's own alpha is multiplied in by hand: 0.5 in a
    // context at 0.5 paints at 0.25.
    double a = alpha * ctx.alpha();
    cairo_filter_t filter = image_detail::imageFilter(ctx);
    cairo_save(cr);
    cairo_set_operator(cr, cg::cairoOperator(mode));
    bool hasCaps = capInsets_.top > 0 || capInsets_.left > 0 || capInsets_.bottom > 0 || capInsets_.right > 0;
    if (resizable_ && hasCaps && orientation_ == ImageOrientation::Up) {
        // Nine cells: corners at their own size, edges and middle stretched or tiled.
        double pw = double(cgImage_->width()), ph = double(cgImage_->height());
        double l = capInsets_.left, r = capInsets_.right, t = capInsets_.top, b = capInsets_.bottom;
        // Caps wider than the rectangle shrink in proportion.
        double fx = l + r > rect.size.width ? rect.size.width / (l + r) : 1;
        // Caps of 30 and 30 in a side of 40 get the factor 40 / 60, so each takes 20 and the
        // middle cell is left with no size.
        double fy = t + b > rect.size.height ? rect.size.height / (t + b) : 1;
        // Source edges are in pixels and destination edges in user units. At scale 2, a bitmap 40
        // pixels wide with caps of 8 and 11 has the edges 0, 16, 18 and 40. The clamps below keep
        // the edges in rising order inside the bitmap, whatever the insets are.
        double sx[4] = {0, l * scale_, pw - r * scale_, pw}, sy[4] = {0, t * scale_, ph - b * scale_, ph};
        sx[1] = std::clamp(sx[1], 0.0, pw), sx[2] = std::clamp(sx[2], sx[1], pw);
        sy[1] = std::clamp(sy[1], 0.0, ph), sy[2] = std::clamp(sy[2], sy[1], ph);
        double dx[4] = {rect.minX(), rect.minX() + l * fx, rect.maxX() - r * fx, rect.maxX()};
        double dy[4] = {rect.minY(), rect.minY() + t * fy, rect.maxY() - b * fy, rect.maxY()};
        // Cells that meet inside a device pixel each cover part of it, and the
        // background shows through the seam: the inner edges go to whole pixels.
        cairo_matrix_t ctm;
        cairo_get_matrix(cr, &ctm);
        // Snapping an axis by itself works only without rotation or skew, since otherwise a device
        // coordinate depends on both x and y.
        if (ctm.xy == 0 && ctm.yx == 0 && ctm.xx != 0 && ctm.yy != 0) {
            auto snap = [](double v, double scale, double offset, double lo, double hi) {
                // Rounds in device space and converts back: 10.3 at scale 2 with no offset becomes
                // 20.6, then 21, then 10.5. The clamp keeps an inner edge from leaving the
                // rectangle.
                return std::clamp((std::round(v * scale + offset) - offset) / scale, std::min(lo, hi), std::max(lo, hi));
            };
            for (int k : {1, 2}) {
                dx[k] = snap(dx[k], ctm.xx, ctm.x0, dx[0], dx[3]);
                dy[k] = snap(dy[k], ctm.yy, ctm.y0, dy[0], dy[3]);
            }
        }
        bool tile = resizingMode_ == ImageResizingMode::Tile;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                cg::Rect src(sx[j], sy[i], sx[j + 1] - sx[j], sy[i + 1] - sy[i]);
                cg::Rect dst(dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]);
                bool middle = i == 1 || j == 1;
                // The corners always get 0 and so are stretched to their destination. In tile mode
                // the edges and the middle repeat at scale_ pixels per point, their natural size.
                image_detail::paintCell(cr, surface, src, dst, a, filter, tile && middle ? scale_ : 0);
            }
        cairo_restore(cr);
        return;
    }
    double pw = double(cgImage_->width()), ph = double(cgImage_->height());
    double m[6];
    image_detail::orientationMap(orientation_, m);
    double W = rect.size.width, H = rect.size.height, x0 = rect.origin.x, y0 = rect.origin.y;
    // Chains three steps into one matrix: user space to the unit square of rect, through the
    // orientation map, then up to bitmap pixels. For an upright bitmap 100 pixels wide drawn 50
    // wide from x = 10, xx = 2 and x0 = -20, so x = 35 reads pixel 50.
    cairo_matrix_t pm;
    pm.xx = pw * m[0] / W;
    pm.xy = pw * m[1] / H;
    pm.x0 = pw * (m[2] - m[0] * x0 / W - m[1] * y0 / H);
    pm.yx = ph * m[3] / W;
    pm.yy = ph * m[4] / H;
    pm.y0 = ph * (m[5] - m[3] * x0 / W - m[4] * y0 / H);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, filter);
    cairo_pattern_set_matrix(p, &pm);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, W, H);
    cairo_clip(cr);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, a);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Image::drawInRect(const cg::Rect& rect) const { drawInRect(rect, cg::BlendMode::Normal, 1); }
void Image::drawInRect(const cg::Rect& rect, cg::BlendMode mode, double alpha) const {
    // With no current context the call does nothing.
    if (auto* ctx = GraphicsGetCurrentContext()) drawInContext(*ctx, rect, mode, alpha);
}
void Image::drawAtPoint(cg::Point p) const { drawInRect(cg::Rect(p, size())); }
void Image::drawAtPoint(cg::Point p, cg::BlendMode mode, double alpha) const {
    drawInRect(cg::Rect(p, size()), mode, alpha);
}

void Image::drawAsPatternInRect(const cg::Rect& rect) const {
    auto* ctx = GraphicsGetCurrentContext();
    if (!ctx || !cgImage_) return;
    ctx->saveGState();
    // A colour made from the image has no rectangle to orient it in, so the turn is put into the
    // pixels first. The saved state gives the caller its own fill colour back.
    ctx->setFillColor(Color::colorWithPatternImage(imageWithUpOrientation()));
    ctx->fillRect(rect);
    ctx->restoreGState();
}

// An image that is already up returns itself, not a copy. Otherwise the pixels are redrawn, and
// the result has just the bitmap and scale: caps, frames and rendering mode are left behind.
ImagePtr Image::imageWithUpOrientation() const {
    if (!cgImage_) return nullptr;
    if (orientation_ == ImageOrientation::Up) return std::const_pointer_cast<Image>(self<Image>());
    cg::Size s = size();
    return image_detail::render(s, scale_, !cgImage_->hasAlpha(), [&](cg::Context& c) {
        drawInContext(c, cg::Rect({0, 0}, s));
    });
}

ImagePtr Image::grayscaleCopy() const {
    if (!cgImage_) return nullptr;
    // The pixels are changed in a copy, because other images may share this bitmap.
    cairo_surface_t* s = cg::copySurface(cg::imageSurface(*cgImage_));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s), w = cairo_image_surface_get_width(s),
        h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which may be larger than four bytes times the width.
        auto* row = reinterpret_cast<std::uint32_t*>(d + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t px = row[x];
            // Premultiplied components weigh the same; the weights sum to 256, so grey never exceeds alpha.
            std::uint32_t g = (77 * ((px >> 16) & 0xFF) + 150 * ((px >> 8) & 0xFF) + 29 * (px & 0xFF)) >> 8;
            // Alpha stays and the grey goes into all three colours. Opaque red gives 77 * 255 >> 8
            // = 76, and opaque white stays 255.
            row[x] = (px & 0xFF000000u) | g << 16 | g << 8 | g;
        }
    }
    // Cairo has to be told that its pixels were changed behind its back, or it may go on using
    // what it had cached.
    cairo_surface_mark_dirty(s);
    return imageWithCGImage(cg::ImageFactory::adopt(s), scale_, orientation_);
}

ImagePtr Image::imageRotatedByRadians(double angle) const {
    if (!cgImage_) return nullptr;
    cg::Size s = size();
    // The box bounds the turned image: 100 by 50 points turned a quarter gives 50 by 100. Only its
    // size is used, because the drawing is centred in the new image; translating before rotating
    // makes the turn go about that centre.
    cg::Rect box = cg::AffineTransform::makeRotation(angle).apply(cg::Rect(0, 0, s.width, s.height));
    return image_detail::render(box.size, scale_, false, [&](cg::Context& c) {
        c.translateCTM(box.size.width / 2, box.size.height / 2);
        c.rotateCTM(angle);
        drawInContext(c, cg::Rect(-s.width / 2, -s.height / 2, s.width, s.height));
    });
}

ImagePtr Image::imageScaledToSize(cg::Size size, double scale) const {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!cgImage_ || !(size.width > 0) || !(size.height > 0)) return nullptr;
    return image_detail::render(size, scale, false, [&](cg::Context& c) { drawInContext(c, cg::Rect({0, 0}, size)); });
}

ImagePtr Image::roundedCornerImage(int cornerSize, int borderSize) const {
    ImagePtr up = imageWithUpOrientation();
    if (!up) return nullptr;
    // Both sizes are in pixels and negative ones count as zero. A border of 4 at scale 2 is 2
    // points, so an image 50 points wide becomes 54 wide, with the border left transparent.
    double b = std::max(0, borderSize) / scale_, r = std::max(0, cornerSize) / scale_;
    cg::Size s = up->size();
    cg::Size outer{s.width + 2 * b, s.height + 2 * b};
    return image_detail::render(outer, scale_, false, [&](cg::Context& c) {
        c.addPath(cg::Path::withRoundedRect(cg::Rect(b, b, s.width, s.height), r, r));
        c.clip();
        up->drawInContext(c, cg::Rect(b, b, s.width, s.height));
    });
}

// The rectangle is in pixels of the stored bitmap, before orientation is applied.
ImagePtr Image::imageCroppedToPixelRect(const cg::Rect& rect) const {
    if (!cgImage_) return nullptr;
    return imageWithCGImage(cgImage_->createWithImageInRect(rect), scale_, orientation_);
}

std::optional<ns::Data> ImagePNGRepresentation(const Image& image, PNGCompression compression) {
    if (!image.CGImage()) return std::nullopt;
    return codec::encodePNG(*image.CGImage(), compression);
}

// The encoder receives bare pixels with no orientation, so a turned image is redrawn upright
// first.
std::optional<ns::Data> ImageJPEGRepresentation(const Image& image, double quality) {
    if (!image.CGImage()) return std::nullopt;
    if (image.imageOrientation() == ImageOrientation::Up) return codec::encodeJPEG(*image.CGImage(), quality);
    ImagePtr up = image.imageWithUpOrientation();
    if (!up) return std::nullopt;
    return codec::encodeJPEG(*up->CGImage(), quality);
}

}  // namespace ui
