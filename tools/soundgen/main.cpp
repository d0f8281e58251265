// soundgen: renders the sound-design sources into MP3 files under an output folder.
//   soundgen --out DIR SOURCE.snd...     write every "sound" and "music" block of the sources
//   soundgen --wav DIR SOURCE.snd...     also write 16-bit WAV copies (for listening while designing)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Mp3Encoder.h"
#include "SoundScript.h"
#include "Synth.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

bool writeFile(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        if (!f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size))) {
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

bool writeWav(const fs::path& path, const std::vector<float>& samples) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    u32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (float v : samples) {
        int s = static_cast<int>(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return writeFile(path, b.data(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir, wavDir;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--wav" && i + 1 < argc) {
            wavDir = argv[++i];
        } else {
            sources.push_back(a);
        }
    }
    if (outDir.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR [--wav DIR] SOURCE.snd...\n");
        return 2;
    }
    int written = 0;
    for (const auto& src : sources) {
        std::ifstream f(src);
        if (!f) {
            std::fprintf(stderr, "soundgen: cannot read %s\n", src.c_str());
            return 1;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        std::string error;
        auto script = parseSoundScript(ss.str(), src, error);
        if (!script) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        Synth synth(*script);
        auto emit = [&](const std::string& name, const std::vector<float>& pcm, int kbps) {
            std::vector<uint8_t> mp3;
            if (!Mp3Encoder::encode(pcm, kSampleRate, kbps, mp3, error) ||
                !writeFile(outDir / name, mp3.data(), mp3.size())) {
                std::fprintf(stderr, "soundgen: %s: %s\n", name.c_str(),
                             error.empty() ? "cannot write" : error.c_str());
                return false;
            }
            if (!wavDir.empty()) {
                fs::path w = wavDir / name;
                w.replace_extension(".wav");
                writeWav(w, pcm);
            }
            ++written;
            return true;
        };
        for (const auto& def : script->sounds) {
            if (!def.output) {
                continue;
            }
            std::vector<float> pcm;
            if (!synth.renderSound(def, pcm, error)) {
                std::fprintf(stderr, "soundgen: %s: %s\n", src.c_str(), error.c_str());
                return 1;
            }
            if (!emit(def.name, pcm, 96)) {
                return 1;
            }
        }
        for (const auto& m : script->music) {
            std::vector<float> pcm;
            if (!synth.renderMusic(m, pcm, error)) {
                std::fprintf(stderr, "soundgen: %s: %s\n", src.c_str(), error.c_str());
                return 1;
            }
            if (!emit(m.path, pcm, 128)) {
                return 1;
            }
        }
    }
    std::printf("soundgen: %d files\n", written);
    return 0;
}
