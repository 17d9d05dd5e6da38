#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/app/platformChoice.h"

namespace {

// One environment, what the system would answer, and what the user must be told: every
// text the line must hold, and those it must not.
struct TChoiceCase {
    const char* Name;
    TPlatformSetting Setting;
    std::set<std::string> Installed;
    bool WaylandAnswers;
    bool X11Answers;
    std::vector<std::string> Says;    // empty: the program starts
    std::vector<std::string> NotSays; // checked only when it does not start
};

const std::set<std::string> AllPlugins{"xcb", "wayland", "wayland-egl", "offscreen"};
const std::set<std::string> NoWayland{"xcb", "offscreen"};
const std::string Xvfb = "xvfb-run -a spiralux-tessen";

std::string ProblemOf(const TChoiceCase& Case, std::vector<std::string>* Asked = nullptr) {
    TPlatformProbe Probe;
    Probe.Installed = [&](const std::string& Name) {
        if (Asked) Asked->push_back("installed " + Name);
        return Case.Installed.count(Name) > 0;
    };
    Probe.WaylandAnswers = [&] {
        if (Asked) Asked->push_back("wayland");
        return Case.WaylandAnswers;
    };
    Probe.X11Answers = [&] {
        if (Asked) Asked->push_back("x11");
        return Case.X11Answers;
    };
    return PlatformProblem(Case.Setting, Probe);
}

TPlatformSetting Env(std::string Listed, std::string Session, std::optional<std::string> Wayland,
                     std::string X11) {
    return {std::move(Listed), std::move(Session), std::move(Wayland), std::move(X11)};
}

const TChoiceCase Cases[] = {
    // Where something answers, the program starts.
    {"X11 answers", Env("", "", std::nullopt, ":0"), AllPlugins, false, true, {}, {}},
    {"Wayland answers", Env("", "", "wayland-0", ""), AllPlugins, true, false, {}, {}},
    {"Wayland session, compositor on wayland-0", Env("", "wayland", std::nullopt, ""), AllPlugins,
     true, false, {}, {}},
    {"Wayland dead, X11 answers", Env("", "", "wayland-9", ":0"), AllPlugins, false, true, {}, {}},
    {"Wayland plugin missing, XWayland answers", Env("", "wayland", "wayland-0", ":0"), NoWayland,
     true, true, {}, {}},
    {"offscreen asked for", Env("offscreen", "", std::nullopt, ""), AllPlugins, false, false, {}, {}},
    {"unknown, then X11", Env("junk;xcb", "", std::nullopt, ":0"), AllPlugins, false, true, {}, {}},

    // No desktop at all: the causes, and the virtual X server.
    {"DISPLAY unset", Env("", "", std::nullopt, ""), AllPlugins, false, false,
     {"DISPLAY is not set", Xvfb}, {"Wayland"}},
    {"X server gone", Env("", "", std::nullopt, ":9"), AllPlugins, false, false,
     {"cannot open the display ':9'", Xvfb}, {"Wayland"}},
    // Both fail: the X11 cause is named (it says what DISPLAY is), the Wayland one too.
    {"Wayland and X11 both dead", Env("", "", "wayland-9", ":9"), AllPlugins, false, false,
     {"cannot open the display ':9'", "'wayland-9'", Xvfb}, {}},
    {"Wayland dead, DISPLAY unset", Env("", "", "wayland-9", ""), AllPlugins, false, false,
     {"DISPLAY is not set", "'wayland-9'", Xvfb}, {}},
    {"asked for wayland;xcb, neither answers", Env("wayland;xcb", "", "w", ":9"), AllPlugins, false,
     false, {"cannot open the display ':9'", "'w'", Xvfb}, {}},

    // A desktop session: the real cause and its remedy, never a virtual X server.
    {"Wayland plugin missing, no XWayland", Env("", "", "wayland-0", ""), NoWayland, true, false,
     {"Wayland plugin is missing", "install qt6-wayland", "QT_QPA_PLATFORM=xcb",
      "DISPLAY is not set"},
     {"xvfb-run", "cannot reach"}},
    {"wayland asked for, plugin missing", Env("wayland", "", "wayland-0", ""), NoWayland, true,
     false, {"Wayland plugin is missing", "install qt6-wayland"}, {"xvfb-run", "cannot reach"}},
    {"Wayland session, compositor gone", Env("", "wayland", "wayland-0", ""), AllPlugins, false,
     false, {"cannot reach the Wayland display 'wayland-0'", "DISPLAY is not set"}, {"xvfb-run"}},
    {"X11 session, server gone", Env("", "x11", std::nullopt, ":0"), AllPlugins, false, false,
     {"cannot open the display ':0'"}, {"xvfb-run", "Wayland"}},

    // Platforms the toolkit does not have.
    {"unknown platform on a desktop", Env("junk", "", std::nullopt, ":0"), AllPlugins, false, true,
     {"no platform 'junk'", "QT_QPA_PLATFORM"}, {"xvfb-run"}},
    {"unknown platform, no desktop", Env("junk:opt", "", std::nullopt, ""), AllPlugins, false,
     false, {"no platform 'junk'", Xvfb}, {}},
    {"empty entries only", Env(";;", "", std::nullopt, ""), AllPlugins, false, false,
     {"no platform to show its windows on"}, {}},
};

} // namespace

