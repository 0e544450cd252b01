# Sourced by the test scripts: every sanitizer report ends the process with a
# non-zero status, leaks included. Leaks that come from system libraries are
# suppressed in tests/lsan.supp; never list project code there.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
LSAN_OPTIONS="exitcode=23"
if [ -f "$root/tests/lsan.supp" ]; then
    LSAN_OPTIONS+=":suppressions=$root/tests/lsan.supp:print_suppressions=0"
fi
export LSAN_OPTIONS
unset root
