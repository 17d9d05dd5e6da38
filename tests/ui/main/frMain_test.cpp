#include "ui/main/frMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include "engine/formulas/formulas.h"
#include "engine/worker/frBuilder.h"
#include "platform/thread.h"
#include "tests/support/engineRender.h"
#include "tests/support/fixture.h"
#include "ui/app/application.h"
#include "ui/common/guarded.h"
#include "ui/widgets/pageScroller.h"
#include "ui/widgets/paintBox.h"
#include "ui/widgets/panel.h"

namespace {

using MainWindowTest = UiTest;

// Sets the parameters of a render that takes long enough to be stopped: a view just
// left of the cusp of the main cardioid, inside the set, where every orbit creeps
// towards its fixed point for longer than the iteration count, so it runs them all.
void MakeSlowRender() {
    Form1->Edit1->setText("0.249999998");
    Form1->Edit2->setText("0.249999999");
    Form1->Edit3->setText("-0.000000001");
    Form1->Edit4->setText("0.000000001");
    Form1->Edit9->setText("100000");
    Form1->ComboBox1->setCurrentIndex(1); // white where points never escape
}

} // namespace

TEST_F(MainWindowTest, StartsWithDefaultControls) {
    EXPECT_EQ(Form1->windowTitle(), "Spiralux Tessen 1.0");
    EXPECT_EQ(Form1->size(), QSize(667, 447));
    EXPECT_EQ(Form1->font().family(), "Arial");
    EXPECT_EQ(Form1->font().pixelSize(), 11);
    struct Text {
        QString Actual, Expected;
    };
    const Text Texts[] = {
        {Form1->SpeedButton1->text(), "Start"},
        {Form1->SpeedButton2->text(), "Stop"},
        {Form1->SpeedButton9->text(), "Edit..."},
        {Form1->SpeedButton10->text(), "New..."},
        {Form1->Button2->text(), "Help"},
        {Form1->Button1->text(), "About"},
        {Form1->GroupBox1->title(), "Process"},
        {Form1->GroupBox2->title(), "Parameters"},
        {Form1->GroupBox3->title(), "Gradient"},
        {Form1->GroupBox4->title(), "Function"},
        {Form1->GroupBox5->title(), "Help"},
        {Form1->Edit1->text(), "-2"},
        {Form1->Edit2->text(), "2"},
        {Form1->Edit3->text(), "-2"},
        {Form1->Edit4->text(), "2"},
        {Form1->Edit9->text(), "100"},
        {Form1->Edit7->text(), "0"},
        {Form1->Edit8->text(), "0"},
        {Form1->Panel1->Caption, "Click Start button to build fractal"},
    };
    for (const Text& T : Texts)
        EXPECT_EQ(T.Actual, T.Expected);

    const QStringList Captions = {"Mandelbrot (^2)",
                                  "Mandelbrot (^3)",
                                  "Mandelbrot (^4)",
                                  "Mandelbrot (^5)",
                                  "Julia (^2)",
                                  "Julia (^3)",
                                  "Julia (^4)",
                                  "Julia (^5)",
                                  "Barnsley & Mandelbrot 1",
                                  "Barnsley & Mandelbrot 4",
                                  "Barnsley & Julia 1",
                                  "Barnsley & Julia 2",
                                  "Barnsley & Julia 3",
                                  "Spider"};
    ASSERT_EQ(Form1->ComboBox2->count(), Captions.size());
    for (int I = 0; I < Captions.size(); ++I)
        EXPECT_EQ(Form1->ComboBox2->itemText(I), Captions[I]);
    EXPECT_EQ(Form1->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(Form1->ComboBox1->count(), 2);
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Gradients.size(), 2u);
    EXPECT_EQ(Form1->PaintBox1->size(), QSize(486, 435));
    // Every control is found by its name.
    for (const char* Name : {"Edit1", "Edit9", "SpeedButton3", "SpeedButton8", "PaintBox1",
                             "ComboBox1", "ProgressBar1", "PageScroller1", "Panel2"}) {
        EXPECT_NE(Form1->findChild<QWidget*>(Name), nullptr) << Name;
    }
}

TEST_F(MainWindowTest, FirstShowRendersTheDefaultViewByItself) {
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    Form1->show();
    EXPECT_TRUE(Form1->Rendering());
    EXPECT_FALSE(Form1->SpeedButton1->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton2->isEnabled());
    EXPECT_EQ(Form1->ProgressBar1->maximum(), 435);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton2->isEnabled());
    EXPECT_EQ(Form1->ProgressBar1->value(), 0);
    EXPECT_TRUE(ErrorBoxes.isEmpty());
    EXPECT_EQ(ImageBitmap, EngineRender({486, 435}, Formulas[0], Gradients[0], 100, -2, 2, -2, 2));
}

