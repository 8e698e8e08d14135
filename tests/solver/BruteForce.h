// A brute-force enumeration of every picture that fits a puzzle's plain clues, sharing nothing with
// the solvers it checks: it lists each row's placements and keeps the column runs consistent as it
// goes down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tg::test {

using Clues = std::vector<std::vector<int>>;

// Enumerates every picture that fits row and column clues. RowPatterns lists each row's legal
// placements, and the BruteForce constructor then tries them row by row. Extend keeps, for each
// column, its count of closed runs and the length of its open run, so a branch is cut as soon as a
// column overflows or cannot fit its remaining runs in the rows left. Search saves and restores
// that column state around each tried row. Runs and Fits recheck a finished picture against clues,
// and RandomPicture fills each cell with probability density.
inline void RowPatterns(const std::vector<int>& clue, int width, std::size_t block, int from,
                        std::string& row, std::vector<std::string>& out) {
    // Every block is placed, so the row holds one complete pattern. An empty clue yields the
    // untouched row, which is why row must arrive filled with '.'.
    if (block == clue.size()) {
        out.push_back(row);
        return;
    }
    // rest is the shortest span the remaining blocks need, with one gap between each. For clue
    // {1,1} in width 4 it is 3, so block 0 starts at 0 or 1, giving #.#., #..# and .#.# in all.
    int rest = 0;
    for (std::size_t b = block; b < clue.size(); ++b)
        rest += clue[b] + (b > block ? 1 : 0);
    for (int start = from; start + rest <= width; ++start) {
        std::fill(row.begin() + start, row.begin() + start + clue[block], '#');
        // The next block starts at least one cell past this one's end, which leaves the required
        // gap.
        RowPatterns(clue, width, block + 1, start + clue[block] + 1, row, out);
        std::fill(row.begin() + start, row.begin() + start + clue[block], '.');
    }
}

class BruteForce {
  public:
    // The whole search runs here, and callers read solutions and capped afterwards. Extend indexes
    // columns from 0 to width-1, so columns needs one clue per column.
    BruteForce(const Clues& rows, const Clues& columns, int width, std::size_t cap)
        : columns_(columns), width_(width), cap_(cap), runIndex_(columns.size(), 0),
          runLength_(columns.size(), 0) {
        for (const auto& clue : rows) {
            std::vector<std::string> patterns;
            std::string row(static_cast<std::size_t>(width), '.');
            RowPatterns(clue, width, 0, 0, row, patterns);
            patterns_.push_back(patterns);
        }
        picture_.resize(rows.size());
        Search(0);
    }
    std::set<std::vector<std::string>> solutions;
    // capped turns true once solutions grows past cap, so solutions then holds cap+1 pictures.
    bool capped = false;

  private:
    // Adds one row to the column runs; false if some column can no longer match its clue.
    bool Extend(const std::string& row, int rowsLeft) {
        for (int c = 0; c < width_; ++c) {
            const auto& clue = columns_[c];
            int& index = runIndex_[c];
            int& length = runLength_[c];
            if (row[c] == '#') {
                // A filled cell needs a clue run still unused, and it must not grow the open run
                // past that run's length.
                if (index >= static_cast<int>(clue.size()) || ++length > clue[index]) return false;
            } else if (length > 0) {
                if (length != clue[index]) return false;
                ++index;
                length = 0;
            }
            // Cells the column still needs below this row: the rest of an open run, then the
            // remaining runs with one gap before each.
            int need = 0;
            for (int b = index; b < static_cast<int>(clue.size()); ++b)
                need += clue[b] + 1;
            // For clue {2,1} with one cell of the first run open: 3+2 = 5, less 2, leaves 3 (one
            // more #, a gap, one #). With no open run, only the leading gap is dropped.
            if (need > 0) need -= length > 0 ? length + 1 : 1;
            if (need > rowsLeft) return false;
        }
        return true;
    }

    void Search(std::size_t r) {
        if (capped) return;
        if (r == patterns_.size()) {
            for (int c = 0; c < width_; ++c) {
                // A run still open at the bottom edge counts as closed, but its length must still
                // match its clue.
                const int closed = runIndex_[c] + (runLength_[c] > 0 ? 1 : 0);
                if (closed != static_cast<int>(columns_[c].size())) return;
                if (runLength_[c] > 0 && runLength_[c] != columns_[c][runIndex_[c]]) return;
            }
            solutions.insert(picture_);
            if (solutions.size() > cap_) capped = true;
            return;
        }
        // Extend changes the column state even when it fails partway through, so these copies
        // restore it before the next pattern is tried.
        const auto savedIndex = runIndex_;
        const auto savedLength = runLength_;
        for (const std::string& row : patterns_[r]) {
            picture_[r] = row;
            if (Extend(row, static_cast<int>(patterns_.size() - r - 1))) Search(r + 1);
            runIndex_ = savedIndex;
            runLength_ = savedLength;
            if (capped) return;
        }
    }

    Clues columns_;
    int width_;
    std::size_t cap_;
    std::vector<std::vector<std::string>> patterns_;
    std::vector<std::string> picture_;
    std::vector<int> runIndex_;
    std::vector<int> runLength_;
};

inline std::vector<int> Runs(const std::vector<std::string>& picture, int index, bool row) {
    std::vector<int> runs;
    const int n = row ? static_cast<int>(picture[0].size()) : static_cast<int>(picture.size());
    int run = 0;
    // Looping to n inclusive closes a run that touches the last cell. Row length is read from
    // picture[0], so the picture must not be empty.
    for (int i = 0; i <= n; ++i) {
        if (i < n && (row ? picture[index][i] : picture[i][index]) == '#') {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

inline bool Fits(const std::vector<std::string>& picture, const Clues& rows, const Clues& columns) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (Runs(picture, static_cast<int>(r), true) != rows[r]) return false;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (Runs(picture, static_cast<int>(c), false) != columns[c]) return false;
    return true;
}

inline std::vector<std::string> RandomPicture(std::mt19937& rng, int w, int h, double density) {
    std::bernoulli_distribution fill(density);
    std::vector<std::string> picture(static_cast<std::size_t>(h),
                                     std::string(static_cast<std::size_t>(w), '.'));
    for (auto& row : picture)
        for (char& c : row)
            c = fill(rng) ? '#' : '.';
    return picture;
}

} // namespace tg::test
