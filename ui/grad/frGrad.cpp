#include "ui/grad/frGrad.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "platform/fpu.h"
#include "platform/numbers.h"
#include "ui/common/controlFactory.h"
#include "ui/common/gradientStrip.h"
#include "ui/common/guarded.h"
#include "ui/common/placement.h"
#include "ui/grad/markerStrip.h"
#include "ui/widgets/colorDialog.h"
#include "ui/widgets/linkLabel.h"
#include "ui/widgets/ownerDrawnItems.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/shape.h"
#include "ui/common/textContrast.h"

TForm2* Form2 = nullptr;
std::vector<TGrad> EditorGradients;
std::int32_t SelectedStop = -1;
std::int32_t HoverStop = -1;
bool StopDragging = false;

namespace {

constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clNavy = 0x800000;

// Whether MarkStopsForRepaint's marks are on their way.
bool RepaintPosted = false;

int StopCount(const TGrad* Grad) {
    return Grad ? static_cast<int>(Grad->Positions.size()) : 0;
}

// Each channel is the truncated mean of the two colours' channels.
TColor MeanColor(TColor A, TColor B) {
    TColor Mean = 0;
    for (int Shift = 0; Shift <= 16; Shift += 8)
        Mean |= ((((A >> Shift) & 0xFF) + ((B >> Shift) & 0xFF)) / 2) << Shift;
    return Mean;
}

// Room for one more element. The room grows by half at a time: room for exactly one
// more would copy every stop at each Add.
template <class T> void MakeRoomForOne(std::vector<T>& Items) {
    if (Items.size() == Items.capacity()) Items.reserve(Items.size() + Items.size() / 2 + 1);
}

QString SwatchText(TColor Color) {
    return QString::asprintf("#%02X%02X%02X", Color & 0xFF, (Color >> 8) & 0xFF,
                             (Color >> 16) & 0xFF);
}

QString PositionText(long double Position) {
    return QString::fromStdString(FormatFixed2(Position * 100));
}

} // namespace

TForm2::TForm2(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Gradient Nimbrel"));
    // Close only: the editor has a fixed size, and is modal.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(478, 250);
    SelectedStop = -1;
    HoverStop = -1;
    StopDragging = false;
    RepaintPosted = false;
    EditorGradients.clear();
    CreateControls();
    ConnectHandlers();
    SetupAccessibility();
}

TForm2::~TForm2() {
    EditorGradients.clear();
}

void TForm2::CreateControls() {
    ListBox1 = Named(new TStripView<QListWidget>(this), "ListBox1", QRect(5, 5, 356, 116));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new TOwnerDrawDelegate(
        ListBox1, 24, [this](QPainter& Canvas, int Index, const QRect& Rect) {
            ListBox1DrawItem(Canvas, Index, Rect);
        }));
    Button1 = NewButton(this, "Button1", QRect(365, 5, 106, 25), "New");
    Button2 = NewButton(this, "Button2", QRect(365, 35, 106, 25), "Delete");
    Button2->setEnabled(false);

    Panel1 = Named(new TPanel(this), "Panel1", QRect(5, 130, 466, 41));
    PaintBox1 = Named(new TPaintBox(Panel1), "PaintBox1", Panel1->contentsRect());
    PaintBox2 = Named(new TMarkerStrip(this), "PaintBox2", QRect(1, 170, 474, 11));

    Label1 = NewLabel(this, "Label1", QPoint(10, 195), "Position:");
    Edit1 = Named(new QLineEdit(this), "Edit1", QRect(55, 190, 76, 22));
    Edit1->setReadOnly(true);
    Label5 = NewLabel(this, "Label5", QPoint(135, 195), "%");
    Label3 = NewLabel(this, "Label3", QPoint(10, 225), "Color:");

    // The swatch: a white panel with a single border whose bevel shows it as a button.
    Panel2 = Named(new TPanel(this), "Panel2", QRect(55, 220, 76, 22));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Plain);
    Panel2->setLineWidth(1);
    QPalette White = Panel2->palette();
    White.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(White);
    Panel2->setAutoFillBackground(true);
    Shape1 = Named(new TShape(Panel2), "Shape1", Panel2->contentsRect());
    Shape1->PenColor = Qt::white;
    Label4 = Named(new TLinkLabel(QString(), Panel2), "Label4", Panel2->contentsRect());
    Label4->ActsAsButton = true;
    Label4->setAlignment(Qt::AlignCenter);
    Label4->hide();

    Button7 = NewButton(this, "Button7", QRect(255, 190, 106, 25), "Add");
    Button8 = NewButton(this, "Button8", QRect(255, 220, 106, 25), "Delete");
    Button8->setEnabled(false);
    Button5 = NewButton(this, "Button5", QRect(365, 190, 105, 25), "OK");
    Button5->setDefault(true);
    Button6 = NewButton(this, "Button6", QRect(365, 220, 105, 25), "Cancel");
    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
}

