#include "imaging/ImageDamage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tg {
namespace {

std::uint32_t At(std::string_view b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}
std::uint32_t Le16(std::string_view b, std::size_t i) {
    return At(b, i) | At(b, i + 1) << 8;
}
std::uint32_t Le32(std::string_view b, std::size_t i) {
    return Le16(b, i) | Le16(b, i + 2) << 16;
}
std::uint32_t Be16(std::string_view b, std::size_t i) {
    return At(b, i) << 8 | At(b, i + 1);
}
std::uint32_t Be32(std::string_view b, std::size_t i) {
    return Be16(b, i) << 16 | Be16(b, i + 2);
}

std::uint64_t Magnitude(std::uint32_t bits) {
    const auto value = static_cast<std::int32_t>(bits);
    return value < 0 ? static_cast<std::uint64_t>(-std::int64_t{value}) : static_cast<std::uint64_t>(value);
}

std::string CutShort(const std::string& where) {
    return "the image data is cut short (" + where + ")";
}
std::string Damaged(const std::string& what) {
    return "the image is damaged (" + what + ")";
}

// A chunk type as the user may read it: four letters, or their codes when they are not letters.
std::string ChunkName(std::string_view type) {
    std::string name;
    for (const char c : type)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            name += c;
        else
            name += "\\x" + std::to_string(static_cast<unsigned char>(c));
    return name;
}

// PNG: a signature, then chunks of length, type, data and CRC up to IEND. libpng allocates a
// chunk's stated length before reading it, so a 141-byte file stating 2 GB costs 2 GB: every
// length is held against what the file has left first.
std::string PngDamage(std::string_view b) {
    if (b.size() < 8) return CutShort("the file ends inside its signature");
    std::size_t pos = 8;
    for (;;) {
        if (b.size() - pos < 8) return CutShort("the file ends before its IEND chunk");
        const std::uint32_t length = Be32(b, pos);
        const std::string name = ChunkName(b.substr(pos + 4, 4));
        if (length > 0x7FFFFFFFu)
            return Damaged("the " + name + " chunk states " + std::to_string(length) +
                           " bytes, more than a PNG chunk may hold");
        const std::uint64_t left = b.size() - pos - 8;
        if (std::uint64_t{length} + 4 > left)
            return CutShort("the " + name + " chunk states " + std::to_string(length) + " bytes, but only " +
                            std::to_string(left < 4 ? 0 : left - 4) + " are left in the file");
        if (b.substr(pos + 4, 4) == "IEND") return {};
        pos += std::size_t{length} + 12;
    }
}

// JPEG: segments with their lengths up to a scan, the scan's entropy-coded data up to the next
// marker, and so on to the end marker. Walking the lengths steps over an EXIF thumbnail, whose
// own end marker would otherwise pass for the photo's. A decoder fills what a scan lacks, so the
// scans must also hold at least one bit for each 8 x 8 block of the size the frame states. The
// walk ends at the first end marker after a scan: data after it (some cameras store a video
// there) is no concern.
std::string JpegDamage(std::string_view b) {
    if (b.size() < 4 || At(b, 0) != 0xFF || At(b, 1) != 0xD8) return Damaged("it does not start with FF D8");
    std::size_t pos = 2;
    std::uint32_t width = 0, height = 0;
    bool frame = false, huffman = true, scanned = false;
    std::uint64_t entropyBytes = 0;
    for (;;) {
        // Decoders step over stray bytes between segments; so does this walk.
        while (pos < b.size() && At(b, pos) != 0xFF)
            ++pos;
        while (pos < b.size() && At(b, pos) == 0xFF)
            ++pos;
        if (pos >= b.size()) return CutShort("the file ends before the image does");
        const std::uint32_t marker = At(b, pos++);
        if (marker == 0xD9) {
            if (!scanned) return Damaged("it ends before any image data");
            break;
        }
        if (marker == 0xD8) return Damaged("a second start marker comes before the end");
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (b.size() - pos < 2) return CutShort("the file ends inside a segment header");
        const std::uint32_t length = Be16(b, pos);
        if (length < 2) return Damaged("a segment states a length below 2");
        if (b.size() - pos < length) return CutShort("a segment runs past the end of the file");
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && length >= 8) {
            frame = true;
            height = Be16(b, pos + 3);
            width = Be16(b, pos + 5);
            huffman = marker < 0xC9;
        }
        pos += length;
        if (marker != 0xDA) continue;
        if (!frame) return Damaged("image data comes before the frame that sizes it");
        scanned = true;
        // Inside entropy-coded data FF is followed by 00 (a stuffed byte) or a restart marker.
        const std::size_t start = pos;
        for (;;) {
            pos = b.find('\xFF', pos);
            if (pos == std::string_view::npos || pos + 1 >= b.size())
                return CutShort("the file ends before the image does");
            const std::uint32_t next = At(b, pos + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {
                ++pos; // fill bytes before a marker
                continue;
            }
            break;
        }
        entropyBytes += pos - start;
    }
    // Arithmetic coding can spend less than a bit on a block; a height of 0 comes later (DNL).
    if (huffman && width > 0 && height > 0) {
        const std::uint64_t blocks = std::uint64_t{(width + 7) / 8} * ((height + 7) / 8);
        if (entropyBytes * 8 < blocks)
            return CutShort(std::to_string(width) + " x " + std::to_string(height) +
                            " pixels need at least " + std::to_string((blocks + 7) / 8) +
                            " bytes of image data, the file holds " + std::to_string(entropyBytes));
    }
    return {};
}

// GIF: a screen descriptor and colour table, then extension and image blocks, each ending its
// chain of sub-blocks with a zero, and a trailer. A frame whose chain runs past the end of the
// file is drawn with its missing rows black.
std::string GifDamage(std::string_view b) {
    if (b.size() < 13) return CutShort("the file ends inside its header");
    std::size_t pos = 13;
    if (At(b, 10) & 0x80) pos += 3u << ((At(b, 10) & 7) + 1);
    auto subBlocks = [&]() {
        for (;;) {
            if (pos >= b.size()) return false;
            const std::size_t size = At(b, pos++);
            if (size == 0) return true;
            if (b.size() - pos < size) return false;
            pos += size;
        }
    };
    bool image = false;
    for (;;) {
        if (pos >= b.size()) {
            // Some writers leave out the trailer; every frame before it is whole.
            if (image) return {};
            return CutShort("the file ends before its first frame");
        }
        const std::uint32_t block = At(b, pos++);
        if (block == 0x3B) return {};
        if (block == 0x21) {
            ++pos; // the extension's label
            if (!subBlocks()) return CutShort("the file ends inside an extension block");
        } else if (block == 0x2C) {
            if (b.size() - pos < 9) return CutShort("the file ends inside a frame's header");
            const std::uint32_t packed = At(b, pos + 8);
            pos += 9;
            if (packed & 0x80) pos += 3u << ((packed & 7) + 1);
            ++pos; // the code size
            if (!subBlocks()) return CutShort("the file ends inside a frame");
            image = true;
        } else {
            return Damaged("an unknown block " + std::to_string(block) + " at byte " +
                           std::to_string(pos - 1));
        }
    }
}

// Run-length coded BMP pixels end with the end-of-bitmap escape (00 01); without it the rows not
// reached are left black.
bool RleEnds(std::string_view data, bool fourBits) {
    std::size_t pos = 0;
    while (data.size() - pos >= 2) {
        const std::size_t count = At(data, pos), code = At(data, pos + 1);
        pos += 2;
        if (count > 0) continue;
        if (code == 1) return true;
        if (code == 0) continue;
        if (code == 2) {
            pos += 2;
        } else {
            const std::size_t bytes = fourBits ? (code + 1) / 2 : code;
            pos += bytes + (bytes & 1);
        }
        if (pos > data.size()) return false;
    }
    return false;
}

// BMP: the file header says where the pixels start, the info header how many rows of how many
// bytes follow.
std::string BmpDamage(std::string_view b) {
    if (b.size() < 18) return CutShort("the file ends inside its header");
    const std::uint64_t offset = Le32(b, 10);
    const std::uint32_t info = Le32(b, 14);
    if (b.size() - 14 < info) return CutShort("the file ends inside its header");
    std::uint64_t width = 0, height = 0, bits = 0, compression = 0, stated = 0;
    if (info == 12) {
        width = Le16(b, 18);
        height = Le16(b, 20);
        bits = Le16(b, 24);
    } else if (info >= 40) {
        // A negative height stores the rows top down.
        width = Magnitude(Le32(b, 18));
        height = Magnitude(Le32(b, 22));
        bits = Le16(b, 28);
        compression = Le32(b, 30);
        stated = Le32(b, 34);
    } else {
        return {};
    }
    if (offset > b.size()) return CutShort("the pixels would start past the end of the file");
    const std::uint64_t left = b.size() - offset;
    if (compression == 0 || compression == 3 || compression == 6) {
        // Rows are padded to whole 32-bit words; some writers leave out the last row's padding. The
        // product may not fit 64 bits, so rows are counted against the bytes first.
        const std::uint64_t row = (width * bits + 31) / 32 * 4, last = (width * bits + 7) / 8;
        if (row != 0 && height > 0 && (height - 1 > left / row || row * (height - 1) + last > left))
            return CutShort(std::to_string(width) + " x " + std::to_string(height) +
                            " pixels need more than the " + std::to_string(left) +
                            " bytes of pixel data the file holds");
    } else if (compression == 1 || compression == 2) {
        if (stated > left)
            return CutShort("the pixels take " + std::to_string(stated) + " bytes, the file holds " +
                            std::to_string(left));
        if (!RleEnds(b.substr(offset), compression == 2))
            return CutShort("the run-length coded pixels have no end mark");
    }
    return {};
}

// TGA (the uncompressed true-colour kind Qt reads): an 18-byte header, an identification field,
// then the pixels.
std::string TgaDamage(std::string_view b) {
    if (b.size() < 18) return CutShort("the file ends inside its header");
    const std::uint64_t need =
        18 + std::uint64_t{At(b, 0)} + std::uint64_t{Le16(b, 12)} * Le16(b, 14) * ((At(b, 16) + 7) / 8);
    const std::uint64_t have = HasTgaFooter(b) ? b.size() - kTgaFooter.size() : b.size();
    if (need > have)
        return CutShort(std::to_string(Le16(b, 12)) + " x " + std::to_string(Le16(b, 14)) + " pixels take " +
                        std::to_string(need) + " bytes, the file holds " + std::to_string(have));
    return {};
}

// ICO and CUR: a directory of pictures, each a BMP without its file header or a whole PNG. Qt
// hands a PNG entry to libpng, so it is walked as a PNG file.
std::string IcoDamage(std::string_view b) {
    if (b.size() < 6) return CutShort("the file ends inside its header");
    const std::uint32_t count = Le16(b, 4);
    if ((b.size() - 6) / 16 < count) return CutShort("the file ends inside its directory");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t size = Le32(b, 6 + 16 * i + 8), offset = Le32(b, 6 + 16 * i + 12);
        if (offset > b.size() || size > b.size() - offset)
            return CutShort("picture " + std::to_string(i + 1) + " runs past the end of the file");
        const std::string_view entry = b.substr(offset, size);
        if (entry.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
            if (std::string why = PngDamage(entry); !why.empty()) return why;
        }
    }
    return {};
}

} // namespace

bool LooksLikeTga(std::string_view b) {
    if (b.size() < 18) return false;
    const std::uint32_t depth = At(b, 16);
    return At(b, 1) == 0 && At(b, 2) == 2 && Le16(b, 12) > 0 && Le16(b, 14) > 0 &&
           (depth == 16 || depth == 24 || depth == 32);
}

bool HasTgaFooter(std::string_view b) {
    return b.size() >= kTgaFooter.size() + 18 &&
           b.substr(b.size() - kTgaFooter.size() + 8, 16) == kTgaFooter.substr(8, 16);
}

std::string ImageDamage(std::string_view bytes, std::string_view format) {
    if (format == "png") return PngDamage(bytes);
    if (format == "jpeg" || format == "jpg") return JpegDamage(bytes);
    if (format == "gif") return GifDamage(bytes);
    if (format == "bmp" || format == "dib") return BmpDamage(bytes);
    if (format == "tga") return TgaDamage(bytes);
    if (format == "ico" || format == "cur") return IcoDamage(bytes);
    return {};
}

} // namespace tg
