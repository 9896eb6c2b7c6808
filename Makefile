# The two commands: `make play` and `make test`. Each installs what is missing, then builds: `make play`
# the game alone, quietly; `make test` (and every target below it) everything, the tests and tools too.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: play test test-asan soak fuzz bench deps deps-game configure-game build clean format package check-layers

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

bench: build
	./$(BUILD)/tapfall_bench

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-fuzz
