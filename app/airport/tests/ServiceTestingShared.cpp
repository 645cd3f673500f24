// The core library's service-test helpers (the sample back end as a child
// process), built into this test program too.
#include "ZelCore/tests/ServiceTesting.cpp"
