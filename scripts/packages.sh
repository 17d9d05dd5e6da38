# Package lists shared by run.sh and test.sh.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libgtest-dev
                fonts-liberation2 xdg-utils libx11-dev libxcb1-dev)
TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils clang libclang-rt-14-dev locales)
BUILD_PACKAGES+=(python3) # the layering check, a test the build configures
TEST_PACKAGES+=(sudo) # a test run by a normal user makes its throw-away user through it
BUILD_PACKAGES+=(librsvg2-bin) # rsvg-convert renders the icon sizes from its drawing
# Making the Debian packages (scripts/build-deb.sh, with the tests run during the build),
# and Debian's checks of them, the package's own tests (autopkgtest) among them.
DEB_PACKAGES=(dpkg-dev debhelper locales)
TEST_PACKAGES+=("${DEB_PACKAGES[@]}" lintian desktop-file-utils appstream autopkgtest devscripts)
# Wayland: the toolkit's Wayland plugin (the program runs natively in a Wayland session),
# and the two compositors the tests start, mutter under a D-Bus session of its own.
BUILD_PACKAGES+=(qt6-wayland)
TEST_PACKAGES+=(weston mutter dbus util-linux)
