#include "app/widgets/WidgetsClasses.h"

#include "app/widgets/CircleView.h"
#include "app/widgets/CircularProgressView.h"
#include "app/widgets/CountButton.h"
#include "app/widgets/GradientLineView.h"
#include "app/widgets/IconTitleButton.h"
#include "app/widgets/MaskView.h"
#include "app/widgets/MultipleTitleButton.h"
#include "app/widgets/MyOverlayView.h"
#include "app/widgets/ProgressBarView.h"
#include "app/widgets/ResultView.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/StarView.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/TopImageBottomTextButton.h"
#include "app/widgets/ViewerImageLoader.h"
#include "app/widgets/WaveView.h"
#include "app/widgets/ZELWaterFlowView.h"
#include "app/widgets/ZelBlurView.h"
#include "app/widgets/ZelCard.h"
#include "app/widgets/ZelCardsView.h"
#include "app/widgets/ZelDateCountdownFlipView.h"
#include "app/widgets/ZelFlipNumberView.h"
#include "app/widgets/ZelGroupedFlipNumberView.h"
#include "app/widgets/ZelOverlayCardsView.h"

void appWidgetsRegisterClasses() {
    TTTableImageItem::classObject();
    ProgressBarView::classObject();
    GradientLineView::classObject();
    CircularProgressView::classObject();
    ViewerImageLoader::classObject();
    RoundRectTitleButton::classObject();
    MultipleTitleButton::classObject();
    TopImageBottomTextButton::classObject();
    CountButton::classObject();
    IconTitleButton::classObject();
    ZelFlipNumberView::classObject();
    ZelGroupedFlipNumberView::classObject();
    ZelDateCountdownFlipView::classObject();
    WaveView::classObject();
    StarView::classObject();
    CircleView::classObject();
    ZelBlurView::classObject();
    MaskView::classObject();
    ResultView::classObject();
    MyOverlayView::classObject();
    ZelCard::classObject();
    ZelCardsView::classObject();
    ZelOverlayCardsView::classObject();
    ZELWaterFlowCell::classObject();
    ZELWaterFlowView::classObject();
}