void TForm2::ConnectHandlers() {
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    ConnectGuarded(Button7, &QPushButton::clicked, this, &TForm2::Button7Click);
    ConnectGuarded(Button8, &QPushButton::clicked, this, &TForm2::Button8Click);
    // Esc rejects as well: QDialog maps it to reject().
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    // The editor's own changes of the current row block these signals, so this is the
    // user picking a gradient by mouse or keyboard.
    ConnectGuarded(ListBox1, &QListWidget::currentRowChanged, this, &TForm2::ListBox1Click);
    // textChanged fires only for a real change, so setting the same text again is none.
    ConnectGuarded(Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    ConnectGuarded(Label4, &TLinkLabel::OnMouseEnter, this, &TForm2::Label4MouseEnter);
    ConnectGuarded(Label4, &TLinkLabel::OnMouseLeave, this, &TForm2::Label4MouseLeave);
    ConnectGuarded(Label4, &TLinkLabel::OnMouseDown, this, &TForm2::Label4MouseDown);
    ConnectGuarded(Label4, &TLinkLabel::OnMouseUp, this, &TForm2::Label4MouseUp);
    ConnectGuarded(Label4, &TLinkLabel::OnClick, this, &TForm2::Label4Click);

    PaintBox1->OnPaint = [this](QPainter& Canvas) { PaintBox1Paint(PaintBox1, Canvas); };
    PaintBox2->OnDrawMarkers = [this] { PaintBox2Paint(PaintBox2); };
    ConnectGuarded(PaintBox2, &TPaintBox::OnMouseDown, this, &TForm2::PaintBox2MouseDown);
    ConnectGuarded(PaintBox2, &TPaintBox::OnMouseMove, this, &TForm2::PaintBox2MouseMove);
    ConnectGuarded(PaintBox2, &TPaintBox::OnMouseUp, this, &TForm2::PaintBox2MouseUp);
}

void TForm2::showEvent(QShowEvent* Event) {
    if (!Event->spontaneous()) {
        CentreOnParentWindow(this);
        KeepDialogWhole(this);
    }
    QDialog::showEvent(Event);
}

TGrad* TForm2::CurrentGrad() const {
    const int Row = ListBox1->currentRow();
    if (Row < 0 || Row >= static_cast<int>(EditorGradients.size())) return nullptr;
    return &EditorGradients[static_cast<std::size_t>(Row)];
}

int TForm2::StopToX(long double Position) const {
    // rint rounds halves to the even neighbour, as nearbyint does, without saving and
    // restoring the whole FPU state: with thousands of stops every paint and hit test
    // rounds thousands of positions. The inexact flag it may raise is no fault.
    return static_cast<int>(std::rint(Position * PaintBox1->width())) + 4;
}

int TForm2::StopAtX(int X) const {
    const TGrad* Grad = CurrentGrad();
    for (int I = 0; I < StopCount(Grad); ++I) {
        const int C = StopToX(Grad->Positions[static_cast<std::size_t>(I)]);
        if (C - 4 < X && X < C + 4) return I;
    }
    return -1;
}

// Only the current gradient's strip can have changed.
QRect TForm2::CurrentStripRect() const {
    QListWidgetItem* Item = ListBox1->currentItem();
    return Item ? ListBox1->visualItemRect(Item) : ListBox1->viewport()->rect();
}

void TForm2::InvalidateCurrentStrip() {
    ListBox1->viewport()->update(CurrentStripRect());
}

// The strips and markers are marked once the input queued behind this event has been
// handled: a button repaints itself at once when pressed, and with it everything marked
// so far, so marks made at each of a thousand queued clicks would paint a thousand times.
// The marker picture is due at once, so that whatever paints the strip meanwhile draws
// the stops as they are.
void TForm2::MarkStopsForRepaint() {
    PaintBox2->MarkDue();
    if (RepaintPosted) return;
    RepaintPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            RepaintPosted = false;
            InvalidateCurrentStrip();
            PaintBox1->update();
            PaintBox2->Invalidate();
        },
        Qt::QueuedConnection);
}

void TForm2::RepaintAllNow() {
    ListBox1->viewport()->repaint(CurrentStripRect());
    PaintBox1->repaint();
    PaintBox2->RepaintNow();
}

void TForm2::ListBox1DrawItem(QPainter& Canvas, int Index, const QRect& Rect) {
    if (Index < 0 || Index >= static_cast<int>(EditorGradients.size())) return;
    DrawGradientStrip(Canvas, EditorGradients[static_cast<std::size_t>(Index)], Rect);
}

