#include "model/ClosedRecord.h"
#include "model/TextLines.h"

#include "model/DocumentOps.h"
#include "model/PuzzleDocument.h"

#include <algorithm>

namespace tg {

namespace {

// Text layout before scrambling: width (3 digits), height (3), symbol count (5), the seven checks
// (10 each) and a two-digit sum over all of these, so that a damaged text is told from a certificate.
constexpr std::size_t kFieldDigits = 3 + 3 + 5 + 7 * 10;
constexpr std::size_t kTextDigits = kFieldDigits + 2;
constexpr int kMaxSymbolCount = kMaxLines * kMaxLineTokens; // every slot of both tables

using Checks = std::array<std::uint32_t, 7>;

constexpr std::array<std::uint32_t, 7> kSeeds = {0x811C9DC5u, 0x3C6EF372u, 0xA54FF53Au, 0x510E527Fu,
                                                 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};
constexpr std::array<std::uint32_t, 7> kMultipliers = {0x01000193u, 0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du,
                                                       0x27D4EB2Fu, 0x165667B1u, 0x2545F491u};

struct Digest {
    Checks h = kSeeds;
    void Add(std::uint32_t v) {
        for (std::size_t k = 0; k < h.size(); ++k) {
            // Each check feeds the value in from a different rotation so that no two checks can be
            // fooled by the same change.
            const std::uint32_t r = (v << k) | (v >> ((32 - k) & 31));
            h[k] = (h[k] ^ r ^ static_cast<std::uint32_t>(k)) * kMultipliers[k];
        }
    }
    Checks Finish() const {
        Checks out = h;
        for (auto& x : out) {
            x ^= x >> 16;
            x *= 0x85EBCA6Bu;
            x ^= x >> 13;
            x *= 0xC2B2AE35u;
            x ^= x >> 16;
        }
        return out;
    }
};

Checks ComputeChecks(const PuzzleDocument& doc) {
    Digest d;
    d.Add(static_cast<std::uint32_t>(doc.width));
    d.Add(static_cast<std::uint32_t>(doc.height));
    // Whichever of the three end values a line carries it is the same puzzle; a fixed separator
    // keeps a token moved to the next line from giving the same stream.
    const auto addTable = [&](const ClueTable& table, int lines) {
        for (int i = 0; i < lines; ++i) {
            const int count = LineTokenCount(table[i]);
            for (int j = 0; j < count; ++j)
                d.Add(static_cast<std::uint32_t>(table[i][j]));
            d.Add(0xFFFFFFFFu);
        }
    };
    addTable(doc.RowClues, std::clamp<int>(doc.height, 0, kMaxHeight));
    addTable(doc.ColumnClues, std::clamp<int>(doc.width, 0, kMaxWidth));
    return d.Finish();
}

// The key digit of every text position; a fixed stream, so reader and writer agree.
std::array<int, kTextDigits> KeyDigits() {
    std::array<int, kTextDigits> key{};
    std::uint32_t state = 0x2F6B1D3Bu;
    for (auto& k : key) {
        state = state * 1664525u + 1013904223u;
        k = static_cast<int>((state >> 24) % 10);
    }
    return key;
}

void AppendNumber(std::string& digits, std::uint64_t value, int width) {
    std::string part(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0; --i) {
        part[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    digits += part;
}

std::uint64_t TakeNumber(std::string_view digits, std::size_t& pos, int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value * 10 + static_cast<std::uint64_t>(digits[pos++] - '0');
    return value;
}

int DigitSum(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum = (sum + static_cast<int>(i + 1) * (digits[i] - '0')) % 97;
    return sum;
}

// Each output digit also depends on the one before it, so a single changed field alters the
// whole tail of the text rather than one recognisable digit.
std::string Scramble(std::string_view plain) {
    const auto key = KeyDigits();
    std::string text(plain.size(), '0');
    int previous = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        previous = (plain[i] - '0' + key[i] + previous) % 10;
        text[i] = static_cast<char>('0' + previous);
    }
    return text;
}

std::string Unscramble(std::string_view text) {
    const auto key = KeyDigits();
    std::string plain(text.size(), '0');
    int previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = text[i] - '0';
        plain[i] = static_cast<char>('0' + ((c - key[i] - previous) % 10 + 20) % 10);
        previous = c;
    }
    return plain;
}

} // namespace

ClosedRecord MakeClosedRecord(const PuzzleDocument& doc) {
    ClosedRecord closed;
    closed.width = doc.width;
    closed.height = doc.height;
    closed.symbolCount = static_cast<std::int16_t>(SymbolTokenCount(doc));
    closed.checks = ComputeChecks(doc);

    std::string plain;
    AppendNumber(plain, static_cast<std::uint64_t>(std::clamp<int>(closed.width, 0, 999)), 3);
    AppendNumber(plain, static_cast<std::uint64_t>(std::clamp<int>(closed.height, 0, 999)), 3);
    AppendNumber(plain, static_cast<std::uint64_t>(closed.symbolCount), 5);
    for (const auto c : closed.checks)
        AppendNumber(plain, c, 10);
    AppendNumber(plain, static_cast<std::uint64_t>(DigitSum(plain)), 2);
    closed.text = Scramble(plain);
    return closed;
}

std::optional<ClosedRecord> ReadClosedRecord(std::string_view text) {
    text = Trim(text, Blanks::LineSpace);
    if (text.size() != kTextDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string plain = Unscramble(text);
    std::size_t pos = 0;
    const auto width = TakeNumber(plain, pos, 3);
    const auto height = TakeNumber(plain, pos, 3);
    const auto symbols = TakeNumber(plain, pos, 5);
    ClosedRecord closed;
    for (auto& c : closed.checks) {
        const auto value = TakeNumber(plain, pos, 10);
        if (value > 0xFFFFFFFFu) return std::nullopt;
        c = static_cast<std::uint32_t>(value);
    }
    const auto sum = TakeNumber(plain, pos, 2);
    if (sum != static_cast<std::uint64_t>(DigitSum(std::string_view(plain).substr(0, kFieldDigits))))
        return std::nullopt;
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight ||
        symbols > static_cast<std::uint64_t>(kMaxSymbolCount))
        return std::nullopt;
    closed.width = static_cast<std::int16_t>(width);
    closed.height = static_cast<std::int16_t>(height);
    closed.symbolCount = static_cast<std::int16_t>(symbols);
    closed.text = std::string(text);
    return closed;
}

bool ClosedRecordMatches(const ClosedRecord& closed, const PuzzleDocument& doc) {
    return closed.width == doc.width && closed.height == doc.height &&
           closed.symbolCount == SymbolTokenCount(doc) && closed.checks == ComputeChecks(doc);
}

} // namespace tg
