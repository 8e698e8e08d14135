#include "convert/ConversionEngine.h"

#include "convert/ConversionElements.h"
#include "convert/OptimizePass.h"
#include "model/DocumentOps.h"
#include "solver/BuildRandom.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tg {

namespace {

// Results of a try, as the logic run's results plus one of its own.
enum Try : int { Stopped = 0, NotSolved = 1, Accepted = 2, Error = 3, Rejected = 4 };

constexpr std::int32_t kConversionComplexity = 2000;
constexpr int kTriedPerLine = 50;   // group arrangements remembered per line
constexpr int kMaxGroupWindow = 16; // with this many neighbours collected no group is tried
constexpr int kReliefDepth = 2;     // a relief that meets another too-complex line relieves it once more

int ToTry(RunResult r) {
    return static_cast<int>(r);
}

bool Known(std::int8_t code) {
    return code != CellUnknown;
}

} // namespace

struct ConversionEngine::Scratch {
    ConversionElements elements;
    std::vector<int> candidates;
    std::vector<int> given;      // numbered symbols of one TestNumberedPositions
    std::vector<int> remembered; // numbered symbols MakeLogical kept
    // The group arrangements tried per line: a line's token list and its length.
    std::vector<ClueLine> tried;
    std::array<int, kMaxLines> triedCount{};
    std::array<std::array<std::uint8_t, kTriedPerLine>, kMaxLines> triedLength{};
    SolveGrid snapshot{}; // the row solve grid at the last numbered-position test
    SolveGrid savedRows{};
    SolveGrid savedColumns{};

    Scratch() : tried(static_cast<std::size_t>(kMaxLines) * kTriedPerLine) {
        candidates.reserve(static_cast<std::size_t>(kMaxLines) * kMaxLineTokens);
        given.reserve(static_cast<std::size_t>(kMaxLines) * kMaxLineTokens);
        remembered.reserve(static_cast<std::size_t>(kMaxLines) * kMaxLineTokens);
    }
};

namespace {

// One conversion run: the steps of the worker over the engine's scratch memory.
class Conversion {
  public:
    Conversion(ConversionEngine::Scratch& s, SolveState& state, const ConversionRecord& record,
               std::uint64_t seed, ConversionEvents* events)
        : s_(s), e_(s.elements), state_(state), doc_(*state.doc), r_(record), random_(seed), events_(events) {
    }

    ConversionOutcome Run();

  private:
    bool StopNow() const { return state_.StopRequested(); }
    bool Big() const { return doc_.width > 20 || doc_.height > 20; }
    Celem& Candidate(int i) { return e_[s_.candidates[static_cast<std::size_t>(i)]]; }
    void Write(int lineNumber) { e_.WriteLine(doc_, lineNumber); }
    void Progress() {
        if (events_) events_->Progress(converted_);
    }

    RunResult Solve() { return SolveFromClues(state_, preparedWidth_, preparedHeight_); }
    int SolveRelieved(int ownLine, int depth = 0);
    int RelieveLine(int lineNumber, int depth);
    int TryRun(int ci);
    int TrySymbol(int ci, ClueToken symbol);
    int TryStars(int ci);
    int TryGroup(int ci, bool indefinite);
    int TestNumberedPositions(int count);
    int MakeLogical(int count);
    int SettleKept(int& untested);
    void TakeBack(int e) {
        e_[e].current = e_[e].value;
        Write(e_[e].lineNumber);
    }
    void TakeBackRemembered() {
        for (int e : s_.remembered)
            TakeBack(e);
        s_.remembered.clear();
    }
    bool SingleLineDecides(int e);
    bool TriedBefore(int lineNumber);
    int TryCandidate(int ci);
    int MainPass();
    bool SetUpElements();
    void ShowSolution();
    ConversionOutcome Finish(ConversionRunState runState, bool statistics);

