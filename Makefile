# Typeloom: set up, build, run and test with one command each.
#
#   make run     install what is missing, build, and start the tool
#   make test    install what is missing, build, and run every test headless
#   make bench   install what is missing, build in Release, run the benchmarks
#
# QT=6 builds against Qt 6 instead of Qt 5. BUILD_DIR picks the build folder.

QT ?= 5
BUILD_DIR ?= build$(if $(filter 6,$(QT)),-qt6,)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SAMPLE_DIR ?= $(BUILD_DIR)/sample

QT_PACKAGES_5 := qtbase5-dev
QT_PACKAGES_6 := qt6-base-dev
PACKAGES := build-essential cmake $(QT_PACKAGES_$(QT))
BENCH_PACKAGES := libbenchmark-dev


.PHONY: all deps build run test bench clean

all: build

# Installs the Debian/Ubuntu packages that are missing; elsewhere, says what
# is needed and goes on.
deps:
	@./tools/install-deps.sh $(PACKAGES)

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTYPELOOM_QT_MAJOR=$(QT) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@./tools/run.sh $(BUILD_DIR) $(SAMPLE_DIR)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

bench:
	@./tools/install-deps.sh $(PACKAGES) $(BENCH_PACKAGES)
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTYPELOOM_QT_MAJOR=$(QT) \
		-DTYPELOOM_BUILD_TESTS=OFF -DTYPELOOM_BUILD_BENCH=ON $(CMAKE_ARGS)
	cmake --build build-bench --parallel $(JOBS) --target typeloom_bench
	./build-bench/bench/typeloom_bench

clean:
	rm -rf build build-qt6 build-bench build-asan