void TForm2::PaintBox1Paint(QObject*, QPainter& Canvas) {
    if (const TGrad* Grad = CurrentGrad()) DrawGradientStrip(Canvas, *Grad, PaintBox1->rect());
}

void TForm2::PaintBox2Paint(QObject*) {
    const TGrad* Grad = CurrentGrad();
    for (int I = 0; I < StopCount(Grad); ++I) {
        const int X = StopToX(Grad->Positions[static_cast<std::size_t>(I)]);
        PaintBox2->DrawMarker(X, I == SelectedStop ? clBlack : clWhite);
    }
}

void TForm2::ListBox1Click(QObject*) {
    SelectedStop = -1;
    HoverStop = -1;
    SetEditText(Edit1, QString());
    Label4->hide();
    Shape1->BrushColor = Qt::white;
    Shape1->PenColor = Qt::white;
    Shape1->update();
    Button8->setEnabled(false);
    Edit1->setReadOnly(true);
    Button2->setEnabled(ListBox1->currentRow() > 1);
    PaintBox1->update();
    PaintBox2->Invalidate();
}

void TForm2::ShowSwatch(TColor Color) {
    Label4->setText(SwatchText(Color));
    // Black or white, so that the text stays readable on every stop colour.
    QPalette Text = Label4->palette();
    Text.setColor(QPalette::WindowText, ReadableTextOn(QColorOf(Color)));
    Label4->setPalette(Text);
    // An unchanged swatch is not marked for repainting (see ShowStop).
    if (Shape1->BrushColor == QColorOf(Color) && Shape1->PenColor == QColorOf(Color)) return;
    Shape1->BrushColor = QColorOf(Color);
    Shape1->PenColor = QColorOf(Color);
    Shape1->update();
}

void TForm2::ShowStop(int Stop) {
    const auto I = static_cast<std::size_t>(Stop);
    Edit1->setReadOnly(Stop == 0 || Stop == StopCount(CurrentGrad()) - 1);
    // For an inner stop the text passes through Edit1Change, which may move the stop.
    // The text shown already, cursor at its start, is not set again: setting it moves the
    // cursor to the end and back, which marks the field for repainting, and a button's
    // press repaints whatever is marked, so each of a thousand queued Adds would paint it.
    const QString Text = PositionText(CurrentGrad()->Positions[I]);
    if (Edit1->text() != Text || Edit1->cursorPosition() != 0 || Edit1->hasSelectedText())
        SetEditText(Edit1, Text);
    ShowSwatch(CurrentGrad()->Colors[I]);
}

void TForm2::ApplySelectionRules() {
    Button8->setEnabled(0 < SelectedStop && SelectedStop < StopCount(CurrentGrad()) - 1);
    Label4->setVisible(SelectedStop >= 0);
}

void TForm2::ReapplySelection() {
    const int N = StopCount(CurrentGrad());
    if (SelectedStop >= N) SelectedStop = N - 1;
    if (HoverStop >= N) HoverStop = -1;
    if (SelectedStop >= 0) ShowStop(SelectedStop);
    ApplySelectionRules();
}

void TForm2::PaintBox2MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int) {
    const TGrad* Grad = CurrentGrad();
    const int Hit = StopAtX(X);
    if (Hit >= 0) {
        // Shown with the field's change, which as a rule repaints the whole strip.
        TMarkerStrip::THold Hold(*PaintBox2);
        if (SelectedStop >= 0)
            PaintBox2->DrawMarker(StopToX(Grad->Positions[static_cast<std::size_t>(SelectedStop)]),
                                  clWhite);
        PaintBox2->DrawMarker(StopToX(Grad->Positions[static_cast<std::size_t>(Hit)]), clBlack);
        SelectedStop = Hit;
        StopDragging = true;
        ShowStop(Hit);
    }
    ApplySelectionRules();
}

void TForm2::PaintBox2MouseMove(QObject*, Qt::KeyboardModifiers, int X, int) {
    TGrad* Grad = CurrentGrad();
    if (!Grad) return;
    auto& P = Grad->Positions;
    if (StopDragging && SelectedStop >= 0) {
        const auto S = static_cast<std::size_t>(SelectedStop);
        // No correction for the 4 that StopToX adds: the marker sits right of the pointer.
        const long double T =
            FpuChecked([&] { return static_cast<long double>(X) / PaintBox1->width(); });
        if (SelectedStop > 0 && SelectedStop < StopCount(Grad) - 1 && P[S - 1] < T && T < P[S + 1])
            P[S] = T;
        PaintBox1->repaint();
        PaintBox2->RepaintNow();
        SetEditText(Edit1, PositionText(P[S]));
        return;
    }
    const int H = StopAtX(X);
    if (H == HoverStop) return;
    if (HoverStop >= 0)
        PaintBox2->DrawMarker(StopToX(P[static_cast<std::size_t>(HoverStop)]),
                              HoverStop == SelectedStop ? clBlack : clWhite);
    if (H >= 0)
        PaintBox2->DrawMarker(StopToX(P[static_cast<std::size_t>(H)]),
                              H == SelectedStop ? clNavy : clSkyBlue);
    HoverStop = H;
}

