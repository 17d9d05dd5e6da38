#include <QDirIterator>
#include <QIcon>

#include <iostream>
#include <memory>

#include "ui/app/application.h"
#include "ui/app/displayCheck.h"
#include "ui/app/lostDisplay.h"
#include "ui/main/frMain.h"

int main(int argc, char** argv) {
    auto Display = std::make_unique<TDisplayCheck>();
    if (!Display->Available()) {
        std::cerr << Display->Problem() << '\n';
        return 1;
    }
    TApplication Application(argc, argv);
    Display.reset(); // the toolkit holds its own connection now
    EndAtOnceWhenTheDisplayIsLost();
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
