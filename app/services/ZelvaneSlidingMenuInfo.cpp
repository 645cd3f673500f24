/*
 * Stores three reply fields unconverted; a second call overwrites all three.
 */
#include "app/services/ZelvaneSlidingMenuInfo.h"

ZEL_DEFINE_CLASS(ZelvaneSlidingMenuInfo)

void ZelvaneSlidingMenuInfo::initWithData(const ns::Value& data) {
    icon_ = data["icon"];
    title_ = data["title"];
    url_ = data["url"];
}
