/*
 * Builds a tile from the base's pieces, which refill themselves at each binding.
 */
#include "app/home/TemplateID3Cell.h"

ZEL_DEFINE_CLASS(TemplateID3Cell)

using namespace home_layout;

void TemplateID3Cell::initWithFrame(const cg::Rect& frame) {
    TemplateLayoutCell::initWithFrame(frame);
    // Made first, so that the icon and title lie above it.
    bgImageView_ = addTileBackground(frame);
    iconImageView_ = addTileIcon(rect(20, 24, 33, 33));
    addMarkIcon(cg::Rect(frame.size.width - len(10), len(5), len(8), len(8)));
    titleLabel_ = addLabel(cg::Rect(len(78), 0, len(100), frame.size.height), 17, "5e5e5e", "ta");
    setHeight(floorLen(77));
}
