#include "ui/about/frAbout.h"

#include <QEnterEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include "engine/worker/frBuilder.h"
#include "platform/fpu.h"
#include "platform/thread.h"
#include "ui/common/controlFactory.h"
#include "ui/common/devicePixels.h"
#include "ui/common/guarded.h"
#include "ui/common/picture.h"
#include "ui/common/placement.h"
#include "ui/common/seams.h"
#include "ui/widgets/panel.h"
#include "view/slideshow.h"

TForm3* Form3 = nullptr;

TView SlideView = SequenceStartView;
TGrad SlideGrad;
TFormulaFunc SlideFormula = Mandelbrot2;
std::int32_t SlideIterations = SequenceIterations;
std::int32_t SlideFrame = 0;
const std::array<TColor, 6> SlidePalette = {0x0000FF, 0xFF0000, 0x00FF00,
                                            0x00FFFF, 0xFF00FF, 0xFFFF00};
std::uint32_t* SlidePixelBuffer = nullptr;
TBitmapInfo SlideBitmapInfo;

namespace {

// The running slideshow worker, not owned (it frees itself).
TFrBuilder* SlideBuilder = nullptr;

// The formulas a sequence draws from, by the draw's value: entries 0 to 3, 8 and 9 of
// the formula list.
const std::array<TFormulaFunc, 6> SlideFormulas = {
    Mandelbrot2, Mandelbrot3, Mandelbrot4, Mandelbrot5, BarnsleyMandelbrot1, BarnsleyMandelbrot4};

constexpr TColor Black = 0x000000;
const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);
const QString EMailAddress = QStringLiteral("spiralux@example.org");
const QString Homepage = QStringLiteral("https://example.org/spiralux/");
// Where a picture waits, just above the panel's visible area, before it slides in.
constexpr int SlideStartTop = -232;

QFont SizedFont(const QFont& Base, int PixelSize, bool Italic = false) {
    QFont Font = Base;
    Font.setPixelSize(PixelSize);
    Font.setItalic(Italic);
    return Font;
}

void SetFontColor(QWidget* Label, const QColor& Color) {
    QPalette Colors = Label->palette();
    Colors.setColor(QPalette::WindowText, Color);
    Label->setPalette(Colors);
}

QLabel* NewImage(QWidget* Parent, const char* Name) {
    auto* Image = Named(new QLabel(Parent), Name);
    Image->setGeometry(1, 1, 295, 231);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return Image;
}

// A right-aligned link ending at Right, at least Width wide and wide enough for its text.
TLinkLabel* NewLink(QWidget* Parent, const char* Name, int Right, int Top, int Width,
                    const QString& Text) {
    auto* Link = Named(new TLinkLabel(Text, Parent), Name);
    QFont Font = Link->font();
    Font.setUnderline(true);
    Link->setFont(Font);
    Link->setAlignment(Qt::AlignRight | Qt::AlignTop);
    SetFontColor(Link, Navy);
    const QSize Fit = Link->sizeHint();
    Width = std::max(Width, Fit.width());
    Link->setGeometry(Right - Width, Top, Width, Fit.height());
    return Link;
}

QTimer* NewTimer(QObject* Parent, const char* Name, int Interval) {
    auto* Timer = Named(new QTimer(Parent), Name);
    Timer->setInterval(Interval);
    return Timer;
}

} // namespace

TForm3::TForm3(QWidget* Parent) : QDialog(Parent), FRender(this, SlideBuilder) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(313, 431);
    CreateControls();
    CreateLinks();
    ConnectHandlers();
    SetupAccessibility();
}

TForm3::~TForm3() {
    // Program exit during a render: stop it and wait for its end, showing nothing.
    FRender.StopAndWait();
    ReleaseBuffer(SlidePixelBuffer);
    SlideGrad = TGrad();
}

