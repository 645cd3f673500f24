#include "app/home/TemplateID19Cell.h"

ZEL_DEFINE_CLASS(TemplateID19Cell)
