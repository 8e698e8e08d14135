// The conversion side of a puzzle window's session: the start checks, the worker's copy of the
// puzzle, what its reports change in the window, and "В цифры".
#include "convert/ConversionDocument.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "session/PuzzleSession.h"

namespace tg {
namespace {

// What a conversion may change in a document: the clue tables with their counts, and the grids
// its logic runs and its display of the solution write.
void CopyConversionPart(PuzzleDocument& to, const PuzzleDocument& from) {
    to.width = from.width;
    to.height = from.height;
    to.rowClueDepth = from.rowClueDepth;
    to.columnClueDepth = from.columnClueDepth;
    to.rowSum = from.rowSum;
    to.columnSum = from.columnSum;
    to.rowTokenCount = from.rowTokenCount;
    to.columnTokenCount = from.columnTokenCount;
    to.RowClues = from.RowClues;
    to.ColumnClues = from.ColumnClues;
    to.RowSolveGrid = from.RowSolveGrid;
    to.ColumnSolveGrid = from.ColumnSolveGrid;
    to.PictureGrid = from.PictureGrid;
    to.WorkGrid = from.WorkGrid;
}

} // namespace

SessionOutcome PuzzleSession::StartConversion(const ConversionRecord& record) {
    SessionOutcome out;
    PuzzleDocument& doc = *doc_;
    if (doc.mode != ModeTable || Running() || StepMode() || commands_.conversionRunning ||
        commands_.buildRunning || doc.stopRequested.load(std::memory_order_relaxed))
        return out;
    conversionRecord_ = record;
    if (EditorShown()) ShowEditor(false, out);
    {
        std::lock_guard lock(tables_);
        const ConversionStart start = PrepareConversionStart(doc, conversionRecord_);
        if (start.translatedBack) {
            // The symbols went back to numbers first; that is a change of its own to undo.
            Push(out);
            out.RedrawAtLeast(Redraw::All);
        }
        if (start.refusal != 0) {
            out.refusal = {start.refusal, msg::kConversionTitle};
            out.commandsChanged = true;
            return out;
        }
    }
    ClearResult(out);
    Push(out);

    // The worker gets its own copy: the window goes on drawing its tables meanwhile.
    if (!conversionDoc_) {
        conversionDoc_ = std::make_unique<PuzzleDocument>();
        conversionState_ = std::make_unique<SolveState>(*conversionDoc_);
    }
    PuzzleDocument& copy = *conversionDoc_;
    CopyConversionPart(copy, doc);
    copy.mode = doc.mode;
    copy.record = doc.record;
    copy.stopRequested.store(false, std::memory_order_relaxed);

    commands_.conversionRunning = true;
    RefreshStop();
    StatusRequest status{StatusRequest::Kind::Message, msg::kConverting, 0, {}, StatusPicture::Running};
    ShowStatus(status, out);
    out.conversion = WorkerRequest::Start;
    out.commandsChanged = true;
    out.RedrawAtLeast(Redraw::All);
    return out;
}

void PuzzleSession::TakeConvertedClues(SessionOutcome& out) {
    if (!conversionDoc_) return;
    std::lock_guard lock(tables_);
    const std::int16_t rowDepth = doc_->rowClueDepth, columnDepth = doc_->columnClueDepth;
    CopyConversionPart(*doc_, *conversionDoc_);
    Recount(*doc_);
    // Inserted stars and merged groups may change how deep the clue areas are.
    out.RedrawAtLeast(doc_->rowClueDepth == rowDepth && doc_->columnClueDepth == columnDepth ? Redraw::Clues
                                                                                             : Redraw::All);
}

SessionOutcome PuzzleSession::OnConversionProgress(int converted) {
    SessionOutcome out;
    if (Closing()) return out;
    TakeConvertedClues(out);
    // The solution the conversion found is on show from its first report on.
    out.RedrawAtLeast(Redraw::All);
    out.conversionProgress = converted;
    return out;
}

SessionOutcome PuzzleSession::OnConversionRefused(int message) {
    SessionOutcome out;
    if (Closing()) return out;
    out.refusal = {message, msg::kConversionTitle};
    return out;
}

SessionOutcome PuzzleSession::OnConversionEnded(const ConversionOutcome& outcome) {
    SessionOutcome out;
    commands_.conversionRunning = false;
    RefreshStop();
    out.commandsChanged = true;
    if (Closing()) return out;
    TakeConvertedClues(out);
    {
        std::lock_guard lock(tables_);
        ApplyConversionEnd(*doc_, outcome);
        doc_->stopRequested.store(false, std::memory_order_relaxed);
    }
    StatusPicture picture = StatusPicture::None;
    switch (outcome.runState) {
    case ConversionRunState::Converted:
        picture = StatusPicture::Solved;
        break;
    case ConversionRunState::Interrupted:
        picture = StatusPicture::Stopped;
        break;
    case ConversionRunState::Error:
        picture = StatusPicture::Error;
        break;
    default:
        picture = StatusPicture::Unsolved;
        break;
    }
    StatusRequest status{StatusRequest::Kind::Conversion, 0, 0, {}, picture};
    status.conversion = outcome;
    ShowStatus(status, out);
    Push(out);
    out.RedrawAtLeast(Redraw::All);
    return out;
}

// "В цифры": only in table mode with no worker and outside step mode.
void PuzzleSession::ToNumbers(SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    if (doc.mode != ModeTable || Running() || StepMode() || commands_.conversionRunning ||
        commands_.buildRunning)
        return;
    bool done = false;
    {
        std::lock_guard lock(tables_);
        Recount(doc);
        done = SymbolsToNumbers(doc);
    }
    if (done) {
        Push(out);
        // What the status told of the symbolic clues (a conversion's result) holds no more.
        ShowStatus(StatusRequest{}, out);
        out.RedrawAtLeast(Redraw::All);
        out.commandsChanged = true;
    } else if (doc.record.symbolCount > 0) {
        out.refusal = {msg::kHowToSymbolsToNumbers, msg::kConversionTitle};
    }
}

} // namespace tg
