#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

// Small helpers with which the windows build their controls: each control gets its
// name as its object name and its place in its parent.

// The font of every window: Arial at 11 pixels.
inline QFont WindowFont() {
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(11);
    return Font;
}

template <class T> T* Named(T* Control, const char* Name) {
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

template <class T> T* Named(T* Control, const char* Name, QRect Place) {
    Named(Control, Name)->setGeometry(Place);
    return Control;
}

// A label at its top-left corner, sized to its text.
inline QLabel* NewLabel(QWidget* Parent, const char* Name, QPoint At, const QString& Text) {
    auto* Label = Named(new QLabel(Text, Parent), Name);
    Label->adjustSize();
    Label->move(At);
    return Label;
}

inline QPushButton* NewButton(QWidget* Parent, const char* Name, QRect Place, const char* Caption) {
    return Named(new QPushButton(QString::fromLatin1(Caption), Parent), Name, Place);
}

// Every text the program writes into an edit box goes through here: the box then shows
// the start of its text (a sign and the leading digits), with the cursor before the
// first character, rather than its end. What the user types is left alone.
inline void SetEditText(QLineEdit* Edit, const QString& Text) {
    Edit->setText(Text);
    Edit->setCursorPosition(0);
}

inline QLineEdit* NewEdit(QWidget* Parent, const char* Name, QRect Place, const char* Text) {
    auto* Edit = Named(new QLineEdit(Parent), Name, Place);
    SetEditText(Edit, QString::fromLatin1(Text));
    return Edit;
}
