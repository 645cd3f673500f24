#include "app/sharing/WeiboRequestAdapter.h"

ZEL_DEFINE_CLASS(WeiboRequestAdapter)
ZEL_DEFINE_CLASS(SinaRequestAdapter)
