#pragma once

// Conversions as a window starts them: a puzzle drawn as rows of '#' and '.', its solution
// recorded, a preset record, and one engine run on a solve state of the document.
#include "../solver/PuzzleFixture.h"

#include "convert/ConversionDocument.h"
#include "convert/ConversionEngine.h"
#include "convert/ConversionPresets.h"
#include "model/DocumentOps.h"
#include "solver/BuildRandom.h"
#include "solver/LogicRun.h"

#include <memory>
#include <string>
#include <vector>

namespace tg::test {

// A puzzle in table mode made from a picture, its picture recorded as the known solution.
inline std::unique_ptr<PuzzleDocument> SolvedPuzzle(const std::vector<std::string>& picture) {
    auto doc = PuzzleFromPicture(picture);
    RecordSolution(*doc);
    doc->record.recordWidth = doc->width;
    doc->record.recordHeight = doc->height;
    return doc;
}

inline std::vector<std::string> RandomPicture(std::uint64_t seed, int width, int height, int percent) {
    BuildRandom random(seed);
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '.'));
    for (auto& row : rows)
        for (char& cell : row)
            if (random.Below(100) < percent) cell = '#';
    return rows;
}

// The solution logic alone finds for the document's clues, as rows of '#' and '.'; empty when
// logic leaves cells open.
inline std::vector<std::string> LogicSolution(const PuzzleDocument& source) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = source.width;
    doc->height = source.height;
    doc->RowClues = source.RowClues;
    doc->ColumnClues = source.ColumnClues;
    SolveState state(*doc);
    int w = 0, h = 0;
    if (SolveFromClues(state, w, h) != RunResult::Solved) return {};
    return SolveGridText(*doc);
}

inline bool SolvedByLogic(const PuzzleDocument& doc) {
    return !LogicSolution(doc).empty();
}

// A random picture of that size whose plain puzzle logic solves.
inline std::vector<std::string> LogicalPicture(int width, int height, int percent, std::uint64_t seed = 1) {
    for (;; ++seed) {
        auto picture = RandomPicture(seed, width, height, percent);
        if (SolvedByLogic(*PuzzleFromPicture(picture))) return picture;
    }
}

inline ConversionRecord Preset(int number) {
    return *PresetRecord(PresetMenu::Conversion, PresetByNumber(PresetMenu::Conversion, number)->tag);
}

// Records what the engine reports.
struct RecordedEvents : ConversionEvents {
    std::vector<int> progress;
    std::vector<int> refusals;
    int boardChanges = 0;
    int ended = 0;
    void Progress(int converted) override { progress.push_back(converted); }
    void Refused(int message) override { refusals.push_back(message); }
    void BoardChanged() override { ++boardChanges; }
    void Ended(const ConversionOutcome&) override { ++ended; }
};

// One conversion as the window runs it: the start checks, the engine, the end bookkeeping.
inline ConversionOutcome Convert(PuzzleDocument& doc, ConversionRecord record, std::uint64_t seed,
                                 RecordedEvents* events = nullptr) {
    PrepareConversionStart(doc, record);
    SolveState state(doc);
    ConversionEngine engine;
    const ConversionOutcome outcome = engine.Run(state, record, seed, events);
    ApplyConversionEnd(doc, outcome);
    return outcome;
}

// Every token of both tables, row lines first.
inline std::vector<std::vector<ClueToken>> Lines(const PuzzleDocument& doc) {
    std::vector<std::vector<ClueToken>> lines;
    for (int i = 0; i < doc.height + doc.width; ++i) {
        const ClueLine& line = i < doc.height ? doc.RowClues[i] : doc.ColumnClues[i - doc.height];
        lines.emplace_back(line.begin(), line.begin() + LineTokenCount(line));
    }
    return lines;
}

} // namespace tg::test
