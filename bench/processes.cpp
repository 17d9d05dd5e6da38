#include "bench/processes.h"

#include <sched.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/processThreads.h"

double OneCpuSeconds(const std::string& Scene, bool WithProgress) {
    std::error_code Error;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error) return -1;
    const std::string Command = "'" + Self.string() + "' " + Scene + " " + OneCpuOption +
                                (WithProgress ? "" : " --no-progress");
    FILE* Child = popen(Command.c_str(), "r");
    if (Child == nullptr) return -1;
    double Seconds = -1;
    std::array<char, 256> Line{};
    const std::string Prefix = OneCpuLine;
    while (std::fgets(Line.data(), Line.size(), Child) != nullptr) {
        const std::string Text = Line.data();
        if (Text.compare(0, Prefix.size(), Prefix) == 0)
            Seconds = std::stod(Text.substr(Prefix.size()));
    }
    return pclose(Child) == 0 ? Seconds : -1;
}

void KeepProcessOnOneProcessor() {
    cpu_set_t Allowed;
    if (sched_getaffinity(0, sizeof Allowed, &Allowed) != 0) return;
    for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu) {
        if (!CPU_ISSET(Cpu, &Allowed)) continue;
        cpu_set_t One;
        CPU_ZERO(&One);
        CPU_SET(Cpu, &One);
        (void)sched_setaffinity(0, sizeof One, &One);
        return;
    }
}

int ThreadsSharingAProcessor() {
    // Kept by the program: one processor, narrower than the process's own set.
    const std::vector<std::string> Lists = ProcessorsOfEachThread();
    std::map<std::string, int> KeptTo; // threads per processor
    for (std::size_t k = 1; k < Lists.size(); ++k) {
        if (Lists[k] != Lists[0] && Lists[k].find_first_of(",-") == std::string::npos)
            ++KeptTo[Lists[k]];
    }
    int Sharing = 0;
    for (const auto& [Cpu, Count] : KeptTo)
        if (Count > 1) Sharing += Count;
    return Sharing;
}
