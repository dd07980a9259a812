# The two everyday commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
# Warnings stop the build only where asked (CI sets LUMIDOR_WERROR=ON), so a player's newer
# compiler can still build the game.
LUMIDOR_WERROR ?= OFF
CONFIGURE = -DLUMIDOR_WERROR=$(LUMIDOR_WERROR)

.PHONY: play test build deps asan clang-asan fuzz bench package format clean

# Seconds each fuzz program runs in `make fuzz` (CI keeps it short; run longer by hand).
FUZZ_SECONDS ?= 20

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset release $(CONFIGURE) >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	build/lumidor

test: build
	ctest --preset release -j $(JOBS)

asan: deps
	cmake --preset asan $(CONFIGURE) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# A .deb (dependencies from dpkg-shlibdeps) and a .tar.gz, in build/release.
package: build
	@scripts/install-deps.sh --package
	cd build/release && cpack

# The whole suite built by clang under address and undefined-behaviour sanitizers (float casts
# included), with the fuzz programs' regression inputs.
clang-asan: deps
	cmake --preset clang-asan $(CONFIGURE) >/dev/null
	cmake --build --preset clang-asan -j $(JOBS)
	ctest --preset clang-asan -j $(JOBS)

# Every fuzz program for FUZZ_SECONDS from its committed seed corpus.
fuzz: deps
	cmake --preset clang-asan $(CONFIGURE) >/dev/null
	cmake --build --preset clang-asan -j $(JOBS)
	fuzz/run.sh build/clang-asan/fuzz $(FUZZ_SECONDS) $(JOBS)

# One table, measured in a real window (a virtual screen when there is no display).
bench: build
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s "-screen 0 1280x800x24" build/release/bench/table/lumidor_table; \
	else build/release/bench/table/lumidor_table; fi

format:
	find app src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
