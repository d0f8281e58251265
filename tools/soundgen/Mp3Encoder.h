// Encodes mono samples as a constant-bit-rate MPEG-1 Layer III stream with LAME. The first frame is the
// LAME info frame that records the encoder delay and padding, so gapless decoders (mpg123) play a loop
// sample-exact. No ID3 tags are written; the output is the same bytes for the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

class Mp3Encoder {
  public:
    // samples in -1..1 at sampleRate (Hz); kbps a standard MPEG-1 bit rate such as 64, 96 or 128.
    static bool encode(const std::vector<float>& samples, int sampleRate, int kbps, std::vector<uint8_t>& out,
                       std::string& error);
};

}  // namespace soundgen
