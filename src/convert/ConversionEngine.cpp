/*
 * Runs one conversion. Run first solves the puzzle by logic; when logic fails but a stored
 * solution exists, it makes the puzzle logical with numbered position symbols instead. Either way
 * it then shows the solution and builds the elements and the seeded candidate list. MainPass hands
 * each candidate to TryCandidate, which tries star replacement, star insertion, then X, position,
 * group, side and size symbols, stopping at the first accepted one. The pass result is reduced by
 * what OptimizePass returns, and numbered position symbols are taken back where their line still
 * solves. A last group sweep follows, and the counters shared by all these steps feed Finish.
 */
#include "convert/ConversionEngine.h"

#include "convert/ConversionRun.h"
#include "convert/OptimizePass.h"
#include "model/MessageNumbers.h"

#include <algorithm>

namespace tg {

int ConversionRun::TryCandidate(int ci) {
    Celem& c = Candidate(ci);
    // ends also treats a polled stop as the end of the try even when r itself is NotSolved or
    // Rejected; result then reports that case as Stopped.
    const auto ends = [&](int r) { return r == Accepted || r == Error || r == Stopped || StopNow(); };
    const auto result = [&](int r) { return r == Accepted || r == Error ? r : Stopped; };
    // Both counters start at 1 when TotalUndefined allows stars and at 0 otherwise, so 0 disables
    // the step. Each may run only while it is below the other plus 3: replacements 4 against
    // insertions 1 blocks replacing until a star is inserted. Replacement needs a neighbouring
    // clue on at least one side.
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
        // An accepted insertion is counted here and does not end the try: the clue itself may
        // still become a symbol below, and starInserted keeps the large-puzzle cutoff from firing.
        if (r == Accepted) {
            ++insertions_;
            ++converted_;
            Progress();
        } else if (ends(r)) {
            return result(r);
        }
    }
    // Each later kind runs only while the earlier ones left the try open, so the first accepted
    // symbol wins. Side symbols need a neighbour on that side, size symbols need neighbours on
    // both.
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
    // Only a non-ending result such as NotSolved or Rejected reaches here, and MainPass does not
    // count it.
    return r;
}

