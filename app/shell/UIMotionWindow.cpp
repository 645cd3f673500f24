/*
 * Posts a notification for shake events only; a null event or another kind of event ends here
 * without effect.
 */
#include "app/shell/UIMotionWindow.h"

#include "ns/NotificationCenter.h"

ZEL_DEFINE_CLASS(UIMotionWindow)

void UIMotionWindow::motionBegan(ui::EventSubtype, const ui::EventPtr& event) {
    if (!event || event->type() != ui::EventType::Motion || event->subtype() != ui::EventSubtype::MotionShake) return;
    ns::NotificationCenter::defaultCenter()->postNotificationName(kMotionNotification, event);
}
