# Front door. `make play` starts the game, `make test` builds and runs every test,
# `make package` makes the Debian package.
BUILD ?= build/release
TYPE ?= Release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# A new build folder uses Ninja when it is there; an existing one keeps its generator.
GENERATOR := $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))

.PHONY: bootstrap configure build play test bench fuzz soak package clean

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play $(BUILD)/ricochet

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/bench $(BUILD)

# libFuzzer targets with clang and the sanitizers, in build/fuzz (FUZZ_SECONDS, FUZZ_RUNS, FUZZ_TARGETS).
fuzz: bootstrap
	@JOBS=$(JOBS) scripts/fuzz

# Random play under the sanitizers in build/asan (SOAK_SECONDS), then kill tests (SOAK_KILLS) with build/release.
soak: bootstrap
	@JOBS=$(JOBS) scripts/soak

package: build
	@cmake --build $(BUILD) --target package

clean:
	rm -rf build
