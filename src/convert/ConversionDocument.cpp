/*
 * Performs the document steps around a conversion run: the checks and back translation before it
 * starts, taking over verified clues at its end, and the information bar texts built from the
 * message table.
 */
#include "convert/ConversionDocument.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"

namespace tg {

ConversionStart PrepareConversionStart(PuzzleDocument& doc, ConversionRecord& record) {
    ConversionStart start;
    // Numbered, size and position symbols are only solved on puzzles up to 20 x 20.
    if (doc.width > 20 || doc.height > 20) record.DigitPlace = record.PrefixSize = record.PrefixPlace = 0;
    // The picture copy and the choice between back translation and refusal below both depend on
    // this flag, so it is set first.
    doc.solutionKnown() = SolutionMatches(doc);
    if (doc.solutionKnown()) doc.PictureGrid = doc.record.SolutionPicture;
    Recount(doc);
    if (doc.solutionKnown()) {
        if (doc.record.symbolCount > 0) start.translatedBack = SymbolsToNumbers(doc);
    } else if (doc.record.symbolCount > 0) {
        // Symbols with no known solution have no numbers to return to, so the start is refused; a
        // puzzle without symbols is never refused here.
        start.refusal = msg::kSolveBeforeConversion;
    }
    return start;
}

void ApplyConversionEnd(PuzzleDocument& doc, const ConversionOutcome& outcome) {
    if (outcome.solutionVerified) {
        RecordSolution(doc);
        doc.record.recordWidth = doc.width;
        doc.record.recordHeight = doc.height;
        doc.record.runResult = 2;
        doc.record.runKind = 1;
    }
    Recount(doc);
}

std::string ConversionProgressText(const MessageTable& messages, int converted) {
    return messages.Message(msg::kConverting) + ": " + std::to_string(converted) + " " +
           messages.Message(msg::kCluesCount);
}

std::string ConversionEndText(const MessageTable& messages, const ConversionOutcome& o) {
    switch (o.runState) {
    case ConversionRunState::Converted: {
        // Example: converted 12, candidates 38 and added 2 give the converted message followed by
        // ": sm-12 ( 40, +2 )"; the first figure is candidates plus added.
        std::string text = messages.Message(msg::kConverted) + ": sm-" + std::to_string(o.converted) + " ( " +
                           std::to_string(o.candidates + o.added);
        if (o.added > 0) text += ", +" + std::to_string(o.added);
        return text + " )";
    }
    case ConversionRunState::Interrupted:
        return messages.Message(msg::kRunInterrupted);
    case ConversionRunState::Error:
        return messages.Message(msg::kCluesError);
    // Any other run state leaves the bar empty.
    default:
        return {};
    }
}

} // namespace tg
