# Typeloom: set up, build, run and test with one command each.
#
#   make run     install what is missing, build, and start the tool
#   make test    install what is missing, build, and run every test headless
#   make bench   install what is missing, build in Release, run the benchmarks
#   make time-cli       time typeloom-cli as a whole process with hyperfine
#   make test-sanitize  the tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   make test-tsan      the renderer's tests, which draw on several threads, under ThreadSanitizer
#   make install-check  install into a temporary prefix and check the desktop files
#   make package        build typeloom_<version>_<arch>.deb here
#   make package-check  install that package, try it, lint it and remove it again
#   make format-check   every C++ file formatted as .clang-format says
#
# QT=6 builds against Qt 6 instead of Qt 5. BUILD_DIR picks the build folder.

# The build's own makes inherit this: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

QT ?= 5
QT_SUFFIX := $(if $(filter 6,$(QT)),-qt6,)
BUILD_DIR ?= build$(QT_SUFFIX)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAMPLE_DIR ?= $(BUILD_DIR)/sample

# Qt's own translations: the window loads them for the user's language. Qt's
# tools (lrelease) compile the window's own.
QT_PACKAGES_5 := qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
QT_PACKAGES_6 := qt6-base-dev qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
# FreeType draws font files from fonts, fontconfig finds installed fonts by
# name, toml++ reads recipes (typeloom.toml). The sample set and the tests
# draw from DejaVu and WenQuanYi.
PACKAGES := build-essential cmake libfreetype-dev libfontconfig-dev libtomlplusplus-dev $(QT_PACKAGES_$(QT))
FONT_PACKAGES := fonts-dejavu-core fonts-wqy-microhei
BENCH_PACKAGES := libbenchmark-dev
PACKAGE_PACKAGES := dpkg-dev file


.PHONY: all deps build run test test-sanitize test-tsan install-check package package-check bench time-cli format-check clean

all: build

# Installs the Debian/Ubuntu packages that are missing; elsewhere, says what
# is needed and goes on.
deps:
	@./tools/install-deps.sh $(PACKAGES)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTYPELOOM_QT_MAJOR=$(QT) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@./tools/install-deps.sh $(FONT_PACKAGES)
	@./tools/run.sh $(BUILD_DIR) $(SAMPLE_DIR)

test: build
	@./tools/install-deps.sh $(FONT_PACKAGES)
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

test-sanitize: deps
	@./tools/install-deps.sh $(FONT_PACKAGES)
	cmake -S . -B build-asan$(QT_SUFFIX) -DCMAKE_BUILD_TYPE=Debug -DTYPELOOM_QT_MAJOR=$(QT) -DTYPELOOM_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build build-asan$(QT_SUFFIX) --parallel $(JOBS)
	cd build-asan$(QT_SUFFIX) && ctest --output-on-failure --parallel $(JOBS)

# Only the tests labelled "threads" (see tests/CMakeLists.txt) are built and
# run. A report fails its test; every report, also one from a program a test
# ran, is printed from build-tsan/tsan-reports/ and fails the target.
TSAN_DIR := build-tsan$(QT_SUFFIX)
test-tsan: deps
	@./tools/install-deps.sh $(FONT_PACKAGES)
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYPELOOM_QT_MAJOR=$(QT) -DTYPELOOM_SANITIZE_THREAD=ON $(CMAKE_ARGS)
	cmake --build $(TSAN_DIR) --parallel $(JOBS) --target thread-tests
	rm -rf $(TSAN_DIR)/tsan-reports && mkdir $(TSAN_DIR)/tsan-reports
	@status=0; \
	(cd $(TSAN_DIR) && ctest --output-on-failure --parallel $(JOBS) -L threads) || status=$$?; \
	for report in $(TSAN_DIR)/tsan-reports/*; do \
		[ -f "$$report" ] || continue; \
		echo "== ThreadSanitizer: $$report"; cat "$$report"; status=1; \
	done; \
	exit $$status

install-check: build
	@./tools/install-deps.sh desktop-file-utils
	./tools/check-install.sh $(BUILD_DIR)

package:
	@./tools/install-deps.sh $(PACKAGES) $(PACKAGE_PACKAGES)
	cmake -S . -B build-package$(QT_SUFFIX) -DCMAKE_BUILD_TYPE=Release -DTYPELOOM_QT_MAJOR=$(QT) \
		-DTYPELOOM_BUILD_TESTS=OFF $(CMAKE_ARGS)
	cmake --build build-package$(QT_SUFFIX) --parallel $(JOBS)
	rm -f build-package$(QT_SUFFIX)/typeloom_*.deb
	cd build-package$(QT_SUFFIX) && cpack -G DEB
	cp build-package$(QT_SUFFIX)/typeloom_*.deb .
	@ls typeloom_*.deb

package-check: package
	@./tools/install-deps.sh desktop-file-utils lintian appstream
	./tools/check-package.sh build-package$(QT_SUFFIX)

bench:
	@./tools/install-deps.sh $(PACKAGES) $(BENCH_PACKAGES) $(FONT_PACKAGES)
	cmake -S . -B build-bench$(QT_SUFFIX) -DCMAKE_BUILD_TYPE=Release -DTYPELOOM_QT_MAJOR=$(QT) \
		-DTYPELOOM_BUILD_TESTS=OFF -DTYPELOOM_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build build-bench$(QT_SUFFIX) --parallel $(JOBS) --target typeloom_bench
	./build-bench$(QT_SUFFIX)/bench/typeloom_bench

# typeloom-cli as a whole process, with hyperfine (see the README's Performance).
time-cli:
	@./tools/install-deps.sh $(PACKAGES) $(BENCH_PACKAGES) $(FONT_PACKAGES)
	cmake -S . -B build-bench$(QT_SUFFIX) -DCMAKE_BUILD_TYPE=Release -DTYPELOOM_QT_MAJOR=$(QT) \
		-DTYPELOOM_BUILD_TESTS=OFF -DTYPELOOM_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build build-bench$(QT_SUFFIX) --parallel $(JOBS) --target typeloom-cli typeloom-picture typeloom-render typeloom-sample
	./tools/time-cli.sh build-bench$(QT_SUFFIX)

format-check:
	@./tools/install-deps.sh clang-format git
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-qt6 build-bench build-bench-qt6 build-asan build-asan-qt6 build-tsan build-tsan-qt6 build-package build-package-qt6
	rm -f typeloom_*.deb
