# Package lists shared by run.sh and test.sh.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libgtest-dev
                fonts-liberation2 xdg-utils libx11-dev libxcb1-dev)
TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils clang libclang-rt-14-dev locales)
BUILD_PACKAGES+=(librsvg2-bin) # rsvg-convert renders the icon sizes from its drawing
# Making the Debian package (scripts/build-deb.sh), and Debian's checks of it.
DEB_PACKAGES=(dpkg-dev file)
TEST_PACKAGES+=("${DEB_PACKAGES[@]}" lintian desktop-file-utils appstream)
# Wayland: the toolkit's Wayland plugin (the program runs natively in a Wayland session),
# and the two compositors the tests start, mutter under a D-Bus session of its own.
BUILD_PACKAGES+=(qt6-wayland)
TEST_PACKAGES+=(weston mutter dbus util-linux)
