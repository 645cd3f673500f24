#include "cl/Location.h"
