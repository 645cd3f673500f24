#pragma once
// The frame helpers under their short name: ZelFrame::setLeft(view, x), ...

#include "app/uifoundation/UIView+UIView_ZelExtend.h"

namespace ZelFrame = UIView_ZelExtend;
