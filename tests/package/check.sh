#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A new user's first commands, on a machine with what the README's install
# line brings (CMake, Ninja, a compiler, Highway, pkg-config) and without
# GoogleTest or Google Benchmark: the configure summary says SIMD is on and
# names the package the tests need, the README's example runs, and the test
# preset stops with a message that names the missing package (both missing
# packages, Highway's hidden too). Then packs with CPack the release build's
# .tar.gz, and the .debs of the deb presets (static, shared, and static with
# SLEEF's layer); checks the .tar.gz and the static .deb (unpacked with dpkg -x
# into a scratch root) hold the same files, and that the shared build's
# runtime package holds the versioned shared libraries (in the multiarch
# directory) and its copyright and changelog and nothing else, its -dev
# package the rest; checks the control files (Multi-Arch, shlibs, the ldconfig
# trigger and no maintainer scripts) and that lintian finds no error; checks
# each build's .debs' Depends against what their pkg-config files, CMake
# package and shared libraries need; builds
# a C program against each unpacked root with the man pages' link line and
# with CMake; renders each manual page with man --warnings (any warning
# fails), and compiles (with the page's own link line) and runs each page's
# example, comparing what it prints with what the page says it prints.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}
# Byte order for the sorted file lists.
export LC_ALL=C

# configure_as_new_user ARGS...: cmake ARGS as on a machine without the test
# and benchmark tools. As root with mount namespaces, their headers,
# CMake packages, pkg-config files and GoogleTest's sources are hidden under
# empty directories for that one command; elsewhere CMake's lookups of them are
# switched off.
hidden=(/usr/include/{gtest,gmock,benchmark} /usr/src/{googletest,gtest}
  /usr/lib/cmake/{GTest,benchmark} /usr/lib/*/cmake/{GTest,benchmark})
# Highway as well, for the run that has neither.
hidden_hwy=(/usr/lib/*/cmake/hwy /usr/lib/cmake/hwy)
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  echo "(the test tools are hidden in a private mount namespace)"
  configure_as_new_user() {
    local hide=("${hidden[@]}")
    if [ "$1" = --without-highway ]; then
      hide+=("${hidden_hwy[@]}")
      shift
    fi
    # shellcheck disable=SC2016
    unshare -m bash -c 'n=$1; shift
      for ((i = 0; i < n; i++)); do
        if [ -d "$1" ]; then mount -t tmpfs none "$1" || exit 1; fi
        shift
      done
      exec cmake "$@"' _ "${#hide[@]}" "${hide[@]}" "$@"
  }
else
  echo "(the lookups of the test tools are switched off)"
  configure_as_new_user() {
    local flags=()
    if [ "$1" = --without-highway ]; then
      flags=(-DCMAKE_DISABLE_FIND_PACKAGE_hwy=ON)
      shift
    fi
    cmake "$@" "${flags[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
      --no-warn-unused-cli
  }
fi

fail() {
  echo "error: $*" >&2
  exit 1
}

# The .debs' library directory below usr/: Debian's multiarch directory.
multiarch=$("$cc" -print-multiarch)
libdir=lib/$multiarch

# owner FILE: the Debian package that holds FILE (the library directories
# may be reached through /lib or /usr/lib, and dpkg knows one of them).
owner() {
  local path
  for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
    dpkg -S "$path" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return
  done
  fail "no package holds $1"
}

# needed_by ROOT CONSUMER_BUILD: the packages a program built against the
# unpacked ROOT needs installed, one per line: those holding the modules its
# pkg-config file requires, the packages its CMake package finds (read from
# a trace of the CMake consumer's configure in CONSUMER_BUILD, with what that
# found in the cache) and the libraries its shared library loads.
needed_by() {
  local root=$1 build=$2 module name so lib
  for module in $(sed -n 's/^Requires: *//p' "$root/usr/$libdir/pkgconfig/tavrin_subr.pc" | tr ',' ' '); do
    owner "$(pkg-config --path "$module")"
  done
  for name in $(sed -n 's/.*tavrin_subrConfig\.cmake([0-9]*): *find_\(dependency\|package\)(\([A-Za-z0-9_]*\).*/\2/p' \
    "$build/trace.log"); do
    if [ "$name" = PkgConfig ]; then
      owner "$(sed -n 's/^PKG_CONFIG_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")"
    else
      owner "$(sed -n "s/^${name}_DIR:[A-Z]*=//p" "$build/CMakeCache.txt")"
    fi
  done
  for module in $(sed -n 's/.*tavrin_subrConfig\.cmake([0-9]*): *pkg_check_modules(\(.*\))/\1/p' \
    "$build/trace.log" | tr ' ' '\n' | grep -v -x -E 'TAVRIN_[A-Z_]*|REQUIRED|QUIET|IMPORTED_TARGET|'); do
    owner "$(pkg-config --path "$module")"
  done
  for so in "$root/usr/$libdir"/libtavrin_subr.so.*.*; do
    [ -f "$so" ] || continue
    for lib in $(readelf -d "$so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      owner "$(ldd "$so" | awk -v lib="$lib" '$1 == lib { print $3 }')"
    done
  done
}

