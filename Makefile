# The two commands of the README:
#   make run    install what is needed, build, start the editor
#   make test   install what is needed, build, run every test
# `make test SANITIZE=1` does the same with AddressSanitizer, UBSan and LeakSanitizer.

SANITIZE ?= 0
ifeq ($(SANITIZE),1)
BUILD ?= build-asan
CMAKE_FLAGS += -DFW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench package clean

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

# A Debian package of the build, fretwright_<version>_<arch>.deb in the build folder:
#   sudo apt install ./build/fretwright_*.deb
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan build-fuzz

# The libFuzzer targets (clang, ASan+UBSan) in build-fuzz/: the score
# reader, the ASCII tab import, the MIDI import (reading, quick import with
# the string placement, export), the Standard MIDI File reader and the
# MusicXML reader (documents and .mxl archives, with the export of what was read). Each run
# first replays the target's kept regression inputs, then fuzzes for
# FUZZ_TIME seconds (default 60); see scripts/fuzz.sh for the folders.
#   make fuzz                  the score reader
#   make fuzz-all              every target in turn (what CI runs), seed 1
#                              unless FUZZ_SEED says otherwise (0: random)
#   make fuzz-ascii FUZZ_TIME=1800
FUZZ_TIME ?= 60
export FUZZ_TIME
.PHONY: fuzz fuzz-build fuzz-midi fuzz-ascii fuzz-smf fuzz-musicxml fuzz-all
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@mkdir -p build-fuzz/seeds
	@build-fuzz/tests/files/fuzz/make_seed_corpus build-fuzz/seeds

fuzz: fuzz-build
	@bash scripts/fuzz.sh score_reader

fuzz-midi: fuzz-build
	@bash scripts/fuzz.sh midi_import

fuzz-ascii: fuzz-build
	@bash scripts/fuzz.sh ascii_import

fuzz-smf: fuzz-build
	@bash scripts/fuzz.sh smf

fuzz-all: fuzz-build
	@export FUZZ_SEED=$${FUZZ_SEED:-1}; for t in score_reader ascii_import midi_import smf musicxml_import; do bash scripts/fuzz.sh $$t || exit 1; done

fuzz-musicxml: fuzz-build
	@bash scripts/fuzz.sh musicxml_import
