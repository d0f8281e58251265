// soundgen: renders the sound-design sources into MP3 files under an output folder.
//   soundgen --out DIR SOURCE.snd...     write every "sound" and "music" block of the sources
//   soundgen --wav DIR SOURCE.snd...     also write 16-bit WAV copies (for listening while designing)
//   soundgen --plot FILE.png ...         also draw every sound's waveform on one sheet (for a look)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>

#include "tools/toolcli/ToolCommandLine.h"

#include <cmath>

#include "Mp3Encoder.h"
#include "SoundScript.h"
#include "Synth.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Writes to a neighbouring file with .tmp added to its name, then renames it over path, so a
// failed write leaves an older file at path as it was. The inner scope closes the stream, and so
// flushes it, before the rename.
bool writeFile(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    // The result in ec is not looked at here: if the folder could not be made, opening the file
    // below fails and the write returns false. The rename then sets ec anew.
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

// Builds a 44-byte header and one 16-bit mono sample per float in memory, then hands them to
// writeFile. The lambdas append numbers lowest byte first whatever the host's byte order: 44100,
// or 0xAC44, goes out as 44 AC 00 00.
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
    // The RIFF size leaves out the 8 bytes up to and including itself: 4 for WAVE, 24 for the fmt
    // chunk and 8 for the data header make 36, plus the samples.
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
        // Clamping comes first because a sample beyond 1 would not fit 16 bits after scaling. 1.0
        // becomes 32767, -1.0 becomes -32767 and 0.5 is cut to 16383.
        int s = static_cast<int>(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return writeFile(path, b.data(), b.size());
}

struct Plot {
    std::string name;
    std::vector<float> pcm;
};

// Waveforms (peak envelope per pixel column, 1 s across) four to a row, with their names.
bool writePlot(const std::string& file, const std::vector<Plot>& plots) {
    const int cols = 4, cw = 300, ch = 90;
    const int rows = static_cast<int>((plots.size() + cols - 1) / cols);
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cw, std::max(1, rows) * ch);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 0.08, 0.09, 0.12);
    cairo_paint(cr);
    for (size_t i = 0; i < plots.size(); ++i) {
        // The remainder picks the column and the quotient the row: plot 5 starts at x0 = 300, y0 =
        // 90. A full-scale bar reaches 34 either side of mid, from y0 + 17 to y0 + 85, which keeps
        // it below the label's baseline at y0 + 12.
        double x0 = (i % cols) * cw, y0 = (i / cols) * ch, mid = y0 + ch / 2.0 + 6;
        const auto& pcm = plots[i].pcm;
        // Music is drawn squeezed to the cell; effects at one second per cell width.
        double perPixel = std::max(kSampleRate / double(cw - 10), pcm.size() / double(cw - 10));
        cairo_set_source_rgb(cr, 0.35, 0.8, 1.0);
        for (int px = 0; px < cw - 10; ++px) {
            // The column covers samples a up to but not including b. Sounds of up to one second
            // use 44100 / 290, about 152 samples a column; two seconds use about 304, so the whole
            // length still fits in 290 columns.
            size_t a = static_cast<size_t>(px * perPixel), b = static_cast<size_t>((px + 1) * perPixel);
            float peak = 0;
            for (size_t j = a; j < b && j < pcm.size(); ++j) {
                peak = std::max(peak, std::fabs(pcm[j]));
            }
            if (a >= pcm.size()) {
                break;
            }
            // The bar is at least 1 pixel high, so silence shows as a thin line. The rectangles
            // gather in one path that the fill after the loop paints.
            cairo_rectangle(cr, x0 + 5 + px, mid - peak * 34, 1, std::max(1.0f, peak * 68));
        }
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, x0 + 5, y0 + 12);
        char label[200];
        std::snprintf(label, sizeof label, "%s  %.2fs", plots[i].name.c_str(),
                      pcm.size() / double(kSampleRate));
        cairo_show_text(cr, label);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surf, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir, wavDir;
    std::string plotFile;
    std::vector<Plot> plots;
    std::vector<std::string> sources;
    CLI::App app("Synthesises the sounds and music loops of sound-design sources into MP3 files.",
                 "soundgen");
    toolcli::addVersion(app);
    app.add_option("--out", outDir, "Resource folder the MP3 files are written into")
        ->required()
        ->type_name("DIR");
    app.add_option("--wav", wavDir, "Also write 16-bit WAV copies into this folder (for listening)")
        ->type_name("DIR");
    app.add_option("--plot", plotFile, "Also draw every sound's waveform on one PNG sheet")
        ->type_name("FILE");
    app.add_option("SOURCE", sources, "Sound-design sources (.snd)")
        ->required()
        ->check(toolcli::existingFile())
        ->type_name("FILE");
    if (const auto status = toolcli::parse(app, argc, argv)) {
        return *status;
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
        // The synth keeps a reference to *script, so the script has to outlive it; both last until
        // this source is done.
        Synth synth(*script);
        // Encodes one rendered block, writes it and makes the optional copies. It shares error
        // with the render calls; writeFile supplies no text, so an empty error is reported as
        // "cannot write".
        auto emit = [&](const std::string& name, const std::vector<float>& pcm, int kbps) {
            std::vector<uint8_t> mp3;
            if (!Mp3Encoder::encode(pcm, kSampleRate, kbps, mp3, error) ||
                !writeFile(outDir / name, mp3.data(), mp3.size())) {
                std::fprintf(stderr, "soundgen: %s: %s\n", name.c_str(),
                             error.empty() ? "cannot write" : error.c_str());
                return false;
            }
            if (!plotFile.empty()) {
                plots.push_back({name, pcm});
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
    // The sheet waits until all sources are rendered because its height depends on the number of
    // plots.
    if (!plotFile.empty() && !writePlot(plotFile, plots)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", plotFile.c_str());
        return 1;
    }
    std::printf("soundgen: %d files\n", written);
    return 0;
}
