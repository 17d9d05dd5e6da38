#pragma once

#include <QDialog>
#include <QLabel>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "ui/common/renderSession.h"
#include "ui/widgets/linkLabel.h"
#include "view/view.h"

class QHideEvent;
class QShowEvent;
class QTimer;
class QPushButton;
class TFrBuilder;
class TPanel;
class TThread;

// The About window: product name, credit, links, note and the zoom slideshow.
class TForm3 : public QDialog {
  public:
    explicit TForm3(QWidget* Parent = nullptr);
    // Stops a slideshow render that still runs and waits for its end.
    ~TForm3() override;

    void Timer1Timer(QObject* Sender);
    void Term(TThread* Sender);
    void Timer2Timer(QObject* Sender);
    void Label5Click(QObject* Sender);
    void Label7Click(QObject* Sender);
    void Label5MouseEnter(QObject* Sender);
    void Label5MouseLeave(QObject* Sender);

    TPanel* Panel1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    TLinkLabel* Label5;
    QLabel* Label6;
    TLinkLabel* Label7;
    QLabel* Label8;
    QPushButton* Button1;
    QTimer* Timer1;
    QTimer* Timer2;

  protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

  private:
    void CreateControls();
    void CreateLinks();
    void ConnectHandlers();
    // What screen readers and keyboard users need: accessible names, tooltips mirrored as
    // descriptions, a Tab order in reading order, a visible focus and keys for the
    // controls the mouse works. The last step of construction.
    void SetupAccessibility();
    void StartSequence();
    void StartRender();
    void EndSlideshow();

    TRenderSession FRender;
};

extern TForm3* Form3;

// Slideshow state, touched on the user-interface thread only (the worker writes
// SlidePixelBuffer while it renders; Term reads it after).
extern TView SlideView;
extern TGrad SlideGrad;
extern TFormulaFunc SlideFormula;
extern std::int32_t SlideIterations;
// Pictures started in the current sequence after its first; compared as unsigned.
extern std::int32_t SlideFrame;
extern const std::array<TColor, 6> SlidePalette;
extern std::uint32_t* SlidePixelBuffer;
extern TBitmapInfo SlideBitmapInfo;

// Whether a slideshow worker exists (from its start until its end has been noted).
bool SlideshowRendering();
