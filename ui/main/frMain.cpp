#include "ui/main/frMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include "engine/formulas/formulaCatalogue.h"
#include "engine/formulas/formulas.h"
#include "engine/worker/frBuilder.h"
#include "platform/numbers.h"
#include "platform/thread.h"
#include "ui/about/frAbout.h"
#include "ui/common/controlFactory.h"
#include "ui/common/guarded.h"
#include "ui/common/picture.h"
#include "ui/common/placement.h"
#include "ui/common/renderSession.h"
#include "ui/common/seams.h"
#include "ui/common/unreadableBox.h"
#include "ui/main/renderTiming.h"
#include "ui/main/viewBoxes.h"
#include "ui/widgets/glyphs.h"
#include "ui/widgets/groupBoxStyle.h"
#include "ui/widgets/ownerDrawnItems.h"
#include "ui/widgets/pageScroller.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/wheelGuard.h"
#include "view/slideshow.h"

TForm1* Form1 = nullptr;
std::vector<TGrad> Gradients;
QImage ImageBitmap;
QPoint DragOffset;
TFrBuilder* Builder = nullptr;
std::uint32_t* PixelBuffer = nullptr;
TBitmapInfo BitmapInfo;

namespace {

constexpr int SideColumnWidth = 171;
// The largest window side, in device pixels, whose picture, buffer and backing store the
// program can still allocate side by side; a larger window could not even be painted.
constexpr int MaxWindowSide = 8192;

// The worker reports rows to the Qt progress bar through this adapter.
class TQtProgressBar : public TProgressBar {
  public:
    explicit TQtProgressBar(QProgressBar* Bar) : FBar(Bar) {}
    // setValue repaints the bar at once whenever it grows by a pixel, at a cost of the
    // order of a row's; with updates held back, the rows of one hand-off share one paint
    // from the event loop.
    void SetPosition(int Position) override {
        FBar->setUpdatesEnabled(false);
        FBar->setValue(Position);
        FBar->setUpdatesEnabled(true);
    }

  private:
    QProgressBar* FBar;
};

QToolButton* NewSpeedButton(QWidget* Parent, const char* Name, int Left, const QIcon& Glyph) {
    auto* Button = Named(new QToolButton(Parent), Name, QRect(Left, 105, 23, 22));
    Button->setAutoRaise(true);
    Button->setIcon(Glyph);
    Button->setIconSize(QSize(16, 16));
    return Button;
}

} // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent), FRender(this, Builder) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Spiralux Tessen 1.0"));
    setFont(WindowFont());
    if (PlatformPlacesWindows()) move(194, 115);
    resize(667, 447);
    const int MaxSide = static_cast<int>(MaxWindowSide / std::max(devicePixelRatioF(), 1.0));
    setMaximumSize(MaxSide, MaxSide);
    CreateControls();
    FProgress = std::make_unique<TQtProgressBar>(ProgressBar1);
    FormCreate(this);
    ConnectHandlers();
    SetupNavigation();
    SetupWheel();
    SetupKeys();
    SetupTooltips();
    SetupGradientPicker();
    SetupAccessibility();
}

TForm1::~TForm1() {
    AbandonRender();
    FormDestroy(this);
}

