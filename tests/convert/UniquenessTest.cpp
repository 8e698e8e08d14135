// Whatever a conversion makes, the puzzle keeps exactly one solution, its picture. Checked by a
// brute force that knows only what the notation means (not our solver): every filling of every
// line is matched against the line's clue, and the rows are combined with the columns.
#include "ConvertFixture.h"

#include "../solver/SymbolMeaning.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tg::test {
namespace {

// Sets of fillings of one column, as bits over all 2^height fillings.
using FillingSet = std::vector<std::uint64_t>;

class BruteForce {
  public:
    BruteForce(const std::vector<std::vector<ClueToken>>& lines, int width, int height)
        : width_(width), height_(height) {
        for (int r = 0; r < height; ++r)
            rows_.push_back(Fillings(lines[r], width));
        const std::size_t words = ((1u << height) + 63) / 64;
        for (int c = 0; c < width; ++c) {
            FillingSet alive(words, 0);
            std::vector<FillingSet> has(static_cast<std::size_t>(height), FillingSet(words, 0));
            for (unsigned f : Fillings(lines[height + c], height)) {
                alive[f / 64] |= 1ull << (f % 64);
                for (int r = 0; r < height; ++r)
                    if (f >> r & 1) has[r][f / 64] |= 1ull << (f % 64);
            }
            columns_.push_back(alive);
            cellFilled_.push_back(has);
        }
    }

    // Solutions up to two; the first is kept as rows of '#' and '.'.
    int Count() {
        solution_.assign(static_cast<std::size_t>(height_), 0);
        Search(0, columns_);
        return count_;
    }
    std::vector<std::string> First() const { return first_; }

  private:
    static std::vector<unsigned> Fillings(const std::vector<ClueToken>& clue, int n) {
        std::vector<unsigned> out;
        for (unsigned f = 0; f < (1u << n); ++f)
            if (Meaning(clue, f, n).Holds()) out.push_back(f);
        return out;
    }

    void Search(int r, const std::vector<FillingSet>& alive) {
        if (count_ >= 2) return;
        if (r == height_) {
            if (count_++ == 0)
                for (int i = 0; i < height_; ++i) {
                    std::string row;
                    for (int c = 0; c < width_; ++c)
                        row += solution_[i] >> c & 1 ? '#' : '.';
                    first_.push_back(row);
                }
            return;
        }
        std::vector<FillingSet> next = alive;
        for (unsigned f : rows_[r]) {
            bool possible = true;
            for (int c = 0; c < width_ && possible; ++c) {
                const FillingSet& has = cellFilled_[c][r];
                bool any = false;
                for (std::size_t w = 0; w < has.size(); ++w) {
                    next[c][w] = alive[c][w] & (f >> c & 1 ? has[w] : ~has[w]);
                    any = any || next[c][w] != 0;
                }
                possible = any;
            }
            if (!possible) continue;
            solution_[r] = f;
            Search(r + 1, next);
        }
    }

    int width_, height_;
    std::vector<std::vector<unsigned>> rows_;
    std::vector<FillingSet> columns_;
    std::vector<std::vector<FillingSet>> cellFilled_; // column, row: fillings with that cell filled
    std::vector<unsigned> solution_;
    std::vector<std::string> first_;
    int count_ = 0;
};

// How many symbols of each kind a line holds, from the tokens alone.
struct LineKinds {
    int total = 0, definite = 0, x = 0, place = 0, size = 0, groups = 0, stars = 0, starGroups = 0,
        numbered = 0;
};

LineKinds KindsOf(const std::vector<ClueToken>& line) {
    LineKinds k;
    for (ClueToken t : line) {
        TokenInfo info;
        EXPECT_TRUE(DecodeToken(info, t)) << t;
        if (info.isNumber) continue;
        ++k.total;
        if (t == TokenStar) {
            ++k.stars;
        } else if (t == TokenX) {
            ++k.definite, ++k.x;
        } else if (info.isGroup) {
            ++(info.groupIndefinite ? k.starGroups : (++k.definite, k.groups));
        } else if (info.hasPosition && info.positionNumber) {
            ++k.numbered;
        } else if (info.hasPosition) {
            ++k.definite, ++k.place;
        } else if (info.hasSize) {
            ++k.definite, ++k.size;
        } else {
            ADD_FAILURE() << "the conversion never makes " << FormatToken(t);
        }
    }
    return k;
}

void ExpectWithinLimits(const std::vector<ClueToken>& line, const ConversionRecord& r) {
    const LineKinds k = KindsOf(line);
    const auto within = [](int count, int limit) { return limit >= kAnyNumber || count <= limit; };
    EXPECT_TRUE(within(k.total, r.TotalLimit) && within(k.definite, r.TotalDefined) &&
                within(k.x, r.Defined) && within(k.place, r.PrefixPlace) && within(k.size, r.PrefixSize) &&
                within(k.groups, r.Groupdef) && within(k.stars, r.TotalUndefined) &&
                within(k.starGroups, r.Groupundef) && within(k.numbered, r.DigitPlace));
}

std::string Text(const std::vector<ClueToken>& line) {
    std::string text;
    for (ClueToken t : line)
        text += (text.empty() ? "" : " ") + FormatToken(t);
    return text;
}

TEST(ConversionUniqueness, EveryPresetKeepsThePictureTheOnlySolution) {
    int converted = 0, symbols = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        BuildRandom sizes(seed * 31);
        const int width = 4 + sizes.Below(7), height = 4 + sizes.Below(7);
        const auto picture = RandomPicture(seed, width, height, 45 + sizes.Below(20));
        for (int preset = 1; preset <= PresetCount(PresetMenu::Conversion); ++preset) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", preset " + std::to_string(preset) + ", " +
                         std::to_string(width) + " x " + std::to_string(height));
            auto doc = SolvedPuzzle(picture);
            const auto before = Lines(*doc);
            const ConversionOutcome outcome = Convert(*doc, Preset(preset), seed);
            const auto after = Lines(*doc);
            if (outcome.runState != ConversionRunState::Converted) {
                // Logic cannot solve the picture's puzzle and numbered position symbols are not
                // allowed or did not help: nothing changed.
                EXPECT_EQ(before, after);
                continue;
            }
            ++converted;
            for (const auto& line : after) {
                SCOPED_TRACE(Text(line));
                ExpectWithinLimits(line, Preset(preset));
            }
            symbols += doc->record.symbolCount;
            BruteForce brute(after, width, height);
            ASSERT_EQ(brute.Count(), 1);
            EXPECT_EQ(brute.First(), picture);
        }
    }
    // The table above means something only if conversions happened and made symbols.
    EXPECT_GT(converted, 40);
    EXPECT_GT(symbols, 200);
}

} // namespace
} // namespace tg::test
