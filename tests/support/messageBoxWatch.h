#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Watches for a message box to become the active modal window and hands it to OnShown
// once, which reads it and closes it. Start the watch before whatever shows the box.
class TMessageBoxWatch {
  public:
    explicit TMessageBoxWatch(std::function<void(QMessageBox* Box)> OnShown)
        : FOnShown(std::move(OnShown)) {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* Shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Shown) return;
            FTimer.stop();
            FOnShown(Shown);
        });
        FTimer.start();
    }

  private:
    std::function<void(QMessageBox*)> FOnShown;
    QTimer FTimer;
};
