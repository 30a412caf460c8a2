// Placeholder so the library has a source until the platform layer lands.
