/*
 * Computes the displayed experience target without integer division: level 2 gives 12.2 * 62 + 60
 * = 816.4, shown as 816.
 */
#include "Classes/GameBLL/YvGameTools.h"

#include <cmath>

#include "Classes/GameBLL/Saturate.h"

int32_t YvGameTools::getLvExp(int32_t level) {
    const double cube = std::pow(static_cast<double>(level) - 1.0, 3.0);
    const double v = (cube + 60.0) / 5.0 * (2.0 * (static_cast<double>(level) + 29.0)) + 60.0;
    return saturate::toInt32(v);
}
