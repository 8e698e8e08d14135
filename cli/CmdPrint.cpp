/*
 * Lays puzzle files out as print sheets and writes them as one PDF, or as a single-page SVG or
 * PNG. The callback checks the output format, the copies and the cell size first. It then builds
 * the print theme, reads every file and fits each file's sheet with FittedSheet, which accepts a
 * layout only when WhollyOnPage does. Nothing is written until all sheets exist, and then a
 * summary goes to standard output as text or JSON.
 */
#include "CliSupport.h"
#include "Commands.h"
#include "QtSupport.h"

#include "layout/PrintLayout.h"
#include "model/DocumentOps.h"
#include "model/ThemeRecord.h"
#include "view/PrintSheet.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg::cli {
namespace {

enum class SheetFormat { Pdf, Svg, Png };

// The extension is lowercased first, so "out.PDF" is a PDF; a path with no extension or another
// one gives no format.
std::optional<SheetFormat> FormatOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".pdf") return SheetFormat::Pdf;
    if (ext == ".svg") return SheetFormat::Svg;
    if (ext == ".png") return SheetFormat::Png;
    return std::nullopt;
}

// PNG pages come out at the resolution a page rendered for a look at it needs.
constexpr int kPngDpi = 150;

// Every block, its title line included, lies on the page, and neither hides the other (the
// picture block's last resort overlaps the puzzle block).
bool WhollyOnPage(const PrintSheet& sheet, PageSize page) {
    auto onPage = [&](const SheetRect& r) {
        return r.left >= 0 && r.top >= 0 && r.right() <= page.width && r.bottom() <= page.height;
    };
    const SheetRect puzzle = WithTitle(sheet.puzzle);
    if (!onPage(puzzle)) return false;
    if (!sheet.picture) return true;
    const SheetRect picture = WithTitle(*sheet.picture);
    // Apart means wholly to one side, above or below; edges that only touch count as apart.
    const bool apart = picture.left >= puzzle.right() || picture.right() <= puzzle.left ||
                       picture.top >= puzzle.bottom() || picture.bottom() <= puzzle.top;
    return onPage(picture) && apart;
}

// The sheet of a puzzle at the cell asked for, or else the largest that fits. A puzzle too large
// for the page even at the smallest cell (120 x 120 with long clues) is laid out on a larger page
// and drawn smaller, a few per cent at a time, until it fits; nothing is ever cut off the page.
// Nothing when the cell asked for does not fit.
std::optional<PrintSheet> FittedSheet(std::shared_ptr<const PuzzleDocument> doc, const ThemeRecord& theme,
                                      PageSize page, std::optional<int> cell, bool picture,
                                      const QString& title) {
    // Each try lays the sheet out on a page enlarged by 1/scale, and once it fits, keeps the real
    // page size together with that scale for drawing. Scale falls by 5 per cent a step: 90 tries
    // from 1.0 down to about 0.0104. A width of 800 at scale 0.95 is laid out as 842.
    const BlockShape shape = ShapeOf(*doc, theme.sepstep);
    for (double scale = 1.0; scale > 0.01; scale *= 0.95) {
        const PageSize larger{static_cast<int>(page.width / scale), static_cast<int>(page.height / scale)};
        // Without a cell, the size is the one FittingPrintCell returns for the enlarged page, with
        // kPrintDefaultCell passed in; a cell asked for is used as it is.
        const int size = cell.value_or(FittingPrintCell(shape, larger, picture, kPrintDefaultCell));
        PrintSheet sheet = DefaultSheet(doc, theme, larger, size, picture, title);
        if (WhollyOnPage(sheet, larger)) {
            sheet.page = page;
            sheet.scale = scale;
            return sheet;
        }
        // A cell asked for gets only the full-size try, so it is never shrunk to fit.
        if (cell) break;
    }
    return std::nullopt;
}

} // namespace

