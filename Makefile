# make run   - install what is missing, build and start OHMWISE
# make test  - install what is missing, build and run every test (plain and sanitizer builds)
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-asan

# Warnings are errors in the test builds (what CI runs); `make build WERROR=OFF` relaxes it.
WERROR ?= ON

.PHONY: setup build run test test-plain test-asan check-layers bench clean

setup:
	@./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd "$(CURDIR)" && ./$(BUILD)/ohmwise

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOHMWISE_SANITIZE=ON -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(SANBUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS)

check-layers:
	@./scripts/check_layers.sh

test: check-layers test-plain test-asan

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SANBUILD)
