#include <QDirIterator>
#include <QIcon>

#include <iostream>
#include <memory>
#include <new>

#include "platform/threadCounts.h"
#include "ui/app/application.h"
#include "ui/app/displayCheck.h"
#include "ui/app/lostDisplay.h"
#include "ui/app/outsideDestroy.h"
#include "ui/app/oversizedWindows.h"
#include "ui/app/toolkitPool.h"
#include "ui/app/toolkitStart.h"
#include "ui/main/frMain.h"

namespace {

// Every size the build rendered of the icon, for the window manager to choose from.
void SetWindowIcon() {
    QIcon WindowIcon;
    QDirIterator Sizes(QStringLiteral(":/hicolor"), {QStringLiteral("spiralux-tessen.png")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (Sizes.hasNext())
        WindowIcon.addFile(Sizes.next());
    QApplication::setWindowIcon(WindowIcon);
}

int Fail(const std::string& Line) {
    std::cerr << Line << '\n';
    return 1;
}

} // namespace

int main(int, char** argv) {
    // The program takes no command line: the toolkit sees only the program's name, so its
    // own arguments (-platform, -display, ...) cannot choose a platform past the check.
    static int ToolkitArgc = 1;
    const std::string Problem = StartProblem();
    if (!Problem.empty()) return Fail(Problem);
    try {
        auto DisplayCheck = std::make_unique<TDisplayCheck>();
        if (!DisplayCheck->Available()) return Fail(DisplayCheck->Problem());
        auto Watch = std::make_unique<TToolkitStartWatch>();
        TApplication Application(ToolkitArgc, argv);
        if (!Watch->PlatformStarted()) return Fail(Watch->Problem());
        Watch.reset();
        DisplayCheck.reset(); // the toolkit holds its own connection now
        EndAtOnceWhenTheDisplayIsLost();
        CloseWindowsDestroyedFromOutside();
        KeepOversizedWindowsAlive();
        // Where threads are scarce, the toolkit's pool keeps to a few of them.
        KeepToolkitPoolStarted(ToolkitPoolThreads());
        SetWindowIcon();
        QGuiApplication::setDesktopFileName(QStringLiteral("spiralux-tessen"));
        StartProgram();
        Form1->show();
        const int Result = Application.exec();
        ShutdownProgram();
        return Result;
    } catch (const std::bad_alloc&) {
        // Only start-up gets here: once the event loop runs, the application's own
        // handler reports the failure in an error box.
        return Fail("spiralux-tessen: not enough memory to start");
    }
}
