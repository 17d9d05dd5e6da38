#include <QIcon>

#include "ui/application.h"
#include "ui/frMain.h"

int main(int argc, char** argv) {
    TApplication Application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/spiralux-tessen.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("spiralux-tessen"));
    StartProgram();
    Form1->show();
    const int Result = Application.exec();
    ShutdownProgram();
    return Result;
}
