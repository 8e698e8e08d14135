/*
 * Handles the player's painting of the board and the judging of the painted board. GameStroke
 * takes a Press, any number of Enter calls and a Release, and paints along the pointer's path one
 * value chosen at the press. Once a cell changes, the stroke turns hint cells into ordinary ones.
 * CheckBoard then judges every line with a GRow and moves the game status between playing, error
 * and solved, storing the board as the solution when none was known.
 */
#include "game/GameBoard.h"

#include "model/MessageNumbers.h"

namespace tg {

int StrokeValue(std::uint8_t cell, StrokeButton button) {
    switch (button) {
    case StrokeButton::Left:
        // Any cell that isn't unknown is cleared, so a stroke started on a set cell erases.
        return cell == GameUnknown ? GameFilled : GameUnknown;
    case StrokeButton::Right:
        return cell == GameUnknown ? GameEmpty : GameUnknown;
    case StrokeButton::Middle:
        break;
    }
    return -1;
}

bool AcknowledgeHints(PuzzleDocument& doc) {
    bool changed = false;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            std::uint8_t& cell = doc.WorkGrid[CellIndex(r, c)];
            if (cell == GameHintEmpty || cell == GameHintFilled) {
                cell = cell == GameHintEmpty ? GameEmpty : GameFilled;
                changed = true;
            }
        }
    return changed;
}

bool GameStroke::Paint(PuzzleDocument& doc, int row, int column) {
    std::uint8_t& cell = doc.WorkGrid[CellIndex(row, column)];
    if (cell == value_) return false;
    cell = static_cast<std::uint8_t>(value_);
    // A change of the player's makes the hint's cells the player's own.
    if (AcknowledgeHints(doc)) hintsAcknowledged_ = true;
    return true;
}

bool GameStroke::Press(PuzzleDocument& doc, int row, int column, StrokeButton button) {
    if (active() || row < 0 || column < 0 || row >= doc.height || column >= doc.width) return false;
    // The value is fixed at the press. E.g. a left press on a filled cell makes every later cell
    // of the stroke unknown.
    value_ = StrokeValue(doc.WorkGrid[CellIndex(row, column)], button);
    if (value_ < 0) return false;
    hintsAcknowledged_ = false;
    last_ = {row, column};
    Paint(doc, row, column);
    boardChanged_ = true; // whether or not the cell changed: the press is a move the worker judges
    return true;
}

bool GameStroke::Enter(PuzzleDocument& doc, int row, int column) {
    if (!active() || row < 0 || column < 0 || row >= doc.height || column >= doc.width) return false;
    bool changed = false;
    // Fills the gap between far-apart pointer reports along a straight line from the cell reached
    // last.
    ForEachCellOnLine(last_, {row, column},
                      [&](PictureCell at) { changed |= Paint(doc, at.row, at.column); });
    last_ = {row, column};
    return changed;
}

bool GameStroke::Release() {
    // Resets the stroke, so a second Release returns false.
    const bool changed = active() && boardChanged_;
    value_ = -1;
    boardChanged_ = false;
    return changed;
}

LineVerdict JudgeLine(const PuzzleDocument& doc, GRow& row, int line, const StopPoll* stop) {
    if (!row.LoadBoard(doc, line)) return LineVerdict::Wrong;
    return row.Judge(stop);
}

CheckOutcome CheckBoard(PuzzleDocument& doc, GRow& row, GameStatus& status, const StopPoll* stop) {
    const int lines = doc.height + doc.width;
    int wrong = 0, lastWrong = -1, noClue = 0;
    bool allSet = true;
    for (int line = 0; line < lines; ++line) {
        const LineVerdict verdict = JudgeLine(doc, row, line, stop);
        if (row.stopped()) return {CheckOutcome::Kind::Stopped};
        // allSet turns false at the first unset cell of any line and stays false.
        for (int i = 0; i < row.length() && allSet; ++i)
            allSet = row.input(i) != 0;
        if (verdict == LineVerdict::Wrong) {
            ++wrong;
            // Columns follow rows, so a wrong column is reported over any wrong row.
            lastWrong = line;
        } else if (verdict == LineVerdict::NoClue) {
            ++noClue;
        }
    }
    // A wrong line outranks a fully set board.
    if (wrong > 0) {
        status = {GameState::Error, lastWrong};
        return {CheckOutcome::Kind::Error, lastWrong};
    }
    if (allSet || noClue == lines) {
        status = {GameState::Solved, -1};
        CheckOutcome out{CheckOutcome::Kind::Solved};
        // Solving a puzzle whose solution is already known leaves that stored solution as it is.
        if (!doc.solutionKnown()) {
            StoreBoardAsSolution(doc);
            out.solutionStored = true;
        }
        return out;
    }
    // Cleared only when an error or solved state is left; a board that is still playing gives
    // Nothing.
    if (status.state != GameState::Playing) {
        status = {GameState::Playing, -1};
        return {CheckOutcome::Kind::Cleared};
    }
    return {};
}

void StoreBoardAsSolution(PuzzleDocument& doc) {
    // Zeroed first so that cells outside the current width and height hold 0.
    doc.record.SolutionPicture.fill(0);
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            doc.record.SolutionPicture[CellIndex(r, c)] = BoardFilled(doc.WorkGrid[CellIndex(r, c)]) ? 1 : 0;
    doc.record.SolutionRowClues = doc.RowClues;
    doc.record.SolutionColumnClues = doc.ColumnClues;
    doc.record.recordWidth = doc.width;
    doc.record.recordHeight = doc.height;
    doc.solutionKnown() = true;
}

void BoardToPicture(PuzzleDocument& doc) {
    doc.PictureGrid.fill(0);
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            doc.PictureGrid[CellIndex(r, c)] = BoardFilled(doc.WorkGrid[CellIndex(r, c)]) ? 2 : 0;
}

ErrorLineText DescribeErrorLine(const PuzzleDocument& doc, int line) {
    if (line < doc.height) return {msg::kErrorInLine, msg::kErrorRow, line + 1};
    return {msg::kErrorInLine, msg::kErrorColumn, line - doc.height + 1};
}

} // namespace tg
