#include "app/widgets/WidgetsClasses.h"

#include "app/widgets/CalendarLogic.h"
#include "app/widgets/CalendarMonth.h"
#include "app/widgets/CalendarViewCache.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/ChooseAirLineViewController.h"
#include "app/widgets/CircularProgressView.h"
#include "app/widgets/CountButton.h"
#include "app/widgets/GradientLineView.h"
#include "app/widgets/IconTitleButton.h"
#include "app/widgets/JCKeyBoardNum.h"
#include "app/widgets/MultipleTitleButton.h"
#include "app/widgets/ProgressBarView.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SelectCityTableViewCell.h"
#include "app/widgets/SelectCityViewController.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/TevraActionSheet.h"
#include "app/widgets/TopImageBottomTextButton.h"
#include "app/widgets/UITimeRangeControl.h"
#include "app/widgets/ViewerImageLoader.h"
#include "app/widgets/ZelPickerView.h"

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
    CalendarLogic::classObject();
    CalendarMonth::classObject();
    CalendarViewCache::classObject();
    CalendarViewController::classObject();
    SelectCityViewController::classObject();
    ChooseAirLineViewController::classObject();
    JCKeyBoardNum::classObject();
    SelectCityTableViewCell::classObject();
    StartEndCitySelectView::classObject();
    TevraActionSheet::classObject();
    TimeRangeButton::classObject();
    UITimeRangeControl::classObject();
    ZelPickerView::classObject();
}