void TForm1::CreateControls() {
    Panel1 = Named(new TPanel(this, QStringLiteral("Click Start button to build fractal")),
                   "Panel1", QRect(5, 5, 488, 437));
    PaintBox1 = Named(new TPaintBox(Panel1), "PaintBox1", QRect(1, 1, 486, 435));
    PaintBox1->DevicePixels = true;

    PageScroller1 = Named(new TPageScroller(this), "PageScroller1", QRect(495, 5, 171, 442));
    Panel2 = Named(new QWidget, "Panel2", QRect(0, 0, 171, 442));
    PageScroller1->SetControl(Panel2);

    GroupBox1 = NewGroupBox(Panel2, "GroupBox1", QRect(5, 0, 166, 71), "Process");
    SpeedButton1 = NewButton(GroupBox1, "SpeedButton1", QRect(10, 15, 66, 22), "Start");
    SpeedButton2 = NewButton(GroupBox1, "SpeedButton2", QRect(90, 15, 66, 22), "Stop");
    SpeedButton2->setEnabled(false);
    ProgressBar1 = Named(new QProgressBar(GroupBox1), "ProgressBar1", QRect(10, 45, 146, 17));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    GroupBox2 = NewGroupBox(Panel2, "GroupBox2", QRect(5, 75, 166, 136), "Parameters");
    Label1 = NewLabel(GroupBox2, "Label1", QPoint(10, 20), "X:");
    Edit1 = NewEdit(GroupBox2, "Edit1", QRect(25, 17, 56, 22), "-2");
    Edit2 = NewEdit(GroupBox2, "Edit2", QRect(100, 17, 56, 22), "2");
    Label2 = NewLabel(GroupBox2, "Label2", QPoint(10, 50), "Y:");
    Edit3 = NewEdit(GroupBox2, "Edit3", QRect(25, 47, 56, 22), "-2");
    Edit4 = NewEdit(GroupBox2, "Edit4", QRect(100, 47, 56, 22), "2");
    Label11 = NewLabel(GroupBox2, "Label11", QPoint(10, 80), "Iterations:");
    Edit9 = NewEdit(GroupBox2, "Edit9", QRect(100, 77, 56, 22), "100");
    SpeedButton3 = NewSpeedButton(GroupBox2, "SpeedButton3", 10, ArrowGlyph(TArrow::Left));
    SpeedButton4 = NewSpeedButton(GroupBox2, "SpeedButton4", 35, ArrowGlyph(TArrow::Right));
    SpeedButton5 = NewSpeedButton(GroupBox2, "SpeedButton5", 60, ArrowGlyph(TArrow::Up));
    SpeedButton6 = NewSpeedButton(GroupBox2, "SpeedButton6", 85, ArrowGlyph(TArrow::Down));
    SpeedButton7 = NewSpeedButton(GroupBox2, "SpeedButton7", 110, MagnifierGlyph(true));
    SpeedButton8 = NewSpeedButton(GroupBox2, "SpeedButton8", 135, MagnifierGlyph(false));

    GroupBox3 = NewGroupBox(Panel2, "GroupBox3", QRect(5, 215, 166, 81), "Gradient");
    ComboBox1 = Named(new QComboBox(GroupBox3), "ComboBox1", QRect(10, 20, 146, 22));
    SpeedButton9 = NewButton(GroupBox3, "SpeedButton9", QRect(10, 50, 66, 22), "Edit...");
    SpeedButton10 = NewButton(GroupBox3, "SpeedButton10", QRect(90, 50, 66, 22), "New...");

    GroupBox4 = NewGroupBox(Panel2, "GroupBox4", QRect(5, 296, 166, 85), "Function");
    ComboBox2 = Named(new QComboBox(GroupBox4), "ComboBox2", QRect(10, 20, 145, 22));
    for (const TFormulaEntry& Entry : FormulaCatalogue)
        ComboBox2->addItem(QString::fromLatin1(Entry.Caption));
    ComboBox2->setMaxVisibleItems(static_cast<int>(FormulaCount));
    WheelOnlyWithFocus(ComboBox1);
    WheelOnlyWithFocus(ComboBox2);
    QFont Subscript = font();
    Subscript.setPixelSize(9);
    Label5 = NewLabel(GroupBox4, "Label5", QPoint(10, 55), "x");
    Label6 = NewLabel(GroupBox4, "Label6", QPoint(17, 60), "0");
    Label6->setFont(Subscript);
    Label6->adjustSize();
    Label7 = NewLabel(GroupBox4, "Label7", QPoint(25, 55), "=");
    Edit7 = NewEdit(GroupBox4, "Edit7", QRect(35, 51, 41, 22), "0");
    Label8 = NewLabel(GroupBox4, "Label8", QPoint(90, 55), "y");
    Label9 = NewLabel(GroupBox4, "Label9", QPoint(97, 60), "0");
    Label9->setFont(Subscript);
    Label9->adjustSize();
    Label10 = NewLabel(GroupBox4, "Label10", QPoint(105, 55), "=");
    Edit8 = NewEdit(GroupBox4, "Edit8", QRect(115, 51, 41, 22), "0");

    GroupBox5 = NewGroupBox(Panel2, "GroupBox5", QRect(5, 384, 166, 46), "Help");
    Button2 = NewButton(GroupBox5, "Button2", QRect(10, 15, 66, 22), "Help");
    Button1 = NewButton(GroupBox5, "Button1", QRect(90, 15, 66, 22), "About");
}

void TForm1::ConnectHandlers() {
    ConnectGuarded(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    ConnectGuarded(SpeedButton2, &QPushButton::clicked, this, &TForm1::SpeedButton2Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    PaintBox1->OnPaint = [this](QPainter& Canvas) { PaintBox1Paint(PaintBox1, Canvas); };
}

void TForm1::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // Panel1 follows all four edges; the side column keeps its width along the right.
    Panel1->setGeometry(5, 5, std::max(0, width() - 179), std::max(0, height() - 10));
    PaintBox1->setGeometry(Panel1->contentsRect());
    LayoutSideColumn();
}

void TForm1::LayoutSideColumn() {
    PageScroller1->setGeometry(width() - SideColumnWidth - 1, 5, SideColumnWidth,
                               std::max(0, height() - 5));
}

// Placed (and sized) before it shows, so that the first render has the final size.
void TForm1::setVisible(bool Visible) {
    if (Visible && !isVisible()) FitIntoAvailableArea(this, true);
    QWidget::setVisible(Visible);
}

void TForm1::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (!Event->spontaneous()) Guarded(this, [&] { FormShow(this); });
}