# is_alias PAGE: whether the page (gzipped) only points to another (.so), as
# the complex functions' other names point to tavrin_ctan(3).
is_alias() {
  zcat "$1" | sed -n 1p | grep -q '^\.so '
}

# link_line PAGE SOURCE OUTPUT: the page's link line with SOURCE for its app.c.
link_line() {
  local line
  line=$(zcat "$1" | sed -n 's/^\.B cc app\.c \(.*\)$/\1/p' | sed 's/\\-/-/g')
  [ -n "$line" ] || fail "$(basename "$1") has no link line"
  echo "$2"
  eval "echo $line"
}

# check_package ROOT DEB...: the .debs' Depends (names, without versions, and
# without the build's own packages) are the packages their contents need, and
# a C program builds against their unpacked ROOT with the man pages' link line
# and with CMake, and runs.
check_package() {
  local root=$1 page deb
  shift
  local consumer=$work/$(basename "$root")-cmake
  export PKG_CONFIG_PATH=$root/usr/$libdir/pkgconfig
  mkdir -p "$consumer"
  cmake -S tests/consumer/cmake -B "$consumer" -G Ninja -DCONSUMER_LANGUAGE=C \
    -DCMAKE_PREFIX_PATH="$root/usr" --trace-expand --trace-redirect="$consumer/trace.log" >/dev/null
  cmake --build "$consumer" >/dev/null
  LD_LIBRARY_PATH=$root/usr/$libdir "$consumer/consumer" >/dev/null
  local depends needed own
  own=$(for deb in "$@"; do dpkg-deb -f "$deb" Package; done)
  # Of alternatives (a | b) the first, the one this machine's dpkg names.
  depends=$(for deb in "$@"; do dpkg-deb -f "$deb" Depends; done | tr ',' '\n' |
    sed 's/|.*//; s/(.*)//; s/ //g; /^$/d' | grep -v -x -F "$own" | sort -u)
  needed=$(needed_by "$root" "$consumer" | sort -u)
  [ "$depends" = "$needed" ] || fail "$* Depends: $(echo $depends)
but their files need: $(echo $needed)"
  for deb in "$@"; do
    echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
  done
  for page in "$root"/usr/share/man/man3/*.3.gz; do
    is_alias "$page" && continue
    # shellcheck disable=SC2046
    "$cc" -std=c99 -Wall -Wextra -Werror -o "$work/consumer" \
      $(link_line "$page" tests/consumer/c/consumer.c)
    LD_LIBRARY_PATH=$root/usr/$libdir "$work/consumer" >/dev/null
  done
}

cd "$src"
echo "== the README's example command without the test tools"
configure_as_new_user --preset release -B "$work/release" >"$work/configure.log"
grep -q 'SIMD batch forms  on: Google Highway' "$work/configure.log" ||
  fail "the release configure does not say that SIMD is on: $(cat "$work/configure.log")"
grep -q 'tests             off: apt-get install libgtest-dev' "$work/configure.log" ||
  fail "the configure summary does not name the package the tests need"
grep -q 'apt-get install libgtest-dev; the tests are not built' "$work/configure.log" ||
  fail "the release configure does not say why the tests are left out"
cmake --build "$work/release" --target run_example >"$work/example.log"
grep -q '^1e-08 ' "$work/example.log" || fail "the example printed: $(cat "$work/example.log")"

echo "== the test preset without GoogleTest stops and names the package"
if configure_as_new_user --preset test -B "$work/test" >"$work/test.log" 2>&1; then
  fail "the test preset configured without GoogleTest"
fi
grep -q 'The tests need GoogleTest' "$work/test.log" || fail "no word of GoogleTest: $(cat "$work/test.log")"

echo "== the test preset with neither GoogleTest nor Highway names both packages"
if configure_as_new_user --without-highway --preset test -B "$work/test-bare" >"$work/test-bare.log" 2>&1; then
  fail "the test preset configured without GoogleTest and Highway"
fi
grep -q 'apt-get install -y libhwy-dev libgtest-dev' "$work/test-bare.log" ||
  fail "not both packages named: $(cat "$work/test-bare.log")"

echo "== cpack in the release build (the .tar.gz), the deb presets' .debs: static, shared, SLEEF's layer"
(cd "$work/release" && cpack >/dev/null)
tgz=$(echo "$work"/release/*.tar.gz)
[ -f "$tgz" ] || fail "cpack made: $(ls "$work/release")"
if (cd "$work/release" && cpack -G DEB >"$work/release-deb.log" 2>&1); then
  fail "cpack -G DEB packed a build for /usr/local"
fi
grep -q 'the .debs need a build for /usr' "$work/release-deb.log" || fail "$(cat "$work/release-deb.log")"
# deb_build NAME PRESET ARGS...: configures, builds and packs the .debs in $work/NAME.
deb_build() {
  local name=$1 preset=$2
  shift 2
  cmake --preset "$preset" -B "$work/$name" "$@" >/dev/null
  cmake --build "$work/$name" >/dev/null
  (cd "$work/$name" && cpack -G DEB >/dev/null)
}
deb_build static deb
deb_build shared deb-shared
deb_build sleef deb -DTAVRIN_SUBR_MATHLIB=sleef
deb=$(echo "$work"/static/*.deb)
runtime_deb=$(echo "$work"/shared/libtavrin-subr1_*.deb)
shared_dev_deb=$(echo "$work"/shared/libtavrin-subr-dev_*.deb)
[ -f "$deb" ] && [ -f "$runtime_deb" ] && [ -f "$shared_dev_deb" ] ||
  fail "cpack made: $(ls "$work"/static/*.deb "$work"/shared/*.deb)"
version=$(sed -n 's/^project(tavrin_subr VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = libtavrin-subr-dev ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(dpkg-deb -f "$shared_dev_deb" Depends)" = "libtavrin-subr1 (= $version)" ] ||
  fail "the -dev package depends on: $(dpkg-deb -f "$shared_dev_deb" Depends)"
for package in "$deb" "$runtime_deb" "$shared_dev_deb" "$work"/sleef/*.deb; do
  name=$(basename "$package")
  dpkg-deb -f "$package" Description | grep -q 'tavrin_ctan, tavrin_ctanh' ||
    fail "$name does not name the functions: $(dpkg-deb -f "$package" Description)"
  [ "$(dpkg-deb -f "$package" Multi-Arch)" = same ] || fail "$name is not Multi-Arch: same"
  dpkg-deb -f "$package" Maintainer | grep -q '<.*@.*>' || fail "$name: Maintainer without an address"
  rm -rf "$work/control"
  dpkg-deb -e "$package" "$work/control"
  if [ "$package" = "$runtime_deb" ]; then
    expected=$(printf 'libtavrin_complex 1 libtavrin-subr1 (>= %s)\nlibtavrin_subr 1 libtavrin-subr1 (>= %s)' \
      "$version" "$version")
    [ "$(cat "$work/control/shlibs")" = "$expected" ] || fail "$name's shlibs: $(cat "$work/control/shlibs")"
    [ "$(cat "$work/control/triggers")" = "activate-noawait ldconfig" ] || fail "$name has no ldconfig trigger"
  fi
  scripts=$(cd "$work/control" && ls -d preinst postinst prerm postrm 2>/dev/null || true)
  [ -z "$scripts" ] || fail "$name has maintainer scripts: $scripts"
  # Errors fail; the warning left (the changelog is the project's Markdown,
  # not Debian's format) is printed.
  lintian --tag-display-limit 0 "$package" 2>/dev/null | tee "$work/lintian.log"
  if grep '^E: ' "$work/lintian.log" >/dev/null; then fail "lintian reports errors for $name"; fi
done
echo "Multi-Arch: same; the runtime package's shlibs and trigger; no maintainer scripts; no lintian error"

root=$work/root
dpkg -x "$deb" "$root"
deb_files=$(cd "$root/usr" && find . -type f | grep -v '^\./share/doc/libtavrin-subr-dev/' | sort)
expected=$(
  sort <<LIST
./include/tavrin_complex.h
./include/tavrin_subr.h
./include/tavrin_subr_version.h
./$libdir/cmake/tavrin_subr/tavrin_subrConfig.cmake
./$libdir/cmake/tavrin_subr/tavrin_subrConfigVersion.cmake
./$libdir/cmake/tavrin_subr/tavrin_subrTargets-release.cmake
./$libdir/cmake/tavrin_subr/tavrin_subrTargets.cmake
./$libdir/libtavrin_complex.a
./$libdir/libtavrin_subr.a
./$libdir/pkgconfig/tavrin_complex.pc
./$libdir/pkgconfig/tavrin_subr.pc
./share/doc/tavrin_subr/CHANGELOG.md
./share/doc/tavrin_subr/LICENSE
./share/man/man3/_atan.3.gz
./share/man/man3/_atan2.3.gz
./share/man/man3/_cchsh.3.gz
./share/man/man3/_cchsh_n.3.gz
./share/man/man3/_cos.3.gz
./share/man/man3/_cosh.3.gz
./share/man/man3/_ctans.3.gz
./share/man/man3/_ctans_n.3.gz
./share/man/man3/_exp.3.gz
./share/man/man3/_hypot.3.gz
./share/man/man3/_log.3.gz
./share/man/man3/_log1p.3.gz
./share/man/man3/_redupi.3.gz
./share/man/man3/_redupi_n.3.gz
./share/man/man3/_sin.3.gz
./share/man/man3/_sincos.3.gz
./share/man/man3/_sinh.3.gz
./share/man/man3/tavrin_cabs.3.gz
./share/man/man3/tavrin_cabs_n.3.gz
./share/man/man3/tavrin_carg.3.gz
./share/man/man3/tavrin_carg_n.3.gz
./share/man/man3/tavrin_catan.3.gz
./share/man/man3/tavrin_catan_n.3.gz
./share/man/man3/tavrin_catanh.3.gz
./share/man/man3/tavrin_catanh_n.3.gz
./share/man/man3/tavrin_ccos.3.gz
./share/man/man3/tavrin_ccos_n.3.gz
./share/man/man3/tavrin_ccosh.3.gz
./share/man/man3/tavrin_ccosh_n.3.gz
./share/man/man3/tavrin_cexp.3.gz
./share/man/man3/tavrin_cexp_n.3.gz
./share/man/man3/tavrin_cis.3.gz
./share/man/man3/tavrin_cis_n.3.gz
./share/man/man3/tavrin_clog.3.gz
./share/man/man3/tavrin_clog_n.3.gz
./share/man/man3/tavrin_complex.3.gz
./share/man/man3/tavrin_cpow.3.gz
./share/man/man3/tavrin_cpow_n.3.gz
./share/man/man3/tavrin_csin.3.gz
./share/man/man3/tavrin_csin_n.3.gz
./share/man/man3/tavrin_csinh.3.gz
./share/man/man3/tavrin_csinh_n.3.gz
./share/man/man3/tavrin_csqrt.3.gz
./share/man/man3/tavrin_csqrt_n.3.gz
./share/man/man3/tavrin_ctan.3.gz
./share/man/man3/tavrin_ctan_n.3.gz
./share/man/man3/tavrin_ctanh.3.gz
./share/man/man3/tavrin_ctanh_n.3.gz
./share/man/man3/tavrin_subr.3.gz
./share/man/man3/tavrin_subr_batch_target.3.gz
./share/man/man3/tavrin_subr_complex.3.gz
LIST
)
[ "$deb_files" = "$expected" ] || fail "the .deb holds:
$deb_files"
for doc in changelog.gz copyright; do
  [ -f "$root/usr/share/doc/libtavrin-subr-dev/$doc" ] || fail "the .deb has no $doc"
done
mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz"
# The release build's libraries are in lib/ (its prefix is /usr/local).
tgz_files=$(cd "$work/tgz"/*/ && find . -type f | sed "s|^\./lib/|./$libdir/|" | sort)
[ "$tgz_files" = "$expected" ] || fail "the .tar.gz holds:
$tgz_files"
echo "both hold the $(echo "$expected" | wc -l) files (and the .deb its copyright and changelog.gz)"