TEST(PlatformChoice, EachCauseIsNamedWithItsRemedyInOneLine) {
    for (const TChoiceCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Problem = ProblemOf(Case);
        if (Case.Says.empty()) {
            EXPECT_EQ(Problem, "");
            continue;
        }
        EXPECT_EQ(Problem.rfind("spiralux-tessen: ", 0), 0u) << Problem;
        EXPECT_EQ(Problem.find('\n'), std::string::npos) << Problem;
        for (const std::string& Text : Case.Says)
            EXPECT_NE(Problem.find(Text), std::string::npos) << "missing '" << Text << "': " << Problem;
        for (const std::string& Text : Case.NotSays)
            EXPECT_EQ(Problem.find(Text), std::string::npos) << "holds '" << Text << "': " << Problem;
    }
}

TEST(PlatformChoice, FollowsTheToolkitsOrder) {
    struct TOrderCase {
        TPlatformSetting Setting;
        std::vector<std::string> Expected;
    } const Orders[] = {
        {Env("", "", std::nullopt, ":0"), {"xcb"}},
        {Env("", "x11", std::nullopt, ":0"), {"xcb"}},
        // The toolkit prefers Wayland wherever WAYLAND_DISPLAY is set, even empty, and in
        // a Wayland session even without it.
        {Env("", "x11", "wayland-0", ":0"), {"wayland", "xcb"}},
        {Env("", "", "", ":0"), {"wayland", "xcb"}},
        {Env("", "wayland", std::nullopt, ":0"), {"wayland", "xcb"}},
        {Env("xcb", "wayland", "wayland-0", ":0"), {"xcb"}},
        {Env("wayland-egl:opt;xcb:nograb", "", std::nullopt, ""), {"wayland-egl", "xcb"}},
    };
    for (const TOrderCase& Case : Orders) {
        SCOPED_TRACE(Case.Setting.Listed + " / " + Case.Setting.SessionType);
        EXPECT_EQ(ChosenPlatforms(Case.Setting), Case.Expected);
    }
}

// The X server is asked only once the platforms before it have failed, and a platform
// the toolkit lacks is never probed.
TEST(PlatformChoice, AsksOnlyWhatTheToolkitWouldTry) {
    const TChoiceCase WaylandFirst{"", Env("", "", "wayland-0", ":0"), AllPlugins, true, true, {}, {}};
    std::vector<std::string> Asked;
    EXPECT_EQ(ProblemOf(WaylandFirst, &Asked), "");
    EXPECT_EQ(Asked, (std::vector<std::string>{"installed wayland", "wayland"}));

    const TChoiceCase Unknown{"", Env("junk", "", std::nullopt, ":0"), AllPlugins, false, true, {}, {}};
    Asked.clear();
    ProblemOf(Unknown, &Asked);
    EXPECT_EQ(Asked, (std::vector<std::string>{"installed junk"}));
}
