#include "ui/application.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

#include "engine/rowPool.h"
#include "platform/thread.h"
#include "ui/frAbout.h"
#include "ui/frGrad.h"
#include "ui/frMain.h"

const QString ApplicationTitle = QStringLiteral("Spiralux Tessen");

void ShowErrorBox(QWidget* Parent, const QString& Text) {
    QMessageBox Box(QMessageBox::Critical, ApplicationTitle, Text, QMessageBox::Ok, Parent);
    Box.exec();
}

std::function<void(QWidget*, const QString&)> ShowErrorBoxSeam = ShowErrorBox;

std::function<void(const QUrl&)> OpenUrlSeam = [](const QUrl& Url) {
    QDesktopServices::openUrl(Url);
};

std::function<Qt::KeyboardModifiers()> KeyboardStateSeam = [] {
    return QGuiApplication::queryKeyboardModifiers();
};

std::function<std::optional<QColor>(QWidget*, const QColor&)> ColorDialogSeam =
    [](QWidget* Parent, const QColor& Initial) -> std::optional<QColor> {
    QColor Chosen = QColorDialog::getColor(Initial, Parent);
    if (!Chosen.isValid()) return std::nullopt;
    return Chosen;
};

void ShowErrorMessage(QWidget* Parent, const std::string& Message) {
    if (!Parent) Parent = QApplication::activeModalWidget();
    if (!Parent) Parent = QApplication::activeWindow();
    if (!Parent) Parent = Form1;
    ShowErrorBoxSeam(Parent, QString::fromStdString(Message) + QLatin1Char('.'));
}

void StartProgram() {
    QApplication::setApplicationName(ApplicationTitle);
    // A worker that queues a call posts one event that serves the queue.
    WakeMainThread = [] {
        QMetaObject::invokeMethod(
            qApp, [] { CheckSynchronize(0); }, Qt::QueuedConnection);
    };
    Form1 = new TForm1();
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
}

void ShutdownProgram() {
    // The About window and the editor are owned by the main window; its destructor
    // stops and waits for every render before anything is released.
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    // No render runs any more: the helpers end before anything static is destroyed.
    EndRowPool();
}

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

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
