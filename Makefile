# Two commands for a new machine: `make run` starts Velmora, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps run test tsan bench fuzz clean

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

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS) -R 'Concurren|HTTPClient|ResponseCache'

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	for b in build/bench/bench/*Bench; do "$$b"; done

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	for f in build/fuzz/fuzz/*Fuzz; do "$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 || exit 1; done

clean:
	rm -rf build
