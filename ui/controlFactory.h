#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

// Small helpers with which the forms build their controls: each control gets its
// name as its object name and its place in its parent.

template <class T> T* Named(T* Control, const char* Name) {
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

template <class T> T* Named(T* Control, const char* Name, QRect Place) {
    Named(Control, Name)->setGeometry(Place);
    return Control;
}

// A label sized to its text at its top-left corner, as an auto-sized label is.
inline QLabel* NewLabel(QWidget* Parent, const char* Name, QPoint At, const QString& Text) {
    auto* Label = Named(new QLabel(Text, Parent), Name);
    Label->adjustSize();
    Label->move(At);
    return Label;
}

inline QPushButton* NewButton(QWidget* Parent, const char* Name, QRect Place, const char* Caption) {
    return Named(new QPushButton(QString::fromLatin1(Caption), Parent), Name, Place);
}

inline QLineEdit* NewEdit(QWidget* Parent, const char* Name, QRect Place, const char* Text) {
    return Named(new QLineEdit(QString::fromLatin1(Text), Parent), Name, Place);
}
