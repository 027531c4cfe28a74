/*
 * Prints the broken property and at most 400 bytes of its input, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"

void FuzzFailure(const char* what, std::string_view input) {
  std::fprintf(stderr, "fuzz property broken: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
               static_cast<int>(input.size() > 400 ? 400 : input.size()), input.data());
  std::abort();
}
