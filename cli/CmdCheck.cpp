/*
 * Adds the check subcommand, which expands the given paths into a list of puzzle files, solves
 * each one fully with a variant limit of two on a pool of worker threads, and reports one verdict
 * per file. Each worker claims entries through a shared atomic index and fills the matching
 * Checked entry. Meanwhile the calling thread waits on a condition variable and draws a progress
 * line on a terminal. Results are printed only after every worker has joined, in file order:
 * tab-separated text or a JSON array on standard output, with a total on standard error. The exit
 * status ranks unreadable files (2) above stopped runs or non-unique verdicts (1).
 */
#include "CliSupport.h"
#include "Commands.h"
#include "SolveRun.h"

#include "formats/PuzzleFormats.h"
#include "model/InputErrorText.h"
#include "model/MessageNumbers.h"
#include "solver/Deadline.h"
#include "solver/LogicRun.h"
#include "solver/SolveVerdict.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tg::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Two variants settle the question a maintainer asks: is the solution unique?
constexpr int kCheckVariants = 2;

// One file's result; each entry is written by at most one worker and read only after all workers
// have joined.
struct Checked {
    std::string file;
    Verdict verdict = Verdict::Unknown;
    int solutions = 0;
    int level = 0;
    double seconds = 0;
    // Set when the read failed; such a file keeps the verdict Unknown but is left out of the
    // verdict counts.
    bool unreadable = false;
    std::string message; // why it could not be read or solved, for standard error
};

// The files a path names: the file itself, or every puzzle file below a folder in name order.
// A path that is neither is kept, so that its read names it.
void CollectFiles(const std::string& path, std::vector<std::string>& files) {
    // The error_code overloads keep filesystem errors from throwing: a failed is_directory check
    // sends the path down the file branch, and a failed iteration step ends the walk with what was
    // found so far.
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        files.push_back(path);
        return;
    }
    std::vector<std::string> found;
    // Only regular files whose path FormatOfPath recognises are taken; subfolders that cannot be
    // opened for lack of permission are skipped.
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && FormatOfPath(it->path().string()))
            found.push_back(it->path().string());
    // Sorting applies only within one folder's files; the paths given keep their own order, so for
    // the arguments b.tsz and dir, b.tsz comes before everything under dir.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

// Solves one file fully with the variant limit of two, as solve --full --max-variants 2 does.
// `maxSeconds` (when above 0) limits this file's solve: past it the verdict is unknown.
void CheckFile(Checked& item, const std::atomic<bool>& stop, double maxSeconds) {
    // The clock starts before the read, so the seconds include reading and the refusal check.
    const Clock::time_point start = Clock::now();
    PuzzleRecord record;
    if (const Result<> read = ReadAnyPuzzle(item.file, record); !read) {
        item.unreadable = true;
        item.message = UnreadableFileText(Messages(), item.file, read.error());
        return;
    }
    auto doc = TableOf(record);
    // A puzzle the solver refuses to start gets its verdict from the refusal and a message for
    // standard error; its solutions and level stay 0.
    if (const RunRefusal refusal = CheckRunStart(*doc)) {
        item.verdict = AnswerOfRefusal(refusal).verdict;
        item.message =
            item.file + ": " + Messages().Message(refusal.title) + ": " + Messages().Message(refusal.text);
    } else {
        // timeUp belongs to this file alone, so the deadline ends only this solve while `stop`
        // still ends the whole run; the deadline lives until RunSolver returns.
        std::atomic<bool> timeUp{false};
        const Deadline deadline(timeUp, maxSeconds);
        const SolveRun run = RunSolver(*doc, RunKind::Full, kCheckVariants, stop, &timeUp);
        const SolveAnswer answer = AnswerOf(run.outcome);
        item.verdict = answer.verdict;
        item.solutions = answer.solutions;
        item.level = run.outcome.level;
    }
    item.seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

// Three decimals, e.g. 1.23456 becomes "1.235".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Runs the files on `jobs` workers; while standard error is a terminal, a line there tells how far
// the run is. Returns whether the run was stopped before every file was done.
bool CheckAll(std::vector<Checked>& items, int jobs, double maxSeconds, std::atomic<bool>& stop) {
    // Workers take the next unchecked index with next++, so no file is checked twice; done counts
    // the finished files for the waiting thread.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::thread> workers;
    const std::size_t count = items.size();
    // One worker per file up to `jobs`, but at least one: with 8 jobs and 3 files, 3 threads
    // start, and with no files a single thread starts and finds nothing to take.
    for (int n = 0; n < std::max(1, std::min<int>(jobs, static_cast<int>(count))); ++n)
        workers.emplace_back([&] {
            // Once stop is set, no further files are claimed; unclaimed entries keep their
            // defaults and are reported as unknown.
            for (std::size_t i = next++; i < count && !stop.load(); i = next++) {
                CheckFile(items[i], stop, maxSeconds);
                // The increment and the notify happen under the mutex, so the waiter cannot miss a
                // finish between its check and its wait.
                std::lock_guard lock(mutex);
                ++done;
                finished.notify_all();
            }
        });
    const bool progress = isatty(STDERR_FILENO) == 1;
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    {
        std::unique_lock lock(mutex);
        while (done < count && !stop.load()) {
            // The 200 ms timeout wakes the loop even when no file finishes, so a stop is noticed
            // and the progress line's clock keeps moving.
            finished.wait_for(lock, std::chrono::milliseconds(200));
            // At most five times a second, however fast the files go.
            if (progress && Clock::now() - shown >= std::chrono::milliseconds(200)) {
                shown = Clock::now();
                std::cerr << "\r" << Messages().Message(msg::kCheckProgress) << " " << done << "/" << count
                          << ", " << Seconds(std::chrono::duration<double>(Clock::now() - start).count())
                          << " s" << std::flush;
            }
        }
    }
    // After a stop the loop above leaves early, and join waits for each worker to return from the
    // file it is solving.
    for (std::thread& worker : workers)
        worker.join();
    // \r\033[K returns to the start of the line and erases it, so no progress text is left ahead
    // of the results.
    if (progress) std::cerr << "\r\033[K" << std::flush;
    // True when files remain unfinished once the workers have returned.
    return done < count;
}

} // namespace

