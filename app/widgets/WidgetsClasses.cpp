#include "app/widgets/WidgetsClasses.h"

#include "app/widgets/ASScroll.h"
#include "app/widgets/CircleView.h"
#include "app/widgets/MapView.h"
#include "mapindoorsdk/api/SWMapView.h"
#include "mk/MapKitClasses.h"
#include "app/widgets/CalendarLogic.h"
#include "app/widgets/CalendarMonth.h"
#include "app/widgets/CalendarViewCache.h"
#include "app/widgets/CalendarViewController.h"
#include "app/widgets/ChooseAirLineViewController.h"
#include "app/widgets/CircularProgressView.h"
#include "app/widgets/CountButton.h"
#include "app/widgets/CustomSegmentView.h"
#include "app/widgets/CustomizeSegmentControl.h"
#include "app/widgets/GradientLineView.h"
#include "app/widgets/HYSegmentedControl.h"
#include "app/widgets/HorizontalScroller.h"
#include "app/widgets/IconTitleButton.h"
#include "app/widgets/ImageScrollView.h"
#include "app/widgets/ImageTextLabel.h"
#include "app/widgets/JHStatusTextView.h"
#include "app/widgets/KVSegmentControl.h"
#include "app/widgets/JCKeyBoardNum.h"
#include "app/widgets/MultipleTitleButton.h"
#include "app/widgets/PageIndicators.h"
#include "app/widgets/PagingCardView.h"
#include "app/widgets/PopView.h"
#include "app/widgets/MaskView.h"
#include "app/widgets/MyOverlayView.h"
#include "app/widgets/ProgressBarView.h"
#include "app/widgets/ResultView.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/ScrollImageView.h"
#include "app/widgets/SingleInputView.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "app/widgets/StarView.h"
#include "app/widgets/SelectCityTableViewCell.h"
#include "app/widgets/SelectCityViewController.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "app/widgets/TTTableImageItem.h"
#include "app/widgets/TevraActionSheet.h"
#include "app/widgets/TopImageBottomTextButton.h"
#include "app/widgets/UICustomSwitch.h"
#include "app/widgets/UIWebViewCal.h"
#include "app/widgets/ViewerImageLoader.h"
#include "app/widgets/ZWVerticalAlignLabel.h"
#include "app/widgets/KeyboardAvoidingScrollView.h"
#include "app/widgets/RichTextLabel.h"
#include "app/widgets/TimeScroller.h"
#include "app/widgets/TimerLabel.h"
#include "app/widgets/ZelInputView.h"
#include "app/widgets/ZelSwipeableCell.h"
#include "app/widgets/ZelLabel.h"
#include "app/widgets/ZelSwitch.h"
#include "app/widgets/WaveView.h"
#include "app/widgets/ZELWaterFlowView.h"
#include "app/widgets/ZelBlurView.h"
#include "app/widgets/ZelCard.h"
#include "app/widgets/ZelCardsView.h"
#include "app/widgets/ZelDateCountdownFlipView.h"
#include "app/widgets/ZelFlipNumberView.h"
#include "app/widgets/ZelGroupedFlipNumberView.h"
#include "app/widgets/ZelOverlayCardsView.h"
#include "app/widgets/UITimeRangeControl.h"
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
    ZelInputView::classObject();
    ZelSwipeableCell::classObject();
    SingleInputView::classObject();
    KVSegmentCell::classObject();
    KVSegmentControl::classObject();
    HYSegmentedControl::classObject();
    CustomSegmentView::classObject();
    SingleSelectBar::classObject();
    RefineSingleSelectBar::classObject();
    SingleSelectBarPlain::classObject();
    TabSwitchBar::classObject();
    ZelSwitch::classObject();
    UICustomSwitch::classObject();
    CustomizeSegmentControl::classObject();
    CustomizePlainSegmentControl::classObject();
    ASScroll::classObject();
    HorizontalScroller::classObject();
    ZelPageIndexView::classObject();
    KVPageControl::classObject();
    PagingCardPage::classObject();
    PagingCardView::classObject();
    MyPageView::classObject();
    ZWMaker::classObject();
    ZWVerticalAlignLabel::classObject();
    RichTextLabel::classObject();
    TimerLabel::classObject();
    TimeScroller::classObject();
    KeyboardAvoidingScrollView::classObject();
    ImageTextLabel::classObject();
    ZelLabel::classObject();
    TouchLabel::classObject();
    AnimationLabel::classObject();
    JHStatusTextView::classObject();
    PopView::classObject();
    PopViewControl::classObject();
    ScrollImageView::classObject();
    ScrollImageViewController::classObject();
    EditImageView::classObject();
    ImageScrollView::classObject();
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
    UIWebViewCal::classObject();
    mk::registerClasses();
    mapIndoorRegisterClasses();
    MapView::classObject();
}
