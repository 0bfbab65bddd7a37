# Thin wrapper around CMake: `make run` starts the program, `make test` runs every test.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: run test build clean

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --parallel

run: $(BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) --parallel --target zanberg
	@$(BUILD)/zanberg

test: build
	ctest --test-dir $(BUILD) --output-on-failure --parallel 4

clean:
	rm -rf $(BUILD)
