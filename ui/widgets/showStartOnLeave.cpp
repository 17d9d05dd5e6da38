#include "ui/widgets/showStartOnLeave.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class TStartOnLeave : public QObject {
  public:
    explicit TStartOnLeave(QLineEdit* Box) : QObject(Box), FBox(Box) {
        Box->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &TStartOnLeave::FocusChanged);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched != FBox || Event->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
        // The same cases in which the box keeps its selection.
        FLeftWithWindow = Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason;
        if (!FLeftWithWindow) FBox->setCursorPosition(0);
        return false;
    }

  private:
    // The focus left with its window (to an error box, say) and, when the window is
    // active again, goes to another control: the box has been left after all.
    void FocusChanged(QWidget*, QWidget* Now) {
        if (!FLeftWithWindow || Now == nullptr || Now->window() != FBox->window()) return;
        FLeftWithWindow = false;
        if (Now != FBox) FBox->setCursorPosition(0);
    }

    QLineEdit* FBox;
    bool FLeftWithWindow = false;
};

} // namespace

void ShowStartOnLeave(QLineEdit* Box) {
    new TStartOnLeave(Box);
}
