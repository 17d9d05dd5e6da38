#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>

namespace {

struct TProbeRun {
    int ExitCode = -1;
    QString Log; // the probe's standard error: its Wayland traffic and its own lines
};

TProbeRun RunProbe() {
    QProcess Probe;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    Probe.setProcessEnvironment(Environment);
    Probe.start(QStringLiteral(SPIRALUX_LAST_FRAME_PROBE), {});
    TProbeRun Run;
    if (!Probe.waitForFinished(60000)) {
        Probe.kill();
        Probe.waitForFinished();
        return Run;
    }
    Run.ExitCode = Probe.exitStatus() == QProcess::NormalExit ? Probe.exitCode() : -1;
    Run.Log = QString::fromUtf8(Probe.readAllStandardError());
    return Run;
}

} // namespace

// A window hidden while its last frame's callback is still unanswered would have that
// callback destroyed by the hide while the platform's frame thread may be destroying it
// too; the hide waits for the answer first, so the compositor's done comes before the
// window's surface goes.
TEST(LastFrameTest, AWindowHiddenRightAfterAFrameIsHiddenOnceTheFrameIsAnswered) {
    const TProbeRun Run = RunProbe();
    ASSERT_EQ(Run.ExitCode, 0) << Run.Log.right(4000).toStdString();
    const qsizetype Hiding = Run.Log.indexOf(QStringLiteral("probe: hiding the window"));
    ASSERT_GE(Hiding, 0);

    // The last frame callback the window asked for before the hide.
    static const QRegularExpression FrameRequest(
        QStringLiteral(R"(wl_surface@(\d+)\.frame\(new id wl_callback@(\d+)\))"));
    QString Surface;
    QString Callback;
    qsizetype Requested = -1;
    for (auto Match = FrameRequest.globalMatch(Run.Log.left(Hiding)); Match.hasNext();) {
        const QRegularExpressionMatch Found = Match.next();
        Surface = Found.captured(1);
        Callback = Found.captured(2);
        Requested = Found.capturedStart();
    }
    ASSERT_GE(Requested, 0) << "the window asked for no frame callback";

    const qsizetype SurfaceGone =
        Run.Log.indexOf(QStringLiteral("wl_surface@%1.destroy(").arg(Surface), Hiding);
    ASSERT_GE(SurfaceGone, 0) << "the hide destroyed no surface";
    const qsizetype Answered =
        Run.Log.indexOf(QStringLiteral("wl_callback@%1.done(").arg(Callback), Requested);
    ASSERT_GE(Answered, 0) << "the frame was never answered";
    EXPECT_LT(Answered, SurfaceGone) << "the surface went before its frame was answered";
}
