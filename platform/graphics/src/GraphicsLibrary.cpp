// Placeholder so the library has a source until the first real one lands.
namespace cg { int graphicsLibraryLinked = 1; }
