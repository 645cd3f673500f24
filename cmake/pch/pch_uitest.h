#pragma once
// For the tests of the targets above UIKit: both of the tiers below, and the
// test driver.
#include "pch_test.h"
#include "pch_ui.h"

#include "ui/Testing.h"
#include "ui/Window.h"
