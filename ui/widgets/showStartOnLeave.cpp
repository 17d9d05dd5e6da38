#include "ui/widgets/showStartOnLeave.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class TStartOnLeave : public QObject {
  public:
    explicit TStartOnLeave(QLineEdit* Box) : QObject(Box), FBox(Box) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched != FBox || Event->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
        // The same cases in which the box keeps its selection.
        if (Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason)
            FBox->setCursorPosition(0);
        return false;
    }

  private:
    QLineEdit* FBox;
};

} // namespace

void ShowStartOnLeave(QLineEdit* Box) {
    Box->installEventFilter(new TStartOnLeave(Box));
}
