// Once the toolkit's pool is kept started, the toolkit's large paintings, which it
// splits over that pool and waits for, start no thread: none can then fail to start
// when memory runs short and leave a painting waiting forever.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

#include "probes/processThreads.h"
#include "ui/app/toolkitPool.h"

namespace {

// Large enough for the toolkit to split each of these over its pool.
QImage Picture() {
    QImage Image(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    return Image;
}

TEST(ToolkitPool, LargePaintingsStartNoThread) {
    struct TCase {
        const char* Name;
        std::function<void()> Paint;
    };
    const TCase Cases[] = {
        {"an antialiased fill",
         [] {
             QImage Image = Picture();
             QPainter Canvas(&Image);
             Canvas.setRenderHint(QPainter::Antialiasing);
             Canvas.setBrush(QColor(200, 30, 30, 128));
             Canvas.drawEllipse(QRectF(10.5, 10.5, 1900, 1900));
         }},
        {"a rounded outline, as a button's frame",
         [] {
             QImage Image = Picture();
             QPainter Canvas(&Image);
             Canvas.setRenderHint(QPainter::Antialiasing);
             Canvas.setPen(QPen(QColor(0, 0, 0, 100), 3));
             Canvas.drawRoundedRect(QRectF(2.5, 2.5, 1990, 1990), 4, 4);
         }},
        {"a smooth scaling",
         [] {
             (void)Picture().scaled(3000, 2500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
         }},
        {"a conversion", [] { (void)Picture().convertToFormat(QImage::Format_RGBA64); }},
    };
    KeepToolkitPoolStarted(2);
    for (const TCase& Case : Cases) {
        const int Before = ThreadsOfThisProcess();
        ASSERT_GT(Before, 0);
        Case.Paint();
        EXPECT_EQ(ThreadsOfThisProcess(), Before) << Case.Name;
    }
}

} // namespace
