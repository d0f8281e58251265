/*
 * Walks a byte buffer as a chain of MPEG-1 Layer III frames, where each header gives the length
 * that leads to the next, and reports the first break in the chain. The first frame sets the
 * sample rate that later frames must keep. An early return leaves the result invalid; only a walk
 * that ends exactly at the end of the buffer with at least two frames is valid.
 */
#include "Mp3Check.h"

#include <cstring>

namespace uiassets {

Mp3Info checkMp3(const std::vector<uint8_t>& b) {
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    Mp3Info info;
    size_t pos = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // The tag size holds seven bits per byte: bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so
        // frames start at 267.
        size_t tag = (size_t(b[6] & 0x7f) << 21) | (size_t(b[7] & 0x7f) << 14) | (size_t(b[8] & 0x7f) << 7) |
                     size_t(b[9] & 0x7f);
        pos = 10 + tag;
    }
    while (pos < b.size()) {
        if (pos + 4 > b.size()) {
            info.error = "truncated frame header at byte " + std::to_string(pos);
            return info;
        }
        const uint8_t* h = b.data() + pos;
        if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) {
            info.error = "no frame sync at byte " + std::to_string(pos);
            return info;
        }
        int version = (h[1] >> 3) & 3;  // 3 = MPEG-1
        int layer = (h[1] >> 1) & 3;    // 1 = Layer III
        int bitrate = kBitrates[h[2] >> 4];
        int rate = kRates[(h[2] >> 2) & 3];
        int padding = (h[2] >> 1) & 1;
        int mode = h[3] >> 6;  // 3 = mono
        if (version != 3 || layer != 1 || bitrate == 0 || rate == 0) {
            info.error = "not an MPEG-1 Layer III header at byte " + std::to_string(pos);
            return info;
        }
        if (info.frames == 0) {
            info.sampleRate = rate;
            info.channels = mode == 3 ? 1 : 2;
            // The info frame's tag follows the side information (17 bytes mono, 32 stereo).
            size_t tagAt = pos + 4 + (mode == 3 ? 17 : 32);
            info.hasInfoTag = tagAt + 4 <= b.size() && (std::memcmp(&b[tagAt], "Info", 4) == 0 ||
                                                        std::memcmp(&b[tagAt], "Xing", 4) == 0);
        } else if (rate != info.sampleRate) {
            info.error = "sample rate changes at byte " + std::to_string(pos);
            return info;
        }
        // Integer division drops the fraction: 128 kbit/s at 44100 Hz gives 417 bytes, or 418 with
        // padding. The zero-rate check above keeps the divisor valid.
        size_t length = size_t(144 * bitrate * 1000 / rate + padding);
        if (pos + length > b.size()) {
            info.error = "last frame cut short at byte " + std::to_string(pos);
            return info;
        }
        pos += length;
        ++info.frames;
    }
    info.valid = info.frames >= 2;
    if (!info.valid && info.error.empty()) {
        info.error = "fewer than two frames";
    }
    return info;
}

}  // namespace uiassets
