#include "convert/ConversionRun.h"

#include <algorithm>

namespace tg {

int ConversionRun::TestNumberedPositions(int count) {
    if (r_.DigitPlace == 0) return NotSolved;
    bool changed = false;
    for (int i = 0; i < kGridCells && !changed; ++i)
        changed = (doc_.RowSolveGrid[static_cast<std::size_t>(i)] == CellUnknown) !=
                  (s_.snapshot[static_cast<std::size_t>(i)] == CellUnknown);
    if (!changed) return NotSolved;
    s_.snapshot = doc_.RowSolveGrid;
    s_.given.clear();
    for (int k = 0; k < count; ++k) {
        const int e = s_.candidates[static_cast<std::size_t>(k)];
        Celem& c = e_[e];
        if (!c.Plain() || (Big() && c.value >= 10)) continue;
        c.current = c.NumberedPosition();
        if (!e_.LimitsHold(c.lineNumber, r_, false)) {
            c.current = c.value;
            continue;
        }
        Write(c.lineNumber);
        s_.given.push_back(e);
    }
    if (s_.given.empty()) return NotSolved;
    s_.savedRows = doc_.RowSolveGrid;
    s_.savedColumns = doc_.ColumnSolveGrid;
    const RunResult r = Solve();
    for (int e : s_.given)
        TakeBack(e);
    doc_.RowSolveGrid = s_.savedRows;
    doc_.ColumnSolveGrid = s_.savedColumns;
    return ToTry(r);
}

// Solves the line of element e alone from the cells the saved solve grids know, with the line's
// tokens as they are now. True when that decides at least one more cell. Throws SolveAbort for a
// contradiction or a stop; a line past the complexity limit decides nothing.
bool ConversionRun::SingleLineDecides(int e) {
    const Celem& c = e_[e];
    const bool row = c.direction == 1;
    int known = 0;
    for (int i = 0; i < c.lineLength; ++i) {
        const auto cell = static_cast<std::size_t>(row ? CellIndex(c.line, i) : CellIndex(i, c.line));
        std::int8_t code = s_.savedRows[cell] != CellUnknown ? s_.savedRows[cell] : s_.savedColumns[cell];
        code = code == CellUnknown ? CellUnknown : code == CellEmpty ? CellEmpty : CellFilled;
        known += code != CellUnknown;
        (row ? doc_.RowSolveGrid : doc_.ColumnSolveGrid)[cell] = code;
    }
    if (known == c.lineLength) return false;
    Row& line = *state_.rows[static_cast<std::size_t>(c.lineNumber)];
    line.BuildFromClue(true);
    line.LoadFromGrid();
    try {
        line.SolveLine(SolveLaterPass, true);
    } catch (const SolveAbort& abort) {
        if (abort.code == AbortCode::TooComplex) return false;
        throw;
    }
    int after = 0;
    for (int i = 0; i < c.lineLength; ++i)
        after += line.cell(i) != CellUnknown;
    return after > known;
}

// The complete logic run after kept numbered symbols; while a line is too complex, a kept symbol
// of that line is taken back (and not given again in this procedure, or the passes could give and
// take it back for ever), or the line relieved. Rejected: the last kept symbol made the puzzle too
// complex, the procedure gives up.
int ConversionRun::SettleKept(int& untested) {
    untested = 0;
    int r = ToTry(Solve());
    while (r == Rejected) {
        if (s_.remembered.size() == 1) {
            e_[s_.remembered.front()].barred = makeLogicalRound_;
            TakeBackRemembered();
            return Rejected;
        }
        const int line = state_.tooComplexLine;
        const auto on = std::find_if(s_.remembered.begin(), s_.remembered.end(),
                                     [&](int e) { return e_[e].lineNumber == line; });
        if (on != s_.remembered.end()) {
            e_[*on].barred = makeLogicalRound_;
            TakeBack(*on);
            s_.remembered.erase(on);
            r = ToTry(Solve());
        } else {
            r = RelieveLine(line, 1);
            if (r == Rejected) r = NotSolved; // left as it is; the passes go on
        }
    }
    return r;
}

int ConversionRun::MakeLogical(int count) {
    if (r_.DigitPlace == 0) return NotSolved;
    ++makeLogicalRound_;
    s_.savedRows = doc_.RowSolveGrid;
    s_.savedColumns = doc_.ColumnSolveGrid;
    s_.remembered.clear();
    int untested = 0;
    const auto end = [&](int r) {
        if (r == Accepted) {
            converted_ += static_cast<int>(s_.remembered.size());
            s_.remembered.clear();
        } else {
            TakeBackRemembered();
        }
        return r;
    };
    for (;;) {
        bool ran = false;
        for (int k = 0; k <= count; ++k) {
            if (k == count || untested >= 3) {
                if (untested == 0) break;
                ran = true;
                const int r = SettleKept(untested);
                if (r == Rejected) return end(NotSolved);
                if (r != NotSolved) return end(r);
                s_.savedRows = doc_.RowSolveGrid;
                s_.savedColumns = doc_.ColumnSolveGrid;
                if (k == count) break;
            }
            if (StopNow()) return end(Stopped);
            const int e = s_.candidates[static_cast<std::size_t>(k)];
            Celem& c = e_[e];
            if (!c.Plain() || (Big() && c.value >= 10) || c.barred == makeLogicalRound_) continue;
            c.current = c.NumberedPosition();
            if (!e_.LimitsHold(c.lineNumber, r_, false)) {
                c.current = c.value;
                continue;
            }
            Write(c.lineNumber);
            bool decides = false;
            try {
                decides = SingleLineDecides(e);
            } catch (const SolveAbort& abort) {
                TakeBack(e);
                return end(abort.code == AbortCode::Stopped ? Stopped : Error);
            }
            if (decides) {
                s_.remembered.push_back(e);
                ++untested;
            } else {
                TakeBack(e);
            }
        }
        if (!ran) return end(NotSolved);
    }
}

} // namespace tg
