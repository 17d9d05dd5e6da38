#include "ui/about/frAbout.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <deque>
#include <random>
#include <vector>

#include "engine/formulas/formulas.h"
#include "platform/thread.h"
#include "tests/support/fixture.h"
#include "tests/support/placedOver.h"
#include "ui/app/application.h"
#include "ui/common/seams.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"
#include "view/slideshow.h"

namespace {

constexpr int PictureWidth = 295;
constexpr int PictureHeight = 231;
constexpr TView FullView = {{-2.0L, 2.0L}, {-2.0L, 2.0L}};

struct TDraw {
    std::uint32_t Below;
    std::uint32_t Value;
};

void ExpectView(const TView& Actual, const TView& Expected) {
    EXPECT_EQ(Actual.X.Min, Expected.X.Min);
    EXPECT_EQ(Actual.X.Max, Expected.X.Max);
    EXPECT_EQ(Actual.Y.Min, Expected.Y.Min);
    EXPECT_EQ(Actual.Y.Max, Expected.Y.Max);
}

bool IsBright(QRgb Pixel) {
    return qRed(Pixel) > 180 || qGreen(Pixel) > 180 || qBlue(Pixel) > 180;
}

QImage Picture(const QLabel* Image) {
    return Image->pixmap().toImage();
}

// Buffer value of picture pixel (X, Y) counted from the top of a bottom-up buffer.
std::uint32_t& BufferPixel(std::int32_t X, std::int32_t Y) {
    return SlidePixelBuffer[static_cast<std::size_t>(SlideBitmapInfo.biHeight - 1 - Y) *
                                static_cast<std::size_t>(SlideBitmapInfo.biWidth) +
                            static_cast<std::size_t>(X)];
}

} // namespace

// The slideshow driven tick by tick: the timers never fire on their own, the test calls
// the handlers in their place, and the random draws come from a script (then from a
// fixed seed), each draw logged.
class AboutTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        SavedRandom = RandomBelowSeam;
        RandomBelowSeam = [this](std::uint32_t Below) {
            std::uint32_t Value = 0;
            if (!Script.empty()) {
                Value = Script.front();
                Script.pop_front();
            } else {
                Value = std::uniform_int_distribution<std::uint32_t>(0, Below - 1)(Fallback);
            }
            Draws.push_back({Below, Value});
            return Value;
        };
        Form3->Timer1->setInterval(NeverMs);
        Form3->Timer2->setInterval(NeverMs);
    }
    void TearDown() override {
        UiTest::TearDown();
        RandomBelowSeam = SavedRandom;
    }

    // One Timer1 tick from the Waiting state, then the render's end.
    void TickAndRender() {
        Form3->Timer1->start();
        Form3->Timer1Timer(Form3->Timer1);
        ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
    }
    // Timer2 ticks until the slide has handed over to Timer1.
    void FinishSlide() {
        for (int Tick = 0; Tick < 10 && Form3->Timer2->isActive(); ++Tick)
            Form3->Timer2Timer(Form3->Timer2);
        ASSERT_FALSE(Form3->Timer2->isActive());
    }
    // A picture-sized buffer of one colour, as if a render had just written it.
    static void FillSlideBuffer(std::uint32_t Pixel) {
        PrepareBuffer(PictureWidth, PictureHeight, SlidePixelBuffer, SlideBitmapInfo);
        std::fill_n(SlidePixelBuffer, PictureWidth * PictureHeight, Pixel);
    }
    // The pixel place of the last draw pair of Term's random search.
    TPixelPlace LastDrawnPlace() const {
        EXPECT_GE(Draws.size(), 2u);
        const TDraw& X = Draws[Draws.size() - 2];
        const TDraw& Y = Draws.back();
        EXPECT_EQ(X.Below, static_cast<std::uint32_t>(PictureWidth));
        EXPECT_EQ(Y.Below, static_cast<std::uint32_t>(PictureHeight));
        return {static_cast<std::int32_t>(X.Value), static_cast<std::int32_t>(Y.Value)};
    }

    static constexpr int NeverMs = 3600000;
    std::function<std::uint32_t(std::uint32_t)> SavedRandom;
    std::deque<std::uint32_t> Script;
    std::vector<TDraw> Draws;
    std::mt19937 Fallback{12345};
};

