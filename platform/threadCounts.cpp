#include "platform/threadCounts.h"

#include <dirent.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>

#include "platform/affinity.h"

namespace {

constexpr long MiB = 1024 * 1024;
// The program's own threads besides the helpers: the main thread, the main window's
// render worker and the slideshow's.
constexpr long ProgramThreads = 3;
// The toolkit's threads besides its pool: its event reader and its messaging threads.
constexpr long ToolkitThreads = 2;
// The toolkit's pool where threads are scarce.
constexpr int ScarcePoolThreads = 2;
// The toolkit's pool threads running already, which the budget has counted.
std::atomic<long> StartedPoolThreads = 0;
// Address space the toolkit takes while it starts and shows the windows (its plugins,
// fonts, pictures and threads): about 60 MiB measured, with a margin.
constexpr long ToolkitAddressSpace = 72 * MiB;
// Address space kept free for the pictures and the toolkit's own growth.
constexpr long SpareAddressSpace = 64 * MiB;

// The threads of one process when its real user is Uid, else 0.
long ThreadsOf(const char* Pid, uid_t Uid) {
    char Path[64];
    std::snprintf(Path, sizeof Path, "/proc/%s/status", Pid);
    FILE* Status = std::fopen(Path, "re");
    if (Status == nullptr) return 0; // ended meanwhile, or not ours to read
    char Line[256];
    long Threads = 0;
    bool Ours = false;
    while (std::fgets(Line, sizeof Line, Status) != nullptr) {
        unsigned long Real = 0;
        if (std::sscanf(Line, "Uid: %lu", &Real) == 1) Ours = Real == Uid;
        std::sscanf(Line, "Threads: %ld", &Threads);
    }
    std::fclose(Status);
    return Ours ? Threads : 0;
}

long ThreadsOfUser(uid_t Uid) {
    DIR* Proc = opendir("/proc");
    if (Proc == nullptr) return 0;
    long Count = 0;
    while (const dirent* Entry = readdir(Proc)) {
        if (Entry->d_name[0] >= '1' && Entry->d_name[0] <= '9')
            Count += ThreadsOf(Entry->d_name, Uid);
    }
    closedir(Proc);
    return Count;
}

// The soft limit of Resource, or -1 when there is none.
long SoftLimit(int Resource) {
    rlimit Limit{};
    if (getrlimit(Resource, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return -1;
    return static_cast<long>(std::min<rlim_t>(Limit.rlim_cur, LONG_MAX / 2));
}

// Threads the user may still start, or -1 without a limit. Root is exempt.
long UserThreadsLeft() {
    const long Limit = SoftLimit(RLIMIT_NPROC);
    if (Limit < 0 || getuid() == 0) return -1;
    return std::max(0L, Limit - ThreadsOfUser(getuid()));
}

long AddressSpaceInUse() {
    FILE* Statm = std::fopen("/proc/self/statm", "re");
    if (Statm == nullptr) return 0;
    long Pages = 0;
    if (std::fscanf(Statm, "%ld", &Pages) != 1) Pages = 0;
    std::fclose(Statm);
    return Pages * sysconf(_SC_PAGESIZE);
}

// The address space a new thread's stack takes (the C library sizes it by the stack
// limit, 8 MiB without one), its guard page included.
long StackBytes() {
    const long Stack = SoftLimit(RLIMIT_STACK);
    return (Stack < 0 ? 8 * MiB : std::max(Stack, 64 * 1024L)) + sysconf(_SC_PAGESIZE);
}

// Address space not yet taken, or -1 without a limit.
long AddressSpaceLeft() {
    const long Limit = SoftLimit(RLIMIT_AS);
    if (Limit < 0) return -1;
    return std::max(0L, Limit - AddressSpaceInUse());
}

} // namespace

TThreadBudget ThreadBudget() {
    TThreadBudget Budget;
    const long Users = UserThreadsLeft();
    const long Space = AddressSpaceLeft();
    if (Users >= 0) {
        Budget.Limited = true;
        Budget.Left = Users;
    }
    if (Space >= 0) {
        const long Stacks = std::max(0L, Space - SpareAddressSpace) / StackBytes();
        Budget.Left = Budget.Limited ? std::min(Budget.Left, Stacks) : Stacks;
        Budget.Limited = true;
    }
    return Budget;
}

namespace {

// Whether Budget is too small for a helper and a toolkit pool thread per processor beside
// the program's and the toolkit's own threads: only then is the toolkit's pool kept small.
bool Scarce(const TThreadBudget& Budget) {
    return Budget.Limited &&
           Budget.Left < 2L * AllowedProcessorCount() + ProgramThreads + ToolkitThreads;
}

// The threads the toolkit's pool may start under Budget: its cap where threads are
// scarce, otherwise its own choice of one per processor.
long PoolThreads(const TThreadBudget& Budget) {
    return Scarce(Budget) ? ScarcePoolThreads : AllowedProcessorCount();
}

} // namespace

int ToolkitPoolThreads() {
    return Scarce(ThreadBudget()) ? ScarcePoolThreads : 0;
}

void NoteToolkitPoolStarted(int Threads) {
    StartedPoolThreads = std::max(0, Threads);
}

unsigned HelperThreadBudget() {
    const TThreadBudget Budget = ThreadBudget();
    if (!Budget.Limited) return UINT_MAX / 2;
    // This process's threads are counted already; the workers still to come and the
    // toolkit's are not.
    const long PoolToCome = std::max(0L, PoolThreads(Budget) - StartedPoolThreads);
    const long Room = Budget.Left - ProgramThreads - ToolkitThreads - PoolToCome;
    return static_cast<unsigned>(std::clamp<long>(Room, 0, UINT_MAX / 2));
}

std::string StartProblem() {
    const long Space = AddressSpaceLeft();
    // Under an address-space limit the C library's allocator keeps to two arenas: each
    // further one would take 64 MiB of the space the threads' stacks need.
    if (Space >= 0) mallopt(M_ARENA_MAX, 2);
    if (Space >= 0 && Space < ToolkitAddressSpace)
        return "spiralux-tessen: not enough memory to start";
    const long Users = UserThreadsLeft();
    if (Users >= 0 && Users < ProgramThreads + ToolkitThreads + 1)
        return "spiralux-tessen: too few threads left for this user to start (" +
               std::to_string(Users) + " more allowed)";
    return {};
}

namespace {
std::atomic<int> ThreadCount{0};
} // namespace

void SetRenderThreadCount(int Count) {
    ThreadCount.store(std::max(Count, 0));
}

int RenderThreadCount() {
    return ThreadCount.load();
}

int RenderThreadsFor(int Width, int Height) {
    // An empty row costs nothing and a single row cannot be shared.
    if (Width <= 0 || Height < 2) return 1;
    int Count = RenderThreadCount();
    if (Count == 0) Count = AllowedProcessorCount();
    return std::clamp(Count, 1, Height);
}

int PoolHelperCount() {
    const int Processors = AllowedProcessorCount();
    if (Processors <= 1) return 0;
    // Under a limit of threads per user, leave room for the toolkit's own threads.
    return static_cast<int>(
        std::min<unsigned>(static_cast<unsigned>(Processors), HelperThreadBudget()));
}
