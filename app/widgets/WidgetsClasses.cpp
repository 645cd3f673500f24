#include "app/widgets/WidgetsClasses.h"

#include "app/widgets/CircularProgressView.h"
#include "app/widgets/CountButton.h"
#include "app/widgets/GradientLineView.h"
#include "app/widgets/IconTitleButton.h"
#include "app/widgets/MultipleTitleButton.h"
#include "app/widgets/ProgressBarView.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/TopImageBottomTextButton.h"
#include "app/widgets/UIWebViewCal.h"
#include "app/widgets/ViewerImageLoader.h"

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
    UIWebViewCal::classObject();
}