TEST_F(AboutTest, WindowHasItsDesignedLayout) {
    // Checked on a fresh window, with the timers' design intervals.
    ShutdownProgram();
    StartProgram();
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(Form3->minimumSize(), QSize(313, 431));
    EXPECT_EQ(Form3->maximumSize(), QSize(313, 431));
    EXPECT_EQ(Form3->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(Form3->font().pixelSize(), 11);
    EXPECT_EQ(Form3->Panel1->Caption, QStringLiteral("Please, wait..."));
    EXPECT_EQ(Form3->Timer1->interval(), 200);
    EXPECT_EQ(Form3->Timer2->interval(), 100);
    EXPECT_FALSE(Form3->Timer1->isActive());
    EXPECT_FALSE(Form3->Timer2->isActive());
    EXPECT_TRUE(Form3->Button1->isDefault());

    struct TPlace {
        QWidget* Control;
        QRect Expected;
    };
    const TPlace Places[] = {
        {Form3->Panel1, QRect(8, 8, 297, 233)},     {Form3->Image1, QRect(1, 1, 295, 231)},
        {Form3->Image2, QRect(1, 1, 295, 231)},     {Form3->Label8, QRect(8, 347, 305, 49)},
        {Form3->Button1, QRect(109, 398, 105, 25)},
    };
    for (const TPlace& Place : Places) {
        SCOPED_TRACE(Place.Control->objectName().toStdString());
        EXPECT_EQ(Place.Control->geometry(), Place.Expected);
    }
    // Image2 lies in front of Image1, both inside (and so clipped by) the panel.
    EXPECT_EQ(Form3->Image1->parentWidget(), Form3->Panel1);
    EXPECT_EQ(Form3->Image2->parentWidget(), Form3->Panel1);
    EXPECT_GT(Form3->Panel1->children().indexOf(Form3->Image2),
              Form3->Panel1->children().indexOf(Form3->Image1));

    struct TText {
        QLabel* Label;
        QPoint TopLeft;
        const char* Text;
        int PixelSize;
    };
    const TText Texts[] = {
        {Form3->Label1, {45, 251}, "Spiralux", 32},
        {Form3->Label2, {217, 259}, "Tessen", 27},
        {Form3->Label3, {45, 291}, "by the Spiralux Tessen team", 11},
        {Form3->Label4, {16, 307}, "E-mail", 11},
        {Form3->Label6, {16, 323}, "Homepage", 11},
        {Form3->Label5, {Form3->Label5->x(), 307}, "spiralux@example.org", 11},
        {Form3->Label7, {Form3->Label7->x(), 323}, "https://example.org/spiralux/", 11},
    };
    for (const TText& Text : Texts) {
        SCOPED_TRACE(Text.Text);
        EXPECT_EQ(Text.Label->pos(), Text.TopLeft);
        EXPECT_EQ(Text.Label->text(), QString::fromLatin1(Text.Text));
        EXPECT_EQ(Text.Label->font().pixelSize(), Text.PixelSize);
        // Every text fits its label.
        EXPECT_GE(Text.Label->width(),
                  QFontMetrics(Text.Label->font()).horizontalAdvance(Text.Label->text()));
    }
    EXPECT_TRUE(Form3->Label1->font().italic());
    EXPECT_EQ(Form3->Label3->width(), 233);
    EXPECT_TRUE(Form3->Label3->alignment() & Qt::AlignHCenter);

    struct TLink {
        QLabel* Label;
        int DesignWidth;
    };
    for (const TLink& Link : {TLink{Form3->Label5, 80}, TLink{Form3->Label7, 102}}) {
        SCOPED_TRACE(Link.Label->objectName().toStdString());
        EXPECT_EQ(Link.Label->geometry().right() + 1, 296);
        EXPECT_GE(Link.Label->width(), Link.DesignWidth);
        EXPECT_TRUE(Link.Label->alignment() & Qt::AlignRight);
        EXPECT_TRUE(Link.Label->font().underline());
        EXPECT_EQ(Link.Label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }

    EXPECT_TRUE(Form3->Label8->wordWrap());
    EXPECT_TRUE(
        Form3->Label8->text().contains(QStringLiteral("much simplified edition of Spiralux")));
    EXPECT_TRUE(Form3->Label8->text().endsWith(QStringLiteral("https://example.org/spiralux/")));
    EXPECT_LE(Form3->Label8->heightForWidth(305), 49);
}

TEST_F(AboutTest, NewSequenceDrawsGradientAndFormula) {
    struct TCase {
        std::uint32_t Inner1, Inner2, Formula;
        std::size_t FormulaIndex;
    };
    const TCase Cases[] = {{0, 1, 0, 0}, {2, 3, 1, 1}, {4, 5, 2, 2},
                           {5, 5, 3, 3}, {1, 0, 4, 8}, {3, 2, 5, 9}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Formula);
        SlideFrame = 16;
        SlideIterations = 555;
        SlideView = {1, 2, 3, 4};
        Script = {Case.Inner1, Case.Inner2, Case.Formula};
        Form3->Timer1->start();
        Form3->Timer1Timer(Form3->Timer1);
        EXPECT_FALSE(Form3->Timer1->isActive());
        EXPECT_TRUE(SlideshowRendering());
        EXPECT_EQ(SlideGrad.Positions, (std::vector<long double>{0.0L, 0.5L, 0.99L, 1.0L}));
        EXPECT_EQ(SlideGrad.Colors, (std::vector<TColor>{0x000000, SlidePalette[Case.Inner1],
                                                         SlidePalette[Case.Inner2], 0x000000}));
        EXPECT_EQ(SlideFormula, Formulas[Case.FormulaIndex]);
        ExpectView(SlideView, FullView);
        EXPECT_EQ(SlideFrame, 0);
        EXPECT_EQ(SlideIterations, 100);
        ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
        EXPECT_EQ(SlideIterations, 120);
        EXPECT_TRUE(Form3->Timer2->isActive());
        EXPECT_EQ(Picture(Form3->Image2).size(), QSize(PictureWidth, PictureHeight));
        FinishSlide();
    }
    EXPECT_EQ(SlidePalette,
              (std::array<TColor, 6>{0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00}));
}

TEST_F(AboutTest, FrameCounterDecidesANewSequenceAsUnsigned) {
    struct TCase {
        std::int32_t Frame;
        bool NewSequence;
    };
    for (const TCase& Case :
         {TCase{0, false}, TCase{13, false}, TCase{14, true}, TCase{16, true}, TCase{-1, true}}) {
        SCOPED_TRACE(Case.Frame);
        SlideFrame = Case.Frame;
        SlideIterations = 200;
        SlideView = {-1, 1, -1, 1};
        Form3->Timer1->start();
        Form3->Timer1Timer(Form3->Timer1);
        EXPECT_EQ(SlideFrame, Case.NewSequence ? 0 : Case.Frame + 1);
        EXPECT_EQ(SlideIterations, Case.NewSequence ? 100 : 200);
        ExpectView(SlideView, Case.NewSequence ? FullView : TView{{-1, 1}, {-1, 1}});
        ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
        FinishSlide();
    }
}

TEST_F(AboutTest, SequenceZoomsFourteenTimesThenStartsAgain) {
    SlideFrame = 16;
    Script = {3, 0, 0}; // yellow and red inner stops, "Mandelbrot (^2)"
    TView Rendered{};
    for (int Number = 1; Number <= 16; ++Number) {
        SCOPED_TRACE(Number);
        const int Expected = Number == 16 ? 1 : Number;
        Form3->Timer1->start();
        Form3->Timer1Timer(Form3->Timer1);
        EXPECT_EQ(SlideIterations, 100 + 20 * (Expected - 1));
        EXPECT_EQ(SlideFrame, Expected - 1);
        if (Expected == 1) ExpectView(SlideView, FullView);
        Rendered = SlideView;
        ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
        // The chosen pixel is bright, and the point sampled for it centres the next view.
        const TPixelPlace Place = LastDrawnPlace();
        EXPECT_TRUE(IsBright(Picture(Form3->Image2).pixel(Place.X, Place.Y)));
        ExpectView(SlideView, NextSlideView(Rendered, Place, PictureWidth, PictureHeight));
        const long double Width = Rendered.X.Max - Rendered.X.Min;
        const long double Height = Rendered.Y.Max - Rendered.Y.Min;
        const long double SampleX = Place.X / (PictureWidth / Width) + Rendered.X.Min;
        const long double SampleY = Place.Y / (PictureHeight / Height) + Rendered.Y.Min;
        EXPECT_LE(std::fabs((SlideView.X.Min + SlideView.X.Max) / 2 - SampleX), Width * 1e-12L);
        EXPECT_LE(std::fabs((SlideView.Y.Min + SlideView.Y.Max) / 2 - SampleY), Height * 1e-12L);
        EXPECT_LE(std::fabs(SlideView.X.Max - SlideView.X.Min - Width / 3), Width * 1e-12L);
        FinishSlide();
    }
}

TEST_F(AboutTest, TermZoomsOnlyIntoPixelsAbove180) {
    struct TCase {
        std::uint32_t Pixel;
        bool Chosen;
    };
    const TPixelPlace Place{200, 100};
    for (const TCase& Case :
         {TCase{0x00B4B4B4, false}, TCase{0x00B40000, false}, TCase{0x00B50000, true},
          TCase{0x0000B500, true}, TCase{0x000000B5, true}}) {
        SCOPED_TRACE(Case.Pixel);
        const TView Before = {{-1, 1}, {-0.5L, 0.5L}};
        SlideView = Before;
        SlideFrame = 3;
        SlideIterations = 160;
        FillSlideBuffer(0xFF000000);
        BufferPixel(Place.X, Place.Y) = Case.Pixel;
        Form3->Term(nullptr);
        EXPECT_TRUE(Form3->Timer2->isActive());
        EXPECT_EQ(SlideIterations, 180);
        EXPECT_EQ(Picture(Form3->Image2).pixel(Place.X, Place.Y) & 0xFFFFFF, Case.Pixel);
        if (Case.Chosen) {
            ExpectView(SlideView, NextSlideView(Before, Place, PictureWidth, PictureHeight));
            EXPECT_EQ(SlideFrame, 3);
        } else {
            ExpectView(SlideView, Before);
            EXPECT_GE(static_cast<std::uint32_t>(SlideFrame), 14u);
        }
        FinishSlide();
    }
}

TEST_F(AboutTest, DarkPictureStillSlidesInAndANewSequenceFollows) {
    SlideView = {-0.1L, 0.1L, -0.1L, 0.1L};
    SlideFrame = 5;
    SlideIterations = 200;
    FillSlideBuffer(0xFF202020);
    Form3->Term(nullptr);
    EXPECT_TRUE(Form3->Timer2->isActive());
    EXPECT_EQ(Picture(Form3->Image2).pixel(0, 0), 0xFF202020);
    FinishSlide();
    EXPECT_TRUE(Form3->Timer1->isActive());
    Form3->Timer1Timer(Form3->Timer1);
    EXPECT_EQ(SlideFrame, 0);
    EXPECT_EQ(SlideIterations, 100);
    ExpectView(SlideView, FullView);
    ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
}

TEST_F(AboutTest, PicturesSlideInFromAbove) {
    FillSlideBuffer(0xFFFFFFFF);
    // The first picture after start begins where Image2 was made: it shows at once.
    Form3->Term(nullptr);
    EXPECT_EQ(Form3->Image2->y(), 1);
    EXPECT_FALSE(Form3->Image2->pixmap().isNull());
    EXPECT_TRUE(Form3->Image1->pixmap().isNull());
    Form3->Timer2Timer(Form3->Timer2);
    EXPECT_EQ(Form3->Image2->y(), 41);
    Form3->Timer2Timer(Form3->Timer2);
    EXPECT_EQ(Form3->Image2->y(), -232);
    EXPECT_FALSE(Form3->Timer2->isActive());
    EXPECT_TRUE(Form3->Timer1->isActive());
    EXPECT_EQ(Picture(Form3->Image1), Picture(Form3->Image2));

    // Every later picture slides in six steps of 40 and rests 7 below its place.
    Form3->Timer1->stop();
    FillSlideBuffer(0xFF0000FF);
    Form3->Term(nullptr);
    for (int Top : {-192, -152, -112, -72, -32, 8}) {
        SCOPED_TRACE(Top);
        Form3->Timer2Timer(Form3->Timer2);
        EXPECT_EQ(Form3->Image2->y(), Top);
        EXPECT_TRUE(Form3->Timer2->isActive());
        EXPECT_FALSE(Form3->Timer1->isActive());
        EXPECT_EQ(Picture(Form3->Image1).pixel(0, 0), 0xFFFFFFFF);
    }
    Form3->Timer2Timer(Form3->Timer2);
    EXPECT_EQ(Form3->Image2->y(), -232);
    EXPECT_TRUE(Form3->Timer1->isActive());
    EXPECT_EQ(Picture(Form3->Image1).pixel(0, 0), 0xFF0000FF);
    // A stale tick of a stopped timer does nothing.
    Form3->Timer2Timer(Form3->Timer2);
    EXPECT_EQ(Form3->Image2->y(), -232);
}

TEST_F(AboutTest, ClosingDuringARenderStartsAndSlidesNothing) {
    Form3->show();
    Form3->Timer1->start();
    Form3->Timer1Timer(Form3->Timer1);
    ASSERT_TRUE(SlideshowRendering());
    Form3->reject();
    // The main window renders meanwhile, as usual.
    Form1->show();
    ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering() && !Form1->Rendering(); }));
    EXPECT_TRUE(Form3->Image2->pixmap().isNull());
    EXPECT_EQ(Form3->Image2->y(), 1);
    EXPECT_FALSE(Form3->Timer1->isActive());
    EXPECT_FALSE(Form3->Timer2->isActive());
    EXPECT_EQ(ImageBitmap.size(), Form1->PaintBox1->size());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    // Stale ticks after the close start nothing.
    Form3->Timer1Timer(Form3->Timer1);
    Form3->Timer2Timer(Form3->Timer2);
    EXPECT_FALSE(SlideshowRendering());
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(AboutTest, ClosingDuringASlideEndsIt) {
    Form3->show();
    FillSlideBuffer(0xFFFFFFFF);
    Form3->Term(nullptr);
    Form3->Timer2Timer(Form3->Timer2);
    Form3->reject();
    EXPECT_FALSE(Form3->Timer1->isActive());
    EXPECT_FALSE(Form3->Timer2->isActive());
    EXPECT_EQ(Form3->Image2->y(), -232);
    // The picture that had begun to show is the one the next opening starts with.
    EXPECT_EQ(Picture(Form3->Image1).pixel(0, 0), 0xFFFFFFFF);
}

