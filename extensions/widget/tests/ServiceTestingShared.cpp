// The core library's service-test helpers (the sample back end as a child
// process, running a program of the build tree), built into this test program too.
#include "ZelCore/tests/ServiceTesting.cpp"