void TForm3::CreateControls() {
    Panel1 = Named(new TPanel(this, QStringLiteral("Please, wait...")), "Panel1");
    Panel1->setGeometry(8, 8, 297, 233);
    // Image2 is made second so that it lies in front of Image1; the panel clips both.
    Image1 = NewImage(Panel1, "Image1");
    Image2 = NewImage(Panel1, "Image2");

    Label1 = NewLabel(this, "Label1", QPoint(45, 251), QStringLiteral("Spiralux"));
    Label1->setFont(SizedFont(font(), 32, true));
    Label1->adjustSize();
    SetFontColor(Label1, Qt::black);
    Label2 = NewLabel(this, "Label2", QPoint(217, 259), QStringLiteral("Tessen"));
    Label2->setFont(SizedFont(font(), 27));
    Label2->adjustSize();
    SetFontColor(Label2, Qt::black);
    Label3 =
        NewLabel(this, "Label3", QPoint(45, 291), QStringLiteral("by the Spiralux Tessen team"));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->resize(233, Label3->height());
    Label4 = NewLabel(this, "Label4", QPoint(16, 307), QStringLiteral("E-mail"));
    Label6 = NewLabel(this, "Label6", QPoint(16, 323), QStringLiteral("Homepage"));

    Label8 = Named(new QLabel(this), "Label8");
    Label8->setText(QStringLiteral("This program is a much simplified edition of Spiralux, a tool "
                                   "for creating and exploring fractals. The full edition is "
                                   "offered on the author's homepage, ") +
                    Homepage);
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label8->setGeometry(8, 347, 305, 49);
    // The label runs to the window's right edge; the text keeps the same 8 pixels from
    // it as from the left edge, in line with the slideshow's frame above.
    Label8->setContentsMargins(0, 0, 8, 0);

    Button1 = Named(new QPushButton(QStringLiteral("OK"), this), "Button1");
    Button1->setGeometry(109, 398, 105, 25);
    Button1->setDefault(true);

    Timer1 = NewTimer(this, "Timer1", SlideTickMs);
    Timer2 = NewTimer(this, "Timer2", SlideStepMs);
}

void TForm3::CreateLinks() {
    // Both links end at x = 296; a text wider than the label's width grows it to the
    // left.
    Label5 = NewLink(this, "Label5", 296, 307, 80, EMailAddress);
    Label7 = NewLink(this, "Label7", 296, 323, 102, Homepage);
}

void TForm3::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    ConnectGuarded(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
    ConnectGuarded(Timer2, &QTimer::timeout, this, &TForm3::Timer2Timer);
    ConnectGuarded(Label5, &TLinkLabel::OnClick, this, &TForm3::Label5Click);
    ConnectGuarded(Label7, &TLinkLabel::OnClick, this, &TForm3::Label7Click);
    for (TLinkLabel* Link : {Label5, Label7}) {
        ConnectGuarded(Link, &TLinkLabel::OnMouseEnter, this, &TForm3::Label5MouseEnter);
        ConnectGuarded(Link, &TLinkLabel::OnMouseLeave, this, &TForm3::Label5MouseLeave);
    }
}

void TForm3::Timer1Timer(QObject*) {
    if (!Timer1->isActive()) return;
    // A render from before the window was last closed may still run: wait for its end
    // (the timer stays on), so that two slideshow renders never share the buffer.
    if (SlideshowRendering()) return;
    Timer1->stop();
    if (StartsNewSequence(SlideFrame)) {
        StartSequence();
    } else {
        ++SlideFrame;
    }
    StartRender();
}

void TForm3::StartSequence() {
    ReseedSlideRandom();
    const TColor Inner1 = SlidePalette.at(RandomBelowSeam(6));
    const TColor Inner2 = SlidePalette.at(RandomBelowSeam(6));
    SlideGrad.Positions = {0.0L, 0.5L, 0.99L, 1.0L};
    SlideGrad.Colors = {Black, Inner1, Inner2, Black};
    SlideFormula = SlideFormulas.at(RandomBelowSeam(6));
    SlideView = SequenceStartView;
    SlideFrame = 0;
    SlideIterations = SequenceIterations;
}

