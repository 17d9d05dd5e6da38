// Times the gradient editor's events on a gradient of many stops: a click on a marker, a
// drag step, an Add, a key that selects the next stop, each with the repaints it causes,
// and a burst of queued clicks handled in one go. Runs on the offscreen platform unless
// QT_QPA_PLATFORM names another. Ends with status 1 when the slowest single event took
// longer than a frame (16 ms), or a batch of queued input (100 clicks, 1000 Add clicks,
// 100 keys) held the window over 100 ms.
//
//   spiralux-editor-bench [STOPS...]     (default: 1000 3000)

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/rows/gradient.h"
#include "ui/app/application.h"
#include "ui/grad/frGrad.h"
#include "ui/main/frMain.h"
#include "ui/widgets/paintBox.h"

namespace {

// Stops evenly spread over 0..1, colours running through the channels.
TGrad ManyStops(int Count) {
    TGrad Grad;
    for (int I = 0; I < Count; ++I) {
        Grad.Positions.push_back(static_cast<long double>(I) / (Count - 1));
        Grad.Colors.push_back(static_cast<TColor>(I * 2654435761u) & 0xFFFFFF);
    }
    return Grad;
}

void Open(int Stops) {
    EditorGradients = BuiltInGradients();
    EditorGradients.push_back(ManyStops(Stops));
    {
        QSignalBlocker Quiet(Form2->ListBox1);
        Form2->ListBox1->clear();
        for (std::size_t I = 0; I < EditorGradients.size(); ++I)
            Form2->ListBox1->addItem(QString());
        Form2->ListBox1->setCurrentRow(2);
    }
    Form2->ListBox1Click(nullptr);
    Form2->show();
    (void)QTest::qWaitForWindowExposed(Form2);
    QApplication::processEvents();
}

// Every paint that the event asked for is done before the clock stops.
void Settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

struct TFigures {
    double Median, Worst;
};

// Runs Event Count times, each followed by the paints it caused; milliseconds.
TFigures TimeEach(int Count, const std::function<void(int)>& Event) {
    std::vector<double> Ms;
    for (int I = 0; I < Count; ++I) {
        QElapsedTimer Clock;
        Clock.start();
        Event(I);
        Settle();
        Ms.push_back(static_cast<double>(Clock.nsecsElapsed()) / 1e6);
    }
    std::sort(Ms.begin(), Ms.end());
    return {Ms[Ms.size() / 2], Ms.back()};
}

bool OverBudget = false;

void Report(const char* What, int Stops, TFigures Figures, double BudgetMs = 16) {
    const bool Over = Figures.Worst > BudgetMs;
    OverBudget = OverBudget || Over;
    std::printf("%5d stops  %-22s median %8.3f ms   worst %8.3f ms%s\n", Stops, What,
                Figures.Median, Figures.Worst, Over ? "   over budget" : "");
}

void Bench(int Stops) {
    TPaintBox* Strip = Form2->PaintBox2;
    const int Rounds = 21;
    Open(Stops);
    // Markers across the strip, each a click away from the last.
    Report("click", Stops, TimeEach(Rounds, [&](int I) {
               const QPoint At(20 + (I * 37) % 420, 5);
               QTest::mousePress(Strip, Qt::LeftButton, {}, At);
               QTest::mouseRelease(Strip, Qt::LeftButton, {}, At);
           }));

    Open(Stops);
    QTest::mousePress(Strip, Qt::LeftButton, {}, QPoint(236, 5));
    Report("drag step", Stops,
           TimeEach(Rounds, [&](int I) { QTest::mouseMove(Strip, QPoint(236 + (I % 2), 5)); }));
    QTest::mouseRelease(Strip, Qt::LeftButton, {}, QPoint(236, 5));

    Open(Stops);
    QTest::mousePress(Strip, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseRelease(Strip, Qt::LeftButton, {}, QPoint(100, 5));
    Report("add", Stops, TimeEach(Rounds, [&](int) { Form2->Button7->click(); }));

    Open(Stops);
    Report("alt+right", Stops,
           TimeEach(Rounds, [&](int) { QTest::keyClick(Form2, Qt::Key_Right, Qt::AltModifier); }));

    // Input that came faster than the window could follow, delivered back to back as
    // one batch of the window system's events, then painted once.
    Open(Stops);
    Report("100 queued clicks", Stops,
           TimeEach(3,
                    [&](int Round) {
                        for (int I = 0; I < 100; ++I) {
                            const QPoint At(20 + ((Round * 100 + I) * 37) % 420, 5);
                            QTest::mousePress(Strip, Qt::LeftButton, {}, At);
                            QTest::mouseRelease(Strip, Qt::LeftButton, {}, At);
                        }
                    }),
           100);
    Open(Stops);
    QTest::mousePress(Strip, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseRelease(Strip, Qt::LeftButton, {}, QPoint(100, 5));
    Report("1000 queued adds", Stops,
           TimeEach(3,
                    [&](int) {
                        for (int I = 0; I < 1000; ++I)
                            QTest::mouseClick(Form2->Button7, Qt::LeftButton);
                    }),
           100);
    Open(Stops);
    Report("100 queued alt+right", Stops,
           TimeEach(3,
                    [&](int) {
                        for (int I = 0; I < 100; ++I)
                            QTest::keyClick(Form2, Qt::Key_Right, Qt::AltModifier);
                    }),
           100);
    Form2->hide();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(argc, argv);
    StartProgram();
    std::vector<int> Counts;
    for (int I = 1; I < argc; ++I)
        Counts.push_back(std::max(2, std::atoi(argv[I])));
    if (Counts.empty()) Counts = {1000, 3000};
    for (int Stops : Counts)
        Bench(Stops);
    ShutdownProgram();
    return OverBudget ? 1 : 0;
}