# contents DEB: the files and links the package holds, below usr/.
contents() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/|./|' | sort
}
runtime_files=$(contents "$runtime_deb")
expected=$({
  printf "./$libdir/%s\n" libtavrin_complex.so.1 "libtavrin_complex.so.$version" \
    libtavrin_subr.so.1 "libtavrin_subr.so.$version"
  printf './share/doc/libtavrin-subr1/%s\n' changelog.gz copyright
} | sort)
[ "$runtime_files" = "$expected" ] || fail "libtavrin-subr1 holds:
$runtime_files"
dev_files=$(contents "$shared_dev_deb")
for f in "./$libdir/libtavrin_subr.so" "./$libdir/libtavrin_complex.so" ./include/tavrin_complex.h \
  "./$libdir/pkgconfig/tavrin_complex.pc" "./$libdir/cmake/tavrin_subr/tavrin_subrConfig.cmake" \
  ./share/man/man3/tavrin_ctan.3.gz ./share/doc/libtavrin-subr-dev/copyright; do
  echo "$dev_files" | grep -q -x -F "$f" || fail "the shared -dev package lacks $f"
done
if echo "$dev_files" | grep -q '\.so\.'; then
  fail "the shared -dev package holds a versioned library"
fi
echo "libtavrin-subr1: the $(echo "$runtime_files" | wc -l) versioned libraries, links and documents; libtavrin-subr-dev: the rest"

