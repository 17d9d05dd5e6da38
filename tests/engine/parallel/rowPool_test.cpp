#include "engine/parallel/rowPool.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/formulas/formulas.h"
#include "engine/parallel/parallelRows.h"
#include "engine/rows/gradient.h"
#include "platform/affinity.h"
#include "probes/processThreads.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the process to the first Count processors it may run on, as taskset would, and
// gives it its whole set back at the end. The pool is started afresh under the set.
class ProcessorSet {
  public:
    explicit ProcessorSet(int Count) {
        sched_getaffinity(getpid(), sizeof FWhole, &FWhole);
        cpu_set_t Some;
        CPU_ZERO(&Some);
        for (int Cpu = 0, Taken = 0; Cpu < CPU_SETSIZE && Taken < Count; ++Cpu) {
            if (!CPU_ISSET(Cpu, &FWhole)) continue;
            CPU_SET(Cpu, &Some);
            FCpus.insert(std::to_string(Cpu));
            ++Taken;
        }
        sched_setaffinity(getpid(), sizeof Some, &Some);
        EndRendering();
    }
    ~ProcessorSet() {
        EndRendering();
        sched_setaffinity(getpid(), sizeof FWhole, &FWhole);
    }
    const std::set<std::string>& Cpus() const { return FCpus; }

  private:
    cpu_set_t FWhole;
    std::set<std::string> FCpus;
};

// The threads kept to one processor of Set, by processor.
std::multiset<std::string> KeptToOne(const std::set<std::string>& Set) {
    std::multiset<std::string> Kept;
    for (const std::string& List : ProcessorsOfEachThread())
        if (Set.size() > 1 && Set.count(List) != 0) Kept.insert(List);
    return Kept;
}

// Under a set of Count processors the pool starts one helper per processor, each kept
// to a processor of its own, and none at all with one processor; a render completes
// either way.
TEST(RowPool, OneHelperPerAllowedProcessorEachOnItsOwn) {
    const int Available = AllowedProcessorCount();
    const TGrad Grad = BuiltInGradients()[0];
    const std::atomic<bool> NoStop{false};
    const TRowJob Job{Mandelbrot2, 50, -2, -2, 8, 8, 0, 0, &Grad, 32};
    for (int Count : {1, 2, 4}) {
        if (Count > Available) continue;
        SCOPED_TRACE(testing::Message() << Count << " processors");
        const ProcessorSet Set(Count);
        ASSERT_EQ(AllowedProcessorCount(), Count);
        std::vector<std::uint32_t> Pixels(32 * 32);
        TParallelRows Rows(Job, 32, Count, NoStop, Pixels.data());
        const int Helpers = Count == 1 ? 0 : Count;
        EXPECT_EQ(TRowPool::Instance().HelperCount(), Helpers);
        // Each helper keeps to its processor as it starts.
        const auto Deadline = Clock::now() + std::chrono::seconds(30);
        while (static_cast<int>(KeptToOne(Set.Cpus()).size()) < Helpers && Clock::now() < Deadline)
            std::this_thread::yield();
        const std::multiset<std::string> Kept = KeptToOne(Set.Cpus());
        EXPECT_EQ(static_cast<int>(Kept.size()), Helpers);
        EXPECT_EQ(std::set<std::string>(Kept.begin(), Kept.end()).size(), Kept.size())
            << "two threads kept to one processor";
        for (std::int32_t I = 0; I < 32; ++I) {
            EXPECT_EQ(Rows.WaitRow(I), 32);
            Rows.Release(I);
        }
    }
}

} // namespace