TView TForm1::ShownView(const TView& Boxes) const {
    if (ImageBitmap.isNull() || ImageBitmap.cacheKey() != FShownPicture) return Boxes;
    return FShownView;
}

void TForm1::NoteShownView(const TView& View) {
    FShownPicture = ImageBitmap.cacheKey();
    FShownView = View;
}

bool TForm1::Rendering() const {
    return FRender.Running();
}

void TForm1::FormCreate(QObject*) {
    ImageBitmap = QImage();
    Gradients = BuiltInGradients();
    FillEmptyItems(ComboBox1, Gradients.size());
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
}

void TForm1::FormShow(QObject*) {
    SpeedButton1Click(nullptr);
}

namespace {

// Reads the iteration limit; the routines take it unsigned, so a negative limit is
// refused rather than passed on as a huge count.
std::int32_t ReadIterations(const QLineEdit* Edit) {
    return ReadBox(Edit, [](const std::string& Text) {
        std::int32_t Iterations = StrToInt(Text);
        if (Iterations < 0) throw EConvertError("'" + Text + "' is not a valid iteration count");
        return Iterations;
    });
}

} // namespace

void TForm1::SpeedButton1Click(QObject*) {
    if (!SpeedButton1->isEnabled()) return;
    // Stop first: a focused Start then hands its focus straight to Stop, before Start,
    // disabled, would pass it on to the next control.
    SpeedButton2->setEnabled(true);
    SpeedButton1->setEnabled(false);
    try {
        DragOffset = QPoint(0, 0);
        const QSize Pixels = PaintBox1->PixelSize();
        PrepareBuffer(Pixels.width(), Pixels.height(), PixelBuffer, BitmapInfo);
        ProgressBar1->setMaximum(std::max(BitmapInfo.biHeight, 1));
        TFormulaFunc Formula = Formulas.at(static_cast<std::size_t>(ComboBox2->currentIndex()));
        const TGrad& Grad = Gradients.at(static_cast<std::size_t>(ComboBox1->currentIndex()));
        std::int32_t Iterations = ReadIterations(Edit9);
        const TView View = ReadView(ViewBoxes());
        long double X0 = ReadCoordinate(Edit7);
        long double Y0 = ReadCoordinate(Edit8);
        auto Worker = std::make_unique<TFrBuilder>(true, PixelBuffer, BitmapInfo, CopyGrad(Grad),
                                                   Formula, FProgress.get(), Iterations, View.X.Min,
                                                   View.X.Max, View.Y.Min, View.Y.Max, X0, Y0);
        NoteRenderStart();
        FRender.Start(std::move(Worker), [this](TThread* Sender) { Term(Sender); });
        FRenderView = View;
    } catch (...) {
        // Nothing stays half-started: a worker that could not run is gone already.
        SpeedButton1->setEnabled(true);
        SpeedButton2->setEnabled(false);
        throw;
    }
    RecordView();
}

void TForm1::SpeedButton2Click(QObject*) {
    FRender.Stop();
}

void TForm1::Term(TThread*) {
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(false);
    ProgressBar1->setValue(0);
    // A render stopped for a newer view is not shown: the preview stays until that one ends.
    if (FRender.StartQueued()) return;
    // A picture that cannot be allocated throws here and leaves the old one shown.
    ImageBitmap = PictureOfBuffer(PixelBuffer, BitmapInfo);
    NoteShownView(FRenderView);
    PaintBox1->update();
    NoteRenderEnd(BitmapInfo.biWidth, BitmapInfo.biHeight);
}

void TForm1::PaintBox1Paint(QObject*, QPainter& Canvas) {
    // In device pixels, as the canvas is. Integer division truncates toward zero: an odd
    // excess is clipped right and bottom.
    const QSize Area = PaintBox1->PixelSize();
    const int X = (Area.width() - ImageBitmap.width()) / 2 + DragOffset.x();
    const int Y = (Area.height() - ImageBitmap.height()) / 2 + DragOffset.y();
    Canvas.drawImage(X, Y, ImageBitmap);
}

void TForm1::Button2Click(QObject*) {
    const QString HelpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/readme.txt");
    // A missing help file is not reported.
    if (QFileInfo::exists(HelpFile)) OpenUrlSeam(QUrl::fromLocalFile(HelpFile));
}

void TForm1::FormDestroy(QObject*) {
    ImageBitmap = QImage();
    ReleaseBuffer(PixelBuffer);
    Gradients.clear();
}

void TForm1::AbandonRender() {
    // The picture is never shown.
    FRender.StopAndWait();
}

void TForm1::Button1Click(QObject*) {
    SlideFrame = NewSequenceFrame;
    Form3->Timer1->start();
    Form3->exec();
    Form3->Timer1->stop();
}
