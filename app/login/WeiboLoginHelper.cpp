#include "app/login/WeiboLoginHelper.h"

#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(WeiboLoginHelper)

std::shared_ptr<WeiboLoginHelper> WeiboLoginHelper::sharedInstance() {
    return ns::sharedInstance<WeiboLoginHelper>([] { return WeiboLoginHelper::create(); });
}
