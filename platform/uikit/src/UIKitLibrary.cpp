// Placeholder until the first UIKit source lands.
namespace ui { int uikitLibraryLinked = 1; }
