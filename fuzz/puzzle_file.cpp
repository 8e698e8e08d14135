// Feeds arbitrary bytes to the puzzle file readers. Besides crashes and sanitizer reports it
// checks that whatever the reader accepts can be written and read back to the same text, and
// that a damaged saved game the reader cut or dropped is not written back damaged.

#include "model/PuzzleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "puzzle_file fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    tg::FileSummary summary;
    const bool summaryRead = static_cast<bool>(tg::ParseFileSummary(bytes, summary));

    static auto record = std::make_unique<tg::PuzzleRecord>();
    static auto again = std::make_unique<tg::PuzzleRecord>();
    if (tg::ParsePuzzleText(bytes, *record)) {
        Require(summaryRead, "a file without a summary was read");
        std::string first;
        Require(static_cast<bool>(tg::FormatPuzzleText(*record, first)), "a record read cannot be written");
        Require(static_cast<bool>(tg::ParsePuzzleText(first, *again)), "a written record cannot be read");
        // Whatever had to be cut or dropped on reading is written back mended.
        Require(again->notes.empty(), "a written record is read with a note");
        std::string second;
        Require(static_cast<bool>(tg::FormatPuzzleText(*again, second)),
                "a record read back cannot be written");
        Require(first == second, "writing what was read back changes the file");
    }

    // The game line decoder on its own, with a size taken from the first two bytes.
    if (size >= 2) {
        static auto grid = std::make_unique<tg::CellGrid>();
        const int width = data[0] % 122;
        const int height = data[1] % 122;
        const std::string_view line = bytes.substr(2);
        if (tg::DecodeGameLine(line, width, height, *grid)) {
            const std::string encoded = tg::EncodeGameLine(*grid, width, height);
            static auto decoded = std::make_unique<tg::CellGrid>();
            Require(static_cast<bool>(tg::DecodeGameLine(encoded, width, height, *decoded)),
                    "an encoded game line cannot be decoded");
            Require(*decoded == *grid, "a game line does not survive encoding");
        }
    }
    return 0;
}
