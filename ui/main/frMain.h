#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "ui/common/renderSession.h"
#include "ui/common/wheelNotches.h"
#include "ui/main/viewBoxes.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QToolButton;
class TFrBuilder;
class TPageScroller;
class TPaintBox;
class TPanel;
class TProgressBar;
class TThread;

// The main window: parameter boxes, render control, navigation, gradient picker.
class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // Render control and start-up.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void Term(TThread* Sender);
    void PaintBox1Paint(QObject* Sender, QPainter& Canvas);
    void Button2Click(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // View navigation and formula presets.
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void SpeedButton7Click(QObject* Sender);
    void SpeedButton8Click(QObject* Sender);
    void Drag1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void PaintBox1MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
    void PaintBox1MouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBox1MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void ComboBox2Change(QObject* Sender);

    // Wheel zoom at the pointer and the history of rendered views.
    void PaintBox1MouseWheel(QObject* Sender, Qt::KeyboardModifiers Shift, int WheelDelta, int X,
                             int Y);
    // Wheel rotations in the order they came, each at its pointer position: every whole
    // notch is one zoom step, all of them computed before the picture, the boxes and
    // the render follow once.
    struct TWheelStep {
        int Delta;
        int X;
        int Y;
    };
    void WheelSteps(const std::vector<TWheelStep>& Steps);
    void ViewBack(QObject* Sender);
    void ViewForward(QObject* Sender);
    const TViewHistory& History() const { return FHistory; }
    // Whether a render waits for the running one to end, which was stopped for it.
    bool RenderQueued() const { return FRender.RestartQueued(); }

    // Gradient picker.
    void ComboBox1DrawItem(QPainter& Canvas, int Index, const QRect& Rect);
    void SpeedButton9Click(QObject* Sender);
    void SpeedButton10Click(QObject* Sender);

    // About window.
    void Button1Click(QObject* Sender);

    // Edit1..Edit4, which hold the view.
    TViewBoxes ViewBoxes() const { return {Edit1, Edit2, Edit3, Edit4}; }

    // Whether a render of this window runs (its worker exists).
    bool Rendering() const;

    TPanel* Panel1;
    TPaintBox* PaintBox1;
    TPageScroller* PageScroller1;
    QWidget* Panel2;
    QGroupBox* GroupBox1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QProgressBar* ProgressBar1;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLabel* Label2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLabel* Label11;
    QLineEdit* Edit9;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    QGroupBox* GroupBox3;
    QComboBox* ComboBox1;
    QPushButton* SpeedButton9;
    QPushButton* SpeedButton10;
    QGroupBox* GroupBox4;
    QComboBox* ComboBox2;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* Edit7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLineEdit* Edit8;
    QGroupBox* GroupBox5;
    QPushButton* Button2;
    QPushButton* Button1;
    QMenu* PopupMenu1 = nullptr;
    QAction* Drag1 = nullptr;
    QAction* Zoom1 = nullptr;

    void setVisible(bool Visible) override;

  protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

  private:
    void CreateControls();
    void LayoutSideColumn();
    void ConnectHandlers();
    // What screen readers and keyboard users need: accessible names, tooltips mirrored as
    // descriptions, a Tab order in reading order, a visible focus and keys for the
    // controls the mouse works. The last step of construction.
    void SetupAccessibility();
    // Each set up by the file of its name: frMainNavigation.cpp, frMainWheel.cpp,
    // frMainKeys.cpp, frMainTooltips.cpp and frMainPicker.cpp.
    void SetupNavigation();
    void SetupWheel();
    void SetupKeys();
    void SetupTooltips();
    void SetupGradientPicker();
    void PanButton(TViewAxes Axis, bool TowardMax, bool Render);
    void ZoomButton(bool ZoomIn, bool Render);
    // Whether a mouse gesture on the picture is armed: from a press made while no render
    // ran until its release. It owns the boxes and the picture meanwhile.
    bool IsGestureArmed() const;
    // Renders the view in the boxes: at once when idle, otherwise the running render is
    // stopped and the Start operation runs once its end handler has.
    void RenderView();
    void RecordView();
    // The view that ImageBitmap shows: the one it was rendered (or previewed) for while
    // it is that very picture; a picture put there otherwise is taken for the boxes'.
    TView ShownView(const TView& Boxes) const;
    void NoteShownView(const TView& View);
    // Stops a running render and waits for its end, without showing its picture.
    void AbandonRender();

    std::unique_ptr<TProgressBar> FProgress;
    TViewHistory FHistory;
    TWheelNotches FWheel;
    TRenderSession FRender;
    // The view of the render that runs, and the picture that ShownView knows.
    TView FRenderView{};
    TView FShownView{};
    qint64 FShownPicture = 0;
};

extern TForm1* Form1;

// State of the main window, touched on the user-interface thread only (the
// worker writes PixelBuffer while it renders; Term reads it after).
extern std::vector<TGrad> Gradients;
extern QImage ImageBitmap;
extern QPoint DragOffset;
extern TFrBuilder* Builder;
extern std::uint32_t* PixelBuffer;
extern TBitmapInfo BitmapInfo;
