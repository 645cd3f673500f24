#pragma once
// The widget's sizes are given for a 320-point screen and adapt to the main
// screen (its bounds read at each call) by three rules:
//   vertical(v)   v below 667 points high, else v x width / 320 (the cells'
//                 mark H: the factor is the width ratio);
//   horizontal(v) v up to 320 points wide, else v x width / 320 (mark W);
//   font(v)       v up to 320 points wide, else v x width / 320 rounded down.

namespace te_design {

double vertical(double v);
double horizontal(double v);
double font(double v);
// The system version read as a number is 10 or more.
bool isSystemTenOrLater();

}  // namespace te_design