    ConversionEngine::Scratch& s_;
    ConversionElements& e_;
    SolveState& state_;
    PuzzleDocument& doc_;
    ConversionRecord r_;
    BuildRandom random_;
    ConversionEvents* events_;
    int preparedWidth_ = 0;
    int preparedHeight_ = 0;
    int converted_ = 0;
    int replacements_ = 0; // R: star replacements, 1 + those made when stars are allowed
    int insertions_ = 0;   // I: inserted stars, the same way
    int singleStarGroups_ = 0;
    int multiStarGroups_ = 0;
    int extraStarBlocks_ = 0;
    std::int32_t makeLogicalRound_ = 0; // tells the calls of MakeLogical apart
    bool verified_ = false;             // the tables are solved by logic and PictureGrid is their solution
};

int Conversion::SolveRelieved(int ownLine, int depth) {
    const RunResult r = Solve();
    if (r == RunResult::TooComplex && state_.tooComplexLine != ownLine && depth < kReliefDepth)
        return RelieveLine(state_.tooComplexLine, depth + 1);
    return ToTry(r);
}

// Undoes one symbol of a too-complex line at a time, inserted stars first, then replacing stars,
// size and position symbols and X, until the puzzle is solved again. Unlike the tries, a relief
// that does not help puts everything back, an inserted star too, so that the tables never hold
// a change no logic run has accepted.
int Conversion::RelieveLine(int lineNumber, int depth) {
    enum Kind { InsertedStar, ReplacingStar, Size, Position, X };
    const auto is = [](const Celem& c, int kind) {
        switch (kind) {
        case InsertedStar:
            return c.current == TokenStar && c.value == 0;
        case ReplacingStar:
            return c.current == TokenStar && c.value != 0;
        case Size:
            return (c.current & GroupFlag) == 0 && (c.current & c.sizeToken) != 0 && c.current > TokenStar;
        case Position:
            return c.current > TokenStar && (c.current & GroupFlag) == 0 &&
                   (c.current & c.positionToken) != 0 && (c.current & PositionNumberFlag) == 0;
        default:
            return c.current == TokenX;
        }
    };
    for (int kind = InsertedStar; kind <= X; ++kind) {
        for (int e = e_.First(lineNumber); e != kNoElement; e = e_[e].next) {
            Celem& c = e_[e];
            if (!is(c, kind)) continue;
            const ClueToken old = c.current;
            if (kind == InsertedStar)
                e_.Unlink(e);
            else
                c.current = c.value;
            Write(lineNumber);
            const int r = SolveRelieved(lineNumber, depth);
            if (r == Accepted) {
                if (kind == InsertedStar) {
                    e_.Free(e);
                    --insertions_;
                } else {
                    if (kind == ReplacingStar) --replacements_;
                    --converted_;
                }
                return Accepted;
            }
            if (kind == InsertedStar)
                e_.Relink(e);
            else
                c.current = old;
            Write(lineNumber);
            if (r == Stopped || r == Error) return r;
        }
    }
    return Rejected;
}

// The complete logic run of a try and, when it leaves cells open, numbered position symbols on
// the earlier candidates if they promise to help.
int Conversion::TryRun(int ci) {
    const int r = SolveRelieved(Candidate(ci).lineNumber);
    if (r != NotSolved || TestNumberedPositions(ci) != Accepted) return r;
    const int m = MakeLogical(ci);
    return m == Accepted || m == Stopped || m == Error ? m : NotSolved;
}

int Conversion::TrySymbol(int ci, ClueToken symbol) {
    Celem& c = Candidate(ci);
    if ((c.current & PositionNumberFlag) != 0 || c.current > MaxBlockLength) return Rejected;
    const ClueToken old = c.current;
    c.current = symbol;
    if (!e_.LimitsHold(c.lineNumber, r_, false)) {
        c.current = old;
        return Rejected;
    }
    Write(c.lineNumber);
    const int r = TryRun(ci);
    if (r == Accepted) return r;
    c.current = old;
    Write(c.lineNumber);
    return r;
}

int Conversion::TryStars(int ci) {
    const int at = s_.candidates[static_cast<std::size_t>(ci)];
    const int lineNumber = e_[at].lineNumber;
    bool before = r_.ReplaceMode == 1 || random_.Below(2) == 0;
    int star = e_.InsertStar(at, before);
    if (star == kNoElement) return Rejected;
    if (!e_.LimitsHold(lineNumber, r_, true)) {
        e_.Unlink(star);
        e_.Free(star);
        return Rejected;
    }
    Write(lineNumber);
    int r = TryRun(ci);
    if (r == NotSolved) {
        e_.Unlink(star);
        e_.Free(star);
        star = e_.InsertStar(at, !before);
        Write(lineNumber);
        r = TryRun(ci);
    }
    if (r == Accepted) return r;
    e_.Unlink(star);
    e_.Free(star);
    Write(lineNumber);
    return r;
}

bool Conversion::TriedBefore(int lineNumber) {
    const ClueLine& line = lineNumber < doc_.height
                               ? doc_.RowClues[static_cast<std::size_t>(lineNumber)]
                               : doc_.ColumnClues[static_cast<std::size_t>(lineNumber - doc_.height)];
    const int length = LineTokenCount(line);
    const auto L = static_cast<std::size_t>(lineNumber);
    ClueLine* lists = &s_.tried[L * kTriedPerLine];
    for (int t = 0; t < s_.triedCount[L]; ++t)
        if (s_.triedLength[L][static_cast<std::size_t>(t)] == length &&
            std::equal(line.begin(), line.begin() + length, lists[t].begin()))
            return true;
    if (s_.triedCount[L] < kTriedPerLine) {
        const int t = s_.triedCount[L]++;
        std::copy(line.begin(), line.begin() + length, lists[t].begin());
        s_.triedLength[L][static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(length);
    }
    return false;
}

int Conversion::TryGroup(int ci, bool indefinite) {
    const int ce = s_.candidates[static_cast<std::size_t>(ci)];
    if (!e_[ce].Plain()) return NotSolved;
    const std::int32_t order = e_[ce].order;
    const auto collectable = [&](int e) { return e != kNoElement && e_[e].Plain() && e_[e].order <= order; };
    int start = ce;
    while (collectable(e_[start].previous))
        start = e_[start].previous;
    std::array<int, kMaxLineTokens * 2> window{};
    int count = 0, at = 0;
    for (int e = start; collectable(e) && count < static_cast<int>(window.size()); e = e_[e].next) {
        if (e == ce) at = count;
        window[static_cast<std::size_t>(count++)] = e;
    }
    if (count >= kMaxGroupWindow) return NotSolved;
    const int lineNumber = e_[ce].lineNumber;

    for (int n = count; n >= (indefinite ? 1 : 2); --n) {
        for (int first = std::max(0, at - n + 1); first <= std::min(at, count - n); ++first) {
            int sum = 0;
            for (int k = first; k < first + n; ++k)
                sum += e_[window[static_cast<std::size_t>(k)]].value;
            if (!indefinite && sum == n) continue; // 1 1 1 as 3&3 says nothing a G could hide
            if (indefinite && n == 1 && !(multiStarGroups_ >= 1 && singleStarGroups_ - 1 <= multiStarGroups_))
                continue;
            for (int surplus = indefinite ? 2 : 0; surplus >= 0; --surplus) {
                const int blocks = indefinite && sum != n && n + surplus <= sum ? n + surplus : n;
                if (blocks < 2 || blocks > MaxGroupCount) continue;
                if (surplus > 0 && blocks == n) continue; // the same token as the last round
                const ClueToken token =
                    GroupFlag | (blocks << 8) | sum | (indefinite ? GroupIndefiniteFlag : 0);
                const std::int32_t group = e_.NewGroup();
                for (int k = first; k < first + n; ++k) {
                    Celem& c = e_[window[static_cast<std::size_t>(k)]];
                    c.current = token;
                    c.group = group;
                }
                const auto restore = [&] {
                    for (int k = first; k < first + n; ++k) {
                        Celem& c = e_[window[static_cast<std::size_t>(k)]];
                        c.current = c.value;
                        c.group = 0;
                    }
                    Write(lineNumber);
                };
                if (!e_.LimitsHold(lineNumber, r_, false)) {
                    restore();
                    continue;
                }
                Write(lineNumber);
                const int r = TriedBefore(lineNumber) ? NotSolved : ToTry(Solve());
                if (r == Accepted) {
                    converted_ += n - 1;
                    Progress();
                    extraStarBlocks_ += blocks - n;
                    if (indefinite) ++(n == 1 ? singleStarGroups_ : multiStarGroups_);
                    return r;
                }
                restore();
                if (r == Error) return r;
                if (r == Stopped || StopNow()) return Stopped;
            }
        }
    }
    return NotSolved;
}

int Conversion::TestNumberedPositions(int count) {
    if (r_.DigitPlace == 0) return NotSolved;
    bool changed = false;
    for (int i = 0; i < kGridCells && !changed; ++i)
        changed = Known(doc_.RowSolveGrid[static_cast<std::size_t>(i)]) !=
                  Known(s_.snapshot[static_cast<std::size_t>(i)]);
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
bool Conversion::SingleLineDecides(int e) {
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
int Conversion::SettleKept(int& untested) {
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

int Conversion::MakeLogical(int count) {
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

int Conversion::TryCandidate(int ci) {
    Celem& c = Candidate(ci);
    const auto ends = [&](int r) { return r == Accepted || r == Error || r == Stopped || StopNow(); };
    const auto result = [&](int r) { return r == Accepted || r == Error ? r : Stopped; };
    if (replacements_ > 0 && replacements_ < insertions_ + 3 &&
        (c.previous != kNoElement || c.next != kNoElement)) {
        const int r = TrySymbol(ci, TokenStar);
        if (r == Accepted) ++replacements_;
        if (ends(r)) return result(r);
    }
    bool starInserted = false;
    if (insertions_ > 0 && insertions_ < replacements_ + 3) {
        const int r = TryStars(ci);
        starInserted = r == Accepted;
        if (r == Accepted) {
            ++insertions_;
            ++converted_;
            Progress();
        } else if (ends(r)) {
            return result(r);
        }
    }
    int r = TrySymbol(ci, TokenX);
    if (!ends(r)) r = TrySymbol(ci, c.positionToken);
    if (!ends(r)) r = TryGroup(ci, true);
    if (!ends(r)) r = TryGroup(ci, false);
    if (r_.PrefixSize_single != 0) {
        if (!ends(r) && c.previous != kNoElement) r = TrySymbol(ci, c.firstSideToken);
        if (!ends(r) && c.next != kNoElement) r = TrySymbol(ci, c.secondSideToken);
    }
    if (!ends(r) && r_.PrefixSize_double != 0 && c.previous != kNoElement && c.next != kNoElement)
        r = TrySymbol(ci, c.sizeToken);
    if (ends(r)) return result(r);
    // A large puzzle where nothing works for a clue will not take groups either: stop trying them.
    if (Big() && !starInserted)
        r_.DigitPlace = r_.Groupundef = r_.Groupdef = r_.PrefixSize = r_.PrefixPlace = 0;
    return r;
}

int Conversion::MainPass() {
    const int n = static_cast<int>(s_.candidates.size());
    for (int ci = 0; ci < n; ++ci) {
        const int r = TryCandidate(ci);
        if (r == Accepted || r == Error) {
            ++converted_;
            Progress();
        }
        if (r == Error) return Error;
        if (r == Stopped || StopNow()) return Stopped;
    }
    return Accepted;
}

bool Conversion::SetUpElements() {
    if (!e_.Build(doc_)) return false;
    s_.triedCount.fill(0);
    s_.snapshot.fill(static_cast<std::int8_t>(-1)); // 255: no snapshot yet, every cell differs
    BuildCandidates(e_, doc_.height + doc_.width, std::max(doc_.width, doc_.height), r_, random_,
                    s_.candidates);
    return true;
}

void Conversion::ShowSolution() {
    for (int r = 0; r < doc_.height; ++r)
        for (int c = 0; c < doc_.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            const std::int8_t code =
                doc_.RowSolveGrid[i] != CellUnknown ? doc_.RowSolveGrid[i] : doc_.ColumnSolveGrid[i];
            const bool filled = code == CellFilled || code > 0;
            doc_.PictureGrid[i] = filled ? 1 : 0;
            doc_.WorkGrid[i] = filled ? WorkFilled : WorkEmpty;
        }
    if (events_) events_->BoardChanged();
}

ConversionOutcome Conversion::Finish(ConversionRunState runState, bool statistics) {
    ConversionOutcome o;
    o.runState = runState;
    o.solutionVerified = verified_;
    if (statistics) {
        o.candidates = e_.ClueCount();
        o.converted = converted_;
        o.added = (insertions_ > 0 ? insertions_ - 1 : 0) + extraStarBlocks_;
    }
    return o;
}

ConversionOutcome Conversion::Run() {
    if (Big()) r_.DigitPlace = r_.PrefixSize = r_.PrefixPlace = 0;
    state_.conversionRunning = true;
    state_.complexityLimit = 0;
    RunResult first = Solve();
    if (first == RunResult::Error) return Finish(ConversionRunState::Error, false);
    if (first == RunResult::Stopped) return Finish(ConversionRunState::Interrupted, true);
    state_.complexityLimit = kConversionComplexity;
    if (first != RunResult::Solved) {
        if (!doc_.solutionKnown() || r_.DigitPlace == 0) {
            if (events_) events_->Refused(280);
            return Finish(ConversionRunState::Interrupted, false);
        }
        doc_.PictureGrid = doc_.record.SolutionPicture;
        if (!SetUpElements()) {
            if (events_) events_->Refused(281);
            return Finish(ConversionRunState::NotLogical, false);
        }
        const int r = MakeLogical(static_cast<int>(s_.candidates.size()));
        if (r == Stopped) return Finish(ConversionRunState::Interrupted, true);
        if (r == Error) return Finish(ConversionRunState::Error, false);
        if (r != Accepted) {
            if (events_) events_->Refused(281);
            return Finish(ConversionRunState::NotLogical, false);
        }
        Progress();
        ShowSolution();
    } else {
        ShowSolution();
        // The solve grids hold the solution and PictureGrid shows it: the elements read it there.
        if (!SetUpElements()) return Finish(ConversionRunState::Error, false);
    }
    verified_ = true;

    int afterMainPass = 0;
    for (;;) {
        replacements_ = insertions_ = r_.TotalUndefined != 0 ? 1 : 0;
        singleStarGroups_ = multiStarGroups_ = extraStarBlocks_ = 0;
        const int r = MainPass();
        if (r == Error) return Finish(ConversionRunState::Error, false);
        if (r == Stopped) return Finish(ConversionRunState::Interrupted, true);
        afterMainPass = converted_;
        if (const int plain = OptimizePass(e_, doc_); plain > 0) {
            converted_ -= plain;
            Progress();
        }
        if (r_.DigitPlace == 0) break;
        // Numbered symbols that later changes made unnecessary go back to numbers.
        bool removed = false;
        for (int e : s_.candidates) {
            Celem& c = e_[e];
            if ((c.current & PositionNumberFlag) == 0 || (c.current & GroupFlag) != 0) continue;
            const ClueToken old = c.current;
            TakeBack(e);
            const int t = SolveRelieved(c.lineNumber);
            if (t == Accepted) {
                --converted_;
                Progress();
                removed = true;
                continue;
            }
            c.current = old;
            Write(c.lineNumber);
            if (t == Stopped || t == Error) break;
        }
        if (StopNow()) return Finish(ConversionRunState::Interrupted, true);
        if (!(removed && r_.Defined == 0 && r_.PrefixSize == 0 && r_.TotalUndefined == 0)) break;
        r_.DigitPlace = 0;
    }
    converted_ -= OptimizePass(e_, doc_);
    Progress();
    if (converted_ != afterMainPass) {
        for (int ci = 0; ci < static_cast<int>(s_.candidates.size()); ++ci) {
            int r = TryGroup(ci, true);
            if (r == Accepted) ++converted_;
            if (r == NotSolved || r == Rejected) {
                r = TryGroup(ci, false);
                if (r == Accepted) ++converted_;
            }
            if (r == Error) return Finish(ConversionRunState::Error, false);
            if (r == Stopped || StopNow()) break;
        }
    }
    return Finish(StopNow() ? ConversionRunState::Interrupted : ConversionRunState::Converted, true);
}

} // namespace

ConversionEngine::ConversionEngine() : s_(std::make_unique<Scratch>()) {}
ConversionEngine::~ConversionEngine() = default;

ConversionOutcome ConversionEngine::Run(SolveState& state, const ConversionRecord& record, std::uint64_t seed,
                                        ConversionEvents* events) {
    Conversion conversion(*s_, state, record, seed, events);
    ConversionOutcome outcome = conversion.Run();
    state.complexityLimit = 0;
    state.conversionRunning = false;
    return outcome;
}

CNSTREAM::CNSTREAM(SolveState& state, const ConversionRecord& record, std::uint64_t seed,
                   ConversionEvents* events)
    : Worker(nullptr), state_(state), record_(record), seed_(seed), conversionEvents_(events) {}

void CNSTREAM::Run() {
    state_.workerStop = StopFlag();
    outcome_ = engine_.Run(state_, record_, seed_, conversionEvents_);
    state_.workerStop = nullptr;
    if (conversionEvents_) conversionEvents_->Ended(outcome_);
}

} // namespace tg