TEST_F(AboutTest, ReopeningWaitsForTheEarlierRender) {
    Form3->show();
    Form3->Timer1->start();
    Form3->Timer1Timer(Form3->Timer1);
    Form3->reject();
    Form3->show();
    SlideFrame = 16;
    Form3->Timer1->start();
    // The earlier render has not been seen to end yet: the tick waits for it.
    Form3->Timer1Timer(Form3->Timer1);
    EXPECT_TRUE(Form3->Timer1->isActive());
    EXPECT_EQ(SlideFrame, 16);
    ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
    // Its picture is discarded; the next tick starts the new sequence.
    EXPECT_TRUE(Form3->Image2->pixmap().isNull());
    EXPECT_FALSE(Form3->Timer2->isActive());
    Form3->Timer1Timer(Form3->Timer1);
    EXPECT_EQ(SlideFrame, 0);
    EXPECT_TRUE(SlideshowRendering());
    ASSERT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
    EXPECT_FALSE(Form3->Image2->pixmap().isNull());
    Form3->reject();
}

TEST_F(AboutTest, ExitDuringARenderStopsAndAwaitsIt) {
    for (bool Shown : {false, true}) {
        SCOPED_TRACE(Shown);
        if (Shown) Form3->show();
        Form3->Timer1->start();
        Form3->Timer1Timer(Form3->Timer1);
        ASSERT_TRUE(SlideshowRendering());
        ShutdownProgram();
        EXPECT_FALSE(SlideshowRendering());
        EXPECT_EQ(SlidePixelBuffer, nullptr);
        EXPECT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
        StartProgram();
        Form3->Timer1->setInterval(NeverMs);
        Form3->Timer2->setInterval(NeverMs);
    }
}

