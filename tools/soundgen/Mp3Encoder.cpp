/*
 * Runs one LAME encoder from setup to close inside a single call and keeps nothing between calls.
 * Samples go in as clamped chunks, the returned bytes are appended to `out`, and a flush and the
 * info frame finish the stream. Each failure after lame_init closes the encoder before returning
 * false with a reason in `error`.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>

namespace soundgen {

bool Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kbps,
                        std::vector<uint8_t>& out, std::string& error) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        error = "lame_init failed";
        return false;
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        error = "lame_init_params rejected the settings";
        return false;
    }
    out.clear();
    std::vector<float> pcm(samples);
    for (float& v : pcm) {
        v = std::clamp(v, -1.0f, 1.0f);
    }
    const int chunk = 8192;
    // LAME's stated worst case for one call: 1.25 * 8192 + 7200 = 17440 bytes. Raising `chunk`
    // grows the buffer with it.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
    for (size_t at = 0; at < pcm.size(); at += chunk) {
        int n = static_cast<int>(std::min<size_t>(chunk, pcm.size() - at));
        int got = lame_encode_buffer_ieee_float(gf, pcm.data() + at, pcm.data() + at, n, buf.data(),
                                                static_cast<int>(buf.size()));
        if (got < 0) {
            lame_close(gf);
            error = "lame_encode_buffer failed (" + std::to_string(got) + ")";
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    // The encoder still holds buffered samples here. The flush must come before the info frame is
    // fetched, because that frame describes the finished stream.
    int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (got < 0) {
        lame_close(gf);
        error = "lame_encode_flush failed";
        return false;
    }
    out.insert(out.end(), buf.begin(), buf.begin() + got);
    // The stream starts with a placeholder frame; replace it by the filled-in info frame.
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof(tag));
    if (tagSize > 0 && tagSize <= out.size()) {
        std::memcpy(out.data(), tag, tagSize);
    }
    lame_close(gf);
    return true;
}

}  // namespace soundgen
