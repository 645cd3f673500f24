#pragma once
// The scale of the airport charts: the largest value of a series and the
// smallest one, but never above 0. Each element is read as a single-precision
// number (numbers or texts of digits); a value that is no finite number counts
// as 0, so a bad reply cannot push a chart to infinity.

#include "ns/Value.h"

double ChartValue(const ns::Value& element);
// 0 for an empty or missing series.
double ChartMaxValue(const ns::Value& array);
double ChartMinValueOrZero(const ns::Value& array);
