#pragma once

#include <QFrame>
#include <QString>

// A panel: a frame with a lowered bevel and an optional centred caption, drawn
// behind its children.
class TPanel : public QFrame {
  public:
    explicit TPanel(QWidget* Parent, const QString& Text = {});
    QString Caption;

  protected:
    void paintEvent(QPaintEvent* Event) override;
};
