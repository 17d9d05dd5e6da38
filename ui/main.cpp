#include <QDirIterator>
#include <QIcon>

#include <iostream>
#include <string>

#include "ui/application.h"
#include "ui/displayCheck.h"
#include "ui/frMain.h"

int main(int argc, char** argv) {
    std::string Problem;
    if (!DisplayAvailable(Problem)) {
        std::cerr << Problem << '\n';
        return 1;
    }
    TApplication Application(argc, argv);
    // Every size the build rendered of the icon, for the window manager to choose from.
    QIcon WindowIcon;
    QDirIterator Sizes(QStringLiteral(":/hicolor"), {QStringLiteral("spiralux-tessen.png")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (Sizes.hasNext())
        WindowIcon.addFile(Sizes.next());
    QApplication::setWindowIcon(WindowIcon);
    QGuiApplication::setDesktopFileName(QStringLiteral("spiralux-tessen"));
    StartProgram();
    Form1->show();
    const int Result = Application.exec();
    ShutdownProgram();
    return Result;
}
