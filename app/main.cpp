/*
 * Hands control to the engine, whose result becomes the exit code.
 */
#include "engine/core/App.h"

int main(int argc, char** argv) { return engine::App::Main(argc, argv); }
