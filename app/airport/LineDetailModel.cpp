/*
 * Supplies the macro-made class definitions of two plain record types.
 */
#include "app/airport/LineDetailModel.h"

ZEL_DEFINE_CLASS(LineDetailModel)
ZEL_DEFINE_CLASS(LineDetialListModel)
