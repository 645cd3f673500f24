/*
 * Reduces a chart series to its scale limits, passing each element through one conversion to a
 * finite number.
 */
#include "app/airport/AirportChartValues.h"

#include <algorithm>
#include <cmath>

double ChartValue(const ns::Value& element) {
    const float v = element.floatValue();
    return std::isfinite(v) ? double(v) : 0.0;
}

double ChartMaxValue(const ns::Value& array) {
    if (!array.isArray() || array.count() == 0) return 0;
    // Starting from the first element, not 0, keeps an all-negative series' true maximum: -5 and
    // -2 give -2.
    double best = ChartValue(array[0]);
    for (const auto& e : array.asArray()) best = std::max(best, ChartValue(e));
    return best;
}

double ChartMinValueOrZero(const ns::Value& array) {
    if (!array.isArray() || array.count() == 0) return 0;
    // Starting from 0 caps the result there: 3 and 5 give 0, 3 and -2 give -2.
    double least = 0;
    for (const auto& e : array.asArray()) least = std::min(least, ChartValue(e));
    return least;
}
