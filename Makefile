# Two commands for a new machine: `make run` starts Velmora, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps run test tsan bench fuzz package clean

deps:
	bash scripts/install-deps

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/Velmora

test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	cd build/dev && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Code that shares state across threads runs its tests under TSan: the HTTP client, cache and
# transport, the worker pool, the main queue and the ordered writer, the application model with
# its loads, the radar controller, the storage, and the per-thread date formatters and shapes.
TSAN_TESTS = HTTPClientTests ResponseCacheTests CurlTransportTests CurlTransportTLSTests WorkerPoolTests \
	QtMainQueueTests OrderedWriterTests AppModelJournalTests AppModelLoadingTests \
	AppModelPlacesTests AppModelRegionalTests AppModelSchedulerTests AppModelSettingsTests \
	AppModelStartupTests RadarControllerTests JSONFileStoreTests JournalStoreTests \
	WeatherTimeTests GeoShapeTests
# The test suites of those programs, by name. The load-order test is left out: its local server
# (cpp-httplib) races in its own worker threads, which are none of ours.
TSAN_PATTERN = ^(HTTPClient|ResponseCache|CurlTransport|WorkerPool|QtMainQueue|OrderedWriter|AppModel|RadarController|JSONFileStore|JSONDecoder|JournalStore|WeatherTime|GeoShape)
TSAN_EXCLUDED = ^AppModelLoadOrderTests

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TESTS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -R '$(TSAN_PATTERN)' -E '$(TSAN_EXCLUDED)'

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	for b in build/bench/bench/*Bench; do "$$b"; done

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz-run build/fuzz/fuzz $(FUZZ_SECONDS)

# A Debian package of the release build, in build/release.
package: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack -G DEB

clean:
	rm -rf build
