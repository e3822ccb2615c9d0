# The README's commands: make run, make test, make bench, make contact-sheet.
JOBS ?= $(shell nproc)

.PHONY: deps run test bench contact-sheet clean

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

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	scripts/run-benchmarks.sh build/bench

contact-sheet: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tav_portrait_sheet
	@echo "build/release/portrait_sheet.png"

clean:
	rm -rf build
