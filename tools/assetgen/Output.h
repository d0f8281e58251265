#pragma once

#include <string>
#include <vector>

class Image;

// Where generated files go. Every write creates missing folders and leaves a file untouched when its bytes
// would not change, so the build sees no new time stamp for an unchanged output.
class Output {
  public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    [[nodiscard]] const std::string& root() const { return root_; }
    [[nodiscard]] std::string path(const std::string& name) const { return root_ + "/" + name; }

    // False (with a message on stderr) when the file cannot be written.
    bool write(const std::string& name, const std::string& bytes) const;
    bool writePng(const std::string& name, const Image& image) const;

  private:
    std::string root_;
};

// Reads a whole text file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string* out);