// Accepted and Error both raise converted_ and report progress before the pass acts on them; a
// stop, returned or polled after the try, ends the pass with Stopped.
int ConversionRun::MainPass() {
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

bool ConversionRun::SetUpElements() {
    // When the elements cannot be built nothing is reset; Run reports NotLogical or Error
    // depending on which path called.
    if (!e_.Build(doc_)) return false;
    s_.triedCount.fill(0);
    s_.snapshot.fill(static_cast<std::int8_t>(-1)); // 255: no snapshot yet, every cell differs
    // The candidate list is rebuilt from the elements with the record's limits and the seeded
    // random source, so the same seed repeats the same order.
    BuildCandidates(e_, doc_.height + doc_.width, std::max(doc_.width, doc_.height), r_, random_,
                    s_.candidates);
    return true;
}

// A cell takes the row solve grid's code unless it is CellUnknown, otherwise the column grid's;
// CellFilled or any positive code counts as filled, anything else as empty.
void ConversionRun::ShowSolution() {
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

// Without statistics the counts stay 0. insertions_ starts at 1 when stars are enabled, so 1 is
// subtracted: insertions_ 4 with extraStarBlocks_ 2 gives added 5.
ConversionOutcome ConversionRun::Finish(ConversionRunState runState, bool statistics) {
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

ConversionOutcome ConversionRun::Run() {
    // On large puzzles numbered and prefixed symbols are switched off in r_ for the whole run.
    if (Big()) r_.DigitPlace = r_.PrefixSize = r_.PrefixPlace = 0;
    state_.conversionRunning = true;
    state_.complexityLimit = 0;
    RunResult first = Solve();
    if (first == RunResult::Error) return Finish(ConversionRunState::Error, false);
    if (first == RunResult::Stopped) return Finish(ConversionRunState::Interrupted, true);
    state_.complexityLimit = kConversionComplexity;
    if (first != RunResult::Solved) {
        // Without a stored solution, or with numbered position symbols switched off by the record
        // or by the large-puzzle rule, an unsolved puzzle cannot be made logical.
        if (!doc_.solutionKnown() || r_.DigitPlace == 0) {
            if (events_) events_->Refused(msg::kHowToConvert);
            return Finish(ConversionRunState::Interrupted, false);
        }
        // The stored solution goes into PictureGrid before SetUpElements so the elements are built
        // from it; ShowSolution waits until MakeLogical has made the clues solve.
        doc_.PictureGrid = doc_.record.SolutionPicture;
        if (!SetUpElements()) {
            if (events_) events_->Refused(msg::kCannotMakeLogical);
            return Finish(ConversionRunState::NotLogical, false);
        }
        const int r = MakeLogical(static_cast<int>(s_.candidates.size()));
        if (r == Stopped) return Finish(ConversionRunState::Interrupted, true);
        if (r == Error) return Finish(ConversionRunState::Error, false);
        if (r != Accepted) {
            if (events_) events_->Refused(msg::kCannotMakeLogical);
            return Finish(ConversionRunState::NotLogical, false);
        }
        Progress();
        ShowSolution();
    } else {
        ShowSolution();
        // The solve grids hold the solution and PictureGrid shows it: the elements read it there.
        if (!SetUpElements()) return Finish(ConversionRunState::Error, false);
    }
    // From here the clues are solved by logic alone, so a later stop still reports
    // solutionVerified.
    verified_ = true;

    int afterMainPass = 0;
    // Runs at most twice. A second round follows only when taking back removed symbols and no
    // defined, size or star kind is allowed; it runs with DigitPlace 0, so it ends after its
    // OptimizePass.
    for (;;) {
        replacements_ = insertions_ = r_.TotalUndefined != 0 ? 1 : 0;
        singleStarGroups_ = multiStarGroups_ = extraStarBlocks_ = 0;
        const int r = MainPass();
        if (r == Error) return Finish(ConversionRunState::Error, false);
        if (r == Stopped) return Finish(ConversionRunState::Interrupted, true);
        // The group sweep after the loop runs only if converted_ later moves away from this mark.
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
            // Only numbered position symbols outside groups are tried. Each is kept as a number
            // when its line still solves; otherwise the old token is restored and written back.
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
            // A stop or error only ends this loop; the StopNow check below decides what happens
            // next.
            if (t == Stopped || t == Error) break;
        }
        if (StopNow()) return Finish(ConversionRunState::Interrupted, true);
        if (!(removed && r_.Defined == 0 && r_.PrefixSize == 0 && r_.TotalUndefined == 0)) break;
        r_.DigitPlace = 0;
    }
    converted_ -= OptimizePass(e_, doc_);
    Progress();
    // When symbols were taken back since the main pass, each candidate gets one more group try:
    // defined first, undefined only after NotSolved or Rejected.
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

// Scratch is allocated once per engine and reused by every Run.
ConversionEngine::ConversionEngine() : s_(std::make_unique<Scratch>()) {}
ConversionEngine::~ConversionEngine() = default;

ConversionOutcome ConversionEngine::Run(SolveState& state, const ConversionRecord& record, std::uint64_t seed,
                                        ConversionEvents* events) {
    ConversionRun conversion(*s_, state, record, seed, events);
    ConversionOutcome outcome = conversion.Run();
    // Both state fields are reset whatever the outcome.
    state.complexityLimit = 0;
    state.conversionRunning = false;
    return outcome;
}

CNSTREAM::CNSTREAM(SolveState& state, const ConversionRecord& record, std::uint64_t seed,
                   ConversionEvents* events)
    : Worker(nullptr), state_(state), record_(record), seed_(seed), conversionEvents_(events) {}

void CNSTREAM::Run() {
    // The logic runs poll the worker's stop flag through the state; it is withdrawn before Ended
    // is sent.
    state_.workerStop = StopFlag();
    outcome_ = engine_.Run(state_, record_, seed_, conversionEvents_);
    state_.workerStop = nullptr;
    if (conversionEvents_) conversionEvents_->Ended(outcome_);
}

} // namespace tg