void RegisterCheckCommand(CLI::App& app) {
    struct Options {
        std::vector<std::string> paths;
        int jobs = 0;
        bool json = false;
        double maxSeconds = 0;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "check",
        "Solve every puzzle file given, or under a folder given, fully with a limit of 2 variants and "
        "print its verdict: unique, multiple, none or unknown (exit 0: every puzzle unique, 1: one "
        "is not, or the run was stopped, 2: a file cannot be read)");
    command->add_option("paths", options->paths, "Puzzle files and folders of puzzle files")->required();
    command->add_option("--jobs", options->jobs, "Files solved at once (default: the processor's cores)")
        ->check(CLI::Range(1, 256));
    command->add_flag("--json", options->json,
                      "One JSON array of {file, verdict, solutions, level, seconds} instead of text");
    AddMaxSeconds(
        command, options->maxSeconds,
        "Give up on a puzzle after this many seconds of solving: its verdict is then unknown. Ctrl+C "
        "stops the whole run");
    command->callback([options] {
        std::vector<std::string> files;
        for (const std::string& path : options->paths)
            CollectFiles(path, files);
        std::vector<Checked> items(files.size());
        for (std::size_t i = 0; i < files.size(); ++i)
            items[i].file = files[i];
        // hardware_concurrency may report 0, hence the floor of one job.
        const int jobs = options->jobs > 0
                             ? options->jobs
                             : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

        std::atomic<bool> stop{false};
        const Clock::time_point start = Clock::now();
        bool stopped = false;
        {
            StopOnInterrupt interrupt(stop);
            stopped = CheckAll(items, jobs, options->maxSeconds, stop);
        }
        // A Ctrl+C that came after the last file finished still counts as a stop.
        stopped = stopped || stop.load();

        bool unreadable = false, allUnique = true;
        // One slot per verdict, indexed by the verdict's numeric value; unreadable files are
        // counted separately.
        int counts[4] = {}, unreadableCount = 0;
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Checked& item : items) {
            unreadable = unreadable || item.unreadable;
            unreadableCount += item.unreadable ? 1 : 0;
            // Turns false at the first unreadable or non-unique file; it stays true for an empty
            // list, which the checks below catch first.
            allUnique = allUnique && !item.unreadable && item.verdict == Verdict::Unique;
            if (!item.unreadable) ++counts[static_cast<int>(item.verdict)];
            // Messages reach standard error in file order after the run, not as the files finish.
            if (!item.message.empty()) std::cerr << item.message << "\n";
            const std::string verdict(VerdictWord(item.verdict));
            if (options->json) {
                nlohmann::ordered_json entry = {{"file", item.file},
                                                {"verdict", verdict},
                                                {"solutions", item.solutions},
                                                {"level", item.level},
                                                {"seconds", std::round(item.seconds * 1000) / 1000}};
                if (item.unreadable) entry["error"] = item.message;
                out.push_back(entry);
            } else if (!item.unreadable) {
                std::cout << verdict << "\t" << item.solutions << "\t" << item.level << "\t"
                          << Seconds(item.seconds) << "\t" << item.file << "\n";
            }
        }
        if (options->json)
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        // The total always goes to standard error, so standard output holds only the per-file
        // results.
        std::cerr << Messages().Message(msg::kCheckTotal) << " " << items.size() << ": unique "
                  << counts[static_cast<int>(Verdict::Unique)] << ", multiple "
                  << counts[static_cast<int>(Verdict::Multiple)] << ", none "
                  << counts[static_cast<int>(Verdict::None)] << ", unknown "
                  << counts[static_cast<int>(Verdict::Unknown)] << ", unreadable " << unreadableCount << "; "
                  << Seconds(std::chrono::duration<double>(Clock::now() - start).count()) << " s\n";
        // Checked in this order: no files at all, then any unreadable file, then a stop or a
        // non-unique verdict.
        if (items.empty()) Fail(2, Messages().Message(msg::kNoPuzzleFiles));
        if (unreadable) throw CLI::RuntimeError(2);
        if (stopped || !allUnique) throw CLI::RuntimeError(1);
    });
}

} // namespace tg::cli
