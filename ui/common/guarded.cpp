#include "ui/common/guarded.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/common/seams.h"

const QString ApplicationTitle = QStringLiteral("Spiralux Tessen");

QWidget* ErrorBoxFallbackOwner = nullptr;

void ShowErrorBox(QWidget* Parent, const QString& Text) {
    QMessageBox Box(QMessageBox::Critical, ApplicationTitle, Text, QMessageBox::Ok, Parent);
    Box.exec();
}

std::function<void(QWidget*, const QString&)> ShowErrorBoxSeam = ShowErrorBox;

void ShowErrorMessage(QWidget* Parent, const std::string& Message) {
    if (!Parent) Parent = QApplication::activeModalWidget();
    if (!Parent) Parent = QApplication::activeWindow();
    if (!Parent) Parent = ErrorBoxFallbackOwner;
    ShowErrorBoxSeam(Parent, QString::fromStdString(Message) + QLatin1Char('.'));
}
