#include "ui/application.h"
#include "ui/frMain.h"

int main(int argc, char** argv) {
    TApplication Application(argc, argv);
    StartProgram();
    Form1->show();
    const int Result = Application.exec();
    ShutdownProgram();
    return Result;
}
