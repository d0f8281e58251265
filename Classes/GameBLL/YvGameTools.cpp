#include "Classes/GameBLL/YvGameTools.h"

#include <cmath>

int32_t YvGameTools::getLvExp(int32_t level) {
    const double cube = std::pow(static_cast<double>(level - 1), 3.0);
    const double v = (cube + 60.0) / 5.0 * static_cast<double>(2 * (level + 29)) + 60.0;
    return static_cast<int32_t>(v);
}