TEST_F(AboutTest, AboutButtonRunsTheSlideshowWhileTheWindowIsOpen) {
    // Real ticks here: the design intervals, run inside the modal loop.
    Form3->Timer1->setInterval(200);
    Form3->Timer2->setInterval(100);
    SlideFrame = 3;
    bool Ran = false;
    QTimer::singleShot(0, Form3, [&] {
        Ran = true;
        EXPECT_EQ(QApplication::activeModalWidget(), Form3);
        ExpectPlacedOver(Form3, Form1, 0);
        EXPECT_TRUE(Form3->Timer1->isActive());
        // The first tick starts a new sequence, whose first picture arrives, slides and is
        // put in place. (Its render may end within the very wait that saw it start, so
        // the sequence is judged once the picture is in place: frame 0, rendered with
        // 100 iterations, the next frame to get 20 more.)
        EXPECT_TRUE(WaitUntil([] { return !Form3->Image1->pixmap().isNull(); }));
        EXPECT_EQ(SlideFrame, 0);
        EXPECT_EQ(SlideIterations, 120);
        // The next picture is awaited: the next tick renders frame 1.
        EXPECT_TRUE(WaitUntil([] { return SlideFrame == 1; }));
        Form3->Button1->click();
    });
    Form1->Button1->click();
    EXPECT_TRUE(Ran);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form3->result(), QDialog::Accepted);
    EXPECT_FALSE(Form3->Timer1->isActive());
    EXPECT_FALSE(Form3->Timer2->isActive());
    EXPECT_TRUE(WaitUntil([] { return !SlideshowRendering(); }));
}

