#include "ui/app/toolkitStart.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

QtMessageHandler PassedOn = nullptr;
QList<THeldMessage> Held;

void WatchStart(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtFatalMsg) {
        const QByteArray Listed = qgetenv("QT_QPA_PLATFORM");
        if (Listed.isEmpty())
            std::fputs("spiralux-tessen: the toolkit could not start a platform to show its "
                       "windows on\n",
                       stderr);
        else
            std::fprintf(stderr,
                         "spiralux-tessen: the toolkit could not start the platform '%s' "
                         "(QT_QPA_PLATFORM); unset it to let the toolkit choose\n",
                         Listed.constData());
        std::_Exit(1);
    }
    const QByteArray Category(Context.category != nullptr ? Context.category : "");
    if (Type != QtDebugMsg && Type != QtInfoMsg) {
        Held.append({Type, Category, Text});
        return;
    }
    PassedOn(Type, Context, Text);
}

} // namespace

TToolkitStartWatch::TToolkitStartWatch() {
    PassedOn = qInstallMessageHandler(WatchStart);
}

bool TToolkitStartWatch::PlatformStarted() {
    if (!QGuiApplication::screens().isEmpty()) return true;
    FProblem = "spiralux-tessen: the platform '" + QGuiApplication::platformName().toStdString() +
               "' has no screen to show its windows on";
    Held.clear();
    return false;
}

TToolkitStartWatch::~TToolkitStartWatch() {
    qInstallMessageHandler(PassedOn);
    for (const THeldMessage& Message : Held) {
        const QMessageLogContext Context(nullptr, 0, nullptr, Message.Category.constData());
        PassedOn(Message.Type, Context, Message.Text);
    }
    Held.clear();
}
