#pragma once

// The steps of one conversion, shared by the files of the engine: the passes
// (ConversionEngine.cpp), the tries and the relief of too-complex lines (ConversionTries.cpp) and
// the numbered position symbols (NumberedPositions.cpp). Nothing outside the engine includes it.
#include "convert/ConversionElements.h"
#include "convert/ConversionEngine.h"
#include "solver/BuildRandom.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"

#include <array>
#include <vector>

namespace tg {

inline constexpr std::int32_t kConversionComplexity = 2000;
inline constexpr int kTriedPerLine = 50;   // group arrangements remembered per line
inline constexpr int kMaxGroupWindow = 16; // with this many neighbours collected no group is tried
inline constexpr int kReliefDepth = 2; // a relief that meets another too-complex line relieves it once more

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

// One conversion run: the steps of the worker over the engine's scratch memory.
class ConversionRun {
  public:
    // Results of a try: the logic run's results, 4 too complex counting as rejected.
    enum Try : int { Stopped = 0, NotSolved = 1, Accepted = 2, Error = 3, Rejected = 4 };

    ConversionRun(ConversionEngine::Scratch& s, SolveState& state, const ConversionRecord& record,
                  std::uint64_t seed, ConversionEvents* events)
        : s_(s), e_(s.elements), state_(state), doc_(*state.doc), r_(record), random_(seed), events_(events) {
    }

    ConversionOutcome Run();

  private:
    static int ToTry(RunResult r) { return static_cast<int>(r); }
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

} // namespace tg
