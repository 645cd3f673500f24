#include "extensions/common/ExtensionsCommonClasses.h"

#include "ZelCore/ZelCoreClasses.h"
#include "extensions/common/TWMyFlightInfoView.h"
#include "extensions/common/UIMultiPageView.h"
#include "extensions/common/ZelPageControl.h"
#include "extensions/common/ZelSegmentCell.h"
#include "extensions/common/ZelSegmentControl.h"
#include "ui/UIKitClasses.h"

void extensionsCommonRegisterClasses() {
    zelCoreRegisterClasses();
    ui::registerClasses();
    TWMyFlightInfoView::classObject();
    UIMultiPageView::classObject();
    ZelPageControl::classObject();
    ZelSegmentCell::classObject();
    ZelSegmentControl::classObject();
}
