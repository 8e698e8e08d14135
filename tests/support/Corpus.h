// Where the corpus oracles find their puzzles. The small corpus in tests/data/corpus/ is part of
// the repository and always runs; the public corpus ($TG_CORPUS, else ../shared/corpus beside the
// checkout) is an extra that runs where it is there. Each is a folder of sets, a set a folder of
// .nin files, and a puzzle is named "<set>/<file>" in either, so that the golden table holds one
// line for a puzzle whichever copy of it was read.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tg::test {

struct CorpusPuzzle {
    std::string name; // "<set>/<file>"
    std::filesystem::path path;
};

inline std::filesystem::path RepoCorpus() {
    return std::filesystem::path(TG_TEST_DATA) / "corpus";
}

// Empty when there is no public corpus on this machine.
inline std::filesystem::path PublicCorpus() {
    namespace fs = std::filesystem;
    const char* env = std::getenv("TG_CORPUS");
    const fs::path folder =
        env && *env ? fs::path(env) : fs::path(TG_TEST_DATA) / ".." / ".." / ".." / "shared" / "corpus";
    return fs::is_directory(folder) ? folder : fs::path();
}

// The .nin files of the given sets (every set when none is named), set by set, sorted by name.
// A set the corpus does not have is left out.
inline std::vector<CorpusPuzzle> CorpusPuzzles(const std::filesystem::path& corpus,
                                               std::vector<std::string> sets = {}) {
    namespace fs = std::filesystem;
    std::vector<CorpusPuzzle> out;
    if (corpus.empty()) return out;
    if (sets.empty()) {
        for (const auto& entry : fs::directory_iterator(corpus))
            if (entry.is_directory()) sets.push_back(entry.path().filename().string());
        std::sort(sets.begin(), sets.end());
    }
    for (const std::string& set : sets) {
        if (!fs::is_directory(corpus / set)) continue;
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(corpus / set))
            if (entry.path().extension() == ".nin") found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found)
            out.push_back({set + "/" + file.filename().string(), file});
    }
    return out;
}

} // namespace tg::test
