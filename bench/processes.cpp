#include "bench/processes.h"

#include <sched.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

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
    std::map<std::string, int> KeptTo; // threads per single processor
    std::error_code Error;
    for (std::filesystem::directory_iterator Task("/proc/self/task", Error), End;
         !Error && Task != End; Task.increment(Error)) {
        std::ifstream Status(Task->path() / "status");
        for (std::string Line; std::getline(Status, Line);) {
            const std::string Key = "Cpus_allowed_list:";
            if (Line.compare(0, Key.size(), Key) != 0) continue;
            const std::string List = Line.substr(Line.find_first_not_of(" \t", Key.size()));
            if (List.find_first_of(",-") == std::string::npos) ++KeptTo[List];
        }
    }
    int Sharing = 0;
    for (const auto& [Cpu, Count] : KeptTo)
        if (Count > 1) Sharing += Count;
    return Sharing;
}
