// One fuzz target: libFuzzer calls LLVMFuzzerTestOneInput with generated
// inputs (`make fuzz`); the plain build links CorpusMain.cpp instead, which
// feeds it every file of the committed corpus, so each input that once
// crashed stays a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A property of the code under test that does not hold: a crash, for the
// fuzzer and for the corpus run alike.
[[noreturn]] void FuzzFailure(const char* what, std::string_view input);
