#include "ui/widgets/wheelGuard.h"

#include <QComboBox>
#include <QEvent>

namespace {

class TWheelGuard : public QObject {
  public:
    explicit TWheelGuard(QComboBox* Box) : QObject(Box), FBox(Box) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched != FBox || Event->type() != QEvent::Wheel || FBox->hasFocus()) return false;
        // Ignored, the event is offered to the parents in turn.
        Event->ignore();
        return true;
    }

  private:
    QComboBox* FBox;
};

} // namespace

void WheelOnlyWithFocus(QComboBox* Box) {
    Box->setFocusPolicy(Qt::StrongFocus);
    Box->installEventFilter(new TWheelGuard(Box));
}
