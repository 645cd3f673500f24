/*
 * Supplies the map's annotations as data and the views that show them. An annotation only answers
 * questions about its place and texts, while a view holds a shared pointer to one, so the
 * annotation lives at least as long as a view refers to it. Views are built in two steps,
 * construction and then initWithAnnotation, and carry a reuse identifier so that they can be
 * handed out again for another annotation. Subclasses change behaviour by overriding the virtual
 * steps.
 */
#pragma once
// MKAnnotation and MKPointAnnotation, and the annotation views: an image at
// the annotation's point, and the pin with its title callout.

#include <memory>
#include <optional>
#include <string>

#include "cl/Location.h"
#include "ui/View.h"

namespace ui {
// Forward declarations are enough here because shared_ptr members accept an incomplete type; code
// that uses the image or label itself needs their headers.
class Image;
class Label;
}  // namespace ui

namespace mk {

// The annotation protocol: a coordinate, with an optional title and subtitle.
class Annotation : public ns::Object {
    ZEL_OBJECT(Annotation, ns::Object)
public:
    virtual cl::LocationCoordinate2D coordinate() const = 0;
    // Ignores the new coordinate by default, so an annotation with a fixed place needs to override
    // only coordinate().
    virtual void setCoordinate(cl::LocationCoordinate2D) {}
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};
using AnnotationPtr = std::shared_ptr<Annotation>;

class PointAnnotation : public Annotation {
    ZEL_OBJECT(PointAnnotation, Annotation)
public:
    cl::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(cl::LocationCoordinate2D c) override { coordinate_ = c; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setSubtitle(std::optional<std::string> t) { subtitle_ = std::move(t); }

private:
    cl::LocationCoordinate2D coordinate_;
    // Both start as nullopt, which stays distinct from a title set to an empty string.
    std::optional<std::string> title_, subtitle_;
};

// MKAnnotationView: centred on the annotation's point (plus centerOffset),
// sized to its image.
class AnnotationView : public ui::View {
    ZEL_VIEW(AnnotationView, ui::View)
public:
    // Initialisation runs after make_shared has finished, because a virtual call inside a base
    // constructor would not reach a subclass's override. Self_ defaults to AnnotationView, so a
    // caller wanting a subclass names it, as in createWithAnnotation<PinAnnotationView>(a, "pin").
    template <class Self_ = AnnotationView>
    static std::shared_ptr<Self_> createWithAnnotation(AnnotationPtr annotation, std::string reuseIdentifier) {
        auto v = std::make_shared<Self_>();
        v->initWithAnnotation(std::move(annotation), std::move(reuseIdentifier));
        return v;
    }
    virtual void initWithAnnotation(AnnotationPtr annotation, std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const AnnotationPtr& annotation() const { return annotation_; }
    // Swaps the pointer alone; the image, identifier and selection keep their values.
    void setAnnotation(AnnotationPtr a) { annotation_ = std::move(a); }
    const std::shared_ptr<ui::Image>& image() const { return image_; }
    virtual void setImage(std::shared_ptr<ui::Image> image);
    cg::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(cg::Point p) { centerOffset_ = p; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool on) { canShowCallout_ = on; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isSelected() const { return selected_; }
    // Default arguments follow the static type of the call, so an override should repeat the same
    // default for animated.
    virtual void setSelected(bool selected, bool animated = false);
    // Before the view is handed out again by dequeueReusableAnnotationViewWithIdentifier.
    virtual void prepareForReuse() {}

    void drawRect(const cg::Rect& rect) override;

protected:
    virtual void updateCallout();
    // Null until assigned, so check it before use.
    std::shared_ptr<ui::Label> callout_;

private:
    std::string reuseIdentifier_;
    AnnotationPtr annotation_;
    std::shared_ptr<ui::Image> image_;
    cg::Point centerOffset_{0, 0};
    bool canShowCallout_ = false, enabled_ = true, selected_ = false;
};
using AnnotationViewPtr = std::shared_ptr<AnnotationView>;

// MKPinAnnotationView: a drawn pin whose foot is on the point; selected with
// canShowCallout it shows the annotation's title above.
enum class PinAnnotationColor : unsigned long { Red = 0, Green = 1, Purple = 2 };
class PinAnnotationView : public AnnotationView {
    ZEL_VIEW(PinAnnotationView, AnnotationView)
public:
    void initWithAnnotation(AnnotationPtr annotation, std::string reuseIdentifier) override;
    PinAnnotationColor pinColor() const { return pinColor_; }
    // Requests a redraw because the colour shows only once the pin is drawn again.
    void setPinColor(PinAnnotationColor c) {
        pinColor_ = c;
        setNeedsDisplay();
    }
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool on) { animatesDrop_ = on; }
    void drawRect(const cg::Rect& rect) override;

private:
    PinAnnotationColor pinColor_ = PinAnnotationColor::Red;
    bool animatesDrop_ = false;
};

}  // namespace mk
