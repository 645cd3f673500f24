#include "extensions/widget/TodayExtensionRequestManager.h"

ZEL_DEFINE_CLASS(TodayExtensionRequestAdapter)
