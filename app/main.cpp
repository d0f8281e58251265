#include "engine/base/Log.h"

int main() {
    ENGINE_LOG_INFO("main", "Quarrion");
    return 0;
}
