# The project's commands. Each does its own set-up first.
#   make               the same as make build
#   make run           start Vostrel (under Wine on Linux)
#   make test          build everything and run every test (the fuzz targets'
#                      corpora replayed among them)
#   make fuzz          the parsers of typed text and of time servers' replies
#                      under libFuzzer, each for FUZZ_SECONDS=n seconds (60);
#                      findings in build/fuzz/findings/
#   make build         build/windows/vostrel.exe, its tools and tests
#   make dist          dist/vostrel-VERSION-windows-x64.zip and dist/SHA256SUMS
#   make screenshot    docs/screenshot.png, remade under Wine on a virtual display
#   make demo-picture  docs/demo.png, the demonstration's picture, remade the same way
#   make marks-picture docs/marks.png, the run's marks on the test window, remade the same way
#   make timed-start-picture  docs/timed-start.png: the dialog 定时点击 waiting, the same way
#   make screen-trigger-picture  docs/screen-trigger.png: the dialog 变色点击 watching, the same way
#   make refresh-start-picture  docs/refresh-start.png: 定时点击 waiting to refresh a page, the same way
#   make bench         the click-run benchmark under Wine (RUNS=n runs per row of
#                      the 7 x 5 grid, 0 to leave the click runs out,
#                      LONG_RUNS=n of the 100 x 100 grid,
#                      TIMED_RUNS=n timed starts, TRIGGER_RUNS=n screen-triggered
#                      starts and as many watches that must not fire,
#                      REFRESH_RUNS=n refresh starts on the test page,
#                      CLOCK_RUNS=n measurements of the standard time a path;
#                      each section is left out with 0)
#   make format        formats the C++ files (.clang-format); make test checks it
#   make clean         removes build/ and dist/

SHELL := /bin/bash
MAKEFLAGS += --no-print-directory
JOBS ?= 2
RUNS ?= 30
LONG_RUNS ?= 5
TIMED_RUNS ?= 20
TRIGGER_RUNS ?= 20
REFRESH_RUNS ?= 20
CLOCK_RUNS ?= 20
FUZZ_SECONDS ?= 60
RUN_PREFIX := $(CURDIR)/build/wine/run
WINE_ENV := WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The end-to-end tests' desktops (tests/e2e/desktops.txt), each in a Wine
# prefix and on a display of its own. The tools run on the first, "e2e".
DESKTOPS := scripts/e2e-desktops.sh

# Configures quietly, and shows what CMake said when it fails.
configure = @out=$$(cmake --preset $(1) 2>&1) || { echo "$$out"; exit 1; }

# A picture made on the tools' desktop: $(2) run there with the capture's
# path added, the capture made a PNG at $(3) by the one recipe for screen
# captures (scripts/screen-picture.sh), cut to the windows ($(1) trim) or
# doubled pixel for pixel ($(1) double). The recipe fails on a picture that
# shows no windows.
picture = $(DESKTOPS) run e2e $(2) $(CURDIR)/build/$(basename $(notdir $(3))).bmp && \
  scripts/screen-picture.sh $(1) build/$(basename $(notdir $(3))).bmp $(3)

# The demonstration on a virtual display, its picture saved as $(1).
demo = $(call picture,trim,wine build/windows/vostrel_demo.exe,$(1))

.DEFAULT_GOAL := build
.PHONY: setup build build-native test fuzz dist run screenshot demo-picture marks-picture timed-start-picture screen-trigger-picture refresh-start-picture bench format clean

setup:
	@scripts/setup.sh

build: setup
	$(call configure,windows)
	@cmake --build --preset windows -j $(JOBS)

build-native: setup
	$(call configure,native)
	@cmake --build --preset native -j $(JOBS)

# Each desktop's end-to-end tests in its own prefix and on its own display;
# the first desktop's session also runs the Windows build's other checks.
test: build build-native
	ctest --preset native -j $(JOBS)
	@for label in $$($(DESKTOPS) labels); do \
	  if [ "$$label" = e2e ]; then select=(-LE '^e2e-'); else select=(-L "^$$label\$$"); fi; \
	  echo "ctest on desktop $$label: ctest --preset windows $${select[*]}"; \
	  $(DESKTOPS) run "$$label" ctest --preset windows "$${select[@]}" || exit 1; \
	done

# Its own compiler (clang, for libFuzzer) and build: nothing else needs them.
fuzz:
	@scripts/setup.sh fuzz
	$(call configure,fuzz)
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# The exe alone, not the tests: a release needs nothing else built.
dist: setup
	$(call configure,windows)
	@cmake --build --preset windows --target dist -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY" ]; then \
	  scripts/wine-prefix.sh $(RUN_PREFIX) && \
	  WINEPREFIX=$(RUN_PREFIX) $(WINE_ENV) wine build/windows/vostrel.exe; \
	else \
	  $(call demo,build/demo.png); \
	fi

screenshot: build
	$(DESKTOPS) run e2e scripts/screenshot.sh docs/screenshot.png

demo-picture: build
	@$(call demo,docs/demo.png)

# The test window with the default grid's marks, twice the size, pixel for pixel.
marks-picture: build
	@$(call picture,double,wine build/windows/vostrel_marks_picture.exe,docs/marks.png)

timed-start-picture: build
	@$(call picture,trim,wine build/windows/vostrel_demo.exe --timed-start,docs/timed-start.png)

screen-trigger-picture: build
	@$(call picture,trim,wine build/windows/vostrel_demo.exe --screen-trigger,docs/screen-trigger.png)

refresh-start-picture: build
	@$(call picture,trim,wine build/windows/vostrel_demo.exe --refresh-start,docs/refresh-start.png)

bench: build
	$(DESKTOPS) run e2e wine build/windows/click_bench.exe \
	  --runs $(RUNS) --long-runs $(LONG_RUNS) --timed-starts $(TIMED_RUNS) --screen-triggers $(TRIGGER_RUNS) \
	  --refresh-starts $(REFRESH_RUNS) --clock-syncs $(CLOCK_RUNS) \
	  --xdotool "$$(command -v xdotool)"

format: setup
	@scripts/format.sh .

clean:
	rm -rf build dist
