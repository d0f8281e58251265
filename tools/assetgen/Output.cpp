/*
 * Reads whole files and writes generated ones only when their content differs. write compares the
 * new bytes with what readTextFile finds on disk and goes through a temporary file when they
 * differ; writePng encodes first and then takes the same path.
 */
#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Image.h"

bool readTextFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

bool Output::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = path(name);
    std::string old;
    if (readTextFile(p.string(), &old) && old == bytes)
        return true;
    // A failed folder creation is not reported here; opening the temporary file below then fails
    // and gives the message.
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    // The temporary file lies in the target's own folder, so the rename stays on one file system.
    // The inner block closes the stream, and so flushes it, before the rename.
    const std::filesystem::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(tmp, p, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", p.string().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool Output::writePng(const std::string& name, const Image& image) const {
    const std::vector<unsigned char> png = image.encodePng();
    if (png.empty()) {
        std::fprintf(stderr, "assetgen: cannot encode %s\n", name.c_str());
        return false;
    }
    return write(name, std::string(png.begin(), png.end()));
}
