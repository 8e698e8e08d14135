/*
 * Draws one puzzle, or the theme preview's SETUP sample, into a PNG file. The callback loads the
 * document, sets the cell size and the theme, and then fills the work grid. That grid holds either
 * the solution (ShowSolution) or what a window shows on opening (ShowAsOpened), and
 * RenderPuzzleImage draws from it. The image is encoded to PNG in memory and only then written to
 * the output in one step.
 */
#include "CliSupport.h"
#include "Commands.h"
#include "QtSupport.h"

#include "layout/Geometry.h"
#include "layout/SetupSample.h"
#include "model/AtomicFile.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "model/ThemeRecord.h"
#include "solver/LogicRun.h"
#include "view/Renderer.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QImageWriter>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace tg::cli {
namespace {

// The solved picture: the known solution, or whatever the logic run decides.
void ShowSolution(PuzzleDocument& doc) {
    // With a known solution the board is copied from PictureGrid: set cells become filled and the
    // others empty.
    if (doc.solutionKnown()) {
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c) {
                const auto i = static_cast<std::size_t>(CellIndex(r, c));
                doc.WorkGrid[i] = doc.PictureGrid[i] != 0 ? WorkFilled : WorkEmpty;
            }
        return;
    }
    // Otherwise a logic run decides the cells; the document is switched to table mode first and
    // stays in it.
    doc.mode = ModeTable;
    if (CheckRunStart(doc)) return; // the run is refused: the grid stays as it was
    auto state = std::make_unique<SolveState>(doc);
    state->runKind = RunKind::Logic;
    TSTREAM run(*state, nullptr);
    run.Execute();
    // Each cell takes the row solve grid's value when it is nonzero, else the column grid's: -1 is
    // empty, any other nonzero value is filled, and 0 is unknown. For example, row 0 with column
    // -1 gives WorkEmpty.
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            const int known = doc.RowSolveGrid[i] != 0 ? doc.RowSolveGrid[i] : doc.ColumnSolveGrid[i];
            doc.WorkGrid[i] = known == -1 ? WorkEmpty : known != 0 ? WorkFilled : WorkUnknown;
        }
}

// What a window shows on opening: a saved game's board, a drawing's picture, else an empty grid.
void ShowAsOpened(PuzzleDocument& doc, const PuzzleRecord& record) {
    // A table, or a game with no saved text, is drawn with the board cleared to 0.
    doc.WorkGrid.fill(0);
    if (record.type == ModeGame && record.gameText && !record.gameText->empty()) {
        // A damaged saved game leaves the board empty (the grid is untouched on failure).
        static_cast<void>(DecodeGameLine(*record.gameText, doc));
    } else if (record.type == ModePicture) {
        // A drawing shows its picture: set cells are filled, the rest unknown.
        for (std::size_t i = 0; i < doc.WorkGrid.size(); ++i)
            doc.WorkGrid[i] = doc.PictureGrid[i] != 0 ? WorkFilled : WorkUnknown;
    }
}

} // namespace

void RegisterRenderCommand(CLI::App& app) {
    struct Options {
        std::string file;
        std::string output;
        std::string theme;
        int cell = 16;
        bool solved = false;
        bool sample = false;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "render",
        "Draw a puzzle's clue areas and grid into a PNG file (exit 2: unreadable puzzle, theme or output)");
    auto* file = command->add_option(
        "file", options->file,
        "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input");
    command->add_option("-o,--output", options->output, "PNG file to write")->required();
    command->add_option("--cell", options->cell, "Cell size in pixels")
        ->check(CLI::Range(kMinCellSize, kMaxCellSize))
        ->capture_default_str();
    command->add_option("--theme", options->theme,
                        "Theme file (.tsm); its pictures are looked for beside it");
    command->add_flag("--solved", options->solved,
                      "Show the solution: the stored picture, or what the logic run decides");
    auto* sample = command->add_flag("--sample", options->sample,
                                     "Draw the theme preview's SETUP sample instead of a puzzle file");
    file->excludes(sample);
    command->add_flag("--json", options->json, "Print the size of the image written as one JSON object");
    command->callback([options] {
        GuiApplication();
        // The file and --sample exclude each other, yet both may be absent; that case exits with
        // 106.
        if (options->file.empty() && !options->sample) Fail(106, "render needs a puzzle file or --sample");
        auto doc = std::make_unique<PuzzleDocument>();
        std::unique_ptr<PuzzleRecord> record;
        // The sample leaves `record` empty, so without --solved it is drawn exactly as
        // MakeSetupSample built it.
        if (options->sample) {
            MakeSetupSample(*doc);
        } else {
            record = ReadPuzzleOrFail(options->file);
            CreateDocument(*doc);
            LoadRecord(*doc, *record);
        }
        // The Range check keeps the size within the int16 field.
        doc->cellSize = static_cast<std::int16_t>(options->cell);

        ThemeRecord theme = DefaultTheme();
        if (!options->theme.empty()) {
            const std::string folder = std::filesystem::path(options->theme).parent_path().string();
            // A theme given by bare name looks for its pictures in ".".
            if (const Result<> read = ReadThemeFile(options->theme, folder.empty() ? "." : folder, theme);
                !read)
                Fail(2, "Cannot read the theme: " + read.error().reason);
        }

        // --solved wins over the opening view.
        if (options->solved)
            ShowSolution(*doc);
        else if (record)
            ShowAsOpened(*doc, *record);

        const QImage image = RenderPuzzleImage(*doc, theme);
        if (image.isNull()) Fail(2, "The puzzle's size cannot be drawn");
        // Encoded in memory first, so that the file is written the one safe way: a pipe or a
        // device given as the output is refused instead of waited on or replaced.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QImageWriter writer(&png, "png");
        if (!writer.write(image))
            Fail(1, "Cannot write " + options->output + ": " + writer.errorString().toStdString());
        const QByteArray& bytes = png.data();
        // WriteFileAtomically returns an empty string on success; otherwise its text is the reason
        // given for exit 1.
        const std::string written = WriteFileAtomically(
            options->output, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!written.empty()) Fail(1, "Cannot write " + options->output + ": " + written);
        // The summary is the image's pixel size, as JSON or as "WIDTHxHEIGHT".
        if (options->json)
            std::cout << nlohmann::ordered_json{{"written", options->output},
                                                {"width", image.width()},
                                                {"height", image.height()}}
                             .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                      << "\n";
        else
            std::cout << image.width() << "x" << image.height() << "\n";
    });
}

} // namespace tg::cli
