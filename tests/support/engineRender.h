#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "engine/worker/frBuilder.h"
#include "platform/thread.h"
#include "tests/support/fixture.h"

// The engine's own render of a view, top row first, as the picture a window should show.
// Qt's own flip turns the bottom-up buffer over, to check the program's.
inline QImage EngineRender(QSize Size, TFormulaFunc Formula, const TGrad& Grad, std::int32_t N,
                           long double XMin, long double XMax, long double YMin, long double YMax,
                           long double X0 = 0, long double Y0 = 0) {
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    PrepareBuffer(Size.width(), Size.height(), Bits, Info);
    bool Ended = false;
    auto* Worker =
        new TFrBuilder(true, Bits, Info, Grad, Formula, nullptr, N, XMin, XMax, YMin, YMax, X0, Y0);
    Worker->OnTerminate = [&Ended](TThread*) { Ended = true; };
    Worker->FreeOnTerminate = true;
    Worker->Resume();
    EXPECT_TRUE(UiTest::WaitUntil([&] { return Ended; }));
    QImage Picture = QImage(reinterpret_cast<const uchar*>(Bits), Size.width(), Size.height(),
                            Size.width() * 4, QImage::Format_RGB32)
                         .mirrored(false, true);
    ReleaseBuffer(Bits);
    return Picture;
}
