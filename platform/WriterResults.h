// Every function that writes a file says whether the write reached the disk, and the compiler
// refuses a call that drops that answer: a failed save nobody reads is a change silently lost. Each
// header that declares such a writer (marked [[nodiscard]]) includes this, so the rule holds in every
// file that can call one. devtools/check-writer-results checks the writers are marked.
#pragma once

#pragma GCC diagnostic error "-Wunused-result"
