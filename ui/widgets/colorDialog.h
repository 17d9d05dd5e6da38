#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// The colour dialog: Execute runs it modally through ColorDialogSeam, preset with
// Color; it returns true when the user confirmed, and Color then holds the choice.
class TColorDialog : public QObject {
  public:
    explicit TColorDialog(QWidget* Owner);
    QColor Color = Qt::black;
    bool Execute();

  private:
    QWidget* FOwner;
};
