# The two everyday commands are `make play` and `make test`.
# `make play` is a player's build: only the game and its two tools, optimised.
# `make test` builds everything the tests need, with debug checks, runs them
# and plays every shipped level on a few seeds with the headless player;
# `make verify-levels` plays them on 32 seeds (optimised build).
PLAY_PRESET ?= release
PRESET ?= debug
BENCH_PRESET ?= release
PLAY_TARGETS = ostrel ostrel-store ostrel-levels
ARGS ?=
JOBS ?= $(shell nproc)
# Seeds per level for the headless player: a few in `make test`, more for
# the designers' check.
TEST_SEEDS ?= 4
VERIFY_SEEDS ?= 32
# Seconds `make fuzz` gives each fuzz target.
FUZZ_SECONDS ?= 60

.PHONY: deps configure build play test sanitize verify-levels bench fuzz clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: deps
	@cmake --preset $(PLAY_PRESET) >/dev/null
	@cmake --build --preset $(PLAY_PRESET) -j $(JOBS) --target $(PLAY_TARGETS)
	./build/$(PLAY_PRESET)/bin/ostrel $(ARGS)

# The headless player runs on the optimised tool: with debug checks its
# plays take about six times as long.
test: build
	ctest --preset $(PRESET) -j $(JOBS)
	@$(MAKE) --no-print-directory verify-levels VERIFY_SEEDS=$(TEST_SEEDS)

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (and the debug checks); any report fails the test it came from.
sanitize: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

verify-levels: deps
	@cmake --preset $(PLAY_PRESET) >/dev/null
	@cmake --build --preset $(PLAY_PRESET) -j $(JOBS) --target ostrel-levels
	./build/$(PLAY_PRESET)/bin/ostrel-levels verify assets/levels --seeds $(VERIFY_SEEDS) --jobs $(JOBS)

# Every benchmark program, one after another.
bench: deps
	@cmake --preset $(BENCH_PRESET) >/dev/null
	@cmake --build --preset $(BENCH_PRESET) -j $(JOBS)
	@set -e; for b in build/$(BENCH_PRESET)/bin/ostrel_*bench; do echo "== $$b"; $$b $(ARGS); done

# Every fuzz target (fuzz/, clang with libFuzzer and the sanitizers) for
# FUZZ_SECONDS each; fails on any finding (kept in build/fuzz/findings).
fuzz:
	@bash scripts/install-deps --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
