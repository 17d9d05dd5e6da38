# The windows' tests once more on the wayland platform, in two real compositors that
# ctest starts before them and stops after them (fixtures): weston, with a seat, and
# mutter, GNOME's compositor, headless. Each compositor has a runtime folder and socket
# of its own, named after this build tree so that several trees can test at once. The
# label e2e-wayland keeps them, like the Xvfb tests, out of the sanitizer runs; a test
# learns its compositor from SPIRALUX_TEST_COMPOSITOR (tests/support/uiTestMain.cpp), as
# the discovered tests can be given one variable only. The tests of one compositor run
# one at a time: on a shared seat the window mapped last takes the keyboard focus, and
# tests that give a control the focus would take it from each other.
string(MD5 WAYLAND_TREE_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${WAYLAND_TREE_HASH}" 0 10 WAYLAND_TREE_HASH)
set(WAYLAND_COMPOSITOR ${CMAKE_CURRENT_SOURCE_DIR}/wayland/compositor.sh)

# Tests that check what only X11 offers, each with the reason. Everything else runs on
# Wayland too, in its Wayland form where the platform differs (placement and centring:
# tests/support/placedOver.h).
set(WAYLAND_X11_ONLY
    # The pointer is warped onto the markers (QTest::mouseMove); a Wayland client cannot
    # move the pointer.
    GradEditorTest.HoverColoursStayUntilTheStripIsRepainted
    # A synthetic click gives a control the keyboard focus only in the active window; on
    # X11 the test activates the window on request, on Wayland only the compositor
    # activates windows (after a real click).
    KeysTest.PictureKeysActAsTheGlyphButtonsWithShift
    DesktopTest.TheWheelOverUnfocusedComboBoxesScrollsTheColumnAndChangesNothing
    # Another client sizes a window past its maximum size, and the window gets a back
    # buffer too large to allocate. On Wayland only the client sizes its windows, within
    # the maximum it gave the compositor, and the compositor refuses a buffer of a size
    # it cannot map (a protocol error) before the program could see a failed allocation.
    "OversizedWindowTest.*")
# Under mutter only: the page scroller test resizes the main window from the program,
# and mutter may answer with a late configure of the size it had before, which the
# toolkit then applies (a Wayland compositor has the last word on a window's size; the
# program cannot tell when the compositor has taken in its size).
set(WAYLAND_SKIP_mutter DesktopTest.PageScrollerArrowsAppearScrollAndDisappearWithTheWindowHeight)
set(WAYLAND_SKIP_weston)

function(wayland_fixture compositor runtime)
    add_test(NAME wayland.${compositor}.start COMMAND ${WAYLAND_COMPOSITOR} start ${compositor} ${runtime})
    set_tests_properties(wayland.${compositor}.start PROPERTIES
        FIXTURES_SETUP ${compositor} LABELS e2e-wayland TIMEOUT 60)
    add_test(NAME wayland.${compositor}.stop COMMAND ${WAYLAND_COMPOSITOR} stop ${compositor} ${runtime})
    set_tests_properties(wayland.${compositor}.stop PROPERTIES
        FIXTURES_CLEANUP ${compositor} LABELS e2e-wayland TIMEOUT 60)
endfunction()

# What a window hidden right after a frame sends the compositor, read from the Wayland
# traffic of a small program that does just that.
add_executable(wayland_last_frame_probe wayland/lastFrameProbe.cpp)
target_link_libraries(wayland_last_frame_probe PRIVATE spiralux_app Qt6::Test spiralux_warnings)
add_executable(wayland_lastFrame_test wayland/lastFrame_test.cpp)
target_link_libraries(wayland_lastFrame_test PRIVATE ui_test_main spiralux_warnings)
target_compile_definitions(wayland_lastFrame_test PRIVATE
    SPIRALUX_LAST_FRAME_PROBE="$<TARGET_FILE:wayland_last_frame_probe>")
add_dependencies(wayland_lastFrame_test wayland_last_frame_probe)

foreach(compositor weston mutter)
    set(runtime /tmp/spiralux-wayland-${WAYLAND_TREE_HASH}-${compositor})
    wayland_fixture(${compositor} ${runtime})
    gtest_discover_tests(wayland_lastFrame_test DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "wayland.${compositor}." NO_PRETTY_VALUES
        PROPERTIES LABELS e2e-wayland FIXTURES_REQUIRED ${compositor} RESOURCE_LOCK ${compositor}
                   TIMEOUT 120 ENVIRONMENT "SPIRALUX_TEST_COMPOSITOR=${runtime}")
    set(filter ${WAYLAND_X11_ONLY} ${WAYLAND_SKIP_${compositor}})
    list(JOIN filter ":" filter)
    foreach(source ${UI_TEST_SOURCES})
        get_filename_component(name ${source} NAME_WE)
        gtest_discover_tests(ui_${name} DISCOVERY_MODE PRE_TEST
            TEST_PREFIX "wayland.${compositor}." TEST_FILTER "-${filter}" NO_PRETTY_VALUES
            PROPERTIES LABELS e2e-wayland FIXTURES_REQUIRED ${compositor} RESOURCE_LOCK ${compositor}
                       TIMEOUT 120
                       ENVIRONMENT "SPIRALUX_TEST_COMPOSITOR=${runtime}")
    endforeach()
endforeach()

# A scale-2 output (1280 x 1024 device pixels): pictures rendered and shown at device
# pixels, bit for bit as on X11 and offscreen at QT_SCALE_FACTOR=2.
set(runtime /tmp/spiralux-wayland-${WAYLAND_TREE_HASH}-scaled)
wayland_fixture(weston-scaled ${runtime})
gtest_discover_tests(ui_scaled_test DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "wayland.weston-scaled." NO_PRETTY_VALUES
    PROPERTIES LABELS e2e-wayland FIXTURES_REQUIRED weston-scaled RESOURCE_LOCK weston-scaled
               TIMEOUT 120 ENVIRONMENT "SPIRALUX_TEST_COMPOSITOR=${runtime}")

# The real program in compositors the test starts and kills itself.
add_test(NAME wayland.e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland/run-wayland-e2e.sh
         $<TARGET_FILE:spiralux-tessen>)
set_tests_properties(wayland.e2e PROPERTIES LABELS e2e-wayland TIMEOUT 180)
