// The full run (logic, unique cells, variant search) once per puzzle of the public corpus
// (../shared/corpus beside the source tree, or the folder named by TG_CORPUS), with its result,
// variant count and unique cells, then the total and the median over all puzzles run.
//
// Times are CPU seconds of the solving thread (the machine is shared: wall time says more about
// the neighbours than about the search). Each run is stopped like the stop command after
// TG_FULL_MAX_SECONDS of CPU (default 20). TG_SETS picks sets (comma-separated, default all);
// of the 1000 random boards of taai2011 every TG_TAAI_STEP-th runs (default 10).
// TG_MAX_VARIANTS is the store's limit (as solve --max-variants; default 1000). TG_REPEAT runs
// every puzzle that many times and reports the median (default 3 in the peer comparison, else 1).
//
// Peer comparison: when TG_PBNSOLVE and TG_PICROSS name the binaries of pbnsolve and of
// picross-solver's command line tool, each puzzle is also written as a NIN file and solved by
// both, interleaved with our own run, under the same CPU limit and as a uniqueness check (the
// store's limit then defaults to 2: stop at the second solution, as they do). When TG_TESELGRID
// names our own teselgrid-cli, it runs in that rotation too, as a process like the peers (start,
// reading the file and all), and the ratios compare those process times. The summary prints
// per-puzzle ratios to the faster peer and to pbnsolve, their geometric means and how many
// puzzles each finished, per set.
#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "solver/LogicRun.h"
#include "solver/Variant.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tg;

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text ? std::atof(text) : fallback;
}

std::string EnvText(const char* name) {
    const char* text = std::getenv(name);
    return text ? text : "";
}

fs::path CorpusFolder() {
    if (const char* env = std::getenv("TG_CORPUS")) return env;
    return fs::path(TG_SOURCE_DIR) / ".." / "shared" / "corpus";
}

bool PeerMode() {
    return !EnvText("TG_PBNSOLVE").empty() && !EnvText("TG_PICROSS").empty();
}

double CpuLimit() {
    return EnvNumber("TG_FULL_MAX_SECONDS", 20);
}

// A corpus puzzle that a run may start on.
bool ReadNinAndCheck(const fs::path& path, PuzzleDocument& doc) {
    return ReadPuzzleTable(path.string(), doc).ok() && !CheckRunStart(doc);
}

double ThreadCpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Raises the stop flag once the calling thread has used `seconds` of CPU.
class CpuDeadline {
  public:
    CpuDeadline(std::atomic<bool>& stop, double seconds) {
        clockid_t clock;
        pthread_getcpuclockid(pthread_self(), &clock);
        const double end = ThreadCpuSeconds(clock) + seconds;
        thread_ = std::thread([this, &stop, clock, end] {
            std::unique_lock lock(mutex_);
            while (!finished_) {
                if (ThreadCpuSeconds(clock) >= end) {
                    stop.store(true);
                    return;
                }
                done_.wait_for(lock, std::chrono::milliseconds(5));
            }
        });
    }
    ~CpuDeadline() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    CpuDeadline(const CpuDeadline&) = delete;
    CpuDeadline& operator=(const CpuDeadline&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// The puzzle in the NIN format both peers read: size, row clues, column clues.
fs::path WriteNin(const PuzzleDocument& doc) {
    const fs::path path = fs::temp_directory_path() / ("tg-bench-" + std::to_string(getpid()) + ".nin");
    std::ofstream out(path);
    out << doc.width << ' ' << doc.height << '\n';
    auto line = [&](const ClueLine& clue) {
        bool any = false;
        for (ClueToken t : clue) {
            if (IsLineEnd(t)) break;
            out << (any ? " " : "") << t;
            any = true;
        }
        out << (any ? "" : "0") << '\n';
    };
    for (int r = 0; r < doc.height; ++r)
        line(doc.RowClues[r]);
    for (int c = 0; c < doc.width; ++c)
        line(doc.ColumnClues[c]);
    return path;
}

struct PeerRun {
    double seconds = 0; // CPU, user + system
    bool finished = false;
    long maxRssKb = 0;
};

// Runs a peer under the CPU limit, its output discarded.
PeerRun RunPeer(const std::vector<std::string>& args, double limit) {
    PeerRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit cpu{};
        cpu.rlim_cur = static_cast<rlim_t>(std::ceil(limit));
        cpu.rlim_max = cpu.rlim_cur + 1;
        setrlimit(RLIMIT_CPU, &cpu);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        // A peer blocked on something else than the CPU is ended after three times the limit.
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(3 * limit + 5))
            kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) != 127 && run.seconds < limit;
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

struct Timing {
    std::string set;
    std::string name;
    double seconds = 0; // in process, the median of the repeats
    bool finished = false;
    int result = 0;
    int variants = 0;
    PeerRun ours; // teselgrid-cli as a process, when TG_TESELGRID names it
    PeerRun pbnsolve;
    PeerRun picross;
};
std::vector<Timing> timings;

int Repeats() {
    return std::max(1, static_cast<int>(EnvNumber("TG_REPEAT", PeerMode() ? 3 : 1)));
}

// The run of median time among the repeats.
PeerRun Median(std::vector<PeerRun> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const PeerRun& a, const PeerRun& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

void FullRun(benchmark::State& st, fs::path file) {
    auto doc = std::make_unique<PuzzleDocument>();
    if (!ReadNinAndCheck(file, *doc)) {
        st.SkipWithError("unreadable or refused");
        return;
    }
    const double limit = CpuLimit();
    const bool peers = PeerMode();
    const int maxVariants = static_cast<int>(EnvNumber("TG_MAX_VARIANTS", peers ? 2 : kMaxVariants));
    const std::string ourCli = EnvText("TG_TESELGRID");
    Timing timing;
    timing.set = file.parent_path().filename().string();
    timing.name = file.stem().string();
    const fs::path nin = peers ? WriteNin(*doc) : fs::path();
    std::vector<double> seconds;
    std::vector<PeerRun> ours, pbnsolve, picross;
    clockid_t clock;
    pthread_getcpuclockid(pthread_self(), &clock);
    for (auto _ : st) {
        for (int repeat = 0; repeat < Repeats(); ++repeat) {
            // Every repeat starts from the file, as the first did.
            if (repeat > 0) ReadNinAndCheck(file, *doc);
            doc->stopRequested = false;
            SolveState state(*doc);
            state.runKind = RunKind::Full;
            state.maxVariants = maxVariants;
            TSTREAM run(state, nullptr);
            const double start = ThreadCpuSeconds(clock);
            {
                CpuDeadline deadline(doc->stopRequested, limit);
                run.Execute();
            }
            seconds.push_back(ThreadCpuSeconds(clock) - start);
            timing.result = static_cast<int>(state.runResult);
            timing.variants = state.variants ? state.variants->count() : 0;
            st.counters["phase"] = state.runPhase;
            st.counters["uniqueCells"] = state.uniqueCellsFound;
            if (!peers) continue;
            const std::string variants = std::to_string(maxVariants);
            if (!ourCli.empty())
                ours.push_back(
                    RunPeer({ourCli, "solve", "--full", "--max-variants", variants, nin.string()}, limit));
            pbnsolve.push_back(RunPeer({EnvText("TG_PBNSOLVE"), "-b", "-u", "-fnin", nin.string()}, limit));
            picross.push_back(
                RunPeer({EnvText("TG_PICROSS"), "--max-nb-solutions", "2", nin.string()}, limit));
        }
    }
    std::sort(seconds.begin(), seconds.end());
    timing.seconds = seconds[seconds.size() / 2];
    // Stopped by the store's limit is an answer (several solutions); stopped by the clock is not.
    timing.finished = timing.result != static_cast<int>(RunResult::Stopped) || timing.variants >= maxVariants;
    st.counters["result"] = timing.result;
    st.counters["variants"] = timing.variants;
    st.counters["cpu_s"] = timing.seconds;
    if (peers) {
        fs::remove(nin);
        if (!ours.empty()) {
            timing.ours = Median(ours);
            st.counters["process_s"] = timing.ours.seconds;
        }
        timing.pbnsolve = Median(pbnsolve);
        timing.picross = Median(picross);
        st.counters["pbnsolve_s"] = timing.pbnsolve.seconds;
        st.counters["picross_s"] = timing.picross.seconds;
    }
    timings.push_back(timing);
}

// A peer that did not finish counts with the limit.
double Counted(double seconds, bool finished) {
    return finished ? std::max(seconds, 1e-4) : CpuLimit();
}

// Our time as the ratios take it: the process when it ran as one, else the solving thread.
double OurCounted(const Timing& t) {
    if (t.ours.seconds > 0 || t.ours.finished) return Counted(t.ours.seconds, t.ours.finished);
    return Counted(t.seconds, t.finished);
}

void PeerSummary() {
    std::map<std::string, std::vector<const Timing*>> sets;
    for (const Timing& t : timings)
        sets[t.set].push_back(&t);
    const bool process = !EnvText("TG_TESELGRID").empty();
    std::fprintf(stderr, "\n%-14s %-22s %9s %9s %9s %9s %8s %8s\n", "set", "puzzle", "ours_s",
                 process ? "process" : "", "pbnsolve", "picross", "/faster", "/pbn");
    double logAll = 0, logPbnAll = 0;
    int all = 0;
    for (const auto& [set, list] : sets) {
        double logSum = 0, logPbn = 0;
        int ours = 0, pbn = 0, picross = 0;
        for (const Timing* t : list) {
            const double mine = OurCounted(*t);
            const double p = Counted(t->pbnsolve.seconds, t->pbnsolve.finished);
            const double q = Counted(t->picross.seconds, t->picross.finished);
            const double ratio = mine / std::min(p, q), ratioPbn = mine / p;
            logSum += std::log(ratio);
            logPbn += std::log(ratioPbn);
            ours += process ? t->ours.finished : t->finished;
            pbn += t->pbnsolve.finished;
            picross += t->picross.finished;
            char processText[32] = "";
            if (process)
                std::snprintf(processText, sizeof processText, "%8.3f%s", t->ours.seconds,
                              t->ours.finished ? " " : "*");
            std::fprintf(stderr, "%-14s %-22s %8.3f%s %9s %8.3f%s %8.3f%s %8.2f %8.2f\n", set.c_str(),
                         t->name.c_str(), t->seconds, t->finished ? " " : "*", processText,
                         t->pbnsolve.seconds, t->pbnsolve.finished ? " " : "*", t->picross.seconds,
                         t->picross.finished ? " " : "*", ratio, ratioPbn);
        }
        const int n = static_cast<int>(list.size());
        std::fprintf(stderr,
                     "%-14s geometric mean: %.2f to the faster peer, %.2f to pbnsolve; finished: ours %d, "
                     "pbnsolve %d, picross-solver %d of %d\n",
                     set.c_str(), std::exp(logSum / n), std::exp(logPbn / n), ours, pbn, picross, n);
        logAll += logSum;
        logPbnAll += logPbn;
        all += n;
    }
    std::fprintf(
        stderr,
        "all: geometric mean %.2f to the faster peer, %.2f to pbnsolve over %d puzzles, %s times, median "
        "of %d (* not finished in %.0f s CPU, counted as %.0f s)\n",
        std::exp(logAll / all), std::exp(logPbnAll / all), all, process ? "process" : "solving-thread",
        Repeats(), CpuLimit(), CpuLimit());
}

// Runs last: the figures over every puzzle run before it.
void Summary(benchmark::State& st) {
    for (auto _ : st) {
    }
    if (timings.empty()) {
        st.SkipWithError("no puzzle ran");
        return;
    }
    std::vector<double> seconds;
    double total = 0;
    int stopped = 0;
    for (const Timing& t : timings) {
        seconds.push_back(t.seconds);
        total += t.seconds;
        stopped += !t.finished;
    }
    std::sort(seconds.begin(), seconds.end());
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    st.counters["puzzles"] = static_cast<double>(timings.size());
    st.counters["total_s"] = total;
    st.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
    st.counters["stopped"] = stopped;
    st.counters["peak_rss_MiB"] = static_cast<double>(self.ru_maxrss) / 1024;
    auto slowest = timings;
    std::sort(slowest.begin(), slowest.end(),
              [](const Timing& a, const Timing& b) { return a.seconds > b.seconds; });
    std::fprintf(stderr, "slowest (CPU):\n");
    for (std::size_t i = 0; i < slowest.size() && i < 8; ++i)
        std::fprintf(stderr, "  %-36s %9.3f s  result %d  variants %d\n",
                     (slowest[i].set + "/" + slowest[i].name).c_str(), slowest[i].seconds, slowest[i].result,
                     slowest[i].variants);
    if (PeerMode()) PeerSummary();
}

bool SetChosen(const std::string& set) {
    const std::string chosen = EnvText("TG_SETS");
    if (chosen.empty()) return true;
    return ("," + chosen + ",").find("," + set + ",") != std::string::npos;
}

const int registered = [] {
    const fs::path corpus = CorpusFolder();
    if (!fs::is_directory(corpus)) return 0;
    const int taaiStep = std::max(1, static_cast<int>(EnvNumber("TG_TAAI_STEP", 10)));
    for (const char* set : {"survey-free", "dom", "wilk", "nonogram-db", "other", "taai2011"}) {
        if (!fs::is_directory(corpus / set) || !SetChosen(set)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(corpus / set))
            if (entry.path().extension() == ".nin") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (std::string(set) == "taai2011" && i % static_cast<std::size_t>(taaiStep) != 0) continue;
            benchmark::RegisterBenchmark(
                ("Full/" + std::string(set) + "/" + files[i].stem().string()).c_str(), FullRun, files[i])
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("Full/summary", Summary)->Iterations(1);
    return 0;
}();

} // namespace
