// Times renders through the real worker: the literal routines against the engine's on
// one thread, and one thread against many, checking that all give the same pixels. The
// single-thread renders are also given in time-stamp counter ticks per iteration.
//
//   spiralux-bench [default|deep|all14|inside|default10k|julia|cusp|seahorse|rabbit|hd] [--threads
//   N] [--runs R]
//                  [--no-progress] [--no-program-like]

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/processes.h"
#include "bench/tsc.h"
#include "engine/formulas/formulaCatalogue.h"
#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "engine/worker/frBuilder.h"
#include "engine/worker/progress.h"
#include "platform/affinity.h"
#include "platform/thread.h"
#include "platform/threadCounts.h"
#include "probes/processThreads.h"
#include "reference/literalFormulas.h"
#include "view/view.h"

namespace {

// A formula of the catalogue with the constant it is rendered with.
struct TFormulaCase {
    int Formula;
    long double X0, Y0;
};

struct TScene {
    std::string Name;
    int Width, Height;
    std::int32_t Iterations;
    TView Plane;
    std::vector<TFormulaCase> Views;
};

using TFormulaTable = std::array<TFormulaFunc, FormulaCount>;

// The progress bar of the main window, minus the drawing: each row still costs one
// round trip to this thread.
class TNullBar : public TProgressBar {
  public:
    void SetPosition(int Position) override { FPosition = Position; }

