#include "probes/processThreads.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

template <class TVisit> void ForEachThread(TVisit&& Visit) {
    std::error_code Error;
    for (std::filesystem::directory_iterator Entry("/proc/self/task", Error), End;
         !Error && Entry != End; Entry.increment(Error))
        Visit(Entry->path());
}

std::string AllowedList(const std::filesystem::path& Status) {
    std::ifstream In(Status);
    const std::string Key = "Cpus_allowed_list:";
    for (std::string Line; std::getline(In, Line);) {
        if (Line.compare(0, Key.size(), Key) == 0) {
            const std::size_t Start = Line.find_first_not_of(" \t", Key.size());
            return Start == std::string::npos ? "" : Line.substr(Start);
        }
    }
    return "";
}

} // namespace

int ThreadsOfThisProcess() {
    int Count = 0;
    ForEachThread([&](const std::filesystem::path&) { ++Count; });
    return Count;
}

std::vector<std::string> ProcessorsOfEachThread() {
    std::vector<std::string> Lists{AllowedList("/proc/self/status")};
    ForEachThread(
        [&](const std::filesystem::path& Task) { Lists.push_back(AllowedList(Task / "status")); });
    return Lists;
}
