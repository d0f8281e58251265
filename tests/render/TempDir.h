#pragma once

#include <string>

namespace enginetest {

// A folder of this test process's own under the system's temporary folder, ending in "/", created on first
// use. Test runs of other checkouts and parallel test processes never share file names in it.
std::string tempDir();

}  // namespace enginetest
