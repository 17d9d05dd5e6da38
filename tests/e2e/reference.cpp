// Renders a view with the engine and writes it top-down as a binary PPM on stdout, for
// the end-to-end test to compare with the screen.
// Usage: e2e_reference W H FORMULA GRADIENT N XMIN XMAX YMIN YMAX [ROWS]
// GRADIENT is a built-in gradient's index or a list of stops "POSITION:BBGGRR,...".
// With ROWS, only the top ROWS rows are rendered and written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "engine/worker/frBuilder.h"
#include "platform/thread.h"

namespace {

// Stops the render once the wanted rows are done.
class TRowLimit : public TProgressBar {
  public:
    explicit TRowLimit(int Rows) : FRows(Rows) {}
    TThread* Worker = nullptr;
    void SetPosition(int Position) override {
        if (Position >= FRows) Worker->Terminate();
    }

  private:
    int FRows;
};

TGrad ParseGradient(const std::string& Text) {
    if (Text.find(':') == std::string::npos) return BuiltInGradients().at(std::stoul(Text));
    TGrad Grad;
    std::size_t At = 0;
    while (At < Text.size()) {
        const std::size_t Colon = Text.find(':', At);
        const std::size_t Comma = std::min(Text.find(',', At), Text.size());
        Grad.Positions.push_back(std::strtold(Text.substr(At, Colon - At).c_str(), nullptr));
        Grad.Colors.push_back(static_cast<TColor>(
            std::stoul(Text.substr(Colon + 1, Comma - Colon - 1), nullptr, 16)));
        At = Comma + 1;
    }
    return Grad;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 10) {
        std::fprintf(stderr, "usage: %s W H FORMULA GRADIENT N XMIN XMAX YMIN YMAX [ROWS]\n",
                     argv[0]);
        return 2;
    }
    const int W = std::atoi(argv[1]);
    const int H = std::atoi(argv[2]);
    const int Formula = std::atoi(argv[3]);
    const TGrad Gradient = ParseGradient(argv[4]);
    const int N = std::atoi(argv[5]);
    long double View[4];
    for (int I = 0; I < 4; ++I)
        View[I] = std::strtold(argv[6 + I], nullptr);
    const int Rows = argc > 10 ? std::atoi(argv[10]) : H;

    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    PrepareBuffer(W, H, Bits, Info);
    TRowLimit Limit(Rows);
    bool Ended = false;
    auto* Worker = new TFrBuilder(true, Bits, Info, Gradient, Formulas.at(Formula), &Limit, N,
                                  View[0], View[1], View[2], View[3], 0, 0);
    Limit.Worker = Worker;
    Worker->OnTerminate = [&Ended](TThread*) { Ended = true; };
    Worker->FreeOnTerminate = true;
    Worker->Resume();
    while (!Ended)
        CheckSynchronize(100);

    std::printf("P6\n%d %d\n255\n", W, Rows);
    std::vector<unsigned char> Line(static_cast<std::size_t>(W) * 3);
    for (int Row = 0; Row < Rows; ++Row) {
        const std::uint32_t* Pixels = Bits + static_cast<std::size_t>(H - 1 - Row) * W;
        for (int X = 0; X < W; ++X) {
            Line[X * 3] = static_cast<unsigned char>(Pixels[X] >> 16);
            Line[X * 3 + 1] = static_cast<unsigned char>(Pixels[X] >> 8);
            Line[X * 3 + 2] = static_cast<unsigned char>(Pixels[X]);
        }
        std::fwrite(Line.data(), 1, Line.size(), stdout);
    }
    ReleaseBuffer(Bits);
    return 0;
}