  private:
    int FPosition = 0;
};

std::vector<TScene> Scenes() {
    const long double Cx = -0.743643887037151L, Cy = 0.131825904205330L;
    const long double Hx = 0.5e-4L, Hy = 0.375e-4L;
    TScene All14{"all14", 486, 435, 500, -2, 2, -2, 2, {}};
    for (std::size_t f = 0; f < FormulaCount; ++f)
        All14.Views.push_back(
            {static_cast<int>(f), FormulaCatalogue[f].X0, FormulaCatalogue[f].Y0});
    return {{"default", 486, 435, 100, -2, 2, -2, 2, {{0, 0, 0}}},
            {"deep", 1024, 768, 5000, Cx - Hx, Cx + Hx, Cy - Hy, Cy + Hy, {{0, 0, 0}}},
            All14,
            // Views that lie mostly inside the set, at high limits: inside the main
            // cardioid, the default view, and a Julia set with a large interior.
            {"inside", 243, 218, 5000, -0.5L, 0, -0.25L, 0.25L, {{0, 0, 0}}},
            {"default10k", 486, 435, 10000, -2, 2, -2, 2, {{0, 0, 0}}},
            {"julia", 243, 218, 5000, -2, 2, -2, 2, {{4, -0.1L, 0.1L}}},
            // Beside the cusp of the main cardioid, where orbits creep to their fixed
            // point for hundreds of thousands of steps before they repeat.
            {"cusp", 40, 30, 1000000, 0.24999998L, 0.24999999L, -1e-13L, 1e-13L, {{0, 0, 0}}},
            // Seahorse valley, between the main cardioid and the bulb of period two,
            // at a high limit: interiors of both beside the boundary's spirals.
            {"seahorse", 160, 120, 20000, -0.79L, -0.71L, 0.07L, 0.13L, {{0, 0, 0}}},
            // The rabbit: a Julia set whose interior is drawn to a cycle of three.
            {"rabbit", 243, 218, 5000, -1.6L, 1.6L, -1.4L, 1.4L, {{4, -0.122561L, 0.744862L}}},
            // The deep view on a full-HD screen; seconds per run, so only when named.
            {"hd",
             1920,
             1080,
             10000,
             Cx - Hx,
             Cx + Hx,
             Cy - Hx * 1080 / 1920,
             Cy + Hx * 1080 / 1920,
             {{0, 0, 0}}}};
}

using TClock = std::chrono::steady_clock;

// Whether renders report their rows to a progress bar, as the main window's do (the
// About slideshow's do not).
bool WithProgress = true;

// Whether each scene is also rendered as the program renders, against one processor in
// a process of its own (--no-program-like leaves it out, and the count of threads).
bool ProgramLikeToo = true;

// The picture that every render draws into, kept from one render to the next as the
// main window keeps its own.
std::uint32_t* Bits = nullptr;
TBitmapInfo Info;

// Renders one picture through TFrBuilder, serving its calls on this thread; returns the
// wall time in seconds, from preparing the picture to the worker's end, and leaves the
// pixels in Pixels and the time-stamp counter ticks in Ticks.
double RenderOnce(const TScene& S, const TFormulaCase& V, TFormulaFunc F, const TGrad& Grad,
                  std::vector<std::uint32_t>& Pixels, std::uint64_t& Ticks) {
    const auto Start = TClock::now();
    const std::uint64_t StartTicks = ReadTsc();
    PrepareBuffer(S.Width, S.Height, Bits, Info);
    TNullBar Bar;
    bool Done = false;
    auto* Builder =
        new TFrBuilder(true, Bits, Info, Grad, F, WithProgress ? &Bar : nullptr, S.Iterations,
                       S.Plane.X.Min, S.Plane.X.Max, S.Plane.Y.Min, S.Plane.Y.Max, V.X0, V.Y0);
    Builder->OnTerminate = [&Done](TThread*) { Done = true; };
    Builder->FreeOnTerminate = true;
    Builder->Resume();
    while (!Done)
        CheckSynchronize(100);
    Ticks = ReadTsc() - StartTicks;
    const double Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
    Pixels.assign(Bits, Bits + static_cast<std::size_t>(S.Width) * S.Height);
    return Seconds;
}

struct TConfig {
    const TFormulaTable* Table;
    int Threads;
};

struct TResult {
    std::vector<double> Times; // one per run, all views of the scene summed
    std::vector<double> Ticks; // the same in time-stamp counter ticks
    std::vector<std::uint32_t> Pixels;
    double Median() const { return MedianOf(Times); }
    double MedianTicks() const { return MedianOf(Ticks); }
    static double MedianOf(std::vector<double> Values) {
        std::sort(Values.begin(), Values.end());
        return Values[Values.size() / 2];
    }
};

// One run renders every view under every configuration in turn, so that drifts of the
// machine (clock, other load) fall on all configurations alike.
std::vector<TResult> Measure(const TScene& S, const std::vector<TConfig>& Configs, int Runs,
                             const TGrad& Grad) {
    std::vector<TResult> Results(Configs.size());
    for (int Run = 0; Run < Runs; ++Run) {
        for (std::size_t c = 0; c < Configs.size(); ++c) {
            SetRenderThreadCount(Configs[c].Threads);
            double Sum = 0, TickSum = 0;
            Results[c].Pixels.clear();
            for (const TFormulaCase& V : S.Views) {
                std::vector<std::uint32_t> Pixels;
                const TFormulaFunc F = (*Configs[c].Table)[static_cast<std::size_t>(V.Formula)];
                std::uint64_t Ticks = 0;
                Sum += RenderOnce(S, V, F, Grad, Pixels, Ticks);
                TickSum += static_cast<double>(Ticks);
                Results[c].Pixels.insert(Results[c].Pixels.end(), Pixels.begin(), Pixels.end());
            }
            Results[c].Times.push_back(Sum);
            Results[c].Ticks.push_back(TickSum);
        }
    }
    return Results;
}

// Formula steps of the scene as the literal routines take them, recovered from the
// results (an escape at step k gives (k - 1) / N, a point that never escapes takes N
// steps; the engine ends such a point early once its orbit repeats). Untimed, on all
// cores.
double CountIterations(const TScene& S) {
    const long double SX = S.Width / (S.Plane.X.Max - S.Plane.X.Min),
                      SY = S.Height / (S.Plane.Y.Max - S.Plane.Y.Min);
    const unsigned Cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<double> Counts(Cores, 0);
    std::vector<std::thread> Threads;
    for (unsigned c = 0; c < Cores; ++c) {
        Threads.emplace_back([&, c] {
            for (const TFormulaCase& V : S.Views) {
                for (int i = static_cast<int>(c); i < S.Height; i += static_cast<int>(Cores)) {
                    for (int j = 0; j < S.Width; ++j) {
                        const long double t = Formulas[static_cast<std::size_t>(V.Formula)](
                            static_cast<std::uint32_t>(S.Iterations), j / SX + S.Plane.X.Min,
                            i / SY + S.Plane.Y.Min, V.X0, V.Y0);
                        Counts[c] +=
                            t >= 1 ? S.Iterations
                                   : static_cast<double>(std::nearbyint(t * S.Iterations)) + 1;
                    }
                }
            }
        });
    }
    for (std::thread& T : Threads)
        T.join();
    double Total = 0;
    for (double C : Counts)
        Total += C;
    return Total;
}

const char* YesNo(bool Value) {
    return Value ? "yes" : "no";
}

// The threads a render of the scene gets under the setting Threads.
int ThreadsOfARender(const TScene& S, int Threads) {
    SetRenderThreadCount(Threads);
    return RenderThreadsFor(S.Width, S.Height);
}

// As the program renders: every processor it may use, rows reported to a progress bar,
// against the same render in a process of its own kept to one processor (a baseline in
// this process would share its caches and processors with the idle helpers' process and
// run unpinned). The two alternate, run by run, and with them the same render in one
// such process per processor at once: no render on those processors can beat what they
// give together, as the processors slow each other down (a shared clock, shared caches,
// a host that shares its cores).
// Returns the one-processor time.
double ProgramLike(const TScene& S, int Threads, int Runs, const TGrad& Grad,
                   const std::vector<std::uint32_t>& Expected) {
    const bool Kept = WithProgress;
    WithProgress = true;
    const int Processors = AllowedProcessorCount();
    std::vector<double> OneCpu, AtOnce;
    std::vector<std::vector<double>> AtOnceRuns;
    TResult Many;
    bool Identical = true;
    for (int Run = 0; Run < Runs; ++Run) {
        OneCpu.push_back(OneCpuSeconds(S.Name, true));
        const TResult R = Measure(S, {{&Formulas, Threads}}, 1, Grad)[0];
        Many.Times.push_back(R.Times[0]);
        Identical = Identical && R.Pixels == Expected;
        if (Processors > 1) AtOnceRuns.push_back(OneCpuSecondsAtOnce(S.Name, Processors));
    }
    WithProgress = Kept;
    const double One = TResult::MedianOf(OneCpu), Parallel = Many.Median();
    std::printf("  program-like (progress bar, %2d threads on %d processors): %7.2f ms; one "
                "processor, own process: %7.2f ms; %.2fx (%.2f x processors), identical: %s\n",
                ThreadsOfARender(S, Threads), Processors, Parallel * 1e3, One * 1e3, One / Parallel,
                One / Parallel / Processors, YesNo(Identical));
    // Each run's processes together: the sum of their speeds, one alone counting 1.
    std::vector<double> Together;
    for (const std::vector<double>& Run : AtOnceRuns) {
        double Sum = 0;
        for (double Seconds : Run) {
            Sum += One / Seconds;
            AtOnce.push_back(Seconds);
        }
        if (!Run.empty()) Together.push_back(Sum);
    }
    if (!Together.empty()) {
        const double Limit = TResult::MedianOf(Together);
        std::printf("  the processors' own limit: %d one-processor processes at once, one on "
                    "each: %.2f ms at the median, %.2f ms the slowest; together %.2fx one "
                    "alone (%.2f x processors)\n",
                    Processors, TResult::MedianOf(AtOnce) * 1e3,
                    *std::max_element(AtOnce.begin(), AtOnce.end()) * 1e3, Limit,
                    Limit / Processors);
    }
    return One;
}

// Returns the seconds per iteration of the one-processor render in its own process, or 0
// where none was made.
double RunScene(const TScene& S, int Threads, int Runs) {
    const TGrad Grad = BuiltInGradients()[0];
    const double Iterations = CountIterations(S);
    const std::vector<TResult> R =
        Measure(S, {{&Literal::Formulas, 1}, {&Formulas, 1}, {&Formulas, Threads}}, Runs, Grad);
    const TResult &Baseline = R[0], &Single = R[1], &Parallel = R[2];
    const int Used = ThreadsOfARender(S, Threads);

    std::printf("scene %s: %d x %d, N = %d, %zu render(s) per run, %.0f iterations\n",
                S.Name.c_str(), S.Width, S.Height, S.Iterations, S.Views.size(), Iterations);
    std::printf("  literal baseline, 1 thread:  %9.4f s  %8.2f M it/s\n", Baseline.Median(),
                Iterations / Baseline.Median() / 1e6);
    std::printf("  engine, 1 thread:            %9.4f s  %8.2f M it/s  %.3fx baseline, "
                "identical: %s\n",
                Single.Median(), Iterations / Single.Median() / 1e6,
                Baseline.Median() / Single.Median(), YesNo(Baseline.Pixels == Single.Pixels));
    std::printf("  counter ticks per iteration, 1 thread: literal %.2f, engine %.2f\n",
                Baseline.MedianTicks() / Iterations, Single.MedianTicks() / Iterations);
    std::printf("  engine, %2d threads:          %9.4f s  %8.2f M it/s  %.2fx 1 thread, "
                "identical: %s\n",
                Used, Parallel.Median(), Iterations / Parallel.Median() / 1e6,
                Single.Median() / Parallel.Median(), YesNo(Single.Pixels == Parallel.Pixels));
    double PerIteration = 0;
    if (S.Name != "all14" && ProgramLikeToo) {
        PerIteration = ProgramLike(S, Threads, Runs, Grad, Single.Pixels) / Iterations;
        std::printf("  one processor, own process: %.2f ns per iteration\n", PerIteration * 1e9);
    }
    std::fflush(stdout);
    return PerIteration;
}

// Runs a main-window render (progress bar) and a slideshow render (none) at once and
// counts this process's threads while both run, and those kept to the same processor.
void CountThreadsOfTwoRenders() {
    SetRenderThreadCount(0);
    const TGrad Grad = BuiltInGradients()[0];
    struct TRun {
        std::uint32_t* Bits = nullptr;
        TBitmapInfo Info;
        bool Done = false;
    } Main, Slide;
    PrepareBuffer(486, 435, Main.Bits, Main.Info);
    PrepareBuffer(295, 231, Slide.Bits, Slide.Info);
    TNullBar Bar;
    const int Before = ThreadsOfThisProcess();
    // Beside the cusp of the main cardioid, orbits neither escape nor repeat for tens of
    // thousands of steps, so both renders outlast the count.
    auto Start = [&](TRun& R, TProgressBar* Progress) {
        auto* Builder =
            new TFrBuilder(true, R.Bits, R.Info, Grad, Mandelbrot2, Progress, 200000, 0.249999999L,
                           0.250000001L, -0.000000001L, 0.000000001L, 0, 0);
        Builder->OnTerminate = [&R](TThread*) { R.Done = true; };
        Builder->FreeOnTerminate = true;
        Builder->Resume();
        return Builder;
    };
    TThread* MainWorker = Start(Main, &Bar);
    TThread* SlideWorker = Start(Slide, nullptr);
    int Most = 0, Sharing = 0;
    for (int Look = 0; Look < 50 && !Main.Done && !Slide.Done; ++Look) {
        CheckSynchronize(10);
        Most = std::max(Most, ThreadsOfThisProcess());
        Sharing = std::max(Sharing, ThreadsSharingAProcessor());
    }
    // A worker that has ended has freed itself.
    if (!Main.Done) StopAndWait(MainWorker);
    if (!Slide.Done) StopAndWait(SlideWorker);
    ReleaseBuffer(Main.Bits);
    ReleaseBuffer(Slide.Bits);
    const int Processors = AllowedProcessorCount();
    std::printf("threads during a main render plus a slideshow render: %d (before: %d; "
                "limit processors + 3 = %d); threads kept to a processor with another: %d\n",
                Most, Before, Processors + 3, Sharing);
}

// The child's side of OneCpuSeconds: one untimed render to warm up, then one timed.
int OneCpuBaseline(const std::string& Name, int Processor) {
    // Before any other thread starts: the whole process keeps to that processor, since
    // threads inherit it and the helper pool counts the main thread's processors.
    KeepThreadOnProcessor(static_cast<unsigned>(Processor));
    for (const TScene& S : Scenes()) {
        if (S.Name != Name) continue;
        const std::vector<TResult> R =
            Measure(S, {{&Formulas, 1}, {&Formulas, 1}}, 1, BuiltInGradients()[0]);
        std::printf("%s %.9f\n", OneCpuLine, R[1].Times[0]);
        return 0;
    }
    return 2; // no such scene
}

int Usage() {
    std::fprintf(stderr, "usage: spiralux-bench "
                         "[default|deep|all14|inside|default10k|julia|cusp|seahorse|rabbit|hd] "
                         "[--threads N] [--runs R] [--no-progress] [--no-program-like]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string Only;
    int Threads = 0, Runs = 3;
    bool OneCpu = false;
    int OneCpuProcessor = 0;
    for (int a = 1; a < argc; ++a) {
        const std::string Arg = argv[a];
        if (Arg == "--no-progress") {
            WithProgress = false;
        } else if (Arg == "--no-program-like") {
            ProgramLikeToo = false;
        } else if (Arg == OneCpuOption) {
            OneCpu = true;
            if (a + 1 < argc && std::isdigit(static_cast<unsigned char>(argv[a + 1][0])))
                OneCpuProcessor = std::atoi(argv[++a]);
        } else if ((Arg == "--threads" || Arg == "--runs") && a + 1 < argc) {
            (Arg == "--threads" ? Threads : Runs) = std::atoi(argv[++a]);
        } else if (!Arg.empty() && Arg[0] != '-' && Only.empty()) {
            Only = Arg;
        } else {
            return Usage();
        }
    }
    if (Threads < 0 || Runs < 1) return Usage();
    if (OneCpu) return OneCpuBaseline(Only, OneCpuProcessor);
    std::printf("processors: %d allowed of %u, parallel threads: %d (0: one per allowed "
                "processor), runs per measurement: %d (median), progress bar: %s\n",
                AllowedProcessorCount(), std::thread::hardware_concurrency(), Threads, Runs,
                YesNo(WithProgress));
    // Core cycles are not measured: no cycle counter is reachable in a virtual machine,
    // and a timed chain of additions read the clock wrong there.
    std::printf("time-stamp counter: %.2f GHz; per-iteration costs are in its ticks, at this "
                "fixed rate, not in core cycles\n",
                TscHz() / 1e9);
    bool Found = false;
    double DefaultStep = 0, DeepStep = 0;
    for (const TScene& S : Scenes()) {
        if (Only.empty() ? S.Name == "hd" : S.Name != Only) continue;
        Found = true;
        const double Step = RunScene(S, Threads, Runs);
        if (S.Name == "default") DefaultStep = Step;
        if (S.Name == "deep") DeepStep = Step;
    }
    if (!Found) return Usage();
    // What the work around the formula steps costs: the default scene takes about 13
    // steps per pixel, the deep one about 140.
    if (DefaultStep > 0 && DeepStep > 0)
        std::printf("an iteration of the default scene over one of the deep scene, one "
                    "processor: %.2f\n",
                    DefaultStep / DeepStep);
    if (ProgramLikeToo) CountThreadsOfTwoRenders();
    return 0;
}