TEST_F(MainWindowTest, ProgressFollowsEveryRowInOrder) {
    QSignalSpy Progress(Form1->ProgressBar1, &QProgressBar::valueChanged);
    ShowMainWindowAndWait();
    ASSERT_EQ(Progress.count(), 436); // rows 1..435, then back to 0
    for (int Row = 1; Row <= 435; ++Row)
        EXPECT_EQ(Progress[Row - 1][0].toInt(), Row);
    EXPECT_EQ(Progress[435][0].toInt(), 0);
}

TEST_F(MainWindowTest, StartRendersTheParametersInTheBoxes) {
    ShowMainWindowAndWait();
    Form1->ComboBox2->setCurrentIndex(4);
    Form1->ComboBox1->setCurrentIndex(1);
    Form1->Edit1->setText(" -1.5 ");
    Form1->Edit2->setText("1.25");
    Form1->Edit3->setText("1");
    Form1->Edit4->setText("-1");
    Form1->Edit9->setText("60");
    Form1->Edit7->setText("0.2");
    Form1->Edit8->setText("0.6");
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(ImageBitmap, EngineRender({486, 435}, Formulas[4], Gradients[1], 60, -1.5L, 1.25L, 1,
                                        -1, 0.2L, 0.6L));
}

TEST_F(MainWindowTest, StartWhileRenderingDoesNothing) {
    MakeSlowRender();
    Form1->show();
    ASSERT_TRUE(Form1->Rendering());
    TFrBuilder* Running = Builder;
    const int Threads = LiveThreadCount();
    Form1->SpeedButton1Click(nullptr);
    EXPECT_EQ(Builder, Running);
    EXPECT_EQ(LiveThreadCount(), Threads);
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForRenderEnd());
}

TEST_F(MainWindowTest, StopKeepsFinishedTopRowsAndBlackBelow) {
    MakeSlowRender();
    Form1->show();
    ASSERT_TRUE(WaitUntil([] { return Form1->ProgressBar1->value() >= 2; }));
    QTest::mouseClick(Form1->SpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(Form1->ProgressBar1->value(), 0);
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_FALSE(Form1->SpeedButton2->isEnabled());
    ASSERT_EQ(ImageBitmap.size(), QSize(486, 435));
    auto RowIs = [](int Row, QRgb Colour) {
        for (int X = 0; X < ImageBitmap.width(); ++X)
            if (ImageBitmap.pixel(X, Row) != Colour) return false;
        return true;
    };
    int Finished = 0;
    while (Finished < 435 && RowIs(Finished, qRgb(255, 255, 255)))
        ++Finished;
    EXPECT_GE(Finished, 2);
    EXPECT_LT(Finished, 435);
    for (int Row = Finished; Row < 435; ++Row)
        ASSERT_TRUE(RowIs(Row, qRgb(0, 0, 0))) << Row;
}

TEST_F(MainWindowTest, UnreadableBoxesShowTheErrorAndKeepThePicture) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    struct Case {
        QLineEdit* Edit;
        QString Text;
        QString Message;
    };
    const Case Cases[] = {
        {Form1->Edit1, "abc", "'abc' is not a valid floating point value."},
        {Form1->Edit9, "", "'' is not a valid integer value."},
        {Form1->Edit9, "-5", "'-5' is not a valid iteration count."},
        {Form1->Edit9, "4294967296", "'4294967296' is not a valid integer value."},
        {Form1->Edit4, "1e5000", "'1e5000' is not a valid floating point value."},
        {Form1->Edit8, "0,5", "'0,5' is not a valid floating point value."},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        const QString Old = C.Edit->text();
        C.Edit->setText(C.Text);
        ErrorBoxes.clear();
        // A finished worker deletes itself a moment after its end handler has run.
        ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
        QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(ErrorBoxes, QStringList{C.Message});
        EXPECT_FALSE(Form1->Rendering());
        EXPECT_EQ(LiveThreadCount(), 0);
        EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
        EXPECT_FALSE(Form1->SpeedButton2->isEnabled());
        EXPECT_EQ(ImageBitmap, Before);
        C.Edit->setText(Old);
    }
    // With the boxes corrected, Start works again.
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(Form1->Rendering());
    ASSERT_TRUE(WaitForRenderEnd());
}

