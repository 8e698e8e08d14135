#pragma once

#include "model/ClueToken.h"
#include "model/Limits.h"
#include "solver/SolveState.h"

#include <array>
#include <cstdint>

namespace tg {

class CellTrail;

// Solver cell codes.
inline constexpr std::int8_t CellUnknown = 0;
inline constexpr std::int8_t CellEmpty = -1;
inline constexpr std::int8_t CellFilled = -2; // filled, not attributed to a block of this line

inline constexpr int kMaxBlocks = 60;
inline constexpr int kMaxSegments = 120;
inline constexpr int kLineCells = 122; // 120 cells and two zero sentinels
inline constexpr std::uint8_t NotCovered = 255;

// Modes of SolveLine.
enum SolveMode : int { SolveFirstPass = 0, SolveLaterPass = 4, SolveBranchChoice = 5, SolveMonitor = 6 };

// Results of the line scan and of a line's analysis.
enum ScanResult : int { ScanContradiction = 0, ScanOpen = 1, ScanComplete = 2, ScanIdle = 3 };

struct Block {
    std::int16_t length = 0;
    std::int16_t position = 0;  // current start; after a solve pass the rightmost start found
    std::int16_t leftStart = 0; // start in the leftmost valid placement
    std::int16_t anchored = 0;
    std::int16_t anchor = 0;     // first cell attributed to the block
    std::int16_t anchorEnd = 0;  // last cell attributed to the block
    std::int16_t attributed = 0; // number of cells attributed to the block
    std::int16_t savedPosition = 0;
    std::int16_t lowestStart = 120;
    std::int16_t highestStart = -1;
};

// One block of the clue as the symbols make it: a length range, whether it may be absent, and the
// relations it carries. Plain numbers are blocks whose range is a single length.
struct ClueBlock {
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
    std::int16_t initial = 0;
    std::int8_t group = -1; // the group the block belongs to, -1 for none
    bool optional = false;  // may have length 0
    bool open = false;      // highest is the line's own bound (X, *, +N, size and position blocks)
    bool constrained = false;
    char first = 0;    // size character toward the previous block: '=', '+', '-' or 0
    char second = 0;   // size character toward the next block
    char position = 0; // '<', '>', '%' or 0
};

struct GroupRecord {
    std::int16_t first = 0; // its first clue block
    std::int16_t count = 0;
    std::int16_t total = 0;
    bool indefinite = false;
};

struct Segment {
    std::int16_t length = 0;
    std::int16_t first = 0;
    std::int16_t last = 0;
};

// One line of the puzzle with its clue as blocks, a working copy of its cells and all scratch data
// of the deductions. Nothing is allocated while a line is solved.
class Row {
  public:
    Row(SolveState& owner, int line);
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // Reads the line's clue into blocks; with clearCells the cells start unknown.
    void BuildFromClue(bool clearCells);
    // Copies the line from its own solve grid into the cells and the written copy.
    void LoadFromGrid();
    // Solves the line to its own fixed point. Returns -1 for a contradiction in modes 5 and 6, and
    // in mode 0 while the owner's cache answers (otherwise modes 0 and 4 throw
    // SolveAbort{AbortCode::LineError}), 0 when mode 0 found the line idle, otherwise the line's own
    // line-changed flag.
    int SolveLine(SolveMode mode, bool noWrite = false);
    // Writes the cells that changed into both solve grids and into the crossing lines.
    void WriteBack();

    int line() const { return line_; }
    int length() const { return length_; }
    bool isRow() const { return direction_ == 1; }
    int blockCount() const { return blockCount_; }
    int lineState() const { return lineState_; }
    const Block& block(int b) const { return blocks_[b]; }
    std::int8_t cell(int i) const { return cells_[i]; }
    void SetCell(int i, std::int8_t code) { cells_[i] = written_[i] = code; }
    int constraintCount() const { return constraintCount_; }
    int clueBlockCount() const { return clueBlockCount_; }
    const ClueBlock& clueBlock(int b) const { return clueBlocks_[b]; }

  private:
    // The line scan with merging of segments into attributed neighbours.
    int Scan();
    int Analyse(bool first);
    bool LeftmostPlacement();
    bool CoverSegments(bool trial);
    bool CoverUncovered(bool mark);
    int FindUncovered(int& blockIndex) const;
    bool AllCovered() const;
    int NextStart(int k) const;
    bool AdvanceBlock(int k, bool mark);
    bool PushFollowing(int k, bool mark);
    void SimpleRightmost();
    void PushSearch();
    void ForwardPushSearch();
    bool PushTrial(int k);
    void RecordCandidates();
    void RecordPositions();
    bool MarkOverlap();
    void ResolveSegments();
    bool SegmentTrial(int b, int first, int last);
    void GrowFromWalls(int s, int smallest, int largest, int candidates);
    void ProbeCells();
    bool PlacementExists();
    void SavePositions(std::array<std::int16_t, kMaxBlocks>& to) const;
    void RestorePositions(const std::array<std::int16_t, kMaxBlocks>& from);
    int SpanEnd(int k) const;
    // Readies the line's state for a solve in `mode`.
    void Prepare(SolveMode mode);
    // Writes cell i of the line as `code` into both grids (through the trail when one is kept)
    // and tells the crossing line.
    void WriteCell(int i, std::int8_t code, bool& reported);
    // WriteCell inside a trial: the line's cell and, where it did not know the cell, the crossing
    // line's, both through the trail, and the crossing line marked changed.
    void TrailWrite(CellTrail& trail, int i, std::int8_t code);
    // A first-pass solve of a numeric line answered from (or recorded into) the owner's cache.
    int SolveCached();
    [[noreturn]] void Abort(AbortCode code);
    int Contradiction();
    int SolveNumeric();
    void WorkPass();

