// Builds a precompiled header.
