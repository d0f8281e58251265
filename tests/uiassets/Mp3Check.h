// Checks that a byte string is a whole MPEG audio Layer III stream: frames back to back from the first
// byte to the last, each with a valid header. Used by the sound asset tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace uiassets {

struct Mp3Info {
    bool valid = false;
    std::string error;   // why the stream is not valid
    size_t frames = 0;   // frames, the info frame included
    int sampleRate = 0;  // Hz
    int channels = 0;    // 1 or 2
    bool hasInfoTag =
        false;  // first frame is a "Xing"/"Info" frame (encoder delay and padding for gapless play)
};

Mp3Info checkMp3(const std::vector<uint8_t>& bytes);

}  // namespace uiassets
