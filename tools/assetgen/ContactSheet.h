#pragma once

#include <string>
#include <vector>

// Renders every PNG below `resDir` (or only those whose path contains one of `filters`) into one labelled
// PNG at `outPng`, each scaled into a cell on a neutral backdrop, for looking at the art as a whole.
bool writeContactSheet(const std::string& resDir, const std::string& outPng,
                       const std::vector<std::string>& filters, int cell);