TEST_F(AboutTest, LinksChangeColourUnderThePointer) {
    // Wherever an earlier test left the pointer, both links start without it.
    for (QLabel* Link :
         {static_cast<QLabel*>(Form3->Label5), static_cast<QLabel*>(Form3->Label7)}) {
        QEvent Leave(QEvent::Leave);
        QCoreApplication::sendEvent(Link, &Leave);
        ASSERT_EQ(Link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    for (QLabel* Link :
         {static_cast<QLabel*>(Form3->Label5), static_cast<QLabel*>(Form3->Label7)}) {
        SCOPED_TRACE(Link->objectName().toStdString());
        QLabel* Other = Link == Form3->Label5 ? Form3->Label7 : Form3->Label5;
        QEnterEvent Enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(Link, &Enter);
        EXPECT_EQ(Link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(Other->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QEvent Leave(QEvent::Leave);
        QCoreApplication::sendEvent(Link, &Leave);
        EXPECT_EQ(Link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
}

TEST_F(AboutTest, LinksOpenThroughTheDesktop) {
    struct TCase {
        QLabel* Link;
        Qt::MouseButton Button;
        QList<QUrl> Expected;
    };
    const TCase Cases[] = {
        {Form3->Label5, Qt::LeftButton, {QUrl(QStringLiteral("mailto:spiralux@example.org"))}},
        {Form3->Label7, Qt::LeftButton, {QUrl(QStringLiteral("https://example.org/spiralux/"))}},
        {Form3->Label5, Qt::RightButton, {}},
        {Form3->Label4, Qt::LeftButton, {}},
    };
    Form3->show();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Link->objectName().toStdString());
        OpenedUrls.clear();
        QTest::mouseClick(Case.Link, Case.Button);
        EXPECT_EQ(OpenedUrls, Case.Expected);
    }
    Form3->reject();
}
