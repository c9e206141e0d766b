# The two commands of the README:
#   make run    install what is needed, build, start the editor
#   make test   install what is needed, build, run every test
# `make test SANITIZE=1` does the same with AddressSanitizer and UBSan.

SANITIZE ?= 0
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DFW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/fretwright $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan build-fuzz

# The score reader's fuzzer (clang, libFuzzer, ASan+UBSan) in build-fuzz/.
#   make fuzz                  run for FUZZ_TIME seconds (default 60)
#   make fuzz FUZZ_TIME=1800   the long run
# New corpus entries go to build-fuzz/corpus, crashes to build-fuzz/artifacts.
FUZZ_TIME ?= 60
.PHONY: fuzz fuzz-build
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/corpus build-fuzz/seeds build-fuzz/artifacts
	@build-fuzz/tests/files/fuzz/make_seed_corpus build-fuzz/seeds

fuzz: fuzz-build
	build-fuzz/tests/files/fuzz/fuzz_score_reader -max_total_time=$(FUZZ_TIME) \
	  -rss_limit_mb=2048 -timeout=10 -artifact_prefix=build-fuzz/artifacts/ \
	  build-fuzz/corpus build-fuzz/seeds tests/files/fuzz/regressions

# The MIDI import fuzzer (bytes, SMF, quick import with the string placement,
# export), in the same build folder. Seeds (fuzz/seeds-midi) are small
# Standard MIDI Files followed by the byte that chooses the import options;
# regressions are kept in fuzz/regressions/midi_import.
#   make fuzz-midi FUZZ_TIME=1800
.PHONY: fuzz-midi
fuzz-midi: fuzz-build
	@mkdir -p build-fuzz/corpus-midi fuzz/regressions/midi_import
	build-fuzz/fuzz/fuzz_midi_import -max_total_time=$(FUZZ_TIME) \
	  -rss_limit_mb=2048 -timeout=60 -artifact_prefix=build-fuzz/artifacts/midi- \
	  build-fuzz/corpus-midi fuzz/seeds-midi fuzz/regressions/midi_import


# The MusicXML reader's fuzzer (documents and .mxl archives, with the export
# of what was read). Seeds: fuzz/seeds-musicxml; regressions are kept in
# fuzz/regressions/musicxml_import.
#   make fuzz-musicxml FUZZ_TIME=1800
.PHONY: fuzz-musicxml
fuzz-musicxml: fuzz-build
	@mkdir -p build-fuzz/corpus-musicxml fuzz/regressions/musicxml_import
	build-fuzz/fuzz/fuzz_musicxml_import -max_total_time=$(FUZZ_TIME) -dict=fuzz/musicxml.dict \
	  -rss_limit_mb=2048 -timeout=60 -max_len=65536 -artifact_prefix=build-fuzz/artifacts/musicxml- \
	  build-fuzz/corpus-musicxml fuzz/seeds-musicxml fuzz/regressions/musicxml_import