void RegisterPrintCommand(CLI::App& app) {
    struct Options {
        std::vector<std::string> files;
        std::string output;
        // Millimetres as typed; turned into whole pixels in the callback.
        std::optional<double> cellMm;
        bool landscape = false;
        bool solution = false;
        std::optional<std::string> title;
        std::string copies = "1";
        std::string theme;
        bool themeColours = false;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "print",
        "Lay puzzles out on A4 sheets as the print window does (the puzzle block, and with --solution the "
        "picture block) and write them as a PDF (a page per file and copy), an SVG or a PNG drawing "
        "(exit 0: written, 1: not written, 2: unreadable puzzle or bad option)");
    command->add_option("files", options->files, "Puzzle files; several go to one PDF, a page each")
        ->required();
    command->add_option("-o,--output", options->output, "File to write: .pdf, .svg or .png")->required();
    command->add_option(
        "--cell", options->cellMm,
        "Cell size in millimetres (1.3 to 7.9; the print window's 5 to 30 screen pixels at 96 "
        "dpi); without it the largest size up to 4.2 mm at which the sheet fits the page, and a puzzle "
        "too large even at 1.3 mm is drawn smaller to fit. A sheet that does not fit at the size asked "
        "for is refused (exit 2)");
    command->add_flag("--landscape", options->landscape, "Landscape A4 instead of portrait");
    command->add_flag("--solution", options->solution,
                      "Also print the picture block (for puzzles whose picture is known)");
    command->add_option("--title", options->title, "Line above each block (default: the file's name)");
    command
        ->add_option(
            "--copies", options->copies,
            "Copies of each page (PDF only): 0 writes nothing, below 0 counts as 1, above 100 as 100")
        ->capture_default_str();
    CLI::Option* theme = command->add_option(
        "--theme", options->theme,
        "Theme file (.tsm) of the puzzle window to print from: its separator step, and with "
        "--theme-colours its colours; without it the built-in theme");
    command
        ->add_flag("--theme-colours", options->themeColours,
                   "Print filled cells and clues in the theme's colours; without it they are black, as "
                   "paper is white and a dark theme's light colours would hardly show")
        ->needs(theme);
    command->add_flag("--json", options->json, "One JSON object instead of text");
    command->callback([options] {
        // Format, copies and cell size are all checked before any file is read or the GUI setup is
        // done.
        const std::optional<SheetFormat> format = FormatOf(options->output);
        if (!format) Fail(2, options->output + ": the output must end in .pdf, .svg or .png");
        const std::optional<int> copies = CopiesFromText(options->copies);
        if (!copies) Fail(2, "--copies " + options->copies + ": not a whole number");
        // An SVG or PNG holds one page, so more than one file or copy is refused here; 0 copies
        // passes this check and is turned away later.
        if (*format != SheetFormat::Pdf && (options->files.size() > 1 || *copies > 1))
            Fail(2, options->output + ": an SVG or PNG drawing holds one page; write a PDF for several");
        std::optional<int> cell;
        if (options->cellMm) {
            // The size in millimetres becomes pixels and is rounded; NaN or infinity, and any
            // result outside kPrintMinCell..kPrintMaxCell, is refused.
            const double pixels = *options->cellMm * kDefaultPixelsPerMm;
            if (!std::isfinite(pixels) || std::lround(pixels) < kPrintMinCell ||
                std::lround(pixels) > kPrintMaxCell)
                Fail(2, "--cell " + CLI::detail::to_string(*options->cellMm) +
                            ": the cell size must be between 1.3 and 7.9 mm");
            cell = static_cast<int>(std::lround(pixels));
        }

        GuiApplication();
        PageFormat page;
        page.landscape = options->landscape;
        const PageSize pageSize = page.Area();
        ThemeRecord window = DefaultTheme();
        if (!options->theme.empty()) {
            // Theme pictures are looked for beside the theme file; a bare file name has an empty
            // parent, so "." is used instead.
            const std::string folder = std::filesystem::path(options->theme).parent_path().string();
            if (const Result<> read = ReadThemeFile(options->theme, folder.empty() ? "." : folder, window);
                !read)
                Fail(2, "Cannot read the theme: " + read.error().reason);
        }
        PrintSettings settings;
        settings.themeColours = options->themeColours;
        // Sheets are drawn with PrintTheme's result, which combines the window theme with the
        // --theme-colours choice.
        const ThemeRecord theme = PrintTheme(window, settings);

        // Every file is read before anything is written: a bad one leaves no half-made output.
        std::vector<PrintSheet> sheets;
        for (const std::string& file : options->files) {
            const std::unique_ptr<PuzzleRecord> record = ReadPuzzleOrFail(file);
            auto doc = std::make_shared<PuzzleDocument>();
            CreateDocument(*doc);
            LoadRecord(*doc, *record);
            if (options->solution && !PictureBlockOffered(doc->solutionKnown()))
                std::cerr << file << ": the picture is not known; its page has the puzzle alone\n";
            // The picture block needs both --solution and a known picture; without either, the
            // page has the puzzle block only.
            const bool picture = options->solution && doc->solutionKnown();
            // The title defaults to the file name without folder or extension, so
            // "puzzles/cat.tsz" gives "cat"; --title puts one text on every sheet.
            const QString title =
                QString::fromStdString(options->title.value_or(std::filesystem::path(file).stem().string()));
            std::optional<PrintSheet> sheet = FittedSheet(doc, theme, pageSize, cell, picture, title);
            // With --cell only the asked size was tried, so this refusal names the ways out;
            // otherwise even the smallest scale failed.
            if (!sheet && options->cellMm)
                Fail(2, file + ": at --cell " + CLI::detail::to_string(*options->cellMm) +
                            " the sheet does not fit on the page; a smaller cell, --landscape or no --cell "
                            "fits it");
            if (!sheet) Fail(2, file + ": the sheet does not fit on the page at any size");
            sheets.push_back(std::move(*sheet));
        }
        // Checked after all files were read, so unreadable files are still reported even with 0
        // copies.
        if (*copies == 0) Fail(1, "0 copies: " + options->output + " was not written");

        // Pointers into `sheets`, which is not changed again, so they stay valid during the
        // writes.
        std::vector<const PrintSheet*> pages;
        for (const PrintSheet& sheet : sheets)
            pages.push_back(&sheet);
        std::string failed;
        // The PDF gets every sheet, the copies count and the first sheet's title. SVG and PNG draw
        // the first and only sheet, the PNG at kPngDpi.
        if (*format == SheetFormat::Pdf)
            failed = WriteSheetsPdf(options->output, pages, *copies, page, sheets.front().title);
        else if (*format == SheetFormat::Svg)
            failed = WriteSheetSvg(options->output, sheets.front(), page, sheets.front().title);
        else
            failed = WriteSheetPng(options->output, sheets.front(), page, kPngDpi);
        // An empty string from the writers means success; any other text is the reason given for
        // exit 1.
        if (!failed.empty()) Fail(1, "Cannot write " + options->output + ": " + failed);

        // A PDF counts files times copies, so 3 files with --copies 2 give 6 pages; SVG and PNG
        // always count 1.
        const int pageCount = *format == SheetFormat::Pdf ? static_cast<int>(sheets.size()) * *copies : 1;
        if (options->json) {
            // Page width and height in millimetres are swapped for landscape.
            nlohmann::ordered_json out = {
                {"output", options->output},
                {"format", *format == SheetFormat::Pdf   ? "pdf"
                           : *format == SheetFormat::Svg ? "svg"
                                                         : "png"},
                {"pages", pageCount},
                {"landscape", options->landscape},
                {"pageWidthMm", options->landscape ? page.heightMm : page.widthMm},
                {"pageHeightMm", options->landscape ? page.widthMm : page.heightMm}};
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                const PrintSheet& s = sheets[i];
                // Blocks in the page's preview pixels, as they are drawn.
                auto block = [&s](const SheetRect& r) {
                    // Layout coordinates are multiplied by the sheet's scale and rounded, so a
                    // shrunken sheet reports the size it is drawn at.
                    return nlohmann::ordered_json{std::lround(r.left * s.scale), std::lround(r.top * s.scale),
                                                  std::lround(r.width * s.scale),
                                                  std::lround(r.height * s.scale)};
                };
                // cellMm divides the scaled cell by pixelsPerMm, giving the size the cell is drawn
                // at on paper.
                nlohmann::ordered_json entry = {{"file", options->files[i]},
                                                {"cell", s.cell},
                                                {"cellMm", s.cell * s.scale / page.pixelsPerMm},
                                                {"scale", s.scale},
                                                {"puzzleBlock", block(s.puzzle)}};
                if (s.picture) entry["pictureBlock"] = block(*s.picture);
                list.push_back(entry);
            }
            out["sheets"] = list;
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            std::cout << options->output << ": " << pageCount << (pageCount == 1 ? " page" : " pages")
                      << "\n";
        }
    });
}

} // namespace tg::cli
