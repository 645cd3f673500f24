/*
 * Calls classObject() on the map classes one after another, once the UI layer has registered its
 * own, so one call covers both layers.
 */
#include "mk/MapKitClasses.h"

#include "mk/MapView.h"
#include "ui/UIKitClasses.h"

namespace mk {

void registerClasses() {
    ui::registerClasses();
    Annotation::classObject();
    PointAnnotation::classObject();
    AnnotationView::classObject();
    PinAnnotationView::classObject();
    Polyline::classObject();
    OverlayPathRenderer::classObject();
    PolylineRenderer::classObject();
    PolylineView::classObject();
    MapView::classObject();
}

}  // namespace mk