    // Symbolic lines: the blocks each token makes, the combinations of lengths they admit, and the
    // agreement of what every admissible combination deduces.
    bool AddTokenBlocks(const TokenInfo& info);
    void FinishSymbolBlocks();
    void ApplyEdgeRules();
    int SolveSymbolic();
    bool NextLengths(int record, int total);
    void PrepareLengthPruning();
    bool ReachAfter(int b, int length);
    bool LengthsAdmissible();
    bool SizesHold() const;
    bool TryAlternative();
    bool EnumeratePlacements();
    bool EnumerateFrom(int k, int from);
    void RecordAccepted();
    bool MarkExtremeStarts();
    bool PositionsHold() const;
    void CountWork();

    SolveState& owner_;
    std::int16_t width_;
    std::int16_t height_;
    std::int16_t line_;
    std::int16_t direction_;
    std::int16_t length_;
    std::int16_t index_;
    std::int16_t blockCount_ = 0;
    std::int16_t storedBlockCount_ = 0;
    std::int16_t clueSum_ = 0;
    std::int16_t longestBlock_ = 0;
    std::int16_t segmentCount_ = 0;
    std::int16_t savedSegmentCount_ = 0;
    std::int16_t attributedCount_ = 0;
    std::int16_t filledCount_ = 0;
    std::int16_t emptyCount_ = 0;
    std::int16_t lineState_ = 0;
    SolveMode mode_ = SolveFirstPass;
    std::int16_t constraintCount_ = 0;
    std::int16_t optionalBlockCount_ = 0;
    std::int16_t enumerationCount_ = 0;
    std::int16_t sizeBlockCount_ = 0;
    std::int32_t complexityLimit_ = 0;
    std::int32_t iterations_ = 0;

    std::array<std::int8_t, kLineCells> cells_{};
    std::array<std::int8_t, kLineCells> written_{};
    std::array<std::int8_t, 2 * kMaxWidth> writes_{}; // the last write-back: cell, code
    std::int16_t writeCount_ = 0;
    alignas(4) std::array<std::uint8_t, kLineCells + 2> coverage_{};
    alignas(4) std::array<std::uint8_t, kLineCells + 2> coverageSave_{};
    std::array<std::uint8_t, kMaxWidth> probeMarks_{};
    std::array<Block, kMaxBlocks> blocks_{};
    std::array<Segment, kMaxSegments> segments_{};
    std::array<Segment, kMaxSegments> savedSegments_{};
    // Bit b of entry s: block b covered segment s in a recorded placement.
    std::array<std::uint64_t, kMaxSegments> segmentCandidates_{};
    // Symbolic lines.
    std::array<ClueBlock, kMaxBlocks> clueBlocks_{};
    std::int16_t clueBlockCount_ = 0;
    std::array<GroupRecord, kMaxBlocks> groups_{};
    std::int16_t groupCount_ = 0;
    bool tooManyBlocks_ = false; // the clue makes more blocks than a line can hold records for
    std::array<std::int16_t, kMaxBlocks> lengths_{};   // current length of every clue block
    std::array<std::int16_t, kMaxBlocks> clueIndex_{}; // clue block of each present block
    std::array<std::int8_t, kLineCells> entry_{};
    std::array<std::int8_t, kLineCells> agreement_{};
    std::array<std::int16_t, kMaxBlocks + 1> tailSpace_{};
    std::int16_t entryFilled_ = 0;
    std::int16_t entryEmpty_ = 0;
    std::int32_t alternativesFolded_ = 0;
    std::int32_t placementsAccepted_ = 0;
    bool enumerationAbandoned_ = false;
    // Pruning of length combinations by the known cells. Bit q of reach_[b]: the present blocks
    // among the first b clue blocks can be placed over the entry cells so that every filled cell
    // before q is covered and the next block may start at q.
    using ReachSet = std::array<std::uint64_t, 2>;
    std::array<ReachSet, kMaxBlocks + 1> reach_{};
    std::array<std::int16_t, kLineCells> nextFilled_{};       // first filled entry cell at or after i
    std::array<std::int16_t, kLineCells> nextEmpty_{};        // first empty entry cell at or after i
    std::array<std::int16_t, kLineCells> stretchesFrom_{};    // stretches holding a filled cell at or after i
    std::array<std::int16_t, kMaxBlocks + 1> laterPresent_{}; // clue blocks from b on that can be present
    std::uint32_t lengthNodes_ = 0; // counts the choices made, so that the stop is polled cheaply
};

} // namespace tg
