/*
 * Locates the factory database under the resource folder and reads a whole file as raw bytes, with
 * an empty result when it cannot be opened.
 */
#include "tests/db/FactoryDatabase.h"

#include <fstream>
#include <iterator>

std::string FactoryDatabase::factoryPath() {
    return std::string(QUARRION_RES_DIR) + "/data/data.db";
}

std::vector<uint8_t> FactoryDatabase::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