TEST_F(MainWindowTest, BufferThatCannotBeAllocatedShowsOutOfMemory) {
    ShowMainWindowAndWait();
    const QImage Before = ImageBitmap;
    Form1->PaintBox1->setGeometry(1, 1, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Guarded(Form1, [] { Form1->SpeedButton1Click(nullptr); });
    EXPECT_EQ(ErrorBoxes, QStringList{"Out of memory."});
    EXPECT_TRUE(Form1->SpeedButton1->isEnabled());
    EXPECT_EQ(ImageBitmap, Before);
}

TEST_F(MainWindowTest, PictureIsCentredWithTheOddPixelClippedRightAndBottom) {
    // Each pixel encodes its own coordinates, so the drawn corner tells the offset.
    struct Case {
        QSize Picture;
        QPoint ExpectedTopLeft;
    };
    const Case Cases[] = {
        {{491, 440}, {-2, -2}}, // 5 larger: 2 clipped left and top, 3 right and bottom
        {{486, 435}, {0, 0}},
        {{100, 50}, {193, 192}},
        {{487, 436}, {0, 0}}, // a difference of -1 truncates to 0
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Picture.width());
        ImageBitmap = QImage(C.Picture, QImage::Format_RGB32);
        for (int Y = 0; Y < C.Picture.height(); ++Y)
            for (int X = 0; X < C.Picture.width(); ++X)
                ImageBitmap.setPixel(X, Y, qRgb(X % 256, Y % 256, X / 256 * 16 + Y / 256));
        QImage Canvas(Form1->PaintBox1->size(), QImage::Format_RGB32);
        Canvas.fill(Qt::gray);
        {
            QPainter Painter(&Canvas);
            Form1->PaintBox1Paint(Form1->PaintBox1, Painter);
        }
        const QPoint TopLeft = C.ExpectedTopLeft;
        const QPoint Inside(std::max(0, TopLeft.x()), std::max(0, TopLeft.y()));
        EXPECT_EQ(Canvas.pixel(Inside), ImageBitmap.pixel(Inside - TopLeft));
        if (TopLeft.x() > 0) {
            EXPECT_EQ(Canvas.pixel(TopLeft.x() - 1, Inside.y()), QColor(Qt::gray).rgb());
        }
    }
}

TEST_F(MainWindowTest, HelpOpensTheReadmeBesideTheExecutableOnlyWhenItExists) {
    const QString HelpFile = QCoreApplication::applicationDirPath() + "/readme.txt";
    QFile::remove(HelpFile);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    EXPECT_TRUE(OpenedUrls.isEmpty());
    EXPECT_TRUE(ErrorBoxes.isEmpty());
    {
        QFile File(HelpFile);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("help");
    }
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QFile::remove(HelpFile);
    ASSERT_EQ(OpenedUrls.size(), 1);
    EXPECT_EQ(OpenedUrls[0], QUrl::fromLocalFile(HelpFile));
}

TEST_F(MainWindowTest, ClosingDuringARenderStopsItWithoutTouchingReleasedState) {
    MakeSlowRender();
    Form1->show();
    ASSERT_TRUE(WaitUntil([] { return Form1->ProgressBar1->value() >= 1; }));
    ShutdownProgram(); // must neither hang nor leave the worker running
    EXPECT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
    StartProgram(); // for TearDown
}

TEST_F(MainWindowTest, PaintAreaFollowsTheWindowAndTheSideColumnScrolls) {
    struct Case {
        QSize Window;
        QRect Panel1, PageScroller1;
    };
    const Case Cases[] = {
        {{667, 447}, {5, 5, 488, 437}, {495, 5, 171, 442}},
        {{900, 600}, {5, 5, 721, 590}, {728, 5, 171, 595}},
        {{400, 300}, {5, 5, 221, 290}, {228, 5, 171, 295}},
    };
    Form1->show();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Window.width());
        Form1->resize(C.Window);
        EXPECT_EQ(Form1->Panel1->geometry(), C.Panel1);
        EXPECT_EQ(Form1->PaintBox1->geometry(),
                  QRect(1, 1, C.Panel1.width() - 2, C.Panel1.height() - 2));
        EXPECT_EQ(Form1->PageScroller1->geometry(), C.PageScroller1);
        // The side column keeps its full height and scrolls when the window is too short.
        EXPECT_EQ(Form1->Panel2->height(), 442);
        EXPECT_EQ(Form1->PageScroller1->MaxPosition() > 0, C.PageScroller1.height() < 442);
    }
    ASSERT_TRUE(WaitForRenderEnd());
}

TEST_F(MainWindowTest, ResizingDuringARenderKeepsThePictureSizeOfItsStart) {
    MakeSlowRender();
    Form1->show();
    ASSERT_TRUE(Form1->Rendering());
    Form1->resize(900, 600);
    Form1->SpeedButton2Click(nullptr);
    ASSERT_TRUE(WaitForRenderEnd());
    EXPECT_EQ(ImageBitmap.size(), QSize(486, 435));
    EXPECT_EQ(Form1->PaintBox1->size(), QSize(719, 588));
}
