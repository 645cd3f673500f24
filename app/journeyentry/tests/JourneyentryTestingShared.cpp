// The services tests' fixture (the sample back end as the server, a
// recording UI), built into this test program too.
#include "ZelCore/tests/ServiceTesting.cpp"
#include "app/services/tests/ServicesTestSupport.cpp"
