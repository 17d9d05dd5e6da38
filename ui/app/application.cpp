#include "ui/app/application.h"

#include <QMetaObject>

#include "engine/parallel/rowPool.h"
#include "platform/thread.h"
#include "ui/about/frAbout.h"
#include "ui/app/waylandFrames.h"
#include "ui/common/guarded.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"

void StartProgram() {
    QApplication::setApplicationName(ApplicationTitle);
    // A worker that queues a call posts one event that serves the queue.
    WakeMainThread = [] {
        QMetaObject::invokeMethod(
            qApp, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
    };
    Form1 = new TForm1();
    ErrorBoxFallbackOwner = Form1;
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
}

void ShutdownProgram() {
    // The About window and the editor are owned by the main window; its destructor
    // stops and waits for every render before anything is released.
    delete Form1;
    Form1 = nullptr;
    ErrorBoxFallbackOwner = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    // No render runs any more: the helpers end before anything static is destroyed.
    EndRendering();
}

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    WaitForTheLastFrameBeforeHiding();
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(activeWindow(), "Out of memory");
    } catch (const std::exception& Error) {
        ShowErrorMessage(activeWindow(), Error.what());
    }
    return false;
}
