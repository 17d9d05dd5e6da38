#include "platform/processThreads.h"

#include <filesystem>
#include <system_error>

int ThreadsOfThisProcess() {
    int Count = 0;
    std::error_code Error;
    for (std::filesystem::directory_iterator Entry("/proc/self/task", Error), End;
         !Error && Entry != End; Entry.increment(Error))
        ++Count;
    return Count;
}
