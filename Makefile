# The README's commands: make run, make test, make bench, make package, make contact-sheet,
# make sheet-examples, make lint, make fuzz, make windows.
JOBS ?= $(shell nproc)

# Seconds each fuzz target runs for in make fuzz.
FUZZ_SECONDS ?= 60

.PHONY: deps run test bench package contact-sheet sheet-examples fuzz lint windows clean

deps:
	@scripts/install-deps.sh

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target install-run
	cd run && ./tavmain

test: deps
	cmake --preset test >/dev/null
	cmake --build --preset test -j $(JOBS)
	ctest --preset test -j $(JOBS)
	scripts/windows-tests.sh $(JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	scripts/run-benchmarks.sh build/bench

# The Debian package tav_VERSION_ARCH.deb in this directory, built with Debian's hardening flags.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
# Every file of the package dated by the last commit, so the same commit gives the same package.
package: export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
package: deps
	cmake --preset package \
	    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	    -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	cmake --build --preset package -j $(JOBS)
	rm -f build/package/tav_*.deb
	cd build/package && cpack -G DEB
	cp build/package/tav_*.deb .

contact-sheet: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tav_portrait_sheet
	@echo "build/release/portrait_sheet.png"

# Profile sheets and reports drawn by tavtool, as PNG under build/release/sheet-examples.
sheet-examples: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tav_sheet_examples

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

lint: deps
	JOBS=$(JOBS) scripts/lint.sh

windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target windows-zip

clean:
	rm -rf build
