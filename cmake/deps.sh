#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
# Sourced by run.sh and test.sh.
kalmora_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libjpeg-dev
  libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-ipafont fonts-liberation qt6-translations-l10n
  xvfb xserver-xephyr xauth dbus-daemon openbox xfwm4 icewm fluxbox jwm fvwm3 xdotool x11-utils x11-xserver-utils wmctrl imagemagick jq faketime
  libxdamage-dev
  desktop-file-utils appstream dpkg-dev file
  python3 clang-format-14 clang-tidy-22 librsvg2-bin
  locales strace
  sway weston mutter xwayland grim libwayland-dev qt6-wayland
)

# The comma-decimal locale some tests run under, the way users in such locales run the programs.
kalmora_locale=de_DE.UTF-8

kalmora_make_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Generating the locale $kalmora_locale"
  $sudo localedef -i de_DE -f UTF-8 "$kalmora_locale"
}

kalmora_install_deps() {
  local missing=()
  local p
  for p in "${kalmora_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    kalmora_make_locale
    return
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These packages are missing and I am not root (and there is no sudo): ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
  kalmora_make_locale
}

# Configures (once, or again when KALMORA_WERROR is set and differs from the build's) and builds.
# KALMORA_WERROR=ON (test.sh, so CI) makes every compiler warning fail the build; unset, a build
# keeps what it was configured with.
kalmora_build() {
  local build_dir="$1"
  local werror="${KALMORA_WERROR:-}"
  if [ ! -f "$build_dir/build.ninja" ] ||
    { [ -n "$werror" ] && ! grep -q -x "KALMORA_WERROR:BOOL=$werror" "$build_dir/CMakeCache.txt"; }; then
    cmake -S "$KALMORA_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DKALMORA_WERROR=${werror:-OFF}" || return 1
  fi
  cmake --build "$build_dir" --parallel "$(nproc)"
}

# A second build of everything with AddressSanitizer and UndefinedBehaviorSanitizer (g++), for
# running the same tests; the fuzzers are left out (they carry both sanitizers already).
kalmora_sanitizer_flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

kalmora_build_sanitized() {
  local build_dir="$1"
  if [ ! -f "$build_dir/build.ninja" ]; then
    # Line tables only (-g1): all a sanitizer's stack needs, and a fifth less compile time.
    cmake -S "$KALMORA_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
      -DKALMORA_FUZZ=OFF -DKALMORA_BUILD_BENCH=OFF \
      "-DCMAKE_CXX_FLAGS=$kalmora_sanitizer_flags" "-DCMAKE_EXE_LINKER_FLAGS=$kalmora_sanitizer_flags" || return 1
  fi
  cmake --build "$build_dir" --parallel "$(nproc)"
}

# The run-time options of the sanitized tests: stop at the first finding, with a stack.
# intercept_tls_get_addr=0 works around LeakSanitizer crashing on the thread-local storage of
# dlopen'ed image plugins with this compiler and C library.
kalmora_sanitizer_env() {
  export ASAN_OPTIONS="intercept_tls_get_addr=0:detect_leaks=1"
  export LSAN_OPTIONS="suppressions=$KALMORA_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