echo "== each .deb: its Depends against what it needs; a C program with the man pages' line and CMake"
dpkg -x "$runtime_deb" "$work/shared-root"
dpkg -x "$shared_dev_deb" "$work/shared-root"
dpkg -x "$work"/sleef/*.deb "$work/sleef-root"
check_package "$root" "$deb"
# The static package's CMake consumer without Highway: not found, the reason
# naming the Debian package.
if cmake -S tests/consumer/cmake -B "$work/no-hwy" -G Ninja -DCONSUMER_LANGUAGE=C \
  -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_DISABLE_FIND_PACKAGE_hwy=ON >"$work/no-hwy.log" 2>&1; then
  fail "the static package's consumer configured without Highway"
fi
grep -q 'apt-get install -y libhwy-dev' "$work/no-hwy.log" || fail "no word of libhwy-dev: $(cat "$work/no-hwy.log")"
echo "without Highway, the static package's CMake consumer: $(grep -o 'this static tavrin_subr calls[^:]*' "$work/no-hwy.log" | head -1)"
check_package "$work/shared-root" "$runtime_deb" "$shared_dev_deb"
check_package "$work/sleef-root" "$work"/sleef/*.deb
export PKG_CONFIG_PATH=$root/usr/$libdir/pkgconfig

# example_block PAGE N: the Nth .EX/.EE block of the page's EXAMPLES section, with
# the roff escapes that the pages use turned back into text.
example_block() {
  awk -v n="$2" '
    /^\.SH / { in_examples = ($2 == "EXAMPLES"); open = 0 }
    in_examples && /^\.EX/ { block++; open = 1; next }
    in_examples && /^\.EE/ { open = 0; next }
    open && block == n { gsub(/\\e/, "\\"); gsub(/\\-/, "-"); print }
  ' <(zcat "$1")
}

for page in "$root"/usr/share/man/man3/*.3.gz; do
  is_alias "$page" && continue
  name=$(basename "$page")
  echo "== man page $name: renders without warnings; its example prints what it says"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$name: $warnings"
  example_block "$page" 1 >"$work/example.c"
  example_block "$page" 2 >"$work/expected.txt"
  [ -s "$work/example.c" ] && [ -s "$work/expected.txt" ] || fail "$name: no example and output"
  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Wextra -Werror -o "$work/example" $(link_line "$page" "$work/example.c")
  "$work/example" >"$work/printed.txt"
  if zgrep -q 'the package check compares the printed' "$page"; then
    # Printed by this CPU: one of the names the page's RETURN VALUE lists.
    printed=$(cat "$work/printed.txt")
    zcat "$page" | sed -n '/^\.SH RETURN VALUE/,/^\.SH [^R]/p' | grep -q -x -F -e ".B $printed" -e ".BR $printed ," ||
      fail "$name: the example printed '$printed', which RETURN VALUE does not name"
    continue
  fi
  diff -u "$work/expected.txt" "$work/printed.txt" || fail "$name: the example prints otherwise"
done
echo "packages: all ok"
