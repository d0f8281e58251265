#include "YvLib/YvDateHelper.h"

#include <chrono>
#include <cstdio>

namespace {

// Captured during static initialisation, i.e. at program start.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

std::string YvDateHelper::formatDate(std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local))
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string YvDateHelper::getDate() {
    return formatDate(std::time(nullptr));
}

std::string YvDateHelper::getLastDate(int n) {
    return formatDate(std::time(nullptr) - static_cast<std::time_t>(n) * 86400);
}

float YvDateHelper::getTimeFloat() {
    const auto elapsed = std::chrono::steady_clock::now() - kProgramStart;
    return static_cast<float>(std::chrono::duration<double, std::milli>(elapsed).count());
}