void TForm3::StartRender() {
    // At the picture's size in device pixels, to be shown 1:1.
    const QSize Pixels = ToDevicePixels(Image1->size(), Image1->devicePixelRatioF());
    PrepareBuffer(Pixels.width(), Pixels.height(), SlidePixelBuffer, SlideBitmapInfo);
    // No progress bar: the worker never waits for this thread while it renders.
    // When no thread can start, the slideshow rests (Waiting, with the timer off) until
    // the window is opened again.
    FRender.Start(std::make_unique<TFrBuilder>(true, SlidePixelBuffer, SlideBitmapInfo,
                                               CopyGrad(SlideGrad), SlideFormula, nullptr,
                                               SlideIterations, SlideView.X.Min, SlideView.X.Max,
                                               SlideView.Y.Min, SlideView.Y.Max, 0.0L, 0.0L),
                  [this](TThread* Sender) { Term(Sender); });
}

void TForm3::Term(TThread*) {
    const std::int32_t W = SlideBitmapInfo.biWidth;
    const std::int32_t H = SlideBitmapInfo.biHeight;
    ReseedSlideRandom();
    std::optional<TPixelPlace> Place = ChooseBrightPixel(SlidePixelBuffer, W, H, RandomBelowSeam);
    QImage Picture = PictureOfBuffer(SlidePixelBuffer, SlideBitmapInfo);
    Picture.setDevicePixelRatio(Image1->devicePixelRatioF());
    Image2->setPixmap(QPixmap::fromImage(Picture));
    if (Place) {
        try {
            // The chosen place is a pixel of the picture as rendered, in device pixels.
            SlideView = FpuChecked([&] { return NextSlideView(SlideView, *Place, W, H); });
        } catch (const EMathError&) {
            Place.reset();
        }
    }
    // Nothing bright to zoom into (or no representable view there): the next tick
    // starts a new sequence; this picture still slides in.
    if (!Place) SlideFrame = NewSequenceFrame;
    SlideIterations += IterationsPerSlide;
    Timer2->start();
}

void TForm3::Timer2Timer(QObject*) {
    if (!Timer2->isActive()) return;
    if (Image2->y() < 5) {
        Image2->move(Image2->x(), Image2->y() + SlideStepPixels);
        return;
    }
    Image2->move(Image2->x(), SlideStartTop);
    Timer2->stop();
    Timer1->start();
    Image1->setPixmap(Image2->pixmap());
}

void TForm3::Label5Click(QObject*) {
    OpenUrlSeam(QUrl(QStringLiteral("mailto:") + EMailAddress));
}

void TForm3::Label7Click(QObject*) {
    OpenUrlSeam(QUrl(Homepage));
}

void TForm3::Label5MouseEnter(QObject* Sender) {
    if (auto* Link = qobject_cast<QLabel*>(Sender)) SetFontColor(Link, Blue);
}

void TForm3::Label5MouseLeave(QObject* Sender) {
    if (auto* Link = qobject_cast<QLabel*>(Sender)) SetFontColor(Link, Navy);
}

void TForm3::showEvent(QShowEvent* Event) {
    if (!Event->spontaneous()) {
        CentreOnParentWindow(this);
        KeepDialogWhole(this);
    }
    QDialog::showEvent(Event);
}

void TForm3::hideEvent(QHideEvent* Event) {
    QDialog::hideEvent(Event);
    if (!Event->spontaneous()) EndSlideshow();
}

// The window has closed: nothing starts or slides in any more. A slide in progress is
// cut short, its picture becoming the one shown at the next opening; a render in
// progress finishes unseen.
void TForm3::EndSlideshow() {
    Timer1->stop();
    if (Timer2->isActive()) {
        Timer2->stop();
        Image2->move(Image2->x(), SlideStartTop);
        Image1->setPixmap(Image2->pixmap());
    }
    FRender.IgnoreEnd();
}

bool SlideshowRendering() {
    return SlideBuilder != nullptr;
}
