# The two everyday commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
# Warnings stop the build only where asked (CI sets LUMIDOR_WERROR=ON), so a player's newer
# compiler can still build the game.
LUMIDOR_WERROR ?= OFF
CONFIGURE = -DLUMIDOR_WERROR=$(LUMIDOR_WERROR)

.PHONY: play test build deps asan bench package format clean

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

bench: build
	build/release/bench/lumidor_bench

format:
	find app src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
