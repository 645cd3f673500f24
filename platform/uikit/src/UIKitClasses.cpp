#include "ui/UIKitClasses.h"

#include "av/AVFoundationClasses.h"
#include "cg/Registration.h"
#include "ns/Registration.h"
#include "ui/Application.h"
#include "ui/RemoteNotifications.h"
#include "ui/Event.h"
#include "ui/ImageView.h"
#include "ui/Responder.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/Window.h"
// Controllers.
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImagePickerController.h"
#include "ui/Pasteboard.h"
#include "ui/RefreshControl.h"
#include "ui/Keyboard.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/RotationGestureRecognizer.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/ViewController.h"
// Controls.
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ProgressView.h"
#include "ui/SegmentedControl.h"
#include "ui/Slider.h"
#include "ui/Switch.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
// Lists.
#include "ui/BarButtonItem.h"
#include "ui/CollectionView.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/Toolbar.h"

namespace ui {

void registerClasses() {
    ns::registerClasses();
    cg::registerClasses();
    av::registerClasses();
    Responder::classObject();
    View::classObject();
    Window::classObject();
    ImageView::classObject();
    Screen::classObject();
    Application::classObject();
    UserNotificationAction::classObject();
    UserNotificationCategory::classObject();
    LocalNotification::classObject();
    Touch::classObject();
    Event::classObject();
    // Controls.
    Control::classObject();
    Button::classObject();
    Label::classObject();
    TextField::classObject();
    TextView::classObject();
    Switch::classObject();
    SegmentedControl::classObject();
    Slider::classObject();
    PageControl::classObject();
    ProgressView::classObject();
    ActivityIndicatorView::classObject();
    // Controllers.
    ViewController::classObject();
    NavigationController::classObject();
    ImagePickerController::classObject();
    CameraPreviewView::classObject();
    LegacyCameraPreviewView::classObject();
    Pasteboard::classObject();
    RefreshControl::classObject();
    NavigationBar::classObject();
    NavigationItem::classObject();
    TabBarController::classObject();
    TabBar::classObject();
    TabBarItem::classObject();
    AlertView::classObject();
    ActionSheet::classObject();
    GestureRecognizer::classObject();
    TapGestureRecognizer::classObject();
    LongPressGestureRecognizer::classObject();
    PanGestureRecognizer::classObject();
    PinchGestureRecognizer::classObject();
    RotationGestureRecognizer::classObject();
    ScreenEdgePanGestureRecognizer::classObject();
    SwipeGestureRecognizer::classObject();
    Keyboard::install();
    // Lists.
    ScrollView::classObject();
    TableView::classObject();
    TableViewCell::classObject();
    TableViewCellContentView::classObject();
    CollectionView::classObject();
    CollectionViewLayout::classObject();
    CollectionViewFlowLayout::classObject();
    CollectionReusableView::classObject();
    CollectionViewCell::classObject();
    PickerView::classObject();
    SearchBar::classObject();
    Toolbar::classObject();
    BarButtonItem::classObject();
}

}  // namespace ui
