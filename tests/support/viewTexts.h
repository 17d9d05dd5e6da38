#pragma once

#include <QLineEdit>
#include <QString>

#include <string>
#include <vector>

#include "ui/main/frMain.h"

// The main window's view boxes Edit1..Edit4 (XMin, XMax, YMin, YMax) as texts.
using TTexts = std::vector<std::string>;

inline const TTexts DefaultView = {"-2", "2", "-2", "2"};

inline QLineEdit* ViewEdit(int I) {
    QLineEdit* Edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4};
    return Edits[I];
}

inline TTexts ViewTexts() {
    TTexts Texts;
    for (int I = 0; I < 4; ++I)
        Texts.push_back(ViewEdit(I)->text().toStdString());
    return Texts;
}

inline void SetView(const TTexts& Texts) {
    for (int I = 0; I < 4; ++I)
        ViewEdit(I)->setText(QString::fromStdString(Texts[I]));
}

inline TTexts EntryTexts(const TViewTexts& Entry) {
    return {Entry.XMin.toStdString(), Entry.XMax.toStdString(), Entry.YMin.toStdString(),
            Entry.YMax.toStdString()};
}
