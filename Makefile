# The two commands: `make play` and `make test`. Each installs what is missing, then builds: `make play`
# the game alone, quietly; `make test` (and every target below it) everything, the tests and tools too.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: play test test-asan soak fuzz bench deps deps-game configure-game build clean format package check-layers \
  web web-deps web-test serve-web

deps:
	@./scripts/install-deps.sh

deps-game:
	@./scripts/install-deps.sh game

# A build folder of its own is made for the game alone; one made for everything is used as it is.
configure-game:
	@mkdir -p $(BUILD)
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DTAPFALL_TESTS=OFF $(CMAKE_FLAGS) \
	  >$(BUILD)/play.log 2>&1 || { cat $(BUILD)/play.log; exit 1; }

build: deps
	cmake -S . -B $(BUILD) -DTAPFALL_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play:
	@./scripts/install-deps.sh game
	@$(MAKE) --no-print-directory configure-game
	@echo "Building the game (its log: $(BUILD)/play.log) ..."
	@cmake --build $(BUILD) -j $(JOBS) --target tapfall >>$(BUILD)/play.log 2>&1 || \
	  { tail -n 40 $(BUILD)/play.log; echo "The build failed; the whole log is $(BUILD)/play.log"; exit 1; }
	@echo "Tapfall is starting. To quit, close its window, or press Escape on the title and say yes."
	@$(abspath $(BUILD))/tapfall $(ARGS)

test: build
	$(MAKE) check-layers
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) soak
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# Every #include in src/ against the order of folders in docs/ARCHITECTURE.md.
check-layers:
	python3 scripts/check-layers.py

# The bots play every level over many seeds under AddressSanitizer and UndefinedBehaviorSanitizer.
# SOAK_SEEDS seeds per level and bot (a long soak: make soak SOAK_SEEDS=200).
SOAK_SEEDS ?= 6
ASAN_CONFIG = -DTAPFALL_SANITIZE=ON -DTAPFALL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
soak: deps
	cmake -S . -B build-asan $(ASAN_CONFIG)
	cmake --build build-asan -j $(JOBS) --target tapfall_soak
	cd build-asan && TAPFALL_SOAK_SEEDS=$(SOAK_SEEDS) ctest -L soak --output-on-failure -j $(JOBS)

# Every surface of outside input (level files, the save, settings and lives, services.json, receipts
# and ledger, the window place, replays, drive scripts, sim taps) under libFuzzer with clang's
# AddressSanitizer and UndefinedBehaviorSanitizer, each harness for FUZZ_SECONDS; `make test` runs
# them briefly.
# FUZZ_FLAGS go to libFuzzer (a long run on many cores: make fuzz FUZZ_SECONDS=600 FUZZ_FLAGS=-fork=14).
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
FUZZ_FLAGS ?=
FUZZ_CONFIG = -DTAPFALL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14
fuzz: deps
	cmake -S . -B build-fuzz $(FUZZ_CONFIG)
	cmake --build build-fuzz -j $(JOBS)
	./scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_FLAGS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in their own build folder.
test-asan: deps
	cmake -S . -B build-asan $(ASAN_CONFIG)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The Debian package in build/, checked by lintian.
package: build
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error $(BUILD)/tapfall_*.deb

# ---- The browser build: build-web/tapfall.html (+ .js, .wasm, .data) and build-web/tapfall-sim.js for node.
# The libraries (SDL2 and its companions, FreeType) are built once from Debian's sources into
# WEB_CACHE, kept outside the checkout and reused by every later build; new libraries configure afresh
# (CMake would keep finding the old ones).
WEB_BUILD ?= build-web
WEB_CACHE ?= $(HOME)/.cache/tapfall-web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8080
# The page's test drives Chromium with playwright-core, pinned with its checksum in web/test/package-lock.json.
PLAYWRIGHT_DIR = $(WEB_CACHE)/page-test-$(shell sha256sum web/test/package-lock.json | cut -c1-12)
# emcc's JavaScript optimiser needs Debian's acorn, which node does not look for by itself.
web web-test serve-web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web web-test serve-web: export TAPFALL_WEB_CACHE := $(WEB_CACHE)

web-deps:
	@./scripts/install-deps.sh --web

web: web-deps
	@libs=$$(web/build-libs.sh $(JOBS)) && \
	  { grep -qsx "TAPFALL_WEB_LIBS:PATH=$$libs" $(WEB_BUILD)/CMakeCache.txt || rm -f $(WEB_BUILD)/CMakeCache.txt; } && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel -DTAPFALL_WEB_LIBS="$$libs" >/dev/null && \
	  cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on WEB_HOST:WEB_PORT (for a phone on the same network: make serve-web WEB_HOST=0.0.0.0).
serve-web: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT) $(WEB_HOST)

$(PLAYWRIGHT_DIR)/node_modules/playwright-core/package.json: web/test/package.json web/test/package-lock.json
	mkdir -p $(PLAYWRIGHT_DIR)
	cp web/test/package.json web/test/package-lock.json $(PLAYWRIGHT_DIR)/
	cd $(PLAYWRIGHT_DIR) && { npm ci --no-audit --no-fund || { sleep 10; npm ci --no-audit --no-fund; }; }

# The node simulator against the native one over every level and bot, then the page in headless Chromium.
web-test: web build $(PLAYWRIGHT_DIR)/node_modules/playwright-core/package.json
	node web/test/sim-compare.mjs $(BUILD)/tapfall-sim $(WEB_BUILD)/tapfall-sim.js assets $(JOBS)
	node web/test/page-test.mjs $(WEB_BUILD) $(PLAYWRIGHT_DIR)

bench: build
	./$(BUILD)/tapfall_bench

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD)
