# make run   - install what building and running need, if missing, build and start OHMWISE
# make test  - install those and the test tools, if missing, build and run every test (plain and
#              sanitizer builds, the fuzzers over their kept inputs, the package built twice);
#              the same result on every run of one commit
# make bench - build and run the benchmarks
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-asan
FUZZBUILD ?= build-fuzz
DEBBUILD ?= build-deb
# Seconds each fuzzer runs in `make fuzz`, and its seed (a new one when empty).
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=

# Warnings are errors in the test builds (what CI runs); `make build WERROR=OFF` relaxes it.
WERROR ?= ON

.PHONY: setup setup-run setup-deb build run test test-plain test-asan check-layers fuzz-build fuzz-replay fuzz bench soak-asan-build soak soak-sweep \
        install deb deb-package deb-check screens clean

# The packages of scripts/setup.sh: everything (the test tools too), only
# what building and running need, or those and what the package needs.
setup:
	@./scripts/setup.sh --test

setup-run:
	@./scripts/setup.sh --run

setup-deb:
	@./scripts/setup.sh --deb

# The program, the tests and the benchmarks.
build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR) \
	  -DOHMWISE_TESTS=ON -DOHMWISE_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

# Only the program itself: the tests and benchmarks are not needed to run it
# (they are configured only where their tools are installed).
run: setup-run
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

fuzz-build: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DOHMWISE_FUZZ=ON -DOHMWISE_TESTS=OFF -DOHMWISE_BENCH=OFF -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(FUZZBUILD) -j $(JOBS)

