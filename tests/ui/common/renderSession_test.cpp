#include "ui/common/renderSession.h"

#include <QWidget>

#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/formulas/formulas.h"
#include "engine/rows/gradient.h"
#include "engine/rows/pixelbuffer.h"
#include "engine/worker/frBuilder.h"
#include "platform/thread.h"
#include "tests/support/fixture.h"

namespace {

// A session of its own window, with a buffer for its renders; the main window is idle.
class RenderSessionTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        PrepareBuffer(64, 48, Bits, Info);
    }
    void TearDown() override {
        Session.reset();
        ReleaseBuffer(Bits);
        UiTest::TearDown();
    }

    // A render of the view inside the set: every pixel runs the whole Iterations.
    std::unique_ptr<TFrBuilder> Worker(std::int32_t Iterations) {
        return std::make_unique<TFrBuilder>(true, Bits, Info, CopyGrad(BuiltInGradients()[0]),
                                            Formulas[0], nullptr, Iterations, -0.1L, 0.1L, -0.1L,
                                            0.1L, 0.0L, 0.0L);
    }
    // Starts a worker whose end is noted in Ends.
    void Start(std::int32_t Iterations) {
        Session->Start(Worker(Iterations), [this](TThread*) {
            Ends.push_back((Session->Running() || Running != nullptr) ? "held" : "let go");
        });
    }

    QWidget Owner;
    TFrBuilder* Running = nullptr;
    std::unique_ptr<TRenderSession> Session = std::make_unique<TRenderSession>(&Owner, Running);
    std::uint32_t* Bits = nullptr;
    TBitmapInfo Info;
    std::vector<std::string> Ends;
};

TEST_F(RenderSessionTest, TheEndHandlerRunsOnceTheWorkerIsLetGo) {
    Start(10);
    EXPECT_TRUE(Session->Running());
    EXPECT_NE(Running, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !Ends.empty(); }));
    EXPECT_EQ(Ends, std::vector<std::string>{"let go"});
    EXPECT_FALSE(Session->Running());
    ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
}

TEST_F(RenderSessionTest, AnErrorOfTheEndHandlerIsShownInAnErrorBox) {
    Session->Start(Worker(10), [](TThread*) { throw std::runtime_error("No end"); });
    ASSERT_TRUE(WaitUntil([&] { return !ErrorBoxes.isEmpty(); }));
    EXPECT_EQ(ErrorBoxes, QStringList{QStringLiteral("No end.")});
    EXPECT_FALSE(Session->Running());
}

TEST_F(RenderSessionTest, AWorkerThatCannotStartIsDeletedAndTheSessionStaysIdle) {
    ThreadStartSeam = [] {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    const int Threads = LiveThreadCount();
    EXPECT_THROW(Start(10), std::system_error);
    ThreadStartSeam = nullptr;
    EXPECT_FALSE(Session->Running());
    EXPECT_EQ(Running, nullptr);
    EXPECT_EQ(LiveThreadCount(), Threads);
    EXPECT_TRUE(Ends.empty());
}

TEST_F(RenderSessionTest, StopAndWaitEndsTheRenderWithoutItsEndHandler) {
    Start(1000000);
    Session->StopAndWait();
    EXPECT_FALSE(Session->Running());
    EXPECT_EQ(Running, nullptr);
    ASSERT_TRUE(WaitUntil([] { return LiveThreadCount() == 0; }));
    EXPECT_TRUE(Ends.empty());
}

TEST_F(RenderSessionTest, ARenderWhoseEndIsIgnoredFinishesUnseen) {
    Start(1000000);
    Session->IgnoreEnd();
    Session->Stop();
    ASSERT_TRUE(WaitUntil([&] { return !Session->Running(); }));
    EXPECT_EQ(Running, nullptr);
    EXPECT_TRUE(Ends.empty());
}

TEST_F(RenderSessionTest, RestartRunsAtOnceWhenIdle) {
    int Starts = 0;
    Session->Restart([&] { ++Starts; });
    EXPECT_EQ(Starts, 1);
    EXPECT_FALSE(Session->RestartQueued());
}

// However many restarts a running render gets, the next start runs once, after the end
// handler has returned; a Stop in between drops it.
TEST_F(RenderSessionTest, RestartsDuringARenderStartOnceAfterItsEnd) {
    for (bool StopBetween : {false, true}) {
        SCOPED_TRACE(StopBetween);
        std::vector<std::string> Steps;
        Session->Start(Worker(1000000), [&](TThread*) {
            Steps.push_back("end");
            if (Session->StartQueued()) Steps.push_back("queued");
        });
        for (int Request = 1; Request <= 3; ++Request)
            Session->Restart([&, Request] { Steps.push_back("start " + std::to_string(Request)); });
        EXPECT_TRUE(Session->RestartQueued());
        if (StopBetween) Session->Stop();
        ASSERT_TRUE(WaitUntil([&] { return !Session->Running() && !Session->RestartQueued(); }));
        if (StopBetween)
            EXPECT_EQ(Steps, (std::vector<std::string>{"end"}));
        else
            EXPECT_EQ(Steps, (std::vector<std::string>{"end", "queued", "start 3"}));
    }
}

} // namespace
