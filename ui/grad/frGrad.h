#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "engine/rows/gradient.h"
#include "ui/common/gradientStrip.h"
#include "ui/grad/markerStrip.h"
#include "ui/widgets/linkLabel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QShowEvent;
class TColorDialog;
class TPaintBox;
class TPanel;
class TShape;

// The gradient editor: a modal dialog over the working list EditorGradients. The opener
// fills the list and ListBox1, picks the first gradient, calls ListBox1Click and exec();
// on OK (result 1) it reads EditorGradients and ListBox1's current row back.
class TForm2 : public QDialog {
  public:
    explicit TForm2(QWidget* Parent = nullptr);
    ~TForm2() override;

    void ListBox1DrawItem(QPainter& Canvas, int Index, const QRect& Rect);
    void PaintBox1Paint(QObject* Sender, QPainter& Canvas);
    void PaintBox2Paint(QObject* Sender);
    void ListBox1Click(QObject* Sender);
    void PaintBox2MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
    void PaintBox2MouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBox2MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void Label4MouseEnter(QObject* Sender);
    void Label4MouseLeave(QObject* Sender);
    void Label4MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void Label4MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y);
    void Label4Click(QObject* Sender);
    void Edit1Change(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // Marker geometry, shared by painting, hit testing and hover colouring.
    int StopToX(long double Position) const;
    int StopAtX(int X) const;

    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    TPanel* Panel1;
    TPaintBox* PaintBox1;
    TMarkerStrip* PaintBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label5;
    QLabel* Label3;
    TPanel* Panel2;
    TShape* Shape1;
    TLinkLabel* Label4;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button5;
    QPushButton* Button6;
    TColorDialog* ColorDialog1;

  protected:
    void showEvent(QShowEvent* Event) override;

  private:
    void CreateControls();
    void ConnectHandlers();
    // What screen readers and keyboard users need: accessible names, tooltips mirrored as
    // descriptions, a Tab order in reading order, a visible focus and keys for the
    // controls the mouse works. The last step of construction.
    void SetupAccessibility();
    // The gradient at ListBox1's current row, or null when no row is current.
    TGrad* CurrentGrad() const;
    // Field, read-only state and swatch of one stop (the press on a marker).
    void ShowStop(int Stop);
    // Button8 for inner stops only, the swatch text only while a stop is selected.
    void ApplySelectionRules();
    // After the current gradient lost or gained stops: keep the selection on an existing
    // stop and show it as a press on its marker would.
    void ReapplySelection();
    void ShowSwatch(TColor Color);
    void RepaintAllNow();
    QRect CurrentStripRect() const;
    void InvalidateCurrentStrip();
    void MarkStopsForRepaint();
};

extern TForm2* Form2;

// The editor's state, beside the window.
extern std::vector<TGrad> EditorGradients;
extern std::int32_t SelectedStop;
extern std::int32_t HoverStop;
extern bool StopDragging;
