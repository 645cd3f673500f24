#include "cg/Registration.h"
#include "ui/Font.h"
#include "ui/Image.h"

namespace cg {

// Touching a class object registers it. One line per class of this library.
void registerClasses() {
    ui::Image::classObject();
    ui::Font::classObject();
}

}  // namespace cg
