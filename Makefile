# make run   - install what is missing, build and start OHMWISE
# make test  - install what is missing, build and run every test (plain and sanitizer builds, fuzzers)
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-asan
FUZZBUILD ?= build-fuzz
# Seconds each fuzzer runs in `make fuzz`.
FUZZ_SECONDS ?= 60

# Warnings are errors in the test builds (what CI runs); `make build WERROR=OFF` relaxes it.
WERROR ?= ON

.PHONY: setup build run test test-plain test-asan check-layers fuzz bench soak install deb screens clean

setup:
	@./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program itself: the tests and benchmarks are not needed to run it.
run: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target ohmwise
	@cd "$(CURDIR)" && ./$(BUILD)/ohmwise

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOHMWISE_SANITIZE=ON -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(SANBUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS)

check-layers:
	@./scripts/check_layers.sh

# Every libFuzzer target over its corpus for FUZZ_SECONDS, under AddressSanitizer
# and UndefinedBehaviorSanitizer; new inputs go to a scratch folder, not the corpus.
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOHMWISE_FUZZ=ON -DOHMWISE_TESTS=OFF -DOHMWISE_BENCH=OFF -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(FUZZBUILD) -j $(JOBS)
	@ran=0; for f in $(FUZZBUILD)/fuzz/*_fuzz; do \
	  [ -x "$$f" ] || continue; ran=$$((ran + 1)); \
	  name=$$(basename $$f _fuzz); scratch=$$(mktemp -d); mkdir -p fuzz/corpus/$$name; \
	  echo "== fuzz $$name for $(FUZZ_SECONDS) s"; \
	  if ! $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	      -artifact_prefix=$(FUZZBUILD)/ $$scratch fuzz/corpus/$$name > $$scratch.log 2>&1; then \
	    tail -60 $$scratch.log; rm -rf $$scratch $$scratch.log; exit 1; \
	  fi; \
	  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|Done )" $$scratch.log; \
	  rm -rf $$scratch $$scratch.log; \
	done; \
	[ $$ran -gt 0 ] || { echo "no fuzz targets were built in $(FUZZBUILD)/fuzz" >&2; exit 1; }

test: check-layers test-plain test-asan fuzz

# The random-key soak at a million keys under AddressSanitizer and UndefinedBehaviorSanitizer
# (the test suites run it at 100,000); SOAK_KEYS and SOAK_SEED choose the run.
SOAK_KEYS ?= 1000000
soak: setup
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOHMWISE_SANITIZE=ON -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(SANBUILD) -j $(JOBS) --target test_soak
	OHMWISE_SOAK_KEYS=$(SOAK_KEYS) $(if $(SOAK_SEED),OHMWISE_SOAK_SEED=$(SOAK_SEED)) ./$(SANBUILD)/tests/test_soak

# Installs the program, its manual page and README under PREFIX (staged under DESTDIR when set).
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, ohmwise_<version>_<arch>.deb in the top folder.
deb: build
	cd $(BUILD) && rm -f ohmwise_*.deb && cpack -G DEB
	cp $(BUILD)/ohmwise_*.deb .

# The README's screens, made by the program itself: capture_screens plays the
# worked examples into docs/screens/, and the splice puts them into README.md.
screens: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target capture_screens
	rm -rf docs/screens
	./$(BUILD)/tests/screens/capture_screens docs/screens
	./scripts/update_readme_screens.sh docs/screens README.md

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD)