void TForm2::PaintBox2MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (StopDragging) InvalidateCurrentStrip();
    StopDragging = false;
}

void TForm2::Label4MouseEnter(QObject*) {
    Panel2->setFrameShadow(QFrame::Raised);
}

void TForm2::Label4MouseLeave(QObject*) {
    Panel2->setFrameShadow(QFrame::Plain);
}

void TForm2::Label4MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    Panel2->setFrameShadow(QFrame::Sunken);
}

void TForm2::Label4MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    Panel2->setFrameShadow(QFrame::Raised);
}

void TForm2::Label4Click(QObject*) {
    if (SelectedStop < 0 || SelectedStop >= StopCount(CurrentGrad())) return;
    const auto S = static_cast<std::size_t>(SelectedStop);
    ColorDialog1->Color = QColorOf(CurrentGrad()->Colors[S]);
    if (!ColorDialog1->Execute()) return;
    TColor& Color = CurrentGrad()->Colors[S];
    Color = TColorOf(ColorDialog1->Color);
    PaintBox1->repaint();
    InvalidateCurrentStrip();
    ShowSwatch(Color);
}

void TForm2::Edit1Change(QObject*) {
    if (Edit1->isReadOnly()) return;
    TGrad* Grad = CurrentGrad();
    if (SelectedStop <= 0 || SelectedStop >= StopCount(Grad) - 1) return;
    long double Percent;
    try {
        Percent = StrToFloat(Edit1->text().toStdString());
    } catch (const EConvertError&) {
        // A half-typed or empty field is no error: the stop just stays where it is.
        return;
    }
    const long double V = FpuChecked([&] { return Percent / 100; });
    auto& P = Grad->Positions;
    const auto S = static_cast<std::size_t>(SelectedStop);
    if (P[S - 1] < V && V < P[S + 1]) P[S] = V;
    RepaintAllNow();
}

void TForm2::Button7Click(QObject*) {
    TGrad* Grad = CurrentGrad();
    if (!Grad) return;
    const int N = StopCount(Grad);
    const int K = SelectedStop < 0 ? 1 : SelectedStop == N - 1 ? N - 1 : SelectedStop + 1;
    const auto I = static_cast<std::size_t>(K);
    // The new stop's neighbours are K - 1 and, once the stops above move up, K + 1.
    const long double Position =
        FpuChecked([&] { return (Grad->Positions[I - 1] + Grad->Positions[I]) / 2; });
    const TColor Color = MeanColor(Grad->Colors[I - 1], Grad->Colors[I]);
    // Room in both arrays first keeps them the same length if memory runs out.
    MakeRoomForOne(Grad->Positions);
    MakeRoomForOne(Grad->Colors);
    Grad->Positions.insert(Grad->Positions.begin() + K, Position);
    Grad->Colors.insert(Grad->Colors.begin() + K, Color);
    MarkStopsForRepaint();
    ReapplySelection();
}

void TForm2::Button8Click(QObject*) {
    TGrad* Grad = CurrentGrad();
    if (SelectedStop <= 0 || SelectedStop >= StopCount(Grad) - 1) return;
    Grad->Positions.erase(Grad->Positions.begin() + SelectedStop);
    Grad->Colors.erase(Grad->Colors.begin() + SelectedStop);
    MarkStopsForRepaint();
    ReapplySelection();
}

void TForm2::Button1Click(QObject*) {
    const TGrad* Grad = CurrentGrad();
    if (!Grad) return;
    TGrad Copy = CopyGrad(*Grad);
    EditorGradients.push_back(std::move(Copy));
    // The copy has the same stops, so the selection, the field and the swatch stay valid.
    QSignalBlocker Quiet(ListBox1);
    ListBox1->addItem(QString());
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TForm2::Button2Click(QObject*) {
    const int K = ListBox1->currentRow();
    if (K <= 1 || K >= static_cast<int>(EditorGradients.size())) return;
    EditorGradients.erase(EditorGradients.begin() + K);
    {
        QSignalBlocker Quiet(ListBox1);
        delete ListBox1->takeItem(K);
        ListBox1->setCurrentRow(K - 1);
    }
    ListBox1Click(nullptr);
}
