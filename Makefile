# The two commands of the README: `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test test-sanitize bench fuzz clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/volleytank $(ARGS)

# GUI tests need a display; without one they run under a virtual X server.
test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure -LE gui
	@if [ -n "$$DISPLAY" ]; then cd $(BUILD) && ctest --output-on-failure -L gui; \
	 else cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L gui; fi

test-sanitize: setup
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure -LE gui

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
