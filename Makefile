# The two everyday commands are `make play` and `make test`.
PRESET ?= debug
BENCH_PRESET ?= release
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	./build/$(PRESET)/bin/ostrel $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Every benchmark program, one after another.
bench: deps
	@cmake --preset $(BENCH_PRESET) >/dev/null
	@cmake --build --preset $(BENCH_PRESET) -j $(JOBS)
	@set -e; for b in build/$(BENCH_PRESET)/bin/ostrel_*bench; do echo "== $$b"; $$b $(ARGS); done

clean:
	rm -rf build
