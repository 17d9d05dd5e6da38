#pragma once

#include <QDialog>
#include <QLabel>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/formulas/formulas.h"
#include "engine/render/gradient.h"
#include "engine/render/pixelbuffer.h"
#include "ui/common/renderSession.h"
#include "ui/widgets/linkLabel.h"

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

// The view of the next slideshow picture, as the main window's view boxes hold theirs.
struct TSlideView {
    long double XMin;
    long double XMax;
    long double YMin;
    long double YMax;
};

// Slideshow state, touched on the user-interface thread only (the worker writes
// SlidePixelBuffer while it renders; Term reads it after).
extern TSlideView SlideView;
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

// A random integer in 0 .. Below - 1 (Below > 0). Replaceable so that tests can choose
// the draws; the default draws from a generator that ReseedSlideRandom seeds.
extern std::function<std::uint32_t(std::uint32_t Below)> RandomBelowSeam;
// Seeds the default generator from the high-resolution clock.
void ReseedSlideRandom();

// A pixel of a picture: column X, row Y counted from the top.
struct TPixelPlace {
    std::int32_t X;
    std::int32_t Y;
    bool operator==(const TPixelPlace&) const = default;
};

// Whether one of the pixel's red, green and blue components exceeds 180.
bool IsBrightPixel(std::uint32_t Pixel);

// Picks a random bright pixel of a bottom-up W x H buffer: at most W x H random draws
// of a place, then one uniform draw among all bright pixels in reading order. None when
// the picture has no bright pixel.
std::optional<TPixelPlace> ChooseBrightPixel(const std::uint32_t* Bits, std::int32_t W,
                                             std::int32_t H);

// The view a third of View's size in each direction, centred on the point sampled for
// pixel Place of a W x H picture of View.
TSlideView NextSlideView(const TSlideView& View, TPixelPlace Place, std::int32_t W, std::int32_t H);
