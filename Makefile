# The README's commands: make run, make test, make bench, make package, make contact-sheet,
# make sheet-examples, make lint, make fuzz, make windows.
JOBS ?= $(shell nproc)

# Seconds each fuzz target runs for in make fuzz.
FUZZ_SECONDS ?= 60

.PHONY: deps run test bench package contact-sheet sheet-examples fuzz lint windows clean

# Each target installs the Debian packages it needs that are missing (deps: every target's).
deps:
	@scripts/install-deps.sh
deps-%:
	@scripts/install-deps.sh $*

run: deps-run
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target install-run
	cd run && ./tavmain

test: deps-test
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	scripts/windows-tests.sh $(JOBS)

bench: deps-bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	scripts/run-benchmarks.sh build/bench

# The Debian package tav_VERSION_ARCH.deb and its source package (tav_VERSION.dsc and
# tav_VERSION.tar.xz) in this directory, built by dpkg-buildpackage from debian/ in a copy of
# the tree under build/deb.
package: deps-package
	rm -rf build/deb
	rm -f tav_*.deb tav_*.dsc tav_*.tar.xz
	DEB_BUILD_OPTIONS="parallel=$(JOBS)" package/build-deb.sh build/deb
	cp build/deb/tav_*.deb build/deb/tav_*.dsc build/deb/tav_*.tar.xz .

contact-sheet: deps-pictures
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tav_portrait_sheet
	@echo "build/release/portrait_sheet.png"

# Profile sheets and reports drawn by tavtool, as PNG under build/release/sheet-examples.
sheet-examples: deps-pictures
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tav_sheet_examples

fuzz: deps-fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

lint: deps-lint
	JOBS=$(JOBS) scripts/lint.sh

windows: deps-windows
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)
	cp build/windows/tav-windows.zip build/windows/tav-setup-*.exe .

clean:
	rm -rf build
