#include "bench/processes.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "probes/processThreads.h"

namespace {

FILE* StartOneCpu(const std::string& Scene, bool WithProgress, int Processor) {
    std::error_code Error;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error) return nullptr;
    const std::string Command = "'" + Self.string() + "' " + Scene + " " + OneCpuOption + " " +
                                std::to_string(Processor) + (WithProgress ? "" : " --no-progress");
    return popen(Command.c_str(), "r");
}

double ReadOneCpu(FILE* Child) {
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

} // namespace

double OneCpuSeconds(const std::string& Scene, bool WithProgress) {
    return ReadOneCpu(StartOneCpu(Scene, WithProgress, 0));
}

std::vector<double> OneCpuSecondsAtOnce(const std::string& Scene, int Count) {
    std::vector<FILE*> Children;
    for (int k = 0; k < Count; ++k)
        Children.push_back(StartOneCpu(Scene, true, k));
    std::vector<double> Seconds;
    bool Failed = false;
    for (FILE* Child : Children) {
        Seconds.push_back(ReadOneCpu(Child));
        Failed = Failed || Seconds.back() < 0;
    }
    if (Failed) Seconds.clear();
    return Seconds;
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
