# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test scripts: every sanitizer report ends the process with a
# non-zero status, leaks included; no leak is suppressed. Freed memory is held
# back for use-after-free checks up to 16 MB rather than 256, so that the
# tests' bounds on what a peer can make the program keep measure the program,
# not the sanitizer's hold on what the program has freed.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:quarantine_size_mb=16"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="exitcode=23"
