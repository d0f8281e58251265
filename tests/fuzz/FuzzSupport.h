// Helpers shared by the fuzz targets: quiet logging, a private writable folder, a byte reader.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzz {

// Only errors are logged (once per process).
inline void quiet() {
    static const bool done = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)done;
}

// A folder of this process's own under the temporary folder, made on first use and kept for the run.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string path =
            std::string(base && *base ? base : "/tmp") + "/quarrion-fuzz-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Takes bytes from the front of the input.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t take(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count && size_ > 0; ++i, ++data_, --size_)
            value |= static_cast<std::uint32_t>(*data_) << (8 * i);
        return value;
    }
    [[nodiscard]] std::string_view rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace fuzz
