/*
 * Turns an image into a picture-mode puzzle file and prints the resulting picture and clues. The
 * --size and --region strings are parsed twice: once by the CLI11 validators, which reject bad
 * input before the callback runs, and again in the callback to fill an ImportChoice. ImportPicture
 * produces a record, which is loaded into a fresh document. The picture is copied into WorkGrid
 * before writing, and the written document's grids and clue tables are what get printed.
 */
#include "CliSupport.h"
#include "Commands.h"
#include "QtSupport.h"

#include "edit/TunerRules.h"
#include "imaging/ImageImport.h"
#include "model/DocumentOps.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg::cli {
namespace {

// "WxH" with both sides in 5..120.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // sscanf must fill exactly width, separator and height. "30x20" yields 3 conversions and is
    // accepted. "30x20z" yields 4 and "30x" yields 2, so both are refused. The side range is not
    // tested here; the --size validator checks it through TunerApplyAccepts.
    int width = 0, height = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    return std::pair{width, height};
}

// "X,Y,W,H" in image pixels. Numbers beyond int are refused here; whether the region lies inside
// the image is the import's question.
std::optional<PixelRegion> ParseRegion(const std::string& text) {
    PixelRegion r;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // The fields are read in the order x, y, width, height, and every field after the first must
    // be preceded by one comma. from_chars allows a leading minus but no sign or spaces otherwise.
    // A value outside int fails with result_out_of_range. "0,0,300,200" parses, while "0,0,300"
    // runs out of input before the fourth field.
    for (int* field : {&r.x, &r.y, &r.width, &r.height}) {
        if (field != &r.x) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, *field);
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    // Any text after the fourth number, such as "0,0,300,200,", is refused.
    if (at != end) return std::nullopt;
    return r;
}

// Copies only the tokens LineTokenCount counts in each of the first lines entries. The rest of
// each table row is left out of the output.
std::vector<std::vector<int>> ClueLines(const ClueTable& table, int lines) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < lines; ++i)
        out.emplace_back(table[i].begin(), table[i].begin() + LineTokenCount(table[i]));
    return out;
}

std::string LineText(const std::vector<int>& line) {
    std::string text;
    for (const int run : line)
        text += (text.empty() ? "" : " ") + std::to_string(run);
    // A line with no runs is shown as "-" so that an empty clue still takes one visible line. The
    // runs {3, 1} give "3 1".
    return text.empty() ? "-" : text;
}

} // namespace

void RegisterImportCommand(CLI::App& app) {
    struct Options {
        std::string image;
        std::string output;
        std::string size;
        std::string region;
        // The default is the threshold for a tuner brightness of 0. Values given on the command
        // line are limited to the thresholds of kMinBrightness and kMaxBrightness.
        int threshold = ThresholdOfBrightness(0);
        std::optional<int> colours;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "import", "Make a picture-mode puzzle from an image file, as the tuner's Apply makes it (exit 2: the "
                  "image cannot be read or is refused, 1: file not written)");
    command->footer(
        "The image (BMP, JPEG, GIF, PNG, TIFF, WebP, TGA, ICO, ...) is reduced to at most 50 colours\n"
        "(fewer with --colours), the region is resampled to the size without smoothing, and each\n"
        "cell brighter than the threshold is white, the rest black. Output: the size and the\n"
        "picture ('#' black, '.' white), or with --json the width, height, picture rows and clues.\n"
        "A damaged or cut-short image is refused, and so is an SVG drawing that refers to anything\n"
        "outside itself (pictures must be embedded as data: URIs); a TGA image is known by its name.");
    command->add_option("image", options->image, "Image file")->required();
    command
        ->add_option("-o,--output", options->output,
                     "Puzzle file to write, in the format its extension names (.tsz for any other)")
        ->required();
    command->add_option("--size", options->size, "Puzzle size WxH, each side 5..120")
        ->required()
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                const auto size = ParseSize(text);
                if (!size) return "--size takes WxH, such as 30x20";
                if (!TunerApplyAccepts(size->first, size->second))
                    return "--size: each side must lie in 5..120";
                return {};
            },
            "WxH", "size"));
    command
        ->add_option("--region", options->region,
                     "The part of the image to use: X,Y,W,H in pixels (default: all)")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                return ParseRegion(text) ? std::string() : "--region takes X,Y,W,H, such as 0,0,300,200";
            },
            "X,Y,W,H", "region"));
    command
        ->add_option("--threshold", options->threshold,
                     "0..254: cells brighter than this are white (the tuner's brightness + 127)")
        ->check(CLI::Range(ThresholdOfBrightness(kMinBrightness), ThresholdOfBrightness(kMaxBrightness)))
        ->capture_default_str();
    command->add_option("--colours", options->colours, "Colour depth, 3..50 (default: all colours)")
        ->check(CLI::Range(kMinColourDepth, kReferenceColours));
    command->add_flag("--json", options->json, "One JSON object instead of text");

    command->callback([options] {
        // An SVG drawing with text needs the application object for its fonts. Its message handler
        // also keeps the decoders' own notes of damage ("libpng error: ...") off standard error:
        // the refusal below says it once, naming the file.
        GuiApplication();
        const Options& o = *options;
        ImportChoice choice;
        // ParseSize cannot return nullopt here: --size is required and its validator has already
        // parsed the same text.
        std::tie(choice.width, choice.height) = *ParseSize(o.size);
        // choice.region is set only when --region was given; otherwise it keeps the value
        // ImportChoice starts with, and the help calls that the whole image.
        if (!o.region.empty()) choice.region = ParseRegion(o.region);
        choice.threshold = o.threshold;
        choice.colours = o.colours;

        auto imported = ImportPicture(o.image, choice);
        // A failed import exits with code 2 and the import's reason, before any document is
        // created or file is written.
        if (!imported) Fail(2, imported.error().reason);

        auto doc = std::make_unique<PuzzleDocument>();
        CreateDocument(*doc);
        // LoadRecord needs the blank document that CreateDocument has just set up.
        LoadRecord(*doc, *imported.value());
        // A picture-mode window draws on WorkGrid, which saving takes as the picture.
        for (std::size_t i = 0; i < doc->WorkGrid.size(); ++i)
            doc->WorkGrid[i] = doc->PictureGrid[i] != 0 ? WorkFilled : 0;
        // Printing happens only after the write, so a run that cannot write the file prints no
        // picture.
        WriteDocumentOrFail(*doc, o.output);

        std::vector<std::string> picture;
        for (int r = 0; r < doc->height; ++r) {
            std::string row;
            for (int c = 0; c < doc->width; ++c)
                row += doc->PictureGrid[CellIndex(r, c)] != 0 ? '#' : '.';
            picture.push_back(row);
        }
        const auto rows = ClueLines(doc->RowClues, doc->height);
        const auto columns = ClueLines(doc->ColumnClues, doc->width);
        if (o.json) {
            const nlohmann::ordered_json out = {
                {"width", doc->width}, {"height", doc->height}, {"picture", picture},
                {"rows", rows},        {"columns", columns},
            };
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return;
        }
        std::cout << "size: " << doc->width << " x " << doc->height << "\npicture:\n";
        for (const auto& row : picture)
            std::cout << "  " << row << "\n";
        std::cout << "rows:\n";
        for (const auto& line : rows)
            std::cout << "  " << LineText(line) << "\n";
        std::cout << "columns:\n";
        for (const auto& line : columns)
            std::cout << "  " << LineText(line) << "\n";
    });
}

} // namespace tg::cli
