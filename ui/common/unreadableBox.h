#pragma once

#include <QLineEdit>
#include <QPointer>

#include <string>
#include <utility>

#include "platform/numbers.h"

// The conversion error of a box whose text cannot be read, with the box that raised it:
// its message is the conversion error's own, and the handler that shows the error box
// then points the box out.
class EUnreadableBox : public EConvertError {
  public:
    EUnreadableBox(const EConvertError& Error, QLineEdit* Raiser)
        : EConvertError(Error.what()), Box(Raiser) {}
    QPointer<QLineEdit> Box;
};

// Runs Read, which reads the text of Box; a conversion error it raises leaves as an
// EUnreadableBox naming Box.
template <class F> auto ReadBox(const QLineEdit* Box, F&& Read) {
    try {
        return std::forward<F>(Read)(Box->text().toStdString());
    } catch (const EConvertError& Error) {
        // Reading leaves the box alone; only pointing it out later changes its focus.
        throw EUnreadableBox(Error, const_cast<QLineEdit*>(Box));
    }
}

// Gives Box the keyboard focus with all of its text selected, so that the user sees
// which box could not be read and can type over it. Nothing happens for a box that is
// gone or hidden.
void PointOutBox(QLineEdit* Box);
