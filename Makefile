# The two commands of the README: `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test test-sanitize soak bench fuzz clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its assets; without a display the game runs without a window and says so.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target volleytank
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are unset): running without a window (--headless); Ctrl-C ends it"; \
	  ./$(BUILD)/volleytank --headless $(ARGS); \
	 else ./$(BUILD)/volleytank $(ARGS); fi

# GUI tests need a display; without one they run under a virtual X server.
test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure -LE gui
	@if [ -n "$$DISPLAY" ]; then cd $(BUILD) && ctest --output-on-failure -L gui; \
	 else cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L gui; fi

test-sanitize: setup
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure -LE gui

# Random battles on every stage for SOAK_SECONDS of wall time (make test runs a few of them).
SOAK_SECONDS ?= 300
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target test_soak
	@VT_SOAK_SECONDS=$(SOAK_SECONDS) ./$(BUILD)/test_soak

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done

# The MS-NRBF reader under libFuzzer for FUZZ_SECONDS, in its own clang build folder; new
# inputs go to $(FUZZ_BUILD)/corpus-nrbf, the committed seeds are only read.
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_nrbf
	@mkdir -p $(FUZZ_BUILD)/corpus-nrbf
	./$(FUZZ_BUILD)/fuzz_nrbf -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
	  $(FUZZ_BUILD)/corpus-nrbf fuzz/corpus/nrbf assets/Resources/config

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
