#pragma once

// Small files whose headers name huge images, made by the tests that need them rather than
// stored. The PNG needs zlib: a test program that includes this links ZLIB::ZLIB.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace velmora::test {
namespace bombs {

inline void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

inline void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    appendBigEndian(
        out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
}

// The zlib stream of `rows` rows of `rowBytes` zero bytes, each after its filter byte (0).
inline std::string deflatedZeroRows(std::uint32_t rows, std::uint32_t rowBytes) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("deflateInit failed");
    }
    const std::vector<Bytef> row(rowBytes + 1, 0);
    std::vector<Bytef> buffer(1 << 16);
    std::string out;
    for (std::uint32_t index = 0; index <= rows; ++index) {
        const bool last = index == rows;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int result = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<const char*>(buffer.data()),
                       buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    return out;
}

} // namespace bombs

// A complete, valid PNG of `width` × `height` black 8-bit grey pixels; 30000 × 30000 takes
// under 1 MB and 900 MB decoded.
inline std::string pngBomb(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    bombs::appendBigEndian(header, width);
    bombs::appendBigEndian(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey, deflate, no interlace
    bombs::appendChunk(png, "IHDR", header);
    bombs::appendChunk(png, "IDAT", bombs::deflatedZeroRows(height, width));
    bombs::appendChunk(png, "IEND", "");
    return png;
}

inline std::filesystem::path writePNGBomb(const std::filesystem::path& file, std::uint32_t width,
                                          std::uint32_t height) {
    std::ofstream(file, std::ios::binary) << pngBomb(width, height);
    return file;
}

// A GIF of 35 bytes whose one frame is 65535 × 44 pixels: a two-colour table and an LZW stream
// of just its clear and end codes.
inline std::filesystem::path writeGIFBomb(const std::filesystem::path& file) {
    const unsigned char gif[] = {'G',  'I',  'F', '8', '9',  'a',  0xFF, 0xFF, 44, 0, 0x80, 0,
                                 0,    0,    0,   0,   0xFF, 0xFF, 0xFF, 0x2C, 0,  0, 0,    0,
                                 0xFF, 0xFF, 44,  0,   0,    2,    2,    0x2C, 0,  0, 0x3B};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    return file;
}

} // namespace velmora::test
