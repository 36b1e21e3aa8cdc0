# Convenience targets over CMake. `make run` builds (Release) and starts the calculator, building
# only what it needs and configuring without the tests (so no GoogleTest is looked for or
# downloaded); `make test` configures with the tests, builds everything and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test cross clean format bench instructions tls-cost accuracy claims fuzz stress \
  golden-long golden-update golden-update-long js js-test js-bench web web-test \
  web-screenshots web-serve

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBCD58_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

run:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBCD58_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target bcd58_calc
	./$(BUILD)/bcd58

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The other targets, each against the net's committed digests: x86-64 without SIMD and i386
# with all the tests, aarch64 and s390x under qemu-user and wasm32 under node with the net
# (.ci/cross.sh; it installs what is missing through apt, build trees in build-cross/).
cross:
	JOBS=$(JOBS) .ci/cross.sh

# The Debian package, bcd58_<version>-1_<arch>.deb in $(DEB_BUILD): the library, the headers and
# the programs for the prefix /usr, without tests and benchmarks (needs dpkg-dev), with
# Debian's hardening of programs (checked string and memory calls, read-only relocations).
DEB_BUILD ?= build-deb
deb:
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBCD58_TESTS=OFF -DBCD58_BENCH=OFF -DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 \
	  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro -Wl,-z,now"
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -f $(DEB_BUILD)/*.deb
	cd $(DEB_BUILD) && cpack
	ls $(DEB_BUILD)/*.deb

# The digit-identity net in its long mode (about a million cases), and the rewriting of its
# digests, for a commit that changes digits on purpose.
golden-long: build
	BCD58_GOLDEN_LONG=1 ./$(BUILD)/tests/test_golden --gtest_filter='DigitIdentity.*'

golden-update: build
	./$(BUILD)/tests/golden_update tests/golden/digests.txt

golden-update-long: build
	./$(BUILD)/tests/golden_update --long tests/golden/digests_long.txt

# `make bench` times bcd58 beside MPFR and cpp_dec_float pinned to one core, then rewrites
# docs/speed.md and docs/speed.png; `make instructions` counts instructions per call under
# callgrind. BENCH_FLAGS passes options to tools/bench.sh or tools/instructions.sh, e.g.
# BENCH_FLAGS='--rev v1 --name baseline'.
bench:
	BUILD=$(BUILD) tools/bench.sh $(BENCH_FLAGS)

instructions:
	BUILD=$(BUILD) tools/instructions.sh $(BENCH_FLAGS)

# The cost of the thread storage: instructions per call of every row with thread_local and with
# plain static working storage (callgrind).
tls-cost:
	BUILD=$(BUILD) tools/tls_cost.sh

# The accuracy report docs/accuracy.md and docs/accuracy.png (about half a minute; needs mpmath
# and matplotlib for /usr/bin/python3). Not part of `make test`. `make claims` holds the accuracy
# figures of bcd/bcd.h, README.md and docs/reference.md to the report (no measurement).
accuracy: build
	/usr/bin/python3 tools/accuracy.py --library $(BUILD)/tests/bcd58_family_eval --out docs

claims:
	python3 tools/check_claims.py

# The JavaScript package in js/dist (emscripten and node): the WebAssembly module of the library
# and the evaluator, the ES module and its declarations; js-test runs its tests under node.
js:
	JOBS=$(JOBS) js/build.sh

js-test: js
	cd js && node --test test/

# bcd58 in node beside decimal.js on one core: rewrites the speed table of docs/web.md and
# docs/web.png.
js-bench: js
	js/bench/run.sh $(BENCH_FLAGS)

# The calculator as a web page (web/): `make web` lays out web/lib from js/dist, `make web-serve`
# serves the folder on http://localhost:8000/, web-test drives the page in headless Chromium
# (puppeteer-core from web/node_modules, `npm ci` there), web-screenshots rewrites
# docs/web-light.png and docs/web-dark.png.
web: js
	node web/build.mjs

web-serve: web
	cd web && python3 -m http.server 8000 --bind 127.0.0.1

web-test: web
	cd web && { [ -d node_modules ] || npm ci --no-audit --no-fund; } && node --test test/

web-screenshots: web
	cd web && { [ -d node_modules ] || npm ci --no-audit --no-fund; } && \
	  WEB_SCREENSHOTS=$(CURDIR)/docs node --test test/

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)

# Load: 16 threads x 10^6 mixed operations, every result checked against one thread's; then the
# throughput from 1 thread to the number of cores.
stress: build
	./$(BUILD)/tests/bcd58_stress 16 1000000 600
	./$(BUILD)/tests/bcd58_stress --scaling 100000

# Fuzz targets (clang with libFuzzer): built in $(FUZZ_BUILD), each run for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBCD58_FUZZ=ON \
	  -DBCD58_TESTS=OFF -DBCD58_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
