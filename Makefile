# make run   - install what is missing, build and start OHMWISE
# make test  - install what is missing, build and run every test (plain and sanitizer builds)
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-asan

.PHONY: setup build run test test-plain test-asan bench clean

setup:
	@./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd "$(CURDIR)" && ./$(BUILD)/ohmwise

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOHMWISE_SANITIZE=ON
	cmake --build $(SANBUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS)

test: test-plain test-asan

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SANBUILD)