# Every libFuzzer target once over each kept input: its corpus, fuzz/corpus/<name>/,
# and the inputs that once made it fail, fuzz/crashes/<name>/. No new inputs are made.
fuzz-replay: fuzz-build
	@ran=0; for f in $(FUZZBUILD)/fuzz/*_fuzz; do \
	  [ -x "$$f" ] || continue; ran=$$((ran + 1)); \
	  name=$$(basename $$f _fuzz); log=$$(mktemp); \
	  inputs=$$(find fuzz/corpus/$$name fuzz/crashes/$$name -type f 2>/dev/null | sort); \
	  [ -n "$$inputs" ] || { echo "no kept inputs for the fuzzer $$name" >&2; exit 1; }; \
	  echo "== replay $$name: $$(echo "$$inputs" | wc -l) inputs"; \
	  if ! $$f -timeout=10 -rss_limit_mb=2048 $$inputs > $$log 2>&1; then tail -60 $$log; rm -f $$log; exit 1; fi; \
	  rm -f $$log; \
	done; \
	[ $$ran -gt 0 ] || { echo "no fuzz targets were built in $(FUZZBUILD)/fuzz" >&2; exit 1; }

# Every libFuzzer target over its corpus for FUZZ_SECONDS from a new seed (printed), under
# AddressSanitizer and UndefinedBehaviorSanitizer; new inputs go to a scratch folder, not the
# corpus. An input that fails is written to fuzz/crashes/<name>/: keep it there with its mend.
fuzz: fuzz-build
	@seed="$(FUZZ_SEED)"; [ -n "$$seed" ] || seed=$$(( $$(od -An -N4 -tu4 /dev/urandom) & 0x7fffffff )); \
	ran=0; for f in $(FUZZBUILD)/fuzz/*_fuzz; do \
	  [ -x "$$f" ] || continue; ran=$$((ran + 1)); \
	  name=$$(basename $$f _fuzz); scratch=$$(mktemp -d); mkdir -p fuzz/corpus/$$name fuzz/crashes/$$name; \
	  echo "== fuzz $$name for $(FUZZ_SECONDS) s, seed $$seed (again: make fuzz FUZZ_SEED=$$seed)"; \
	  if ! $$f -seed=$$seed -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	      -artifact_prefix=fuzz/crashes/$$name/ $$scratch fuzz/corpus/$$name > $$scratch.log 2>&1; then \
	    tail -60 $$scratch.log; rm -rf $$scratch $$scratch.log; \
	    echo "== $$name failed with seed $$seed; the input is in fuzz/crashes/$$name/" >&2; exit 1; \
	  fi; \
	  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|Done )" $$scratch.log; \
	  rm -rf $$scratch $$scratch.log; \
	done; \
	[ $$ran -gt 0 ] || { echo "no fuzz targets were built in $(FUZZBUILD)/fuzz" >&2; exit 1; }

# What CI runs: every run of one commit gives the same result. The soak runs for the
# seeds of tests/soak/seeds.txt inside the test suites.
test: check-layers test-plain test-asan fuzz-replay deb-check

# The random-key soak under AddressSanitizer and UndefinedBehaviorSanitizer, from a new
# seed (printed) unless SOAK_SEED gives one; SOAK_KEYS keys (a million). A seed that
# fails goes into tests/soak/seeds.txt with its mend.
SOAK_KEYS ?= 1000000
SOAK_SEED ?=
soak-asan-build: setup
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOHMWISE_SANITIZE=ON -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(SANBUILD) -j $(JOBS) --target test_soak

soak: soak-asan-build
	@seed="$(SOAK_SEED)"; [ -n "$$seed" ] || seed=$$(( $$(od -An -N4 -tu4 /dev/urandom) & 0x7fffffff )); \
	echo "soak: seed $$seed, $(SOAK_KEYS) keys (again: make soak SOAK_SEED=$$seed)"; \
	OHMWISE_SOAK_KEYS=$(SOAK_KEYS) OHMWISE_SOAK_SEED=$$seed ./$(SANBUILD)/tests/test_soak || \
	  { echo "soak: seed $$seed failed: add it to tests/soak/seeds.txt with its mend" >&2; exit 1; }

# The soak for SWEEP new seeds (20), or for the seeds listed in SWEEP_SEEDS, each at
# SOAK_KEYS keys, side by side on JOBS cores; one line per seed, logs in $(SANBUILD)/soak-sweep/.
SWEEP ?= 20
SWEEP_SEEDS ?=
soak-sweep: soak-asan-build
	@seeds="$(SWEEP_SEEDS)"; \
	[ -n "$$seeds" ] || seeds=$$(for i in $$(seq $(SWEEP)); do echo $$(( $$(od -An -N4 -tu4 /dev/urandom) & 0x7fffffff )); done); \
	rm -rf $(SANBUILD)/soak-sweep; \
	./scripts/soak_sweep.sh ./$(SANBUILD)/tests/test_soak $(SOAK_KEYS) $(JOBS) $(SANBUILD)/soak-sweep $$seeds

# Installs the program (stripped, as in the package), its manual page and README under
# PREFIX (staged under DESTDIR when set).
PREFIX ?= /usr/local
# Only what is installed is built, which needs only what `make run` installs.
install: setup-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target ohmwise ohm_docs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The Debian package, ohmwise_<version>_<arch>.deb in the top folder, built in
# $(DEBBUILD)/ from the program alone and checked by lintian where it is installed.
# Every file in it is dated at the last commit (SOURCE_DATE_EPOCH; without git,
# at the changelog's date), so that two runs of one commit give the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || \
                       date -d "$$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -1)" +%s)
export SOURCE_DATE_EPOCH

deb-package: setup-deb
	cmake -S . -B $(DEBBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOHMWISE_WERROR=$(WERROR) \
	  -DOHMWISE_TESTS=OFF -DOHMWISE_BENCH=OFF
	cmake --build $(DEBBUILD) -j $(JOBS)
	cd $(DEBBUILD) && rm -f ohmwise_*.deb && cpack -G DEB
	rm -f ohmwise_*.deb
	cp $(DEBBUILD)/ohmwise_*.deb .

# Any error or warning of lintian fails, and any remark on hardening.
deb: deb-package
	@if command -v lintian >/dev/null 2>&1; then \
	  lintian -I ohmwise_*.deb 2>/dev/null | tee $(DEBBUILD)/lintian.txt; \
	  [ -s $(DEBBUILD)/lintian.txt ] || echo "lintian: no remarks on $$(ls ohmwise_*.deb)"; \
	  ! grep -qE '^[EW]: | hardening-' $(DEBBUILD)/lintian.txt || { echo "lintian: see its remarks above" >&2; exit 1; }; \
	else echo "lintian is not installed: the package is not checked"; fi

# The package of the last commit built twice, in two fresh clones in different
# folders, must come out the same, byte for byte.
deb-check: setup-deb
	@./scripts/check_deb_reproducible.sh $(JOBS)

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
